// The turn-rate indicator, the attitude display, the acceleration ball and
// the compass needle of the turn-rate info page.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "draw/MapWindow.h"
#include "draw/PageSupport.h"
#include "draw/Pens.h"
#include "lib/math/ScreenMath.h"
#include "lib/math/SineTable.h"
#include "platform/font/FontSet.h"

namespace {

// Draws the turn-rate page as one of two dials: a turning aircraft symbol, or, when a gyroscope is
// available, a fixed symbol before a moving horizon. Both read their centre and radii from one
// shared layout, which is computed when the page's init flag is set and then kept. Instrument
// values pass through a limiter before they reach the geometry. Each dial is painted from back to
// front, with the acceleration ball over the background and under the marks and the aircraft
// symbol.
constexpr int CIRCLE_POINTS = 90;

struct Layout {
  int top = 0;
  int x = 0, y = 0;
  int triRadius = 0, triPlane = 0, planeradius = 0, tailsize = 0;
  int ahrsRadius = 0, ahrsPlane = 0;
  RasterPoint circle[CIRCLE_POINTS];
};
Layout L;

// Clears the init flag at the end, so a changed rectangle or bottom size takes effect only once
// the flag is set again. With a height of 400, a bottom size of 80 and unit scaling, top is 317 /
// 4 = 79 and the centre's y is 79 + 120 - 10 = 189.
void Compute(const PixelRect& rc) {
  const int s = IBLSCALE(1);
  L.top = (rc.bottom - BottomSize - rc.top - 3 * s) / 4;
  L.x = (rc.right - rc.left) / 2;
  L.y = L.top + (rc.bottom - BottomSize - L.top) / 2 - IBLSCALE(10);
  L.triRadius = IBLSCALE(65);
  L.triPlane = L.triRadius - IBLSCALE(10);
  L.planeradius = IBLSCALE(6);
  L.tailsize = IBLSCALE(2) + L.triPlane / 4;
  L.ahrsRadius = IBLSCALE(75);
  L.ahrsPlane = L.ahrsRadius - IBLSCALE(10);
  // Points run clockwise from the top in steps of 4 degrees, so index 45 is the bottom. DrawAHRS
  // relies on this order to turn angles into indices. They lie one pixel outside the disc's
  // radius.
  for (int i = 0; i < CIRCLE_POINTS; ++i) {
    const double a = i * 4.0;
    L.circle[i] = {L.x + static_cast<int>((L.ahrsRadius + 1) * fastsine(a)),
                   L.y - static_cast<int>((L.ahrsRadius + 1) * fastcosine(a))};
  }
  DoInit[MDI_DRAWTRI] = false;
}

void Line(ZVSurface& surface, const PixelRect& rc, int x1, int y1, int x2, int y2) {
  const RasterPoint p[2] = {{x1, y1}, {x2, y2}};
  surface.Polyline(p, 2, rc);
}

// Bank marks at 0, 15, 30, 45 and 60 degrees on both sides: from the
// horizontal on the turn-rate dial, from the vertical on the attitude dial.
void BankMarks(ZVSurface& surface, const PixelRect& rc, int radius, bool fromVertical) {
  const ZVPen pen(Pen::SOLID, static_cast<unsigned>(std::max(1, IBLSCALE(1))), Lum(18));
  surface.SelectObject(pen);
  // At radius 75 and unit scaling, the 30 degree mark of the attitude dial runs from (37, 64) to
  // (33, 58) off the centre.
  const int inner = radius - IBLSCALE(8);
  for (double a : {0.0, 15.0, 30.0, 45.0, 60.0}) {
    const double s = fastsine(a), c = fastcosine(a);
    for (int side : {-1, 1})
      for (int half : {-1, 1}) {
        double dx, dy;
        if (fromVertical) {
          dx = side * s;
          dy = half * c;
        } else {
          dx = side * c;
          dy = half * s;
        }
        Line(surface, rc, L.x + static_cast<int>(radius * dx), L.y + static_cast<int>(radius * dy),
             L.x + static_cast<int>(inner * dx), L.y + static_cast<int>(inner * dy));
      }
  }
}

// The sign is dropped, as the turned drawing shows the side: -12.4 reads 12. Anything up to one
// degree either way gives dashes, which also covers the zero that the callers pass when disabled.
void BankText(ZVSurface& surface, double bank, int radius) {
  char text[32];
  if (std::fabs(bank) > 1)
    snprintf(text, sizeof(text), "%2.0f%s", std::fabs(bank), MsgToken(2179));
  else
    snprintf(text, sizeof(text), "--");
  surface.SelectObject(ZVXTitleFont);
  MapWindow::ZVWriteText(surface, text, L.x, L.y - radius / 2, false, 2, Lum(18), false, nullptr);
}

// A value from an instrument, held within the range the page can draw.
double Held(double v, double limit) { return std::isfinite(v) ? std::clamp(v, -limit, limit) : 0; }

}  // namespace

// The ball is placed in the whole rectangle, not in the dial: sideways by AccelY, up or down by
// how far AccelZ is from 1, and sized by AccelX. In 240 by 400 pixels an AccelY of 0.5 moves it 12
// to the right.
void MapWindow::DrawAcceleration(ZVSurface& surface, const PixelRect& rc) {
  const double ax = Held(DrawInfo.AccelX, 10), ay = Held(DrawInfo.AccelY, 10), az = Held(DrawInfo.AccelZ, 10);
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // The height difference is negative here, so a positive AccelX shrinks the ball: 0.5 at height
  // 400 gives -10 + 15 = 5.
  int r = static_cast<int>((rc.top - rc.bottom) / 20.0 * ax) + IBLSCALE(15);
  // An AccelX of 1 would already give -5, so the radius is held at one pixel or more.
  r = std::max(1, r);
  const int cx = static_cast<int>((w / 10.0) * ay) + w / 2;
  const int cy = h / 2 + static_cast<int>((az - 1) * (h / 10.0)) - r / 2;
  surface.SelectObject(ZVPen_Black_N1);
  surface.SelectObject(ZVBrush_Red);
  surface.DrawCircle(cx, cy, r, rc, true);
}

void MapWindow::DrawCompassRose(ZVSurface& surface, const PixelRect& rc, double direction) {
  // A rectangle under 50 pixels wide would give a width of zero and flatten both halves to a line.
  const int w = std::max(1, (rc.right - rc.left) / 50);
  const int len = static_cast<int>(0.9 * (rc.bottom - rc.top) / 5);
  const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
  RasterPoint down[4] = {{-1 - w, 0}, {-1, len}, {-1 + w, 0}, {-1 - w, 0}};
  RasterPoint up[4] = {{-w, 0}, {0, -len}, {w, 0}, {-w, 0}};
  // The points are already in pixels, hence the fixed 1024 instead of the screen scale.
  threadsafePolygonRotateShift(down, 4, cx, cy, direction, 1024);
  threadsafePolygonRotateShift(up, 4, cx, cy, direction, 1024);
  surface.SelectObject(ZVPen_Red_N1);
  surface.SelectObject(ZVBrush_Red);
  surface.Polygon(down, 4, rc);
  surface.SelectObject(ZVPen_Blue_N1);
  surface.SelectObject(ZVBrush_Blue);
  surface.Polygon(up, 4, rc);
}

void MapWindow::DrawTRI(ZVSurface& surface, const PixelRect& rc) {
  // This has to come before any drawing, since both dials read the layout.
  if (DoInit[MDI_DRAWTRI]) Compute(rc);
  if (DrawInfo.GyroscopeAvailable) {
    DrawAHRS(surface, rc);
    return;
  }
  // Written as a negated comparison so that a speed that is not a number also counts as disabled.
  const bool disabled = !(DrawInfo.Speed >= 5.5);
  const double bank = disabled ? 0 : Held(DerivedDrawInfo.BankAngle, 180);

  surface.SelectObject(ZVPen_White_N1);
  surface.SelectObject(ZV_WHITE_BRUSH);
  surface.DrawCircle(L.x, L.y, L.triRadius, rc, true);
  if (DrawInfo.AccelerationAvailable) DrawAcceleration(surface, rc);
  surface.SelectObject(ZVPen_Grey_N2);
  // The hollow brush keeps the ring from painting over the disc and the ball.
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  surface.DrawCircle(L.x, L.y, L.triRadius + IBLSCALE(2), rc, false);
  surface.SelectObject(disabled ? ZVPen_Grey_N1 : ZVPen_Black_N1);
  surface.SelectObject(disabled ? ZVBrush_Grey : ZV_BLACK_BRUSH);
  surface.DrawCircle(L.x, L.y, L.planeradius, rc, true);

  BankMarks(surface, rc, L.triRadius, false);

  const double s = fastsine(bank), c = fastcosine(bank);
  const ZVPen plane(Pen::SOLID, static_cast<unsigned>(std::max(1, ScreenScale::screen_scale_int >> 8)),
                    disabled ? Lum(153) : Lum(0));
  surface.SelectObject(plane);
  // The symbol turns whole, clockwise for a right turn (a positive bank):
  // the wing along (cos b, sin b) on a screen whose y runs down, the fin
  // along (sin b, -cos b), at right angles to it.
  Line(surface, rc, L.x - static_cast<int>(L.triPlane * c), L.y - static_cast<int>(L.triPlane * s),
       L.x + static_cast<int>(L.triPlane * c), L.y + static_cast<int>(L.triPlane * s));
  // At a bank of 30 and unit scaling the wing's right end is 47 right and 27 down, and the fin's
  // tip 7 right and 12 up.
  Line(surface, rc, L.x, L.y, L.x + static_cast<int>(L.tailsize * s), L.y - static_cast<int>(L.tailsize * c));

  BankText(surface, bank, L.triRadius);
}

void MapWindow::DrawAHRS(ZVSurface& surface, const PixelRect& rc) {
  // After DrawTRI the flag is already clear; the test serves a direct call.
  if (DoInit[MDI_DRAWTRI]) Compute(rc);
  const bool disabled = !(DrawInfo.Speed >= 5.5) && !DrawInfo.GyroscopeAvailable;
  const double bank = disabled ? 0 : Held(DrawInfo.Roll, 360);
  // The limit also bounds the angles from which the circle indices are worked out below.
  const double P = Held(DrawInfo.Pitch, 360);
  const int R = L.ahrsRadius;

  surface.SelectObject(ZVPen_White_N1);
  surface.SelectObject(ZVBrush_Lake);
  surface.DrawCircle(L.x, L.y, R, rc, true);

  // The earth: the chord between the horizon's ends and the circle points
  // below it (at most 89 of them; an unchecked pitch wraps within the 90).
  RasterPoint earth[CIRCLE_POINTS + 3];
  int n = 0;
  // The horizon's right end. A positive pitch raises both ends: 10 degrees at radius 75 lifts them
  // by 13 pixels when the bank is zero.
  earth[n++] = {L.x + static_cast<int>(R * fastcosine(-bank - P)), L.y + static_cast<int>(R * fastsine(-bank - P))};
  double J = -bank;
  while (J < 0) J += 360;
  while (J >= 360) J -= 360;
  // Clockwise angles from the top, between which the rim belongs to the earth. Level flight gives
  // 90 to 270, so indices 23 to 67; a bank of 30 gives 420 to 600, so 105 to 150, which wrap to 15
  // to 60.
  const double from = 90 + J - P, to = 270 + J + P;
  int first = static_cast<int>(std::ceil(from / 4));
  int count = static_cast<int>(std::floor(to / 4)) - first + 1;
  // A pitch below -90 puts the end before the start and the count below zero; the clamp then
  // leaves just the chord. The upper bound keeps the points within the array.
  count = std::clamp(count, 0, CIRCLE_POINTS - 1);
  for (int k = 0; k < count; ++k) {
    // The remainder is negative for a negative index, so 90 is added before the second one: -67
    // becomes 23.
    const int idx = ((first + k) % CIRCLE_POINTS + CIRCLE_POINTS) % CIRCLE_POINTS;
    earth[n++] = L.circle[idx];
  }
  earth[n++] = {L.x - static_cast<int>(R * fastcosine(P - bank)), L.y + static_cast<int>(R * fastsine(bank - P))};
  earth[n++] = earth[0];
  const ZVPen earthPen(Pen::SOLID, static_cast<unsigned>(std::max(1, IBLSCALE(1))), Lum(0));
  const ZVBrush earthBrush(Lum(41));
  surface.SelectObject(earthPen);
  surface.SelectObject(earthBrush);
  surface.Polygon(earth, n, rc);

  if (DrawInfo.AccelerationAvailable) DrawAcceleration(surface, rc);
  surface.SelectObject(ZVPen_Grey_N2);
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  surface.DrawCircle(L.x, L.y, R + IBLSCALE(2), rc, false);
  BankMarks(surface, rc, R, true);

  // Pitch ladder and bank pointer, turned with the bank.
  const ZVPen ladder(Pen::SOLID, 1, Lum(0));
  surface.SelectObject(ladder);
  const double bs = fastsine(bank), bc = fastcosine(bank);
  // Up along the turned vertical is (-sin b, -cos b), across it (cos b, -sin b).
  for (int u = -30; u <= 30; u += 5) {
    const double off = R * fastsine(u);
    const double half = (u % 10 == 0) ? R / 5.0 : R / 10.0;
    const double mx = L.x - off * bs, my = L.y - off * bc;
    Line(surface, rc, static_cast<int>(mx - half * bc), static_cast<int>(my + half * bs), static_cast<int>(mx + half * bc),
         static_cast<int>(my - half * bs));
  }
  // The pointer has the length of a bank mark and starts at the same radius, so at a bank of 30 it
  // covers the upper left 30 degree mark.
  Line(surface, rc, L.x - static_cast<int>(R * bs), L.y - static_cast<int>(R * bc),
       L.x - static_cast<int>((R - IBLSCALE(8)) * bs), L.y - static_cast<int>((R - IBLSCALE(8)) * bc));

  // The aircraft symbol stays level while the horizon moves behind it. The inner quarter is left
  // open for the V below the centre.
  const int p = L.ahrsPlane / 4;
  const ZVPen plane(Pen::SOLID, static_cast<unsigned>(std::max(1, IBLSCALE(2))), disabled ? Lum(153) : Lum(54));
  surface.SelectObject(plane);
  Line(surface, rc, L.x - L.ahrsPlane, L.y, L.x - p, L.y);
  Line(surface, rc, L.x + L.ahrsPlane, L.y, L.x + p, L.y);
  Line(surface, rc, L.x, L.y + p, L.x + p, L.y);
  Line(surface, rc, L.x, L.y + p, L.x - p, L.y);
  surface.SelectObject(ZV_BLACK_BRUSH);
  surface.DrawCircle(L.x, L.y, IBLSCALE(2), rc, true);

  BankText(surface, bank, R);

  // The compass box sits at the upper right, in fractions of the dial's centre: for a centre at
  // (120, 189) it spans 204 to 234 across and 66 to 96 down.
  const PixelRect compass{static_cast<int>(1.7 * L.x), static_cast<int>(0.35 * L.y), static_cast<int>(1.95 * L.x),
                          static_cast<int>(0.35 * L.y + 0.25 * L.x)};
  DrawCompassRose(surface, compass, Held(DrawInfo.MagneticHeading, 3600));
}
