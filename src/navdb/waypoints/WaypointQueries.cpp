/*
 * Picks waypoints out of the shared list by distance or by likeness, and settles the terrain
 * questions of a waypoint being read in. The nearest searches take candidates from the spatial
 * index, which may include some too far away, and measure each exactly before it can win.
 * WayPointList and WayPointCalc are read with the same index, so both must stay in step. Searches
 * that find nothing give -1, since 0 is a real slot.
 */
#include "navdb/waypoints/WaypointQueries.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Globals.h"
#include "core/MsgToken.h"
#include "navdb/UiHooks.h"
#include "lib/math/Geodesy.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

double DistanceTo(const WAYPOINT& wp, double lat, double lon) {
  double d = 0;
  DistanceBearing(lat, lon, wp.Latitude, wp.Longitude, &d, nullptr);
  return d;
}

}  // namespace

int FindNearestWayPoint(double X, double Y, double MaxRange) {
  const int size = static_cast<int>(WayPointList.size());
  if (size <= RESWP_FIRST_MARKER) {
    return -1;
  }
  double best = MaxRange;
  int result = -1;
  auto consider = [&](int i) {
    if (WayPointList[i].Style == STYLE_THERMAL) return;
    const double d = DistanceTo(WayPointList[i], Y, X);
    // Strictly less: a waypoint exactly at MaxRange is not found, and a distance that is no number
    // never wins.
    if (d < best) {
      best = d;
      result = i;
    }
  };
  // The markers first, then the file waypoints near enough in list order:
  // of equal distances the lower index wins, as in a walk over the list.
  for (int i = RESWP_FIRST_MARKER; i < NUMRESWP && i < size; ++i) {
    if (WayPointCalc[i].WpType == WPT_TURNPOINT) consider(i);
  }
  thread_local std::vector<uint32_t> near;
  // WaypointsNear appends, so what the last call on this thread left must go first.
  near.clear();
  if (size > NUMRESWP) WaypointsNear(Y, X, MaxRange, near);
  for (const uint32_t k : near) consider(static_cast<int>(k));
  if (result == -1) {
    return -1;
  }
  // The takeoff slot stands in, unless it holds no position yet.
  const WAYPOINT& takeoff = WayPointList[RESWP_TAKEOFF];
  const bool takeoffKnown = !(takeoff.Latitude == RESWP_INVALIDNUMBER && takeoff.Longitude == RESWP_INVALIDNUMBER);
  // One more than best makes the test below fail for an unknown takeoff: with best 400, 401 <= 400
  // is false.
  const double dTakeoff = takeoffKnown ? DistanceTo(takeoff, Y, X) : best + 1;
  // The takeoff replaces only a winner that is not visible: with a waypoint at 500 m and the
  // takeoff at 300 m, a visible waypoint keeps its place.
  if (dTakeoff <= best && !WayPointList[result].Visible) {
    result = RESWP_TAKEOFF;
    best = dTakeoff;
  }
  return best < MaxRange ? result : -1;
}

namespace {

// The nearest waypoint of the loaded files (no reserved slot) within range.
int FindNearestLoaded(double X, double Y, double maxRange, short wpType, bool farVisibleOnly) {
  const int size = static_cast<int>(WayPointList.size());
  if (size <= NUMRESWP) {
    return -1;
  }
  double best = maxRange;
  int result = -1;
  thread_local std::vector<uint32_t> near;
  near.clear();
  WaypointsNear(Y, X, maxRange, near);
  for (const uint32_t k : near) {
    const int i = static_cast<int>(k);
    if (farVisibleOnly && !WayPointList[i].FarVisible) {
      continue;
    }
    // Type 0 lets every type through, so WPT_UNKNOWN cannot be searched for by itself.
    if (wpType != 0 && WayPointCalc[i].WpType != wpType) {
      continue;
    }
    const double d = DistanceTo(WayPointList[i], Y, X);
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

}  // namespace

int FindNearestFarVisibleWayPoint(double X, double Y, double maxRange, short wpType) {
  return FindNearestLoaded(X, Y, maxRange, wpType, true);
}

int FindNearestLoadedWayPoint(double X, double Y, double maxRange) {
  return FindNearestLoaded(X, Y, maxRange, 0, false);
}

// The first file waypoint with the same name and flags and a position within a millionth of a
// degree, about 0.1 m of latitude.
int FindMatchingWaypoint(WAYPOINT* waypoint) {
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    const WAYPOINT& wp = WayPointList[i];
    if (std::strcmp(wp.Name, waypoint->Name) == 0 && std::fabs(wp.Latitude - waypoint->Latitude) < 0.000001 &&
        std::fabs(wp.Longitude - waypoint->Longitude) < 0.000001 && wp.Flags == waypoint->Flags) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int FindMatchingAirfield(WAYPOINT* waypoint) {
  // 1000 m at 1852 m to the minute of arc.
  constexpr double kNear = 0.00899928005;
  // The limit is in degrees on both axes, so the box narrows east to west away from the equator:
  // at 60 degrees of latitude it reaches about 500 m.
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    const WAYPOINT& wp = WayPointList[i];
    if (wp.Style >= 2 && wp.Style <= 5 && std::fabs(wp.Latitude - waypoint->Latitude) < kNear &&
        std::fabs(wp.Longitude - waypoint->Longitude) < kNear) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool WaypointInTerrainRange(WAYPOINT* List) {
  if (WaypointOutOfTerrainRangeDontAskAgain == 1) {
    return true;
  }
  if (RasterTerrain::WaypointIsInTerrainRange(List->Latitude, List->Longitude)) {
    return true;
  }
  // Only waypoints outside the terrain get here, so a standing refusal never drops one inside it.
  if (WaypointOutOfTerrainRangeDontAskAgain != 0) {
    return false;
  }
  char text[512];
  std::snprintf(text, sizeof(text), "Waypoint #%d \"%s\" \r\n%s\r\n\r\n%s", List->Number, List->Name, MsgToken(837),
                MsgToken(395));
  switch (NavdbWaypointOutOfTerrain(text)) {
    case 100:
      return true;
    case 101:
      // Kept for the following waypoints, which then pass without a question; 100 accepts this one
      // alone.
      WaypointOutOfTerrainRangeDontAskAgain = 1;
      return true;
    case 103:
    case 3:
      WaypointOutOfTerrainRangeDontAskAgain = 2;
      return false;
    default:
      return false;
  }
}

double AltitudeFromTerrain(double Lat, double Lon) {
  short h;
  {
    // One lock spans both calls, as the rounding is shared state that the height lookup depends
    // on.
    ScopeLock guard(RasterTerrain::mutex);
    RasterTerrain::SetTerrainRounding(0, 0);
    h = RasterTerrain::GetTerrainHeight(Lat, Lon);
  }
  return h == TERRAIN_INVALID ? 0.0 : static_cast<double>(h);
}

void WaypointAltitudeFromTerrain(WAYPOINT* Temp) {
  const double h = AltitudeFromTerrain(Temp->Latitude, Temp->Longitude);
  // Unknown terrain comes back as 0, the same as sea level, so neither it nor a negative height
  // overwrites the altitude.
  if (h > 0) {
    Temp->Altitude = h;
  }
}

void FinishParsedWaypoint(WAYPOINT* Temp) {
  if (Temp->Altitude <= 0) {
    WaypointAltitudeFromTerrain(Temp);
  }
  SetWaypointText(Temp->Details, nullptr);
}
