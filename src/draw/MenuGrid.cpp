/*
 * Spreads equal menu cells over a rectangle and turns a row and column into pixels, with the gaps
 * that MenuGridOf computes being the steps MenuGridCell takes.
 */
#include "draw/MenuGrid.h"

#include <algorithm>

#include "platform/screen/ScreenScale.h"

MenuGrid MenuGridOf(const PixelRect& rc, bool landscape) {
  MenuGrid g;
  g.rows = landscape ? 5 : 7;
  g.cols = landscape ? 5 : 4;
  const int W = rc.GetWidth() - 2;
  const int H = rc.GetHeight() - 2;
  const int scale = ScreenScale::screen_scale_int;
  // Cells shrink when full size would leave less than one pixel between them.
  g.width = std::min((80 * scale) >> 10, (W - (g.cols - 1)) / g.cols);
  g.height = std::min((40 * scale) >> 10, (H - (g.rows - 1)) / g.rows);
  // Rounded down: W 478 with four cells of 80 gives gaps of 52, and the 2 spare pixels stay at the
  // right.
  g.hGap = (W - g.width * g.cols) / (g.cols - 1);
  g.vGap = (H - g.height * g.rows) / (g.rows - 1);
  g.left = rc.left + 1;
  g.top = rc.top + 1;
  return g;
}

PixelRect MenuGridCell(const MenuGrid& g, int row, int col) {
  const int left = g.left + (g.hGap + g.width) * col;
  const int top = g.top + (g.vGap + g.height) * row;
  return PixelRect{left, top, left + g.width, top + g.height};
}
