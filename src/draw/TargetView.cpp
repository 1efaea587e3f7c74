// The FLARM target page's view of one aircraft: where it lies left or right
// of the own track and above or below, on a cross with degree ticks and
// altitude lines.
#include <cmath>
#include <cstdio>

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "draw/Gauges.h"
#include "draw/MapWindow.h"
#include "draw/ZVTraffic.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"

// Takes degrees off the track, positive to the right. The number stands before token 2183 on the
// right and after token 2182 on the left, without a sign; from -1 to 1 both tokens appear and no
// number.
void TargetBearingText(double g, char* text, size_t size) {
  if (g > 1)
    snprintf(text, size, "%2.0f%s%s", g, MsgToken(2179), MsgToken(2183));
  else if (g < -1)
    snprintf(text, size, "%s%2.0f%s", MsgToken(2182), -g, MsgToken(2179));
  else
    snprintf(text, size, "%s%s", MsgToken(2182), MsgToken(2183));
}

// The cross, ticks and altitude lines are drawn even without a target. A locked target adds its
// bearing text, and its symbol when it lies within 80 degrees of the track.
void MapWindow::DrawTarget(ZVSurface& surface, const PixelRect& rc, int top, int bottom, int left, int right) {
  struct Geometry {
    int top, bottom, left, right;  // as given
    int l, cx, cy;                 // the left edge moved in, the centre
    RasterPoint ticks[10][2];
    RasterPoint lines[6][2];
  };
  // Kept between frames and rebuilt when an edge moves or the DoInit flag is set. A new screen
  // scale alone is not noticed, so it needs the flag.
  static Geometry geo;
  const int s = ScreenScale::screen_scale_int;
  auto S = [s](int n) { return n * s >> 10; };
  if (DoInit[MDI_DRAWTARGET] || geo.top != top || geo.bottom != bottom || geo.left != left || geo.right != right) {
    DoInit[MDI_DRAWTARGET] = false;
    geo.top = top;
    geo.bottom = bottom;
    geo.left = left;
    geo.right = right;
    geo.l = left + S(3);
    geo.cx = geo.l + (right - geo.l) / 2;
    geo.cy = top + (bottom - top) / 2;
    const int halfW = (right - geo.l) / 2, halfH = (bottom - top) / 2;
    // With a half width of 180 a ninth is 20, which puts the ticks 20, 40, 80, 120 and 160 pixels
    // from the centre.
    const int ninth = halfW / 9, tick = (bottom - top) / 14;
    const int at[5] = {1, 2, 4, 6, 8};
    for (int i = 0; i < 5; ++i) {
      for (int side = 0; side < 2; ++side) {
        const int x = geo.cx + (side == 0 ? -1 : 1) * at[i] * ninth;
        geo.ticks[2 * i + side][0] = {x, geo.cy - tick};
        geo.ticks[2 * i + side][1] = {x, geo.cy + tick};
      }
    }
    const double step = halfH / 3.5, span = halfW / 3.5;
    for (int i = 0; i < 3; ++i) {
      for (int side = 0; side < 2; ++side) {
        const int y = geo.cy + int((side == 0 ? -1 : 1) * (i + 1) * step);
        geo.lines[2 * i + side][0] = {geo.cx - int(span), y};
        geo.lines[2 * i + side][1] = {geo.cx + int(span), y};
      }
    }
  }
  (void)rc;

  // The index is -1 until a target is chosen: checked before any slot is read.
  const int index = ZVTargetIndex;
  const bool valid = index >= 0 && index < FLARM_MAX_TRAFFIC && ZVTraffic[index].Locked;

  const bool inverse = Appearance.InverseInfoBox;
  const ZVPen thin(Pen::SOLID, unsigned(std::max(1, S(1))), ZVColor::Grey(inverse ? 255 : 0));
  surface.SelectObject(thin);
  surface.DrawLine(geo.l, geo.cy, right, geo.cy);
  surface.DrawLine(geo.cx, top, geo.cx, bottom);
  for (const auto& t : geo.ticks) surface.DrawLine(t[0].x, t[0].y, t[1].x, t[1].y);
  for (const auto& t : geo.lines) surface.DrawLine(t[0].x, t[0].y, t[1].x, t[1].y);
  if (!valid) return;

  const FLARM_TRAFFIC& target = ZVTraffic[index];
  // Brought into -180 to 180 by the loops below: bearing 350 on track 10 gives 340, then -20, so
  // 20 degrees left.
  double g = target.Bearing - DrawInfo.TrackBearing;
  while (g > 180) g -= 360;
  while (g < -180) g += 360;
  ZVColor colour;
  switch (target.Status) {
    case 2: colour = ZVColor::Grey(inverse ? 251 : 172); break;
    case 3: colour = ZVColor::Grey(inverse ? 207 : 54); break;
    default: colour = ZVColor::Grey(inverse ? 255 : 0); break;
  }
  int x = geo.cx;
  if (std::fabs(g) <= 80) {
    // 80 degrees reach the edge: with 160 pixels from centre to edge, 20 degrees lie 40 pixels to
    // the right.
    x = geo.cx + int((geo.cx - geo.l) / 80.0 * g);
    // A positive value lies below the centre line, 150 halfway down; beyond 300 either way the
    // symbol stays at the border.
    const double h = target.AltArriv;
    int y;
    if (h > 300)
      y = bottom;
    else if (h < -300)
      y = top + S(5);
    else
      y = geo.cy + int((geo.cy - top) / 300.0 * h);
    const ZVBrush fill(colour);
    surface.SelectObject(ZVPen(Pen::SOLID, unsigned(std::max(1, S(2))), colour));
    surface.SelectObject(fill);
    surface.DrawCircle(x, y, S(6), true);
    const int w = S(53);
    int x1 = x - w, x2 = x + w;
    // The wings are cut at the border on the symbol's own side.
    if (g > 1) x2 = std::min(x2, right);
    if (g < 1) x1 = std::max(x1, geo.l);
    surface.SelectObject(ZVPen(Pen::SOLID, unsigned(std::max(1, S(4))), colour));
    surface.DrawLine(x1, y, x2, y);
    // At the upper border the symbol's centre is S(5) below top, so the shorter tail ends exactly
    // there.
    const int tail = h < -300 ? S(5) : S(2) + w / 4;
    surface.DrawLine(x, y, x, y - tail);
  }
  char text[32];
  TargetBearingText(g, text, sizeof(text));
  surface.SelectObject(ZVXPanelBigFont);
  PixelSize size{};
  surface.GetTextSize(text, &size);
  // Beside the altitude lines, on the symbol's side.
  const int tx = g > 1 ? geo.lines[5][1].x : (g < -1 ? geo.lines[5][0].x - size.cx : geo.cx - size.cx / 2);
  const int ty = geo.lines[5][0].y + S(2);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(colour);
  // Held between the edges; a text wider than the view starts at the left one.
  surface.DrawText(std::max(geo.l, std::min(tx, right - size.cx)), ty, text);
  surface.SetTextColor(ZVColor::Grey(0));
  (void)x;
}
