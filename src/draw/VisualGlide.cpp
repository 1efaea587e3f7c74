// The visual-glide page: up to ten nearby waypoints as boxes ordered by their
// bearing off the track, raised or lowered by their arrival height.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calc/GlidePolar.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/TaskChecks.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Pens.h"
#include "draw/Sideview.h"
#include "draw/ValueFormatter.h"
#include "draw/WaypointReachable.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"

// Measures the text to find a box size and a number of columns, picks that many waypoints, sorts
// them left to right and paints each at a height taken from its arrival altitude. DrawVisualGlide
// leads: it clears the box records, calls GetVisualGlidePoints for the slots, then VGTextInBox for
// each valid one. slotWpIndex and slotBrgDiff run in parallel and outlive a frame, because the
// choice is renewed only when new nearest data is flagged. Sideview_VGBox and Sideview_VGWpt
// describe the boxes last drawn, by the same slot number.
PixelRect Sideview_VGBox[VISUALGLIDE_SLOTS];
int Sideview_VGWpt[VISUALGLIDE_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
unsigned short Sideview_VGBox_Number = 0;
// Minus one marks an empty slot, since 0 is an index.
int slotWpIndex[VISUALGLIDE_SLOTS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// Minus one until the first selection, and again after a call with no slots.
short currentFilledNumber = -1;
// DrawVisualGlide must set both before VGTextInBox runs, which spreads each box by half of them
// around its centre.
unsigned boxSizeX = 0, boxSizeY = 0;

namespace {

double slotBrgDiff[VISUALGLIDE_SLOTS];
const ZVFont* line1Font = &ZVXVisualTopFont;
const ZVFont* line2Font = &ZVXVisualBotFont;

int S() { return std::max(1, ScreenScale::screen_scale_int >> 10); }

// Brings a difference of bearings to -180 to 180: bearing 10 on track 350 is -340 and becomes 20,
// right of the track.
double Signed180(double a) {
  a = std::fmod(a, 360.0);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

// What a candidate needs, copied under the task lock.
struct Candidate {
  int index;
  double distance, brgDiff, arrival, gr;
  short style;
  bool inTask;
};

}  // namespace

// Leaves slotWpIndex alone, so that a page cleared in each frame can still draw the selection of
// an earlier one.
void ResetVisualGlideGlobals() {
  for (int i = 0; i < VISUALGLIDE_SLOTS; ++i) {
    Sideview_VGWpt[i] = -1;
    Sideview_VGBox[i] = PixelRect{0, 0, 0, 0};
  }
  Sideview_VGBox_Number = 0;
}

// Returns the number of filled slots, 0 for an empty nearest list, and -1 for no slots or before
// any selection.
int MapWindow::GetVisualGlidePoints(unsigned short numslots) {
  if (numslots > 10) numslots = 10;
  if (numslots == 0) {
    std::fill(std::begin(slotWpIndex), std::end(slotWpIndex), -1);
    currentFilledNumber = -1;
    ResetVisualGlideGlobals();
    return -1;
  }
  // Reads and clears the flag in one step, so data flagged during the work below is taken by the
  // next call. Without new data the earlier choice and its bearing differences stand.
  if (!NearestDataReady.exchange(false)) return currentFilledNumber;

  // The nearest list and the values of its waypoints, one copy.
  Candidate list[MAXNEAREST];
  int count = 0;
  const double track = DrawInfo.TrackBearing;
  // The lock is held only for the copy; choosing and sorting then work on values that cannot
  // change under them.
  LockTaskData();
  const int n = std::clamp(SortedNumber, 0, MAXNEAREST);
  for (int i = 0; i < n; ++i) {
    const int wp = SortedTurnpointIndex[i];
    // The results can be fewer than the waypoints, so the index is checked against both.
    if (!ValidWayPoint(wp) || static_cast<size_t>(wp) >= WayPointCalc.size()) continue;
    const WAYPOINT_CALCULATED& c = WayPointCalc[wp];
    const int mode = AltArrivMode >= 0 && AltArrivMode < 4 ? AltArrivMode : 0;
    list[count++] = Candidate{wp, c.Distance, Signed180(c.Bearing - track), c.AltArriv[mode], c.GR,
                              WayPointList[wp].Style, WayPointList[wp].InTask};
  }
  UnlockTaskData();
  if (n < 1) return 0;

  std::fill(std::begin(slotWpIndex), std::end(slotWpIndex), -1);
  // Keeps unfilled slots outside the range of a real difference.
  std::fill(std::begin(slotBrgDiff), std::end(slotBrgDiff), -999.0);
  currentFilledNumber = 0;

  // The glide ratios of interest, around the best glide: a bestld of 40 gives 20 to 60, for
  // umGAaircraft 20 to 80. Nearer than minDist a waypoint fails the first three passes.
  double minDist = 300, minGr = 0.5 * GlidePolar::bestld, maxGr = 1.5 * GlidePolar::bestld;
  switch (AircraftCategory) {
    case umGlider: break;
    case umParaglider: minDist = 100; break;
    case umGAaircraft: maxGr = 2 * GlidePolar::bestld; break;
    case umCar:
      minDist = 100;
      minGr = 1;
      maxGr = 999;
      break;
    default: minGr = maxGr = 1; break;
  }
  minGr = std::floor(minGr);
  maxGr = std::floor(maxGr);

  // Each pass admits waypoints an earlier one may have placed, so without this test a waypoint
  // could fill two slots.
  auto taken = [&](int wp) {
    for (int s = 0; s < currentFilledNumber; ++s)
      if (slotWpIndex[s] == wp) return true;
    return false;
  };
  // The tests loosen from pass to pass. The first three ask for a waypoint within 45 degrees of
  // the track and at least minDist away; the fourth takes anything, even behind.
  auto passes = [&](int pass, const Candidate& c) {
    const bool front = std::fabs(c.brgDiff) <= 45 && c.distance >= minDist;
    switch (pass) {
      case 1:
        if (!front || !(c.style == 6 || (c.inTask && c.distance > 100))) return false;
        // Drops what is reached with ease: with minGr 20, an arrival of 200 at a ratio of 13
        // fails, at 14 it passes.
        if (c.arrival > 150 && c.gr <= minGr / 1.5) return false;
        if (c.arrival >= -100) return true;
        // More than 100 below arrival, the waypoint counts only while its ratio is under maxGr.
        return c.gr < maxGr;
      case 2: return front && (c.arrival <= 150 || c.gr > minGr);
      case 3: return front;
      default: return true;
    }
  };
  // The search restarts at the head of the list for each slot, so within a pass the order of the
  // nearest list decides. A pass ends when it finds nothing more, and the whole search when the
  // slots are full.
  for (int pass = 1; pass <= 4 && currentFilledNumber < numslots; ++pass) {
    while (currentFilledNumber < numslots) {
      const Candidate* found = nullptr;
      for (int i = 0; i < count && !found; ++i)
        if (!taken(list[i].index) && passes(pass, list[i])) found = &list[i];
      if (!found) break;
      slotWpIndex[currentFilledNumber] = found->index;
      slotBrgDiff[currentFilledNumber] = found->brgDiff;
      ++currentFilledNumber;
    }
  }

  // Left to right by bearing difference; among equals the later slot wins.
  int sorted[VISUALGLIDE_SLOTS];
  double diffs[VISUALGLIDE_SLOTS];
  bool used[VISUALGLIDE_SLOTS] = {};
  // Sorting goes through copies so that index and difference move together and the two slot arrays
  // stay parallel.
  for (int k = 0; k < currentFilledNumber; ++k) {
    int best = -1;
    for (int s = 0; s < currentFilledNumber; ++s)
      if (!used[s] && (best < 0 || slotBrgDiff[s] <= slotBrgDiff[best])) best = s;
    used[best] = true;
    sorted[k] = slotWpIndex[best];
    diffs[k] = slotBrgDiff[best];
  }
  for (int k = 0; k < currentFilledNumber; ++k) {
    slotWpIndex[k] = sorted[k];
    slotBrgDiff[k] = diffs[k];
  }
  return currentFilledNumber;
}

// Centres the box on x, y and stores its rectangle under the slot. One row shows the name only;
// the third line needs rows to be 3. The caller's text colour holds for the name, the lines below
// are black.
void MapWindow::VGTextInBox(ZVSurface& surface, unsigned short slot, short rows, const char* line1,
                            const char* line2, const char* line3, int x, int y, const ZVColor& textColour,
                            const ZVBrush& brush, bool unreachable) {
  if (line1 == nullptr || slot >= VISUALGLIDE_SLOTS) return;
  const int s = S();
  const int hx = int(boxSizeX / 2), hy = int(boxSizeY / 2);
  ++Sideview_VGBox_Number;
  surface.SelectObject(brush);
  surface.SelectObject(unreachable ? ZVPen(Pen::DASH, ZVPen_Black_N1.width, ZVColor::Grey(0)) : ZVPen_Black_N0);
  surface.Rectangle(x - hx, y - hy - 1, x + hx, y + hy - 1);
  Sideview_VGBox[slot] = PixelRect{x - hx, y - hy, x + hx, y + hy};
  surface.SetBackgroundTransparent();
  const ZVColor old = surface.SetTextColor(textColour);
  PixelRect clip{x - hx + 2 * s, y - hy, x + hx - 2 * s, y + hy};
  // A line wider than the box loses its last characters: a name cut off in
  // the middle of a letter reads as another name.
  const auto fitted = [&](const char* text, char* out, size_t size) {
    CopyTruncateStringUTF8(out, size, text, 4 * 30);
    while (out[0] != '\0' && surface.GetTextWidth(out) > clip.right - clip.left) {
      // Steps back over the continuation bytes (10xxxxxx) to the lead byte, so a whole character
      // goes at once: a two-byte letter loses both bytes.
      char* end = out + std::strlen(out);
      do --end;
      while (end > out && (static_cast<unsigned char>(*end) & 0xC0) == 0x80);
      *end = '\0';
    }
    while (out[0] != '\0' && out[std::strlen(out) - 1] == ' ') out[std::strlen(out) - 1] = '\0';
    return out;
  };
  char line[4 * 30 + 1];
  surface.SelectObject(*line1Font);
  PixelSize size{};
  fitted(line1, line, sizeof line);
  surface.GetTextSize(line, &size);
  const int h1 = size.cy;
  // Centred, but a line does not start left of the clip's edge.
  surface.DrawText(std::max(x - size.cx / 2, x - hx + 2 * s), y - hy, line, &clip);
  if (rows != 1 && line2) {
    surface.SetTextColor(ZVColor::Grey(0));
    surface.SelectObject(*line2Font);
    fitted(line2, line, sizeof line);
    surface.GetTextSize(line, &size);
    // The rows overlap by 2 * s to close the fonts' line spacing; the box height in
    // DrawVisualGlide allows for rows set this close.
    const int y2 = y - hy + h1 - 2 * s;
    surface.DrawText(std::max(x - size.cx / 2, x - hx + 2 * s), y2, line, &clip);
    if (rows == 3 && line3) {
      const int y3 = y2 + size.cy - 2 * s;
      fitted(line3, line, sizeof line);
      surface.GetTextSize(line, &size);
      surface.DrawText(std::max(x - size.cx / 2, x - hx + 2 * s), y3, line, &clip);
    }
  }
  surface.SetTextColor(old);
}

// The order matters: the text sizes give the box size, that gives the columns, and only then is
// the number of waypoints to ask for known.
void MapWindow::DrawVisualGlide(ZVSurface& surface, const DiagrammStruct& dia) {
  const PixelRect rc = dia.rc;
  const int s = S();
  int rows;
  switch (Current_Multimap_SizeY) {
    case 0:
    case 30: rows = 3; break;
    case 50: rows = ScreenLandscape ? 2 : 3; break;
    case 100: return;
    default: rows = ScreenLandscape ? 1 : 2; break;
  }
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  PixelSize size1{}, size2{};
  surface.SelectObject(*line1Font);
  surface.GetTextSize("MMMM", &size1);
  char sample[64];
  // A sample of the distance and bearing line; its width is the least a box is given, whatever the
  // number of rows.
  snprintf(sample, sizeof sample, "55.5%s 79%s%s ", Units::GetDistanceName(), MsgToken(2179), MsgToken(2183));
  surface.SelectObject(*line2Font);
  surface.GetTextSize(sample, &size2);
  const int w2 = std::max<int>(1, size2.cx);
  int sizeY = size1.cy + 1;
  // With font heights 20 and 15, s = 1 and three rows: 21 + 30 - 2 = 49, then 48 after the next
  // line.
  if (rows > 1) sizeY = std::max(1, sizeY + (rows - 1) * size2.cy - 2 * s);
  if (rows == 3) sizeY = std::max(1, sizeY - s);

  // The overlay's values stand over the page's upper part. The boxes keep
  // below what it wrote in the last frame while that leaves room for both
  // halves, else between its columns; before its first frame, right of its
  // widest left values (a climb, a speed, each with its unit).
  PixelRect area = rc;
  int x0 = rc.left, x1 = rc.right;
  if (IsMultimapOverlaysText()) {
    int below = rc.top;
    bool known = false;
    // (What it wrote low on the page, as the wind, leaves the boxes' upper
    // half alone.)
    const int half = rc.top + (rc.bottom - rc.top) / 2;
    for (const PixelRect& r : MapWindow::KeptClear()) {
      // Skips what lies outside the page or begins in its lower half.
      if (r.right <= rc.left || r.left >= rc.right || r.bottom <= rc.top || r.top >= half) continue;
      known = true;
      below = std::max(below, r.bottom);
    }
    // Asks for a box in each half plus margins: with sizeY 48 and s = 1 at least 102 must remain.
    if (known && rc.bottom - below >= 2 * sizeY + 6 * s) {
      area.top = below;
    } else if (known) {
      const int middle = (rc.left + rc.right) / 2;
      for (const PixelRect& r : MapWindow::KeptClear()) {
        if (r.right <= rc.left || r.left >= rc.right || r.bottom <= rc.top || r.top >= half) continue;
        // A text centred left of the middle pushes the left limit in, the others the right one.
        if ((r.left + r.right) / 2 < middle)
          x0 = std::max(x0, r.right);
        else
          x1 = std::min(x1, r.left);
      }
    } else {
      const auto valueWidth = [&](const char* value, const char* unit) {
        surface.SelectObject(ZVXOverlayBigFont);
        const int w = surface.GetTextWidth(value);
        surface.SelectObject(MapScaleFont);
        return w + (HideUnits ? 0 : surface.GetTextWidth(unit));
      };
      const int column = std::max(valueWidth("+8.8", Units::GetVerticalSpeedName()),
                                  valueWidth("188", Units::GetHorizontalSpeedName()));
      const int bar = IsMultimapOverlaysGauges() && ZVVarioBar ? ZVVarioSize : 0;
      x0 = std::min(rc.right, rc.left + bar + column + 10 * s);
    }
  }
  // The overlay's columns can meet or cross; then the page is left undrawn.
  const int W = x1 - x0;
  if (W <= 0) return;

  boxSizeY = unsigned(sizeY);
  // As many boxes as fit at the least width, then widened by a share of the rest: W 320, w2 100
  // and s 2 give 3 boxes and 12 left over; a quarter of that makes each 103 wide.
  const int fit = std::max(1, W / (w2 + s));
  boxSizeX = unsigned(std::max(1, w2 + (W - fit * w2 - (fit + 1) * s) / (fit + 1)));

  surface.FillRect(&rc, Appearance.InverseInfoBox ? &ZVBrush_Nlight : &ZV_BLACK_BRUSH);

  // Ten at most, the size of centres and the limit in GetVisualGlidePoints.
  const int numSlotX = std::min(10, W / (int(boxSizeX) + s));
  if (numSlotX <= 0) return;
  const int g = W - numSlotX * int(boxSizeX);
  const int q = g / (numSlotX + 1);
  int centres[10];
  // The gaps are equal and the remainder of the division is split between the ends: W 320 with
  // three boxes of 103 leaves g 11 and q 2, so the centres are 54, 159 and 264 from x0.
  centres[0] = x0 + int(boxSizeX) / 2 + q + (g - (numSlotX + 1) * q) / 2;
  for (int i = 1; i < numSlotX; ++i) centres[i] = centres[i - 1] + int(boxSizeX) + q;

  // The horizon, an arrival of 0, halves the area left by the overlay and not the whole page.
  const int m = area.top + (area.bottom - area.top) / 2;
  RenderSky(surface, PixelRect{rc.left, rc.top, rc.right, m}, ZVColor::Grey(255), ZVColor::Grey(255), 12);
  RenderSky(surface, PixelRect{rc.left, m + 1, rc.right, rc.bottom}, ZVColor::Grey(255), ZVColor::Grey(255), 12);
  surface.SelectObject(ZVPen_Black_N1);
  surface.DrawLine(rc.left + 1, m, rc.right - 1, m);

  // Must come before the boxes, since VGTextInBox adds to the count; it also clears the records
  // when no waypoint is found.
  ResetVisualGlideGlobals();
  const int filled = GetVisualGlidePoints(static_cast<unsigned short>(numSlotX));
  if (filled < 1) return;

  // The track marker at the slot nearest straight ahead.
  int nearest = -1;
  for (int i = 0; i < numSlotX; ++i)
    if (ValidWayPoint(slotWpIndex[i]) && (nearest < 0 || std::fabs(slotBrgDiff[i]) < std::fabs(slotBrgDiff[nearest])))
      nearest = i;
  if (nearest >= 0) {
    const double e = std::fabs(slotBrgDiff[nearest]);
    const double f = std::clamp(slotBrgDiff[nearest], -10.0, 10.0);
    // Shifts the marker against the difference, up to about half a box at 10 degrees: with a width
    // of 103 a waypoint 4 degrees to the right puts it 5 * 4 = 20 left of the centre. Under 1
    // degree it goes through the centre.
    const int col = e < 1 ? centres[nearest] : centres[nearest] - static_cast<int>((int(boxSizeX) / 20) * f);
    surface.SelectObject(ZVPen_Black_N1);
    surface.DrawLine(col, area.top + 1, col, area.bottom - 1);
  }

  // The arrival altitude at which a box reaches the far end of its half, 300 m or about 1000 ft in
  // metres.
  const double O = Units::GetUserAltitudeUnit() == unFeet ? 304.785 : 300.0;
  const int hy = int(boxSizeY) / 2;
  for (int i = 0; i < numSlotX; ++i) {
    const int wp = slotWpIndex[i];
    if (!ValidWayPoint(wp)) continue;
    char name[4 * 30 + 1];
    double a = 0, dist = 0, bearing = 0, gr = 0;
    // Copies what the box needs and lets go of the lock before the formatters take it themselves.
    // Without results the values stay 0.
    LockTaskData();
    if (static_cast<size_t>(wp) < WayPointCalc.size()) {
      const WAYPOINT_CALCULATED& c = WayPointCalc[wp];
      a = c.AltArriv[AltArrivMode >= 0 && AltArrivMode < 4 ? AltArrivMode : 0];
      dist = c.Distance;
      bearing = c.Bearing;
      gr = c.GR;
    }
    CopyTruncateStringUTF8(name, sizeof name, WayPointList[wp].Name, 30);
    UnlockTaskData();
    // Only ASCII is raised; toupper on single bytes of a longer UTF-8 character could corrupt it.
    for (char* p = name; *p; ++p)
      if (static_cast<unsigned char>(*p) < 0x80) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    Sideview_VGWpt[i] = wp;

    // Every box is white: a grey fill dithers to dots that eat into its
    // black text on e-paper. A point the terrain hides is told by a dashed
    // frame, as everything that cannot be had.
    int y;
    bool unreachable = false;
    if (a >= 0) {
      const double u = a == 0 ? 1 : a;
      // With m 200, s 1, area.top 0, a height of 48 and O 300, an arrival of 150 gives 151 * 0.5 =
      // 75 and y = 199 - 75 - 24 = 100. The cap of 1e6 keeps a huge arrival within int.
      y = (m - s) - static_cast<int>(std::min(1e6, (m - s - area.top - int(boxSizeY)) * u / O)) - hy;
      // The inner max keeps the upper bound from falling under the lower one in a low area, which
      // std::clamp does not allow.
      y = std::clamp(y, area.top + hy + s, std::max(area.top + hy + s, m - s - hy - s));
      // The terrain glide is computed only above 50; a lower arrival keeps the solid frame.
      unreachable = u > 50 && !CheckLandableReachableTerrainNew(&DrawInfo, &DerivedDrawInfo, dist, bearing);
    } else {
      // The mirror image below the horizon: the deeper the shortfall, the lower the box.
      y = (m + s) + hy + static_cast<int>(std::min(1e6, (area.bottom - (m + s) - int(boxSizeY)) * std::fabs(a) / O));
      y = std::clamp(y, m + s + hy + s, std::max(m + s + hy + s, area.bottom - hy - s));
    }
    const ZVColor text = IsSafetyAltitudeInUse(wp) ? ZVColor::Grey(12) : ZVColor::Grey(0);

    char value[ZVFORMAT_BUFFER_SIZE], unit[ZVFORMAT_BUFFER_SIZE], ratio[ZVFORMAT_BUFFER_SIZE];
    char arrival[3 * ZVFORMAT_BUFFER_SIZE];
    ZVFormatAltDiff(wp, false, value, unit);
    const double user = a * ALTITUDEMODIFY;
    // The ratio is added only while the altitude has at most four digits and the ratio is under
    // 200; otherwise dashes stand in its place.
    if (user >= -9999 && user <= 9999 && gr < 200) {
      ZVFormatGR(wp, false, ratio, unit);
      snprintf(arrival, sizeof arrival, "%s%s%s", value, std::fabs(user) >= 1000 ? "  " : "   ", ratio);
    } else {
      snprintf(arrival, sizeof arrival, "%s   ---", value);
    }
    char line2[3 * ZVFORMAT_BUFFER_SIZE];
    if (rows == 3) {
      char brg[ZVFORMAT_BUFFER_SIZE];
      // value and unit are used again here, so the arrival text must be complete before this call.
      // ratio merely takes the unit of the bearing.
      ZVFormatDist(wp, false, value, unit);
      ZVFormatBrgDiff(wp, false, brg, ratio);
      snprintf(line2, sizeof line2, "%s%s %s", value, unit, brg);
      VGTextInBox(surface, static_cast<unsigned short>(i), 3, name, line2, arrival, centres[i], y, text, ZV_WHITE_BRUSH,
                  unreachable);
    } else {
      // With fewer than three rows the distance and bearing are dropped and the arrival moves up
      // to the second line.
      VGTextInBox(surface, static_cast<unsigned short>(i), static_cast<short>(rows), name, arrival, nullptr,
                  centres[i], y, text, ZV_WHITE_BRUSH, unreachable);
    }
  }
}
