// The secondary target (overtarget) that OvertargetMode (core/GlobalsState.h)
// chooses besides the task: the query the map layers and the instrument
// drivers share. Read under LockTaskData.
#pragma once

// Its WayPointList index, -1 when there is none or it is not valid.
int GetOvertargetIndex();
