// Assigned areas: which areas the aircraft has entered, the distance
// achieved through them, and the targets placed inside them. Only the
// entered marks are complete yet (see ARCHITECTURE.md, "Not yet built").
#pragma once

#include "calc/task/Task.h"

class AATDistance {
public:
  // Takes no lock: the global instance is made before the locks may be.
  AATDistance() { Clear(); }
  // Forgets every area: none entered, spacing thresholds back to 500 m.
  void Reset();
  // A fix inside the area of task point taskwaypoint: marks the area
  // entered; nothing for a point outside 0 to 49.
  void AddPoint(double longitude, double latitude, int taskwaypoint);
  bool HasEntered(int taskwaypoint) const;
  // Clears the entered mark (the pilot stepped back a point).
  void ResetEnterTrigger(int taskwaypoint);
  // The task distance achieved at the position; taskwaypoint is not used,
  // the active point counts. Not built: the legs between the targets flown
  // so far and the progress along the current leg.
  double DistanceCovered(double longitude, double latitude, int taskwaypoint);
  // The distance gained on the leg after area taskwaypoint; not built: 0.
  double LegDistanceAchieved(int taskwaypoint) const;

private:
  void Clear();
  double max_achieved_distance = 0;
  bool has_entered[MAXTASKPOINTS] = {};
  double distancethreshold[MAXTASKPOINTS] = {};
  double legdistance_achieved[MAXTASKPOINTS] = {};
};

// Guarded by LockTaskData (each operation takes it).
extern AATDistance aatdistance;

// Places every area's target from its offsets; called by the task refresh
// under LockTaskData. Not built: with assigned areas on (and the route
// optimiser off) every target lies on its waypoint.
void CalculateAATTaskSectors();
