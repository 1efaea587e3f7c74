// What the radar and the side views share of their diagrams.
#pragma once

#include "draw/MapWindow.h"

// The x of a value on the diagram's horizontal scale; its left edge when
// the scale has no width.
int DiagramX(double v, const DiagrammStruct& d);

// A grid line's label at x, y, placed by its align code (1 to 9 as on a
// keypad), the direction of the walk and whether the grid is of heights;
// outlined labels get a ring of the opposite of black or white, to read
// over fills. A label the panel "within" would cut, or one under the
// overlay's values, is left out.
void GridLabel(ZVSurface& surface, const char* text, int x, int y, int align, bool upward, bool heightGrid,
               const ZVColor& colour, bool outlined = false, const PixelRect* within = nullptr);
