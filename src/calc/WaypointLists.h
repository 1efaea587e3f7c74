// The waypoint lists of the list pages and the best alternate (the globals of
// core/GlobalsState.h): the range lists of turnpoints, landables and airports
// around the glider, the nearest lists of the three nearest pages in the
// page's sort order, and the common list (home, alternates, task, markers).
// Each is rebuilt by the calculation thread under LockTaskData, aside and then
// put in place, so a reader that copies a list under that lock never sees one
// half built. The recent list is in calc/RecentList.h.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Turnpoint filters of TpFilter.
enum : int {
  TfNoLandables = 0,
  TfAll = 1,
  TfTps = 2,
};

// Sort columns of SortedMode.
constexpr short SORT_NAME = 0, SORT_DISTANCE = 1, SORT_BEARING = 2, SORT_GR = 3, SORT_ARRIVAL = 4;

// Rebuilds the range lists; false (and nothing built) without file waypoints
// and on the first call, which only sets the lists and the ranges up. Full
// lists shrink the ranges, which widen again every 600 s.
bool DoRangeWaypointList(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// The nearest list of the page shown, every 5 s or when a page forces it.
void DoNearest(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// The common list and its glide values, every 5 s or when a page forces it.
void DoCommon(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// Rebuilds CommonIndex.
void DoCommonList(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// Appends a valid waypoint not listed yet while the list has fewer than 49.
void InsertCommonList(int newwp);

// The range limits in use (the flat distance of
// CalculateWaypointApproxDistance, hundredths of a degree).
int RangeTurnpointLimit();
int RangeLandableLimit();
// Back to program start: the rebuild times of the nearest and common lists
// (tests).
void ResetWaypointListsState();
