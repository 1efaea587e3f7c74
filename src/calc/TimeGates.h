// Start gates of paraglider race tasks: the first gate opens at the open
// time, the next ones at a fixed interval, no start after the close time.
// Times are seconds of the local day. Each operation without a time reads
// the time of the last fix (LocalTime); the ...At forms take it, for the
// calculation pass that works on its own fix.
#pragma once

// Recomputes the open and close seconds (close at most 86399), forgets the
// active gate and returns the gate to wait for: 0 before the open time, the
// last after the close time, else the running gate.
int InitActiveGate();
int InitActiveGateAt(int now);

// Gates are in use: a paraglider, PGNumberOfGates above 0, task points 0
// and 1 valid.
bool UseGates();
// The close time has not passed.
bool HaveGates();
bool HaveGatesAt(int now);
// The opening time of a gate; -1 for a negative gate.
int GateTime(int gate);
int GateCloseTime();
// The opening time of the gate less now (positive before it opens).
int GateTimeDiff(int gate);
// The first gate that opens after now; -1 after the close time, without
// gates, or when every gate has opened.
int NextGate();
int NextGateAt(int now);
// The gate whose interval holds now, the last gate until the close time
// (the close second included); -1 outside the open to close time or when
// gates are not in use.
int RunningGate();
int RunningGateAt(int now);
// A start is allowed now: true without gates; else the active gate is a
// gate, it has opened and the close time has not passed.
bool ValidGate();
bool ValidGateAt(int now);
// Announces the opening of the gate (status message and sound).
void AlertGateOpen(int gate);
// The aircraft is on the side of the active cylinder from which it must
// cross (inside the start cylinder unless the pilots start by entering it;
// inside an exit cylinder, outside any other). From the shared record.
bool CorrectSide();
// Now lies between the open and close times, both included.
bool IsGateOpen();

// The local time of day of a fix time (seconds since midnight UTC of the
// first date): the UTC offset added, folded into 0 to 86399.
int GateLocalTime(double fixTime);
