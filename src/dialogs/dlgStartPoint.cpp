// The alternative start points: tap a row to choose its waypoint, the row
// after the last to add one; clear goes back to the task's own start.
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "dialogs/TaskDialogTools.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/DialogHooks.h"

namespace {

// Edits the StartPoints table through a modal list. dlgStartPointShowModal first puts the task's
// own start in the table, then the list calls back for its row count, for the row to paint and for
// a tapped row. The row callback leaves its result in DrawListIndex, which the paint callback
// reads, so painting depends on that order. Edits go straight into StartPoints under LockTaskData;
// the changed flag only decides whether the task is marked modified and refreshed after the form
// closes.
WndForm* wf = nullptr;
WndListFrame* wStartPointList = nullptr;
WndOwnerDrawFrame* wStartPointListEntry = nullptr;
int ItemIndex = -1;
int DrawListIndex = 0;
bool changed = false;

// Under LockTaskData: the highest slot in use and switched on, -1 for none.
int LastActiveSlot() {
  // Both tests count: a slot can be active and still hold a negative index, as slot 0 does after a
  // clear while Task[0].Index is negative.
  int last = -1;
  for (int i = 0; i < MAXSTARTPOINTS; ++i) {
    if (StartPoints[i].Index >= 0 && StartPoints[i].Active) last = i;
  }
  return last;
}

// Under LockTaskData: the task's start joins the start points when it is
// none of them, in the first free slot after the last one in use (or any
// free slot); never over a slot in use.
void AddTaskStart() {
  if (!ValidTaskPoint(0)) return;
  int last = -1;
  for (int i = 0; i < MAXSTARTPOINTS; ++i) {
    // A match ends the search even when that slot is switched off, so the start is not entered
    // twice.
    if (StartPoints[i].Index == Task[0].Index) return;
    if (StartPoints[i].Index >= 0) last = i;
  }
  // With slots 0 and 2 in use, last is 2 and the start goes to slot 3; slot 1 is filled only once
  // the table's final slot is taken.
  int slot = last + 1;
  if (slot >= MAXSTARTPOINTS) {
    slot = -1;
    for (int i = 0; i < MAXSTARTPOINTS && slot < 0; ++i) {
      if (StartPoints[i].Index < 0) slot = i;
    }
    if (slot < 0) return;
  }
  StartPoints[slot].Index = Task[0].Index;
  StartPoints[slot].Active = true;
}

void Redraw() {
  if (wStartPointList == nullptr) return;
  wStartPointList->ResetList();
  wStartPointList->Redraw();
}

void OnStartPointPaintListItem(WindowControl*, ZVSurface& surface) {
  const int r = DrawListIndex;
  if (r < 0 || r >= MAXSTARTPOINTS) return;
  char text[100] = "";
  {
    // The name is copied out under the lock, so the drawing below no longer touches WayPointList.
    CScopeLock lock(LockTaskData, UnlockTaskData);
    const START_POINT& p = StartPoints[r];
    if (p.Index >= 0 && p.Active && p.Index < static_cast<int>(WayPointList.size())) {
      CopyTruncateString(text, sizeof text, WayPointList[p.Index].Name);
    } else if (r == LastActiveSlot() + 1) {
      CopyTruncateString(text, sizeof text, ZVGetText("(add waypoint)"));
    }
  }
  if (text[0] == '\0') return;
  surface.SetTextColor(ZVColor::Grey(0));
  surface.SetBackgroundTransparent();
  surface.DrawText(DLGSCALE(2), DLGSCALE(2), text);
}

void OnStartPointListInfo(WindowControl*, ListInfo_t* info) {
  // A DrawIndex of -1 asks for the number of rows; the one added to the count is the row for a new
  // waypoint.
  if (info->DrawIndex == -1) {
    int n = 0;
    while (n < MAXSTARTPOINTS && ValidStartPoint(n)) ++n;
    info->ItemCount = n + 1;
  } else {
    DrawListIndex = info->DrawIndex + info->ScrollIndex;
    ItemIndex = info->ItemIndex + info->ScrollIndex;
  }
}

void OnStartPointListEnter(WindowControl*, ListInfo_t* info) {
  ItemIndex = info->ItemIndex + info->ScrollIndex;
  const int slot = ItemIndex >= 0 && ItemIndex < MAXSTARTPOINTS ? ItemIndex : 0;
  // The selection runs before the lock is taken, so the task data stays free while the pilot
  // chooses. That is why the index is compared with the list size under the lock afterwards. A
  // negative result leaves the slot as it was.
  const int chosen = dlgWayPointSelect(0, 90, -1, 0);
  if (chosen < 0) return;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (chosen >= static_cast<int>(WayPointList.size())) return;
    StartPoints[slot].Index = chosen;
    StartPoints[slot].Active = true;
  }
  changed = true;
  Redraw();
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnClearClicked(WndButton*) {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int i = 0; i < MAXSTARTPOINTS; ++i) {
      StartPoints[i].Index = -1;
      StartPoints[i].Active = false;
    }
    StartPoints[0].Index = Task[0].Index;
    StartPoints[0].Active = true;
  }
  changed = true;
  Redraw();
}

const CallBackTableEntry_t CallBackTable[] = {
    OnPaintCallbackEntry(OnStartPointPaintListItem), OnListCallbackEntry(OnStartPointListInfo),
    ClickNotifyCallbackEntry(OnCloseClicked),        ClickNotifyCallbackEntry(OnClearClicked),
    EndCallBackEntry(),
};

}  // namespace

void dlgStartPointShowModal() {
  ItemIndex = -1;
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_STARTPOINT_L : IDR_XML_STARTPOINT_P);
  if (wf == nullptr) return;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    AddTaskStart();
  }
  wStartPointList = dynamic_cast<WndListFrame*>(wf->FindByName("frmStartPointList"));
  wStartPointListEntry = dynamic_cast<WndOwnerDrawFrame*>(wf->FindByName("frmStartPointListEntry"));
  if (wStartPointList != nullptr) {
    wStartPointList->SetBorderKind(16);
    wStartPointList->SetEnterCallback(OnStartPointListEnter);
  }
  if (wStartPointListEntry != nullptr) wStartPointListEntry->SetCanFocus(true);
  Redraw();
  // Set back right before the form runs, so only the pilot's edits count; the start added by
  // AddTaskStart does not.
  changed = false;
  wf->ShowModal();
  if (changed) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    TaskModified = true;
    RefreshTask();
  }
  // Redraw tests this pointer, so it must not keep pointing into the destroyed form.
  wStartPointList = nullptr;
  wStartPointListEntry = nullptr;
  taskdlg::DestroyForm(wf);
}
