// Where the menu buttons lie: a grid round the screen edge, 5 x 5 cells in
// landscape and 7 rows of 4 in portrait. The map keeps what the pilot reads
// while a menu is up (the pan readout) out of the cells the menu uses.
#pragma once

#include "lib/PixelTypes.h"

struct MenuGrid {
  int rows = 0, cols = 0;
  int width = 0, height = 0;  // of one cell
  int hGap = 0, vGap = 0;     // between cells
  int left = 0, top = 0;      // of the first cell
};

MenuGrid MenuGridOf(const PixelRect& rc, bool landscape);

// The cell of row and column on the grid.
PixelRect MenuGridCell(const MenuGrid& grid, int row, int col);
