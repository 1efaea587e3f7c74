/*
 * Rereads the waypoints and rebuilds what depends on them: the home, on request the recent list
 * and the range and nearest results, and last the default task, which needs the new list in place.
 */
#include "calc/RecentList.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "app/SettingsReloads.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "ui/InputEvents.h"

void ReloadWaypointFiles(bool waypointsChanged) {
  // The task refers to waypoints by index: keep it across the new list.
  SaveDefaultTask();
  ClearTask();
  ReadWayPoints();
  // The list also holds NUMRESWP reserved entries; the cast lets a shorter list come out negative,
  // which the log shows as 0.
  const int real = static_cast<int>(WayPointList.size()) - NUMRESWP;
  StartupStore(". RELOADED %d WAYPOINTS + %u virtuals", real > 0 ? real : 0,
               static_cast<unsigned>(NUMRESWP));
  SetHome(true);
  if (waypointsChanged) {
    SaveRecentList();
    LoadRecentList();
    LastDoRangeWaypointListTime = 0;
    RangeLandableNumber = 0;
    RangeTurnpointNumber = 0;
    CommonNumber = 0;
    RangeAirportNumber = 0;
    SortedNumber = 0;
    ZVForceDoCommon = true;
    ZVForceDoNearest = true;
    ZVForceDoRecent = true;
  }
  InputEvents::eventTaskLoad("Default.zvt");
}
