/*
 * Follows a flight through assigned areas: it stores fixes for each area, finds the longest way
 * from the start through one fix of each, moves the targets and works out the distances, times and
 * speeds still to go. AddPoint stores a fix, renews the chains from that area onward and, for the
 * active area, shifts its target ahead of the aircraft. CalculateAATTaskSectors places the targets
 * from their offsets, and iso-lines are redrawn after targets move. AATStats records the aircraft
 * state that the target code reads later. The shared task data is guarded by LockTaskData, which
 * nested calls take again, so the lock must allow re-entry by its holder.
 */
#include "calc/task/AssignedAreas.h"

#include <algorithm>
#include <cmath>

#include "calc/DisplayLink.h"
#include "calc/PassSteps.h"
#include "calc/task/AreaPaths.h"
#include "calc/task/SectorTests.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

// While this is set, ShiftTargetFromBehind leaves the targets alone and CalculateAATTaskSectors
// leaves TargetModified raised.
std::atomic<bool> TargetDialogOpen{false};

bool CalcTargetDialogOpen() { return TargetDialogOpen.load(); }

AATDistance aatdistance;

namespace {

// Metres between stored fixes at first; ThinData raises it for a crowded area, and only Clear
// brings it back.
constexpr double kInitialThreshold = 500;
// Thinning grows the threshold by 1 / 0.8 a pass: 64 passes reach beyond
// any distance on the globe, so a pass that can drop nothing (fixes that
// are not numbers) cannot hold the loop.
constexpr int kMaxThinPasses = 64;

// The last state given to SetAATAircraftState, guarded by LockTaskData.
AATAircraftState aircraft;

bool InRange(int k) { return k >= 0 && k < MAXTASKPOINTS; }

double Distance(double lat1, double lon1, double lat2, double lon2) {
  double d = 0;
  DistanceBearing(lat1, lon1, lat2, lon2, &d, nullptr);
  return d;
}

double Bearing(double lat1, double lon1, double lat2, double lon2) {
  double b = 0;
  DistanceBearing(lat1, lon1, lat2, lon2, nullptr, &b);
  return b;
}

// Under LockTaskData, for a valid task point.
const WAYPOINT& PointWaypoint(int k) { return WayPointList[Task[k].Index]; }

void TargetOnWaypoint(int k) {
  TASK_POINT& p = Task[k];
  p.AATTargetLat = PointWaypoint(k).Latitude;
  p.AATTargetLon = PointWaypoint(k).Longitude;
}

// The radius that bounds the area of point k.
double AreaRadius(int k) {
  return Task[k].AATType == 1 ? Task[k].AATSectorRadius : Task[k].AATCircleRadius;
}

void IsoLines(int from, int to);

}  // namespace

void SetAATAircraftState(double latitude, double longitude, double speed) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // A position that is not finite is stored but marked invalid, and CalculateAATTaskSectors then
  // places the active target as if the aircraft were outside the area. A speed that is not finite
  // counts as 0.
  aircraft.valid = std::isfinite(latitude) && std::isfinite(longitude);
  aircraft.Latitude = latitude;
  aircraft.Longitude = longitude;
  aircraft.Speed = std::isfinite(speed) ? speed : 0;
}

AATAircraftState GetAATAircraftState() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return aircraft;
}

double AATCloseDistance() {
  const double speed = GetAATAircraftState().Speed;
  // A speed of 40 gives 60 and so the floor of 100; a speed of 100 gives 150.
  return std::max(100.0, speed * 1.5);
}

double AATCloseBearing(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const int a = ActiveTaskPoint;
  if (a <= 0 || !ValidTaskPoint(a) || !ValidTaskPoint(a - 1)) return Calculated->WaypointBearing;
  // The course from the previous target to the aircraft, carried on past it and turned by the
  // target's radial offset; ShiftTargetFromBehind and ShiftTargetFromInFront use the same rule.
  const double b = Bearing(Task[a - 1].AATTargetLat, Task[a - 1].AATTargetLon, Basic->Latitude, Basic->Longitude);
  return AngleLimit360(b + Task[a].AATTargetOffsetRadial);
}

// The length of the way from the previous target through the position to the next target. At
// either end of the task just the one existing leg counts, and with neither neighbour the result
// is 0. Longitude comes before latitude here, unlike in Distance.
double DoubleLegDistance(int taskwaypoint, double longitude, double latitude) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const int k = taskwaypoint;
  if (k + 1 >= MAXTASKPOINTS || !ValidTaskPoint(k + 1)) {
    // No next point: only the way in counts.
    if (k <= 0 || !ValidTaskPoint(k - 1)) return 0;
    return Distance(Task[k - 1].AATTargetLat, Task[k - 1].AATTargetLon, latitude, longitude);
  }
  const TASK_POINT& next = Task[k + 1];
  if (k <= 0 || !ValidTaskPoint(k - 1)) return Distance(latitude, longitude, next.AATTargetLat, next.AATTargetLon);
  const TASK_POINT& prev = Task[k - 1];
  return DoubleDistance(prev.AATTargetLat, prev.AATTargetLon, latitude, longitude, next.AATTargetLat,
                        next.AATTargetLon);
}

// Searches by halving steps along the course for the far edge of the area and returns the farthest
// distance that a probe found inside, or p_found when none was. With a radius of 1000 and p_found
// 0 it probes 2000 first; if that is outside, it probes 1000, then 1500 or 500, and stops after
// eight probes, when the step falls below 5 m. It takes the inside stretch to be unbroken along
// the course.
double FindInsideAATSectorDistance(double latitude, double longitude, int taskwaypoint, double course_bearing,
                                   double p_found) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(taskwaypoint)) return p_found;
  const double r = AreaRadius(taskwaypoint);
  double t = p_found + 2 * r;
  double step = r;
  double found = p_found;
  for (int moves = 0; moves < 20; ++moves) {
    double lat, lon;
    FindLatitudeLongitude(latitude, longitude, course_bearing, t, &lat, &lon);
    if (InAATTurnSector(lon, lat, taskwaypoint, 0)) {
      found = t;
      t += step;
    } else {
      t -= step;
    }
    step /= 2;
    if (step <= 5) break;
  }
  return found;
}

double FindInsideAATSectorRange(double latitude, double longitude, int taskwaypoint, double course_bearing,
                                double p_found) {
  const double extent = FindInsideAATSectorDistance(latitude, longitude, taskwaypoint, course_bearing, p_found);
  // Maps 0 to -1 and the full extent to +1: 1000 m of 4000 m gives -0.5. The floor of 1 keeps an
  // extent of 0 from dividing. CalculateAATTaskSectors reverses this with (offset + 1) / 2 times
  // the extent.
  return p_found / std::max(extent, 1.0) * 2 - 1;
}

// ---------------------------------------------------------------------------
// The store of fixes.

void AATDistance::Reset() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  Clear();
}

// Forgets fixes, entries and thresholds, but leaves the targets in Task as they are. The caller
// holds LockTaskData.
void AATDistance::Clear() {
  max_achieved_distance = 0;
  for (int i = 0; i < MAXTASKPOINTS; ++i) {
    has_entered[i] = false;
    distancethreshold[i] = kInitialThreshold;
    legdistance_achieved[i] = 0;
    best[i] = 0;
    num_points[i] = 0;
    target_dmax[i] = 0;
  }
}

int AATDistance::NumPoints(int taskwaypoint) const {
  if (!InRange(taskwaypoint)) return 0;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return num_points[taskwaypoint];
}

double AATDistance::DistanceThreshold(int taskwaypoint) const {
  if (!InRange(taskwaypoint)) return 0;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return distancethreshold[taskwaypoint];
}

int AATDistance::BestPoint(int taskwaypoint) const {
  if (!InRange(taskwaypoint)) return 0;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return best[taskwaypoint];
}

bool AATDistance::KeptPoint(int taskwaypoint, int i, double* latitude, double* longitude) const {
  if (!InRange(taskwaypoint)) return false;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // The outputs are written only when the result is true.
  if (i < 0 || i >= num_points[taskwaypoint]) return false;
  *latitude = lat_points[taskwaypoint][i];
  *longitude = lon_points[taskwaypoint][i];
  return true;
}

// This and the next two methods let an area without fixes stand in the chains as a single fix at
// its target, so the searches need no special case for an area that was never entered.
int AATDistance::ChainCount(int k) const { return num_points[k] > 0 ? num_points[k] : 1; }

void AATDistance::ChainPoint(int k, int i, double* lat, double* lon) const {
  if (num_points[k] > 0) {
    *lat = lat_points[k][i];
    *lon = lon_points[k][i];
  } else {
    *lat = Task[k].AATTargetLat;
    *lon = Task[k].AATTargetLon;
  }
}

double AATDistance::ChainDmax(int k, int i) const {
  // Chains begin at the start, so its own fix or target has length 0.
  if (k <= 0) return 0;
  return num_points[k] > 0 ? Dmax[k][i] : target_dmax[k];
}

// Finds the longest way from the start to fix j: the best sum of a chain to a fix of the area
// before and the leg from there. With chains of 10000 and 12000 and legs of 9000 and 6000, the
// first wins with 19000 against 18000. It relies on the chains of area k - 1 being up to date and
// needs k of at least 1.
void AATDistance::UpdateFix(int k, int j) {
  const int m = ChainCount(k - 1);
  // Below any distance, so that a sum of 0 is still taken; if no sum compares greater, the fix
  // gets length 0 and index 0.
  double bestValue = -1;
  int bestIndex = 0;
  for (int i = 0; i < m; ++i) {
    double lat, lon;
    ChainPoint(k - 1, i, &lat, &lon);
    const double value = ChainDmax(k - 1, i) + Distance(lat, lon, lat_points[k][j], lon_points[k][j]);
    if (value > bestValue) {
      bestValue = value;
      bestIndex = i;
    }
  }
  Dmax[k][j] = std::max(bestValue, 0.0);
  imax[k][j] = bestIndex;
}

// Reads the results of area k - 1, so callers that renew several areas go through them in rising
// order.
void AATDistance::UpdateSearch(int k) {
  if (k <= 0 || k >= MAXTASKPOINTS) return;
  if (num_points[k] > 0) {
    for (int j = 0; j < num_points[k]; ++j) UpdateFix(k, j);
    return;
  }
  // An area without fixes counts with its target as its one fix.
  double value = 0;
  for (int i = 0; i < ChainCount(k - 1); ++i) {
    double lat, lon;
    ChainPoint(k - 1, i, &lat, &lon);
    value = std::max(value, ChainDmax(k - 1, i) + Distance(lat, lon, Task[k].AATTargetLat, Task[k].AATTargetLon));
  }
  target_dmax[k] = value;
}

void AATDistance::UpdateTargetChains(int k) {
  // Targets may have moved since: these chains are cheap to redo.
  for (int q = 1; q <= k && q < MAXTASKPOINTS; ++q) {
    if (num_points[q] == 0) UpdateSearch(q);
  }
}

// Drops fixes that lie close to the one before them, raising the threshold each pass, 500 to 625
// to 781.25 and so on, until 40 or fewer remain. The raised threshold stays, so later fixes of
// this area are stored farther apart as well.
void AATDistance::ThinData(int k) {
  bool marked[MAXAATPOINTS];
  for (int pass = 0; pass < kMaxThinPasses && num_points[k] > 40; ++pass) {
    distancethreshold[k] /= 0.8;
    const int n = num_points[k];
    for (int i = 0; i < n; ++i) marked[i] = false;
    // Each fix is measured against its neighbour in the list as it stood before this pass, even if
    // that neighbour is dropped too. Fix 0 is never marked, and the best one is passed over
    // because the achieved distance is counted from it.
    for (int i = n - 1; i >= 1; --i) {
      if (i == best[k]) continue;
      if (Distance(lat_points[k][i], lon_points[k][i], lat_points[k][i - 1], lon_points[k][i - 1]) <
          distancethreshold[k]) {
        marked[i] = true;
      }
    }
    // The kept fixes move together with their chains (the areas before
    // them are unchanged) and the best fix keeps its mark.
    int kept = 0;
    int newBest = 0;
    for (int i = 0; i < n; ++i) {
      if (marked[i]) continue;
      if (i == best[k]) newBest = kept;
      // Packing in place works because kept never runs ahead of i, so no entry is overwritten
      // before it has been read.
      lat_points[k][kept] = lat_points[k][i];
      lon_points[k][kept] = lon_points[k][i];
      Dmax[k][kept] = Dmax[k][i];
      imax[k][kept] = imax[k][i];
      ++kept;
    }
    num_points[k] = kept;
    best[k] = newBest;
  }
  // If the passes ran out with the store still full, the newest entries are cut off, and best is
  // pulled back to a stored index.
  num_points[k] = std::min(num_points[k], MAXAATPOINTS - 1);
  best[k] = std::min(best[k], num_points[k] - 1);
}

void AATDistance::AddPoint(double longitude, double latitude, int taskwaypoint) {
  const int k = taskwaypoint;
  if (!InRange(k)) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const bool was_entered = has_entered[k];
  // Set before the checks below, so that the entry is remembered even when no fix is stored.
  has_entered[k] = true;
  if (!AATEnabled || DoOptimizeRoute()) return;
  if (num_points[k] > MAXAATPOINTS - 1) return;
  const int n = num_points[k];

  if (k == 0) {
    // The start keeps one fix, the latest.
    lat_points[0][0] = latitude;
    lon_points[0][0] = longitude;
    Dmax[0][0] = 0;
    imax[0][0] = 0;
    num_points[0] = 1;
    return;
  }

  int j;
  // The comparison skips the latest fix, so that one can follow the aircraft. With a threshold of
  // 500 and fixes at 0 and 300 m, a new fix at 450 m replaces the second, while one at 520 m is
  // added as a third. The first two fixes are always added.
  if (n > 1 && Distance(latitude, longitude, lat_points[k][n - 2], lon_points[k][n - 2]) <= distancethreshold[k]) {
    // Not far enough from the fix before the latest: the latest moves.
    j = n - 1;
  } else {
    // On first entry an unlocked target starts straight ahead, without the radial offset set
    // earlier.
    if (n <= 1 && !was_entered && !Task[k].AATTargetLocked) Task[k].AATTargetOffsetRadial = 0;
    num_points[k] = n + 1;
    if (num_points[k] >= MAXAATPOINTS) {
      ThinData(k);
      // The new fix takes the last kept one's place, unless that is the
      // best: then it comes after it.
      if (best[k] == num_points[k] - 1 && num_points[k] < MAXAATPOINTS - 1) ++num_points[k];
    }
    j = num_points[k] - 1;
  }
  lat_points[k][j] = latitude;
  lon_points[k][j] = longitude;

  // Only the new fix's chain changes when the area before holds fixes of
  // its own; after a lone fix or target every chain is cheap to redo.
  UpdateTargetChains(k - 1);
  if (ChainCount(k - 1) == 1) {
    UpdateSearch(k);
  } else {
    UpdateFix(k, j);
  }
  // Chains of later areas build on this one and refer to its fixes by index, which thinning may
  // have changed, so they are all redone, nearest first.
  for (int q = k + 1; q < MAXTASKPOINTS && ValidTaskPoint(q); ++q) UpdateSearch(q);

  // Called for its effects: it updates the best fix and the leg distance, and may move the target.
  if (k == ActiveTaskPoint) DistanceCovered_internal(longitude, latitude, true);
}

bool AATDistance::HasEntered(int taskwaypoint) const {
  if (!InRange(taskwaypoint)) return false;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return has_entered[taskwaypoint];
}

void AATDistance::ResetEnterTrigger(int taskwaypoint) {
  if (!InRange(taskwaypoint)) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // Clears the flag alone; the stored fixes and their chains stay.
  has_entered[taskwaypoint] = false;
}

double AATDistance::LegDistanceAchieved(int taskwaypoint) const {
  if (!InRange(taskwaypoint)) return 0;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return legdistance_achieved[taskwaypoint];
}

double AATDistance::DistanceCovered(double longitude, double latitude, int) {
  return DistanceCovered_internal(longitude, latitude, false);
}

double AATDistance::DistanceCovered_internal(double longitude, double latitude, bool insector) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const int a = ActiveTaskPoint;
  // Before the start, or without a valid leg to the active point, nothing has been covered.
  if (a <= 0 || !ValidTaskPoint(a) || !ValidTaskPoint(a - 1)) return 0;
  return insector ? DistanceCovered_inside(longitude, latitude) : DistanceCovered_outside(longitude, latitude);
}

// The length of the chain to the chosen fix plus the progress from there along the line to the
// next target. The progress is also stored as the leg distance. At the fix itself it is 0 and no
// projection is made.
double AATDistance::distance_achieved(int taskwaypoint, int jbest, double longitude, double latitude) {
  const int k = taskwaypoint;
  double lat, lon;
  ChainPoint(k, jbest, &lat, &lon);
  double progress = 0;
  if (ValidTaskPoint(k + 1) && (lat != latitude || lon != longitude)) {
    const TASK_POINT& next = Task[k + 1];
    progress = ProjectedDistance(lon, lat, next.AATTargetLon, next.AATTargetLat, longitude, latitude, nullptr,
                                 nullptr);
  }
  legdistance_achieved[k] = progress;
  return ChainDmax(k, jbest) + progress;
}

// Picks the stored fix of the active area with the longest chain; of equal ones the earliest
// stays. The target is shifted before the distance is taken, but the progress is measured towards
// the next area's target, which this does not move.
double AATDistance::DistanceCovered_inside(double longitude, double latitude) {
  const int a = ActiveTaskPoint;
  int jbest = 0;
  double bestValue = 0;
  for (int j = 0; j < num_points[a]; ++j) {
    if (Dmax[a][j] > bestValue) {
      bestValue = Dmax[a][j];
      jbest = j;
      best[a] = j;
    }
  }
  if (ValidTaskPoint(a + 1)) ShiftTargetFromBehind(longitude, latitude, a);
  return distance_achieved(a, jbest, longitude, latitude);
}

// Between areas, the best fix of the area just left is the one that makes the longest way on to
// the active target. Chains of 20000 and 21000 with 15000 and 13000 still to go give 35000 and
// 34000, so the first wins although its own chain is shorter.
double AATDistance::DistanceCovered_outside(double longitude, double latitude) {
  const int a = ActiveTaskPoint;
  const int p = a - 1;
  const int m = ChainCount(p);
  // The choice below reads the chains of area p, and a target standing in for fixes may have moved
  // since they were measured.
  UpdateTargetChains(p);
  int jbest = 0;
  double bestValue = -1;
  for (int j = 0; j < m; ++j) {
    double lat, lon;
    ChainPoint(p, j, &lat, &lon);
    const double value = ChainDmax(p, j) + Distance(lat, lon, Task[a].AATTargetLat, Task[a].AATTargetLon);
    if (value > bestValue) {
      bestValue = value;
      jbest = j;
    }
  }
  best[p] = jbest;
  if (num_points[p] > 0) {
    // The target of the area left moves onto its best fix, so that later courses and double legs
    // start from what was really flown. The comparison avoids a new altitude when nothing changed.
    TASK_POINT& prev = Task[p];
    if (prev.AATTargetLat != lat_points[p][jbest] || prev.AATTargetLon != lon_points[p][jbest]) {
      prev.AATTargetLat = lat_points[p][jbest];
      prev.AATTargetLon = lon_points[p][jbest];
      UpdateTargetAltitude(prev);
    }
  }
  return distance_achieved(p, jbest, longitude, latitude);
}

// Keeps the target ahead of an aircraft inside the area. When the way through the aircraft comes
// within twice the close distance of the way through the target, ShiftTargetFromInFront takes
// over: with a close distance of 100 and 50000 through the target, that is above 49800. Otherwise
// an unlocked target is swung onto the aircraft's course.
void AATDistance::ShiftTargetFromBehind(double longitude, double latitude, int taskwaypoint) {
  const int k = taskwaypoint;
  if (CalcTargetDialogOpen() || k <= 0 || !ValidTaskPoint(k) || !ValidTaskPoint(k - 1)) return;
  TASK_POINT& point = Task[k];
  const double dHere = DoubleLegDistance(k, longitude, latitude);
  const double dTarget = DoubleLegDistance(k, point.AATTargetLon, point.AATTargetLat);
  if (dHere > dTarget - 2 * AATCloseDistance()) {
    ShiftTargetFromInFront(longitude, latitude, k);
    return;
  }
  if (point.AATTargetLocked) return;

  const TASK_POINT& prev = Task[k - 1];
  const double course =
      AngleLimit360(Bearing(prev.AATTargetLat, prev.AATTargetLon, latitude, longitude) + point.AATTargetOffsetRadial);
  const double toTarget = Bearing(latitude, longitude, point.AATTargetLat, point.AATTargetLon);
  // A target already within 5 degrees of the course stays, which spares small corrections on
  // successive fixes.
  if (std::fabs(AngleLimit180(toTarget - course)) < 5) return;

  // Starts at the far edge of the area along the course and halves the step. A probe is accepted
  // if it is inside and its double leg is shorter than that of the old target, so swinging the
  // target does not lengthen the task.
  const double L = FindInsideAATSectorDistance(latitude, longitude, k, course, 0);
  double t = L;
  double step = L / 2;
  double accepted = 0;
  for (int trial = 0; trial < 21; ++trial) {
    double lat, lon;
    FindLatitudeLongitude(latitude, longitude, course, t, &lat, &lon);
    if (InAATTurnSector(lon, lat, k, 0) && DoubleLegDistance(k, lon, lat) < dTarget) {
      accepted = t;
      t += step;
    } else {
      t -= step;
    }
    step /= 2;
    if (step <= 5) break;
  }
  if (accepted <= 5) return;
  FindLatitudeLongitude(latitude, longitude, course, accepted, &point.AATTargetLat, &point.AATTargetLon);
  UpdateTargetAltitude(point);
  // Stored so that CalculateAATTaskSectors finds the same place again from the same position: 1000
  // m accepted of an extent of 4000 gives -0.5, and (-0.5 + 1) / 2 * 4000 is 1000.
  point.AATTargetOffsetRadius = FindInsideAATSectorRange(latitude, longitude, k, course, accepted);
  TargetModified = true;
  // The double legs of both neighbours end at this target, so their lines change along with its
  // own.
  IsoLines(k - 1, k + 1);
}

// Holds the target a short way ahead on the course, so it moves along with the aircraft. It makes
// no checks of its own and relies on ShiftTargetFromBehind having found k and k - 1 valid.
void AATDistance::ShiftTargetFromInFront(double longitude, double latitude, int taskwaypoint) {
  const int k = taskwaypoint;
  TASK_POINT& point = Task[k];
  // Reaching a locked target releases it. An offset radius of -1 is the near end of the range, at
  // the aircraft.
  if (point.AATTargetLocked) {
    point.AATTargetLocked = false;
    point.AATTargetOffsetRadial = 0;
    point.AATTargetOffsetRadius = -1;
  }
  const TASK_POINT& prev = Task[k - 1];
  const double course =
      AngleLimit360(Bearing(prev.AATTargetLat, prev.AATTargetLon, latitude, longitude) + point.AATTargetOffsetRadial);
  FindLatitudeLongitude(latitude, longitude, course, AATCloseDistance(), &point.AATTargetLat, &point.AATTargetLon);
  UpdateTargetAltitude(point);
  TargetModified = true;
  IsoLines(k - 1, k + 1);
}

void AATDistance::ShiftTargetOutside(double longitude, double latitude, int taskwaypoint) {
  const int k = taskwaypoint;
  if (!InRange(k)) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(k) || !ValidTaskPoint(k + 1)) return;
  TASK_POINT& point = Task[k];
  // Puts the target 100 m from the position towards the next target, so the point must have a
  // valid successor.
  const double course = Bearing(latitude, longitude, Task[k + 1].AATTargetLat, Task[k + 1].AATTargetLon);
  FindLatitudeLongitude(latitude, longitude, course, 100, &point.AATTargetLat, &point.AATTargetLon);
  UpdateTargetAltitude(point);
  TargetModified = true;
  IsoLines(k - 1, k + 1);
}

// ---------------------------------------------------------------------------
// Targets and iso-lines.

void CalculateAATTaskSectors() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!AATEnabled || DoOptimizeRoute() || !ValidTaskPoint(0)) return;
  const AATAircraftState ac = aircraft;

  Task[0].AATTargetOffsetRadius = 0;
  Task[0].AATTargetOffsetRadial = 0;
  TargetOnWaypoint(0);

  for (int k = 1; k < MAXTASKPOINTS && ValidTaskPoint(k); ++k) {
    TASK_POINT& point = Task[k];
    if (!ValidTaskPoint(k + 1)) {
      TargetOnWaypoint(k);
      continue;
    }
    if (k < ActiveTaskPoint) continue;

    point.AATTargetOffsetRadius = std::clamp(point.AATTargetOffsetRadius, -1.0, 1.0);
    point.AATTargetOffsetRadial = std::clamp(point.AATTargetOffsetRadial, -90.0, 90.0);
    // std::clamp brings an infinite value to an end of the range but lets NaN through, so this
    // test has to follow it.
    if (!std::isfinite(point.AATTargetOffsetRadius)) point.AATTargetOffsetRadius = 0;
    if (!std::isfinite(point.AATTargetOffsetRadial)) point.AATTargetOffsetRadial = 0;
    double course = AngleLimit360(point.AATTargetOffsetRadial + point.Bisector);
    double distance;
    if (point.AATType == 1) {
      // The offset runs from the centre at -1 to the arc at +1. A course pointing away from the
      // sector is reversed and the fraction mirrored: with the middle at 90, a course of 300 and
      // an offset of 0.5, the course becomes 120 and f goes from 0.75 to 0.25.
      double f = (point.AATTargetOffsetRadius + 1) / 2;
      const double middle = HalfAngle(point.AATStartRadial, point.AATFinishRadial);
      if (std::fabs(AngleLimit180(course - middle)) > 90) {
        course = AngleLimit360(course + 180);
        f = 1 - f;
      }
      // A course still outside the sector goes to the nearer edge: for a sector from 45 to 135, a
      // course of 140 becomes 135.
      if (!OnClockwiseArc(point.AATStartRadial, point.AATFinishRadial, course)) {
        const double toStart = std::fabs(AngleLimit180(course - point.AATStartRadial));
        const double toFinish = std::fabs(AngleLimit180(course - point.AATFinishRadial));
        course = toFinish <= toStart ? point.AATFinishRadial : point.AATStartRadial;
      }
      distance = f * point.AATSectorRadius;
    } else {
      // Signed: with a radius of 5000, an offset of -0.5 gives -2500 along the course.
      distance = point.AATTargetOffsetRadius * point.AATCircleRadius;
    }

    const WAYPOINT& wp = PointWaypoint(k);
    if (k == ActiveTaskPoint && ac.valid && !point.AATTargetLocked &&
        InAATTurnSector(ac.Longitude, ac.Latitude, k, 0)) {
      // Inside the area: the target lies ahead of the aircraft.
      const TASK_POINT& prev = Task[k - 1];
      const double c = AngleLimit360(Bearing(prev.AATTargetLat, prev.AATTargetLon, ac.Latitude, ac.Longitude) +
                                     point.AATTargetOffsetRadial);
      // Here the offset spans the way from the aircraft to the far edge, not the whole area, so 0
      // puts the target halfway along what is left.
      const double extent = FindInsideAATSectorDistance(ac.Latitude, ac.Longitude, k, c, 0);
      FindLatitudeLongitude(ac.Latitude, ac.Longitude, c, (point.AATTargetOffsetRadius + 1) / 2 * extent,
                            &point.AATTargetLat, &point.AATTargetLon);
    } else {
      FindLatitudeLongitude(wp.Latitude, wp.Longitude, course, distance, &point.AATTargetLat, &point.AATTargetLon);
    }
    UpdateTargetAltitude(point);
    TargetModified = true;
  }
  // Done after the loop because each line depends on the targets on both sides of its point.
  CalculateAATIsoLines();
  if (!CalcTargetDialogOpen()) TargetModified = false;
}

void CalculateAATIsoLines() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!AATEnabled) return;
  IsoLines(0, MAXTASKPOINTS - 1);
}

namespace {

// The direction of the line of equal double-leg distance at the position:
// across the way the distance grows fastest.
double IsoLineDirection(int k, double lat, double lon) {
  // Samples the double leg 25 m to the north and to the east and takes the slope from the
  // differences. If the distance grows only eastwards, atan2 gives 90 and the line runs at 180.
  double latN, lonN, latE, lonE;
  FindLatitudeLongitude(lat, lon, 0, 25, &latN, &lonN);
  FindLatitudeLongitude(lat, lon, 90, 25, &latE, &lonE);
  const double g0 = DoubleLegDistance(k, lon, lat);
  const double gN = DoubleLegDistance(k, lonN, latN);
  const double gE = DoubleLegDistance(k, lonE, latE);
  return AngleLimit360(90 + std::atan2(gE - g0, gN - g0) * RAD_TO_DEG);
}

// Walks from the target along the line in fixed steps until it leaves the area, then walks the
// other way from the target. The two halves share the arrays, parted by an entry left invalid: if
// step 5 falls outside, entry 5 stays invalid, entry 6 repeats the target and the walk goes on at
// 7.
void IsoLine(int k) {
  TASKSTATS_POINT& stats = TaskStats[k];
  std::fill(std::begin(stats.IsoLine_valid), std::end(stats.IsoLine_valid), false);
  const TASK_POINT& point = Task[k];
  stats.IsoLine_Latitude[0] = point.AATTargetLat;
  stats.IsoLine_Longitude[0] = point.AATTargetLon;
  stats.IsoLine_valid[0] = true;

  const double step = 2.4 * AreaRadius(k) / MAXISOLINES;
  // Written this way round so that a NaN radius also stops here, leaving the target as the single
  // valid point.
  if (!(step > 0)) return;
  double lat = point.AATTargetLat, lon = point.AATTargetLon;
  bool turned = false;
  int i = 1;
  while (i < MAXISOLINES) {
    double direction = IsoLineDirection(k, lat, lon);
    // The direction is worked out anew at each step and does not know which half is being walked,
    // so each step of the second half has to be reversed.
    if (turned) direction += 180;
    double nlat, nlon;
    FindLatitudeLongitude(lat, lon, direction, step, &nlat, &nlon);
    if (InAATTurnSector(nlon, nlat, k, 0)) {
      stats.IsoLine_Latitude[i] = nlat;
      stats.IsoLine_Longitude[i] = nlon;
      stats.IsoLine_valid[i] = true;
      lat = nlat;
      lon = nlon;
      ++i;
      continue;
    }
    if (i >= 29 || turned || i + 1 >= MAXISOLINES) break;
    // The other half of the line, from the target the other way.
    stats.IsoLine_Latitude[i + 1] = point.AATTargetLat;
    stats.IsoLine_Longitude[i + 1] = point.AATTargetLon;
    stats.IsoLine_valid[i + 1] = true;
    turned = true;
    lat = point.AATTargetLat;
    lon = point.AATTargetLon;
    i += 2;
  }
}

// The iso-lines of the turnpoints from..to that are not behind the active
// point and have a next point. Under LockTaskData.
void IsoLines(int from, int to) {
  const int first = std::max({from, ActiveTaskPoint, 1});
  for (int k = first; k <= to && k + 1 < MAXTASKPOINTS && ValidTaskPoint(k) && ValidTaskPoint(k + 1); ++k) {
    IsoLine(k);
  }
}

// The task's areas (the points between the start and the finish) and its
// finish, for the ways through them. Under LockTaskData, for n valid points.
AreaCourse TaskAreaCourse(int n) {
  AreaCourse course;
  // A value that is no number counts as 0: the outline stays a point.
  auto number = [](double v) { return std::isfinite(v) ? v : 0.0; };
  // Task point k becomes area k - 1. A task of just a start and a finish has no areas.
  for (int k = 1; k + 1 < n; ++k) {
    const WAYPOINT& wp = PointWaypoint(k);
    const TASK_POINT& p = Task[k];
    // A NaN would also make the course differ from itself, and TaskAreaPaths would then build the
    // outlines again on each call.
    course.areas.push_back(AreaShape{wp.Latitude, wp.Longitude, p.AATType == 1, number(AreaRadius(k)),
                                     number(p.AATStartRadial), number(p.AATFinishRadial)});
  }
  const WAYPOINT& finish = PointWaypoint(n - 1);
  course.finishLatitude = finish.Latitude;
  course.finishLongitude = finish.Longitude;
  course.finishRadius = FinishLine == 0 ? FinishRadius : 0;
  // Part of the comparison, so a change of earth model causes a rebuild even when the task is the
  // same.
  course.wgs84 = earth_model_wgs84;
  return course;
}

// The ways through the task's areas, sampled again when the task changed.
// Guarded by LockTaskData.
AreaPaths taskAreaPaths;

// Building samples each outline and tabulates the ways onward, so it is done only when the course
// differs. The reference is to shared data that the next build overwrites, so the caller keeps
// LockTaskData while using it.
const AreaPaths& TaskAreaPaths(int n) {
  AreaCourse course = TaskAreaCourse(n);
  if (!(course == taskAreaPaths.Course())) taskAreaPaths.Build(course);
  return taskAreaPaths;
}

// The shortest and longest distances still to fly through the areas, from
// the aircraft (from the start before it, a start circle counted from its
// edge) to the finish (a finish circle to its edge). The shortest skips an
// area the aircraft has reached; the longest may still go deeper into it.
void AATStats_Distance(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const int a = ActiveTaskPoint;
  if (!ValidTaskPoint(std::max(a, 0))) {
    Calculated->AATMaxDistance = Calculated->AATMinDistance = Calculated->AATTargetDistance = 0;
    return;
  }
  int n = 0;
  while (n < MAXTASKPOINTS && ValidTaskPoint(n)) ++n;
  double targetDistance = 0;
  if (a > 0) targetDistance = Distance(Basic->Latitude, Basic->Longitude, Task[a].AATTargetLat, Task[a].AATTargetLon);
  // Adds the legs between the remaining targets; before the start the sum begins at the target of
  // point 0.
  for (int i = std::max(a, 0) + 1; i < n; ++i) {
    targetDistance +=
        Distance(Task[i - 1].AATTargetLat, Task[i - 1].AATTargetLon, Task[i].AATTargetLat, Task[i].AATTargetLon);
  }
  Calculated->AATTargetDistance = targetDistance;
  if (n < 2 || a >= n) {
    Calculated->AATMaxDistance = Calculated->AATMinDistance = 0;
    return;
  }
  const AreaPaths& paths = TaskAreaPaths(n);
  double lat = Basic->Latitude, lon = Basic->Longitude, deduct = 0;
  size_t first = 0, firstShortest = 0;
  if (a <= 0) {
    lat = PointWaypoint(0).Latitude;
    lon = PointWaypoint(0).Longitude;
    if (StartLine == 0) deduct = StartRadius;
  } else {
    // Task point a is area a - 1; the finish is past the last area.
    first = firstShortest = static_cast<size_t>(a - 1);
    if (a + 1 < n && aatdistance.HasEntered(a)) ++firstShortest;
  }
  // The floor of 0 covers a start radius larger than the whole way.
  Calculated->AATMaxDistance = std::max(paths.Longest(lat, lon, first) - deduct, 0.0);
  Calculated->AATMinDistance = std::max(paths.Shortest(lat, lon, firstShortest) - deduct, 0.0);
}

void AATStats_Time(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (ActiveTaskPoint > 0) {
    const double sinceStart = Basic->Time - Calculated->TaskStartTime;
    // The task length is in minutes: 180 gives 10800 s, and 3600 s after the start 7200 s remain.
    // A clock that reads earlier than the start leaves the old value.
    if (sinceStart >= 0) Calculated->AATTimeToGo = std::max(AATTaskLength * 60 - sinceStart, 0.0);
  } else if (Calculated->AATTimeToGo == 0) {
    Calculated->AATTimeToGo = AATTaskLength * 60;
  }
  // With no time left the speeds keep their last values and nothing is divided by 0.
  if (ValidTaskPoint(ActiveTaskPoint) && Calculated->AATTimeToGo > 0) {
    Calculated->AATMaxSpeed = Calculated->AATMaxDistance / Calculated->AATTimeToGo;
    Calculated->AATMinSpeed = Calculated->AATMinDistance / Calculated->AATTimeToGo;
    Calculated->AATTargetSpeed = Calculated->AATTargetDistance / Calculated->AATTimeToGo;
  }
}

}  // namespace

void AATStats(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // Stored before the checks below, so the aircraft state stays current even when no statistics
  // are made.
  SetAATAircraftState(Basic->Latitude, Basic->Longitude, Basic->Speed);
  if (WayPointList.empty() || !AATEnabled || Calculated->ValidFinish) return;
  // The distances come first because AATStats_Time divides them by the time to go.
  AATStats_Distance(Basic, Calculated);
  AATStats_Time(Basic, Calculated);
}
