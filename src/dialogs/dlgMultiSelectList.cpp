/*
 * Collects airspaces, waypoints and task points offered by other code, shows them in a modal list
 * and opens the details of the chosen one. Offers go into a shared array under its own lock, with
 * a quota for each kind. The dialog works on a copy of that array, so later offers do not move the
 * rows on screen. Painting looks each object up again, which keeps names and distances current.
 * The shared array is emptied when the dialog ends or cannot open.
 */
#include "draw/AirspaceRenderer.h"
#include "dialogs/dlgMultiSelectList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/Tuning.h"
#include "ui/DialogHooks.h"
#include "ui/TextFit.h"
#include "ui/dlgTools.h"

namespace {

constexpr int MAX_LIST_ITEMS = 50;
// One row of the array stays free.
constexpr int kMaxRows = MAX_LIST_ITEMS - 1;

enum Kind { kAirfield, kOutland, kWaypoint, kTaskPoint, kAirspace, kKinds };
// In the order of Kind. The quotas add up to 29, so they are used up well before the 49 rows of
// kMaxRows.
constexpr int kQuota[kKinds] = {3, 3, 10, 3, 10};

// The offered rows and their counters, under list_lock: offers come from the
// main thread (map input) and the draw thread (side views).
Mutex list_lock("CritSec_ObjectList", LockRank::ObjectList);
ListElement Elements[MAX_LIST_ITEMS];
int iNO_ELEMENTS = 0;
int counters[kKinds] = {};

// The rows while the dialog shows them (main thread only).
ListElement shownRows[MAX_LIST_ITEMS];
int shownCount = 0;
// Tells the details function what an index refers to: shownRows while this is set, the shared
// array otherwise.
bool showing = false;

// The chosen row, or -1 for none. It is kept apart from DrawListIndex, which changes with each row
// painted.
int ItemIndex = -1;
int DrawListIndex = 0;
WndForm* wf = nullptr;
WndListFrame* wMultiSelectListList = nullptr;
WndOwnerDrawFrame* wMultiSelectListListEntry = nullptr;

void EmptyList() {
  ScopeLock lock(list_lock);
  iNO_ELEMENTS = 0;
  // The counters go back together with the row count. Otherwise a used quota would turn away
  // offers to an empty list.
  for (int& c : counters) c = 0;
}

void OnUpClicked(WndButton*);
void OnDownClicked(WndButton*);

void MoveTo(int index) {
  ItemIndex = index;
  if (wMultiSelectListList != nullptr) {
    wMultiSelectListList->SetItemIndexPos(ItemIndex);
    wMultiSelectListList->Redraw();
  }
  if (wMultiSelectListListEntry != nullptr) wMultiSelectListListEntry->SetFocus();
}

void OnUpClicked(WndButton*) {
  if (shownCount <= 0) return;
  // Wraps around: from row 0, and also with nothing chosen, Up goes to the last row.
  MoveTo(ItemIndex > 0 ? ItemIndex - 1 : shownCount - 1);
}
void OnDownClicked(WndButton*) {
  if (shownCount <= 0) return;
  // With five rows Down goes from 4 back to 0, and with nothing chosen it starts at 0.
  MoveTo(ItemIndex >= 0 && ItemIndex < shownCount - 1 ? ItemIndex + 1 : 0);
}

void OnEnterClicked(WndButton*) {
  // Without a chosen row nothing opens.
  if (ItemIndex < 0 || shownCount <= 0) return;
  if (ItemIndex >= shownCount) ItemIndex = shownCount - 1;
  if (wf != nullptr) wf->SetModalResult(mrOK);
}
// The list's own choice: the row it has selected.
void OnListEnter(WindowControl*, ListInfo_t* info) {
  // The list counts from its first visible row, so ItemIndex 3 with ScrollIndex 10 is row 13.
  if (info != nullptr && info->ItemCount > 0) ItemIndex = info->ItemIndex + info->ScrollIndex;
  OnEnterClicked(nullptr);
}

void OnCloseClicked(WndButton*) {
  ItemIndex = -1;
  if (wf != nullptr) wf->SetModalResult(mrCancel);
}

void OnMultiSelectListListInfo(WindowControl*, ListInfo_t* info) {
  if (info->DrawIndex == -1) {
    info->ItemCount = shownCount;
  } else {
    // Painting chooses no row: only the buttons and the list's enter do.
    DrawListIndex = info->DrawIndex + info->ScrollIndex;
  }
}

// The frequency of an airport's text up to its first blank after the first
// character, in the caller's buffer: the record keeps its own.
void CutFrequency(char* freq) {
  // Starting at the second character keeps a leading blank from emptying the text, and an empty
  // text ends the loop at once. "123.500 Tower" becomes "123.500".
  for (char* p = freq + (freq[0] != '\0' ? 1 : 0); *p != '\0'; ++p) {
    if (*p == ' ') {
      *p = '\0';
      break;
    }
  }
}

struct RowText {
  char line1[200] = "";
  char line2[200] = "";
};

// Slot 0 is tested first, so a task with a single point uses the start radius. The value is
// returned without unit conversion, which the caller applies.
double TaskPointRadius(int slot, int last) {
  if (slot == 0) return StartRadius;
  if (slot == last) return FinishRadius;
  if (AATEnabled) return Task[slot].AATType == 1 ? Task[slot].AATSectorRadius : Task[slot].AATCircleRadius;
  return SectorRadius;
}

// Stops at the first invalid slot. An empty task also gives 0, so the result does not prove that
// slot 0 is valid. Both callers hold the task data lock.
int LastTaskPoint() {
  int last = 0;
  while (last + 1 < MAXTASKPOINTS && ValidTaskPoint(last + 1)) ++last;
  return last;
}

// Draws the row last noted by the list callback: a picture in the left 50 scaled units and two
// text lines beside it. The object is looked up under its own lock, while the text is drawn after
// that lock is released.
void OnMultiSelectListPaintListItem(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr || DrawListIndex < 0 || DrawListIndex >= shownCount) return;
  const ListElement& row = shownRows[DrawListIndex];
  const int s = DLGSCALE(1);
  const int h = sender->GetHeight();
  const PixelRect picto{0, 0, 50 * s, h};
  if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
  surface.SetBackgroundTransparent();
  RowText t;
  // Both lines keep this text when the waypoint behind the row is no longer valid.
  std::snprintf(t.line1, sizeof t.line1, "%s", "empty");
  std::snprintf(t.line2, sizeof t.line2, "%s", "empty");

  double lat = 0, lon = 0;
  {
    // The position is copied first, so the flight data lock is not held while the airspace or task
    // data lock is taken.
    ScopeLock lock(CritSec_FlightData);
    lat = GPS_INFO.Latitude;
    lon = GPS_INFO.Longitude;
  }

  if (row.type == 1) {
    CAirspaceManager& manager = CAirspaceManager::Instance();
    // Held to the end of this branch, because the distance and the picture work on the manager's
    // own airspace and not on the copy.
    ScopeLock lock(manager.MutexRef());
    auto* a = static_cast<CAirspace*>(row.ptr);
    const CAirspaceBase copy = manager.GetAirspaceCopy(a);
    const char* type = CAirspaceManager::GetAirspaceTypeText(copy.Type());
    // Keeps the type from appearing twice: with type "CTR" the name "CTR North" stays as it is,
    // while "North" becomes "CTR North". Case is ignored.
    if (strncasecmp(copy.Name(), type, std::strlen(type)) == 0) std::snprintf(t.line1, sizeof t.line1, "%s", copy.Name());
    else std::snprintf(t.line1, sizeof t.line1, "%s %s", type, copy.Name());
    int hd = 0, bearing = 0, vd = 0;
    manager.AirspaceCalculateDistance(a, &hd, &bearing, &vd);
    char base[80], top[80];
    CAirspaceManager::GetSimpleAirspaceAltText(base, sizeof base, copy.Base());
    CAirspaceManager::GetSimpleAirspaceAltText(top, sizeof top, copy.Top());
    std::snprintf(t.line2, sizeof t.line2, "%3.1f%s (%s - %s)", double(hd) * DISTANCEMODIFY, Units::GetDistanceName(),
                  base, top);
    AirspaceRenderer::DrawPicto(*a, surface, picto);
  } else {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    int index = row.iIdx;
    // In a task row iIdx is a slot of the task, in the other rows it is the waypoint's own index.
    if (row.type == 6) index = row.iIdx >= 0 && row.iIdx < MAXTASKPOINTS ? Task[row.iIdx].Index : -1;
    if (ValidWayPoint(index)) {
      const WAYPOINT& wp = WayPointList[size_t(index)];
      const WAYPOINT_CALCULATED& calc = WayPointCalc[size_t(index)];
      char comment[128] = "";
      if (wp.Comment != nullptr) CopyTruncateStringUTF8(comment, sizeof comment, wp.Comment, 30);
      double distance = 0;
      DistanceBearing(lat, lon, wp.Latitude, wp.Longitude, &distance, nullptr);
      const double d = distance * DISTANCEMODIFY;
      const int elevation = int(std::lround(wp.Altitude * ALTITUDEMODIFY));
      const char* du = Units::GetDistanceName();
      const char* au = Units::GetAltitudeName();
      if (row.type == 6) {
        MapWindow::DrawTaskPicto(surface, row.iIdx, picto, 3000);
        const int last = LastTaskPoint();
        if (row.iIdx == 0) std::snprintf(t.line1, sizeof t.line1, "%s: (%s)", MsgToken(2301), wp.Name);
        else if (row.iIdx == last) std::snprintf(t.line1, sizeof t.line1, "%s: (%s) ", MsgToken(2303), wp.Name);
        else std::snprintf(t.line1, sizeof t.line1, "%s%i: (%s) ", MsgToken(2302), row.iIdx, wp.Name);
        // A task point shows its radius where the other rows show the distance from the present
        // position.
        std::snprintf(t.line2, sizeof t.line2, "Radius %3.1f%s (%i%s)", TaskPointRadius(row.iIdx, last) * DISTANCEMODIFY,
                      du, elevation, au);
      } else if (calc.IsLandable) {
        MapWindow::DrawRunway(surface, &wp, picto, nullptr, 1.5, true);
        if (calc.IsAirport) {
          char freq[sizeof wp.Freq];
          CopyTruncateString(freq, wp.Freq);
          CutFrequency(freq);
          // Fewer than three characters left after the cut do not count as a frequency, and the
          // name stands alone.
          if (std::strlen(freq) < 3) std::snprintf(t.line1, sizeof t.line1, "%s", wp.Name);
          else std::snprintf(t.line1, sizeof t.line1, "%s %s MHz", wp.Name, freq);
        } else if (comment[0] != '\0') {
          std::snprintf(t.line1, sizeof t.line1, "%s %s", wp.Name, comment);
        } else {
          std::snprintf(t.line1, sizeof t.line1, "%s", wp.Name);
        }
        if (wp.RunwayLen > 9 || wp.RunwayDir > 0) {
          // Degrees become runway numbers: 90 gives 9, and its opposite, (90 + 180) % 360 = 270,
          // gives 27, shown as 09/27.
          const int dir = int(std::lround(wp.RunwayDir / 10.0)) % 36;
          const int opposite = int(std::lround(((wp.RunwayDir + 180) % 360) / 10.0)) % 36;
          std::snprintf(t.line2, sizeof t.line2, "%3.1f%s (%i%s  %02i/%02i  %i%s)", d, du, elevation, au, dir, opposite,
                        int(std::lround(wp.RunwayLen * ALTITUDEMODIFY)), au);
        } else {
          std::snprintf(t.line2, sizeof t.line2, "%3.1f%s (%i%s) ", d, du, elevation, au);
        }
      } else {
        MapWindow::DrawWaypointPicto(surface, picto, &wp);
        std::snprintf(t.line1, sizeof t.line1, "%s %s", wp.Name, comment);
        std::snprintf(t.line2, sizeof t.line2, "%3.1f%s (%i%s)", d, du, elevation, au);
      }
    }
  }
  // snprintf may cut a long text in the middle of a multibyte character, so a broken end is
  // removed before drawing.
  CropIncompleteUTF8(t.line1);
  CropIncompleteUTF8(t.line2);
  const ZVFont* font = sender->GetFont();
  if (font != nullptr && font->IsDefined()) surface.SelectObject(font);
  surface.SetBackgroundTransparent();
  // Each line takes the row's width right of the picture, in a smaller font
  // when the row's does not hold it.
  const int x = 50 * s + 2 * s, right = std::max(x, sender->GetWidth() - s);
  const int lh = surface.GetTextHeight("dp"), second = surface.GetTextHeight(t.line1);
  surface.SetTextColor(ZVColor::Grey(0));
  const PixelRect top{x, 2 * s, right, 2 * s + lh};
  textfit::Draw(surface, textfit::Lay(font, t.line1, top.GetWidth(), top.GetHeight(), false), top);
  surface.SetTextColor(ZVColor::Grey(12 * 255 / 100));
  const PixelRect bottom{x, second, right, std::min(h, second + lh)};
  textfit::Draw(surface, textfit::Lay(font, t.line2, bottom.GetWidth(), bottom.GetHeight(), false), bottom);
  // The fitted lines may have selected a smaller font, so the row's own is put back.
  if (font != nullptr && font->IsDefined()) surface.SelectObject(font);
}

// Redrawing paints the rows again, which works out the distances from the position at that moment.
void OnTimer(WndForm*) {
  if (wMultiSelectListList != nullptr) wMultiSelectListList->Redraw();
}

const CallBackTableEntry_t CallBackTable[] = {
    OnPaintCallbackEntry(OnMultiSelectListPaintListItem), OnListCallbackEntry(OnMultiSelectListListInfo),
    ClickNotifyCallbackEntry(OnCloseClicked),             ClickNotifyCallbackEntry(OnUpClicked),
    ClickNotifyCallbackEntry(OnEnterClicked),             ClickNotifyCallbackEntry(OnDownClicked),
    EndCallBackEntry()};

}  // namespace

// Offers one object and returns the row count, whether the offer was taken, refused or already
// listed. Type 1 is identified by pNew, type 2 by a waypoint index and type 6 by a task slot;
// other types are refused. Validity and kind are settled under the task data lock, which is
// released before list_lock is taken.
int dlgAddMultiSelectListItem(long* pNew, int Idx, char type, double Distance) {
  // What the waypoint is, read before the list's lock (nothing is taken inside it).
  int kind = -1;
  if (type == 1) {
    if (pNew == nullptr) return dlgGetNoElements();
    kind = kAirspace;
  } else if (type == 2 || type == 6) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (type == 6) {
      // A task of fewer than two points, a point being moved, or the slot of
      // the movable copy offers nothing.
      if (!ValidTaskPoint(0) || !ValidTaskPoint(1) || ValidTaskPoint(PanTaskEdit) || !ValidTaskPoint(Idx) ||
          Task[Idx].Index == RESWP_PANPOS)
        return dlgGetNoElements();
      kind = kTaskPoint;
    } else {
      if (Idx == RESWP_PANPOS || !ValidWayPoint(Idx)) return dlgGetNoElements();
      const WAYPOINT_CALCULATED& calc = WayPointCalc[size_t(Idx)];
      kind = calc.IsLandable ? (calc.IsAirport ? kAirfield : kOutland) : kWaypoint;
    }
  } else {
    return dlgGetNoElements();
  }

  ScopeLock lock(list_lock);
  for (int i = 0; i < iNO_ELEMENTS; ++i) {
    const ListElement& e = Elements[i];
    // Rows of different types are not compared, so one place can be listed both as a waypoint and
    // as a task point.
    if (type == 1 ? (e.type == 1 && e.ptr == pNew) : (e.type == type && e.iIdx == Idx)) return iNO_ELEMENTS;
  }
  if (iNO_ELEMENTS >= kMaxRows) return iNO_ELEMENTS;
  if (counters[kind] >= kQuota[kind]) {
    // A farther row of the same object kind gives its place.
    for (int i = 0; i < iNO_ELEMENTS; ++i) {
      ListElement& e = Elements[i];
      if (e.type == type && e.Dist > Distance) {
        e.ptr = pNew;
        e.iIdx = Idx;
        e.Dist = Distance;
        break;
      }
    }
    return iNO_ELEMENTS;
  }
  ++counters[kind];
  // A new row goes behind those of equal distance: among 1, 3, 3, 7 another 3 lands at position 3.
  int at = 0;
  while (at < iNO_ELEMENTS && Elements[at].Dist <= Distance) ++at;
  // Runs from the end downwards, so each row is moved before its place is overwritten. The check
  // against kMaxRows leaves room for the last one.
  for (int i = iNO_ELEMENTS; i > at; --i) Elements[i] = Elements[i - 1];
  Elements[at] = ListElement{type, pNew, Idx, Distance, 0};
  return ++iNO_ELEMENTS;
}

// Takes list_lock itself, so the add function calls it only before it holds that lock and returns
// the counter directly afterwards.
int dlgGetNoElements() {
  ScopeLock lock(list_lock);
  return iNO_ELEMENTS;
}

// Copies at most size rows in one locked step, so the caller gets a consistent list, and returns
// how many were copied.
int dlgCopyMultiSelectList(ListElement* rows, int size) {
  ScopeLock lock(list_lock);
  const int n = iNO_ELEMENTS < size ? iNO_ELEMENTS : size;
  for (int i = 0; i < n; ++i) rows[i] = Elements[i];
  return n;
}

void dlgAddMultiSelectListDetailsDialog(int Index) {
  // A copy of the row, so that list_lock is not held while a details dialog is open.
  ListElement row;
  if (showing) {
    if (Index < 0 || Index >= shownCount) return;
    row = shownRows[Index];
  } else {
    ScopeLock lock(list_lock);
    if (Index < 0 || Index >= iNO_ELEMENTS) return;
    row = Elements[Index];
  }
  // Matters when the list form is still open. The show function has already deleted its form and
  // cleared wf when it calls here.
  if (wf != nullptr) {
    wf->SetTimerNotify(nullptr);
    wf->Timer::Cancel();
  }
  switch (row.type) {
    case 1:
      CAirspaceManager::Instance().PopupAirspaceDetail(static_cast<CAirspace*>(row.ptr));
      break;
    case 2:
      // PopupWaypointDetails takes no argument, so the waypoint is passed through this global,
      // which must be set first.
      SelectedWaypoint = row.iIdx;
      PopupWaypointDetails();
      break;
    case 6: {
      int last = 0;
      bool valid;
      {
        CScopeLock lock(LockTaskData, UnlockTaskData);
        RealActiveWaypoint = -1;
        // The task may have changed since the point was offered, so the slot is checked again
        // before a dialog opens.
        valid = ValidTaskPoint(row.iIdx);
        last = LastTaskPoint();
      }
      if (!valid) break;
      bool flying;
      {
        ScopeLock lock(CritSec_FlightData);
        flying = CALCULATED_INFO.Flying;
      }
      // The second argument is 0 for the first point, 2 for the last and 1 for those between. Only
      // a point in between, with AAT enabled, in flight and with IsMultiMapNoMain false, opens the
      // target dialog instead.
      if (row.iIdx == 0) {
        dlgTaskWaypointShowModal(row.iIdx, 0, false, true);
      } else if (row.iIdx == last) {
        dlgTaskWaypointShowModal(row.iIdx, 2, false, true);
      } else if (AATEnabled && flying && !IsMultiMapNoMain()) {
        dlgTarget(row.iIdx);
      } else {
        dlgTaskWaypointShowModal(row.iIdx, 1, false, true);
      }
      break;
    }
    default:
      break;
  }
}

void dlgMultiSelectListShowModal() {
  ItemIndex = -1;
  shownCount = dlgCopyMultiSelectList(shownRows, MAX_LIST_ITEMS);
  if (shownCount == 0) {
    EmptyList();
    return;
  }
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_MULTISELECTLIST_L : IDR_XML_MULTISELECTLIST_P);
  if (wf == nullptr) {
    EmptyList();
    shownCount = 0;
    return;
  }
  // Stays set until the details dialog has returned, because the chosen index refers to shownRows
  // even after the form is gone.
  showing = true;
  wf->SetTimerNotify(OnTimer);
  wf->Timer::Schedule(1000);
  wMultiSelectListList = dynamic_cast<WndListFrame*>(wf->FindByName("frmMultiSelectListList"));
  wMultiSelectListListEntry = dynamic_cast<WndOwnerDrawFrame*>(wf->FindByName("frmMultiSelectListListEntry"));
  if (wMultiSelectListList != nullptr) {
    wMultiSelectListList->SetBorderKind(16);
    wMultiSelectListList->SetEnterCallback(OnListEnter);
  }
  if (wMultiSelectListListEntry != nullptr) {
    const ZVFont* font = wMultiSelectListListEntry->GetFont();
    const int text = font != nullptr && font->IsDefined() ? int(font->TextSize("dp").cy) : 12;
    // Room for two lines of text: a text height of 16 with DLGSCALE(2) giving 2 needs 36. A row
    // that is already higher keeps its height.
    const int wanted = 2 * (text + DLGSCALE(2));
    if (wMultiSelectListListEntry->GetHeight() < wanted) wMultiSelectListListEntry->SetHeight(wanted);
    wMultiSelectListListEntry->SetCanFocus(true);
  }
  if (wMultiSelectListList != nullptr) {
    wMultiSelectListList->ResetList();
    wMultiSelectListList->Redraw();
  }
  ItemIndex = -1;
  const int result = wf->ShowModal();
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  // Any result other than mrOK drops the choice, so no details are opened.
  const int chosen = result == mrOK ? ItemIndex : -1;
  wf->Destroy();
  delete wf;
  wf = nullptr;
  // MoveTo and OnTimer test these pointers, and a null keeps them away from the deleted windows.
  wMultiSelectListList = nullptr;
  wMultiSelectListListEntry = nullptr;
  if (chosen >= 0) dlgAddMultiSelectListDetailsDialog(chosen);
  showing = false;
  shownCount = 0;
  EmptyList();
}
