// The task overview: the list of the task's points with their legs, a row
// to add a point, the totals, and the task files (load, save, delete),
// declaration, clearing and the dialogs of the task.
#include "dialogs/dlgTaskOverview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "calc/task/CupTask.h"
#include "calc/task/GpxTask.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskFile.h"
#include "calc/task/TaskStatistics.h"
#include "core/DataPath.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "core/TaskUtils.h"
#include "core/Units.h"
#include "dialogs/TaskDialogTools.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "logger/Logger.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/event/EventQueue.h"
#include "ui/DialogHooks.h"
#include "ui/TextFit.h"
#include "ui/dlgComboPicker.h"
#include "ui/dlgTextEntry.h"

namespace {

constexpr const char* kTasks = "_Tasks";

WndForm* wf = nullptr;
WndListFrame* wTaskList = nullptr;
WndOwnerDrawFrame* wTaskListEntry = nullptr;
WindowControl* wfAdvanced = nullptr;
bool showAdvanced = false;
int UpLimit = 0;
int LowLimit = 0;
int ItemIndex = -1;
int DrawListIndex = 0;
double lengthtotal = 0;
bool fai_ok = false;
// The close question was answered for this task; a task of one point or
// none, a cleared or a loaded one starts afresh.
bool closeAsked = false;

DataFieldFileReader* Files() {
  return dynamic_cast<DataFieldFileReader*>(taskdlg::Field(wf, "prpFile"));
}

void UpdateCaption() {
  if (wf == nullptr) return;
  char name[MAX_PATH] = "";
  TaskFileName(sizeof name, name);
  char caption[MAX_PATH + 64];
  std::snprintf(caption, sizeof caption, "%s%s%s%s", MsgToken(688), name[0] != '\0' ? ": " : "", name,
                TaskModified ? " *" : "");
  wf->SetCaption(caption);
}

// The file list points at the task file loaded or saved last.
void UpdateFilePointer() {
  DataFieldFileReader* files = Files();
  if (files == nullptr) return;
  files->Set(0);
  if (LastTaskFileName[0] != '\0') {
    char folder[MAX_PATH];
    LocalPath(folder, kTasks, "");
    const size_t n = std::strlen(folder);
    const char* file = std::strncmp(LastTaskFileName, folder, n) == 0 ? LastTaskFileName + n : LastTaskFileName;
    if (!files->Lookup(file)) files->Lookup(LastTaskFileName);
  }
  if (WndProperty* p = taskdlg::Property(wf, "prpFile")) p->RefreshDisplay();
}

// The estimated task time; "---" for a task of fewer than two points, on the
// ground and when the estimate reaches its one-day cap: no time to go then.
void ShowEstimate(const taskdlg::TaskFigures& f, bool legs) {
  WndProperty* p = taskdlg::Property(wf, "prpAATEst");
  if (p == nullptr) return;
  if (legs && f.flying && f.estimateMin > 0 && f.estimateMin < 1440) {
    taskdlg::SetNumber(wf, "prpAATEst", f.estimateMin);
  } else {
    p->SetText("---");
  }
}

void OverviewRefreshTask() {
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    RefreshTask();
    UpLimit = 0;
    lengthtotal = 0;
    for (int i = 0; i < MAXTASKPOINTS; ++i) {
      if (!ValidTaskPoint(i)) continue;
      UpLimit = i + 1;
      lengthtotal += Task[i].Leg;
    }
    // The refresh's FAI triangle test: fair shares alone fit open races and
    // longer tasks too.
    fai_ok = TaskFAIData.TaskFAI;
    if (UpLimit < 2) closeAsked = false;
  }
  // Takes the flight data lock, then the task lock.
  RefreshTaskStatistics();
  ShowEstimate(taskdlg::CurrentTaskFigures(), UpLimit >= 2);
  LowLimit = 0;
  if (wTaskList != nullptr) {
    const ListInfo_t& info = wTaskList->GetListInfo();
    const int selected = info.ItemIndex + info.ScrollIndex;
    wTaskList->ResetList();
    wTaskList->SetItemIndexPos(selected);
    wTaskList->Redraw();
  }
  UpdateCaption();
}

int TextWidth(ZVSurface& surface, const char* text) {
  PixelSize size{0, 0};
  surface.GetTextSize(text, &size);
  return size.cx;
}

void DrawRight(ZVSurface& surface, int right, int y, const char* text) {
  surface.DrawText(right - TextWidth(surface, text), y, text);
}

void OnTaskPaintListItem(WindowControl* sender, ZVSurface& surface) {
  const int H = sender->GetHeight(), W = sender->GetWidth(), s = DLGSCALE(1);
  char cb[32];
  std::snprintf(cb, sizeof cb, "  000%s", MsgToken(2179));
  const int cd = TextWidth(surface, " 000km"), cbw = TextWidth(surface, cb);
  const int nameColumn = W - s - cd - cbw - H - 2 * s;
  PixelSize a{0, 0};
  surface.GetTextSize("A", &a);
  const int y = (H - a.cy) / 2;
  surface.SetTextColor(ZVColor::Grey(0));
  surface.SetBackgroundTransparent();

  const int row = DrawListIndex;
  // The totals' flight figures before the task lock: flight data ranks
  // below it.
  const bool totals = row == UpLimit - LowLimit + 1;
  const taskdlg::TaskFigures figures = totals ? taskdlg::CurrentTaskFigures() : taskdlg::TaskFigures{};
  char text[160];
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (row < UpLimit - LowLimit) {
    const int i = row + LowLimit;
    MapWindow::DrawTaskPicto(surface, i, PixelRect{0, 0, H, H}, 2500);
    if (!ValidTaskPoint(i)) return;
    const WAYPOINT& wp = WayPointList[Task[i].Index];
    const TASK_POINT& p = Task[i];
    char label[120];
    CopyTruncateString(label, sizeof label, wp.Name);
    if (wp.Flags & LANDPOINT) {
      const size_t n = std::strlen(label);
      std::snprintf(label + n, sizeof label - n, " [%c]", MsgToken(1238)[0]);
    }
    if (AATEnabled && i > 0 && ValidTaskPoint(i + 1)) {
      char sized[160];
      if (p.AATType == 2 && DoOptimizeRoute()) {
        std::snprintf(sized, sizeof sized, "%s %.1f/1", label, p.PGConeSlope);
      } else {
        const double radius = p.AATType == 1 || p.AATType == 2 ? p.AATSectorRadius : p.AATCircleRadius;
        std::snprintf(sized, sizeof sized, "%s %.1f", label, radius * DISTANCEMODIFY);
      }
      CopyTruncateString(label, sizeof label, sized);
    }
    std::snprintf(text, sizeof text, "%.0f %s", p.Leg * DISTANCEMODIFY, Units::GetDistanceName());
    DrawRight(surface, H + nameColumn + cd, y, text);
    // The label takes what the leg leaves, in a smaller font or on two
    // lines when one line of the row's font does not hold it.
    const int legLeft = H + nameColumn + cd - TextWidth(surface, text) - TextWidth(surface, " ");
    const PixelRect box{H + 2 * s, 0, std::max(H + 2 * s, legLeft), H};
    std::snprintf(text, sizeof text, "%d%s", static_cast<int>(std::lround(p.InBound)), MsgToken(2179));
    DrawRight(surface, W - s - 2 * s, y, text);
    const ZVFont* own = sender->GetFont();
    textfit::Draw(surface, textfit::Lay(own, label, box.GetWidth(), box.GetHeight(), true), box);
    if (own != nullptr && own->IsDefined()) surface.SelectObject(own);
  } else if (row == UpLimit - LowLimit && UpLimit < MAXTASKPOINTS) {
    std::snprintf(text, sizeof text, "  (%s)", MsgToken(832));
    surface.DrawText(H + 2 * s, y, text);
  } else if (totals && ValidTaskPoint(0)) {
    if (AATEnabled && AircraftCategory != umParaglider) {
      const taskdlg::TaskFigures& f = figures;
      double distance = f.distanceToGo;
      if (f.estimateMin > 0 && ActiveTaskPoint > 0) distance = f.distance;
      if (distance == 0) distance = f.aatTargetDistance;
      std::snprintf(text, sizeof text, "%s %.0f min %.0f (%.0f) %s", MsgToken(735), AATTaskLength,
                    lengthtotal * DISTANCEMODIFY, distance * DISTANCEMODIFY, Units::GetDistanceName());
      const PixelRect box{H + 2 * s, 0, std::max(H + 2 * s, W - 3 * s), H};
      const ZVFont* own = sender->GetFont();
      textfit::Draw(surface, textfit::Lay(own, text, box.GetWidth(), box.GetHeight(), true), box);
      if (own != nullptr && own->IsDefined()) surface.SelectObject(own);
    } else {
      std::snprintf(text, sizeof text, "%.0f %s%s", lengthtotal * DISTANCEMODIFY, Units::GetDistanceName(),
                    fai_ok ? " FAI" : "");
      DrawRight(surface, H + nameColumn + cd, y, text);
      // The label ends a space short of the total, in a smaller font when
      // its own would run into it.
      const int room = H + nameColumn + cd - surface.GetTextWidth(text) - surface.GetTextWidth(" ") - (H + 2 * s);
      const ZVFont* own = sender->GetFont();
      const ZVFont* fit = textfit::Fit(own, MsgToken(735), room, H, false);
      if (fit != nullptr && fit->IsDefined()) surface.SelectObject(fit);
      PixelRect clip{H + 2 * s, 0, H + 2 * s + std::max(0, room), H};
      surface.DrawText(H + 2 * s, y, MsgToken(735), &clip);
      if (own != nullptr && own->IsDefined()) surface.SelectObject(own);
    }
  }
}

void OnTaskListInfo(WindowControl*, ListInfo_t* info) {
  if (info->DrawIndex == -1) {
    info->ItemCount = UpLimit - LowLimit + 2;
  } else {
    DrawListIndex = info->DrawIndex + info->ScrollIndex;
    ItemIndex = info->ItemIndex + info->ScrollIndex;
  }
}

// Under LockTaskData: the task ends on its start (closed), so that a new
// point goes in before that finish.
bool ClosedOnStart() {
  return UpLimit >= 2 && ValidTaskPoint(UpLimit - 1) && Task[UpLimit - 1].Index == Task[0].Index;
}

// Under LockTaskData: slot to takes waypoint w with the defaults; with
// before set, the points from there on move one slot on first.
void PutPoint(int to, int w, bool before) {
  if (before) {
    for (int k = MAXTASKPOINTS - 1; k > to; --k) Task[k] = Task[k - 1];
  }
  ResetTaskWaypoint(to);
  Task[to].Index = w;
  Task[to].PGConeBase = WayPointList[w].Altitude;
  TaskModified = true;
}

// The add row. The close question comes once per task: a task that ends on
// its start, or whose pilot already answered, is not asked again; points
// added to a closed task go in before its finish.
void AddPoint() {
  if (!CheckDeclaration()) return;
  int slot = ItemIndex;
  bool closed, ask;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    closed = ClosedOnStart();
    ask = slot > 0 && !closed && !closeAsked;
  }
  bool finish = false;
  if (ask) {
    closeAsked = true;
    if (MessageBoxX(MsgToken(817), MsgToken(54), mbYesNo) == IdYes) {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      PutPoint(slot, Task[0].Index, false);
      closed = finish = true;
    }
  }
  // A closed task's new point takes its finish's slot; the finish moves on.
  if (closed && !finish) --slot;
  const bool room = !closed || slot + 1 < MAXTASKPOINTS;
  const int chosen = room ? dlgWayPointSelect(0, 90, -1, 0) : -1;
  bool added;
  int finishSlot;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    added = chosen >= 0 && chosen < static_cast<int>(WayPointList.size());
    if (added) PutPoint(slot, chosen, closed);
    finishSlot = added && closed ? slot + 1 : slot;
  }
  if (added || finish) {
    if (slot == 0) {
      dlgTaskWaypointShowModal(slot, 0, true, false);
    } else if (finish) {
      dlgTaskWaypointShowModal(finishSlot, 2, true, false);
    } else if (AATEnabled || DoOptimizeRoute()) {
      // The new point ends the task unless it went in before the finish:
      // its settings are the finish's (a paraglider's goal) until another
      // point follows.
      dlgTaskWaypointShowModal(slot, closed ? 1 : 2, true, false);
    }
  }
  OverviewRefreshTask();
}

void OnTaskListEnter(WindowControl*, ListInfo_t* info) {
  ItemIndex = info->ItemIndex + info->ScrollIndex;
  if (ItemIndex == UpLimit && UpLimit < MAXTASKPOINTS) {
    AddPoint();
    return;
  }
  if (ItemIndex < 0 || ItemIndex >= UpLimit) return;
  const int type = ItemIndex == 0 ? 0 : ItemIndex == UpLimit - 1 ? 2 : 1;
  dlgTaskWaypointShowModal(ItemIndex, type, false, false);
  OverviewRefreshTask();
}

void OnCloseClicked(WndButton*) {
  ItemIndex = -1;
  wf->SetModalResult(mrOK);
}

void OnClearClicked(WndButton*) {
  if (MessageBoxX(MsgToken(179), MsgToken(178), mbYesNo) != IdYes) return;
  if (!CheckDeclaration()) return;
  ClearTask();
  closeAsked = false;
  UpdateFilePointer();
  OverviewRefreshTask();
}

void OnCalcClicked(WndButton*) {
  wf->Hide();
  dlgTaskCalculatorShowModal();
  OverviewRefreshTask();
  wf->Show();
}

void OnAnalysisClicked(WndButton*) {
  wf->Hide();
  dlgAnalysisShowModal(6);
  wf->Show();
}

void OnTimegatesClicked(WndButton*) {
  wf->Hide();
  dlgTimeGatesShowModal();
  wf->Show();
}

void OnDeclareClicked(WndButton*) {
  RefreshTask();
  LoggerDeviceDeclare();
}

// The file chooser as if tapped; null when nothing was chosen.
DataFieldFileReader* ChooseFile(unsigned noneToken) {
  WndProperty* property = taskdlg::Property(wf, "prpFile");
  DataFieldFileReader* files = Files();
  if (property == nullptr || files == nullptr) return nullptr;
  dlgComboPicker(property);
  if (files->GetAsInteger() < 1) {
    MessageBoxX(MsgToken(noneToken), " ", mbOk);
    return nullptr;
  }
  return files;
}

void OnLoadClicked(WndButton*) {
  DataFieldFileReader* files = ChooseFile(467);
  if (files == nullptr) return;
  bool flying;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    flying = ValidTaskPoint(ActiveTaskPoint) && ValidTaskPoint(1);
  }
  if (flying) {
    char text[MAX_PATH + 64];
    std::snprintf(text, sizeof text, "%s '%s' ?", MsgToken(891), files->GetAsString());
    if (MessageBoxX(text, " ", mbYesNo) == IdNo) return;
  }
  if (TaskOverviewLoad(files->GetPathFile())) {
    closeAsked = false;
    OverviewRefreshTask();
    UpdateFilePointer();
    UpdateCaption();
  }
}

void OnSaveClicked(WndButton*) {
  char name[11] = "NEW";
  if (!dlgTextEntryShowModal(name, sizeof name, false) || name[0] == '\0') return;
  if (TaskOverviewSaveAs(name, Files())) UpdateCaption();
  if (WndProperty* p = taskdlg::Property(wf, "prpFile")) p->RefreshDisplay();
}

void OnDeleteClicked(WndButton*) {
  DataFieldFileReader* files = ChooseFile(1790);
  if (files == nullptr) return;
  char text[MAX_PATH + 64];
  std::snprintf(text, sizeof text, "%s '%s' ?", MsgToken(1789), files->GetAsString());
  if (MessageBoxX(text, " ", mbYesNo) == IdNo) return;
  char path[MAX_PATH];
  if (SafeLocalPath(path, kTasks, files->GetPathFile())) unlink(path);
  ItemIndex = -1;
  wf->SetModalResult(mrOK);
}

void OnAdvancedClicked(WndButton*) {
  showAdvanced = !showAdvanced;
  if (wfAdvanced != nullptr) showAdvanced ? wfAdvanced->Show() : wfAdvanced->Hide();
}

// What the menu asked the overview to do once it is up.
void (*openWith)(WndButton*) = nullptr;

void RunOpenWith(void*) {
  void (*action)(WndButton*) = openWith;
  openWith = nullptr;
  if (action != nullptr && wf != nullptr) action(nullptr);
}

const CallBackTableEntry_t CallBackTable[] = {
    OnPaintCallbackEntry(OnTaskPaintListItem), OnListCallbackEntry(OnTaskListInfo),
    ClickNotifyCallbackEntry(OnDeclareClicked), ClickNotifyCallbackEntry(OnCalcClicked),
    ClickNotifyCallbackEntry(OnClearClicked),   ClickNotifyCallbackEntry(OnCloseClicked),
    ClickNotifyCallbackEntry(OnSaveClicked),    ClickNotifyCallbackEntry(OnLoadClicked),
    ClickNotifyCallbackEntry(OnDeleteClicked),  ClickNotifyCallbackEntry(OnAnalysisClicked),
    ClickNotifyCallbackEntry(OnTimegatesClicked), ClickNotifyCallbackEntry(OnAdvancedClicked),
    EndCallBackEntry(),
};

}  // namespace

bool TaskOverviewSaveAs(const char* name, DataFieldFileReader* files) {
  // A plain file name only: no folder, no way out of the task folder.
  if (name == nullptr || name[0] == '\0' || std::strpbrk(name, "/\\:") != nullptr ||
      !IsSafeDataFileName(name)) {
    MessageBoxX(MsgToken(263), " ", mbOk);
    return false;
  }
  char file[MAX_PATH];
  std::snprintf(file, sizeof file, "%s.zvt", name);
  char path[MAX_PATH];
  if (!SafeLocalPath(path, kTasks, file)) {
    MessageBoxX(MsgToken(263), " ", mbOk);
    return false;
  }
  // Taken when the list knows it or the folder holds it (the list may be
  // older than the folder): overwritten only when the pilot agrees.
  const int known = files != nullptr ? files->GetLabelIndex(file) : -1;
  if (known >= 0 || access(path, F_OK) == 0) {
    char text[MAX_PATH + 64];
    std::snprintf(text, sizeof text, "%s: '%s'", MsgToken(696), file);
    if (MessageBoxX(text, MsgToken(510), mbYesNo) != IdYes) return false;
  }
  if (files != nullptr) {
    if (known < 0) files->addFile(file, file);
    files->Lookup(file);
  }
  return SaveTask(path);
}

bool TaskOverviewLoad(const char* file) {
  const char* ext = file != nullptr ? std::strrchr(file, '.') : nullptr;
  if (ext == nullptr) return false;
  char path[MAX_PATH];
  bool ok = false;
  if (!SafeLocalPath(path, kTasks, file)) {
    ok = false;
  } else if (strcasecmp(ext, ".zvt") == 0) {
    CTaskFileHelper helper;
    ok = helper.Load(path);
  } else if (strcasecmp(ext, ".cup") == 0) {
    ok = LoadCupTask(path);
  } else if (strcasecmp(ext, ".gpx") == 0) {
    ok = LoadGpxTask(path);
  }
  if (!ok) {
    MessageBoxX(MsgToken(467), " ", mbOk);
    return false;
  }
  RefreshTask();
  return true;
}

void dlgTaskOverviewShowModal(int Idx) {
  ItemIndex = Idx;
  UpLimit = LowLimit = 0;
  showAdvanced = false;
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_TASKOVERVIEW_L : IDR_XML_TASKOVERVIEW_P);
  if (wf == nullptr) return;
  taskdlg::ShowIf(wf, "cmdTimegates", false);
  if (AircraftCategory == umParaglider) {
    if (PGOptimizeRoute) AATEnabled = true;
    EnableMultipleStartPoints = false;
    taskdlg::ShowIf(wf, "cmdTimegates", true);
    taskdlg::ShowIf(wf, "cmdDelete", false);
  }
  UpdateCaption();
  wfAdvanced = wf->FindByName("frmAdvanced");
  wTaskList = dynamic_cast<WndListFrame*>(wf->FindByName("frmTaskList"));
  wTaskListEntry = dynamic_cast<WndOwnerDrawFrame*>(wf->FindByName("frmTaskListEntry"));
  if (wTaskList != nullptr) {
    wTaskList->SetBorderKind(16);
    wTaskList->SetEnterCallback(OnTaskListEnter);
  }
  if (wTaskListEntry != nullptr) wTaskListEntry->SetCanFocus(true);
  taskdlg::ShowIf(wf, "prpFile", false);
  if (DataFieldFileReader* files = Files()) {
    for (const char* filter : {"*.zvt", "*.cup", "*.gpx"}) files->ScanDirectoryTop(kTasks, filter);
  }
  UpdateFilePointer();
  OverviewRefreshTask();
  if (wTaskList != nullptr) {
    wTaskList->SetItemIndexPos(std::max(Idx, 0));
    wTaskList->Redraw();
  }
  if (wTaskListEntry != nullptr) wTaskListEntry->SetFocus();
  // Run inside the dialog's own loop, with the overview on screen.
  if (openWith != nullptr && event_queue != nullptr) event_queue->Push(Event(RunOpenWith, nullptr));
  wf->ShowModal();
  openWith = nullptr;
  RefreshTask();
  wTaskList = nullptr;
  wTaskListEntry = nullptr;
  wfAdvanced = nullptr;
  taskdlg::DestroyForm(wf);
}

void dlgTaskFileShowModal(bool save) {
  openWith = save ? OnSaveClicked : OnLoadClicked;
  dlgTaskOverviewShowModal(0);
}
