// The area target dialog: the target of one area turnpoint placed by range
// and radial, by keys, or by dragging it on the map beside the dialog (the
// map's target pan), with the effect on the task time and speeds.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "calc/DisplayLink.h"
#include "calc/task/AssignedAreas.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/SectorTests.h"
#include "calc/task/Task.h"
#include "calc/task/TaskStatistics.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Units.h"
#include "dialogs/TaskDialogTools.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/AppHooks.h"
#include "ui/DialogHooks.h"

namespace {

using taskdlg::SetNumber;
using taskdlg::ShowIf;

// The callbacks get no context of their own, so the form and the values being edited live here.
// target_point, Range and Radial mirror the offsets of one task point: RefreshTargetPoint loads
// them, the field callbacks and MoveTarget write them back under LockTaskData, and MarkModified
// then makes the next timer tick recalculate and redraw.
WndForm* wf = nullptr;
WndButton* btnMove = nullptr;
int target_point = 0;
// A fraction from -1 to 1 that prpRange shows times 100, so 50 in the field is 0.5 here.
double Range = 0;
double Radial = 0;
bool TargetMoveMode = false;
unsigned dlgSize = 0;

// Where the aircraft is, from copies of the flight records.
struct Aircraft {
  double latitude = 0, longitude = 0, altitude = 0;
  bool inSector = false;
};

// Takes and drops the flight data lock by itself. Callers fetch the copy before they take
// LockTaskData, since flight data comes first in the lock order.
Aircraft CurrentAircraft() {
  ScopeLock lock(CritSec_FlightData);
  return {GPS_INFO.Latitude, GPS_INFO.Longitude, GPS_INFO.Altitude, CALCULATED_INFO.IsInSector};
}

// Called with LockTaskData held. TargetModified is the flag OnTimerNotify polls, so a change made
// without it would not reach the displayed figures.
void MarkModified() {
  TaskModified = true;
  TargetModified = true;
}

// Under LockTaskData: the target of point t may be placed.
bool Movable(int t) {
  // With points 0 to 3 and point 2 active, only 2 passes: 0 is the start, 1 is behind the aircraft
  // and 3 has no point after it.
  return AATEnabled && t > 0 && ValidTaskPoint(t) && ValidTaskPoint(t + 1) && t >= ActiveTaskPoint;
}

// Must be entered without LockTaskData, because the statistics refresh takes the flight data lock
// before the task lock. The fields are filled from Range and Radial, not from the task, so those
// two have to be current.
void RefreshCalculator() {
  RefreshTask();
  RefreshTaskStatistics();
  bool canMove;
  bool locked = false;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    target_point = std::max(target_point, ActiveTaskPoint);
    // Movable's test against the active point is already met here by the max above.
    canMove = AATEnabled && target_point > 0 && ValidTaskPoint(target_point + 1);
    if (ValidTaskPoint(target_point)) locked = Task[target_point].AATTargetLocked;
  }
  ShowIf(wf, "btnMove", canMove);
  // Move mode hides the OK button and the point field, so it has to end when the point can no
  // longer be moved, or they would stay hidden.
  if (!canMove) TargetMoveMode = false;
  const bool fields = canMove && !TargetMoveMode;
  ShowIf(wf, "prpRange", fields);
  ShowIf(wf, "prpRadial", fields);
  ShowIf(wf, "prpAATTargetLocked", fields);
  SetNumber(wf, "prpRange", Range * 100);
  SetNumber(wf, "prpRadial", Radial);
  if (DataField* f = taskdlg::Field(wf, "prpAATTargetLocked")) {
    f->Set(locked);
    taskdlg::Property(wf, "prpAATTargetLocked")->RefreshDisplay();
  }
  ShowIf(wf, "prpTaskPoint", !TargetMoveMode);
  ShowIf(wf, "btnOK", !TargetMoveMode);

  const taskdlg::TaskFigures figures = taskdlg::CurrentTaskFigures();
  SetNumber(wf, "prpAATEst", figures.estimateMin);
  // Positive when the task would take longer than assigned: an estimate of 190 for a 180 minute
  // task shows 10.
  SetNumber(wf, "prpAATDelta", figures.estimateMin - AATTaskLength);
  ShowIf(wf, "prpAATDelta", AATEnabled);
  SetNumber(wf, "prpSpeedRemaining", figures.speedRemaining * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
  SetNumber(wf, "prpSpeedAchieved", figures.speedAchieved * TASKSPEEDMODIFY, Units::GetTaskSpeedName());
}

void RefreshTargetPoint() {
  bool valid;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The task may have advanced since the point was chosen, so a passed point gives way to the
    // active one before its offsets are loaded. An invalid point loads as 0 and 0.
    target_point = std::max(target_point, ActiveTaskPoint);
    valid = ValidTaskPoint(target_point);
    Range = valid ? Task[target_point].AATTargetOffsetRadius : 0;
    Radial = valid ? Task[target_point].AATTargetOffsetRadial : 0;
  }
  if (valid) MapWindow::SetTargetPan(true, target_point, dlgSize);
  RefreshCalculator();
}

// Places the target of target_point at the position, when it lies inside
// the point's area.
void MoveTarget(double longitude, double latitude) {
  // Longitude comes first in this method's parameters, while DistanceBearing takes latitude first.
  const Aircraft aircraft = CurrentAircraft();
  CScopeLock lock(LockTaskData, UnlockTaskData);
  const int t = target_point;
  // A refused position changes nothing, neither the task nor Range and Radial, so the target stays
  // where it was.
  if (!Movable(t) || !InAATTurnSector(longitude, latitude, t, aircraft.altitude)) return;
  TASK_POINT& point = Task[t];
  if (aircraft.inSector && t == ActiveTaskPoint) {
    // Inside the area the target stays ahead of the aircraft.
    double course = 0, d = 0, b = 0;
    // The course runs from the previous point's target to the aircraft; t - 1 is a valid index
    // because Movable requires t > 0.
    DistanceBearing(Task[t - 1].AATTargetLat, Task[t - 1].AATTargetLon, aircraft.latitude, aircraft.longitude,
                    nullptr, &course);
    DistanceBearing(aircraft.latitude, aircraft.longitude, latitude, longitude, &d, &b);
    // The radial is measured from that course: course 350 and bearing 10 give 20, which is
    // accepted, while bearing 100 gives 110 and is refused as behind the aircraft.
    const double radial = AngleLimit180(b - course);
    if (std::fabs(radial) >= 90) return;
    point.AATTargetLat = latitude;
    point.AATTargetLon = longitude;
    point.AATTargetOffsetRadial = Radial = radial;
    Range = std::clamp(FindInsideAATSectorRange(aircraft.latitude, aircraft.longitude, t, b, d), -1.0, 1.0);
    point.AATTargetOffsetRadius = Range;
    MarkModified();
    return;
  }
  const WAYPOINT& wp = WayPointList[point.Index];
  double d = 0, b = 0;
  DistanceBearing(wp.Latitude, wp.Longitude, latitude, longitude, &d, &b);
  double radial = AngleLimit180(b - point.Bisector);
  double range = 0;
  // An area of no size leaves the target on its waypoint: offset 0.
  if (point.AATType == 1) {
    // A sector's radius is spread over the whole -1 to 1: with radius 10000 a distance of 0 gives
    // -1, 5000 gives 0 and 7500 gives 0.5.
    if (point.AATSectorRadius > 0) range = std::fabs(d) / point.AATSectorRadius * 2 - 1;
  } else {
    // In a circle the radial is kept within 90 degrees of the bisector and the sign of the range
    // picks the half. Radial 120 at 3000 becomes -60 at -3000, which is range -0.6 for a radius of
    // 5000.
    if (std::fabs(radial) > 90) {
      d = -d;
      radial = AngleLimit180(radial + 180);
    }
    if (point.AATCircleRadius > 0) range = d / point.AATCircleRadius;
  }
  // The position is stored as given, together with the offsets that describe it, so both forms
  // have to be written in the same locked step.
  point.AATTargetLat = latitude;
  point.AATTargetLon = longitude;
  Range = std::clamp(range, -1.0, 1.0);
  Radial = radial;
  point.AATTargetOffsetRadius = Range;
  point.AATTargetOffsetRadial = Radial;
  MarkModified();
}

// Returns 1 for a key it has used, even when the point is invalid or MoveTarget refuses the place,
// and 0 to leave the key to others. The first four codes work in either mode, the second four only
// in move mode.
int FormKeyDown(WndForm*, unsigned key) {
  double screenBearing;
  switch (key) {
    case 50: screenBearing = 0; break;
    case 51: screenBearing = 180; break;
    case 54: screenBearing = 270; break;
    case 55: screenBearing = 90; break;
    default:
      if (!TargetMoveMode) return 0;
      switch (key) {
        case 103: screenBearing = 0; break;
        case 105: screenBearing = 270; break;
        case 106: screenBearing = 90; break;
        case 108: screenBearing = 180; break;
        default: return 0;
      }
  }
  double latitude = 0, longitude = 0;
  {
    // The block ends before MoveTarget is called, because that method takes the flight data lock
    // first and then this one.
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (!ValidTaskPoint(target_point)) return 1;
    const TASK_POINT& point = Task[target_point];
    const double radius = point.AATType == 1 ? point.AATSectorRadius : point.AATCircleRadius;
    // One key press moves a twentieth of the radius but at least 500: radius 20000 steps 1000,
    // radius 5000 steps 500.
    const double step = std::max(500.0, radius / 20);
    // Turns a direction on the screen into one on the ground: right (90) on a map turned by 300 is
    // 390, thus bearing 30.
    const double bearing = AngleLimit360(screenBearing + MapWindow::DisplayAngle);
    FindLatitudeLongitude(point.AATTargetLat, point.AATTargetLon, bearing, step, &latitude, &longitude);
  }
  MoveTarget(longitude, latitude);
  return 1;
}

// The callbacks that edit the target only raise TargetModified; the costly recalculation happens
// here, so several edits within one tick share one refresh.
void OnTimerNotify(WndForm*) {
  double longitude = 0, latitude = 0;
  if (MapWindow::TargetMoved(longitude, latitude)) MoveTarget(longitude, latitude);
  if (TargetModified) {
    RefreshCalculator();
    TargetModified = false;
  }
}

bool Edited(DataField::DataAccessKind_t mode) { return mode == DataField::daPut || mode == DataField::daChange; }

void OnTaskPointData(DataField* sender, DataField::DataAccessKind_t mode) {
  if (!Edited(mode)) return;
  const int point = std::max(sender->GetAsInteger(), ActiveTaskPoint);
  // Choosing the same point again would reload the offsets and restart the pan for nothing.
  if (point == target_point) return;
  target_point = point;
  RefreshTargetPoint();
}

void OnRangeData(DataField* sender, DataField::DataAccessKind_t mode) {
  if (!Edited(mode) || target_point < ActiveTaskPoint) return;
  const double range = std::clamp(sender->GetAsFloat() / 100, -1.0, 1.0);
  if (range == Range) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(target_point)) return;
  Range = range;
  Task[target_point].AATTargetOffsetRadius = Range;
  MarkModified();
}

void OnRadialData(DataField* sender, DataField::DataAccessKind_t mode) {
  if (!Edited(mode) || target_point < ActiveTaskPoint) return;
  double radial = sender->GetAsFloat();
  // Read before LockTaskData is taken, to keep the lock order.
  const bool inSector = CurrentAircraft().inSector;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(target_point)) return;
  bool modified = false;
  if (std::fabs(radial) > 90) {
    if (target_point == ActiveTaskPoint && inSector) {
      // Inside the active area the target may not lie behind the aircraft, so the radial stops at
      // the side it was on: -130 becomes -90.
      radial = std::copysign(90.0, radial);
    } else {
      // Past the side of the area: the other half, the range reversed.
      radial = AngleLimit180(radial + 180);
      // Radial 120 with range 0.4 turns into -60 with -0.4. The range field is not redrawn here;
      // the timer's refresh does that through TargetModified.
      Range = -Range;
      Task[target_point].AATTargetOffsetRadius = Range;
    }
    modified = true;
    sender->Set(radial);
    if (WndProperty* p = taskdlg::Property(wf, "prpRadial")) p->RefreshDisplay();
  }
  if (radial != Radial) {
    Radial = radial;
    Task[target_point].AATTargetOffsetRadial = Radial;
    modified = true;
  }
  if (modified) MarkModified();
}

void OnLockedData(DataField* sender, DataField::DataAccessKind_t mode) {
  if (!Edited(mode)) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (!ValidTaskPoint(target_point)) return;
  const bool locked = sender->GetAsBoolean();
  if (locked == Task[target_point].AATTargetLocked) return;
  Task[target_point].AATTargetLocked = locked;
  MarkModified();
}

void OnOKClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// RefreshCalculator swaps the fields and the OK button out or in, according to the mode just set.
void OnMoveClicked(WndButton* button) {
  TargetMoveMode = !TargetMoveMode;
  if (button != nullptr) button->SetCaption(ZVGetText(TargetMoveMode ? "Cursor" : "Move"));
  RefreshCalculator();
}

const CallBackTableEntry_t CallBackTable[] = {
    DataAccessCallbackEntry(OnTaskPointData), DataAccessCallbackEntry(OnRangeData),
    DataAccessCallbackEntry(OnRadialData),    DataAccessCallbackEntry(OnLockedData),
    ClickNotifyCallbackEntry(OnOKClicked),    ClickNotifyCallbackEntry(OnMoveClicked),
    EndCallBackEntry(),
};

}  // namespace

// Runs modally and returns once the dialog is closed. -1 stands for the active point; an invalid
// point returns before anything is opened or changed.
void dlgTarget(int TaskPoint) {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    const int point = TaskPoint == -1 ? ActiveTaskPoint : TaskPoint;
    if (!ValidTaskPoint(point)) return;
    target_point = point;
  }
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_TARGET_L : IDR_XML_TARGET_P);
  if (wf == nullptr) return;
  // Raised only after the form has loaded, so the early returns above leave nothing to undo.
  TargetDialogOpen = true;
  TargetMoveMode = false;
  if (ScreenLandscape) {
    const SingleWindow* main = FormsMainWindow();
    const int width = main != nullptr ? main->GetWidth() : MainWindowSize().cx;
    // Puts the form at the right edge: a form 300 wide in a window of 800 starts at 500. The map
    // pan gets the form's width in landscape and its height in portrait.
    wf->SetLeft(width - wf->GetWidth());
    dlgSize = wf->GetWidth();
  } else {
    dlgSize = wf->GetHeight();
  }
  wf->SetKeyDownNotify(FormKeyDown);
  btnMove = dynamic_cast<WndButton*>(wf->FindByName("btnMove"));

  if (DataField* f = taskdlg::Field(wf, "prpTaskPoint")) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k = 0; k < MAXTASKPOINTS; ++k) {
      if (!ValidTaskPoint(k)) {
        // The list is set by point number, which matches the entry's index only when no point
        // before it is missing. A gap at or before the chosen point therefore falls back to 0.
        if (k <= target_point) target_point = 0;
        continue;
      }
      char name[96];
      CopyTruncateStringUTF8(name, sizeof name, WayPointList[Task[k].Index].Name, 20);
      char entry[112];
      std::snprintf(entry, sizeof entry, "%d %s", k, name);
      f->addEnumText(entry);
    }
    f->Set(target_point);
    taskdlg::Property(wf, "prpTaskPoint")->RefreshDisplay();
  }

  // Loads the offsets and starts the pan before the timer runs, so the first tick finds valid
  // values.
  RefreshTargetPoint();
  wf->SetTimerNotify(OnTimerNotify);
  wf->Timer::Schedule(500);
  wf->ShowModal();
  // The timer callback works through wf, so it is detached and cancelled before the form is
  // destroyed.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  MapWindow::SetTargetPan(false, 0, 0);
  TargetDialogOpen = false;
  btnMove = nullptr;
  taskdlg::DestroyForm(wf);
}
