// Start gates of paraglider tasks.
#pragma once

// Recomputes the gate open and close seconds from the hour and minute
// settings (close at most 86399) and selects the gate valid now.
void InitActiveGate();
