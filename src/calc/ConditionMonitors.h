// Condition monitors: watchers over the pass's copies that tell the pilot of
// a situation (a wind change, final glide reached or lost, an assigned-area
// task ending early, a start rule broken, terrain in the final glide) by a
// status message or a glide-computer event, each checked at most every
// Interval_Check and notifying at most every Interval_Notification seconds
// of fix time. ConditionMonitorsUpdate (calc/PassSteps.h) runs them.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

class ConditionMonitor {
public:
  ConditionMonitor(double interval_notification, double interval_check)
      : Interval_Notification(interval_notification), Interval_Check(interval_check) {}
  virtual ~ConditionMonitor() = default;

  // Nothing on the ground or before a positive fix time. The first check
  // after start, and the first after the fix time went back, is a restart:
  // it primes the monitor's last values and never notifies.
  void Update(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

  double LastTime_Notification = -1;  // s of day, -1 never
  double LastTime_Check = -1;
  double Interval_Notification;
  double Interval_Check;

protected:
  virtual bool CheckCondition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) = 0;
  virtual void Notify() = 0;
  virtual void SaveLast() = 0;

  bool Ready_Time_Notification(double t) const;
  bool Ready_Time_Check(double t, bool* restart);
};

class ConditionMonitorWind : public ConditionMonitor {
public:
  ConditionMonitorWind() : ConditionMonitor(300, 10) {}
  double wind_mag = 0, wind_bearing = 0;
  double last_wind_mag = 0, last_wind_bearing = 0;

protected:
  bool CheckCondition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) override;
  void Notify() override;
  void SaveLast() override;
};

class ConditionMonitorFinalGlide : public ConditionMonitor {
public:
  ConditionMonitorFinalGlide() : ConditionMonitor(300, 1) {}
  double tad = 0;       // smoothed task altitude difference, m
  double last_tad = 0;  // its value at the last notification or restart

protected:
  bool CheckCondition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) override;
  void Notify() override;
  void SaveLast() override;
};

// Arrival past sunset at the active waypoint; built, not run.
class ConditionMonitorSunset : public ConditionMonitor {
public:
  ConditionMonitorSunset() : ConditionMonitor(1800, 60) {}

protected:
  bool CheckCondition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) override;
  void Notify() override;
  void SaveLast() override {}
};

class ConditionMonitorAATTime : public ConditionMonitor {
public:
  ConditionMonitorAATTime() : ConditionMonitor(900, 10) {}

protected:
  bool CheckCondition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) override;
  void Notify() override;
  void SaveLast() override {}
};

class ConditionMonitorStartRules : public ConditionMonitor {
public:
  ConditionMonitorStartRules() : ConditionMonitor(60, 1) {}
  bool withinMargin = false;

protected:
  bool CheckCondition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) override;
  void Notify() override;
  void SaveLast() override {}
};

class ConditionMonitorGlideTerrain : public ConditionMonitor {
public:
  ConditionMonitorGlideTerrain() : ConditionMonitor(300, 1) {}
  bool fgtt = false;       // terrain blocks the glide to the next point
  bool fgtt_last = false;

protected:
  bool CheckCondition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) override;
  void Notify() override;
  void SaveLast() override { fgtt_last = fgtt; }
};

extern ConditionMonitorWind cm_wind;
extern ConditionMonitorFinalGlide cm_finalglide;
extern ConditionMonitorSunset cm_sunset;
extern ConditionMonitorAATTime cm_aattime;
extern ConditionMonitorStartRules cm_startrules;
extern ConditionMonitorGlideTerrain cm_glideterrain;
