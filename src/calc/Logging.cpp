// What each fix leaves behind: a point of the flight log once a second, a
// trail point every second while circling and every 5 s otherwise, the
// altitude series once a minute and, in free flight, a contest fix. A fix
// that jumped faster than 300 m/s leaves nothing.
#include <algorithm>
#include <cmath>

#include "calc/FlightStatistics.h"
#include "calc/LoggerHooks.h"
#include "calc/PassSteps.h"
#include "calc/SnailTrail.h"
#include "calc/contest/ContestMgr.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "lib/Clock.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"

SNAIL_POINT SnailTrail[TRAILSIZE];
std::atomic<int> SnailNext{0};
LONG_SNAIL_POINT LongSnailTrail[LONGTRAILSIZE + 1];
std::atomic<int> LongSnailNext{0};

namespace {

constexpr double kDaySeconds = 86400;
constexpr double kMaxJumpSpeed = 300;  // m/s

struct LoggingState {
  // DoLogging's, started again by its one-shot flag.
  double SnailLastTime = 0, LogLastTime = 0, StatsLastTime = 0, Time_last = 0;
  bool started = false;       // the times above hold a fix's
  bool havePrevious = false;  // Latitude_last, Longitude_last hold a fix
  double Latitude_last = 10, Longitude_last = 10;
  double Latitude_snailed = 10, Longitude_snailed = 10;
  short maxerrlog = 30;
  int jumps = 0;
};
LoggingState st;

// AddSnailPoint's: when the long trail last took a point.
struct LongTrailState {
  int lastLongSnailTime = 0;
  bool wascircling = false;
};
LongTrailState lt;

// Seconds from then to now. Times of the day wrap at midnight (a replay, a
// receiver without a date): a time falling back by more than half a day is
// the next day's. Before the first fix everything is long ago.
double Since(double now, double then) {
  return st.started ? std::remainder(now - then, kDaySeconds) : kDaySeconds;
}

// The later of two times, as Since counts.
double Later(double a, double b) { return Since(a, b) > 0 ? a : b; }

// The fix's UTC time as the pilot reads it.
void TimeText(double time, char* text) {
  Units::TimeToTextS(text, static_cast<int>(std::fmod(std::max(time, 0.0), kDaySeconds)));
}

// Vario colour level 0..7 of a climb rate's magnitude.
int VarioLevel(double v, bool car) {
  static const double kGlider[] = {0.1, 0.5, 1, 1.5, 2, 3, 4};
  static const double kCar[] = {-1, 0.1, 0.2, 0.3, 0.4, 0.6, 0.8};
  const double* upper = car ? kCar : kGlider;
  if (v < upper[0]) return 0;
  for (int level = 1; level < 7; ++level)
    if (v <= upper[level]) return level;
  return 7;
}

double DriftFactor(const DERIVED_INFO* Calculated) {
  if (!Calculated->TerrainValid) return 1;
  const double agl = Calculated->AltitudeAGL;
  if (!(agl > 0)) return 0;
  return 2 / (std::exp(-agl / 100) + 1) - 1;
}

// Seconds from the long trail's last point to a trail point: a time of
// day falling back by more than half a day passed midnight; one falling back
// less (a replay started again) starts the long trail's spacing afresh.
double SinceLastLongPoint(double time) {
  double age = time - lt.lastLongSnailTime;
  if (age < -kDaySeconds / 2) age += kDaySeconds;
  if (age < 0) age = kDaySeconds;
  return age;
}

void AddSnailPoint(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (!Calculated->Flying) return;
  const int next = SnailNext.load(std::memory_order_relaxed);

  // The point about to go out of the ring may join the long trail: one a
  // minute in cruise, the first of a climb, then one every 10 minutes.
  const SNAIL_POINT& old = SnailTrail[next];
  const int longNext = LongSnailNext.load(std::memory_order_relaxed);
  if (old.Time > 0 && longNext < LONGTRAILSIZE) {
    const double age = SinceLastLongPoint(old.Time);
    bool take = false;
    if (age > 60) {
      if (!old.Circling) {
        lt.wascircling = false;
        take = true;
      } else if (!lt.wascircling) {
        lt.wascircling = true;
        take = true;
      } else {
        take = age >= 600;
      }
    }
    if (take) {
      const SNAIL_POINT& end = SnailTrail[(next + 2) % TRAILSIZE];
      LongSnailTrail[longNext] = {old.Latitude, old.Longitude, true};
      LongSnailTrail[longNext + 1] = {end.Latitude, end.Longitude, true};
      LongSnailNext.store(longNext + 1, std::memory_order_release);
      lt.lastLongSnailTime = static_cast<int>(old.Time);
    }
  }

  SNAIL_POINT& p = SnailTrail[next];
  p.Latitude = static_cast<float>(Basic->Latitude);
  p.Longitude = static_cast<float>(Basic->Longitude);
  p.Time = Basic->Time;
  p.DriftFactor = DriftFactor(Calculated);
  const bool car = AircraftCategory == umCar;
  const double v = (AircraftCategory == umParaglider || car) ? Calculated->Vario : Calculated->NettoVario;
  const int sign = v < 0 ? -1 : 1;
  p.Colour = static_cast<unsigned short>(sign * VarioLevel(std::fabs(v), car) + 7);
  p.Circling = Calculated->Circling;
  // Only now is the point whole: the head moves on.
  SnailNext.store((next + 1) % TRAILSIZE, std::memory_order_release);
}

void LogFix(const NMEA_INFO* Basic) {
  double baro = 0;
  if (Basic->BaroAltitudeAvailable) {
    baro = QNHAltitudeToQNEAltitude(Basic->BaroAltitude);
    if (!(baro >= -1000 && baro <= 15000)) baro = Basic->BaroAltitude;
  }
  const long second = static_cast<long>(std::fmod(std::max(Basic->Time, 0.0), kDaySeconds));
  auto write = [&] {
    CalcLogPoint(Basic->Latitude, Basic->Longitude, Basic->Altitude, baro, static_cast<int>(second / 3600),
                 static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
  };
  if (!IGCWriteLock) {
    write();
    return;
  }
  // The logger writes its header: wait for it a little, else drop the fix.
  bool freed = false;
  for (int i = 0; i < 49 && !freed; ++i) {
    zv::SleepMS(10);
    freed = !IGCWriteLock;
  }
  if (freed) {
    if (st.maxerrlog > 0) StartupStore("..... LogPoint delayed by IGCWriteLock, ok.");
    write();
  } else if (st.maxerrlog > 0) {
    char time[32];
    TimeText(Basic->Time, time);
    StartupStore("..... LogPoint failed, IGCWriteLock %s!", time);
  }
  if (st.maxerrlog > 0) --st.maxerrlog;
}

}  // namespace

void ResetLoggingState() {
  st = LoggingState{};
  lt = LongTrailState{};
  DoInit[MDI_CALCLOGGING] = true;
  for (SNAIL_POINT& p : SnailTrail) p = SNAIL_POINT{};
  for (LONG_SNAIL_POINT& p : LongSnailTrail) p = LONG_SNAIL_POINT{};
  SnailNext = 0;
  LongSnailNext = 0;
}

void DoLogging(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (DoInit[MDI_CALCLOGGING]) {
    st = LoggingState{};
    DoInit[MDI_CALCLOGGING] = false;
  }
  if (Basic->NAVWarning) return;
  const double time = Basic->Time;

  // Time going back (a replay started again): logging starts again with
  // this fix.
  bool restarted = false;
  if (Since(time, st.LogLastTime) < -600) {
    StartupStore(". DoLogging: BasicTime=%f LogLastTime=%f : time is in the past. Reset.", time, st.LogLastTime);
    st.LogLastTime = time;
    restarted = true;
  }
  if (Since(time, st.SnailLastTime) <= 0) st.SnailLastTime = time;
  if (Since(time, st.StatsLastTime) <= 0) st.StatsLastTime = time;
  const double interval = Calculated->Circling ? 1 : 5;

  // A jump: the fix goes nowhere, and the next is measured from it.
  double distance = 0;
  if (st.havePrevious) DistanceBearing(st.Latitude_last, st.Longitude_last, Basic->Latitude, Basic->Longitude,
                                       &distance, nullptr);
  const bool hadPrevious = st.havePrevious;
  const double elapsed = Since(time, st.Time_last);
  st.havePrevious = true;
  st.Latitude_last = Basic->Latitude;
  st.Longitude_last = Basic->Longitude;
  st.Time_last = time;
  if (hadPrevious && elapsed > 0 && distance / elapsed > kMaxJumpSpeed) {
    ++st.jumps;
    if (st.maxerrlog > 0) {
      --st.maxerrlog;
      if (st.jumps > 1 && RUN_MODE == RUN_SIM) {
        char text[32];
        TimeText(time, text);
        StartupStore("... DoLogging: at %s distance jumped too much, %f in %fs!", text, distance, elapsed);
      }
    }
    return;
  }

  const bool logDue = restarted || Since(time, st.LogLastTime) >= 1;
  const bool trailDue = Since(time, st.SnailLastTime) >= interval;
  const bool statsDue = Since(time, st.StatsLastTime) >= 60;
  // The next point is due an interval after the last, or after this fix
  // when that fell behind.
  if (trailDue)
    st.SnailLastTime = st.started ? Later(st.SnailLastTime + interval, time - interval) : time - interval;
  if (statsDue && Calculated->Flying) st.StatsLastTime = st.started ? Later(st.StatsLastTime + 60, time - 60) : time - 60;
  st.started = true;

  if (logDue) {
    st.LogLastTime = time;
    LogFix(Basic);
  }

  if (trailDue) {
    bool add = true;
    if (AircraftCategory == umCar) {
      double moved = 0;
      DistanceBearing(st.Latitude_snailed, st.Longitude_snailed, Basic->Latitude, Basic->Longitude, &moved,
                      nullptr);
      add = moved > 5;
      if (add) {
        st.Latitude_snailed = Basic->Latitude;
        st.Longitude_snailed = Basic->Longitude;
      }
    }
    if (add) AddSnailPoint(Basic, Calculated);
  }

  if (!Calculated->Flying) return;
  if (statsDue) {
    // Hours since take-off; a take-off before a replay's midnight was the day before.
    double since = time - Calculated->TakeOffTime;
    if (since < -kDaySeconds / 2) since += kDaySeconds;
    const double hours = std::max(since / 3600.0, 0.0);
    ScopeLock lock(CritSec_FlightStats);
    flightstats.Altitude_Terrain.least_squares_update(hours, Calculated->TerrainAlt, 1);
    flightstats.Altitude.least_squares_update(hours, Calculated->NavAltitude, 1);
  }
  if (UseContestEngine() && Calculated->FreeFlying)
    CContestMgr::Instance().Add(std::floor(time), Basic->Latitude, Basic->Longitude,
                                static_cast<int>(Basic->Altitude));
}
