// The secondary target (overtarget) that OvertargetMode (core/GlobalsState.h)
// chooses besides the task.
#pragma once

// Its WayPointList index, -1 when there is none.
int GetOvertargetIndex();
// The short text (at most three characters) that names the kind of target.
const char* GetOvertargetHeader();
