#include "calc/WaypointLists.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "calc/ArrivalAltitude.h"
#include "calc/DisplayLink.h"
#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointIndex.h"

namespace {

// Pages of MapSpaceMode that show a nearest list.
constexpr short PAGE_NEAREST_AIRPORTS = 3;
constexpr short PAGE_NEAREST_TURNPOINTS = 11;
constexpr short PAGE_VISUAL_GLIDE = 22;

// The range lists hold one slot less than they clear.
constexpr int RANGE_FULL = MAXRANGELANDABLE - 1;
static_assert(MAXRANGETURNPOINT == MAXRANGELANDABLE);
// The common list takes this many entries, home included.
constexpr int COMMON_FULL = MAXCOMMON - 1;
// A list page's list is rebuilt at most this often, s.
constexpr double REBUILD_INTERVAL = 5;
// A page's hold keeps the rebuild back this long, s.
constexpr double HOLD_TIME = 2;

constexpr int DEFAULT_TURNPOINT_RANGE = 100, DEFAULT_LANDABLE_RANGE = 150;

struct ListsState {
  int dstrangeturnpoint = DEFAULT_TURNPOINT_RANGE;
  int dstrangelandable = DEFAULT_LANDABLE_RANGE;
  short retunecount = 0;
  short retryretunecount = 0;
  double lastRetryRetuneTime = 0;
  double nearestLastRun = 0;
  double commonLastRun = 0;
  // The waypoints that may be in range, ascending, and their flat
  // distances, reused; under LockTaskData.
  std::vector<uint32_t> near;
  std::vector<int> distances;
} state;

// Only the reserved slots: nothing to list.
bool NoWaypoints() { return static_cast<int>(WayPointList.size()) <= NUMRESWP; }

bool PassesTpFilter(int k) {
  switch (TpFilter) {
    case TfAll: return true;
    case TfTps: return (WayPointList[k].Flags & TURNPOINT) != 0;
    default: return !WayPointCalc[k].IsLandable;
  }
}

void ClearRangeLists() {
  std::fill(RangeTurnpointIndex, RangeTurnpointIndex + MAXRANGETURNPOINT, -1);
  std::fill(RangeLandableIndex, RangeLandableIndex + MAXRANGELANDABLE, -1);
  std::fill(RangeAirportIndex, RangeAirportIndex + MAXRANGELANDABLE, -1);
  RangeTurnpointNumber = RangeLandableNumber = RangeAirportNumber = 0;
}

// Appends to a range list; false when a full list asked for a smaller range
// (the scan then starts again).
bool AppendInRange(int* list, int& count, int& range, int step, int floor, int wp) {
  if (count < RANGE_FULL) {
    list[count++] = wp;
    return true;
  }
  if (state.retunecount > 5) return true;  // left out
  ++state.retunecount;
  range = std::max(floor, range - step);
  return false;
}

// One scan over the waypoints; false when a list asked for a smaller range.
bool ScanRanges() {
  ClearRangeLists();
  const size_t size = state.near.size();
  for (size_t j = 0; j < size; ++j) {
    const int k = static_cast<int>(state.near[j]);
    const int d = state.distances[j];
    if (d <= state.dstrangeturnpoint && PassesTpFilter(k) &&
        !AppendInRange(RangeTurnpointIndex, RangeTurnpointNumber, state.dstrangeturnpoint, 12, 30, k)) {
      return false;
    }
    if (d <= state.dstrangelandable && WayPointCalc[k].IsLandable) {
      if (!AppendInRange(RangeLandableIndex, RangeLandableNumber, state.dstrangelandable, 15, 50, k)) return false;
      if (WayPointCalc[k].IsAirport &&
          !AppendInRange(RangeAirportIndex, RangeAirportNumber, state.dstrangelandable, 15, 50, k)) {
        return false;
      }
    }
  }
  return true;
}

// A range shrunk by full lists widens a step every 600 s while its list has
// room to spare.
void WidenRanges(double t) {
  if (t < state.lastRetryRetuneTime - 10 || state.lastRetryRetuneTime == 0) state.lastRetryRetuneTime = t;
  if (state.retryretunecount >= 100 || !(t - state.lastRetryRetuneTime > 600)) return;
  bool widened = false;
  if (state.dstrangeturnpoint < DEFAULT_TURNPOINT_RANGE && MAXRANGETURNPOINT - RangeTurnpointNumber > 100) {
    state.dstrangeturnpoint += 6;
    widened = true;
  }
  if (state.dstrangelandable < DEFAULT_LANDABLE_RANGE && MAXRANGELANDABLE - RangeLandableNumber > 100) {
    state.dstrangelandable += 7;
    widened = true;
  }
  state.dstrangeturnpoint = std::min(state.dstrangeturnpoint, DEFAULT_TURNPOINT_RANGE);
  state.dstrangelandable = std::min(state.dstrangelandable, DEFAULT_LANDABLE_RANGE);
  if (widened) {
    state.lastRetryRetuneTime = t;
    ++state.retryretunecount;
    state.retunecount = 0;
  }
}

// The rebuild rhythm of a list page: every 5 s or when forced, never within
// 2 s of a page's hold. True when the list is due (the force and the hold are
// then used up).
bool RebuildDue(double t, double& lastRun, std::atomic<bool>& force, std::atomic<double>& hold) {
  if (t < lastRun) lastRun = t;  // the clock went back
  if (!(t >= lastRun + REBUILD_INTERVAL) && !force) return false;
  if (t < hold) hold = t;
  if (t < hold + HOLD_TIME) return false;
  hold = 0;
  force = false;
  return true;
}

struct Keyed {
  double key;
  int wp;
};

// Inserts before the first entry with a greater key (so a tie goes behind),
// or into the first free slot; the last entry falls off a full list.
void InsertByKey(Keyed* list, int& used, double key, int wp) {
  int j = 0;
  while (j < used && !(list[j].key > key)) ++j;
  if (j >= MAXNEAREST) return;
  const int last = std::min(used, MAXNEAREST - 1);
  std::copy_backward(list + j, list + last, list + last + 1);
  list[j] = Keyed{key, wp};
  used = std::min(used + 1, MAXNEAREST);
}

double BearingOffTrack(double bearing, double track) { return std::fabs(AngleLimit180(bearing - track)); }

// The key of sort columns 2, 3 and 4 (and of any other but name and
// distance); under LockTaskData.
double SortKey(short column, int wp, double track, bool circling) {
  const WAYPOINT_CALCULATED& c = WayPointCalc[wp];
  switch (column) {
    case SORT_GR: return c.GR;
    case SORT_ARRIVAL: return -c.AltArriv[std::clamp<int>(AltArrivMode, 0, 3)];
    case SORT_BEARING: {
      if (circling) return c.Bearing;
      // Straight ahead first, each band by distance.
      const double off = BearingOffTrack(c.Bearing, track);
      const double band = off >= 60 ? 3000000 : off >= 45 ? 2000000 : off >= 22.5 ? 1000000 : 0;
      return c.Distance + band;
    }
    default: return c.Distance;
  }
}

}  // namespace

int RangeTurnpointLimit() { return state.dstrangeturnpoint; }
int RangeLandableLimit() { return state.dstrangelandable; }

void ResetWaypointListsState() {
  state.nearestLastRun = 0;
  state.commonLastRun = 0;
}

bool DoRangeWaypointList(NMEA_INFO* Basic, DERIVED_INFO*) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (NoWaypoints()) return false;
  if (DoInit[MDI_DORANGEWAYPOINTLIST]) {
    ClearRangeLists();
    state.dstrangeturnpoint = DEFAULT_TURNPOINT_RANGE;
    state.dstrangelandable = DEFAULT_LANDABLE_RANGE;
    state.retunecount = state.retryretunecount = 0;
    state.lastRetryRetuneTime = 0;
    DoInit[MDI_DORANGEWAYPOINTLIST] = false;
    return false;
  }

  int scx, scy;
  LatLon2Flat(Basic->Longitude, Basic->Latitude, &scx, &scy);
  // Each distance once: a retune scans again with the same ones, and the
  // ranges only shrink until the scan is done.
  state.near.clear();
  const int size = static_cast<int>(WayPointList.size());
  for (int k = 0; k < NUMRESWP && k < size; ++k) state.near.push_back(static_cast<uint32_t>(k));
  WaypointsNearFlat(scx, scy, std::max(state.dstrangeturnpoint, state.dstrangelandable), state.near);
  state.distances.resize(state.near.size());
  for (size_t j = 0; j < state.near.size(); ++j) {
    const int k = static_cast<int>(state.near[j]);
    // An empty reserved slot names no place.
    state.distances[j] = k < NUMRESWP && !ValidResWayPoint(k) ? INT_MAX
                                                                : CalculateWaypointApproxDistance(scx, scy, k);
  }
  while (!ScanRanges()) {
  }
  WidenRanges(Basic->Time);
  RangeTurnpointNumber = std::min(RangeTurnpointNumber, MAXRANGETURNPOINT);
  RangeLandableNumber = std::min(RangeLandableNumber, MAXRANGELANDABLE);
  RangeAirportNumber = std::min(RangeAirportNumber, MAXRANGELANDABLE);
  return true;
}

void DoNearest(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const double t = Basic->Time;
  if (!RebuildDue(t, state.nearestLastRun, ZVForceDoNearest, LastDoNearest)) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (NoWaypoints() || (RangeLandableNumber <= 0 && RangeTurnpointNumber <= 0)) return;

  const short page = CalcDisplayPage();
  const int* source;
  int count;
  int* target;
  if (page == PAGE_NEAREST_TURNPOINTS || page == PAGE_VISUAL_GLIDE) {
    source = RangeTurnpointIndex, count = RangeTurnpointNumber, target = SortedTurnpointIndex;
  } else if (page == PAGE_NEAREST_AIRPORTS) {
    source = RangeAirportIndex, count = RangeAirportNumber, target = SortedAirportIndex;
  } else {
    source = RangeLandableIndex, count = RangeLandableNumber, target = SortedLandableIndex;
  }
  count = std::clamp(count, 0, MAXRANGELANDABLE);
  const short column = page >= 0 && page < MAXSORTEDMODE ? SortedMode[page] : SORT_DISTANCE;
  const double track = Basic->TrackBearing;

  // The 50 nearest, by distance.
  Keyed nearest[MAXNEAREST];
  int used = 0, insertions = 0;
  for (int i = 0; i < count; ++i) {
    const int wp = source[i];
    if (!ValidWayPoint(wp)) continue;  // a list older than a reload
    const WAYPOINT& w = WayPointList[wp];
    WAYPOINT_CALCULATED& c = WayPointCalc[wp];
    DistanceBearing(Basic->Latitude, Basic->Longitude, w.Latitude, w.Longitude, &c.Distance, &c.Bearing);
    if (column == SORT_BEARING && !(BearingOffTrack(c.Bearing, track) < 60)) continue;
    InsertByKey(nearest, used, c.Distance, wp);
    ++insertions;
  }
  for (int i = 0; i < used; ++i) DoNearestAlternate(Basic, Calculated, nearest[i].wp);

  // The page's order, aside; then in place.
  int sorted[MAXNEAREST];
  int n = 0;
  if (column == SORT_NAME) {
    // Each before the first listed one whose name is not smaller, so of two
    // equal names the farther comes first.
    for (int i = 0; i < used; ++i) {
      const int wp = nearest[i].wp;
      int j = 0;
      while (j < n && std::strcmp(WayPointList[sorted[j]].Name, WayPointList[wp].Name) < 0) ++j;
      std::copy_backward(sorted + j, sorted + n, sorted + n + 1);
      sorted[j] = wp;
      ++n;
    }
  } else if (column == SORT_DISTANCE) {
    for (n = 0; n < used; ++n) sorted[n] = nearest[n].wp;
  } else {
    const bool circling = CalcDisplayMapCircling();
    Keyed keyed[MAXNEAREST];
    int k = 0;
    for (int i = 0; i < used; ++i) InsertByKey(keyed, k, SortKey(column, nearest[i].wp, track, circling), nearest[i].wp);
    for (n = 0; n < k; ++n) sorted[n] = keyed[n].wp;
  }

  std::fill(SortedLandableIndex, SortedLandableIndex + MAXNEAREST, -1);
  std::fill(SortedAirportIndex, SortedAirportIndex + MAXNEAREST, -1);
  std::fill(SortedTurnpointIndex, SortedTurnpointIndex + MAXNEAREST, -1);
  std::copy(sorted, sorted + n, target);
  SortedNumber = std::min(insertions, MAXNEAREST);
  NearestDataReady = true;
  state.nearestLastRun = t;
}

void InsertCommonList(int newwp) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(newwp) || (newwp < NUMRESWP && !ValidResWayPoint(newwp))) return;
  if (CommonNumber >= COMMON_FULL) return;
  if (std::find(CommonIndex, CommonIndex + CommonNumber, newwp) != CommonIndex + CommonNumber) return;
  CommonIndex[CommonNumber++] = newwp;
}

void DoCommonList(NMEA_INFO*, DERIVED_INFO*) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  std::fill(CommonIndex, CommonIndex + MAXCOMMON, -1);
  CommonNumber = 0;
  if (NoWaypoints()) return;
  if (ValidNotResWayPoint(HomeWaypoint)) CommonIndex[CommonNumber++] = HomeWaypoint;
  InsertCommonList(BestAlternate);
  InsertCommonList(Alternate1);
  InsertCommonList(Alternate2);
  for (int i = 0; i < MAXTASKPOINTS; ++i) {
    if (ValidTaskPoint(i)) InsertCommonList(Task[i].Index);
  }
  for (int wp : {RESWP_FAIOPTIMIZED, RESWP_FREEFLY}) {
    if (ValidResWayPoint(wp)) InsertCommonList(wp);
  }
  // The markers, newest first.
  int marker = CurrentMarker >= RESWP_FIRST_MARKER && CurrentMarker <= RESWP_LAST_MARKER ? CurrentMarker
                                                                                        : RESWP_LAST_MARKER;
  for (int i = RESWP_FIRST_MARKER; i <= RESWP_LAST_MARKER; ++i) {
    if (ValidResWayPoint(marker)) InsertCommonList(marker);
    if (--marker < RESWP_FIRST_MARKER) marker = RESWP_LAST_MARKER;
  }
}

void DoCommon(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (DoInit[MDI_DOCOMMON]) {
    DoCommonList(Basic, Calculated);
    DoInit[MDI_DOCOMMON] = false;
  }
  const double t = Basic->Time;
  if (!RebuildDue(t, state.commonLastRun, ZVForceDoCommon, LastDoCommon)) return;
  CScopeLock guard(LockTaskData, UnlockTaskData);
  DoCommonList(Basic, Calculated);
  if (CommonNumber <= 0) return;
  for (int i = 0; i < CommonNumber; ++i) DoAlternates(Basic, Calculated, CommonIndex[i]);
  state.commonLastRun = t;
  CommonDataReady = true;
}
