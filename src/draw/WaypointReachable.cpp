// The map's reachability pass. A pass runs at most once a second and works
// one slot of a large list, so a frame never glides the whole database; it
// looks only at the slot's waypoints that the flags' lists name, so that it
// costs what the screen and the task hold, not what the database does.
#include "draw/WaypointReachable.h"

#include <algorithm>
#include <vector>

#include "calc/ArrivalAltitude.h"
#include "calc/GlidePolar.h"
#include "calc/GlideThroughTerrain.h"
#include "calc/Overtarget.h"
#include "calc/WaypointMacCready.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "draw/MapWindow.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointIndex.h"

namespace {

unsigned nextHB = 0;
short multicalc_slot = 0;

constexpr double kFarPassRange = 100000;  // m

// The height lost on the glide to a waypoint, no height adjustment.
double GlideHeight(int i, double distance, double bearing) {
  const DERIVED_INFO& d = MapWindow::DerivedDrawInfo;
  return GlidePolar::MacCreadyAltitude(GetMacCready(i, 0), distance, bearing, d.WindSpeed, d.WindBearing,
                                       nullptr, nullptr, true, nullptr, 1000000, 1);
}

// The waypoints of the range either pass may compute, ascending: a superset
// of those that pass their tests (on the screen, far visible, with an
// arrival of 0 or more, in the task, the overtarget), taken from the flags'
// lists; the whole range while a list is not current. Under LockTaskData.
void Candidates(const ReachableRange& range, int overtarget, std::vector<uint32_t>& out) {
  out.clear();
  const uint32_t first = uint32_t(range.first), last = uint32_t(range.last);
  if (!MapWindow::VisibleWaypoints.Current() || !MapWindow::FarVisibleWaypoints.Current()) {
    for (uint32_t i = first; i < last; ++i) out.push_back(i);
    return;
  }
  for (uint32_t i = first; i < last && i < uint32_t(NUMRESWP); ++i) out.push_back(i);
  for (const WaypointBoxFlag* flag : {&MapWindow::VisibleWaypoints, &MapWindow::FarVisibleWaypoints}) {
    const std::vector<uint32_t>& marked = flag->Marked();
    out.insert(out.end(), std::lower_bound(marked.begin(), marked.end(), first),
               std::lower_bound(marked.begin(), marked.end(), last));
  }
  for (WaypointNotes* notes : {&ArrivalWaypointNotes(), &InTaskWaypointNotes()}) {
    for (const uint32_t i : notes->Noted())
      if (i >= first && i < last) out.push_back(i);
  }
  if (overtarget >= range.first && overtarget < range.last) out.push_back(uint32_t(overtarget));
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

}  // namespace

bool CheckLandableReachableTerrainNew(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double LegToGo,
                                      double LegBearing) {
  bool out_of_range = false;
  const double contact = FinalGlideThroughTerrain(LegBearing, Basic->Latitude, Basic->Longitude,
                                                  Calculated->NavAltitude, Calculated, nullptr, nullptr, LegToGo,
                                                  &out_of_range, nullptr);
  return out_of_range || contact > LegToGo;
}

ReachableRange NextReachableSlot(int n, short& slot) {
  if (n <= 200) {
    slot = 0;
    return ReachableRange{0, std::max(n, 0)};
  }
  const int numslots = std::clamp(n / 400, 5, 20);
  slot = short(slot >= numslots || slot < 0 ? 1 : slot + 1);
  const int size = n / numslots;
  const int first = size * (slot - 1);
  return ReachableRange{first, slot == numslots ? n : size * slot};
}

void ResetWaypointReachable() {
  nextHB = 0;
  multicalc_slot = 0;
}

void MapWindow::ZVCalculateWaypointReachable(bool forced) {
  if (!forced) {
    if (ZVHearthBeats < nextHB) return;
    nextHB = ZVHearthBeats + 2;
  }
  LandableReachable = false;

  CScopeLock lock(LockTaskData, UnlockTaskData);
  const int n = int(WayPointList.size());
  if (n == 0 || WayPointCalc.size() < WayPointList.size()) return;
  const ReachableRange range = NextReachableSlot(n, multicalc_slot);

  const int overtarget = GetOvertargetIndex();
  const int t = overtarget < 0 ? 999999 : overtarget;
  const int activeWp = ValidTaskPoint(ActiveTaskPoint) ? Task[ActiveTaskPoint].Index : -1;
  const int mode = std::clamp<int>(AltArrivMode, 0, 3);
  NMEA_INFO* basic = &DrawInfo;
  DERIVED_INFO* derived = &DerivedDrawInfo;

  static std::vector<uint32_t> candidates;  // the draw thread's
  Candidates(range, overtarget, candidates);

  for (const uint32_t k : candidates) {
    const int i = int(k);
    WAYPOINT& wp = WayPointList[size_t(i)];
    WAYPOINT_CALCULATED& calc = WayPointCalc[size_t(i)];
    const bool candidate =
        (calc.AltArriv[mode] >= 0 || wp.Visible) && (calc.IsLandable || wp.Style == STYLE_THERMAL);
    if (!candidate && !WaypointInTask(i) && i != t) continue;

    double distance = 0, bearing = 0;
    DistanceBearing(basic->Latitude, basic->Longitude, wp.Latitude, wp.Longitude, &distance, &bearing);
    calc.Distance = distance;
    calc.Bearing = bearing;
    const double h = GlideHeight(i, distance, bearing);
    const double required = h + wp.Altitude + GetSafetyAltitude(i) - derived->EnergyHeight;
    calc.AltReqd[mode] = required;
    wp.AltArivalAGL = derived->NavAltitude - required;
    if (wp.AltArivalAGL < 0) {
      wp.Reachable = false;
      continue;
    }
    wp.Reachable = true;
    if (!CheckLandableReachableTerrainNew(basic, derived, distance, bearing))
      wp.Reachable = false;
    else if (i != activeWp)
      LandableReachable = true;
  }

  if (LandableReachable) return;
  for (const uint32_t k : candidates) {
    const int i = int(k);
    WAYPOINT& wp = WayPointList[size_t(i)];
    WAYPOINT_CALCULATED& calc = WayPointCalc[size_t(i)];
    if (wp.Visible || !wp.FarVisible || !calc.IsLandable) continue;
    double distance = 0, bearing = 0;
    DistanceBearing(basic->Latitude, basic->Longitude, wp.Latitude, wp.Longitude, &distance, &bearing);
    calc.Distance = distance;
    calc.Bearing = bearing;
    if (distance >= kFarPassRange) {
      wp.Reachable = false;
      continue;
    }
    // The glide's own height, as the near pass computes it.
    const double h = GlideHeight(i, distance, bearing);
    const double required = h + wp.Altitude + GetSafetyAltitude(i);
    calc.AltReqd[mode] = required;
    wp.AltArivalAGL = derived->NavAltitude + derived->EnergyHeight - required;
    if (wp.AltArivalAGL < 0) {
      wp.Reachable = false;
      continue;
    }
    wp.Reachable = CheckLandableReachableTerrainNew(basic, derived, distance, bearing);
    if (wp.Reachable) LandableReachable = true;
  }
}
