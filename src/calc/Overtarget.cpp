/*
 * Turns the selected target mode into a waypoint index, giving -1 for an unknown mode or a target
 * that fails its validity check.
 */
#include "calc/Overtarget.h"

#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "navdb/waypoints/Waypoint.h"

int GetOvertargetIndex() {
  switch (OvertargetMode) {
    case 0:
      // Checked before Task is indexed, and before the optimised point is offered.
      if (!ValidTaskPoint(ActiveTaskPoint)) return -1;
      // The target moved inside the area, or the optimised route's point.
      if ((AATEnabled && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1)) || DoOptimizeRoute()) {
        // Without route optimisation, the start and the last task point do not come here and use
        // their own waypoint.
        return RESWP_OPTIMIZED;
      }
      return Task[ActiveTaskPoint].Index >= 0 ? Task[ActiveTaskPoint].Index : -1;
    case 1:
      return ValidTaskPoint(ActiveTaskPoint) ? Task[ActiveTaskPoint].Index : -1;
    case 2:
      return ValidWayPoint(BestAlternate) ? BestAlternate : -1;
    case 3:
      return ValidWayPoint(Alternate1) ? Alternate1 : -1;
    case 4:
      return ValidWayPoint(Alternate2) ? Alternate2 : -1;
    case 5:
      return ValidWayPoint(HomeWaypoint) ? HomeWaypoint : -1;
    case 6:
      return ValidResWayPoint(RESWP_LASTTHERMAL) ? RESWP_LASTTHERMAL : -1;
    case 7:
      return ValidResWayPoint(RESWP_TEAMMATE) ? RESWP_TEAMMATE : -1;
    case 8:
      return ValidResWayPoint(RESWP_FLARMTARGET) ? RESWP_FLARMTARGET : -1;
    default:
      return -1;
  }
}
