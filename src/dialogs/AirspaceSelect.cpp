/*
 * Shows the loaded airspaces in a modal list that four filters narrow and order. On opening,
 * dlgAirspaceSelect builds one record per airspace, with distance and bearing from the position at
 * that moment. UpdateList then reorders the records in place so that the rows to show lie from
 * LowLimit up to, but not including, UpLimit. The filter handlers, the key handler and the heading
 * timer call it again after a change, and the list callbacks turn a row into a record by adding
 * LowLimit. The records are dropped on closing, while the filter settings stay for the next
 * opening.
 */
#include "dialogs/AirspaceSelect.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "dialogs/SelectFilters.h"
#include "navdb/airspace/AirspaceManager.h"
#include "platform/Tuning.h"
#include "ui/TextFit.h"
#include "ui/dlgTools.h"

namespace {

// One row's data, worked out once on opening, so sorting and painting need no new geometry.
// Distance and direction do not follow the aircraft while the list is open.
struct AirspaceSelectInfo_t {
  // Points to the manager's own airspace, not to a copy; the name is read through it when sorting
  // and painting.
  CAirspace* airspace;
  double Distance;   // user distance unit, 0 inside
  double Direction;  // degrees
  // Whole degrees away from the wanted direction, 0 to 180; it means something only after
  // UpdateList has run with a direction filter.
  int DirectionErr;
  unsigned Type;
  // The start of the name packed into one number, first character in the top byte, so most name
  // comparisons need no string access.
  unsigned FourChars;
};

// Index 0, the "*", is off; 1 to 26 are the letters, 27 to 36 the digits and 37 the underscore.
// That makes the 38 of kNameFilters, which must change along with this string.
constexpr char NameFilter[] = "*ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
constexpr unsigned kNameFilters = 38;
using selectfilters::CurrentHeading;
using selectfilters::kDirectionTolerance;
using selectfilters::PackFourChars;
using selectfilters::Show;
using selectfilters::Step;
constexpr const double* DistanceFilter = selectfilters::kDistance;
constexpr unsigned kDistanceFilters = selectfilters::kDistanceCount;
constexpr const int* DirectionFilter = selectfilters::kDirection;
constexpr unsigned kDirectionFilters = selectfilters::kDirectionCount;
// Index 0 is off and index n selects type n - 1, so 19 settings cover the types 0 to 17.
constexpr unsigned kTypeFilters = 19;

AirspaceSelectFilters filters;
std::vector<AirspaceSelectInfo_t> AirspaceSelectInfo;
// ItemIndex and DrawListIndex count visible rows, not records. An ItemIndex of -1 means leaving
// without a choice.
int LowLimit = 0, UpLimit = 0, ItemIndex = -1, DrawListIndex = 0;
double Latitude = 0, Longitude = 0;
// The heading the present list was built with; OnTimer compares against it to see whether a
// rebuild is due.
int lastHeading = 0;
WndForm* wf = nullptr;
WndListFrame* wAirspaceList = nullptr;
WndProperty *wpName = nullptr, *wpDistance = nullptr, *wpDirection = nullptr, *wpType = nullptr;

// Comparing the packed characters first puts names with the same first character side by side,
// which the letter filter in UpdateList relies on; strcmp settles ties.
bool ByName(const AirspaceSelectInfo_t& a, const AirspaceSelectInfo_t& b) {
  if (a.FourChars != b.FourChars) return a.FourChars < b.FourChars;
  return strcmp(a.airspace->Name(), b.airspace->Name()) < 0;
}
bool ByDistance(const AirspaceSelectInfo_t& a, const AirspaceSelectInfo_t& b) { return a.Distance < b.Distance; }
bool ByDirection(const AirspaceSelectInfo_t& a, const AirspaceSelectInfo_t& b) {
  return a.DirectionErr < b.DirectionErr;
}

template <class Less>
void SortRange(int from, int to, Less less) {
  if (to > from) std::sort(AirspaceSelectInfo.begin() + from, AirspaceSelectInfo.begin() + to, less);
}

// Each filter moves its matches to the front and lowers UpLimit, so the next one looks only at
// what is left. No record is removed, which is why loosening a filter brings rows back without
// reading the airspaces again. The selection returns to the first row.
void UpdateList() {
  UpLimit = int(AirspaceSelectInfo.size());
  LowLimit = 0;
  ItemIndex = 0;
  if (filters.type > 0) {
    const unsigned type = filters.type - 1;
    const auto end = std::stable_partition(AirspaceSelectInfo.begin(), AirspaceSelectInfo.end(),
                                           [type](const AirspaceSelectInfo_t& r) { return r.Type == type; });
    UpLimit = int(end - AirspaceSelectInfo.begin());
  }
  if (filters.distance > 0) {
    // Sorting first turns the filter into counting a prefix. Distances of 0, 12 and 30 with a
    // limit of 25 leave UpLimit at 2; a record exactly on the limit stays in.
    SortRange(0, UpLimit, ByDistance);
    int n = 0;
    while (n < UpLimit && AirspaceSelectInfo[size_t(n)].Distance <= DistanceFilter[filters.distance]) ++n;
    UpLimit = n;
  }
  if (filters.direction > 0) {
    int target = DirectionFilter[filters.direction];
    // The entry -1 stands for the current heading, which is remembered here for OnTimer.
    if (target == -1) target = lastHeading = CurrentHeading();
    for (int i = 0; i < UpLimit; ++i) {
      AirspaceSelectInfo_t& r = AirspaceSelectInfo[size_t(i)];
      // The difference is folded into -180 to 180 so that directions on both sides of north count
      // as close. Bearing 350.7 and target 10 give 340, then -20, then an error of 20; bearing 5
      // and target 350 give -345, then 15.
      int d = int(r.Direction - target);  // cut toward zero
      if (d > 180) d -= 360;
      if (d < -180) d += 360;
      r.DirectionErr = std::abs(d);
    }
    SortRange(0, UpLimit, ByDirection);
    int n = 0;
    while (n < UpLimit && AirspaceSelectInfo[size_t(n)].DirectionErr <= kDirectionTolerance) ++n;
    UpLimit = n;
    // The sort by error was only needed to cut the list; the pilot gets the nearest first. With a
    // letter filter set, the next step does its own sorting.
    if (filters.name == 0) SortRange(0, UpLimit, ByDistance);
  }
  if (filters.name > 0) {
    const unsigned c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(NameFilter[filters.name])));
    // The scan below needs equal first characters in one run. For the initials A, A, C, D the
    // letter C gives the range 2 to 3, while B stops at index 2, finds a C there and gives an
    // empty range.
    SortRange(0, UpLimit, ByName);
    const int old = UpLimit;
    int i = 0;
    while (i < old && (AirspaceSelectInfo[size_t(i)].FourChars >> 24) < c) ++i;
    if (i >= old || (AirspaceSelectInfo[size_t(i)].FourChars >> 24) != c) {
      // Equal limits mean an empty list, which OnPaintListItem shows as a message in its first
      // row.
      LowLimit = UpLimit = i;
    } else {
      LowLimit = i;
      int j = i;
      while (j < old && (AirspaceSelectInfo[size_t(j)].FourChars >> 24) == c) ++j;
      UpLimit = j;
    }
    if (filters.distance > 0 || filters.direction > 0) SortRange(LowLimit, UpLimit, ByDistance);
    else SortRange(LowLimit, UpLimit, ByName);
  } else if (filters.direction == 0) {
    if (filters.distance > 0) SortRange(0, UpLimit, ByDistance);
    else SortRange(0, UpLimit, ByName);
  }
  if (wAirspaceList != nullptr) {
    wAirspaceList->ResetList();
    wAirspaceList->Redraw();
  }
}

void NameText(char* text, size_t size) { snprintf(text, size, "%c*", NameFilter[filters.name]); }
void DistanceText(char* text, size_t size) {
  if (filters.distance == 0) snprintf(text, size, "*");
  else snprintf(text, size, "%.0f%s", DistanceFilter[filters.distance], Units::GetDistanceName());
}
void DirectionText(char* text, size_t size) {
  if (filters.direction == 0) snprintf(text, size, "*");
  else if (DirectionFilter[filters.direction] == -1) snprintf(text, size, "HDG(%d%s)", CurrentHeading(), MsgToken(2179));
  else snprintf(text, size, "%d%s", DirectionFilter[filters.direction], MsgToken(2179));
  CropIncompleteUTF8(text);
}
void TypeText(char* text, size_t size) {
  if (filters.type == 0) snprintf(text, size, "*");
  else snprintf(text, size, "%s", CAirspaceManager::GetAirspaceTypeText(int(filters.type) - 1));
  CropIncompleteUTF8(text);
}

// Formats into a local buffer of 32 bytes, so the formatters have to respect the size they are
// given. The handlers call this for other access modes too, where only the text is refreshed.
void Show(DataField* field, void (*format)(char*, size_t)) {
  char text[32];
  format(text, sizeof text);
  field->Set(text);
}

// A change of type, distance or direction switches the letter filter off, and the caller must run
// UpdateList afterwards. A letter chosen after a type still combines with it, since OnFilterName
// leaves the type alone.
void NameOff() {
  filters.name = 0;
  Show(wpName, NameText);
}

void OnFilterName(DataField* sender, DataField::DataAccessKind_t mode) {
  if (mode == DataField::daInc || mode == DataField::daDec) {
    // Stepping up goes round without the "*" that is off.
    if (mode == DataField::daInc) filters.name = filters.name + 1 >= kNameFilters ? 1 : filters.name + 1;
    else filters.name = Step(filters.name, kNameFilters, mode);
    // A letter searches the whole list of the chosen type, so the filters by place are cleared and
    // their fields redrawn.
    filters.distance = filters.direction = 0;
    Show(wpDistance, DistanceText);
    Show(wpDirection, DirectionText);
    UpdateList();
  }
  Show(sender, NameText);
}

void OnFilterType(DataField* sender, DataField::DataAccessKind_t mode) {
  if (mode == DataField::daInc || mode == DataField::daDec) {
    filters.type = Step(filters.type, kTypeFilters, mode);
    NameOff();
    UpdateList();
  }
  Show(sender, TypeText);
}

void OnFilterDistance(DataField* sender, DataField::DataAccessKind_t mode) {
  if (mode == DataField::daInc || mode == DataField::daDec) {
    filters.distance = Step(filters.distance, kDistanceFilters, mode);
    NameOff();
    UpdateList();
  }
  Show(sender, DistanceText);
}

void OnFilterDirection(DataField* sender, DataField::DataAccessKind_t mode) {
  if (mode == DataField::daInc || mode == DataField::daDec) {
    filters.direction = Step(filters.direction, kDirectionFilters, mode);
    NameOff();
    UpdateList();
  }
  Show(sender, DirectionText);
}

void OnWpListInfo(WindowControl*, ListInfo_t* info) {
  // A DrawIndex of -1 asks for the number of rows. Otherwise the call announces a row, and the
  // indices are stored with the scroll offset added, for OnPaintListItem and OnAirspaceListEnter
  // to use.
  if (info->DrawIndex == -1) {
    info->ItemCount = UpLimit - LowLimit;
  } else {
    DrawListIndex = info->DrawIndex + info->ScrollIndex;
    ItemIndex = info->ItemIndex + info->ScrollIndex;
  }
}

void OnPaintListItem(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr) return;
  if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(ZVColor::Grey(0));
  const int s = DLGSCALE(1);
  // Rows past the end stay blank, except that row 0 of an empty list carries the message.
  if (DrawListIndex >= UpLimit - LowLimit) {
    if (DrawListIndex == 0) surface.DrawText(2 * s, 2 * s, MsgToken(466));
    return;
  }
  const AirspaceSelectInfo_t& r = AirspaceSelectInfo[size_t(LowLimit + DrawListIndex)];
  const int w = sender->GetWidth();
  char text[80];
  // The column widths come from sample texts and not from the row's own values, so the columns
  // line up from row to row.
  snprintf(text, sizeof text, " 000%s", Units::GetDistanceName());
  const int d = surface.GetTextWidth(text);
  snprintf(text, sizeof text, " -000%s", MsgToken(2179));
  const int b = surface.GetTextWidth(text);
  const int t = surface.GetTextWidth("XXX") + 2 * s;
  // Left edge of the type column, counted back from the right edge. With w 300, t 40, d 50, b 60
  // and s 1 it is 146, and the name box gets a width of 143.
  const int x = w - t - d - 2 * s - b - 2 * s;
  // The name takes what the other columns leave, in a smaller font or on two
  // lines when one line of the row's font does not hold it.
  const PixelRect box{2 * s, 0, std::max(2 * s, x - 3 * s), sender->GetHeight()};
  textfit::Draw(surface, textfit::Lay(sender->GetFont(), r.airspace->Name(), box.GetWidth(), box.GetHeight(), true),
                box);
  // The other columns in the row's own font again.
  if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
  CopyTruncateString(text, sizeof text, CAirspaceManager::GetAirspaceTypeShortText(int(r.Type)), 4);
  surface.DrawText(x, 2 * s, text);
  snprintf(text, sizeof text, "%.0f%s", r.Distance, Units::GetDistanceName());
  // Right-aligned against the bearing column, so distances of different lengths end at the same
  // place.
  surface.DrawText(w - b - 2 * s - surface.GetTextWidth(text), 2 * s, text);
  snprintf(text, sizeof text, "%d%s", int(std::lround(r.Direction)), MsgToken(2179));
  surface.DrawText(w - surface.GetTextWidth(text), 2 * s, text);
}

void OnAirspaceListEnter(WindowControl*, ListInfo_t*) {
  if (wf == nullptr) return;
  if (ItemIndex == -1) {
    wf->SetModalResult(mrCancel);
    return;
  }
  // Row 3 with LowLimit 12 is record 15. The check against UpLimit is needed because ItemIndex is
  // 0 even when the list is empty.
  const int index = LowLimit + ItemIndex;
  if (ItemIndex < 0 || index >= UpLimit) return;
  CAirspace* a = AirspaceSelectInfo[size_t(index)].airspace;
  if (a == nullptr) return;
  // Stopped before the details are requested, so no tick can reorder the list from here on.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  CAirspaceManager::Instance().PopupAirspaceDetail(a);
}

void OnWPSCloseClicked(WndButton*) {
  ItemIndex = -1;
  if (wf != nullptr) wf->SetModalResult(mrCancel);
}

int FormKeyDown(WndForm*, unsigned key) {
  // A negative result means the key selects no type. Such a key, like one for the type already
  // set, is reported as not handled and leaves the list untouched.
  const int type = selectfilters::KeyTypeFilter(key);
  if (type < 0 || unsigned(type) == filters.type) return false;
  filters.type = unsigned(type);
  NameOff();
  UpdateList();
  Show(wpType, TypeText);
  return true;
}

void OnTimer(WndForm*) {
  // Only the heading entry changes with time; the fixed directions need no rebuild. A rebuild also
  // moves the selection back to the first row, so it waits for a changed heading.
  if (filters.direction == 0 || DirectionFilter[filters.direction] != -1) return;
  if (CurrentHeading() == lastHeading) return;
  UpdateList();
  Show(wpDirection, DirectionText);
}

const CallBackTableEntry_t CallBackTable[] = {
    DataAccessCallbackEntry(OnFilterName),     DataAccessCallbackEntry(OnFilterType),
    DataAccessCallbackEntry(OnFilterDistance), DataAccessCallbackEntry(OnFilterDirection),
    OnListCallbackEntry(OnWpListInfo),         OnPaintCallbackEntry(OnPaintListItem),
    EndCallBackEntry()};

}  // namespace

AirspaceSelectFilters& AirspaceSelectFilter() { return filters; }

// Empty once the dialog has closed, because both limits are then reset to 0.
std::vector<const CAirspace*> AirspaceSelectListed() {
  std::vector<const CAirspace*> listed;
  for (int i = LowLimit; i < UpLimit; ++i) listed.push_back(AirspaceSelectInfo[size_t(i)].airspace);
  return listed;
}

void dlgAirspaceSelect() {
  StartHourglassCursor();
  UpLimit = LowLimit = 0;
  ItemIndex = -1;
  {
    // Latitude and longitude are copied together under the lock, so they belong to the same fix.
    ScopeLock lock(CritSec_FlightData);
    Latitude = GPS_INFO.Latitude;
    Longitude = GPS_INFO.Longitude;
  }
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_AIRSPACESELECT_L : IDR_XML_AIRSPACESELECT_P);
  if (wf == nullptr) {
    StopHourglassCursor();
    return;
  }
  wf->SetKeyDownNotify(FormKeyDown);
  if (auto* close = dynamic_cast<WndButton*>(wf->FindByName("cmdClose"))) close->SetOnClickNotify(OnWPSCloseClicked);
  wAirspaceList = dynamic_cast<WndListFrame*>(wf->FindByName("frmAirspaceList"));
  if (wAirspaceList != nullptr) {
    wAirspaceList->SetBorderKind(16);
    wAirspaceList->SetEnterCallback(OnAirspaceListEnter);
  }
  if (auto* row = wf->FindByName("frmAirspaceListEntry")) row->SetCanFocus(true);
  wpName = dynamic_cast<WndProperty*>(wf->FindByName("prpFltName"));
  wpDistance = dynamic_cast<WndProperty*>(wf->FindByName("prpFltDistance"));
  wpDirection = dynamic_cast<WndProperty*>(wf->FindByName("prpFltDirection"));
  wpType = dynamic_cast<WndProperty*>(wf->FindByName("prpFltType"));

  // The records are sized by the copied list itself.
  CAirspaceManager& manager = CAirspaceManager::Instance();
  const CAirspaceList all = manager.GetAllAirspaces();
  AirspaceSelectInfo.clear();
  AirspaceSelectInfo.reserve(all.size());
  for (CAirspace* a : all) {
    double bearing = 0;
    // Converted to the user's unit before it is stored, since the filter limits and the painted
    // text use that unit. The call also fills in the bearing.
    double range = a->Range(Longitude, Latitude, bearing) * DISTANCEMODIFY;
    // Airspaces with a negative range become 0, so they sort first by distance.
    if (range < 0) range = 0;
    AirspaceSelectInfo.push_back({a, range, bearing, 0, unsigned(a->Type()), PackFourChars(a->Name())});
  }
  if (!AirspaceSelectInfo.empty()) {
    // Applies the filters kept from an earlier opening before the list is first shown.
    UpdateList();
    wf->SetTimerNotify(OnTimer);
    wf->Timer::Schedule(1000);
    StopHourglassCursor();
    wf->ShowModal();
  } else {
    // Without airspaces the form is not shown, but it still goes through the clean-up below.
    StopHourglassCursor();
  }
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  // The records hold pointers to live airspaces, so they must not outlive the dialog; the limits
  // go to 0 with them, or AirspaceSelectListed would index an empty vector.
  AirspaceSelectInfo.clear();
  AirspaceSelectInfo.shrink_to_fit();
  UpLimit = LowLimit = 0;
  wAirspaceList = nullptr;
  wpName = wpDistance = wpDirection = wpType = nullptr;
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
