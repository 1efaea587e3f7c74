// The task calculator: MacCready, range and speed of the task as it would be
// flown, and its search of the common area target offset.
#pragma once

void dlgTaskCalculatorShowModal();

// Searches the offset (-1..1, starting at range) of every unlocked area
// target that makes the estimated task time the assigned time plus five
// minutes; applies it and stores it in range. Holds LockFlightData and then
// LockTaskData for the whole search, with TargetDialogOpen set. Returns the
// number of estimates made (at most 26). Only for an area task.
int OptimiseTaskRange(double& range);
