// What the instrument drivers ask of the dialog engine, which defines these
// (ui/DevicesHooks.cpp; devices includes nothing of ui).
#pragma once

// The secondary target: its waypoint index (-1 for none), the target mode
// that chose it and the mode's short header text.
int DevicesOvertargetIndex();
int DevicesOvertargetMode();
const char* DevicesOvertargetHeader();
