/*
 * Takes the watchers through one shared path: Update drops a pass on the ground or without a fix
 * time, waits for the check interval, asks CheckCondition, and calls Notify and then SaveLast once
 * the condition holds and the notification interval is over. The watchers are globals, so smoothed
 * and last-told values carry over from pass to pass. CheckCondition stores what Notify and
 * SaveLast then read, so it has to run before them.
 */
#include "calc/ConditionMonitors.h"

#include <cmath>

#include "calc/PassSteps.h"
#include "calc/UiHooks.h"
#include "calc/task/SectorTests.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/StatusMessage.h"
#include "core/TimeOfDay.h"
#include "lib/math/Angles.h"
#include "navdb/waypoints/Waypoint.h"

ConditionMonitorWind cm_wind;
ConditionMonitorFinalGlide cm_finalglide;
ConditionMonitorSunset cm_sunset;
ConditionMonitorAATTime cm_aattime;
ConditionMonitorStartRules cm_startrules;
ConditionMonitorGlideTerrain cm_glideterrain;

namespace {

constexpr double kKnot = 1 / 1.944;  // m/s
// A smoothed margin beyond these counts as below and above final glide.
constexpr double kBelow = -50;
constexpr double kAbove = 1;

}  // namespace

bool ConditionMonitor::Ready_Time_Notification(double t) const {
  if (!(t > 0)) return false;
  return LastTime_Notification == -1 || t < LastTime_Notification ||
         t >= LastTime_Notification + Interval_Notification;
}

// A fix time that went back clears both times. Otherwise the monitor would stay silent until the
// clock had caught up with the old values.
bool ConditionMonitor::Ready_Time_Check(double t, bool* restart) {
  if (t < LastTime_Check || LastTime_Check == -1) {
    LastTime_Notification = -1;
    LastTime_Check = -1;
    *restart = true;
    return true;
  }
  return t >= LastTime_Check + Interval_Check;
}

void ConditionMonitor::Update(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (!Calculated->Flying) return;
  const double t = Basic->Time;
  if (!(t > 0)) return;
  bool restart = false;
  if (!Ready_Time_Check(t, &restart)) return;
  LastTime_Check = t;
  // Asked at each due check, even when a notification is not yet allowed, so that smoothing and
  // stored values keep moving.
  const bool condition = CheckCondition(Basic, Calculated);
  if (restart) {
    SaveLast();
    return;
  }
  if (condition && Ready_Time_Notification(t)) {
    LastTime_Notification = t;
    Notify();
    SaveLast();
  }
}

bool ConditionMonitorWind::CheckCondition(NMEA_INFO*, DERIVED_INFO* Calculated) {
  wind_mag = Calculated->WindSpeed;
  wind_bearing = Calculated->WindBearing;
  // The last values move only with a notification or a restart, so a slow drift adds up until it
  // is told. Direction counts only above 10 knots (about 5.1 m/s); there a turn from 350 to 40
  // degrees is 50 and passes the 45 limit.
  const double mag_change = std::fabs(wind_mag - last_wind_mag);
  const double dir_change = std::fabs(AngleLimit180(wind_bearing - last_wind_bearing));
  return mag_change > 5 * kKnot || (wind_mag > 10 * kKnot && dir_change > 45);
}

void ConditionMonitorWind::Notify() { DoStatusMessage(MsgToken(616)); }

void ConditionMonitorWind::SaveLast() {
  last_wind_mag = wind_mag;
  last_wind_bearing = wind_bearing;
}

bool ConditionMonitorFinalGlide::CheckCondition(NMEA_INFO*, DERIVED_INFO* Calculated) {
  if (!Calculated->Flying || !ValidTaskPoint(ActiveTaskPoint)) return false;
  // Each check takes a fifth of the new value: from 0, a steady -100 gives -20, -36, -48.8 and
  // -59, so it falls below kBelow at the fourth check.
  tad = tad * 0.8 + Calculated->TaskAltitudeDifference * 0.2;
  const bool lastLeg = !ValidTaskPoint(ActiveTaskPoint + 1);
  if (!Calculated->FinalGlide) {
    if (lastLeg) {
      Interval_Notification = 60;
      return false;
    }
    Interval_Notification = 300;
    // Short of final glide the margin must swing from under -50 to over +50 m. last_tad follows
    // tad only while that is below -50, which keeps the low side remembered during the climb.
    if (tad > -kBelow && last_tad < kBelow) return true;
    if (tad < kBelow) last_tad = tad;
    return false;
  }
  Interval_Notification = 60;
  // A change within the interval stays pending: last_tad moves only with a
  // notification, so a loss soon after reaching final glide is told later.
  return (last_tad < kBelow && tad > kAbove) || (last_tad > kAbove && tad < kBelow);
}

void ConditionMonitorFinalGlide::Notify() {
  if (tad > kAbove) CalcGlideComputerEvent(CalcEvent::FinalGlideAbove);
  if (tad < -kAbove) CalcGlideComputerEvent(CalcEvent::FinalGlideBelow);
}

void ConditionMonitorFinalGlide::SaveLast() { last_tad = tad; }

bool ConditionMonitorSunset::CheckCondition(NMEA_INFO*, DERIVED_INFO* Calculated) {
  if (!ValidTaskPoint(ActiveTaskPoint) || !Calculated->Flying || DevIsCondor) return false;
  double lat, lon;
  {
    // Position and list size are read under one lock, since the index is valid only for the list
    // it was checked against.
    CScopeLock lock(LockTaskData, UnlockTaskData);
    const int wp = TaskPointWaypoint(ActiveTaskPoint);
    if (wp < 0 || wp >= static_cast<int>(WayPointList.size())) return false;
    lat = WayPointList[wp].Latitude;
    lon = WayPointList[wp].Longitude;
  }
  const double sunset = DoSunEphemeris(lon, lat);
  const double now = DetectCurrentTime();
  // Compares in hours, now being in seconds: at 68400 (19.0) with 7200 s to go, a sunset at 20.5
  // lies before the arrival at 21.0.
  return sunset > now / 3600 && sunset < (now + Calculated->TaskTimeToGo) / 3600;
}

void ConditionMonitorSunset::Notify() { DoStatusMessage("Expect arrival past sunset"); }

bool ConditionMonitorAATTime::CheckCondition(NMEA_INFO*, DERIVED_INFO* Calculated) {
  return !DoOptimizeRoute() && AATEnabled && ValidTaskPoint(ActiveTaskPoint) && Calculated->ValidStart &&
         !Calculated->ValidFinish && Calculated->Flying && Calculated->TaskTimeToGo < Calculated->AATTimeToGo;
}

void ConditionMonitorAATTime::Notify() { DoStatusMessage(MsgToken(270)); }

bool ConditionMonitorStartRules::CheckCondition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (!ValidTaskPoint(ActiveTaskPoint) || ActiveTaskPoint != 0 || !ValidTaskPoint(1)) return false;
  if (!(Calculated->LegDistanceToGo <= StartRadius)) return false;
  // Worked out before the strict test because Notify picks its message by it: broken but within
  // the margins, or beyond them.
  withinMargin = ValidStartSpeed(Basic, Calculated, StartMaxSpeedMargin) &&
                 InsideStartHeight(Basic, Calculated, StartMaxHeightMargin);
  return !ValidStartSpeed(Basic, Calculated) || !InsideStartHeight(Basic, Calculated, 0);
}

void ConditionMonitorStartRules::Notify() { DoStatusMessage(MsgToken(withinMargin ? 652 : 651)); }

bool ConditionMonitorGlideTerrain::CheckCondition(NMEA_INFO*, DERIVED_INFO* Calculated) {
  if (!Calculated->Flying || !ValidTaskPoint(ActiveTaskPoint)) return false;
  fgtt = Calculated->TerrainWarningLatitude != 0 || Calculated->TerrainWarningLongitude != 0;
  if (!Calculated->FinalGlide || Calculated->TaskAltitudeDifference < kBelow) {
    // Re-arms the warning. During a final glide fgtt_last stays set once told, even if the terrain
    // clears and blocks again.
    fgtt_last = false;
    return false;
  }
  return fgtt && !fgtt_last;
}

void ConditionMonitorGlideTerrain::Notify() { CalcGlideComputerEvent(CalcEvent::FinalGlideTerrain); }

void ConditionMonitorsUpdate(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  cm_wind.Update(Basic, Calculated);
  cm_finalglide.Update(Basic, Calculated);
  cm_aattime.Update(Basic, Calculated);
  cm_startrules.Update(Basic, Calculated);
  cm_glideterrain.Update(Basic, Calculated);
}
