// Start gates of paraglider tasks.
#pragma once

// Recomputes the gate open and close seconds from the hour and minute
// settings (close at most 86399) and selects the gate valid now.
void InitActiveGate();

// Start gates are in use (paraglider tasks with gates); not built: false.
bool UseGates();
// A gate is still ahead; not built: false.
bool HaveGates();
// The opening time of gate n, seconds of the local day; not built: 0.
int GateTime(int gate);
// The first gate that opens after now, -1 when none; not built: -1.
int NextGate();
// The gate whose interval holds now, -1 when none; not built: -1.
int RunningGate();
// The aircraft is on the side of the active cylinder it must cross from;
// not built: false.
bool CorrectSide();
