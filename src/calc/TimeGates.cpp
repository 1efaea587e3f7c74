/*
 * Works out which start gate is open, running or next from the task's open time, close time and
 * gate interval. InitActiveGateAt turns the hour and minute settings into the shared PGOpenTime
 * and PGCloseTime that the other queries read, so it has to run first and again after those
 * settings change. It only returns a gate; ActiveGate is left at -1 for the caller to set.
 */
#include "calc/TimeGates.h"

#include <cmath>
#include <cstdio>

#include "core/DerivedInfo.h"
#include "calc/task/Task.h"
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/MsgToken.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "core/TimeOfDay.h"

namespace {

constexpr int kDay = 86400;

int IntervalSeconds() { return PGGateIntervalTime * 60; }

}  // namespace

int GateLocalTime(double fixTime) {
  if (!std::isfinite(fixTime)) return 0;
  const long long t = static_cast<long long>(std::fmod(std::floor(fixTime), kDay)) + UTCOffset;
  // The second modulo folds negative times: a fix at 3600 with an offset of -7200 gives -3600,
  // then 82800.
  return static_cast<int>(((t % kDay) + kDay) % kDay);
}

int InitActiveGateAt(int now) {
  ActiveGate = -1;
  PGOpenTime = PGOpenTimeH * 3600 + PGOpenTimeM * 60;
  PGCloseTime = PGCloseTimeH * 3600 + PGCloseTimeM * 60;
  // A close time of 24:00 would be 86400, which no local time reaches.
  if (PGCloseTime > 86399) PGCloseTime = 86399;
  if (now < PGOpenTime) return 0;
  if (now > PGCloseTime) return PGNumberOfGates - 1;
  // Gives -1 when gates are not in use.
  return RunningGateAt(now);
}

int InitActiveGate() { return InitActiveGateAt(LocalTime()); }

bool UseGates() {
  return AircraftCategory == umParaglider && PGNumberOfGates > 0 && ValidTaskPoint(0) && ValidTaskPoint(1);
}

bool HaveGatesAt(int now) { return now <= PGCloseTime; }
bool HaveGates() { return HaveGatesAt(LocalTime()); }

int GateTime(int gate) {
  if (gate < 0) return -1;
  return PGOpenTime + gate * IntervalSeconds();
}

int GateCloseTime() { return PGCloseTime; }

int GateTimeDiff(int gate) { return GateTime(gate) - LocalTime(); }

int NextGateAt(int now) {
  if (now > PGCloseTime || PGNumberOfGates <= 0) return -1;
  for (int g = 0; g < PGNumberOfGates; ++g) {
    // Strictly later: a gate opening at this very second is no longer the next one.
    if (GateTime(g) > now) return g;
  }
  return -1;
}

int NextGate() { return NextGateAt(LocalTime()); }

int RunningGateAt(int now) {
  if (!UseGates()) return -1;
  if (now < PGOpenTime || now > PGCloseTime) return -1;
  if (PGNumberOfGates > 1) {
    if (now < PGOpenTime + IntervalSeconds()) return 0;
    // With three gates from 12:00 every 10 minutes, 12:15 lies before the end of gate 1 at 12:20
    // and returns 1; from 12:20 the loop finds nothing and the last gate, 2, is returned.
    for (int g = 1; g <= PGNumberOfGates - 2; ++g) {
      if (now < PGOpenTime + (g + 1) * IntervalSeconds()) return g;
    }
  }
  // The last gate runs to the close time, its last second included: the
  // start check counts gates open up to then.
  return PGNumberOfGates - 1;
}

int RunningGate() { return RunningGateAt(LocalTime()); }

bool ValidGateAt(int now) {
  if (AircraftCategory != umParaglider || PGNumberOfGates <= 0 || !ValidTaskPoint(0) || !ValidTaskPoint(1)) {
    return true;
  }
  if (ActiveGate < 0 || ActiveGate >= PGNumberOfGates || now > PGCloseTime) return false;
  const int opens = GateTime(ActiveGate);
  return now >= opens && opens > 0;
}

bool ValidGate() { return ValidGateAt(LocalTime()); }

void AlertGateOpen(int gate) {
  char text[100];
  // Gates count from 0 but are announced from 1; the last one has its own text.
  if (gate + 1 == PGNumberOfGates) {
    std::snprintf(text, sizeof(text), "%s", MsgToken(372));
  } else {
    std::snprintf(text, sizeof(text), "%s %d of %d %s", MsgToken(315), gate + 1, PGNumberOfGates, MsgToken(347));
  }
  DoStatusMessage(text, nullptr, false);
  ZVSound("ZV_GATEOPEN.WAV");
}

bool CorrectSide() {
  bool inside;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    inside = ActiveTaskPoint <= 0 ? !PGStartOut : ValidTaskPoint(ActiveTaskPoint) && Task[ActiveTaskPoint].OutCircle;
  }
  return CALCULATED_INFO.IsInSector == inside;
}

bool IsGateOpen() {
  // Read once, so both limits are checked against the same time.
  const int now = LocalTime();
  return now >= PGOpenTime && now <= PGCloseTime;
}
