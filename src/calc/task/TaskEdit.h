// Edits of the task in place: insert, remove, replace and swap points, and
// move every area target at once. The start rotation is in
// calc/task/StartPointRotation.h, the waypoint of a task file in
// navdb/waypoints/WaypointStore.h (FindOrAddWaypoint).
//
// The edits that change the points first ask whether a declared task may be
// dropped, and only then take LockTaskData; every question and message box
// is shown with no data lock held (its modal loop takes the flight data
// lock, and the receive threads take the task lock inside that one). So a
// caller must not hold LockTaskData around them.
#pragma once

// Waypoint index into the task: append 0 before the active point (which it
// becomes), 1 before the last point, 2 after the last point. An empty task
// makes it the start and the active point (without a refresh). A full task
// (slot 49 filled) is refused with a message; an index that is no waypoint
// changes nothing.
void InsertWaypoint(int index, unsigned short append = 0);
// Removes task slot index (0 to 49), closing the gap; the active point is
// left to the caller. True when a point was removed.
bool RemoveTaskPoint(int index);
// Removes waypoint index from the task: the first at or after the active
// point, else the last before it (the active point follows); when the task
// lacks it the pilot may remove the active point instead.
void RemoveWaypoint(int index);
// The point being moved on the map, else the active point (slot 0 when
// there is none), takes waypoint index; its sector stays. An index that is
// no waypoint changes nothing.
void ReplaceWaypoint(int index);
// Task slot index changes places with its successor (when both are filled).
void SwapWaypoint(int index);
// desired beyond -1..1 (or no number) is a query: the mean target offset of
// the unlocked area targets from the active point on, -1..1, nothing
// changed. Otherwise every unlocked target takes desired; the result is the
// previous mean as a fraction 0..1. No refresh.
double AdjustAATTargets(double desired);
