// The diagrams of the radar and the side views: their scales and the
// labelled grid lines.
#include "draw/DiagramGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "draw/FlarmRadar.h"
#include "draw/MapSpaceMode.h"
#include "draw/PageSupport.h"

// Maps fYMin to the bottom edge and fYMax to the top edge, less one pixel. In a panel from y 0 to
// 100 with a scale of 0 to 1000, height 250 gives 75 and then 74. Heights off the scale stop one
// pixel outside the panel: 2000 gives -1.
int MapWindow::HeightToY(double h, DiagrammStruct* dia) {
  const PixelRect& rc = dia->rc;
  double span = dia->fYMax - dia->fYMin;
  if (span == 0) span = 1;  // fYMax + 1, not stored
  const double v = rc.bottom + (h - dia->fYMin) / span * (rc.top - rc.bottom);
  // The limit of a million comes before the cast because converting a double beyond the range of
  // int is undefined. Infinite and undefined results go to the bottom edge.
  int y = static_cast<int>(std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : rc.bottom) - 1;
  if (y < rc.top) y = rc.top - 1;
  if (y > rc.bottom) y = rc.bottom + 1;
  return y;
}

int MapWindow::DistanceToX(double d, DiagrammStruct* dia) {
  // The widening is written into the caller's diagram and stays there, so DiagramX, called later
  // on the same diagram, finds a scale one unit wide.
  if (dia->fXMax == dia->fXMin) dia->fXMax += 1;
  const PixelRect& rc = dia->rc;
  const double v = (rc.right - rc.left) / (dia->fXMax - dia->fXMin) * (d - dia->fXMin);
  return rc.left + static_cast<int>(std::isfinite(v) ? std::clamp(v, -1e6, 1e6) : 0);
}

namespace {

// Label offset of a grid line: x then y, by align code, walk and grid.
RasterPoint LabelOffset(int align, bool upward, bool heightGrid, int w, int h) {
  // Codes without a case, 6 among them, keep this start value: centred and hanging below the
  // point. A label of 40 by 16 with code 3 gets (-20, -18) on the upward walk of a height grid,
  // where the extra 2 pixels keep it off its line.
  int dx = -w / 2, dy = 0;
  switch (align) {
    case 1: dx = -w, dy = -h - (upward && heightGrid ? 2 : 0); break;
    case 2: dx = upward ? 1 : (heightGrid ? 0 : 1), dy = -h - (upward && heightGrid ? 2 : 0); break;
    case 3: dx = -w / 2, dy = -h - (upward && heightGrid ? 2 : 0); break;
    case 4: dx = upward ? -w : (heightGrid ? -w : -w - 1), dy = 0; break;
    case 5: dx = upward ? 1 : (heightGrid ? 0 : 1), dy = 0; break;
    case 7: dx = upward ? -w : (heightGrid ? -w : -w - 1), dy = -h / 2 - (upward && heightGrid ? 1 : 0); break;
    case 8: dx = upward ? 1 : (heightGrid ? 0 : 1), dy = -h / 2 - (upward && heightGrid ? 1 : 0); break;
    case 9: dx = -w / 2, dy = -h / 2 - (upward && heightGrid ? 1 : 0); break;
    default: break;
  }
  return {dx, dy};
}

}  // namespace

// Unlike HeightToY this does not stop at the panel's edge: a value off the scale gives an x
// outside the panel.
int DiagramX(double v, const DiagrammStruct& d) {
  const double span = d.fXMax - d.fXMin;
  if (!(span != 0)) return d.rc.left;
  const double x = (v - d.fXMin) * (d.rc.right - d.rc.left) / span;
  return d.rc.left + static_cast<int>(std::clamp(x, -1e6, 1e6));
}

void GridLabel(ZVSurface& surface, const char* text, int x, int y, int align, bool upward, bool heightGrid,
               const ZVColor& colour, bool outlined, const PixelRect* within) {
  PixelSize size{};
  surface.GetTextSize(text, &size);
  const RasterPoint o = LabelOffset(align, upward, heightGrid, size.cx, size.cy);
  // A label its panel would cut is no label: the line stays unlabelled.
  if (within != nullptr && (x + o.x < within->left || x + o.x + size.cx > within->right)) return;
  // Under the overlay's values a grid label would only blur them.
  if (MapWindow::InKeptClear({x + o.x, y + o.y, x + o.x + size.cx, y + o.y + size.cy})) return;
  if (outlined) {
    const int r = std::max(1, ScreenScale::screen_scale_int / 1024);
    surface.SetTextColor(ZVColor::Grey(colour.luminosity >= 128 ? 0 : 255));
    // The step equals the radius, so each axis takes just -r, 0 and r, which makes eight copies
    // around the text. The radius is at least 1, or the loops would never advance.
    for (int dy = -r; dy <= r; dy += r)
      for (int dx = -r; dx <= r; dx += r)
        if (dx != 0 || dy != 0) surface.DrawText(x + o.x + dx, y + o.y + dy, text);
  }
  surface.SetTextColor(colour);
  surface.DrawText(x + o.x, y + o.y, text);
}

namespace {

// At most this many lines per walk: a grid of a tick far below the span is
// no grid.
constexpr int MAX_GRID_LINES = 200;

}  // namespace

void MapWindow::DrawXGrid(ZVSurface& surface, const PixelRect& rc, double ticstep, double unit_step, double zero,
                          int align, const ZVColor& colour, DiagrammStruct* dia, const char* label,
                          const ZVColor* textColour, bool outlined) {
  const ZVColor ink = textColour != nullptr ? *textColour : colour;
  // Written as negated comparisons so that an undefined number is turned away too. A step of zero
  // would keep the loops below from ending.
  if (!(ticstep > 0) || !(dia->fXMax > dia->fXMin)) return;
  if ((dia->fXMax - dia->fXMin) / ticstep > MAX_GRID_LINES) return;
  const ZVPen pen(Pen::SOLID, 1, colour);
  surface.SelectObject(pen);
  surface.SetBackgroundTransparent();
  const int top = Current_Multimap_TopRect.bottom;
  char text[32];
  for (double v = zero; v < dia->fXMax; v += ticstep) {
    const int x = DiagramX(v, *dia);
    const RasterPoint line[2] = {{x, top}, {x, rc.bottom}};
    surface.Polyline(line, 2, rc);
    if (align > 0) {
      // v / ticstep counts the steps from value 0, and unit_step turns that count into the
      // displayed number: with a step of 1000 and a unit_step of 5, v = 3000 is labelled 15.
      FormatTicText(text, unit_step * v / ticstep, unit_step);
      GridLabel(surface, text, x, rc.bottom, align, true, false, ink, outlined, &rc);
      // True only for the last line before fXMax, so the axis name appears once, one text height
      // above that line's number.
      if (v + ticstep >= dia->fXMax && label != nullptr) {
        PixelSize size{};
        surface.GetTextSize(text, &size);
        GridLabel(surface, label, x, rc.bottom - size.cy, align, true, false, ink, outlined, &rc);
      }
    }
  }
  // Starts one step lower because the first walk has drawn the line at zero itself.
  for (double v = zero - ticstep; v > dia->fXMin; v -= ticstep) {
    const int x = DiagramX(v, *dia);
    const RasterPoint line[2] = {{x, top}, {x, rc.bottom}};
    surface.Polyline(line, 2, rc);
    if (align > 0) {
      FormatTicText(text, unit_step * v / ticstep, unit_step);
      GridLabel(surface, text, x, rc.bottom, align, false, false, ink, outlined, &rc);
    }
  }
}

void MapWindow::DrawYGrid(ZVSurface& surface, const PixelRect& rc, double ticstep, double unit_step, double zero,
                          int align, const ZVColor& colour, DiagrammStruct* dia, const char* unit,
                          const ZVColor* textColour, bool outlined) {
  const ZVColor ink = textColour != nullptr ? *textColour : colour;
  if (!(ticstep > 0) || !(dia->fYMax > dia->fYMin)) return;
  if ((dia->fYMax - dia->fYMin) / ticstep > MAX_GRID_LINES) return;
  // The height grid is dropped when Current_Multimap_SizeY is 70 or more; DrawXGrid has no such
  // limit.
  if (Current_Multimap_SizeY >= 70) return;
  const ZVPen pen(Pen::SOLID, 1, colour);
  surface.SelectObject(pen);
  surface.SetBackgroundTransparent();
  const auto yOf = [&](double v) {
    return rc.top + static_cast<int>((dia->fYMax - v) * (rc.bottom - rc.top) / (dia->fYMax - dia->fYMin));
  };
  const bool shared = MapSpaceMode >= PAGE_SIDEVIEW_TRACK && MapSpaceMode <= PAGE_VISUAL_GLIDE;
  char text[48];
  // Both ends of the scale get a line here, unlike in DrawXGrid. From 0 to 3000 in steps of 1000,
  // this grid has a line at 3000, while the other stops at 2000.
  for (double v = zero; v <= dia->fYMax; v += ticstep) {
    const int y = yOf(v);
    const RasterPoint line[2] = {{rc.left, y}, {rc.right, y}};
    surface.Polyline(line, 2, rc);
    // On the pages from PAGE_SIDEVIEW_TRACK to PAGE_VISUAL_GLIDE the zero line is drawn but gets
    // no number.
    if (align > 0 && !(shared && v == zero)) {
      FormatTicText(text, unit_step * v / ticstep, unit_step);
      if (v + ticstep > dia->fYMax && unit != nullptr) {
        // The unit is appended within what is left of the buffer, so a long one is cut short
        // instead of running over the end.
        const size_t n = strlen(text);
        snprintf(text + n, sizeof(text) - n, " %s", unit);
      }
      GridLabel(surface, text, rc.left, y, align, true, true, ink, outlined);
    }
  }
  for (double v = zero - ticstep; v >= dia->fYMin; v -= ticstep) {
    const int y = yOf(v);
    const RasterPoint line[2] = {{rc.left, y}, {rc.right, y}};
    surface.Polyline(line, 2, rc);
    if (align > 0) {
      FormatTicText(text, unit_step * v / ticstep, unit_step);
      GridLabel(surface, text, rc.left, y, align, false, true, ink, outlined);
    }
  }
}
