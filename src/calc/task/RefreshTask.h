// What the task's points derive: legs, bearings and bisectors, leg shares,
// the final target, the waypoints' in-task marks, the sector outlines, the
// targets, the FAI-triangle flag and the task distances.
#pragma once

struct DERIVED_INFO;
class WaypointNotes;

// The whole refresh after a change of the task; takes LockTaskData (and no
// other lock, so the start test may call it while it holds the task lock).
void RefreshTask();
// The waypoints RefreshTask marked in the task (home and the start points
// included). Under LockTaskData.
WaypointNotes& InTaskWaypointNotes();
// Leg and bearings of task point i, and the outbound bearing and bisector of
// the point before it. Under LockTaskData.
void RefreshTaskWaypoint(int i);
// The outlines of the alternative starts and of every task point; takes
// LockTaskData (the map may call it from the draw thread).
void CalculateTaskSectors();
// The outline of task point Idx; for a start, finish or racing turnpoint
// also its stored sector edges. Under LockTaskData.
void CalculateTaskSectors(int Idx);
// Whether the task is a closed triangle that meets the FAI leg rule;
// stores it with the task distances.
bool IsFAI_Task();
// The FAI leg rule for one leg of a task of length total.
bool CheckFAILeg(double leg, double total);

// The FAI flag and the task distances belong to the task data (guarded by
// LockTaskData), not to the derived record: the refresh may run inside the
// start test, under the task lock, where the flight lock may not be taken.
// The calculation thread copies them into its record at each copy-in and
// write-back.
struct TaskFAIValues {
  bool TaskFAI = false;
  double TaskTotalDistance = 0;  // m, the sum of the legs
  double TaskFAIDistance = 0;    // m, the triangle's perimeter: the sum too
};
extern TaskFAIValues TaskFAIData;
// Copies them into record; takes LockTaskData.
void CopyTaskFAIValues(DERIVED_INFO& record);
