#include "calc/task/StartAdvance.h"

#include <algorithm>
#include <iterator>

#include "calc/FlightStatistics.h"
#include "calc/PassSteps.h"
#include "calc/TimeGates.h"
#include "calc/task/AssignedAreas.h"
#include "calc/task/SectorTests.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "calc/task/TaskLinks.h"
#include "calc/task/TaskStatistics.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "core/Globals.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

DERIVED_INFO Finish_Derived_Info;

namespace {

// The waypoint of the last alternative start examined; -1 while a turnpoint
// or the finish is flown.
int LastStartSector = -1;
// The advance decision: the point the pilot was last asked to arm for, and
// the last active point seen.
int LastReady = -1;
int LastActive = -1;
// The local time of the last gate check, -1 before the first one after the
// active gate was chosen: announcements fire once, when their moment lies
// between two checks, whatever the fix rate and however many fixes a gap
// lost.
int LastGateCheck = -1;

bool GliderNotReleased(DERIVED_INFO* Calculated) {
  return (AircraftCategory == umGlider || AircraftCategory == umParaglider) && !Calculated->FreeFlying;
}

// One countdown announcement: seconds before the gate, the message token
// (0: none), the sound, and the gate interval in minutes up to which it is
// left out for gates after the first.
struct GateCountdown {
  int seconds;
  int token;
  const char* sound;
  int skipInterval;
};
constexpr GateCountdown kCountdowns[] = {
    {60, 0, "ZV_3HITONES.WAV", -1},   {300, 853, "ZV_HITONE.WAV", 9},    {600, 852, "ZV_HITONE.WAV", 14},
    {1800, 851, "ZV_DINGDONG.WAV", 44}, {3600, 850, "ZV_DINGDONG.WAV", 69},
};

// The opening of the active gate, the move to a later gate that has opened,
// or the nearest countdown moment passed since the last check.
void AnnounceGates(int now) {
  const int prev = LastGateCheck;
  LastGateCheck = now;
  if (prev < 0 || now <= prev) return;
  auto passed = [&](int t) { return prev < t && t <= now; };

  const int gate = ActiveGate;
  if (passed(GateTime(gate))) {
    AlertGateOpen(gate);
    return;
  }
  bool moved = false;
  while (ActiveGate + 1 < PGNumberOfGates && passed(GateTime(ActiveGate + 1))) {
    ++ActiveGate;
    moved = true;
  }
  if (moved) {
    AlertGateOpen(ActiveGate);
    return;
  }
  for (const GateCountdown& c : kCountdowns) {
    if (!passed(GateTime(gate) - c.seconds)) continue;
    if (gate > 0 && PGGateIntervalTime <= c.skipInterval) return;
    if (c.token) DoStatusMessage(MsgToken(c.token), nullptr, false);
    ZVSound(c.sound);
    return;
  }
}

// False when the gates were disabled at this fix.
bool CheckGates(NMEA_INFO* Basic) {
  const int now = GateLocalTime(Basic->Time);
  if (ActiveGate < 0) {
    ActiveGate = InitActiveGateAt(now);
    if (ActiveGate < 0 || ActiveGate >= PGNumberOfGates) {
      StartupStore("... INVALID ActiveGate=%d\n", ActiveGate);
      DoStatusMessage("ERR-430 INVALID ACTIVEGATE: DISABLED");
      PGNumberOfGates = 0;
      return false;
    }
    LastGateCheck = now;
    return true;
  }
  if (HaveGatesAt(now)) AnnounceGates(now);
  return true;
}

void NoteActive(int t) {
  if (t < LastActive) LastReady = -1;
  LastActive = t;
}

void AskToArm(int t) {
  NoteActive(t);
  if (LastReady != t) {
    CalcTaskEvent(TaskEvent::ArmReady);
    LastReady = t;
  }
}

void SwitchToNextPoint(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  AnnounceWayPointSwitch(Calculated, true);
  Calculated->LegStartTime = Basic->Time;
  ScopeLock stats(CritSec_FlightStats);
  if (ActiveTaskPoint >= 0 && ActiveTaskPoint < STATISTICS_LEGS) flightstats.LegStartTime[ActiveTaskPoint] = Basic->Time;
}

}  // namespace

void ResetStartAdvanceState() {
  LastStartSector = -1;
  LastReady = -1;
  LastActive = -1;
  LastGateCheck = -1;
  ResetSectorTestState();
}

bool ReadyToStart(DERIVED_INFO* Calculated) {
  if (!Calculated->Flying || GliderNotReleased(Calculated)) return false;
  if (!ValidGate()) return false;
  switch (AutoAdvance) {
    case ADVANCE_AUTO:
    case ADVANCE_ARM_TPS: return true;
    case ADVANCE_ARM:
    case ADVANCE_ARM_START: return AdvanceArmed;
    default: return false;
  }
}

bool ReadyToAdvance(DERIVED_INFO* Calculated, bool reset, bool restart) {
  const int t = ActiveTaskPoint;
  if (!Calculated->Flying || GliderNotReleased(Calculated)) {
    LastReady = -1;
    LastActive = -1;
    return false;
  }
  auto disarm = [&] {
    if (reset) AdvanceArmed = false;
  };
  const bool atStart = t == 0 || restart;
  switch (AutoAdvance) {
    case ADVANCE_AUTO: disarm(); return true;
    case ADVANCE_ARM:
      if (AdvanceArmed) {
        disarm();
        return true;
      }
      AskToArm(t);
      return false;
    case ADVANCE_ARM_START:
    case ADVANCE_ARM_TPS:
      // Arming is asked only at the start, or only at the turnpoints; the
      // other points advance by themselves.
      if (atStart == (AutoAdvance == ADVANCE_ARM_TPS)) {
        disarm();
        return true;
      }
      if (AdvanceArmed && reset) {
        disarm();
        return true;
      }
      if (AdvanceArmed) {
        NoteActive(t);
        return false;
      }
      AskToArm(t);
      return false;
    default: NoteActive(t); return false;
  }
}

void AnnounceWayPointSwitch(DERIVED_INFO* Calculated, bool do_advance) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (ActiveTaskPoint == 0) {
    CalcTaskEvent(TaskEvent::Start);
  } else if (Calculated->ValidFinish && IsFinalWaypoint()) {
    CalcTaskEvent(TaskEvent::Finish);
  } else {
    CalcTaskEvent(TaskEvent::NextWaypoint);
  }
  if (do_advance && ValidTaskPoint(ActiveTaskPoint + 1)) ++ActiveTaskPoint;
  if (ValidTaskPoint(ActiveTaskPoint)) SelectedWaypoint = Task[ActiveTaskPoint].Index;
}

void StartTask(NMEA_INFO* Basic, DERIVED_INFO* Calculated, bool do_advance, bool do_announce) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  Calculated->TaskStartSpeed = Basic->Speed;
  Calculated->TaskStartAltitude = Calculated->NavAltitude;
  Calculated->ValidFinish = false;
  Calculated->TaskStartTime = Basic->Time;
  Calculated->LegStartTime = Basic->Time;
  Calculated->CruiseStartLat = Basic->Latitude;
  Calculated->CruiseStartLong = Basic->Longitude;
  Calculated->CruiseStartAlt = Calculated->NavAltitude;
  Calculated->CruiseStartTime = Basic->Time;

  aatdistance.Reset();
  {
    ScopeLock stats(CritSec_FlightStats);
    flightstats.LegStartTime[0] = Basic->Time;
    flightstats.LegStartTime[1] = Basic->Time;
    flightstats.ThermalAverage.Reset();
    flightstats.Task_Speed.Reset();
  }

  Calculated->AverageThermal = 0;
  Calculated->WaypointBearing = 0;
  Calculated->timeCircling = 0;
  Calculated->timeCruising = 0;
  Calculated->TotalHeightClimb = 0;

  if (do_announce) {
    AnnounceWayPointSwitch(Calculated, do_advance);
  } else if (do_advance) {
    ActiveTaskPoint = 1;
    SelectedWaypoint = Task[1].Index;
  }
}

void CheckStart(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int* lastStartSector) {
  if (UseGates() && !CheckGates(Basic)) return;

  bool crossed = false;
  const bool inside = InStartSector(Basic, Calculated, *lastStartSector, &crossed);
  const bool startOut = AircraftCategory == umParaglider && PGStartOut;
  Calculated->IsInSector = inside;
  // Waiting inside the zone (outside the cylinder for an entry start): the
  // fix counts as the start's, and the pilot is asked to arm when needed.
  if (inside != startOut) {
    if (ReadyToStart(Calculated)) aatdistance.AddPoint(Basic->Longitude, Basic->Latitude, 0);
    if (ValidStartSpeed(Basic, Calculated, StartMaxSpeedMargin)) ReadyToAdvance(Calculated, false, true);
  }

  if (!crossed) return;
  if (!ValidGateAt(GateLocalTime(Basic->Time))) return;

  if (AircraftCategory == umGAaircraft) {
    Calculated->ValidStart = true;
    ActiveTaskPoint = 0;
    StartTask(Basic, Calculated, true, false);
    return;
  }

  if (!IsFinalWaypoint() && ValidStartSpeed(Basic, Calculated) && InsideStartHeight(Basic, Calculated)) {
    Calculated->ValidStart = true;
    if (ReadyToAdvance(Calculated, true, true)) {
      ActiveTaskPoint = 0;
      StartTask(Basic, Calculated, true, true);
    }
    if (Calculated->Flying) Calculated->ValidFinish = false;
    return;
  }

  // An invalid start: its values are recorded for the pilot to confirm.
  if (ActiveTaskPoint <= 1 && !IsFinalWaypoint() && !Calculated->ValidStart && Calculated->Flying) {
    StartTask(Basic, Calculated, false, false);
    if (ReadyToAdvance(Calculated, true, true)) CalcTaskEvent(TaskEvent::ConfirmStart);
    Calculated->ValidFinish = false;
  }
}

void CheckRestart(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int* lastStartSector) {
  if (Basic->Time - Calculated->TaskStartTime < 3600 && ActiveTaskPoint < 2) {
    CheckStart(Basic, Calculated, lastStartSector);
  }
}

void AddAATPoint(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int taskwaypoint) {
  if (taskwaypoint <= 0) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  // A turnpoint that carries its own area (assigned areas, or the paraglider
  // route's cylinders and cones) is tested against that area.
  const bool ownArea = (AATEnabled || DoOptimizeRoute()) && ValidTaskPoint(taskwaypoint + 1);
  const bool inside = ownArea ? InAATTurnSector(Basic->Longitude, Basic->Latitude, taskwaypoint, Basic->Altitude)
                              : InTurnSector(Basic, Calculated, taskwaypoint);
  if (!inside) return;
  if (taskwaypoint == ActiveTaskPoint) Calculated->IsInSector = true;
  aatdistance.AddPoint(Basic->Longitude, Basic->Latitude, taskwaypoint);
}

void CheckInSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const int active = ActiveTaskPoint;
  if (active > 0) AddAATPoint(Basic, Calculated, active - 1);
  AddAATPoint(Basic, Calculated, active);

  if (DoOptimizeRoute() && ValidTaskPoint(active + 1) && Task[active].OutCircle) {
    // An exit cylinder counts once the aircraft was inside and has left it.
    if (!aatdistance.HasEntered(active)) return;
    const WAYPOINT& wp = WayPointList[Task[active].Index];
    double d;
    DistanceBearing(Basic->Latitude, Basic->Longitude, wp.Latitude, wp.Longitude, &d, nullptr);
    if (d > Task[active].AATCircleRadius && ReadyToAdvance(Calculated, true, false)) {
      SwitchToNextPoint(Basic, Calculated);
    }
    return;
  }
  if (aatdistance.HasEntered(active)) {
    if (ReadyToAdvance(Calculated, true, false)) SwitchToNextPoint(Basic, Calculated);
    if (Calculated->Flying) Calculated->ValidFinish = false;
  }
}

void CheckFinish(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (!InFinishSector(Basic, Calculated, ActiveTaskPoint)) return;
  Calculated->IsInSector = true;
  aatdistance.AddPoint(Basic->Longitude, Basic->Latitude, ActiveTaskPoint);
  if (Calculated->ValidFinish) return;
  Calculated->ValidFinish = true;
  FinishTaskSpeed(Basic, Calculated);
  if (AircraftCategory != umGAaircraft) AnnounceWayPointSwitch(Calculated, false);
  Finish_Derived_Info = *Calculated;
}

void InSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (ActiveTaskPoint < 0) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  Calculated->IsInSector = false;
  if (ActiveTaskPoint == 0) {
    CheckStart(Basic, Calculated, &LastStartSector);
  } else if (IsFinalWaypoint()) {
    LastStartSector = -1;
    AddAATPoint(Basic, Calculated, ActiveTaskPoint - 1);
    CheckFinish(Basic, Calculated);
  } else {
    if (!UseGates()) CheckRestart(Basic, Calculated, &LastStartSector);
    if (ActiveTaskPoint > 0) {
      CheckInSector(Basic, Calculated);
      LastStartSector = -1;
    }
  }
}
