// The common waypoint chooser: every waypoint with its distance and bearing
// from a reference position, narrowed by name, distance, direction and type.
#include "dialogs/dlgWayPointSelect.h"

#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/SelectFilters.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "lib/StringUtil.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/DialogHooks.h"
#include "ui/TextFit.h"
#include "ui/dlgTextEntry.h"
#include "ui/dlgTools.h"

namespace {

// One candidate row, copied from a waypoint when the dialog opens, so sorting and most filtering
// work without the task lock. Index leads back to WayPointList for whatever is not copied, such as
// the full name.
struct WayPointSelectInfo_t {
  int Index;
  double Distance;   // user distance unit
  double Direction;  // degrees
  // Degrees from 0 to 180 between the bearing and the direction filter's target. It is 0 until
  // that filter runs, and UpdateList refreshes it just for the rows that passed the type and
  // distance filters.
  int DirectionErr;
  int Type;  // the waypoint's flags
  int FileIdx;
  // Sort key made from the name. ByName compares nothing else, so rows with equal keys keep the
  // order they had before the sort.
  unsigned FourChars;
};

using selectfilters::CurrentHeading;
using selectfilters::kDirectionTolerance;
using selectfilters::PackFourChars;
using selectfilters::Show;
using selectfilters::Step;
constexpr const double* DistanceFilter = selectfilters::kDistance;
constexpr unsigned kDistanceFilters = selectfilters::kDistanceCount;
constexpr const int* DirectionFilter = selectfilters::kDirection;
constexpr unsigned kDirectionFilters = selectfilters::kDirectionCount;
constexpr unsigned kTypeFilters = 6;
constexpr size_t kNameFilterSize = 11;

WaypointSelectFilters filters;
// A test may answer in the dialog's place.
WayPointSelectAnswerer select_answerer = nullptr;
// Holds every candidate while the dialog is open. UpdateList reorders it and moves a limit but
// erases nothing, so a filter that is widened again finds its rows still there.
std::vector<WayPointSelectInfo_t> WayPointSelectInfo;
// Positions in WayPointSelectInfo, not waypoint indices. Any later sort of that vector makes them
// point at other rows.
std::vector<int> StrIndex;
// UpLimit - LowLimit is the number of listed rows, with or without a name filter. ItemIndex and
// DrawListIndex count listed rows from 0, and -1 in ItemIndex means no choice.
int UpLimit = 0, LowLimit = 0, ItemIndex = -1, DrawListIndex = 0;
bool FullFlag = false;
double Latitude = 0, Longitude = 0;
// The heading used by the last direction filtering that followed the current heading; OnTimer
// compares against it.
int lastHeading = 0;
WndForm* wf = nullptr;
WndListFrame* wWayPointList = nullptr;
WndButton* wpnewName = nullptr;
WndProperty *wpDistance = nullptr, *wpDirection = nullptr, *wpType = nullptr;

bool ByName(const WayPointSelectInfo_t& a, const WayPointSelectInfo_t& b) { return a.FourChars < b.FourChars; }
bool ByDistance(const WayPointSelectInfo_t& a, const WayPointSelectInfo_t& b) { return a.Distance < b.Distance; }
bool ByDirection(const WayPointSelectInfo_t& a, const WayPointSelectInfo_t& b) {
  return a.DirectionErr < b.DirectionErr;
}

// Sorts the half-open range [from, to) and leaves the rest alone. The sort must stay stable,
// because UpdateList relies on ties keeping the order of the sort before.
template <class Less>
void SortRange(int from, int to, Less less) {
  if (to > from) std::stable_sort(WayPointSelectInfo.begin() + from, WayPointSelectInfo.begin() + to, less);
}

// Type 2 takes airports as well as land points. Types 4 and 5 ignore the flags and go by the file
// the waypoint came from, and type 0 lets all rows through.
bool TypeMatches(const WayPointSelectInfo_t& r) {
  switch (filters.type) {
    case 1: return (r.Type & AIRPORT) != 0;
    case 2: return (r.Type & (AIRPORT | LANDPOINT)) != 0;
    case 3: return (r.Type & TURNPOINT) != 0;
    case 4: return r.FileIdx == 0;
    case 5: return r.FileIdx == 1;
    default: return true;
  }
}

// Upper case of a name's first 30 characters, for the substring search.
std::string UpperName(const char* name) {
  std::string s(name, TruncateStringUTF8(name, 30, 200));
  // The cast matters: bytes above 127, as in accented UTF-8 letters, could otherwise reach toupper
  // as negative values, which is undefined.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Works out the listing again from all candidates. Type, distance and direction each bring their
// matching rows to the front of what is left and lower UpLimit to their count; the name search
// then picks from that front part. It must run after each change of a filter, and it puts the list
// back to its first row.
void UpdateList() {
  StrIndex.clear();
  FullFlag = false;
  ItemIndex = 0;
  LowLimit = 0;
  UpLimit = int(WayPointSelectInfo.size());
  if (UpLimit > 0) {
    if (filters.type > 0) {
      const auto end = std::stable_partition(WayPointSelectInfo.begin(), WayPointSelectInfo.end(), TypeMatches);
      UpLimit = int(end - WayPointSelectInfo.begin());
    }
    if (filters.distance > 0) {
      // Once sorted by distance the matching rows form a prefix, so counting them gives the new
      // limit. The direction step below works the same way.
      SortRange(0, UpLimit, ByDistance);
      int n = 0;
      while (n < UpLimit && WayPointSelectInfo[size_t(n)].Distance <= DistanceFilter[filters.distance]) ++n;
      UpLimit = n;
    }
    if (filters.direction > 0) {
      int target = DirectionFilter[filters.direction];
      // An entry of -1 means the current heading rather than a fixed direction.
      if (target == -1) target = lastHeading = CurrentHeading();
      for (int i = 0; i < UpLimit; ++i) {
        WayPointSelectInfo_t& r = WayPointSelectInfo[size_t(i)];
        int d = int(std::lround(r.Direction)) - target;
        // The remainder can be negative in C++, hence the added 360. Bearing 10 with target 350
        // gives -340, then 20, an error of 20. Bearing 350 with target 10 gives 340, which is over
        // 180 and becomes 360 - 340 = 20.
        d = ((d % 360) + 360) % 360;
        r.DirectionErr = d > 180 ? 360 - d : d;
      }
      SortRange(0, UpLimit, ByDirection);
      int n = 0;
      while (n < UpLimit && WayPointSelectInfo[size_t(n)].DirectionErr <= kDirectionTolerance) ++n;
      UpLimit = n;
    }
    // Sorted by name even when distance decides the final order, so that rows at the same distance
    // stay in name order.
    SortRange(0, UpLimit, ByName);
    if (filters.name[0] != '\0') {
      FullFlag = true;
      std::string wanted(filters.name);
      for (char& c : wanted) c = char(std::toupper(static_cast<unsigned char>(c)));
      // The full names are read from the shared list, so the lock is held for the whole search.
      // The index is checked again because the rows are copies from the opening and the list may
      // have become shorter.
      CScopeLock lock(LockTaskData, UnlockTaskData);
      for (int i = 0; i < UpLimit; ++i) {
        const int index = WayPointSelectInfo[size_t(i)].Index;
        if (index < 0 || size_t(index) >= WayPointList.size()) continue;
        // Matches are collected in name order, anywhere within the name. Nothing may sort
        // WayPointSelectInfo after this, or the stored positions go wrong.
        if (UpperName(WayPointList[size_t(index)].Name).find(wanted) != std::string::npos) StrIndex.push_back(i);
      }
      LowLimit = 0;
      UpLimit = int(StrIndex.size());
    } else if (filters.distance > 0 || filters.direction > 0) {
      // With a distance or direction filter and no name the nearest comes first; otherwise the
      // name order above stands.
      SortRange(0, UpLimit, ByDistance);
    }
  }
  if (wWayPointList != nullptr) {
    wWayPointList->ResetList();
    wWayPointList->Redraw();
  }
}

// Translates a listed row into its candidate, or null outside the list. The pointer goes into
// WayPointSelectInfo, so it must not be kept across UpdateList or the clearing at the end.
const WayPointSelectInfo_t* Row(int row) {
  if (row < 0 || row >= UpLimit - LowLimit) return nullptr;
  // With StrIndex holding 4 and 9, row 1 is candidate 9; without a name filter it is simply
  // candidate 1.
  const int i = FullFlag ? StrIndex[size_t(row)] : LowLimit + row;
  return &WayPointSelectInfo[size_t(i)];
}

void DistanceText(char* text, size_t size) {
  if (filters.distance == 0) snprintf(text, size, "*");
  else snprintf(text, size, "%.0f%s", DistanceFilter[filters.distance], Units::GetDistanceName());
}
void DirectionText(char* text, size_t size) {
  if (filters.direction == 0) snprintf(text, size, "*");
  else if (DirectionFilter[filters.direction] == -1)
    snprintf(text, size, "%s(%d%s)", MsgToken(1229), CurrentHeading(), MsgToken(2179));
  else snprintf(text, size, "%d%s", DirectionFilter[filters.direction], MsgToken(2179));
  CropIncompleteUTF8(text);
}
void TypeText(char* text, size_t size) {
  // The first entry is not looked up, since type 0 is shown as an asterisk.
  static constexpr int kTokens[kTypeFilters] = {0, 1224, 1225, 1226, 1227, 1228};
  snprintf(text, size, "%s", filters.type == 0 ? "*" : MsgToken(unsigned(kTokens[filters.type])));
  CropIncompleteUTF8(text);
}

// Common body of the three filter callbacks; Member selects the setting to step. Just the
// increment and decrement modes change it and list again, while any other mode merely writes the
// current text into the field.
template <unsigned WaypointSelectFilters::*Member>
void Filter(DataField* sender, DataField::DataAccessKind_t mode, unsigned count, void (*format)(char*, size_t)) {
  if (mode == DataField::daInc || mode == DataField::daDec) {
    filters.*Member = Step(filters.*Member, count, mode);
    UpdateList();
  }
  char text[40];
  format(text, sizeof text);
  sender->Set(text);
}

void OnFilterDistance(DataField* sender, DataField::DataAccessKind_t mode) {
  Filter<&WaypointSelectFilters::distance>(sender, mode, kDistanceFilters, DistanceText);
}
void OnFilterDirection(DataField* sender, DataField::DataAccessKind_t mode) {
  Filter<&WaypointSelectFilters::direction>(sender, mode, kDirectionFilters, DirectionText);
}
void OnFilterType(DataField* sender, DataField::DataAccessKind_t mode) {
  Filter<&WaypointSelectFilters::type>(sender, mode, kTypeFilters, TypeText);
}

// Shows the name filter as a pattern: "PARIS" becomes "*PARIS*", while "LONGNAME" has more than
// five characters and becomes "*LONGN..*". An empty filter is a lone asterisk.
void SetNameCaption() {
  if (wpnewName == nullptr) return;
  char caption[40];
  const size_t chars = LengthUTF8(filters.name);
  if (chars == 0) {
    snprintf(caption, sizeof caption, "*");
  } else if (chars <= 5) {
    snprintf(caption, sizeof caption, "*%s*", filters.name);
  } else {
    char first[24];
    CopyTruncateString(first, sizeof first, filters.name, 5);
    snprintf(caption, sizeof caption, "*%s..*", first);
  }
  wpnewName->SetCaption(caption);
}

void OnFilterNameButton(WndButton*) {
  char name[kNameFilterSize];
  CopyTruncateString(name, filters.name);
  const int found = dlgTextEntryShowModal(name, int(sizeof name), true);
  // A trailing blank would count as part of the text searched for and miss names that end there.
  StripRight(name);
  CopyTruncateString(filters.name, name);
  SetNameCaption();
  // A name is looked for at any distance and in any direction, so both filters are opened and
  // their fields redrawn. The type filter stays in force, so the waypoint found may still be
  // missing from the list.
  filters.distance = filters.direction = 0;
  Show(wpDistance, DistanceText);
  Show(wpDirection, DirectionText);
  UpdateList();
  // The waypoint the keyboard's name search found: its row is chosen.
  if (found >= 0 && wWayPointList != nullptr) {
    for (int row = 0; row < UpLimit - LowLimit; ++row) {
      // Row cannot return null here, as the loop stays inside the listed range.
      if (Row(row)->Index != found) continue;
      if (auto* entry = wf->FindByName("frmWayPointListEntry")) entry->SetFocus();
      wWayPointList->SetItemIndexPos(row);
      break;
    }
    wWayPointList->Redraw();
  }
}

// Answers two questions of the list control. A DrawIndex of -1 asks for the number of rows; any
// other value announces the row to be painted next, which is kept for OnPaintListItem because the
// paint call carries no row number.
void OnWpListInfo(WindowControl*, ListInfo_t* info) {
  if (info->DrawIndex == -1) {
    info->ItemCount = UpLimit - LowLimit;
  } else {
    DrawListIndex = info->DrawIndex + info->ScrollIndex;
    ItemIndex = info->ItemIndex + info->ScrollIndex;
  }
}

// Paints the row noted by OnWpListInfo. Widths are settled from the right: the bearing, then the
// distance, and the name gets what remains after the square at the left.
void OnPaintListItem(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr) return;
  if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(ZVColor::Grey(0));
  const int s = DLGSCALE(1);
  const int h = sender->GetHeight();
  const int y = (h - surface.GetTextHeight("dp")) / 2;
  const WayPointSelectInfo_t* r = Row(DrawListIndex);
  if (r == nullptr) {
    // No row at position 0 means the list is empty, which is told in words; further positions stay
    // blank.
    if (DrawListIndex == 0) surface.DrawText(2 * s, y, MsgToken(466));
    return;
  }
  char name[40] = "";
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (r->Index >= 0 && size_t(r->Index) < WayPointList.size()) {
      const WAYPOINT* wp = &WayPointList[size_t(r->Index)];
      CopyTruncateString(name, wp->Name);
      // The square at the left shows what the point is: the runway of a
      // landable, else the type's picture.
      const PixelRect picto{0, 0, h, h};
      if (size_t(r->Index) < WayPointCalc.size() && WayPointCalc[size_t(r->Index)].IsLandable) {
        MapWindow::DrawRunway(surface, wp, picto, nullptr, 1.0, true);
      } else {
        MapWindow::DrawWaypointPictoBg(surface, picto);
        MapWindow::DrawWaypointPicto(surface, picto, wp);
      }
      // The picture is drawn on the same surface and may leave another font or colour selected, so
      // the text settings are made again.
      if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
      surface.SetBackgroundTransparent();
      surface.SetTextColor(ZVColor::Grey(0));
    }
  }
  const int w = sender->GetWidth();
  char text[40];
  // The column is as wide as a three-digit bearing whatever the row shows, so the distances line
  // up at their right edge.
  snprintf(text, sizeof text, " 000%s ", MsgToken(2179));
  const int b = surface.GetTextWidth(text);
  char distance[40];
  snprintf(distance, sizeof distance, "%.0f%s", r->Distance, Units::GetDistanceName());
  const int dx = w - b - surface.GetTextWidth(distance);
  surface.DrawText(dx, y, distance);
  snprintf(text, sizeof text, "%d%s", int(std::lround(r->Direction)), MsgToken(2179));
  surface.DrawText(w - surface.GetTextWidth(text), y, text);
  // The name takes what the distance leaves, in the row's font like every
  // row (a font per row makes the list hard to scan), shortened with an
  // ellipsis when it is longer.
  const int left = h + 3 * s;
  // The maximum keeps the name's width from going negative on a narrow row.
  const int right = std::max(left, dx - surface.GetTextWidth(" "));
  const std::string shown = textfit::Shorten(sender->GetFont(), name, right - left);
  surface.DrawTextClip(left, y, shown.c_str(), right - left);
}

// Closes the form with the row under the cursor. An empty list gives -1 and so cancels. ItemIndex
// is still a row number here; dlgWayPointSelect turns it into a waypoint index.
void OnWaypointListEnter(WindowControl*, ListInfo_t*) {
  if (wf == nullptr) return;
  // The chosen row follows the list's cursor, painted or not.
  if (wWayPointList != nullptr) {
    const ListInfo_t& info = wWayPointList->GetListInfo();
    ItemIndex = info.ItemCount > 0 ? info.ItemIndex + info.ScrollIndex : -1;
  }
  wf->SetModalResult(ItemIndex >= 0 && ItemIndex < UpLimit - LowLimit ? mrOK : mrCancel);
}

void OnSelectClicked(WndButton*) { OnWaypointListEnter(nullptr, nullptr); }

void OnCloseClicked(WndButton*) {
  ItemIndex = -1;
  if (wf != nullptr) wf->SetModalResult(mrCancel);
}

// Lets a key choose the type filter directly. It returns true just when the type changes; a key
// without a type, or for the type already set, leaves the list and its cursor alone.
int FormKeyDown(WndForm*, unsigned key) {
  const int type = selectfilters::KeyTypeFilter(key);
  if (type < 0 || unsigned(type) == filters.type) return false;
  filters.type = unsigned(type);
  UpdateList();
  Show(wpType, TypeText);
  return true;
}

// Only a filter tied to the current heading can go stale while the dialog stands open. An
// unchanged heading returns early, because UpdateList would throw the list back to its first row.
void OnTimer(WndForm*) {
  if (filters.direction == 0 || DirectionFilter[filters.direction] != -1) return;
  if (CurrentHeading() == lastHeading) return;
  UpdateList();
  Show(wpDirection, DirectionText);
}

const CallBackTableEntry_t CallBackTable[] = {
    DataAccessCallbackEntry(OnFilterDistance), DataAccessCallbackEntry(OnFilterDirection),
    DataAccessCallbackEntry(OnFilterType),     OnListCallbackEntry(OnWpListInfo),
    OnPaintCallbackEntry(OnPaintListItem),     EndCallBackEntry()};

void Wire(const char* name, ClickNotifyCallback_t click) {
  if (auto* b = dynamic_cast<WndButton*>(wf->FindByName(name))) b->SetOnClickNotify(click);
}

}  // namespace

WaypointSelectFilters& WaypointSelectFilter() { return filters; }

// The limits return to 0 when the dialog ends, so the result is empty while none is open.
std::vector<int> WaypointSelectListed() {
  std::vector<int> listed;
  for (int row = 0; row < UpLimit - LowLimit; ++row) listed.push_back(Row(row)->Index);
  return listed;
}

void SetWayPointSelectAnswerer(WayPointSelectAnswerer answerer) { select_answerer = answerer; }

// Runs the chooser and returns an index into WayPointList, or -1 when it is cancelled, nothing is
// listed or the form does not load. The state is shared by the whole file, so one chooser can be
// open at a time.
int dlgWayPointSelect(double lon, double lat, int type, int FilterNear) {
  if (select_answerer != nullptr) return select_answerer(lon, lat, type, FilterNear);
  ItemIndex = -1;
  UpLimit = LowLimit = 0;
  // Longitude 0 with latitude 90 is a marker, not a place: it asks for the current GPS position,
  // read under the flight data lock.
  if (lon == 0.0 && lat == 90.0) {
    ScopeLock lock(CritSec_FlightData);
    Latitude = GPS_INFO.Latitude;
    Longitude = GPS_INFO.Longitude;
  } else {
    Latitude = lat;
    Longitude = lon;
  }
  // A type out of range, such as -1, keeps the filter of the last opening, while 0 clears it.
  // FilterNear differs: 0 keeps the old distance filter too.
  if (type >= 0 && unsigned(type) < kTypeFilters) filters.type = unsigned(type);
  if (FilterNear != 0 && FilterNear > 0 && unsigned(FilterNear) < kDistanceFilters) filters.distance = unsigned(FilterNear);

  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_WAYPOINTSELECT_L : IDR_XML_WAYPOINTSELECT_P);
  if (wf == nullptr) return -1;
  wf->SetKeyDownNotify(FormKeyDown);
  Wire("cmdSelect", OnSelectClicked);
  Wire("cmdClose", OnCloseClicked);
  Wire("cmdName", OnFilterNameButton);
  wWayPointList = dynamic_cast<WndListFrame*>(wf->FindByName("frmWayPointList"));
  if (wWayPointList != nullptr) {
    wWayPointList->SetBorderKind(16);
    wWayPointList->SetEnterCallback(OnWaypointListEnter);
  }
  if (auto* row = wf->FindByName("frmWayPointListEntry")) row->SetCanFocus(true);
  wpnewName = dynamic_cast<WndButton*>(wf->FindByName("cmdName"));
  wpDistance = dynamic_cast<WndProperty*>(wf->FindByName("prpFltDistance"));
  wpDirection = dynamic_cast<WndProperty*>(wf->FindByName("prpFltDirection"));
  wpType = dynamic_cast<WndProperty*>(wf->FindByName("prpFltType"));
  filters.name[0] = '\0';
  SetNameCaption();
  Show(wpDistance, DistanceText);
  Show(wpDirection, DirectionText);
  Show(wpType, TypeText);

  WayPointSelectInfo.clear();
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointSelectInfo.reserve(WayPointList.size());
    for (size_t i = 0; i < WayPointList.size(); ++i) {
      const WAYPOINT& w = WayPointList[i];
      // Reserved slots at the front of the list that hold no position are left out.
      if (i < NUMRESWP && w.Latitude == RESWP_INVALIDNUMBER) continue;
      double distance, bearing;
      // The distance is scaled to the user's unit here, because the filter limits and the painted
      // text are in that unit.
      DistanceBearing(Latitude, Longitude, w.Latitude, w.Longitude, &distance, &bearing);
      WayPointSelectInfo.push_back({int(i), distance * DISTANCEMODIFY, bearing, 0, w.Flags, w.FileNum,
                                    PackFourChars(w.Name)});
    }
  }
  UpdateList();
  wf->SetTimerNotify(OnTimer);
  wf->Timer::Schedule(5000);
  const int result = wf->ShowModal();
  int chosen = -1;
  if (result == mrOK) {
    // Row must be asked before the cleanup, which empties the vector and sets the limits to 0.
    if (const WayPointSelectInfo_t* r = Row(ItemIndex)) chosen = r->Index;
  }
  // The timer stops first, so that OnTimer cannot run on rows and controls that are being dropped.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  WayPointSelectInfo.clear();
  // clear alone keeps the capacity, and this vector lives as long as the program.
  WayPointSelectInfo.shrink_to_fit();
  StrIndex.clear();
  UpLimit = LowLimit = 0;
  wWayPointList = nullptr;
  wpnewName = nullptr;
  wpDistance = wpDirection = wpType = nullptr;
  wf->Destroy();
  delete wf;
  wf = nullptr;
  return chosen;
}
