// Page selection by mode group and page type.
#pragma once

// Shows page type modetype of mode group modeindex.
void SetModeType(short modeindex, short modetype);
// Builds the table of mode groups and page types and starts on the moving
// map; the pages are not built yet, so there is no table to fill.
void InitModeTable();
