// The map window's touch and key handling: the press, drag and release
// logic over the screen zones, the external keyboards and the nearby
// objects of a long press. Main thread only.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/GlidePolar.h"
#include "comm/Sound.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/LockMode.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "draw/Sideview.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "platform/Tuning.h"
#include "platform/screen/ScreenScale.h"
#include "ui/ButtonLabel.h"
#include "ui/CustomKeys.h"
#include "ui/DialogHooks.h"
#include "ui/InputEvents.h"
#include "ui/SetModeType.h"
#include "ui/VirtualKeys.h"

namespace {

// Gesture directions handed to the virtual keys.
enum { GESTURE_NONE = 0, GESTURE_UP = 1, GESTURE_DOWN = 2, GESTURE_LEFT = 3, GESTURE_RIGHT = 4 };

void Click() { PlayResource("IDR_WAV_CLICK"); }
void Redraw() { MapWindow::RefreshMap(); }

bool TargetPan() { return MapWindow::mode.Is(MapWindow::Mode::MODE_TARGET_PAN); }
bool AnyPan() { return MapWindow::mode.AnyPan(); }
bool Paraglider() { return AircraftCategory == umParaglider; }
// A pan counts as the map even while MapSpaceMode names another page, so callers need no separate
// pan test before zooming.
bool MapShown() { return AnyPan() || MapSpaceMode == MSM_MAP; }

void LonLat(const RasterPoint& p, double& lon, double& lat) {
  ScreenProjection().Screen2LonLat(p, lon, lat);
}

// Declared ahead because VirtualKeyResult turns virtual-key answers into the same actions as the
// real keys.
void key_up();
void key_down();

// A virtual key's answer: 38 / 40 (193 / 194 held) are the up and down keys.
void VirtualKeyResult(int result, const char* refused) {
  // 0 and 99 end silently. A code without a case shows the refused text, so a new answer that is
  // not an error needs its own case here.
  switch (result) {
    case 0:
    case 99: return;
    case 38:
    case 193: key_up(); return;
    case 40:
    case 194: key_down(); return;
    default: DoStatusMessage(refused); return;
  }
}

// The simulator's steering by a drag on the map.
void SimulatorSteer(const RasterPoint& release, double length) {
  double lonEnd, latEnd;
  LonLat(release, lonEnd, latEnd);
  double distance = 0, bearing = 0;
  // The bearing runs from the ground position stored at the press to the one under the release, so
  // the drag's direction becomes the new track.
  DistanceBearing(MapWindow::Ystart, MapWindow::Xstart, latEnd, lonEnd, &distance, &bearing);
  int track = int(bearing);
  if (track >= 360) track -= 360;
  if (track < 0) track += 360;
  const double minSpeed = 0.55 * GlidePolar::Vminsink();
  // At least 1: a tiny screen scale never divides by zero.
  const int divider = std::max(1, (ScreenScale::screen_scale_int * (Paraglider() ? 9 : 3)) / 1024);
  const double top = Paraglider() ? 16 : 100;
  LockFlightData();
  double diff = std::fabs(double(track) - GPS_INFO.TrackBearing);
  // Takes the shorter way round north: track 350 against a bearing of 10 differs by 340, which
  // becomes 20 and counts as nearly straight on.
  if (diff > 180) diff = 360 - diff;
  // A drag within 30 degrees of the present track, or one made below the minimum speed, also sets
  // the speed; a sharper one just turns the glider and keeps its speed.
  if (diff < 30 || GPS_INFO.Speed < minSpeed) {
    // Only a known terrain height lifts the glider out of the ground.
    if (CALCULATED_INFO.TerrainValid && GPS_INFO.Altitude < CALCULATED_INFO.TerrainAlt) {
      GPS_INFO.Altitude = CALCULATED_INFO.TerrainAlt + 200;
      ++GPS_INFO.AltitudeSetCount;
    }
    // With screen_scale_int at 1024 the divider is 3, or 9 for a paraglider: a drag of 150 pixels
    // asks for 50, or for 16. The outer max is applied last, so minSpeed wins even over the top
    // limit.
    GPS_INFO.Speed = std::max(minSpeed, std::min(top, length / divider));
  }
  GPS_INFO.TrackBearing = track;
  UnlockFlightData();
  // Called after the unlock, once altitude, speed and track have all been written under one hold
  // of the flight data.
  TriggerGPSUpdate();
}

void ZoomStep(int step) {
  Click();
  MapWindow::zoom.EventScaleZoom(step);
}

// Custom key 4 or 5 of a corner: zoom in when it did nothing.
void CornerKey(int key) {
  // The redraw is needed just when the custom key acted; otherwise the zoom step takes its place.
  if (!CustomKeyHandler(key)) ZoomStep(1);
  else Redraw();
}

bool InTopLeft(const RasterPoint& p) {
  return p.x <= MapWindow::P_UngestureLeft.x && p.y <= MapWindow::P_UngestureLeft.y;
}
bool InTopRight(const RasterPoint& p) {
  return p.x > MapWindow::P_UngestureRight.x && p.y <= MapWindow::P_UngestureRight.y;
}

// ---- key actions

void key_up() {
  // Outside a pan, a page other than the map gets the key as a sideview event, and MapSpaceMode 0
  // ignores it.
  if (MapShown()) return ZoomStep(1);
  if (MapSpaceMode == 0) return;
  Click();
  PostSideviewEvent(4, startScreen);
  Redraw();
}

void key_down() {
  if (MapShown()) return ZoomStep(-1);
  if (MapSpaceMode == 0) return;
  Click();
  PostSideviewEvent(5, startScreen);
  Redraw();
}

void key_enter() {
  if (MapSpaceMode == 0 || MapSpaceMode == MSM_MAP || AnyPan()) return;
  Click();
  PostSideviewEvent(1, startScreen);
  Redraw();
}

void key_gesture_down() {
  ProcessVirtualKey(MapWindow::MapRect.left, MapWindow::MapRect.top, 0, 2);
  Redraw();
}

void key_corner(bool right) {
  if (AnyPan()) return;
  // The corner keys mirror the corner taps in _OnLButtonUp: events 6 and 7 on a custom multimap,
  // custom keys 4 and 5 on a shared one. The list-page test is separate and can follow either
  // branch.
  if (IsMultiMapCustom()) {
    PostSideviewEvent(right ? 7 : 6, startScreen);
    Redraw();
  } else if (IsMultiMapShared()) {
    CustomKeyHandler(right ? 5 : 4);
  }
  if (isListPage()) key_gesture_down();
}

void key_page(bool next) {
  // Read before the change, so the click depends on the group being left and not on the one
  // entered.
  const short group = ModeIndex;
  if (next) NextModeType();
  else PreviousModeType();
  Redraw();
  if (group != 0) Click();
}

void key_bottombar(bool next) {
  BottomBarChange(next);
  BottomSounds();
  Redraw();
}

void key_mode(bool next) {
  if (next) NextModeIndex();
  else PreviousModeIndex();
  Redraw();
  SoundModeIndex();
}

// The program's key codes as the layouts name them: letters and digits as
// their characters, the other keys by their layout numbers.
unsigned LayoutKey(unsigned code) {
  // Letters are folded to upper case first, because the layout tables name them that way: 'q' is
  // looked up as 'Q'. Digits pass through the default case unchanged.
  if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
  switch (code) {
    case 14: return 8;    // back space
    case 28: return 13;   // enter
    case 42: return 16;   // shift
    case 29:
    case 97: return 17;   // control
    case ' ': return 32;
    case 39: return 186;  // ;
    case ',': return 188;
    case '.': return 190;
    case '/': return 191;
    case 40: return 222;  // '
    default: return code;
  }
}

bool In(unsigned key, std::initializer_list<unsigned> keys) {
  for (unsigned k : keys)
    if (k == key) return true;
  return false;
}

bool Between(unsigned key, unsigned first, unsigned last) { return key >= first && key <= last; }

// Keyboards 1 to 3 (10021 to 10023); false for a key they do not bind.
bool LayoutKeyAction(int layout, unsigned k) {
  // One key can differ by layout: the period (190) is a corner key on keyboards 1 and 2 but turns
  // the page on 3. Within a layout no key belongs to two groups, so the order of the tests below
  // does not matter; keep the groups disjoint when adding a key.
  const bool topright = layout == 3 ? In(k, {8, 13, 'L', 222}) : In(k, {8, 13, 'L', 186, 190});
  const bool enter = layout == 1 ? k == 16 : In(k, {16, 17});
  const bool nextPage = layout == 1 ? In(k, {32, 172, 191}) : layout == 2 ? k == 32 : In(k, {32, 188, 190});
  const bool up = In(k, {'H', 'I', 'J', 'K', 'M', 'N', 'U', 'Y'}) || k == (layout == 3 ? 186u : 188u);
  if (topright) key_corner(true);
  else if (enter) key_enter();
  else if (nextPage) key_page(true);
  else if (In(k, {'0', '9', 'O', 'P'})) key_corner(false);
  else if (In(k, {'1', '2'})) key_bottombar(false);
  else if (Between(k, '3', '8')) key_page(false);
  else if (In(k, {'A', 'Q', 'S', 'W'})) key_mode(true);
  else if (Between(k, 'B', 'G') || In(k, {'R', 'T', 'V'})) key_down();
  else if (up) key_up();
  else if (In(k, {'X', 'Z'})) key_bottombar(true);
  else return false;
  return true;
}

// Keyboard B: custom menus by key groups; 0 for a key of no group.
int KeyboardBSlot(unsigned k) {
  if (In(k, {'1', '2', 'Q', 'W'})) return 1;
  if (In(k, {'3', '4', 'E', 'R'})) return 2;
  if (In(k, {'5', '6', 'T', 'Y'})) return 3;
  if (In(k, {'7', '8', 'I', 'U'})) return 4;
  if (In(k, {'0', '9', 'O', 'P'})) return 5;
  if (In(k, {'A', 'S', 'X', 'Z'})) return 6;
  if (In(k, {'C', 'D', 'F', 'V'})) return 7;
  if (In(k, {'B', 'G', 'H', 'N'})) return 8;
  if (In(k, {'J', 'K', 'M', 188})) return 9;
  if (In(k, {8, 13, 'L', 190})) return 10;
  return 0;
}

bool CustomMenu(int slot) {
  // Holds the addresses of the settings, not their values, so a changed menu setting takes effect
  // at the next key. Entry 0 is a filler that lets slot numbers index the table directly.
  static unsigned short* const kSlots[11] = {nullptr,      &CustomMenu1, &CustomMenu2, &CustomMenu3,
                                             &CustomMenu4, &CustomMenu5, &CustomMenu6, &CustomMenu7,
                                             &CustomMenu8, &CustomMenu9, &CustomMenu10};
  if (slot < 1 || slot > 10) return false;
  // A setting of 61 runs custom key 1061. The handler's answer is dropped: a valid slot uses up
  // the key even if nothing happened, and _OnKeyDown then skips processKey.
  CustomKeyHandler(*kSlots[slot] + 1000);
  return true;
}

}  // namespace

void MapWindow::_OnLButtonDown(const RasterPoint& point) {
  // A press on the map ends any press begun on a menu button.
  for (int i = 1; i <= ButtonLabel::NUMBUTTONLABELS; ++i)
    if (MenuButton* b = ButtonLabel::Button(i)) b->_LButtonDown = false;
  // Leaves before pressed is set, so a press begun on a locked screen does not start a tap or a
  // drag.
  if (LockModeStatus) return;
  pressed = true;
  tsDownTime.Update();
  MouseWasPanMoving = false;
  OnFastPanning = false;
  if (ignorenext) return;
  // The start is kept both in pixels, for gesture lengths, and as a ground position, for panning,
  // steering and the long-press search.
  startScreen = point;
  LonLat(point, Xstart, Ystart);
  PostSideviewEvent(0, point);
}

void MapWindow::_OnDragMove(const RasterPoint& point) {
  if (!mode.Is(Mode::MODE_PAN) || mode.Is(Mode::MODE_TARGET_PAN)) return;
  // This move just sets a new anchor under the finger, as the old start position belongs to the
  // view before the refresh; the next move is measured from here.
  if (PanRefreshed) {
    startScreen = point;
    LonLat(point, Xstart, Ystart);
    PanRefreshed = false;
    return;
  }
  // Horizontal and vertical travel are added: 1 right and 1 down make 2, which a scale of 2048
  // (threshold 2) still ignores. Below 1024 the threshold is 0, and a move without travel is still
  // dropped.
  const int threshold = ScreenScale::screen_scale_int / 1024;
  if (std::abs(point.x - startScreen.x) + std::abs(point.y - startScreen.y) <= threshold) return;
  double lon = 0, lat = 0;
  LonLat(point, lon, lat);
  // A map not yet scaled gives no position: the pan centre stays.
  if (!std::isfinite(lon) || !std::isfinite(lat) || !std::isfinite(Xstart) || !std::isfinite(Ystart)) return;
  Xlat = lon;
  Ylat = lat;
  // Start minus finger makes the ground follow the drag: grabbed at longitude 10.00 and pulled to
  // 10.02, the centre moves by -0.02.
  PanLongitude += Xstart - Xlat;
  PanLatitude += Ystart - Ylat;
  // While a task point is edited, the reserved waypoint RESWP_PANPOS follows the pan centre and
  // the sectors are recalculated with it, both under the task lock so that other holders of the
  // lock see them in step.
  if (ValidTaskPoint(PanTaskEdit)) {
    LockTaskData();
    if (RESWP_PANPOS < int(WayPointList.size())) {
      WayPointList[RESWP_PANPOS].Latitude = PanLatitude;
      WayPointList[RESWP_PANPOS].Longitude = PanLongitude;
    }
    CalculateTaskSectors(PanTaskEdit);
    UnlockTaskData();
  }
  ignorenext = true;
  MouseWasPanMoving = true;
  // Within the tuned interval a move asks for a fast refresh. Once it has run out, the clock
  // restarts and a normal refresh is made, so a long drag gets one from time to time.
  if (tsDownTime.IsDefined() && tsDownTime.Elapsed() < TunedParameter_Fastpanning()) {
    OnFastPanning = true;
    targetScreen = point;
    RequestFastRefresh();
  } else {
    tsDownTime.Update();
    OnFastPanning = false;
    RefreshMap();
  }
}

void MapWindow::_OnLButtonDblClick(const RasterPoint& point) {
  // On an unlocked screen the second press of a double click is an ordinary press, so quick taps
  // each count.
  if (!LockModeStatus) return _OnLButtonDown(point);
  tsDownTime.Update();
  ignorenext = true;
  startScreen = point;
  // Both coordinates must be reached: just the lower right area of a locked screen answers the
  // double click.
  if (point.x >= P_Doubleclick_bottomright.x && point.y >= P_Doubleclick_bottomright.y) {
    LockMode(2);
    DoStatusMessage(MsgToken(964));
  }
}

void MapWindow::_OnLButtonUp(const RasterPoint& point) {
  if (LockModeStatus || !pressed) return;
  pressed = false;

  // The end of a pan drag is handled before the tap logic, or letting go of the map would also
  // zoom or open something. Clearing ignorenext, which the drag set, lets the next press count
  // again.
  if (MouseWasPanMoving) {
    MouseWasPanMoving = false;
    OnFastPanning = false;
    ignorenext = false;
    if (ValidTaskPoint(PanTaskEdit)) {
      LockTaskData();
      CalculateTaskSectors();
      UnlockTaskData();
    }
    RefreshMap();
    tsDownTime.Reset();
    return;
  }
  if (ignorenext || !tsDownTime.IsDefined()) {
    ignorenext = false;
    return;
  }
  const long d = long(tsDownTime.Elapsed());
  tsDownTime.Reset();
  if (d == 0) return;

  if (!MapRect.Contains(point)) {
    ProcessSubScreenVirtualKey(point.x, point.y, d, 0);
    return;
  }

  const bool shown = MapShown();
  // Start minus release: positive dx is a move to the left and, as y grows downwards, positive dy
  // a move up. From (300,200) to (100,180) gives dx 200, dy 20 and length 200: a left gesture if
  // GestureSize allows, or right with IphoneGestures.
  const int dx = startScreen.x - point.x;
  const int dy = startScreen.y - point.y;
  const int length = int(std::sqrt(float(dx * dx + dy * dy)));
  int gesture = GESTURE_NONE;
  if (length >= GestureSize && (shown || point.y < Y_BottomBar)) {
    if (std::abs(dx) >= std::abs(dy)) {
      gesture = dx > 0 ? GESTURE_LEFT : GESTURE_RIGHT;
      if (IphoneGestures) gesture = gesture == GESTURE_LEFT ? GESTURE_RIGHT : GESTURE_LEFT;
    } else {
      gesture = dy > 0 ? GESTURE_UP : GESTURE_DOWN;
      if (!IsMultiMapNoMain() && IphoneGestures) gesture = gesture == GESTURE_UP ? GESTURE_DOWN : GESTURE_UP;
    }
  }

  // A target pan takes the release whatever its place or length, so the zones below stay inactive.
  // The flag and both coordinates change under one task lock, so a reader holding it gets a
  // matching pair.
  if (TargetPan()) {
    if (AATEnabled) {
      double lon, lat;
      LonLat(point, lon, lat);
      LockTaskData();
      targetMoved = true;
      targetMovedLat = lat;
      targetMovedLon = lon;
      UnlockTaskData();
    }
    return;
  }

  const RasterPoint corner = DrawBottom ? P_MenuIcon_DrawBottom : P_MenuIcon_noDrawBottom;
  // Up to 350 opens the menu. From there to 1499 custom key 3 runs once CustomKeyTime is reached,
  // with the menu as fallback: if that is 700, a press of 500 does nothing. From 1500 on, the
  // press falls through to the zones below.
  if (point.x > corner.x && point.y > corner.y) {
    if (d <= 350) {
      ShowMenu();
      return;
    }
    if (d <= 1499) {
      if (d >= CustomKeyTime && !CustomKeyHandler(3)) ShowMenu();
      return;
    }
  }

  const bool shared = IsMultiMapShared();
  // A paraglider's corner press counts at any length. For the other categories a long one falls
  // through, except at the top right of a shared multimap, which the next block takes.
  if (!AnyPan() && (d < CustomKeyTime || Paraglider())) {
    if (IsMultiMapCustom()) {
      if (InTopLeft(point) || InTopRight(point)) {
        Click();
        PostSideviewEvent(InTopLeft(point) ? 6 : 7, point);
        RefreshMap();
        return;
      }
    } else if (shared && InTopLeft(point)) {
      CornerKey(4);
      return;
    }
  }
  if (!AnyPan() && shared && InTopRight(point)) {
    if (Paraglider() && d >= 350) {
      // The reset is offered just around a gated start: before it, or on the first leg when there
      // is more than one gate. The second point must exist, as eventResetTask refuses without it.
      // In other cases the long press shows the UTM position.
      const bool gates = PGNumberOfGates > 0 && ValidTaskPoint(1) &&
                         (ActiveTaskPoint == 0 || (PGNumberOfGates > 1 && ActiveTaskPoint == 1));
      if (gates) InputEvents::eventResetTask("");
      else InputEvents::eventService("UTMPOS");
      return;
    }
    CornerKey(5);
    return;
  }

  // A page that is not the map ends inside this block, so the code after it can count on the map
  // or a pan. On a shared multimap showing the map, sideways gestures end here while taps and
  // vertical drags go on.
  if (!shown || (shared && !AnyPan())) {
    if (gesture == GESTURE_LEFT || gesture == GESTURE_RIGHT) {
      VirtualKeyResult(ProcessVirtualKey(point.x, point.y, d, short(gesture)), "ERR-033 Invalid Virtual Key");
      return;
    }
    if (MapSpaceMode != MSM_MAP && !AnyPan()) {
      VirtualKeyResult(ProcessVirtualKey(point.x, point.y, d, short(gesture)), "ERR-033 Invalid Virtual Key");
      return;
    }
  }

  if (!DrawBottom || point.y < Y_BottomBar) {
    // Tested before the tap zones, so a steering drag does not also zoom or change page. The limit
    // grows with the screen: 36 pixels at a scale of 1024, 72 at 2048.
    if (RUN_MODE == RUN_SIM && !AnyPan() && length > (ScreenScale::screen_scale_int * 36) / 1024) {
      SimulatorSteer(point, length);
      return;
    }
    if (d < CustomKeyTime) {
      // Without the side zones, as in a pan, a tap at the left or right edge is judged by its
      // height alone and may zoom. A tap between Y_Up and Y_Down then does nothing.
      if (!AnyPan() && (!Paraglider() || UseUngestures)) {
        if (point.x < X_Left) {
          PreviousModeType();
          RefreshMap();
          return;
        }
        if (point.x > X_Right) {
          NextModeType();
          RefreshMap();
          return;
        }
      }
      if (point.y < Y_Up) ZoomStep(1);
      else if (point.y > Y_Down) ZoomStep(-1);
      return;
    }
    // Uses the ground position of the press, not of the release, so a finger that slides a little
    // still asks about the spot first touched.
    Event_InteriorAirspaceDetails(Xstart, Ystart);
    return;
  }

  // During a pan a bottom bar press must last longer than 144 to count; outside a pan any length
  // that got this far does.
  if (!AnyPan()) {
    VirtualKeyResult(ProcessVirtualKey(point.x, point.y, d, 0), "ERR-034 Invalid Virtual Key");
  } else if (d > 144) {
    VirtualKeyResult(ProcessVirtualKey(point.x, point.y, d, 0), "ERR-034 Invalid Virtual Key");
  }
}

void MapWindow::_OnKeyDown(unsigned key_code) {
  const unsigned k = LayoutKey(key_code);
  switch (GlobalModelType) {
    case 10011:
      if (k >= '1' && k <= '9' && CustomMenu(int(k - '0'))) return;
      if (k == '0' && CustomMenu(10)) return;
      break;
    case 10012:
      if (CustomMenu(KeyboardBSlot(k))) return;
      break;
    case 10021:
    case 10022:
    case 10023:
      // Model 10022 gives layout 2. A key the layout does not bind falls to processKey, which gets
      // the original code and not the translated one.
      if (LayoutKeyAction(GlobalModelType - 10020, k)) return;
      break;
    default: break;
  }
  InputEvents::processKey(key_code);
}

void MapWindow::Event_InteriorAirspaceDetails(double lon, double lat) {
  // In pan mode a long press starts no search.
  if (mode.Is(Mode::MODE_PAN)) return;
  Event_NearestWaypointDetails(lon, lat);
}

namespace {

// Metres per degree of latitude, a little under the true figure, so the
// box test below never drops a point the exact distance would keep.
constexpr double kMetresPerDegree = 110000.0;

// Whether (lat, lon) may lie within r of the centre: a cheap box test
// before the geodesic distance.
bool MayBeWithin(double lat, double lon, double clat, double clon, double r, double coslat) {
  // With r at 5000, a point 0.05 degrees north is 5500 by this measure and is dropped without the
  // costly distance.
  const double dlat = std::fabs(lat - clat) * kMetresPerDegree;
  if (dlat > r) return false;
  double dlon = std::fabs(lon - clon);
  // Across the date line, 179.9 and -179.9 differ by 359.8, which becomes 0.2.
  if (dlon > 180) dlon = 360 - dlon;
  // Close to a pole the longitude says little about distance, so the test is waived and the exact
  // distance decides.
  return coslat <= 0.01 || dlon * kMetresPerDegree * coslat <= r;
}

}  // namespace

void MapWindow::Event_NearestWaypointDetails(double lon, double lat) {
  PlayResource("ZV_BELL.WAV");
  // A scale of 10 starts at 17500; small scales start at 5000, so a close zoom still finds
  // something around the finger.
  double r = std::max(zoom.RealScale() * 500 * 3.5, 5000.0);
  // The box test uses the smallest cosine over the widest search, so it stays
  // on the safe side at every radius.
  const double coslat = std::cos((std::fabs(lat) + 1.5) * M_PI / 180.0);
  const int count = int(WayPointList.size());
  // The file waypoints the index gives near the point, in list order (the
  // tests below decide, as over the whole list).
  std::vector<uint32_t> candidates;
  for (;;) {
    auto addPoint = [&](int i) {
      const WAYPOINT& w = WayPointList[i];
      if (!MayBeWithin(w.Latitude, w.Longitude, lat, lon, r, coslat)) return;
      double distance = 0, bearing = 0;
      DistanceBearing(lat, lon, w.Latitude, w.Longitude, &distance, &bearing);
      if (distance <= r) dlgAddMultiSelectListItem(nullptr, i, 2, distance);
    };
    candidates.clear();
    WaypointsNear(lat, lon, r, candidates);
    for (const uint32_t k : candidates) {
      const int i = int(k);
      if (i >= count) continue;
      // The two lists may differ in length: a waypoint without a calc entry is not taken for an
      // airfield here, but can still be added by the plain candidate loop below.
      const short type = i < int(WayPointCalc.size()) ? WayPointCalc[i].WpType : short(WPT_UNKNOWN);
      if (type == WPT_AIRPORT || type == WPT_OUTLANDING) addPoint(i);
    }

    // Distances from the tapped point, measured without touching what the
    // airspaces keep of the aircraft's own distance (sonar and warnings read
    // that).
    std::vector<std::pair<CAirspace*, double>> near;
    {
      // The airspaces are gathered under the manager's mutex and listed after its release, so no
      // dialog call runs while it is held. They are searched within half the radius used for
      // waypoints.
      CAirspaceManager& manager = CAirspaceManager::Instance();
      ScopeLock lock(manager.MutexRef());
      for (CAirspace* a : manager.GetNearAirspacesAtPoint(lon, lat, long(r / 2))) {
        double bearing = 0;
        near.emplace_back(a, a->Range(lon, lat, bearing));
      }
    }
    for (const auto& [a, distance] : near)
      dlgAddMultiSelectListItem(reinterpret_cast<long*>(a), 0, 1, std::max(0.0, distance));

    // The reserved slots are tested directly, as the index gives file waypoints; slot 0 is left
    // out.
    for (int i = 1; i < NUMRESWP && i < count; ++i) addPoint(i);
    for (const uint32_t k : candidates)
      if (int(k) < count) addPoint(int(k));

    LockTaskData();
    for (int i = 0; i < MAXTASKPOINTS && ValidTaskPoint(i); ++i) {
      const int index = Task[i].Index;
      double distance = 0, bearing = 0;
      DistanceBearing(lat, lon, WayPointList[index].Latitude, WayPointList[index].Longitude, &distance, &bearing);
      int sectorType = 0;
      double sectorRadius = 0;
      GetTaskSectorParameter(i, &sectorType, &sectorRadius);
      // A tap inside a large sector finds its task point even when the centre is far off: 15000
      // away with r at 5000 still counts for a sector of 20000. The entry carries the task
      // position i, not the waypoint index.
      if (distance <= std::max(sectorRadius, r)) dlgAddMultiSelectListItem(nullptr, i, 6, distance);
    }
    UnlockTaskData();

    // The first radius with a hit ends the search. The task lock is released before this point, so
    // it is not held while the modal list waits for the pilot.
    if (dlgGetNoElements() > 0) {
      PlayResource("ZV_GREEN.WAV");
      dlgMultiSelectListShowModal();
      return;
    }
    // Tested after the search, so the last pass may exceed the limit: from 5000 the radius doubles
    // to 160000, six passes in all, before the message that follows the loop.
    if (r >= 120000) break;
    r *= 2;
  }
  DoStatusMessage(MsgToken(2248));
}
