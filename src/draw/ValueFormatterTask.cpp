// The value formatter's family of task and assigned area: speeds, distances, zones and gates.
#include <cmath>

#include "calc/TimeGates.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "draw/ValueFormatterParts.h"
#include "navdb/waypoints/Waypoint.h"

namespace valueformat {

namespace {

// The kind of active point decides which radius is taken off the distance, and the tests run in
// order: start, finish, assigned area or optimized route, then plain sector.
bool ZoneDistance(Out& o) {
  // Undefined for zones that are not circles: shown as unavailable, but the
  // row stays valid as the table has it.
  double v = 0;
  bool defined = false;
  const int ti = TaskIndex();
  if (ValidTaskPoint(ActiveTaskPoint) && WPCValid(ti)) {
    const double d = WayPointCalc[ti].Distance;
    if (ActiveTaskPoint == 0) {
      // The result is the distance to the circle's edge, not its centre: 5200 m with a radius of
      // 1000 m gives 4200 m. Inside the circle it turns negative.
      if (StartLine == 0) { v = d - StartRadius; defined = true; }
    } else if (!ValidTaskPoint(ActiveTaskPoint + 1)) {
      // The finish is recognised by having no valid point after it. A task of one point never gets
      // here, as the start test comes first.
      if (FinishLine == 0) { v = DI().WaypointDistance - FinishRadius; defined = true; }
    } else if (AATEnabled || DoOptimizeRoute()) {
      const int type = Task[ActiveTaskPoint].AATType;
      // Types 0, 2 and 3 are measured to a circle of the point's own radius; other types leave the
      // distance undefined.
      if (type == 0 || type == 2 || type == 3) { v = d - Task[ActiveTaskPoint].AATCircleRadius; defined = true; }
    } else if (SectorType == 0) {
      v = d - SectorRadius;
      defined = true;
    }
  }
  o.Unit(Units::GetDistanceName());
  if (!defined) {
    o.ValueText("---");
    return true;
  }
  // The distance is converted first, because this rule expects user units.
  o.FineDistanceUser(Units::ToUserDistance(v));
  return true;
}

bool StartDistance(Out& o) {
  // A start distance needs a task with at least a start and one further point.
  if (!ValidTaskPoint(0) || !ValidTaskPoint(1)) return o.Unavailable();
  bool valid = true;
  if (DoOptimizeRoute() && ActiveTaskPoint == 0) {
    // Before the start of an optimized route the distance of entry 4 is written, or 0 when that
    // entry is not valid, but the row is reported as invalid either way.
    value = WPCValid(4) ? WayPointCalc[4].Distance * DISTANCEMODIFY : 0;
    valid = false;
  } else {
    if (Task[0].Index < 0) return o.Unavailable();
    // The absolute value gives the way to the edge from either side: with a radius of 3000 m, both
    // 2000 m and 4000 m from the centre give 1000 m.
    value = std::fabs(DI().WaypointDistance - StartRadius) * DISTANCEMODIFY;
  }
  // Decimals shrink as the distance grows: 4.2 shows "4.200", 45.26 shows "45.3" and 120.4 shows
  // "120". A plain 0 has no decimals.
  o.Value(value > 99 || value == 0 ? "%.0f" : value > 10 ? "%.1f" : "%.3f", value);
  o.Unit(Units::GetDistanceName());
  return valid;
}

bool GateSpeed(Out& o) {
  if (!UseGates() || !HaveGates()) return false;
  const double t = GateTime(ActiveGate) - LocalTime();
  // Less than a second before the gate time, or after it, there is no speed to give; this also
  // keeps the division below away from 0.
  if (t < 1) return false;
  const int wp = DoOptimizeRoute() ? 4 : Task[0].Index;
  // This is the speed in m/s that reaches the point just at the gate time: 10000 m in 500 s needs
  // 20. An invalid waypoint gives 0 and ends as dashes.
  const double s = WPCValid(wp) ? WayPointCalc[wp].Distance / t : 0;
  // Speeds above 300 m/s are out of reach and show as "oo", yet the row stays valid.
  if (s > 300) {
    o.ValueText("oo");
    return true;
  }
  const int v = ClampInt(std::round(s * SPEEDMODIFY));
  // The test follows the rounding, so 0.5 in user units is shown as 1 and 0.4 as dashes.
  if (v < 1) {
    o.ValueText("---");
    return true;
  }
  o.ValueInt("%d", v);
  o.Unit(Units::GetHorizontalSpeedName());
  return true;
}

}  // namespace

Family FormatTaskValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  switch (id) {
    case VID_TASK_SPEED:
    case VID_TASK_SPEED_INSTANT:
    case VID_TASK_SPEED_ACHIEVED: {
      o.OwnTitle(id == VID_TASK_SPEED ? 1036 : id == VID_TASK_SPEED_INSTANT ? 1120 : 1124);
      // At the start point itself, index 0, there is no task speed yet.
      if (ActiveTaskPoint <= 0 || !ValidTaskPoint(ActiveTaskPoint)) return false;
      const double speed = id == VID_TASK_SPEED           ? d.TaskSpeed
                           : id == VID_TASK_SPEED_INSTANT ? d.TaskSpeedInstantaneous
                                                          : d.TaskSpeedAchieved;
      value = speed * TASKSPEEDMODIFY;
      o.Unit(Units::GetTaskSpeedName());
      // The achieved speed may be 0; the others not.
      const bool zeroShown = id == VID_TASK_SPEED_ACHIEVED;
      // The range check is in user units, and outside it the text becomes "0.0" with the row
      // invalid. For the achieved speed a true 0 passes and is shown as valid.
      if ((zeroShown && (value < 0 || value > 999)) || (!zeroShown && (value <= 0 || value > 999))) {
        o.ValueText("0.0");
        return false;
      }
      // One decimal is kept below 99; above, only the whole part is shown, so 104.8 gives "104".
      if (value < 99) o.Value("%.1f", value);
      else o.ValueInt("%d", ClampInt(value));
      return true;
    }
    case VID_FINAL_DISTANCE:
      o.OwnTitle(1038);
      if (!ValidTaskPoint(ActiveTaskPoint) || TaskIndex() < 0) return false;
      // With a valid finish the distance to the waypoint replaces the distance left in the task.
      return o.Distance(d.ValidFinish ? d.WaypointDistance : d.TaskDistanceToGo);
    case VID_AAT_TIME_TO_GO:
      o.TableTitle();
      o.Unit("h");
      // A time of 900000 s or more counts as unknown, the same limit the arrival times use.
      if (!ValidTaskPoint(ActiveTaskPoint) || !AATEnabled || d.AATTimeToGo >= 900000) return o.Unavailable("--:--");
      return o.Time(d.AATTimeToGo, "h");
    case VID_AAT_MAX_DISTANCE:
    case VID_AAT_MIN_DISTANCE:
    case VID_AAT_TARGET_DISTANCE:
      o.TableTitle();
      if (!ValidTaskPoint(ActiveTaskPoint) || !AATEnabled || TaskIndex() < 0) return false;
      return o.Distance(id == VID_AAT_MAX_DISTANCE   ? d.AATMaxDistance
                        : id == VID_AAT_MIN_DISTANCE ? d.AATMinDistance
                                                     : d.AATTargetDistance);
    case VID_AAT_MAX_SPEED:
    case VID_AAT_MIN_SPEED:
    case VID_AAT_TARGET_SPEED:
      o.TableTitle();
      o.Unit(Units::GetTaskSpeedName());
      // The maximum and minimum speeds also need at least a second of assigned time left; the
      // target speed is shown without it.
      if (!ValidTaskPoint(ActiveTaskPoint) || !AATEnabled || TaskIndex() < 0 ||
          (id != VID_AAT_TARGET_SPEED && d.AATTimeToGo < 1))
        return false;
      value = (id == VID_AAT_MAX_SPEED   ? d.AATMaxSpeed
               : id == VID_AAT_MIN_SPEED ? d.AATMinSpeed
                                         : d.AATTargetSpeed) *
              TASKSPEEDMODIFY;
      o.Value("%.0f", value);
      return true;
    case VID_TASK_DISTANCE_COVERED:
      o.OwnTitle(1150);
      if (ActiveTaskPoint <= 0 || !ValidTaskPoint(ActiveTaskPoint)) return false;
      o.Value("%.0f", d.TaskDistanceCovered * DISTANCEMODIFY);
      o.Unit(Units::GetDistanceName());
      return true;
    case VID_NEXT_SECTOR_DISTANCE: o.TableTitle(); return ZoneDistance(o);
    case VID_START_DISTANCE: o.TokenTitle(1192); return StartDistance(o);
    // The text is cleared first, so the early returns of GateSpeed leave an empty value and not an
    // older one.
    case VID_GATE_SPEED: o.ValueText(""); return GateSpeed(o);
    default:
      return std::nullopt;
  }
}

}  // namespace valueformat
