// MapWindow::ZVDrawFlarmRadar: the FLARM radar page, a top view of the
// traffic with range rings over a side view by relative height, with the own
// FLARM trace.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/Bitmaps.h"
#include "draw/DiagramGrid.h"
#include "draw/FlarmRadar.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/PageData.h"
#include "draw/PageSupport.h"
#include "draw/Pens.h"
#include "draw/Sideview.h"
#include "draw/UiHooks.h"
#include "draw/ZVTraffic.h"
#include "lib/Clock.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "lib/math/ScreenMath.h"
#include "lib/math/SineTable.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenSizeClass.h"

namespace {

// Each frame turns the traffic into positions in metres around the aircraft and paints them in a
// top view and a side view. ZVDrawFlarmRadar sets the orientation, applies the pending touch,
// refreshes the traffic, then fills the position table, fits the range and draws rings, trace,
// targets and icons in that order. The settings, the entry list and the touch boxes live in file
// variables between frames. A touch is therefore checked against the previous frame's boxes, and
// must be handled before the new targets overwrite them.
constexpr int SLOTS = FLARM_MAX_TRAFFIC + 1;

// One target in screen directions: fx metres to the right of the aircraft and fy metres up, after
// the turn to the chosen orientation. fFlarmBearing is turned the same way. iColorIdx runs from 0
// to 8, with 4 neutral.
struct sFlarmPositions {
  double fx = 0, fy = 0;
  double fAlt = 0;
  double fFlarmBearing = 0;
  int iColorIdx = 4;
  char szGliderType[FLARMTYPE_SIZE] = {};
};

// Indexed by traffic slot, as ZVTraffic is. A slot without a target keeps old values, so readers
// go through aiSortArray, which lists just the slots in use.
sFlarmPositions asFLARMPos[SLOTS];
// The slots drawn, in drawing order, and the identity of each entry.
int aiSortArray[SLOTS];
long entryID[SLOTS];
int nEntrys = 0;
// Touch boxes by traffic slot, written while drawing and read by HandleEvent on the next frame.
PixelRect PositionTopView[SLOTS];
PixelRect PositionSideView[SLOTS];

// The top view's share of the page height; 1 leaves no side view and 0 no top view.
double SPLITSCREEN_FACTOR = 0.75;
// The screen angle, clockwise from up, at which the reference bearing is drawn: 90 makes the
// aircraft fly to the right, 0 upwards.
int RADAR_TURN = 90;
// The share of the width that lies to the right of the aircraft.
double ASYMETRIC_FACTOR = 0.7;
// 0 draws no trace, 1 the whole trace, 2 leaves out the points with a colour index below neutral.
int bTrace = 1;
// The width across in units of 10 km, so 5 shows 50 km.
double fScaleFact = 5;
// Until the pilot zooms the range follows the traffic near the aircraft.
bool bAutoRange = true;
// The side view reaches 300 m times this factor above the aircraft.
double fHeigtScaleFact = 1;
bool bHeightScale = false;
int iTraceDotSize = 5;
int iCircleSize = 4;
int iRectangleSize = 4;
int tscaler = 11;

// Unscaled symbols.
const RasterPoint kOwn[17] = {{1, -6},  {2, -1},  {15, 0},  {15, 2},   {2, 2},    {1, 10},  {4, 11},  {4, 12}, {-4, 12},
                              {-4, 11}, {-1, 10}, {-2, 2},  {-15, 2},  {-15, 0},  {-2, -1}, {-1, -6}, {1, -6}};
const RasterPoint kArrow[5] = {{-6, 8}, {0, -10}, {6, 8}, {0, 3}, {-6, 8}};

const ZVBrush* VarioBrush(int idx) {
  static const ZVBrush* const brushes[9] = {&ZVBrush_Vario_neg4, &ZVBrush_Vario_neg3, &ZVBrush_Vario_neg2,
                                            &ZVBrush_Vario_neg1, &ZVBrush_Vario_0,    &ZVBrush_Vario_pos1,
                                            &ZVBrush_Vario_pos2, &ZVBrush_Vario_pos3, &ZVBrush_Vario_pos4};
  // An index outside the table takes the nearest end colour instead of reading past it.
  return brushes[std::clamp(idx, 0, 8)];
}

bool Inverse() { return Appearance.InverseInfoBox; }

double Wrap360(double a) {
  // A bearing that is not finite becomes 0. fmod keeps the sign, so -390 leaves -30 and comes out
  // as 330.
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}

double MetresPerPixel(const DiagrammStruct& d) {
  const int w = std::max(1, d.rc.right - d.rc.left);
  return (d.fXMax - d.fXMin) / w;
}

// Sorts the slot numbers and leaves asFLARMPos in place, because the touch boxes and ZVTraffic
// share its indexes. entryID is swapped along with them, or a touch would open another target's
// details.
void ExchangeSort(int n, bool (*before)(const sFlarmPositions&, const sFlarmPositions&)) {
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (before(asFLARMPos[aiSortArray[j]], asFLARMPos[aiSortArray[i]])) {
        std::swap(aiSortArray[i], aiSortArray[j]);
        std::swap(entryID[i], entryID[j]);
      }
}

void HitBox(PixelRect& box, int x, int y) {
  const int r = 45;  // unscaled, as the touch rectangles are
  box = {x - r, y - r, x + r, y + r};
}

bool Contains(const PixelRect& r, const RasterPoint& p) {
  // Right and bottom are excluded, so a point on the split belongs to one view, and an empty
  // rectangle contains nothing.
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void HandleEvent(const PixelRect& topView, const PixelRect& sideView) {
  ReceivePageEvent();
  switch (ZVevent) {
    case 2:
      // Exact comparison works because 1, 0.75, 0.5 and 0 are stored without rounding. The steps
      // stop at the ends, and a split set to another value from outside stays where it is.
      if (SPLITSCREEN_FACTOR == 1) SPLITSCREEN_FACTOR = 0.75;
      else if (SPLITSCREEN_FACTOR == 0.75) SPLITSCREEN_FACTOR = 0.5;
      else if (SPLITSCREEN_FACTOR == 0.5) SPLITSCREEN_FACTOR = 0;
      break;
    case 3:
      if (SPLITSCREEN_FACTOR == 0) SPLITSCREEN_FACTOR = 0.5;
      else if (SPLITSCREEN_FACTOR == 0.5) SPLITSCREEN_FACTOR = 0.75;
      else if (SPLITSCREEN_FACTOR == 0.75) SPLITSCREEN_FACTOR = 1;
      break;
    case 4:
      // Zooming in from 5 gives about 3.85, or 38.5 km across. A change of range ends the
      // automatic range, a change of height does not. The limits are applied later in the frame.
      if (bHeightScale) fHeigtScaleFact /= 1.3;
      else fScaleFact /= 1.3, bAutoRange = false;
      break;
    case 5:
      if (bHeightScale) fHeigtScaleFact *= 1.3;
      else fScaleFact *= 1.3, bAutoRange = false;
      break;
    case 6: bTrace = (bTrace + 1) % 3; break;
    case 7: iFlarmDirection = (iFlarmDirection + 1) % 3; break;
    case 9:
      bHeightScale = false;
      bAutoRange = true;
      break;
    case 11: {
      const RasterPoint at = ZVeventPoint;
      if (Contains(topView, at)) bHeightScale = false;
      bool hit = false;
      for (int e = 0; e < nEntrys; ++e) {
        const int k = aiSortArray[e];
        if (!Contains(PositionTopView[k], at) && !Contains(PositionSideView[k], at)) continue;
        // Set before the search for the target, so touching one that has gone does not toggle the
        // height scaling as well.
        hit = true;
        // The slot that holds the target now: a target gone opens nothing.
        for (int s = 0; s < FLARM_MAX_TRAFFIC; ++s)
          if (entryID[e] > 0 && MapWindow::DrawInfo.FLARM_Traffic[s].ID == entryID[e]) {
            DrawPopupDetails(2, s);
            break;
          }
      }
      if (!hit && Contains(sideView, at)) bHeightScale = !bHeightScale;
      break;
    }
    default: break;
  }
  // Cleared so that one touch acts in one frame.
  ZVevent = 0;
}

void Square(ZVSurface& surface, int x, int y, int r, const PixelRect& clip) {
  const RasterPoint p[5] = {{x - r, y - r}, {x + r, y - r}, {x + r, y + r}, {x - r, y + r}, {x - r, y - r}};
  surface.Polygon(p, 5, clip);
}

void OwnSymbol(ZVSurface& surface, int x, int y, double angle, const PixelRect& clip) {
  // Turned in a copy, since PolygonRotateShift changes the points it is given and the constant
  // outline must stay unturned.
  RasterPoint p[17];
  std::copy(std::begin(kOwn), std::end(kOwn), p);
  PolygonRotateShift(p, 17, x, y, angle, ScreenScale::screen_scale_int);
  surface.SelectObject(ZVPen_Grey_N0);
  surface.SelectObject(Inverse() ? ZV_WHITE_BRUSH : ZV_BLACK_BRUSH);
  surface.Polygon(p, 17, clip);
}

}  // namespace

double RadarScale() { return fScaleFact; }
void SetRadarScale(double scale) {
  // Taken as it comes; the next draw limits it to 0.1 to 25.
  fScaleFact = scale;
  bAutoRange = false;
}
bool RadarAutoRange() { return bAutoRange; }

// Returns the smallest step whose view holds the traffic that counts: the targets within 2 km, or
// the nearest one alone when none is that close. With an asymmetry of 0.7, a lone target 3000 m to
// the right needs a width above 3000 / 0.56, about 5357 m. The 4 km step fails and the 10 km step,
// 1, is returned.
double RadarOpeningScale(const RadarPoint* traffic, int n, double asymmetry, double heightShare) {
  // Widths across of 2, 4, 10, 20, 50, 100 and 250 km: steps a pilot tells
  // apart, each ring tick a round figure.
  static constexpr double kSteps[] = {0.2, 0.4, 1, 2, 5, 10, 25};
  constexpr double NEAR = 2000;  // traffic within it is shown together
  constexpr double CLEAR = 0.8;  // a target stands clear of the view's edge
  int nearest = -1;
  bool anyNear = false;
  for (int i = 0; i < n; ++i) {
    const double d = std::hypot(traffic[i].fx, traffic[i].fy);
    // A position that is not finite is passed over here, and it cannot count in the later loop
    // either: its distance is not within the limit and it is not the nearest.
    if (!std::isfinite(d)) continue;
    if (nearest < 0 || d < std::hypot(traffic[nearest].fx, traffic[nearest].fy)) nearest = i;
    anyNear = anyNear || d <= NEAR;
  }
  // An empty sky opens at 4 km across.
  if (nearest < 0) return 0.4;
  // At a width of 10000 m and an asymmetry of 0.7, fx must lie between -2400 and 5600. heightShare
  // is the view's height over its width; zero means the top view is hidden, and the vertical test
  // is dropped.
  const auto fits = [&](const RadarPoint& p, double width) {
    if (!(p.fx < CLEAR * asymmetry * width && p.fx > -CLEAR * (1 - asymmetry) * width)) return false;
    return heightShare <= 0 || std::fabs(p.fy) < CLEAR * 0.5 * heightShare * width;
  };
  for (double step : kSteps) {
    bool all = true;
    for (int i = 0; i < n && all; ++i) {
      const double d = std::hypot(traffic[i].fx, traffic[i].fy);
      if (anyNear ? d <= NEAR : i == nearest) all = fits(traffic[i], step * 10000);
    }
    if (all) return step;
  }
  // Traffic beyond the widest step's clear area still gets that step, 250 km.
  return kSteps[std::size(kSteps) - 1];
}
double RadarSplit() { return SPLITSCREEN_FACTOR; }
void SetRadarSplit(double split) { SPLITSCREEN_FACTOR = split; }
int RadarTraceMode() { return bTrace; }
void SetRadarTraceMode(int mode) { bTrace = mode; }
bool RadarHeightScaleSelected() { return bHeightScale; }
double RadarHeightScale() { return fHeigtScaleFact; }
void SetRadarHeightScale(double scale) { fHeigtScaleFact = scale; }

void FormatTicText(char* text, double value, double step) {
  // The buffer must hold 32 characters, as no size is passed. The step decides the decimals, so
  // the labels of one grid agree: a step of 0.5 writes 1.0, a step of 5 writes 10.
  snprintf(text, 32, step < 1 ? "%.1f" : "%.0f", value);
}

void RadarRingLabel(char* text, size_t size, double value, double step) {
  char number[32];
  FormatTicText(number, value, step);
  snprintf(text, size, "%s%s", number, Units::GetDistanceName());
}

int RadarClimbColour(double average30s) {
  // Limited first, so that the conversion to int below cannot overflow; an average that is not
  // finite counts as 0.
  const double v = std::isfinite(average30s) ? std::clamp(average30s, -100.0, 100.0) : 0;
  // Truncation goes towards zero: 0 gives -0.5 and stays at 4, 1 gives 1.5 and index 5, -1 gives
  // -2.5 and index 2. Neutral thus spans climbs above -0.25 and below 0.75.
  return std::clamp(static_cast<int>(2 * v - 0.5) + 4, 0, 8);
}

// Takes metres and returns a tick in the pilot's distance unit. The bounds are inclusive: 50000
// gives 5, anything above it 10.
double RadarRangeTick(double width) {
  if (width <= 50) return 0.001;
  if (width <= 100) return 0.1;
  if (width <= 1000) return 0.2;
  if (width <= 2000) return 0.5;
  if (width <= 10000) return 1;
  if (width <= 50000) return 5;
  if (width <= 100000) return 10;
  if (width <= 200000) return 20;
  if (width <= 250000) return 25;
  if (width <= 500000) return 50;
  return 100;
}

double RadarHeightTick(double span, bool feet) {
  double t = 10;
  if (span > 8000) t = 4000;
  else if (span > 4000) t = 2000;
  else if (span > 2000) t = 1000;
  else if (span > 1000) t = 500;
  else if (span > 500) t = 200;
  else if (span > 100) t = 100;
  else if (span > 50) t = 50;
  // The span is in metres but the tick is in the altitude unit, so feet get a figure four times
  // larger: a span of 600 gives 200 m or 800 ft.
  return feet ? t * 4 : t;
}


// Draws a small aircraft turned about its vertical axis. The fuselage shrinks with the sine of the
// bearing and the wings with the cosine, so at 90 it shows its full length and at 0 its full span.
// The caller chooses the fill; the pen is set here.
void RenderFlarmPlaneSideview(ZVSurface& surface, const PixelRect& rc, double dist, double altitude, double bearing,
                              DiagrammStruct* dia, double scale) {
  const double B = Wrap360(bearing);
  const double S = fastsine(B), C = fastcosine(B);
  const double k = scale;
  const int q = static_cast<int>(2 * k);
  const int e = static_cast<int>((q + 1) * C * C);
  const int L = static_cast<int>(14 * k);
  const int H = 3 * L / 2;
  const int L2 = L / 2;
  const int Nn = static_cast<int>(3 * k) - H;
  const int W = static_cast<int>(22 * k);
  const int F = -static_cast<int>((q + 6) * k);
  const int r = static_cast<int>(W * C), o = -static_cast<int>(W * C);
  const int t = static_cast<int>(2 * e * C), w = -static_cast<int>(2 * e * C);
  const int m = static_cast<int>(e * C), a = -static_cast<int>(e * C);
  const auto I = [](double v) { return static_cast<int>(v); };
  // Limited before the conversion to int, which a target far outside the diagram could otherwise
  // overflow.
  const int x = dia->rc.left + static_cast<int>(std::clamp(
                                   (dia->rc.right - dia->rc.left) / (dia->fXMax - dia->fXMin) * (dist - dia->fXMin),
                                   -1e6, 1e6));
  const int y = MapWindow::HeightToY(altitude, dia);

  // Points are relative to the aircraft's centre with y downwards. At scale 1 and bearing 90 the
  // nose is 7 pixels to the right, the tail 21 to the left and the fin top 8 up; a negative sine
  // mirrors the shape.
  RasterPoint body[8] = {{I(L2 * S), -q - 1},  {I((L2 + I(7 * k)) * S), 0}, {I(L2 * S), q + 1},
                         {I(-H * S), q},       {I(-H * S), F},              {I(Nn * S), F},
                         {I((Nn + 3) * S), 1 - q}, {I(L2 * S), -q - 1}};
  const int D1 = I(-H * S) + I(I(6 * k) * C), D2 = I(-H * S) - I(I(6 * k) * C);
  RasterPoint tail[5] = {{D1, F}, {D1, F + 1}, {D2, F + 1}, {D2, F}, {D1, F}};
  RasterPoint leftWing[7] = {{0, e + 1}, {w, 1}, {o, 0}, {o, -1}, {w, -1}, {0, -e - 1}, {0, e + 1}};
  RasterPoint rightWing[7] = {{0, -e - 1}, {t, -1}, {r, -1}, {r, 0}, {t, 1}, {0, e + 1}, {0, -e - 1}};
  RasterPoint outline[13] = {{m, -e - 1}, {t, -1}, {r, -1}, {r, 0}, {t, 1},   {m, e + 1}, {a, e + 1},
                             {w, 1},      {o, 0},  {o, -1}, {w, -1}, {a, -e - 1}, {m, -e - 1}};
  const auto shift = [&](RasterPoint* p, int n) {
    for (int i = 0; i < n; ++i) p[i] = {p[i].x + x, p[i].y + y};
  };
  shift(body, 8);
  shift(tail, 5);
  shift(leftWing, 7);
  shift(rightWing, 7);
  shift(outline, 13);
  surface.SelectObject(ZVPen_Grey_N0);
  // Painted from far to near. An aircraft flying to the right has its right wing towards the
  // viewer, so that wing goes on last; flying to the left, the order is reversed.
  if (B < 180) {
    surface.Polygon(leftWing, 7, rc);
    surface.Polygon(body, 8, rc);
    surface.Polygon(rightWing, 7, rc);
  } else {
    surface.Polygon(rightWing, 7, rc);
    surface.Polygon(body, 8, rc);
    surface.Polygon(leftWing, 7, rc);
    surface.Polygon(outline, 13, rc);
  }
  // The tailplane is drawn when the aircraft flies away from the viewer, whose side the tail is
  // then on.
  if (B < 90 || B > 270) surface.Polygon(tail, 5, rc);
}

void MapWindow::DrawFlarmObjectTrace(ZVSurface& surface, const DiagrammStruct* dia) {
  if (fScaleFact < 0.05) return;
  const NMEA_INFO& info = DrawInfo;
  // Until the ring buffer has filled once, the entries below the write position are the ones in
  // use.
  const int count = info.FLARMTRACE_bBuffFull ? MAX_FLARM_TRACES : std::clamp(info.FLARMTRACE_iLastPtr, 0, MAX_FLARM_TRACES);
  if (count == 0) return;
  const double r = iFlarmDirection == 2 ? 0 : info.TrackBearing;
  // Adding this angle to a bearing gives the same screen angle as in ReadTargets, so trace and
  // targets line up.
  const double turn = RADAR_TURN - r;
  const double s = fastsine(turn), c = fastcosine(turn);
  // A local plane around the aircraft: the radar spans at most 250 km.
  constexpr double R = 6371000.0 * M_PI / 180;
  // Metres per degree; a degree of longitude shrinks with the cosine of the latitude, to half at
  // 60 degrees.
  const double kx = R * std::cos(info.Latitude * M_PI / 180), ky = R;
  const double mpp = MetresPerPixel(*dia);
  const double spanY = dia->fYMax - dia->fYMin;
  const PixelRect& rc = dia->rc;
  const int dot = iTraceDotSize;
  const unsigned startMs = MonotonicClockMS();
  int idx = std::clamp(info.FLARMTRACE_iLastPtr, 0, MAX_FLARM_TRACES);
  for (int n = 0; n < count; ++n) {
    // The write position is one past the newest entry, so stepping back first starts at the
    // newest; from 0 it wraps to the end of the buffer.
    idx = idx == 0 ? MAX_FLARM_TRACES - 1 : idx - 1;
    // The clock is read once every 64 points. When time runs out the oldest points are lost, since
    // the walk starts with the newest.
    if ((n & 63) == 63 && MonotonicClockMS() - startMs > 350) break;
    const FLARM_TRACE& p = info.FLARM_RingBuf[idx];
    if (bTrace == 2 && p.iColorIdx <= 3) continue;
    const double east = (p.fLon - info.Longitude) * kx, north = (p.fLat - info.Latitude) * ky;
    // Rotated like the targets: x = d sin(theta), y = d cos(theta).
    const double fx = east * c + north * s;
    const double fy = north * c - east * s;
    // Written as a negation so that a position that is not a number is skipped too.
    if (!(fx > dia->fXMin && fx < dia->fXMax && fy > dia->fYMin && fy < dia->fYMax)) continue;
    const int x = rc.left + static_cast<int>((fx - dia->fXMin) / mpp);
    const int y = rc.bottom - static_cast<int>((fy - dia->fYMin) / spanY * (rc.bottom - rc.top)) - 1;
    const PixelRect box{x - dot, y - dot, x + dot, y + dot};
    surface.FillRect(&box, VarioBrush(p.iColorIdx));
  }
}

void MapWindow::ZVDrawMultimap_Radar(ZVSurface& surface, const PixelRect& rc) {
  DoInit[MDI_MAPRADAR] = false;
  PixelRect area = rc;
  area.bottom -= BottomSize + 2 * (ScreenScale::screen_scale_int >> 10);
  ZVDrawFlarmRadar(surface, area);
}

namespace {

// The radar's frame, shared by its parts: the two views, the top view's
// diagram, the own position, the range tick and the labels chosen.
struct Radar {
  PixelRect rc{}, topView{}, sideView{};
  bool showSide = false;
  DiagrammStruct top;
  int ownX = 0, ownY = 0;
  double ownTrack = 0, ownAngle = 0;
  // The range tick in the pilot's unit, and that unit per metre.
  double m = 0, dm = 1;
  ZVColor ink;
  // These point to pens local to ZVDrawFlarmRadar, so a Radar must not outlive that call.
  const ZVPen* ringPen = nullptr;
  const ZVPen* halfPen = nullptr;
  const ZVPen* lockPen = nullptr;
  int textH = 0;
  TextInBoxMode_t labelMode;
  // By traffic slot. ChooseLabels sets it afresh for one view, so that view must be drawn before
  // the next choice.
  bool labelled[FLARM_MAX_TRAFFIC] = {};
};

// The sizes of the screen class on the first draw, and the orientation after.
void StartRadar(bool landscape) {
  if (DoInit[MDI_FLARMRADAR]) {
    fScaleFact = 5;
    bAutoRange = true;
    switch (ScreenSize) {
      case ss240x320:
      case ss272x480:
      case ss320x240:
      case ss400x240:
      case ss480x234:
      case ss480x272: tscaler = IBLSCALE(13) - 2; break;
      case ss480x640:
      case ss480x800:
      case ss640x480:
      case ss800x480: tscaler = IBLSCALE(7) - 2; break;
      default: tscaler = IBLSCALE(7); break;
    }
    // The first draw takes the orientation from the page's shape; later draws follow
    // iFlarmDirection.
    RADAR_TURN = landscape ? 90 : 0;
    ASYMETRIC_FACTOR = landscape ? 0.7 : 0.5;
    iCircleSize = IBLSCALE(4);
    iRectangleSize = IBLSCALE(4);
    // A size of zero would make the trace's squares empty.
    iTraceDotSize = std::max(1, IBLSCALE(2));
    DoInit[MDI_FLARMRADAR] = false;
  } else {
    RADAR_TURN = iFlarmDirection == 0 ? 90 : 0;
    ASYMETRIC_FACTOR = iFlarmDirection == 0 ? 0.7 : 0.5;
  }
}

// The targets' positions turned to the radar's up, lowest first; r is the
// bearing that points up.
void ReadTargets(double r) {
  const NMEA_INFO& info = MapWindow::DrawInfo;
  const FlarmIdFile* ids = GetFlarmIdFile();
  nEntrys = 0;
  for (int k = 0; k < FLARM_MAX_TRAFFIC; ++k) {
    const FLARM_TRAFFIC& t = ZVTraffic[k];
    // Emptied before the status test, so a slot whose target has gone cannot be touched.
    PositionTopView[k] = PositionSideView[k] = PixelRect{0, 0, 0, 0};
    if (t.Status == 0) continue;
    double d = 0, b = 0;
    DistanceBearing(info.Latitude, info.Longitude, t.Latitude, t.Longitude, &d, &b);
    sFlarmPositions& p = asFLARMPos[k];
    // With the track of 90 as r and a turn of 90, a target due east has theta 90: fx is the whole
    // distance and fy is 0, straight ahead on a page where the aircraft flies to the right.
    const double theta = Wrap360(b - r + RADAR_TURN);
    p.fFlarmBearing = Wrap360(t.TrackBearing - r + RADAR_TURN);
    p.fx = d * fastsine(theta);
    p.fy = d * fastcosine(theta);
    p.fAlt = t.RelativeAltitude;
    p.iColorIdx = RadarClimbColour(t.Average30s);
    // The slot may have held another target, and the id file may not know this one.
    p.szGliderType[0] = '\0';
    if (ids != nullptr) {
      if (const FlarmId* id = ids->GetFlarmIdItem(t.ID)) {
        CopyTruncateString(p.szGliderType, sizeof(p.szGliderType), id->type);
        // Cut at the first blank after the first character.
        char* blank = p.szGliderType[0] != '\0' ? strchr(p.szGliderType + 1, ' ') : nullptr;
        if (blank != nullptr) *blank = '\0';
      }
    }
    aiSortArray[nEntrys] = k;
    entryID[nEntrys] = t.ID;
    ++nEntrys;
  }
  // Higher targets are thus painted over lower ones, and the own symbol can be slipped in at
  // height 0.
  ExchangeSort(nEntrys, [](const sFlarmPositions& a, const sFlarmPositions& b) { return a.fAlt < b.fAlt; });
}

// The range that shows the traffic near the aircraft, until the pilot zooms.
void FollowTraffic(const Radar& radar) {
  if (!bAutoRange) return;
  RadarPoint at[FLARM_MAX_TRAFFIC];
  for (int e = 0; e < nEntrys; ++e) at[e] = {asFLARMPos[aiSortArray[e]].fx, asFLARMPos[aiSortArray[e]].fy};
  const int width = std::max(1, radar.rc.right - radar.rc.left);
  // The top view's height goes in as a share of the width; a hidden view gives 0, which drops the
  // vertical test.
  fScaleFact = RadarOpeningScale(at, nEntrys, ASYMETRIC_FACTOR,
                                 static_cast<double>(radar.topView.bottom - radar.topView.top) / width);
}

// The top view's diagram: the range ahead and behind by the asymmetry, the
// same metres per pixel across; and the aircraft's place in it.
void LayOutTopView(Radar& radar) {
  const PixelRect& topView = radar.topView;
  DiagrammStruct& top = radar.top;
  top.rc = topView;
  // Scale 5 with an asymmetry of 0.7 runs from -15000 to 35000 m. The height then uses the same
  // metres per pixel, which keeps the rings round.
  top.fXMin = -fScaleFact * (1 - ASYMETRIC_FACTOR) * 10000;
  top.fXMax = fScaleFact * ASYMETRIC_FACTOR * 10000;
  const double mpp = MetresPerPixel(top);
  const double halfY = mpp * (topView.bottom - topView.top) / 2;
  top.fYMin = -halfY;
  top.fYMax = halfY;
  radar.ownX = DiagramX(0, top);
  // A view without height has an empty vertical range, so no height is converted for it.
  radar.ownY = topView.bottom - topView.top > 0 ? MapWindow::HeightToY(0, &top) : topView.top;
}

// Range rings round the aircraft, half rings when few, each whole ring with
// its distance.
void DrawRangeRings(ZVSurface& surface, const Radar& radar) {
  const PixelRect& topView = radar.topView;
  const double m = radar.m;
  // The tick is in the pilot's unit: 5 km with 0.001 km per metre makes 5000 m.
  const double ringMetres = m / radar.dm;
  const double ringPixels = ringMetres / MetresPerPixel(radar.top);
  if (!(topView.bottom > topView.top && ringPixels > 0)) return;
  const int ownX = radar.ownX, ownY = radar.ownY;
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  // For a tick of 5 km, 35000 m ahead gives 7, so the last ring is k = 6 at 30 km. The cap bounds
  // the work for a tiny tick.
  const int rings = static_cast<int>(std::min(200.0, std::ceil(radar.top.fXMax / (1000 * m))));
  surface.SelectObject(*radar.ringPen);
  for (int k = 0; k < rings; ++k) surface.DrawCircle(ownX, ownY, static_cast<int>(k * ringPixels), topView, false);
  // Fewer than three ticks ahead count as few: 20 km across with a tick of 5 reaches 14 km ahead,
  // under 15, and gets the half rings.
  if (radar.top.fXMax < 3 * 1000 * m) {
    surface.SelectObject(*radar.halfPen);
    for (int k = 0; k < rings; ++k)
      surface.DrawCircle(ownX, ownY, static_cast<int>((k + 0.5) * ringPixels), topView, false);
  }
  // Each whole ring carries its distance where it leaves the aircraft up
  // and to the right, clear of the page's icons, or at the first other
  // diagonal where the label fits in the view.
  char text[48];
  for (int k = 1; k < rings; ++k) {
    RadarRingLabel(text, sizeof text, k * m, m);
    const int along = static_cast<int>(k * ringPixels * M_SQRT1_2);
    PixelSize size{};
    surface.GetTextSize(text, &size);
    const int gap = IBLSCALE(2);
    // Tried in the order upper right, lower right, lower left, upper left. A ring whose label fits
    // wholly at none of them stays without one.
    const RasterPoint corners[4] = {{ownX + along + gap, ownY - along - size.cy},
                                    {ownX + along + gap, ownY + along},
                                    {ownX - along - gap - size.cx, ownY + along},
                                    {ownX - along - gap - size.cx, ownY - along - size.cy}};
    for (const RasterPoint& c : corners) {
      if (c.x < topView.left || c.x + size.cx > topView.right || c.y < topView.top ||
          c.y + size.cy > topView.bottom)
        continue;
      GridLabel(surface, text, c.x - 1, c.y + size.cy, 2, false, false, radar.ink, true);
      break;
    }
  }
}

// Which targets' labels are drawn: the nearest first, each where no nearer
// one's label stands, so that close traffic does not heap its labels.
template <class LabelBox>
void ChooseLabels(Radar& radar, const PixelRect& view, LabelBox&& labelBox) {
  // Sorted in a copy, because aiSortArray must keep the drawing order.
  int byDistance[FLARM_MAX_TRAFFIC];
  for (int e = 0; e < nEntrys; ++e) byDistance[e] = aiSortArray[e];
  std::sort(byDistance, byDistance + nEntrys, [](int a, int b) {
    return std::hypot(asFLARMPos[a].fx, asFLARMPos[a].fy) < std::hypot(asFLARMPos[b].fx, asFLARMPos[b].fy);
  });
  PixelRect taken[FLARM_MAX_TRAFFIC];
  int count = 0;
  for (int e = 0; e < nEntrys; ++e) {
    const int k = byDistance[e];
    // Cleared first, since the flag may still hold the choice made for the other view or for a
    // label now refused.
    radar.labelled[k] = false;
    PixelRect box{};
    if (!labelBox(k, &box)) continue;
    // A label wholly outside the view takes no room from others.
    if (box.right <= view.left || box.left >= view.right || box.bottom <= view.top || box.top >= view.bottom)
      continue;
    bool free = true;
    // Boxes that merely touch at an edge do not count as overlapping.
    for (int i = 0; i < count && free; ++i)
      free = box.right <= taken[i].left || taken[i].right <= box.left || box.bottom <= taken[i].top ||
             taken[i].bottom <= box.top;
    if (!free) continue;
    taken[count++] = box;
    radar.labelled[k] = true;
  }
}

// The box a label's text covers, with its margin.
void LabelBox(ZVSurface& surface, const char* text, int x, int y, PixelRect* box) {
  PixelSize size{};
  surface.GetTextSize(text, &size);
  const int m = std::max(3, IBLSCALE(3));
  *box = PixelRect{x - m, y - m, x + size.cx + m, y + size.cy + m};
}

void ClimbText(int k, char* text, size_t n) {
  // The limit keeps the text to five characters at most, as in -99.9.
  snprintf(text, n, "%3.1f", std::clamp(ZVTraffic[k].Average30s * LIFTMODIFY, -99.9, 99.9));
}

// The side view's label: type and sign; without a type in the id file the
// sign stands alone.
void SideLabel(int k, char* text, size_t n) {
  if (asFLARMPos[k].szGliderType[0] == '\0') snprintf(text, n, "%s", ZVTraffic[k].Cn);
  else snprintf(text, n, "%s: %s", asFLARMPos[k].szGliderType, ZVTraffic[k].Cn);
}

// A line from the aircraft to a locked target, then a ghost's square or a
// zombie's dot, true for a live target (whose symbol the view draws).
bool DrawTargetMark(ZVSurface& surface, const Radar& radar, const PixelRect& view, RasterPoint own, int x, int y,
                    const sFlarmPositions& p, const FLARM_TRAFFIC& t) {
  // Drawn before the mark, so the symbol covers the end of the line.
  if (t.Locked) {
    surface.SelectObject(*radar.lockPen);
    const RasterPoint line[2] = {own, {x, y}};
    surface.Polyline(line, 2, view);
  }
  surface.SelectObject(ZVPen_Grey_N0);
  // For a live target this brush and pen stay selected, and the caller's symbol is filled with
  // them.
  surface.SelectObject(*VarioBrush(p.iColorIdx));
  if (t.Status == PAGE_STATUS_GHOST) {
    Square(surface, x, y, iRectangleSize, view);
  } else if (t.Status == PAGE_STATUS_ZOMBIE) {
    surface.DrawCircle(x, y, iCircleSize, view, true);
  } else {
    return true;
  }
  return false;
}

bool InTopView(const sFlarmPositions& p, const DiagrammStruct& top) {
  return p.fx > top.fXMin && p.fx < top.fXMax && p.fy > top.fYMin && p.fy < top.fYMax;
}

// The top view's targets, lowest first, the aircraft among them at its
// height, the live ones with their climb.
void DrawTopTargets(ZVSurface& surface, Radar& radar) {
  const PixelRect& topView = radar.topView;
  DiagrammStruct& top = radar.top;
  ChooseLabels(radar, topView, [&](int k, PixelRect* box) {
    const sFlarmPositions& p = asFLARMPos[k];
    const FLARM_TRAFFIC& t = ZVTraffic[k];
    if (t.Status == PAGE_STATUS_GHOST || t.Status == PAGE_STATUS_ZOMBIE) return false;
    if (!InTopView(p, top)) return false;
    char climb[32];
    ClimbText(k, climb, sizeof climb);
    // The offsets must match those of the text drawn in the loop below, or labels would be tested
    // where they do not stand.
    LabelBox(surface, climb, DiagramX(p.fx, top) + tscaler, MapWindow::HeightToY(p.fy, &top) + radar.textH / 4, box);
    return true;
  });
  bool ownDrawn = false;
  for (int e = 0; e < nEntrys; ++e) {
    const int k = aiSortArray[e];
    const sFlarmPositions& p = asFLARMPos[k];
    const int x = DiagramX(p.fx, top), y = MapWindow::HeightToY(p.fy, &top);
    // Set before the visibility test, so a target just past the edge can be touched where its box
    // reaches into the view.
    HitBox(PositionTopView[k], x, y);
    if (!InTopView(p, top)) continue;
    // The entries are sorted by height, so the aircraft goes in before the first visible target
    // above it, or after the loop when there is none.
    if (!ownDrawn && p.fAlt > 0) {
      OwnSymbol(surface, radar.ownX, radar.ownY, radar.ownAngle, topView);
      ownDrawn = true;
    }
    if (!DrawTargetMark(surface, radar, topView, {radar.ownX, radar.ownY}, x, y, p, ZVTraffic[k])) continue;
    RasterPoint arrow[5];
    std::copy(std::begin(kArrow), std::end(kArrow), arrow);
    PolygonRotateShift(arrow, 5, x, y, p.fFlarmBearing, ScreenScale::screen_scale_int);
    surface.Polygon(arrow, 5, topView);
    if (radar.labelled[k]) {
      char climb[32];
      ClimbText(k, climb, sizeof climb);
      MapWindow::TextInBox(surface, topView, climb, x + tscaler, y + radar.textH / 4, &radar.labelMode, false);
    }
  }
  if (!ownDrawn) OwnSymbol(surface, radar.ownX, radar.ownY, radar.ownAngle, topView);
}

// The side view's diagram: the range of the top view across, the relative
// height up and down; sea level bounds it from below while it lies below.
DiagrammStruct SideDiagram(const Radar& radar) {
  // Takes back a zoom step that went too far: ten steps from 1 reach about 4136 m, and one step
  // back leaves about 3181 m.
  if (300 * fHeigtScaleFact > 4000) fHeigtScaleFact /= 1.3;
  if (300 * fHeigtScaleFact < 100) fHeigtScaleFact *= 1.3;
  DiagrammStruct side;
  side.rc = radar.sideView;
  side.fXMin = radar.top.fXMin;
  side.fXMax = radar.top.fXMax;
  side.fYMax = 300 * fHeigtScaleFact;
  // With 300 m above, an altitude of 200 m ends the view at -200, while 1500 m ends it at -300. An
  // altitude of zero or below, or one that is not a number, falls back to the symmetric range.
  double lower = std::max(-MapWindow::DerivedDrawInfo.NavAltitude, -side.fYMax);
  if (!(lower < 0)) lower = -side.fYMax;
  side.fYMin = lower;
  return side;
}

bool InSideView(const sFlarmPositions& p, const DiagrammStruct& side) {
  return p.fx > side.fXMin && p.fx < side.fXMax && p.fAlt > side.fYMin && p.fAlt < side.fYMax;
}

void DrawOwnSideview(ZVSurface& surface, const Radar& radar, DiagrammStruct& side, double scale) {
  surface.SelectObject(Inverse() ? ZV_WHITE_BRUSH : ZV_BLACK_BRUSH);
  RenderFlarmPlaneSideview(surface, radar.sideView, 0, 0, radar.ownAngle, &side, scale);
}

// The side view's targets, farthest behind first, the aircraft among them,
// each with its type and sign.
void DrawSideTargets(ZVSurface& surface, Radar& radar, DiagrammStruct& side) {
  const PixelRect& sideView = radar.sideView;
  // Reorders the shared entry list, starting with the largest fy. The touch boxes go by slot and
  // are not affected, and the next frame's touch reads the entries in this order.
  ExchangeSort(nEntrys, [](const sFlarmPositions& a, const sFlarmPositions& b) { return a.fy > b.fy; });
  ChooseLabels(radar, sideView, [&](int k, PixelRect* box) {
    const sFlarmPositions& p = asFLARMPos[k];
    // A sign that begins with a question mark gets no label, and the drawing loop makes the same
    // test.
    if (ZVTraffic[k].Cn[0] == '?') return false;
    if (!InSideView(p, side)) return false;
    char label[64];
    SideLabel(k, label, sizeof label);
    LabelBox(surface, label, DiagramX(p.fx, side) + tscaler, MapWindow::HeightToY(p.fAlt, &side) + radar.textH / 4, box);
    return true;
  });
  const int ownSideY = MapWindow::HeightToY(0, &side);
  bool ownDrawn = false;
  const double scale = ScreenScale::screen_scale_int / 1024.0;
  for (int e = 0; e < nEntrys; ++e) {
    const int k = aiSortArray[e];
    const sFlarmPositions& p = asFLARMPos[k];
    const FLARM_TRAFFIC& t = ZVTraffic[k];
    const int x = DiagramX(p.fx, side), y = MapWindow::HeightToY(p.fAlt, &side);
    HitBox(PositionSideView[k], x, y);
    if (!InSideView(p, side)) continue;
    // The first visible target nearer to the viewer than the aircraft is drawn over it.
    if (!ownDrawn && p.fy < 0) {
      DrawOwnSideview(surface, radar, side, scale);
      ownDrawn = true;
    }
    if (DrawTargetMark(surface, radar, sideView, {radar.ownX, ownSideY}, x, y, p, t))
      RenderFlarmPlaneSideview(surface, sideView, p.fx, p.fAlt, p.fFlarmBearing, &side, scale);
    if (t.Cn[0] != '?' && radar.labelled[k]) {
      char label[64];
      SideLabel(k, label, sizeof label);
      MapWindow::TextInBox(surface, sideView, label, x + tscaler, y + radar.textH / 4, &radar.labelMode, false);
    }
  }
  if (!ownDrawn) DrawOwnSideview(surface, radar, side, scale);
}

// The side view: its own distance grid (in the top view the labelled rings
// tell the distance, and lines across them would only hide the traffic),
// the height grid, the targets and a frame.
void DrawSideView(ZVSurface& surface, Radar& radar, const ZVBrush& background) {
  const PixelRect& sideView = radar.sideView;
  surface.FillRect(&sideView, &background);
  // The top view's diagram serves here because the side view has the same horizontal range.
  MapWindow::DrawXGrid(surface, sideView, radar.m / radar.dm, radar.m, 0, 1, radar.ink, &radar.top,
                       Units::GetDistanceName());
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  DiagrammStruct side = SideDiagram(radar);
  const bool feet = AltitudeUnit_Config == 1;
  const double tick = RadarHeightTick(side.fYMax - side.fYMin, feet);
  const double am = ALTITUDEMODIFY > 0 ? ALTITUDEMODIFY : 1;
  // The tick is in the altitude unit, so the spacing is divided back to metres.
  MapWindow::DrawYGrid(surface, sideView, tick / am, tick, 0, 5, radar.ink, &side, Units::GetAltitudeName());
  DrawSideTargets(surface, radar, side);
  // The frame comes last so that symbols and labels at the edge do not cover it.
  surface.SelectObject(*radar.ringPen);
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  surface.Rectangle(sideView.left, sideView.top, sideView.right - 1, sideView.bottom - 1);
}

// The trace and direction icons, and the frame of the side view while the
// pilot scales its height.
void DrawRadarIcons(ZVSurface& surface, const Radar& radar) {
  const PixelRect& rc = radar.rc;
  const int icon = IBLSCALE(22);
  const ZVIcon& traceIcon = bTrace == 0 ? hNoTrace : bTrace == 1 ? hFullTrace : hClimbTrace;
  traceIcon.Draw(surface, rc.left + IBLSCALE(5), rc.top + IBLSCALE(1), icon, icon);
  // Shows the orientation the next touch will choose, not the present one: in mode 0, flying to
  // the right, it is the icon for track up. The trace icon shows the present mode.
  const ZVIcon& dirIcon = iFlarmDirection == 0 ? hHeadUp : iFlarmDirection == 1 ? hNorthUp : hHeadRight;
  dirIcon.Draw(surface, rc.right - IBLSCALE(27), rc.top + IBLSCALE(1), icon, icon);
  if (bHeightScale && radar.showSide) DrawSelectionFrame(surface, radar.sideView);
}

}  // namespace

void MapWindow::ZVDrawFlarmRadar(ZVSurface& surface, const PixelRect& rc) {
  StartRadar(rc.right - rc.left > rc.bottom - rc.top);
  Radar radar;
  radar.rc = rc;
  // The split before the touch is applied, so the touch is matched to the views the pilot saw.
  const int split0 = rc.top + static_cast<int>((rc.bottom - rc.top) * SPLITSCREEN_FACTOR);
  HandleEvent({rc.left, rc.top, rc.right, split0}, {rc.left, split0, rc.right, rc.bottom});
  Current_Multimap_SizeY = static_cast<int>(SPLITSCREEN_FACTOR * 100 + 0.5);
  // The pilot's touch may have moved the split.
  const int splitY = rc.top + static_cast<int>((rc.bottom - rc.top) * SPLITSCREEN_FACTOR);
  radar.topView = {rc.left, rc.top, rc.right, splitY};
  radar.sideView = {rc.left, splitY, rc.right, rc.bottom};
  radar.showSide = SPLITSCREEN_FACTOR <= 0.95;

  surface.SelectObject(ZVXPanelUnitFont);
  radar.ink = Inverse() ? Lum(254) : Lum(0);
  const ZVPen ringPen(Pen::SOLID, static_cast<unsigned>(std::max(1, ScreenThinSize)), Inverse() ? Lum(254) : Lum(0));
  const ZVPen halfPen(Pen::SOLID, static_cast<unsigned>(std::max(1, IBLSCALE(1))), Inverse() ? Lum(172) : Lum(189));
  const ZVBrush& background = Inverse() ? ZV_BLACK_BRUSH : ZV_WHITE_BRUSH;
  const ZVPen lockPen(Pen::SOLID, 2, Inverse() ? Lum(184) : Lum(18));
  radar.ringPen = &ringPen;
  radar.halfPen = &halfPen;
  radar.lockPen = &lockPen;
  if (!std::isfinite(fScaleFact)) fScaleFact = 5;
  // Limits the width to between 1 and 250 km, after the zoom and before the range is used.
  fScaleFact = std::clamp(fScaleFact, 0.1, 25.0);
  if (!std::isfinite(fHeigtScaleFact) || fHeigtScaleFact <= 0) fHeigtScaleFact = 1;

  // The traffic, refreshed now; the targets before the range, which follows them.
  LastDoTraffic = 0;
  DoTraffic(&DrawInfo, &DerivedDrawInfo);
  // Set before the side view is laid out, which takes sea level from it.
  DerivedDrawInfo.NavAltitude =
      DrawInfo.BaroAltitudeAvailable && EnableNavBaroAltitude ? DrawInfo.BaroAltitude : DrawInfo.Altitude;
  radar.ownTrack = std::isfinite(DrawInfo.TrackBearing) ? DrawInfo.TrackBearing : 0;
  // In mode 2 north points up, so nothing is turned by the track.
  ReadTargets(iFlarmDirection == 2 ? 0 : radar.ownTrack);
  FollowTraffic(radar);

  // Chosen after FollowTraffic, which may have changed the range.
  radar.m = RadarRangeTick(fScaleFact * 10000);
  radar.dm = DISTANCEMODIFY > 0 ? DISTANCEMODIFY : 1;
  LayOutTopView(radar);
  DrawRangeRings(surface, radar);
  // Drawn before the targets, so the trace lies under them.
  if (bTrace != 0 && radar.topView.bottom > radar.topView.top) DrawFlarmObjectTrace(surface, &radar.top);

  radar.labelMode.Border = true;
  radar.labelMode.NoSetFont = true;
  radar.textH = surface.GetTextHeight("0");
  // With north up the symbol turns with the track; otherwise the page is turned and the symbol
  // keeps the fixed direction.
  radar.ownAngle = RADAR_TURN + (iFlarmDirection == 2 ? radar.ownTrack : 0);
  if (radar.topView.bottom > radar.topView.top) DrawTopTargets(surface, radar);
  if (radar.showSide && radar.sideView.bottom > radar.sideView.top) DrawSideView(surface, radar, background);
  DrawRadarIcons(surface, radar);
}
