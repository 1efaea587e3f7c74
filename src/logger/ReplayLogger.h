// IGC flight replay: B records interpolated into GPS_INFO at a chosen speed,
// in simulator mode.
#pragma once

#include <cstdio>

struct LOGGER_INTERP_POINT {
  double lat;
  double lon;
  double alt;
  double t;  // seconds of the day, UTC
};

// A cardinal spline over the four newest fixes, oldest first.
class CatmullRomInterpolator {
public:
  LOGGER_INTERP_POINT p[4] = {};
  int num = 0;

  void Reset();
  // False when the fix went back in time: then every point is this one.
  bool Update(double t, double lon, double lat, double alt);
  bool Ready() const { return num == 4; }
  bool NeedData(double tthis) const { return !Ready() || p[2].t <= tthis + 0.1; }
  void Interpolate(double time, double* lon, double* lat, double* alt) const;
  // Ground speed (m/s) and track (degrees) from the curve's derivative at
  // the time; false without a curve there.
  bool Velocity(double time, double* speed, double* track) const;
  double GetSpeed(double time) const;
  double GetMinTime() const { return p[0].t; }
  double GetMaxTime() const;
  double GetAverageTime() const;

private:
  bool Rate(double time, double* dlat, double* dlon) const;
};

class ReplayLogger {
public:
  static double TimeScale;

  static void SetFilename(const char* name);
  static const char* GetFilename();
  static void Start();
  static void Stop();
  // One step while a replay runs; true while it goes on.
  static bool Update();
  static bool IsEnabled();

  static bool ReadLine(char* buffer);
  static bool ScanBuffer(const char* line, double* Time, double* Latitude, double* Longitude, double* Altitude);
  static bool ReadPoint(double* Time, double* Latitude, double* Longitude, double* Altitude);

private:
  static bool UpdateInternal();
  static bool Enabled;
  static char FileName[260];
};

extern double ReplayTime;

// Runs an input event by name with its argument ("" when none): the input
// events' own table, unless tests replace it. Replayed files reach only the
// display events.
extern void (*ReplayEventRunner)(const char* name, const char* argument);
// The events a replayed file may fire: zoom, pan and page changes only.
bool IsReplayableEvent(const char* name);
// The replay's system clock (UTC seconds of the day); tests replace it.
extern long (*ReplayClockSeconds)();
