// The task calculator: what-if values of MacCready, cruise efficiency and
// the common area target range, and the search of the range that ends the
// task five minutes after the assigned time. Cancel restores MacCready and
// the efficiency; target changes stay.
#include "dialogs/dlgTaskCalculator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "calc/DisplayLink.h"
#include "calc/GlidePolar.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskCalc.h"
#include "calc/task/TaskEdit.h"
#include "calc/task/TaskStatistics.h"
#include "core/CheckSet.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Units.h"
#include "dialogs/TaskDialogTools.h"
#include "ui/DialogHooks.h"

namespace {

using taskdlg::SetNumber;
using taskdlg::ShowIf;

// The values on show: the callbacks change them along with the global settings or the task's
// targets, and RefreshCalculator then recalculates the task and redraws the fields from them.
WndForm* wf = nullptr;
double Range = 0;
// Computed once when the dialog opens and only displayed afterwards; edits do not change it.
double emc = 0;
double cruise_efficiency = 1;

// Copies of the flight records, taken under LockFlightData.
struct Records {
  std::unique_ptr<NMEA_INFO> basic = std::make_unique<NMEA_INFO>();
  std::unique_ptr<DERIVED_INFO> calc = std::make_unique<DERIVED_INFO>();
  // Both records are copied under one hold of the lock, so they belong to the same moment and can
  // be used after it is released.
  Records() {
    ScopeLock lock(CritSec_FlightData);
    *basic = GPS_INFO;
    *calc = CALCULATED_INFO;
  }
};

bool NextPointValid() {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  return ValidTaskPoint(ActiveTaskPoint + 1);
}

void RefreshCalculator() {
  RefreshTask();
  RefreshTaskStatistics();
  const taskdlg::TaskFigures f = taskdlg::CurrentTaskFigures();
  SetNumber(wf, "prpAATTime", AATTaskLength);
  ShowIf(wf, "prpAATTime", AATEnabled);
  SetNumber(wf, "prpAATEst", f.estimateMin);
  double distance = f.distance;
  // With no task distance to show, an area task falls back to the distance through its targets.
  if (distance == 0 && AATEnabled) distance = f.aatTargetDistance;
  SetNumber(wf, "prpDistance", distance * DISTANCEMODIFY, Units::GetDistanceName());
  SetNumber(wf, "prpMacCready", MACCREADY * LIFTMODIFY, Units::GetVerticalSpeedName());
  SetNumber(wf, "prpEffectiveMacCready", emc * LIFTMODIFY, Units::GetVerticalSpeedName());
  ShowIf(wf, "prpRange", AATEnabled && NextPointValid());
  SetNumber(wf, "prpRange", Range * 100);
  SetNumber(wf, "prpSpeedRemaining", f.speedRemaining * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
  SetNumber(wf, "prpSpeedAchieved", f.speedAchieved * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
  SetNumber(wf, "prpCruiseEfficiency", cruise_efficiency * 100);
}

bool Edited(DataField::DataAccessKind_t mode) { return mode == DataField::daPut || mode == DataField::daChange; }

void OnMacCreadyData(DataField* sender, DataField::DataAccessKind_t mode) {
  if (Edited(mode)) {
    // The field is in the user's lift unit, MACCREADY is not, hence the division here and the
    // multiplication in RefreshCalculator.
    CheckSetMACCREADY(sender->GetAsFloat() / LIFTMODIFY);
    RefreshCalculator();
  } else if (mode == DataField::daSpecial) {
    const Records r;
    // Without circling time there is no mean climb, and the division below would be by zero. A
    // climb of 600 in 300 seconds sets 2.
    if (r.calc->timeCircling <= 0) return;
    CheckSetMACCREADY(r.calc->TotalHeightClimb / r.calc->timeCircling);
    RefreshCalculator();
  }
}

void OnRangeData(DataField* sender, DataField::DataAccessKind_t mode) {
  if (Edited(mode)) {
    const double range = sender->GetAsFloat() / 100;
    // A difference of up to 0.01 counts as no change: Range 0.503 against 50 in the field leaves
    // the targets alone.
    if (std::fabs(Range - range) <= 0.01) return;
    Range = range;
    AdjustAATTargets(Range);
    RefreshCalculator();
  } else if (mode == DataField::daSpecial && AATEnabled) {
    OptimiseTaskRange(Range);
    RefreshCalculator();
  }
}

void OnCruiseEfficiencyData(DataField* sender, DataField::DataAccessKind_t mode) {
  if (Edited(mode)) {
    CRUISE_EFFICIENCY = cruise_efficiency = sender->GetAsFloat() / 100;
  } else if (mode == DataField::daSpecial) {
    const double before = cruise_efficiency;
    Records r;
    // The efficiency is worked out from the flight only when airborne on a started task and not on
    // a final glide with height to spare; otherwise the field returns to the current setting.
    if (!r.calc->Flying || r.calc->TaskStartTime <= 0 || (r.calc->FinalGlide && r.calc->TaskAltitudeDifference > 0)) {
      cruise_efficiency = CRUISE_EFFICIENCY;
    } else {
      CRUISE_EFFICIENCY = cruise_efficiency = EffectiveCruiseEfficiency(r.basic.get(), r.calc.get());
    }
    if (std::fabs(cruise_efficiency - before) > 0.01) RefreshCalculator();
  }
}

void OnOKClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}
void OnCancelClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrCancel);
}
void OnOptimiseClicked(WndButton*) {
  if (!AATEnabled) return;
  OptimiseTaskRange(Range);
  RefreshCalculator();
}
void OnTargetClicked(WndButton*) {
  if (wf == nullptr) return;
  wf->Hide();
  dlgTarget(-1);
  // Single targets may have been moved in the target dialog, so the common range is read anew. The
  // argument 2 lies outside the offsets' -1 to 1.
  Range = AdjustAATTargets(2);
  RefreshCalculator();
  wf->Show();
}

const CallBackTableEntry_t CallBackTable[] = {
    DataAccessCallbackEntry(OnMacCreadyData), DataAccessCallbackEntry(OnRangeData),
    ClickNotifyCallbackEntry(OnOKClicked),    ClickNotifyCallbackEntry(OnCancelClicked),
    ClickNotifyCallbackEntry(OnOptimiseClicked), ClickNotifyCallbackEntry(OnTargetClicked),
    DataAccessCallbackEntry(OnCruiseEfficiencyData), EndCallBackEntry(),
};

// Under LockFlightData: the estimated task time less the assigned time and
// five minutes, in minutes.
double EstimateError() {
  double seconds = CALCULATED_INFO.TaskTimeToGo;
  // Time already flown counts only after the start: 7200 seconds to go and 3600 since the start
  // make 180 minutes, and against 170 assigned the error is 5.
  if (CALCULATED_INFO.TaskStartTime > 0 && CALCULATED_INFO.Flying && ActiveTaskPoint > 0)
    seconds += GPS_INFO.Time - CALCULATED_INFO.TaskStartTime;
  // The cap of one day keeps the error bounded when the time to go is huge.
  return std::min(1440.0, seconds / 60) - AATTaskLength - 5;
}

// The order matters: the estimate reads figures that the refreshes derive from the targets just
// set. The caller holds both locks.
double Apply(double r) {
  AdjustAATTargets(r);
  RefreshTask();
  RefreshTaskStatistics();
  return EstimateError();
}

}  // namespace

int OptimiseTaskRange(double& range) {
  // Flight data first, then the task. Holding both keeps new flight data from shifting the error
  // between two steps, which would spoil the slope.
  ScopeLock flight(CritSec_FlightData);
  CScopeLock task(LockTaskData, UnlockTaskData);
  TargetDialogOpen = true;
  constexpr int kMaxSteps = 26;
  double r = std::clamp(range, -1.0, 1.0);
  double e = Apply(r);
  int steps = 1;
  // The first step has no earlier estimate to compare with, so it uses a small fixed slope: an
  // error of 20 minutes moves the offset by -0.02.
  double rPrev = 0, ePrev = 0, slope = 0.001;  // offset per minute
  for (;;) {
    if (steps > 1) {
      // An unchanged error, as when the offset is stuck at -1 or 1, gives no slope and would
      // divide by nearly zero.
      if (std::fabs(e - ePrev) <= 0.01) break;
      slope = (r - rPrev) / (e - ePrev);
      // The search relies on a larger offset making the task longer; when the last step shows
      // otherwise, it stops where it is.
      if (slope <= 0) break;
      slope = std::min(slope, 0.5);
    }
    if (std::fabs(e) <= 0.25 || steps >= kMaxSteps) break;
    rPrev = r;
    ePrev = e;
    // If -0.02 brought the error from 20 to 18, the slope is 0.01 per minute and the next offset
    // is -0.02 - 0.18 = -0.2.
    r = std::clamp(r - slope * e, -1.0, 1.0);
    e = Apply(r);
    ++steps;
  }
  Apply(r);
  range = r;
  TargetDialogOpen = false;
  return steps;
}

void dlgTaskCalculatorShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_TASKCALCULATOR);
  if (wf == nullptr) return;
  // Saved before any callback can run, since edits act on the global values at once.
  const double savedMacCready = MACCREADY;
  const double savedEfficiency = CRUISE_EFFICIENCY;
  {
    Records r;
    emc = EffectiveMacCready(r.basic.get(), r.calc.get());
  }
  cruise_efficiency = CRUISE_EFFICIENCY;
  Range = AdjustAATTargets(2);
  // The limits in the lift unit: 0 to 10 m/s.
  if (DataField* f = taskdlg::Field(wf, "prpMacCready")) {
    f->SetMin(0.0);
    f->SetMax(10 * LIFTMODIFY);
    // A lift unit with a large factor gets coarser steps: a factor of 197 makes the maximum 1970
    // with a step of 10.
    if (LIFTMODIFY > 10) f->SetStep(10.0);
  }
  RefreshCalculator();
  ShowIf(wf, "Optimise", AATEnabled && NextPointValid());
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    ShowIf(wf, "Target", ValidTaskPoint(ActiveTaskPoint));
  }
  // Any result other than cancel keeps the values, which are already in force.
  if (wf->ShowModal() == mrCancel) {
    CheckSetMACCREADY(savedMacCready);
    CRUISE_EFFICIENCY = savedEfficiency;
  }
  taskdlg::DestroyForm(wf);
}
