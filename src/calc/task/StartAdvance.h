// Start, advance and finish: the per-fix step InSector (declared in
// calc/PassSteps.h) and what it is made of. Calculation thread, under
// LockTaskData, on the pass's copies; events go to the glide-computer queue.
#pragma once

#include "core/DerivedInfo.h"

struct NMEA_INFO;

// A copy of the derived record at the finish (taken again by nothing until
// the next valid finish); a landing after a valid finish shows it again.
// Calculation thread only.
extern DERIVED_INFO Finish_Derived_Info;

void CheckStart(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int* LastStartSector);
// Within the first hour after the start, while flying to point 1, a new
// crossing of the start restarts the task.
void CheckRestart(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int* LastStartSector);
void CheckInSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void CheckFinish(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// Records the fix as inside point taskwaypoint's zone when it is (only
// above the start): the point's own area where the point carries one.
void AddAATPoint(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int taskwaypoint);
bool ReadyToStart(DERIVED_INFO* Calculated);
// Whether the active point may advance now, by the auto-advance mode; asks
// the pilot once per point to arm when the mode wants it.
bool ReadyToAdvance(DERIVED_INFO* Calculated, bool reset, bool restart);
// Records a start at this fix; also the pilot's start from the menu.
void StartTask(NMEA_INFO* Basic, DERIVED_INFO* Calculated, bool do_advance, bool do_announce);
void AnnounceWayPointSwitch(DERIVED_INFO* Calculated, bool do_advance);

// The memories of the start, advance and finish logic back to program
// start (tests).
void ResetStartAdvanceState();
