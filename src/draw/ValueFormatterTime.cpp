// The value formatter's family of clocks, durations and arrival times.
#include <cmath>

#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "draw/ValueFormatterParts.h"
#include "navdb/waypoints/Waypoint.h"

namespace valueformat {

namespace {

// The time stays 0 unless one of the sources below supplies a positive one, and 0 ends as "--:--".
bool TimeToFinish(Out& o) {
  TaskLock lock;
  double t = 0;
  const int ti = TaskIndex();
  // Categories 2 and 3 need no valid start: they take the time for the whole task and fall back on
  // the time to the active waypoint.
  if (AircraftCategory == 2 || AircraftCategory == 3) {
    if (ValidTaskPoint(ActiveTaskPoint)) {
      if (DI().ZVTaskETE > 0) t = DI().ZVTaskETE;
      else if (WPCValid(ti) && WayPointCalc[ti].NextETE > 0) t = WayPointCalc[ti].NextETE;
    }
  } else if (ValidTaskPoint(ActiveTaskPoint) && DI().ValidStart) {
    if (DI().TaskTimeToGo > 0) t = DI().TaskTimeToGo;
    else if (WPCValid(ti) && WayPointCalc[ti].NextETE > 0 && !ValidTaskPoint(1)) t = WayPointCalc[ti].NextETE;
  }
  if (t <= 0) return o.Unavailable("--:--");
  value = t;
  return o.TimeDown(t);
}

}  // namespace

Family FormatTimeValue(Out& o, int id) {
  const DERIVED_INFO& d = DI();
  const NMEA_INFO& g = GI();
  switch (id) {
    case VID_LAST_THERMAL_TIME:
      o.OwnTitle(1020);
      o.Unit("h");
      if (d.LastThermalTime <= 0) return o.Unavailable("--:--");
      return o.Time(d.LastThermalTime, "h");
    case VID_FLIGHT_TIME:
      o.OwnTitle(1074);
      o.Unit("h");
      if (d.FlightTime <= 0) return o.Unavailable("--:--");
      return o.Time(d.FlightTime, "h");
    case VID_TIME_LOCAL: o.OwnTitle(1080); return o.Time(DetectCurrentTime());
    case VID_TIME_UTC: o.OwnTitle(1082); return o.Time(g.Time);
    case VID_TASK_TIME_TO_GO:
    case VID_TASK_TIME_TO_GO2:
      if (o.own) o.TokenTitle(1084);
      else o.Title(RowTitle(VID_TASK_TIME_TO_GO));
      return TimeToFinish(o);
    case VID_NEXT_TIME_TO_GO: {
      o.OwnTitle(1086);
      // The lock covers the index and the time read through it, up to the end of the case.
      TaskLock lock;
      const int wp = NextPointIndex();
      if (!ValidTaskPoint(ActiveTaskPoint) || !WPCValid(wp)) return false;
      const double t = WayPointCalc[wp].NextETE;
      // The unknown limit is tested before the zero test: an unknown time makes the row invalid,
      // while 0 or less goes to the placeholder.
      if (t >= 900000) return false;
      if (t <= 0) return o.Unavailable("--:--");
      return o.TimeDown(t, "m");
    }
    case VID_TASK_ARRIVAL_TIME: {
      o.OwnTitle(1092);
      o.Unit("h");
      if (!ValidTaskPoint(ActiveTaskPoint) || !d.ValidStart) return false;
      // The source follows the aircraft category in the same way as in TimeToFinish, but without
      // its fallback to the single waypoint.
      const double togo = (AircraftCategory == 2 || AircraftCategory == 3) ? d.ZVTaskETE : d.TaskTimeToGo;
      if (togo >= 900000) return false;
      if (togo <= 0) return o.Unavailable("--:--");
      // The arrival is the current time plus the whole seconds to go: 36000 and 1800.9 give 37800,
      // which is 10:30.
      return o.Time(DetectCurrentTime() + ClampInt(togo), "h");
    }
    case VID_NEXT_ARRIVAL_TIME: {
      o.OwnTitle(1094);
      if (!ValidTaskPoint(ActiveTaskPoint)) return false;
      double t;
      // Category 0 and those above 3 use the leg time of the derived record, so they touch neither
      // the task lock nor the waypoint results.
      if (AircraftCategory == 0 || AircraftCategory > 3) {
        t = d.LegTimeToGo;
      } else {
        TaskLock lock;
        // Only category 1 with an optimized route reads entry 4; otherwise the active task point's
        // waypoint is used.
        const int wp = (AircraftCategory == 1 && DoOptimizeRoute()) ? 4 : TaskIndex();
        if (!WPCValid(wp)) return false;
        t = WayPointCalc[wp].NextETE;
      }
      if (t >= 900000) return false;
      if (t <= 0) return o.Unavailable("--:--");
      // The result of Time is dropped, because a time that has passed the checks above makes the
      // row valid.
      o.Time(DetectCurrentTime() + ClampInt(t));
      return true;
    }
    case VID_TASK_TIME_TOTAL: {
      o.TableTitle();
      o.Unit("h");
      if (!AATEnabled || !ValidTaskPoint(ActiveTaskPoint)) return o.Unavailable("--:--");
      double t = d.TaskTimeToGo;
      // Once started and flying, the time already spent is added to the time left: a start at
      // 36000, now 39600 and 5400 to go make 9000 s in total.
      if (d.TaskStartTime > 0 && d.Flying && ActiveTaskPoint > 0) t += g.Time - d.TaskStartTime;
      // The total is held between 0 and one day of 86400 s before the task length is taken off.
      t = std::fmax(0, std::fmin(86400, t));
      // The task length is in minutes, hence the 60. What remains is the surplus over it: 9000 s
      // against 120 minutes leaves 1800 s, and a total that is too short comes out negative.
      value = t - AATTaskLength * 60;
      if (value >= 900000) return o.Unavailable("--:--");
      return o.Time(value, "h");
    }
    case VID_CLOCK: {
      o.TokenTitle(1080);
      char text[32];
      Units::TimeToTextS(text, DetectCurrentTime());
      o.ValueText(text);
      return true;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace valueformat
