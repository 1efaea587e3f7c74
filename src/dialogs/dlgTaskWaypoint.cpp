// The task point dialog: the settings of the start, of a turnpoint (the
// task's sector or the point's own area) or of the finish, and the edits of
// the point: another waypoint, remove, earlier or later, move on the map.
// Changes reach the task on each live change and when the form closes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskEdit.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/TaskDialogTools.h"
#include "dialogs/dlgWayPointDetails.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "logger/Logger.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/DialogHooks.h"

namespace {

using taskdlg::Field;
using taskdlg::GetInteger;
using taskdlg::GetNumber;
using taskdlg::SetNumber;
using taskdlg::ShowIf;

// Form of the open dialog, which the helpers and handlers below reach directly, so only one such
// dialog can be open at a time.
WndForm* wf = nullptr;
// Slot in Task being edited. It stays the same while the form is open, even when the edit buttons
// put another point into that slot.
int twItemIndex = 0;
// 0 is the start and 2 the finish; any other value is treated as a turnpoint.
int twType = 0;
// The four frames are looked up by name in the loaded form. Each may be null when the layout lacks
// it, and all are cleared when the form closes.
WindowControl* wStart = nullptr;
WindowControl* wTurnpoint = nullptr;
WindowControl* wAATTurnpoint = nullptr;
WindowControl* wFinish = nullptr;
// The fields hold the task's values: read back only from then on (the
// picture may be painted while the form is still being filled).
bool filled = false;

bool Paraglider() { return AircraftCategory == umParaglider; }
// Guards each access to Task[twItemIndex] that could run with an index outside the array.
bool SlotInTask() { return twItemIndex >= 0 && twItemIndex < MAXTASKPOINTS; }

// Distances shown in the user's unit to 1/20 of it.
double ShownDistance(double metres) { return std::round(metres * DISTANCEMODIFY * 20) / 20; }

// The position of a text is the value stored for it, so the order of texts must not change.
// addEntries is true only on the first fill; passing it again would append the same entries a
// second time.
void SetEnum(const char* name, std::initializer_list<const char*> texts, int value, bool addEntries) {
  DataField* f = Field(wf, name);
  if (f == nullptr) return;
  if (addEntries) {
    for (const char* t : texts) f->addEnumText(t);
  }
  f->Set(value);
  taskdlg::Property(wf, name)->RefreshDisplay();
}

void SetBool(const char* name, bool value) {
  if (DataField* f = Field(wf, name)) {
    f->Set(value);
    taskdlg::Property(wf, name)->RefreshDisplay();
  }
}

// A stored distance that changes only when its shown value was edited.
bool ReadDistance(const char* name, double& stored, bool wholeMetres) {
  // The factor is a divisor below, so a missing field or a factor that is not positive leaves the
  // stored value alone.
  if (Field(wf, name) == nullptr || DISTANCEMODIFY <= 0) return false;
  const double shown = GetNumber(wf, name, 0);
  // Comparing the rounded values keeps an untouched distance exact. With a factor of 0.001, 1234 m
  // shows as 1.25; without this test, closing the form would turn it into 1250 m.
  if (shown == ShownDistance(stored)) return false;
  const double metres = shown / DISTANCEMODIFY;
  // With a factor of 0.00054, an entered 0.5 is 925.93 m, kept as 926 when whole metres are asked
  // for.
  const double value = wholeMetres ? std::round(metres) : metres;
  if (value == stored) return false;
  stored = value;
  return true;
}

template <class T>
bool ReadInt(const char* name, T& stored) {
  if (Field(wf, name) == nullptr) return false;
  // The stored value is also the fallback, so a field that gives no number counts as unchanged.
  const T value = static_cast<T>(GetInteger(wf, name, static_cast<int>(stored)));
  if (value == stored) return false;
  stored = value;
  return true;
}

bool ReadBool(const char* name, bool& stored) {
  if (Field(wf, name) == nullptr) return false;
  const bool value = taskdlg::GetBoolean(wf, name, stored);
  if (value == stored) return false;
  stored = value;
  return true;
}

// The point's own area values.
void SetWaypointValues(bool addEntries) {
  // The point is copied under the task lock and the fields are filled from the copy, so the lock
  // is not held while controls redraw.
  if (!SlotInTask()) return;
  TASK_POINT p;
  bool optimise;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    p = Task[twItemIndex];
    optimise = DoOptimizeRoute();
  }
  if (DataField* f = Field(wf, "prpAATType")) {
    if (addEntries) {
      f->addEnumText(MsgToken(210));
      f->addEnumText(MsgToken(590));
      // Types 2 and 3 are offered only while the route is optimised. They come last so that entry
      // numbers still match AATType; the list is built once, on the first fill.
      if (optimise) {
        f->addEnumText(MsgToken(2175));
        f->addEnumText(MsgToken(2189));
      }
    }
    f->Set(p.AATType);
    taskdlg::Property(wf, "prpAATType")->RefreshDisplay();
  }
  // Types 0 and 3 share the circle frame, type 1 has the sector and type 2 the cone.
  ShowIf(wf, "frmCircle", p.AATType == 0 || p.AATType == 3);
  ShowIf(wf, "frmSector", p.AATType == 1);
  ShowIf(wf, "frmCone", p.AATType == 2);
  SetNumber(wf, "prpAATCircleRadius", ShownDistance(p.AATCircleRadius), Units::GetDistanceName());
  SetEnum("prpOutCircle", {MsgToken(2145), MsgToken(2146)}, p.OutCircle ? 1 : 0, addEntries);
  ShowIf(wf, "prpOutCircle", optimise);
  SetNumber(wf, "prpAATSectorRadius", ShownDistance(p.AATSectorRadius), Units::GetDistanceName());
  SetNumber(wf, "prpAATStartRadial", p.AATStartRadial);
  SetNumber(wf, "prpAATFinishRadial", p.AATFinishRadial);
  SetNumber(wf, "prpConeSlope", p.PGConeSlope);
  SetNumber(wf, "prpConeBase", p.PGConeBase * ALTITUDEMODIFY, Units::GetAltitudeName());
  SetNumber(wf, "prpConeRadius", ShownDistance(p.PGConeBaseRadius), Units::GetDistanceName());
}

void GetWaypointValues() {
  // Writes the area fields into the task slot under the lock and sets TaskModified only if
  // something differs. Without an area task those fields do not apply, so they are not read.
  if (!filled || !AATEnabled || !SlotInTask()) return;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  TASK_POINT& p = Task[twItemIndex];
  bool changed = ReadInt("prpAATType", p.AATType);
  changed |= ReadDistance("prpAATCircleRadius", p.AATCircleRadius, true);
  changed |= ReadDistance("prpAATSectorRadius", p.AATSectorRadius, true);
  for (const auto& [name, radial] : {std::pair{"prpAATStartRadial", &p.AATStartRadial},
                                     std::pair{"prpAATFinishRadial", &p.AATFinishRadial}}) {
    if (Field(wf, name) == nullptr) continue;
    // Both sides are rounded to whole degrees: a stored 44.6 and a shown 45 count as equal, and
    // the 44.6 is kept.
    const double v = std::round(GetNumber(wf, name, *radial));
    if (v != std::round(*radial)) {
      *radial = v;
      changed = true;
    }
  }
  if (Field(wf, "prpOutCircle") != nullptr) {
    const bool out = GetInteger(wf, "prpOutCircle", p.OutCircle ? 1 : 0) != 0;
    if (out != p.OutCircle) {
      p.OutCircle = out;
      changed = true;
    }
  }
  if (Field(wf, "prpConeSlope") != nullptr) {
    const double v = GetNumber(wf, "prpConeSlope", p.PGConeSlope);
    if (v != p.PGConeSlope) {
      p.PGConeSlope = v;
      changed = true;
    }
  }
  if (Field(wf, "prpConeBase") != nullptr && ALTITUDEMODIFY > 0) {
    const double v = GetNumber(wf, "prpConeBase", 0);
    // Compared with the same product that SetWaypointValues put in the field, so the stored base
    // is converted back only after an edit.
    if (v != p.PGConeBase * ALTITUDEMODIFY) {
      p.PGConeBase = v / ALTITUDEMODIFY;
      changed = true;
    }
  }
  changed |= ReadDistance("prpConeRadius", p.PGConeBaseRadius, false);
  if (changed) TaskModified = true;
}

void ShowFrames() {
  if (wStart) twType == 0 ? wStart->Show() : wStart->Hide();
  if (wFinish) twType == 2 ? wFinish->Show() : wFinish->Hide();
  // At most one of the four frames is visible: start, finish, or one of the two turnpoint frames,
  // chosen by AATEnabled.
  const bool turnpoint = twType != 0 && twType != 2;
  if (wAATTurnpoint) turnpoint && AATEnabled ? wAATTurnpoint->Show() : wAATTurnpoint->Hide();
  if (wTurnpoint) turnpoint && !AATEnabled ? wTurnpoint->Show() : wTurnpoint->Hide();
}

// Fills the task-wide fields and decides which of them are visible. It runs again after each live
// change, since AATEnabled and the multiple start setting decide what is shown.
void SetValues(bool addEntries) {
  // With the paraglider's route optimiser on, area mode is forced, so its switch and the minimum
  // time are hidden.
  const bool pgOptimiser = Paraglider() && PGOptimizeRoute;
  if (pgOptimiser) AATEnabled = true;
  SetEnum("prpTaskStartLine", {MsgToken(210), MsgToken(393), MsgToken(274)}, StartLine, addEntries);
  SetNumber(wf, "prpTaskStartRadius", ShownDistance(StartRadius), Units::GetDistanceName());
  SetBool("prpEnableMultipleStartPoints", EnableMultipleStartPoints);
  ShowIf(wf, "prpEnableMultipleStartPoints", !Paraglider());
  SetBool("prpAATEnabled", AATEnabled);
  ShowIf(wf, "prpAATEnabled", !pgOptimiser);
  SetNumber(wf, "prpMinTime", AATTaskLength);
  ShowIf(wf, "prpMinTime", AATEnabled && !pgOptimiser);
  SetEnum("prpAutoAdvance", {MsgToken(418), MsgToken(897), MsgToken(97), MsgToken(96), MsgToken(1798)},
          AutoAdvance, addEntries);
  SetEnum("prpTaskFAISector", {MsgToken(210), MsgToken(274), ZVGetText("DAe 0.5/10"), MsgToken(393)}, SectorType,
          addEntries);
  SetNumber(wf, "prpTaskSectorRadius", ShownDistance(SectorRadius), Units::GetDistanceName());
  ShowIf(wf, "prpTaskSectorRadius", !AATEnabled);
  // A paraglider's task ends in a goal: a goal cylinder or a goal line.
  if (Paraglider())
    SetEnum("prpTaskFinishLine", {MsgToken(1952), MsgToken(1953), MsgToken(274)}, FinishLine, addEntries);
  else
    SetEnum("prpTaskFinishLine", {MsgToken(210), MsgToken(393), MsgToken(274)}, FinishLine, addEntries);
  SetNumber(wf, "prpTaskFinishRadius", ShownDistance(FinishRadius), Units::GetDistanceName());
  ShowIf(wf, "EditStartPoints", EnableMultipleStartPoints && !Paraglider());
  ShowFrames();
}

// The task-wide values back; the flight data lock first, for the area
// task's time to go.
void ReadValues() {
  if (!filled) return;
  ScopeLock flight(CritSec_FlightData);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  bool changed = ReadBool("prpEnableMultipleStartPoints", EnableMultipleStartPoints);
  changed |= ReadBool("prpAATEnabled", AATEnabled);
  // Overrides what was just read from the switch: an optimised route keeps area mode on.
  if (DoOptimizeRoute()) AATEnabled = true;
  changed |= ReadInt("prpTaskFinishLine", FinishLine);
  changed |= ReadInt("prpTaskStartLine", StartLine);
  changed |= ReadInt("prpTaskFAISector", SectorType);
  changed |= ReadInt("prpAutoAdvance", AutoAdvance);
  changed |= ReadDistance("prpTaskFinishRadius", FinishRadius, false);
  changed |= ReadDistance("prpTaskStartRadius", StartRadius, false);
  changed |= ReadDistance("prpTaskSectorRadius", SectorRadius, true);
  if (Field(wf, "prpMinTime") != nullptr) {
    // Whole minutes; the time to go below is in seconds, so 180 minutes become 10800.
    const double minutes = std::round(GetNumber(wf, "prpMinTime", AATTaskLength));
    if (minutes != AATTaskLength) {
      AATTaskLength = minutes;
      changed = true;
    }
  }
  if (changed) {
    TaskModified = true;
    CALCULATED_INFO.AATTimeToGo = AATTaskLength * 60;
  }
}

void SetCaption() {
  char caption[128];
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The range test must come first, as the slot is used as an array index below. A slot without
    // a valid point gets a general caption.
    if (!SlotInTask() || !ValidTaskPoint(twItemIndex)) {
      CopyTruncateString(caption, sizeof caption, MsgToken(9));
    } else {
      const WAYPOINT& wp = WayPointList[Task[twItemIndex].Index];
      const unsigned label = twType == 0 ? 657 : twType == 2 ? 299 : 749;
      char landable[8] = "";
      // Only the first byte of the message is printed, so the mark works only for a message that
      // begins with a one-byte character.
      if (wp.Flags & (AIRPORT | LANDPOINT)) std::snprintf(landable, sizeof landable, " [%c]", MsgToken(1238)[0]);
      std::snprintf(caption, sizeof caption, "%s: %s%s", MsgToken(label), wp.Name, landable);
    }
  }
  wf->SetCaption(caption);
}

void OnAATEnabled(DataField*, DataField::DataAccessKind_t mode) {
  // Other access kinds are ignored; only a new value needs to go through the task.
  if (mode != DataField::daPut && mode != DataField::daChange) return;
  // The order matters: ReadValues takes over the area switch, SetValues shows the matching frames,
  // and GetWaypointValues then reads the area fields only if the switch is now on. The last fill
  // shows the values as stored.
  ReadValues();
  SetValues(false);
  GetWaypointValues();
  SetWaypointValues(false);
  RefreshTask();
}

// Painting also stores the fields, so the picture shows the values as edited. Until filled is set
// both reads return at once, and a half-filled form cannot overwrite the task.
void OnTaskPointPicto(WindowControl* sender, ZVSurface& surface) {
  ReadValues();
  GetWaypointValues();
  RefreshTask();
  const PixelRect rc{0, 0, sender->GetWidth(), sender->GetHeight()};
  MapWindow::DrawWaypointPictoBg(surface, rc);
  MapWindow::DrawTaskPicto(surface, twItemIndex, rc, 2000);
}

void OnCloseClicked(WndButton*) { wf->SetModalResult(mrOK); }

void OnSelectClicked(WndButton*) {
  const int chosen = dlgWayPointSelect(0, 90, -1, 0);
  // A negative result means that no waypoint was chosen.
  if (chosen < 0 || !SlotInTask()) return;
  SelectedWaypoint = chosen;
  int current;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    current = Task[twItemIndex].Index;
  }
  // The pilot is asked with no lock held.
  if (chosen != current && CheckDeclaration()) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Checked again under the lock, because the list may have changed while the pilot was being
    // asked.
    if (chosen < static_cast<int>(WayPointList.size())) {
      // The reset comes before the new values so that it cannot overwrite them. The cone base
      // starts at the new waypoint's altitude.
      ResetTaskWaypoint(twItemIndex);
      Task[twItemIndex].Index = chosen;
      Task[twItemIndex].PGConeBase = WayPointList[chosen].Altitude;
      TaskModified = true;
    }
  }
  SetCaption();
}

void OnRemoveClicked(WndButton*) {
  // The edit asks and locks itself; the active point moves back only when a
  // point went.
  if (RemoveTaskPoint(twItemIndex)) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // With point 3 active, removing point 1 makes 2 active, while removing point 4 leaves 3.
    // Removing point 0 while it is active gives -1, the lowest value allowed here.
    if (ActiveTaskPoint >= twItemIndex) ActiveTaskPoint = std::max(-1, ActiveTaskPoint - 1);
  }
  // The closing form still writes its fields into this slot. Reloading them first keeps the
  // removed point's area from landing on the point that now sits there.
  SetWaypointValues(false);
  wf->SetModalResult(mrOK);
}

void OnMoveBeforeClicked(WndButton*) {
  // Moving earlier passes the slot before, moving later the point's own slot: for point 3 that is
  // 2 here and 3 in OnMoveAfterClicked.
  SwapWaypoint(twItemIndex - 1);
  SetWaypointValues(false);
  wf->SetModalResult(mrOK);
}

void OnMoveAfterClicked(WndButton*) {
  SwapWaypoint(twItemIndex);
  // Reloads the fields from the slot after the swap, as the read on closing would otherwise give
  // the old point's area to its new occupant.
  SetWaypointValues(false);
  wf->SetModalResult(mrOK);
}

void OnMoveClicked(WndButton*) {
  wf->SetModalResult(mrOK);
  // The test keeps a negative index from becoming a huge unsigned one.
  if (twItemIndex >= 0) MapWindow::SetPanTaskEdit(static_cast<unsigned>(twItemIndex));
}

// The inner block releases the task lock before the details dialog opens, so it is not held while
// the pilot reads.
void OnDetailsClicked(WndButton*) {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (!SlotInTask()) return;
    SelectedWaypoint = Task[twItemIndex].Index;
  }
  dlgWayPointDetailsShowModal(0);
}

void OnTaskRulesClicked(WndButton*) {
  // This form is hidden while the rules are open. Their dialog returns true only when a setting
  // changed, and only then is the task marked as modified.
  wf->Hide();
  if (dlgTaskRules()) TaskModified = true;
  wf->Show();
}

void OnStartPointClicked(WndButton*) { dlgStartPointShowModal(); }

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnMoveClicked),       ClickNotifyCallbackEntry(OnSelectClicked),
    ClickNotifyCallbackEntry(OnDetailsClicked),    ClickNotifyCallbackEntry(OnRemoveClicked),
    ClickNotifyCallbackEntry(OnCloseClicked),      ClickNotifyCallbackEntry(OnStartPointClicked),
    ClickNotifyCallbackEntry(OnMoveAfterClicked),  ClickNotifyCallbackEntry(OnMoveBeforeClicked),
    DataAccessCallbackEntry(OnAATEnabled),         ClickNotifyCallbackEntry(OnTaskRulesClicked),
    OnPaintCallbackEntry(OnTaskPointPicto),        EndCallBackEntry(),
};

}  // namespace

// Returns only when the form has closed. addonly hides the buttons that select, remove, reorder or
// show details, and Moveallowed false hides the move frame.
void dlgTaskWaypointShowModal(int itemindex, int tasktype, bool addonly, bool Moveallowed) {
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_TASKWAYPOINT_L : IDR_XML_TASKWAYPOINT_P);
  if (Paraglider()) {
    // These settings are adjusted before the null check, so they apply even when the form fails to
    // load.
    if (DoOptimizeRoute()) AATEnabled = true;
    EnableMultipleStartPoints = false;
  }
  if (wf == nullptr) return;
  filled = false;
  twItemIndex = itemindex;
  twType = tasktype;
  wStart = wf->FindByName("frmStart");
  wTurnpoint = wf->FindByName("frmTurnpoint");
  wAATTurnpoint = wf->FindByName("frmAATTurnpoint");
  wFinish = wf->FindByName("frmFinish");

  if (!Moveallowed) ShowIf(wf, "frmMoveTurnpoint", false);
  if (addonly) {
    for (const char* name : {"butSelect", "butRemove", "butDetails", "butDown", "butUp"}) ShowIf(wf, name, false);
  } else {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // A point can go earlier only with a valid point before it, and later only with one after it.
    if (!ValidTaskPoint(itemindex - 1)) ShowIf(wf, "butUp", false);
    if (!ValidTaskPoint(itemindex + 1)) ShowIf(wf, "butDown", false);
  }
  SetWaypointValues(true);
  SetValues(true);
  SetCaption();
  filled = true;
  wf->ShowModal();

  // The area values are read first: once ReadValues has cleared AATEnabled, GetWaypointValues
  // returns without reading.
  if (AATEnabled && twItemIndex <= MAXTASKPOINTS - 1) GetWaypointValues();
  ReadValues();
  filled = false;
  // The frames belong to the form destroyed next, so their pointers must not outlive it.
  wStart = wTurnpoint = wAATTurnpoint = wFinish = nullptr;
  taskdlg::DestroyForm(wf);
}
