// The secondary target (overtarget) that OvertargetMode (core/GlobalsState.h)
// chooses besides the task.
#pragma once

#include <cstddef>

#include "calc/Overtarget.h"

// The short text (at most three characters) that names the kind of target.
const char* GetOvertargetHeader();
// The header and the target's name (or " ---"), cut at whole characters.
void GetOvertargetName(char* buffer, size_t size);
template <size_t N>
void GetOvertargetName(char (&buffer)[N]) {
  GetOvertargetName(buffer, N);
}
// The next usable mode, with its sound.
void RotateOvertarget();
// The mode rotation without the sound (tests).
int NextOvertargetMode(int mode);
