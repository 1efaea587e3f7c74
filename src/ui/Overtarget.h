// The secondary target (overtarget) that OvertargetMode (core/GlobalsState.h)
// chooses besides the task.
#pragma once

#include "calc/Overtarget.h"

// The short text (at most three characters) that names the kind of target.
const char* GetOvertargetHeader();

// Steps to the next kind of secondary target.
void RotateOvertarget();
