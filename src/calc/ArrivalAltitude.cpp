// Distances to the next task point and from home, the altitude required to
// the next task point, and the glide values of single waypoints.
#include "calc/ArrivalAltitude.h"
#include "calc/WaypointMacCready.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/GlideRatio.h"
#include "calc/PassSteps.h"
#include "calc/TimeGates.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/AssignedAreas.h"
#include "calc/task/FinishHeight.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/waypoints/WaypointQueries.h"

namespace {

// A pure final glide: the height is not limited by a height above the target.
constexpr double NO_LIMIT = 1000000;

// The slot of AltArriv and AltReqd in use.
int ArrivalMode() { return std::clamp<int>(AltArrivMode, 0, 3); }

// Under LockTaskData, for a valid task point.
void TaskPointTarget(int k, bool target, double* lat, double* lon) {
  if (target) {
    *lat = Task[k].AATTargetLat;
    *lon = Task[k].AATTargetLon;
  } else {
    *lat = WayPointList[Task[k].Index].Latitude;
    *lon = WayPointList[Task[k].Index].Longitude;
  }
}

// A file waypoint of the list, or a reserved one that holds a position.
bool NamesAWaypoint(int i) { return i >= NUMRESWP ? ValidWayPoint(i) : ValidResWayPoint(i); }

// One slot at zero or above is enough. The size test covers an index noted before the waypoint
// list became shorter.
bool HasArrival(size_t i) {
  if (i >= WayPointCalc.size()) return false;
  const double* a = WayPointCalc[i].AltArriv;
  return a[0] >= 0 || a[1] >= 0 || a[2] >= 0 || a[3] >= 0;
}

WaypointNotes arrivalNotes(HasArrival);

// The arrival of the current mode; under LockTaskData.
void SetArrival(int wp, double arrival) {
  WayPointCalc[wp].AltArriv[ArrivalMode()] = arrival;
  // A negative arrival is stored but not noted, as HasArrival would not count it.
  if (arrival >= 0) arrivalNotes.Note(size_t(wp));
}

// Glide ratio, arrival and its rating of a waypoint whose Distance is stored;
// under LockTaskData.
void GlideValues(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int wp) {
  WAYPOINT_CALCULATED& calc = WayPointCalc[wp];
  // Height left for the glide: at 1500 over a waypoint at 400 with a safety altitude of 100 it is
  // 1000.
  const double height = Calculated->NavAltitude - WayPointList[wp].Altitude - GetSafetyAltitude(wp);
  calc.GR = CalculateGlideRatio(calc.Distance, height);
  const double arrival = CalculateWaypointArrivalAltitude(Basic, Calculated, wp);
  // Needed for the car category, where the call above returns its value without storing it; for
  // the others it stores the same value again.
  SetArrival(wp, arrival);
  calc.VGR = GetVisualGlideRatio(arrival, calc.GR);
}

// Reserved waypoint 4 follows the active task point's target; under
// LockTaskData.
void PlaceOptimizedTarget() {
  // For a paraglider with route optimisation on, or without AAT, the reserved waypoint is left as
  // it stands.
  if (AircraftCategory == umParaglider && (DoOptimizeRoute() || !AATEnabled)) return;
  if (!ValidTaskPoint(ActiveTaskPoint) || static_cast<int>(WayPointList.size()) <= RESWP_OPTIMIZED) return;
  const TASK_POINT& point = Task[ActiveTaskPoint];
  const WAYPOINT& active = WayPointList[point.Index];
  WAYPOINT& target = WayPointList[RESWP_OPTIMIZED];
  target.Latitude = point.AATTargetLat;
  target.Longitude = point.AATTargetLon;
  target.Altitude = active.Altitude;
  WaypointAltitudeFromTerrain(&target);
  // One character longer than the field, to take the "!" before a full name; the copy back then
  // cuts it to the field's size.
  char name[sizeof(target.Name) + 1];
  std::snprintf(name, sizeof(name), "!%s", active.Name);
  CopyTruncateString(target.Name, name);
}

}  // namespace

// Stores distance and bearing to the active point, which AltitudeRequired then reads, so this must
// run first for each fix. Without a valid active point the three values become zero.
void DistanceToNext(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(ActiveTaskPoint)) {
    Calculated->WaypointDistance = 0;
    Calculated->WaypointBearing = 0;
    Calculated->ZoomDistance = 0;
    return;
  }
  const int active = ActiveTaskPoint;
  double lat, lon, distance, bearing;
  TaskPointTarget(active, DoOptimizeRoute(), &lat, &lon);
  DistanceBearing(Basic->Latitude, Basic->Longitude, lat, lon, &distance, &bearing);
  Calculated->WaypointDistance = distance;
  Calculated->WaypointBearing = bearing;
  Calculated->ZoomDistance = distance;

  // Between start and finish of an assigned area task the way leads to the target within the area,
  // not to the point itself.
  if (AATEnabled && active > 0 && ValidTaskPoint(active + 1)) {
    TaskPointTarget(active, true, &lat, &lon);
    DistanceBearing(Basic->Latitude, Basic->Longitude, lat, lon, &distance, &bearing);
    Calculated->WaypointDistance = distance;
    Calculated->WaypointBearing = bearing;
    // Close to the target its direct bearing would swing widely, so AATCloseBearing takes over.
    // With a close distance of 500 this happens at 1500 or less.
    if (distance > 3 * AATCloseDistance()) {
      Calculated->ZoomDistance = std::max(Calculated->ZoomDistance, distance);
    } else {
      Calculated->WaypointBearing = AATCloseBearing(Basic, Calculated);
    }
    return;
  }
  if (active == 0 && ValidTaskPoint(1) && Calculated->IsInSector) {
    // In the start sector the way on is towards point 1.
    TaskPointTarget(1, AATEnabled, &lat, &lon);
    // Only the bearing turns to point 1; the stored distance is still that to the start point.
    DistanceBearing(Basic->Latitude, Basic->Longitude, lat, lon, nullptr, &bearing);
    Calculated->WaypointBearing = bearing;
  }
}

void DistanceToHome(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(HomeWaypoint)) {
    Calculated->HomeDistance = 0;
    Calculated->HomeRadial = 0;
    return;
  }
  const WAYPOINT& home = WayPointList[HomeWaypoint];
  // Home comes first in the call, so the radial is the direction from home to the aircraft and not
  // the way back.
  DistanceBearing(home.Latitude, home.Longitude, Basic->Latitude, Basic->Longitude, &Calculated->HomeDistance,
                  &Calculated->HomeRadial);
}

void AltitudeRequired(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double this_maccready) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(ActiveTaskPoint)) {
    Calculated->NextAltitudeRequired = 0;
    Calculated->NextAltitudeDifference = 0;
    Calculated->NextAltitudeDifference0 = 0;
    return;
  }
  const double h = FAIFinishHeight(Basic, Calculated, ActiveTaskPoint);
  const double energy = Calculated->NavAltitude + Calculated->EnergyHeight;
  // The glide is computed for the wind and the energy available above the finish height. With a
  // finish height of 300, a glide need of 700 and an energy altitude of 1200, the altitude
  // required is 1000 and the difference 200.
  auto required = [&](double mc) {
    return GlidePolar::MacCreadyAltitude(mc, Calculated->WaypointDistance, Calculated->WaypointBearing,
                                         Calculated->WindSpeed, Calculated->WindBearing, nullptr, nullptr, true,
                                         nullptr, energy - h, CRUISE_EFFICIENCY);
  };
  const double r = required(this_maccready);
  // The values ending in 0 belong to a MacCready of zero; when that is already the setting, the
  // first result serves for both.
  const double r0 = this_maccready != 0 ? required(0) : r;
  Calculated->NextAltitudeRequired = h + r;
  Calculated->NextAltitudeRequired0 = h + r0;
  Calculated->NextAltitudeDifference = energy - (h + r);
  Calculated->NextAltitudeDifference0 = energy - (h + r0);
}

void simpleETE(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int i) {
  // Below a speed of 1 the division would give a huge time or fail, and in a circle the speed says
  // nothing about progress. NextETE then keeps its earlier value.
  if (Basic->Speed < 1 || !Calculated->Flying || Calculated->Circling) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(i)) return;
  WayPointCalc[i].NextETE = WayPointCalc[i].Distance / Basic->Speed;
}

WaypointNotes& ArrivalWaypointNotes() { return arrivalNotes; }

// Besides returning the arrival this refreshes the waypoint's distance and bearing. DoAlternates
// and DoNearestAlternate already hold the lock taken here, so it must allow the same thread to
// enter again.
double CalculateWaypointArrivalAltitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int wpindex) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(wpindex)) return 0;
  const WAYPOINT& wp = WayPointList[wpindex];
  WAYPOINT_CALCULATED& calc = WayPointCalc[wpindex];
  const double safety = GetSafetyAltitude(wpindex);
  DistanceBearing(Basic->Latitude, Basic->Longitude, wp.Latitude, wp.Longitude, &calc.Distance, &calc.Bearing);

  if (AircraftCategory == umCar) {
    simpleETE(Basic, Calculated, wpindex);
    // A car does not glide: the result is the plain height difference, without safety altitude.
    return Basic->Altitude - wp.Altitude;
  }

  const double a = GlidePolar::MacCreadyAltitude(GetMacCready(wpindex, 0), calc.Distance, calc.Bearing,
                                                 Calculated->WindSpeed, Calculated->WindBearing, nullptr, nullptr,
                                                 true, &calc.NextETE, NO_LIMIT, 1.0);

  if (UseGates() && !DoOptimizeRoute() && ActiveTaskPoint == 0 && wpindex == Task[0].Index) {
    // Waiting for a start gate the time that counts is the time to the edge
    // of the start cylinder, from outside or from inside.
    const bool outside = CorrectSide() == PGStartOut;
    // With a radius of 3000, a pilot 5000 from the centre who must start from outside has 2000 to
    // go; one who must start from inside and is 1000 from the centre also has 2000, but outwards,
    // so the bearing is reversed: 270 becomes 90.
    const double distance = outside ? calc.Distance - StartRadius : StartRadius - calc.Distance;
    double bearing = calc.Bearing;
    if (!outside) {
      bearing += 180;
      if (bearing > 360) bearing -= 360;
    }
    // Called only for NextETE; the altitude it returns is dropped and the arrival below still uses
    // the glide to the waypoint.
    GlidePolar::MacCreadyAltitude(MACCREADY, distance, bearing, Calculated->WindSpeed, Calculated->WindBearing,
                                  nullptr, nullptr, true, &calc.NextETE, NO_LIMIT, 1.0);
  }

  const int mode = ArrivalMode();
  // With a glide need of 600, safety 100, waypoint altitude 400 and energy height 50, the altitude
  // required is 1050. At 1500 the arrival is 450, the difference of the two.
  calc.AltReqd[mode] = safety + a + wp.Altitude - Calculated->EnergyHeight;
  SetArrival(wpindex, Calculated->EnergyHeight + Calculated->NavAltitude - a - wp.Altitude - safety);
  // Replaces the time from the glide computation by distance over present speed, when the aircraft
  // is flying straight.
  if (AircraftCategory == umGAaircraft) simpleETE(Basic, Calculated, wpindex);
  return calc.AltArriv[mode];
}

void DoAlternates(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int AltWaypoint) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (AltWaypoint == RESWP_OPTIMIZED) {
    // The reserved waypoint is moved first, and only then tested for a valid position.
    PlaceOptimizedTarget();
    if (!ValidResWayPoint(AltWaypoint)) return;
  } else if (!NamesAWaypoint(AltWaypoint)) {
    return;
  }
  const WAYPOINT& wp = WayPointList[AltWaypoint];
  DistanceBearing(wp.Latitude, wp.Longitude, Basic->Latitude, Basic->Longitude, &WayPointCalc[AltWaypoint].Distance,
                  nullptr);
  GlideValues(Basic, Calculated, AltWaypoint);
}

// Takes the stored Distance for the glide ratio, so the caller must have set it; DoAlternates
// computes it itself.
void DoNearestAlternate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int AltWaypoint) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!NamesAWaypoint(AltWaypoint)) return;
  GlideValues(Basic, Calculated, AltWaypoint);
}

int CalculateWaypointApproxDistance(int scx_aircraft, int scy_aircraft, int k) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // The largest integer puts an invalid waypoint behind every real one in a search for the
  // nearest.
  if (!ValidWayPoint(k)) return INT_MAX;
  int x, y;
  LatLon2Flat(WayPointList[k].Longitude, WayPointList[k].Latitude, &x, &y);
  // Subtracting as double avoids an integer overflow between far apart flat coordinates. The
  // result is in their units: offsets of 30 and 40 give 50.
  const auto dx = static_cast<float>(static_cast<double>(scx_aircraft) - x);
  const auto dy = static_cast<float>(static_cast<double>(scy_aircraft) - y);
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}
