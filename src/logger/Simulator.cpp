/*
 * Moves a simulated glider, its thermal and its FLARM traffic by rewriting GPS_INFO one second at
 * a time. A step turns the glider, does the one-time set-up on the fifth call, updates the
 * traffic, applies lift and sink, moves the position and last advances the clock. The flags and
 * the random state below live between steps, and the step itself runs under the flight data lock.
 * The thermal's centre is kept in ThLatitude and ThLongitude.
 */
#include "logger/Simulator.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "calc/ThermalHistory.h"
#include "core/DerivedInfo.h"
#include "comm/FlarmCalculations.h"
#include "comm/FlarmInput.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "core/StatusMessage.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "lib/UTF8.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "navdb/waypoints/Waypoint.h"
#include "lib/Clock.h"

namespace {

// Four fixed identifiers of the simulated traffic and their base offsets.
constexpr long kSimIds[4] = {0xDDA85C, 0xDDA85D, 0xDDA85E, 0xDDA85F};
constexpr double kSimBase[4] = {22, 31, 16, 41};

bool first_run = true;
int calls = 0;
bool traffic_created = false;
bool was_circling = false;
unsigned random_state = 1;

// A linear congruential generator whose unsigned product wraps by definition. It returns bits 16
// to 30, so 0 to 32767; the lowest state bit merely alternates and would make RandomSign flip on
// each draw.
int Random() {
  random_state = random_state * 1103515245u + 12345u;
  return int((random_state >> 16) & 0x7fff);
}

double RandomSign() { return (Random() & 1) ? 1.0 : -1.0; }

bool TrafficWanted() { return EnableFLARMMap != 0 && !LiveTrackerRadar_config; }

void CreateTraffic() {
  for (int k = 0; k < 4; ++k) SimFlarmTraffic(kSimIds[k], kSimBase[k] + (Random() % 32));
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A month outside 1 to 12 counts as 31 days, which keeps the table index in range.
int DaysInMonth(int month, int year) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 31;
  return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Off the e-reader nobody steers at start: a development run may set the
// glider going with ZEVARO_SIM_SPEED (m/s), ZEVARO_SIM_TURN (degrees per
// second) and ZEVARO_SIM_ALTITUDE (m).
void ApplyDevelopmentStart() {
  if (const char* v = std::getenv("ZEVARO_SIM_SPEED")) GPS_INFO.Speed = std::atof(v);
  if (const char* v = std::getenv("ZEVARO_SIM_TURN")) SimTurn = std::atof(v);
  if (const char* v = std::getenv("ZEVARO_SIM_ALTITUDE")) {
    GPS_INFO.Altitude = std::atof(v);
    ++GPS_INFO.AltitudeSetCount;
  }
}

}  // namespace

void ResetSimulator() {
  first_run = true;
  calls = 0;
  traffic_created = false;
  was_circling = false;
}

// Lift falls from 4.1 at the centre to 0.1 just inside ThermalRadius, then jumps to -2.1 and eases
// to -0.1 at the outer edge of the ring.
double SimThermalLift(double d) {
  if (d < ThermalRadius) return 4.1 - 4.0 * d / ThermalRadius;
  if (d < ThermalRadius + SinkRadius) return -(2.1 - 2.0 * (d - ThermalRadius) / SinkRadius);
  return 0;
}

void SimAdvanceClock(NMEA_INFO& info) {
  const long before = long(std::floor(info.Time));
  info.Time += 1;
  const long now = long(std::floor(info.Time));
  // The second modulo brings a negative time into the day: -1 becomes 86399.
  const long seconds = ((now % 86400) + 86400) % 86400;
  info.Hour = int(seconds / 3600);
  info.Minute = int((seconds % 3600) / 60);
  info.Second = int(seconds % 60);
  // Time keeps counting past midnight, so a change in its day number moves the date: 86399 to
  // 86400 goes from day 0 to day 1. A year of 0 or less leaves the date alone.
  if (now / 86400 != before / 86400 && info.Year > 0) {
    if (++info.Day > DaysInMonth(info.Month, info.Year)) {
      info.Day = 1;
      if (++info.Month > 12) {
        info.Month = 1;
        ++info.Year;
      }
    }
  }
}

// At second 30 with offset 30 the shift is 0.06 degrees, up or down.
double SimNewCoordinate(double coordinate, double offset) {
  return coordinate + RandomSign() * (GPS_INFO.Second + offset) / 1000.0;
}

// Adds 0 to 488, so new traffic never starts below the given altitude.
double SimNewAltitude(double altitude) { return altitude + (Random() % 327) + (Random() % 163); }

double SimNewSpeed(double) { return 35 + (Random() % 3); }

void SimFastForward() {}

// The offset counts only when the slot is free and the target is created; a live target takes a
// random step from its own last position instead.
void SimFlarmTraffic(long id, double offset) {
  LastFlarmCommandTime = GPS_INFO.Time;
  GPS_INFO.FLARM_Available = true;
  const int slot = FLARM_FindSlot(&GPS_INFO, id);
  if (slot < 0) return;
  CheckBackTarget(&GPS_INFO, slot);
  FLARM_TRAFFIC& t = GPS_INFO.FLARM_Traffic[slot];
  if (t.Status == FLARM_STATUS_FREE) {
    t.Time_Fix = GPS_INFO.Time;
    t.Latitude = SimNewCoordinate(GPS_INFO.Latitude, offset);
    t.Longitude = SimNewCoordinate(GPS_INFO.Longitude, offset);
    t.Altitude = SimNewAltitude(GPS_INFO.Altitude);
    t.RelativeNorth = 2;
    t.RelativeEast = 2;
    t.AlarmLevel = 0;
    t.ID = id;
    t.TurnRate = 0;
    t.TrackBearing = Random() % 358;
    t.Status = FLARM_STATUS_LIVE;
    t.Speed = SimNewSpeed(t.Speed);
  } else {
    t.Time_Fix = GPS_INFO.Time;
    // Each axis moves by at most 0.0016383 degrees, about 180 m of latitude, with the sign drawn
    // separately.
    t.Latitude += RandomSign() * (Random() % 16384) / 10000000.0;
    t.Longitude += RandomSign() * (Random() % 16384) / 10000000.0;
    t.Altitude += RandomSign() * (Random() % 14);
  }
  t.RelativeAltitude = t.Altitude - GPS_INFO.Altitude;
  t.Average30s = flarmCalculations.Average30s(t.ID, GPS_INFO.Time, t.Altitude);
  // The "?" stored for an unknown ID also fills the name, so the lookup is not repeated each
  // second unless UpdateNameFlag asks for it.
  if (t.Name[0] == '\0' || t.UpdateNameFlag) {
    t.UpdateNameFlag = false;
    const char* name = LookupFLARMDetails(t.ID);
    if (name != nullptr) {
      CopyTruncateString(t.Name, sizeof t.Name < 11 ? sizeof t.Name : 11, name);
      const char* cn = LookupFLARMCn(t.ID);
      if (cn == nullptr) {
        CopyTruncateString(t.Cn, "Err");
      } else if (std::strlen(cn) < 4) {
        CopyTruncateString(t.Cn, cn);
      } else {
        const size_t n = std::strlen(cn);
        // Four characters or more shorten to the first and the last two: "ABCD" becomes "ACD".
        const char shortCn[4] = {cn[0], cn[n - 2], cn[n - 1], '\0'};
        CopyTruncateString(t.Cn, shortCn);
      }
    } else {
      CopyTruncateString(t.Name, "?");
      CopyTruncateString(t.Cn, "?");
    }
  }
  // Waypoint 3 follows the chosen target. The task lock is taken inside the flight data lock, here
  // and in ZVSimulator; taking them in the reverse order elsewhere could deadlock.
  if (slot == ZVTargetIndex && WayPointList.size() > 3) {
    ScopeLock task(CritSec_TaskData);
    WayPointList[3].Latitude = t.Latitude;
    WayPointList[3].Longitude = t.Longitude;
    WayPointList[3].Altitude = t.Altitude;
  }
}

void ZVSimulator() {
  ScopeLock lock(CritSec_FlightData);
  GPS_INFO.NAVWarning = false;
  GPS_INFO.SatellitesUsed = 6;
  GPS_INFO.TrackBearing = AngleLimit360(GPS_INFO.TrackBearing + SimTurn);

  if (first_run) {
    // The first four calls only turn the heading and set the satellite fields; position and clock
    // stand still until the fifth.
    if (++calls < 5) return;
    // Four thermals of the last half hour around the start.
    struct SeedThermal {
      double ago, dlat, dlon, base, top, lift;
    };
    const SeedThermal seeds[] = {{1887, -0.21, 0.13, 873, 1478, 1.5},
                                 {1250, 0.15, -0.19, 991, 1622, 0.9},
                                 {987, -0.11, 0.13, 762, 1367, 1.8},
                                 {100, -0.02, -0.03, 650, 1542, 2.2}};
    for (const SeedThermal& t : seeds)
      InsertThermalHistory(GPS_INFO.Time - t.ago, GPS_INFO.Latitude + t.dlat, GPS_INFO.Longitude + t.dlon,
                           t.base, t.top, t.lift);
    ThLatitude = GPS_INFO.Latitude - 0.022;
    ThLongitude = GPS_INFO.Longitude - 0.033;
    if (WayPointList.size() > 1) {
      ScopeLock task(CritSec_TaskData);
      WayPointList[1].Latitude = ThLatitude;
      WayPointList[1].Longitude = ThLongitude;
      WayPointList[1].Altitude = 650;
    }
    if (TrafficWanted()) {
      // Seeding from the clock lets the traffic differ from run to run.
      random_state = unsigned(MonotonicClockMS());
      CreateTraffic();
    }
    ApplyDevelopmentStart();
    first_run = false;
  }

  // An altitude of exactly 0 is taken as not set yet. The count goes up because this height is a
  // jump, not a climb.
  if (GPS_INFO.Altitude == 0 && CALCULATED_INFO.TerrainValid) {
    GPS_INFO.Altitude = CALCULATED_INFO.TerrainAlt;
    ++GPS_INFO.AltitudeSetCount;
  }

  if (TrafficWanted()) {
    if (!traffic_created) {
      CreateTraffic();
      DoStatusMessage(MsgToken(279));
      traffic_created = true;
    } else {
      // Three targets wander; the fourth keeps its place and only has its height relative to the
      // glider refreshed.
      for (int k = 0; k < 3; ++k) SimFlarmTraffic(kSimIds[k], 0);
      const int slot = FLARM_FindSlot(&GPS_INFO, kSimIds[3]);
      if (slot >= 0 && GPS_INFO.FLARM_Traffic[slot].Status != FLARM_STATUS_FREE)
        GPS_INFO.FLARM_Traffic[slot].RelativeAltitude =
            GPS_INFO.FLARM_Traffic[slot].Altitude - GPS_INFO.Altitude;
    }
  }

  const double ias = CALCULATED_INFO.IndicatedAirspeedEstimated;
  if ((AircraftCategory == umGlider || AircraftCategory == umParaglider) && CALCULATED_INFO.Flying && ias > 3 &&
      ias < 100) {
    // Sink is positive downwards here and capped at 10. With a sink of 1 at the thermal's centre,
    // the step gains 4.1 - 1 = 3.1 m.
    double sink = -AirDensitySinkRate(ias, GPS_INFO.Altitude);
    if (sink > 10) sink = 10;
    if (CALCULATED_INFO.Circling) {
      // Only the first step of a circling spell may move the thermal, and only when it is over
      // 1000 m away; moving it each step would keep the glider at its centre.
      if (!was_circling) {
        double d, b;
        DistanceBearing(GPS_INFO.Latitude, GPS_INFO.Longitude, ThLatitude, ThLongitude, &d, &b);
        if (d > 1000) {
          ThLatitude = GPS_INFO.Latitude;
          ThLongitude = GPS_INFO.Longitude;
        }
      }
      was_circling = true;
    } else {
      // Outside circling, a positive SimNettoVario reduces the sink and so acts as rising air.
      sink -= SimNettoVario;
      was_circling = false;
    }
    // Measured afresh, since the thermal may just have moved to the glider.
    double d, b;
    DistanceBearing(GPS_INFO.Latitude, GPS_INFO.Longitude, ThLatitude, ThLongitude, &d, &b);
    GPS_INFO.Altitude += SimThermalLift(d) - sink;
    // After stopping at 0, the next step lifts the glider to the terrain height if that is valid.
    if (GPS_INFO.Altitude < 0) GPS_INFO.Altitude = 0;
  }

  if (GPS_INFO.Speed < 0 && CALCULATED_INFO.Flying) {
    GPS_INFO.Speed = 0;
  } else if (GPS_INFO.Speed > 0) {
    // A step lasts one second, so the speed in m/s is also the distance in metres.
    FindLatitudeLongitude(GPS_INFO.Latitude, GPS_INFO.Longitude, GPS_INFO.TrackBearing, GPS_INFO.Speed,
                          &GPS_INFO.Latitude, &GPS_INFO.Longitude);
  }
  // The clock goes last, so the traffic above is stamped with the second being simulated.
  SimAdvanceClock(GPS_INFO);
}
