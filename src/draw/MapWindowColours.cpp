// The map's airspace palette and its solid brushes. The palette is fixed:
// the profile chooses a palette colour per airspace type (iAirspaceColour,
// keys Colour0 to Colour17), and the drawing objects are made from both after
// the profiles are loaded (ZVObjects_Create).
#include "draw/MapWindow.h"

ZVColor MapWindow::Colours[MapWindow::NUMAIRSPACECOLORS] = {
    ZVColor::Grey(54),  ZVColor::Grey(182), ZVColor::Grey(18),  ZVColor::Grey(237), ZVColor::Grey(73),
    ZVColor::Grey(201), ZVColor::Grey(27),  ZVColor::Grey(91),  ZVColor::Grey(9),   ZVColor::Grey(118),
    ZVColor::Grey(36),  ZVColor::Grey(100), ZVColor::Grey(255), ZVColor::Grey(192), ZVColor::Grey(127),
    ZVColor::Grey(0),   ZVColor::Grey(127)};
ZVBrush MapWindow::hAirSpaceSldBrushes[MapWindow::NUMAIRSPACECOLORS];

// The task colour of the map.
ZVColor taskcolor = ZVColor::Grey(86);

void MapWindow::InitAirSpaceSldBrushes(const ZVColor* colours) {
  if (colours == nullptr) return;
  for (int i = 0; i < NUMAIRSPACECOLORS; ++i) hAirSpaceSldBrushes[i].Create(colours[i]);
}
