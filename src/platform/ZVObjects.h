#pragma once

// Create / free the global pens and brushes for the screen scale.
void ZVObjects_Create();
void ZVObjects_Delete();
