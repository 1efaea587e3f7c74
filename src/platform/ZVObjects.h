#pragma once

// Create / free the global pens and brushes for the screen scale (defined
// with the map's pens: draw/Pens.h).
void ZVObjects_Create();
void ZVObjects_Delete();
