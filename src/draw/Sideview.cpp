// Side-view page state, the diagram's scaling and the small drawing
// operations the side-view pages share.
#include "draw/Sideview.h"

#include "draw/PageSupport.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <mutex>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "lib/math/ScreenMath.h"
#include "lib/math/SineTable.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"

int MMNorthUp_Runtime[4] = {};
int Sideview_asp_heading_task = 0;
double fSplitFact = 0.5;
int Current_Multimap_SizeY = 100;
PixelRect Current_Multimap_TopRect{0, 0, 0, 0};
double fZOOMScale[4] = {1.0, 1.0, 1.0, 1.0};
ZVColor Sideview_TextColor = ZVColor::Grey(0);
AirSpaceSideViewSTRUCT Sideview_pHandeled[MAX_NO_SIDE_AS];
int Sideview_iNoHandeldSpaces = 0;
SideviewFrameChoices SideviewChoices;

namespace {

// Holds any page number within the bounds of the four-entry page arrays.
int PageIndex(int page) { return page < 0 ? 0 : page > 3 ? 3 : page; }

// A pixel coordinate from a value that may be huge or not a number.
int ToPixel(double v) {
  // Only NaN differs from itself; it would pass through the clamp, and converting it to int is
  // undefined.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -1e8, 1e8));
}

// Guards the three pending values below, so that an event, its point and the posted flag change
// hands together.
std::mutex eventMutex;
short pendingEvent = 0;
RasterPoint pendingPoint{0, 0};
bool pendingPosted = false;

}  // namespace

// ---- diagram

int CalcDistanceCoordinat(double dist, DiagrammStruct* dia) {
  // The widened span is stored in the caller's diagram, so later calls with it scale alike.
  if (dia->fXMax == dia->fXMin) dia->fXMax += 1;
  const double xscale = dia->rc.right / (dia->fXMax - dia->fXMin);
  return dia->rc.left + ToPixel(xscale * (dist - dia->fXMin));
}

// Rows grow downward, so the altitude runs from rc.bottom towards rc.top. With rows 0 to 200 and
// altitudes 0 to 1000, a height of 500 gives 200 - 100 - 1 = 99. An empty span counts as one metre
// here, without changing the diagram.
int CalcHeightCoordinatOutbound(double height, DiagrammStruct* dia) {
  const double span = dia->fYMax == dia->fYMin ? 1.0 : dia->fYMax - dia->fYMin;
  return ToPixel(dia->rc.bottom + (height - dia->fYMin) / span * (dia->rc.top - dia->rc.bottom)) - 1;
}

// The smaller edge goes first because std::clamp needs its bounds in order, even for a rectangle
// given upside down.
int CalcHeightCoordinat(double height, DiagrammStruct* dia) {
  const int y = CalcHeightCoordinatOutbound(height, dia);
  return std::clamp(y, std::min(dia->rc.top, dia->rc.bottom), std::max(dia->rc.top, dia->rc.bottom));
}

// ---- drawing primitives

void RenderSky(ZVSurface& surface, const PixelRect& rc, const ZVColor& col1, const ZVColor& col2, int steps) {
  if (steps <= 0) return;
  if (steps == 1) steps = 2;
  const int height = rc.bottom - rc.top;
  if (height <= 0) return;
  // The band edges are fractional: bands under a pixel take no rows, and the
  // rows left at the top still get col2.
  const double band = double(height) / (steps - 1);
  int filledTop = rc.bottom;
  for (int k = 1; k < steps; ++k) {
    // Each edge is rounded from the fixed bottom rather than from the band below, so rounding
    // errors don't add up. Ten rows in five steps make bands of 2.5, whose edges lie 3, 5, 8 and
    // 10 rows up.
    const int top = std::max(rc.top, rc.bottom - static_cast<int>(std::lround(k * band)));
    if (top < filledTop) {
      const ZVBrush brush(col2.MixColors(col1, double(k) / steps));
      const PixelRect r{rc.left, top, rc.right, filledTop};
      surface.FillRect(&r, &brush);
      filledTop = top;
    }
  }
  if (filledTop > rc.top) {
    const ZVBrush brush(col2);
    const PixelRect r{rc.left, rc.top, rc.right, filledTop};
    surface.FillRect(&r, &brush);
  }
}

// Foreshortens the glider by the view angle: lengths along the fuselage shrink with the sine of
// brg, the wing span with its cosine. At 90 degrees the nose reaches 14 units to the right and the
// wings have no width; at 0 the fuselage collapses to a line and each wing reaches 22 units.
void RenderPlaneSideview(ZVSurface& surface, double dist, double altitude, double brg, DiagrammStruct* dia) {
  const double s = ifastsine(brg) / 1024.0;
  const double c = ifastcosine(brg) / 1024.0;
  const int p = static_cast<int>(3 * c * c);
  auto I = [](double v) { return static_cast<int>(v); };
  RasterPoint fuselage[8] = {{I(7 * s), -3}, {I(14 * s), 0}, {I(7 * s), 3},   {I(-21 * s), 2},
                             {I(-21 * s), -8}, {I(-18 * s), -8}, {I(-15 * s), -1}, {I(7 * s), -3}};
  RasterPoint tail[5] = {{I(-21 * s) + I(6 * c), -8}, {I(-21 * s) + I(6 * c), -7}, {I(-21 * s) - I(6 * c), -7},
                         {I(-21 * s) - I(6 * c), -8}, {I(-21 * s) + I(6 * c), -8}};
  RasterPoint left[7] = {{0, p + 1},       {I(-2 * p * c), 1}, {I(-22 * c), 0},  {I(-22 * c), -1},
                         {I(-2 * p * c), -1}, {0, -p - 1},       {0, p + 1}};
  RasterPoint right[7] = {{0, -p - 1},     {I(2 * p * c), -1}, {I(22 * c), -1}, {I(22 * c), 0},
                          {I(2 * p * c), 1}, {0, p + 1},        {0, -p - 1}};
  const int x = CalcDistanceCoordinat(dist, dia);
  const int y = CalcHeightCoordinat(altitude, dia);
  const int scale = ScreenScale::screen_scale_int;
  // The shapes are built around (0, 0) and moved to the aircraft's pixel here. The rotation is 0
  // because the view angle is already in their points.
  threadsafePolygonRotateShift(fuselage, 8, x, y, 0, scale);
  threadsafePolygonRotateShift(tail, 5, x, y, 0, scale);
  threadsafePolygonRotateShift(left, 7, x, y, 0, scale);
  threadsafePolygonRotateShift(right, 7, x, y, 0, scale);
  surface.SelectObject(ZV_BLACK_PEN);
  auto wingL = [&] {
    surface.SelectObject(ZV_BLACK_BRUSH);
    surface.Polygon(left, 7);
  };
  auto wingR = [&] {
    surface.SelectObject(ZV_WHITE_BRUSH);
    surface.Polygon(right, 7);
  };
  auto body = [&] {
    surface.SelectObject(ZV_WHITE_BRUSH);
    surface.Polygon(fuselage, 8);
  };
  // Painted from back to front, since each polygon covers what was drawn before it: the far wing,
  // the body, then the near wing. Below 180 degrees the nose points right and the right wing is
  // the near one.
  if (brg < 180) {
    wingL();
    body();
    wingR();
  } else {
    wingR();
    body();
    wingL();
  }
  // The tailplane is drawn only while the glider points away from the viewer, and last, because it
  // is then the nearest part.
  if (brg < 90 || brg > 270) {
    surface.SelectObject(ZV_WHITE_BRUSH);
    surface.Polygon(tail, 5);
  }
}

// Adding 22 centres each 45 degree sector on its compass point: 340 becomes 362, wraps to 2 and
// gives 0 (N), while 23 becomes 45 and gives 1 (NE). A negative remainder is lifted by a full
// turn, so -30 gives 352 / 45 = 7 (NW). The clamp catches a tiny negative remainder that rounds up
// to exactly 360 and would index past the letters.
int WindRoseIndex(double angle) {
  if (!std::isfinite(angle)) return 0;
  double a = std::fmod(angle + 22, 360.0);
  if (a < 0) a += 360;
  return std::clamp(static_cast<int>(a / 45), 0, 7);
}

void DrawWindRoseDirection(ZVSurface& surface, double angle, int x, int y) {
  static const char* const kLetters[8] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const char* text = kLetters[WindRoseIndex(angle)];
  PixelSize size{};
  surface.GetTextSize(text, &size);
  surface.SetBackgroundTransparent();
  const ZVColor old = surface.SetTextColor(ZVColor::Grey(0));
  surface.DrawText(x - size.cx / 2, y - size.cy / 2, text);
  surface.SetTextColor(old);
}

void SideviewOutlinedText(ZVSurface& surface, int x, int y, const char* text, const ZVColor& colour) {
  // At least 1, because the loops below advance by r and would not end with 0.
  const int r = std::max(1, ScreenScale::screen_scale_int / 1024);
  surface.SetBackgroundTransparent();
  const ZVColor old = surface.SetTextColor(ZVColor::Grey(colour.luminosity >= 128 ? 0 : 255));
  // Eight copies shifted by r form the ring; the text itself must come last to lie on top of them.
  for (int dy = -r; dy <= r; dy += r)
    for (int dx = -r; dx <= r; dx += r)
      if (dx != 0 || dy != 0) surface.DrawText(x + dx, y + dy, text);
  surface.SetTextColor(colour);
  surface.DrawText(x, y, text);
  surface.SetTextColor(old);
}

void MapWindow::DrawMultimap_SideTopSeparator(ZVSurface& surface, const PixelRect& rc) {
  // There is nothing to separate when the last frame had no top view or when it takes the full
  // height.
  if (rc.bottom <= 0 || Current_Multimap_SizeY >= 100) return;
  const ZVPen pen(Pen::SOLID, unsigned(std::max(1, ScreenThinSize)), ZVColor::Grey(0));
  surface.SelectObject(pen);
  surface.DrawSolidLine(RasterPoint{rc.left, rc.bottom - 1}, RasterPoint{rc.right, rc.bottom - 1}, rc);
}

namespace ZVGeom {

// Works on 64-bit copies, as the products of two pixel differences can exceed an int. The caller's
// points are written only when a cut segment is accepted, so a rejected one leaves them untouched.
// With clip 0 to 100 both ways, the segment (-50, 0) to (50, 100) is cut at x = 0, y = 0 + 100 *
// 50 / 100 = 50.
bool ClipLine(const PixelRect& clip, RasterPoint& from, RasterPoint& to) {
  enum : unsigned { INSIDE = 0, LEFT = 1, RIGHT = 2, TOP = 4, BOTTOM = 8 };
  auto code = [&](int64_t x, int64_t y) {
    unsigned c = INSIDE;
    if (x < clip.left) c |= LEFT;
    else if (x > clip.right) c |= RIGHT;
    if (y < clip.top) c |= TOP;
    else if (y > clip.bottom) c |= BOTTOM;
    return c;
  };
  int64_t x0 = from.x, y0 = from.y, x1 = to.x, y1 = to.y;
  unsigned c0 = code(x0, y0), c1 = code(x1, y1);
  bool cut = false;
  for (;;) {
    if ((c0 | c1) == 0) break;
    // Both ends lie beyond the same edge, so no part can be inside. Past this test the ends differ
    // in the coordinate being cut, which keeps the divisors below from being 0.
    if (c0 & c1) return false;
    const unsigned out = c0 ? c0 : c1;
    int64_t x = 0, y = 0;
    const int64_t dx = x1 - x0, dy = y1 - y0;
    if (out & BOTTOM) {
      y = clip.bottom;
      x = x0 + dx * (y - y0) / dy;
    } else if (out & TOP) {
      y = clip.top;
      x = x0 + dx * (y - y0) / dy;
    } else if (out & RIGHT) {
      x = clip.right;
      y = y0 + dy * (x - x0) / dx;
    } else {
      x = clip.left;
      y = y0 + dy * (x - x0) / dx;
    }
    cut = true;
    // The moved end gets a new code, since a point put on one edge may still lie beyond another
    // and need a second cut.
    if (out == c0) {
      x0 = x;
      y0 = y;
      c0 = code(x0, y0);
    } else {
      x1 = x;
      y1 = y;
      c1 = code(x1, y1);
    }
  }
  if (cut) {
    from = RasterPoint{static_cast<int>(x0), static_cast<int>(y0)};
    to = RasterPoint{static_cast<int>(x1), static_cast<int>(y1)};
  }
  return true;
}

}  // namespace ZVGeom

// ---- page state

int IncSideviewPage() { return Sideview_asp_heading_task = (PageIndex(Sideview_asp_heading_task) + 1) % 4; }

// Adding 3 modulo 4 steps back by one without a negative remainder: 0 becomes 3, and 2 becomes 5 %
// 4 = 1.
int DecSideviewPage() { return Sideview_asp_heading_task = (PageIndex(Sideview_asp_heading_task) + 3) % 4; }

int GetSideviewPage() { return Sideview_asp_heading_task; }

int SetSideviewPage(int page) {
  const int old = Sideview_asp_heading_task;
  Sideview_asp_heading_task = PageIndex(page);
  return old;
}

void SetMMNorthUp(int page, int value) { MMNorthUp_Runtime[PageIndex(page)] = value; }

int GetMMNorthUp(int page) { return MMNorthUp_Runtime[PageIndex(page)]; }

void DrawSelectionFrame(ZVSurface& surface, const PixelRect& rc) {
  const int w = 2 * ScreenScale::screen_scale_int >> 10;
  const ZVPen solid(Pen::SOLID, static_cast<unsigned>(w > 0 ? w : 1), Lum(0));
  const int l = rc.left + 1, t = rc.top - 1, r = rc.right - 2, b = rc.bottom - 2;
  surface.SelectObject(solid);
  surface.DrawLine(l, t, r, t);
  surface.DrawLine(r, t, r, b);
  surface.DrawLine(r, b, l, b);
  surface.DrawLine(l, b, l, t);
  const RasterPoint tl{l, t}, tr{r, t}, br{r, b}, bl{l, b};
  // The top edge lies a pixel above rc.
  const PixelRect clip{l - w - 1, t - w - 1, r + w + 1, b + w + 1};
  // Light dashes go over the solid black frame, so the selection shows on both dark and bright
  // backgrounds.
  surface.DrawDashLine(w, tl, tr, Lum(237), clip);
  surface.DrawDashLine(w, tr, br, Lum(237), clip);
  surface.DrawDashLine(w, br, bl, Lum(237), clip);
  surface.DrawDashLine(w, bl, tl, Lum(237), clip);
}

int SetSplitScreenSize(int percent) {
  const int old = static_cast<int>(fSplitFact * 100);
  if (percent == 100)
    fSplitFact = 1.0;
  else
    fSplitFact = std::max(0, percent % 100) / 100.0;
  return old;
}

int SideviewSizeY(int multimapType) {
  // An unknown type reads as 100, which also keeps the index within the table.
  if (multimapType < 0 || multimapType >= MULTIMAP_COUNT) return 100;
  return std::clamp(Multimap_SizeY[multimapType], 0, 100);
}

// ---- the page event

void PostSideviewEvent(short event, const RasterPoint& at) {
  std::lock_guard<std::mutex> guard(eventMutex);
  // A page change voids a tap made on the page left; nothing else replaces it.
  if (pendingPosted && pendingEvent == 11 && event != 11 && event != 9) return;
  pendingEvent = event;
  pendingPoint = at;
  pendingPosted = true;
}

RasterPoint ZVeventPoint{0, 0};

// Without a new post it leaves ZVevent alone, so an event received earlier stays until it is taken
// or replaced.
void ReceivePageEvent() {
  std::lock_guard<std::mutex> guard(eventMutex);
  if (!pendingPosted) return;
  ZVevent = pendingEvent;
  ZVeventPoint = pendingPoint;
  pendingEvent = 0;
  pendingPosted = false;
}

// Clearing ZVevent lets each event be acted on once. The point isn't cleared, so with a result of
// 0 it is merely the last one received and means nothing.
short TakeSideviewEvent(RasterPoint* at) {
  ReceivePageEvent();
  const short event = ZVevent;
  if (at) *at = ZVeventPoint;
  ZVevent = 0;
  return event;
}

// ---- the frame's choices

int FrameAltitudeMode() { return SideviewChoices.altitudeMode >= 0 ? SideviewChoices.altitudeMode : AltitudeMode; }

// Zero is a valid choice, so only a negative value falls back to the setting.
int FrameDisplayOrientation() {
  return SideviewChoices.displayOrientation >= 0 ? SideviewChoices.displayOrientation : DisplayOrientation;
}

int FrameDeclutterMode() { return SideviewChoices.declutterMode >= 0 ? SideviewChoices.declutterMode : DeclutterMode; }

// The frame can only switch the locator off; it can't turn on one that the setting disables.
int FrameEnableThermalLocator() { return SideviewChoices.noThermalLocator ? 0 : EnableThermalLocator; }

