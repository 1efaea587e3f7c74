// Assigned areas: the targets placed inside the areas from the pilot's
// offsets, the distance achieved through the fixes kept in each area, the
// target moves of the area being flown, the lines of equal task distance
// through the targets, and the task's minimum, maximum and target distances
// and speeds.
#pragma once

#include "calc/task/Task.h"

struct NMEA_INFO;
struct DERIVED_INFO;

// Fixes kept per area.
constexpr int MAXAATPOINTS = 50;

class AATDistance {
public:
  // Takes no lock: the global instance is made before the locks may be.
  AATDistance() { Clear(); }
  // Forgets every area: none entered, no fixes, spacing thresholds 500 m.
  void Reset();
  // A fix inside the area of task point taskwaypoint (0 to 49, others are
  // ignored): marks the area entered and, in an assigned-area task, keeps
  // the fix and updates the best chains through the areas.
  void AddPoint(double longitude, double latitude, int taskwaypoint);
  bool HasEntered(int taskwaypoint) const;
  // Clears the entered mark (the pilot stepped back a point).
  void ResetEnterTrigger(int taskwaypoint);
  // The task distance achieved at the position, through the best chain of
  // kept fixes; taskwaypoint is not used, the active point counts. Moves
  // the previous area's target onto its best fix.
  double DistanceCovered(double longitude, double latitude, int taskwaypoint);
  // The distance gained on the leg after area taskwaypoint beyond its best fix.
  double LegDistanceAchieved(int taskwaypoint) const;
  // The target of taskwaypoint 100 m from the position towards the next point.
  void ShiftTargetOutside(double longitude, double latitude, int taskwaypoint);

  // For tests: the fixes kept in an area, its spacing threshold, its best fix.
  int NumPoints(int taskwaypoint) const;
  double DistanceThreshold(int taskwaypoint) const;
  int BestPoint(int taskwaypoint) const;
  bool KeptPoint(int taskwaypoint, int i, double* latitude, double* longitude) const;

private:
  void Clear();
  // Fixes of area k for the chains: its kept fixes, or its target alone
  // when none is kept (an area never entered, a start without a fix).
  int ChainCount(int k) const;
  void ChainPoint(int k, int i, double* lat, double* lon) const;
  double ChainDmax(int k, int i) const;
  // The chains of the areas 1 to k that hold no fix of their own.
  void UpdateTargetChains(int k);
  // The best chain to fix j of area k (k > 0).
  void UpdateFix(int k, int j);
  void UpdateSearch(int k);
  void ThinData(int k);
  double DistanceCovered_internal(double longitude, double latitude, bool insector);
  double DistanceCovered_inside(double longitude, double latitude);
  double DistanceCovered_outside(double longitude, double latitude);
  double distance_achieved(int taskwaypoint, int jbest, double longitude, double latitude);
  void ShiftTargetFromBehind(double longitude, double latitude, int taskwaypoint);
  void ShiftTargetFromInFront(double longitude, double latitude, int taskwaypoint);

  double max_achieved_distance = 0;
  bool has_entered[MAXTASKPOINTS] = {};
  double distancethreshold[MAXTASKPOINTS] = {};
  double legdistance_achieved[MAXTASKPOINTS] = {};
  int imax[MAXTASKPOINTS][MAXAATPOINTS] = {};
  double Dmax[MAXTASKPOINTS][MAXAATPOINTS] = {};
  double lat_points[MAXTASKPOINTS][MAXAATPOINTS] = {};
  double lon_points[MAXTASKPOINTS][MAXAATPOINTS] = {};
  int best[MAXTASKPOINTS] = {};
  int num_points[MAXTASKPOINTS] = {};
  // The chain value of an area without kept fixes (its target).
  double target_dmax[MAXTASKPOINTS] = {};
};

// Guarded by LockTaskData (each operation takes it).
extern AATDistance aatdistance;

// Places every area's target from its offsets (with assigned areas on and
// the route optimiser off); the active area's target follows the aircraft
// while it is inside. Called by the task refresh, under LockTaskData.
void CalculateAATTaskSectors();
// The lines of equal task distance through the targets, from the active
// point on. Under LockTaskData.
void CalculateAATIsoLines();

// The calculation pass's aircraft position and ground speed, kept with the
// task data: the refresh may run under the task lock (in the start test, in
// the dialogs and the task readers), where the flight lock may not be taken,
// so the targets and the close distance use the last fix the pass saw.
// AATStats sets them on every pass; tests may set them.
struct AATAircraftState {
  bool valid = false;
  double Latitude = 0, Longitude = 0;
  double Speed = 0;  // m/s, ground speed
};
void SetAATAircraftState(double latitude, double longitude, double speed);
AATAircraftState GetAATAircraftState();

// The distance within which the target counts as close: 1.5 s of ground
// speed, at least 100 m.
double AATCloseDistance();
// The bearing to fly when the target is close: from the previous point's
// target through the aircraft, turned by the active point's offset radial.
double AATCloseBearing(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Twice a leg: from task point k-1's target through the position to task
// point k+1's target (from the position alone for k <= 0). Under LockTaskData.
double DoubleLegDistance(int taskwaypoint, double longitude, double latitude);
// How far along the course from the position the area of that point
// reaches, searched from p_found on (p_found when no trial is inside).
double FindInsideAATSectorDistance(double latitude, double longitude, int taskwaypoint, double course_bearing,
                                   double p_found);
// The offset radius that puts a target p_found along the course.
double FindInsideAATSectorRange(double latitude, double longitude, int taskwaypoint, double course_bearing,
                                double p_found);
