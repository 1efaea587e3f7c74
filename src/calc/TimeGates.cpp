#include "calc/TimeGates.h"

#include "core/GlobalsState.h"
#include "core/Settings.h"

// The task engine selects the gate valid now; until it exists only the open
// and close times are derived.
void InitActiveGate() {
  PGOpenTime = PGOpenTimeH * 3600 + PGOpenTimeM * 60;
  PGCloseTime = PGCloseTimeH * 3600 + PGCloseTimeM * 60;
  if (PGCloseTime > 86399) PGCloseTime = 86399;
}

bool UseGates() { return false; }
bool HaveGates() { return false; }
int GateTime(int) { return 0; }
int NextGate() { return -1; }
int RunningGate() { return -1; }
bool CorrectSide() { return false; }
