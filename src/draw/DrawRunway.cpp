// A landable's symbol: a circle coloured by reachability with a bar along
// the runway, and close in its frequency, code and elevation. The same
// drawing is the pictogram of the waypoint dialogs.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Globals.h"
#include "core/GlobalsState.h"
#include "core/Units.h"
#include "draw/DrawRunway.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "lib/math/ScreenMath.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"

namespace {

// Draws one landable waypoint, either at its place on the map or centred in a given rectangle as a
// pictogram. The waypoint's style chooses circle and bar, one size factor scales both, and the
// runway direction turns the bar. On the map the zoom scale then decides which texts follow, by
// thresholds that depend on the screen size. Each text must first find free room, so the order of
// frequency, code and elevation is also their priority.
constexpr double dinitrw_radius = 6.5;
constexpr double dinitrw_len = 6.5;
constexpr double dinitrw_thick = 1.5116279069767442;
// Style 3 has no circle, so its bar is shorter and thicker: at k = 4 the half sizes are 20 by 7,
// against 26 by 6 inside a circle.
constexpr double dinitrw_len_out = 5.2;
constexpr double dinitrw_thick_out = 1.9651162790697676;

}  // namespace

// The text limits and the size range are independent. On 320x240 the symbol stops shrinking at
// scale 1.85, while the frequency may still appear up to 2.6.
RunwayZoomLimits RunwayLimits(int screenSize) {
  switch (screenSize) {
    case ss480x800:
    case ss800x480: return {2.6, 1.5, 1.5, 0.3, 3.1};
    case ss272x480:
    case ss480x272: return {2.6, 1.1, 0.8, 0.3, 2.5};
    case ss240x320:
    case ss320x240: return {2.6, 1.1, 0.8, 0.3, 1.85};
    default: return {3.6, 1.5, 1.5, 0.3, 3.1};
  }
}

void MapWindow::DrawRunway(ZVSurface& surface, const WAYPOINT* wp, const PixelRect& rc,
                           const ScreenProjection* projection, double fScaleFact, bool picto) {
  // A pictogram may come without a projection; a map drawing may not.
  if (wp == nullptr || (!picto && projection == nullptr)) return;
  const RunwayZoomLimits lim = RunwayLimits(ScreenSize);
  RasterPoint c;
  double k;
  if (picto) {
    c = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    k = fScaleFact;
  } else {
    c = projection->ToRasterPoint(wp->Latitude, wp->Longitude);
    // On the map a larger scale value means a smaller symbol, the reverse of the pictogram's
    // direct factor. With limits 0.3 and 3.1, k runs from about 10.3 down to 1.
    k = 3.1 / std::clamp(fScaleFact, lim.dmin_realscale, lim.dmax_realscale);
  }

  bool circle;
  const ZVBrush* bar;
  double len, thick;
  const ZVBrush& reach = wp->Reachable ? ZVBrush_Green : ZVBrush_Red;
  switch (wp->Style) {
    case 2:
      circle = true;
      bar = &ZV_WHITE_BRUSH;
      len = dinitrw_len;
      thick = dinitrw_thick;
      break;
    case 3:
      circle = false;
      bar = &reach;
      len = dinitrw_len_out;
      thick = dinitrw_thick_out;
      break;
    case 4:
    case 5:
      circle = true;
      bar = &ZV_BLACK_BRUSH;
      len = dinitrw_len;
      thick = dinitrw_thick;
      break;
    default: return;
  }
  // Without a runway length the bar becomes a square of half side 3.9 * k, so no direction shows.
  if (wp->RunwayLen == 0) len = thick = 0.6 * dinitrw_len;
  const int l = std::max(1, int(k * len));
  const int t = std::max(1, int(k * thick));
  // The radius is scaled to the screen here, whereas l and t stay unscaled because the rotation
  // calls below receive the scale. For k = 2 and a scale of 2048 the radius is 13 * 2048 / 1024 =
  // 26.
  const int radius = std::max(1, int(k * dinitrw_radius)) * ScreenScale::screen_scale_int / 1024;

  surface.SelectObject(ZV_BLACK_PEN);
  if (circle) {
    surface.SelectObject(reach);
    if (picto)
      surface.DrawCircle(c.x, c.y, radius, true);
    else
      surface.DrawCircle(c.x, c.y, radius, rc, true);
  }
  // The long side lies along y, so direction 0 stands upright; the fifth point repeats the first
  // to close the outline.
  RasterPoint runway[5] = {{t, l}, {-t, l}, {-t, -l}, {t, -l}, {t, l}};
  if (picto) {
    threadsafePolygonRotateShift(runway, 5, c.x, c.y, double(wp->RunwayDir), ScreenScale::screen_scale_int);
  } else {
    // The map may be turned, so its angle is taken off: runway 90 on a map turned by 30 is drawn
    // at 60.
    PolygonRotateShift(runway, 5, c.x, c.y, double(wp->RunwayDir - int(DisplayAngle)),
                       ScreenScale::screen_scale_int);
  }
  // The circle left its own brush selected, and the bar must come after it to lie on top.
  surface.SelectObject(*bar);
  surface.Polygon(runway, 5);

  // Pictograms have to leave here, since the code below uses the projection, which may be null for
  // them.
  if (picto || fScaleFact > lim.scale_drawradio) return;
  // The font must be selected before the room tests, because they measure the text in the current
  // font.
  surface.SelectObject(fScaleFact <= lim.scale_bigfont ? ZVXPanelUnitFont : ZVXGenericVar02Font);
  surface.SelectObject(Appearance.InverseInfoBox ? ZV_BLACK_BRUSH : ZV_WHITE_BRUSH);
  const int f = radius + ScreenScale::screen_scale_int / 1024;
  // The texts keep off what the overlay and the scale bracket wrote (the box
  // of each with room for its outline or frame) and off the aircraft symbol
  // drawn over them, stay whole on the map, and take their place among the
  // frame's labels, so that the waypoint names placed after them keep off
  // them.
  const int u = std::max(1, ScreenScale::screen_scale_int / 1024);
  const int m = 2 * u + 2;
  const RasterPoint aircraft = projection->ToRasterPoint(DrawInfo.Latitude, DrawInfo.Longitude);
  const int symbol = 18 * ScreenScale::screen_scale_int / 1024;  // the symbols' reach, turned
  const auto clear = [&](const char* text, int left, int top) {
    PixelSize size{};
    surface.GetTextSize(text, &size);
    PixelRect box{left - m, top - m, left + size.cx + m, top + size.cy + m};
    if (box.left < rc.left || box.top < rc.top || box.right > rc.right || box.bottom > rc.bottom) return false;
    if (extGPSCONNECT && box.left < aircraft.x + symbol && box.right > aircraft.x - symbol &&
        box.top < aircraft.y + symbol && box.bottom > aircraft.y - symbol)
      return false;
    // The label check comes last, so a text refused by an earlier test never reaches it.
    return !InKeptClear(box) && checkLabelBlock(&box);
  };
  // This text ends left of the symbol, so the tested box starts a text width and 8 * u further
  // left than the anchor.
  if (wp->Freq[0] != '\0' && clear(wp->Freq, c.x - f - surface.GetTextWidth(wp->Freq) - 8 * u, c.y - f))
    ZVWriteBoxedText(surface, rc, wp->Freq, c.x - f, c.y - f, 1, ZVColor::Grey(255), ZVColor::Grey(0));
  if (fScaleFact > lim.scale_fullinfos) return;
  if (strlen(wp->Code) == 4 && clear(wp->Code, c.x + f, c.y - f))
    ZVWriteText(surface, wp->Code, c.x + f, c.y - f, true, 0, ZVColor::Grey(0), true, nullptr);
  // An elevation of zero or below is not written.
  if (wp->Altitude > 0) {
    char text[40];
    snprintf(text, sizeof(text), "%.0f %s", wp->Altitude * ALTITUDEMODIFY, Units::GetAltitudeName());
    if (clear(text, c.x + f, c.y + f))
      ZVWriteText(surface, text, c.x + f, c.y + f, true, 0, ZVColor::Grey(0), true, nullptr);
  }
}
