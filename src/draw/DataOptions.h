// The table of displayable values (titles, formats) of the info boxes and pages.
#pragma once

// Refills the titles of the table from the current language texts.
void FillDataOptions();
