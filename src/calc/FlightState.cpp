/*
 * Decides from speed, height and fix time whether the glider flies, when it was released, and how
 * long the flight lasts. FlightTimes filters the fix time, measures the seconds since the last
 * pass, and then runs DetectStartTime, TakeoffLanding and, for cars, TripTimes. TakeoffLanding
 * turns two clamped counters into take-off and landing and starts DoAutoQNH on the ground.
 * DetectFreeFlying is a separate step that relies on the Flying flag and TakeOffTime set there.
 * They share the file's state st, which ResetFlightState puts back.
 */
#include "calc/FlightState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calc/LoggerHooks.h"
#include "calc/contest/ContestMgr.h"
#include "calc/PassSteps.h"
#include "calc/UiHooks.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/StartAdvance.h"
#include "comm/BaroSource.h"
#include "comm/Sound.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/LockMode.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointQueries.h"

// One-shot requests, cleared by the step that obeys them. On the ground the first two are dropped,
// so that an old request cannot act on the next flight.
std::atomic<bool> ZVSW_ForceLanding{false};
std::atomic<bool> ZVSW_ForceFreeFlightRestart{false};
std::atomic<bool> ZVSW_ResetTripComputer{false};


namespace {

constexpr double kPlaceRange = 3000;  // m, the take-off and landing place
constexpr double kQNHRange = 2000;    // m, the auto QNH reference

// Release detection and its alarms. The ground branch of DetectFreeFlying re-arms most of it for
// each flight, but noMessages and nowGearWarning last until the whole state is reset.
struct FreeFlightState {
  double vario[8] = {};  // 1 to 7: the newest Vario values, 1 the newest
  double gndAltitude = 0;
  bool winchdetected = false;
  short wlaunch = 0;
  int altLoss = 25;
  bool ffDetected = false;
  bool safeTakeoffDetected = false;
  short noMessages = 0;
  int lastMaxAltitude = -1000;
  bool nowGearWarning = true;  // disarmed until 100 m above the warning height
};

struct State {
  FreeFlightState ff;
  bool getTakeOffPosition = true;
  // For both times -1 means unset. starttime is held during a flight and lastflighttime after it.
  int starttime = -1;
  int lastflighttime = -1;
  double lastTime = 0;  // FlightTimes
  double passSeconds = 1;  // fix time since the pass before, for the flight counters
  double steady_start_time = 0;
  unsigned old_trip_steady_time = 0;
  int done_autoqnh = 0;
};
State st;

bool Paraglider() { return AircraftCategory == umParaglider; }
bool Car() { return AircraftCategory == umCar; }
// A replay in simulation mode counts as real flight, so detection and resets work on its fixes.
bool Simulating() { return RUN_MODE == RUN_SIM && !CalcReplayRunning(); }

// The fix time as the pilot reads it: local, and UTC or "NO FIX".
void FixTimeText(const NMEA_INFO* Basic, char* out, size_t size) {
  char local[16], utc[16];
  Units::TimeToTextS(local, TimeLocal(static_cast<int>(Basic->Time)));
  if (Basic->NAVWarning) {
    std::snprintf(out, size, "h%s (NO FIX)", local);
    return;
  }
  Units::TimeToTextS(utc, static_cast<int>(Basic->Time));
  std::snprintf(out, size, "h%s (UTC %s)", local, utc);
}

// The nearest waypoint's name within the place range, drawn on the map or not
// (before the map was first shown none is far-visible); else the position,
// so that the log book always says where.
void NearestPlaceName(const NMEA_INFO* Basic, char* out, size_t size) {
  // Held until the name is copied, because the index and the name belong to the shared list.
  CScopeLock lock(LockTaskData, UnlockTaskData);
  const int i = FindNearestLoadedWayPoint(Basic->Longitude, Basic->Latitude, kPlaceRange);
  if (i >= 0) {
    CopyTruncateString(out, size, WayPointList[i].Name);
  } else {
    Units::CoordinateToString(Basic->Longitude, Basic->Latitude, out, size);
  }
}

// Fills a reserved slot that cannot be edited or deleted; the caller holds
// LockTaskData.
void FillReservedPoint(int slot, double lat, double lon, double alt, const char* comment) {
  // A list too short to have the reserved slots is left alone.
  if (static_cast<int>(WayPointList.size()) <= slot) return;
  WAYPOINT& wp = WayPointList[slot];
  wp.Latitude = lat;
  wp.Longitude = lon;
  wp.Altitude = alt;
  wp.Reachable = true;
  wp.Visible = true;
  wp.Format = LKW_VIRTUAL;
  if (wp.Comment != nullptr && comment != nullptr) CopyTruncateString(wp.Comment, COMMENT_SIZE, comment);
}

void ClearReservedPoint(int slot) {
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (static_cast<int>(WayPointList.size()) <= slot) return;
  WAYPOINT& wp = WayPointList[slot];
  wp.Latitude = wp.Longitude = wp.Altitude = RESWP_INVALIDNUMBER;
  wp.Reachable = wp.Visible = wp.InTask = wp.FarVisible = false;
}

// The take-off point follows the glider while it stands.
void TrackTakeOffPosition(const NMEA_INFO* Basic, const DERIVED_INFO* Calculated) {
  double alt = Calculated->TerrainValid && Calculated->TerrainAlt > 0 ? Calculated->TerrainAlt : Basic->Altitude;
  // A field at sea level gets 0.001, because DoAutoQNH takes a home altitude of exactly 0 as
  // unknown and this point may become home below.
  if (alt <= 0) alt = 0.001;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  FillReservedPoint(RESWP_TAKEOFF, Basic->Latitude, Basic->Longitude, alt, "LAST GROUND POSITION");
  // Without a valid home the take-off point becomes home. A paraglider outside simulation gets it
  // even if another home was set.
  if (!ValidWayPoint(HomeWaypoint) || (Paraglider() && RUN_MODE != RUN_SIM)) {
    HomeWaypoint = RESWP_TAKEOFF;
    TakeOffWayPoint = true;
  } else if (HomeWaypoint != RESWP_TAKEOFF) {
    TakeOffWayPoint = false;
  }
}

template <class T>
T Clamp(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// The log book is written first, while the record still holds the landing values. After a valid
// finish the record goes back to the saved finish state, keeping only the flight and take-off
// times of the whole flight.
void Landing(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CalcGlideComputerEvent(CalcEvent::Landing);
  NearestPlaceName(Basic, LANDINGWP_Name, sizeof(LANDINGWP_Name));
  char time[64];
  FixTimeText(Basic, time, sizeof(time));
  StartupStore(". LANDED @%s at <%s>", time, LANDINGWP_Name);
  CalcUpdateLogBook(*Basic, *Calculated);
  if (Calculated->ValidFinish) {
    const double flightTime = Calculated->FlightTime;
    const double takeOffTime = Calculated->TakeOffTime;
    *Calculated = Finish_Derived_Info;
    Calculated->FlightTime = flightTime;
    Calculated->TakeOffTime = takeOffTime;
  }
  st.getTakeOffPosition = true;
  // Must follow the copy above, since the state saved at take-off has Flying set.
  Calculated->Flying = false;
}

// The statistics are reset before the new flight's values are set, or the reset could wipe them.
// Simulation keeps its statistics.
void Takeoff(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CalcGlideComputerEvent(CalcEvent::Takeoff);
  LANDINGWP_Name[0] = '\0';
  NearestPlaceName(Basic, TAKEOFFWP_Name, sizeof(TAKEOFFWP_Name));
  char time[64];
  FixTimeText(Basic, time, sizeof(time));
  StartupStore(". TAKEOFF @%s from <%s>", time, TAKEOFFWP_Name);
  if (!Simulating()) {
    ResetFlightStats(Basic, Calculated);
    // The reset stands the record on the ground; the glider left it.
    Calculated->OnGround = false;
  }
  Calculated->Flying = true;
  // A paraglider has no release to wait for: free flight starts here, with the take-off altitude
  // as both references. Other categories drop the point of the last release.
  if (Paraglider()) {
    Calculated->FreeFlying = true;
    Calculated->FreeFlightStartTime = Basic->Time;
    Calculated->FreeFlightStartQNH = Calculated->FreeFlightStartQFE = Basic->Altitude;
  } else {
    ClearReservedPoint(RESWP_FREEFLY);
  }
  Calculated->TakeOffTime = Basic->Time;
  WasFlying = true;
  TakeOffWayPoint = true;
  st.getTakeOffPosition = false;
  // Comes last so that the saved state already has Flying and the take-off time.
  Finish_Derived_Info = *Calculated;
}

// Latches ffDetected, so that DetectFreeFlying stops looking for a release until the next time on
// the ground. With addClimbStart the start of the current climb goes into the contest trace.
void StartFreeFlight(NMEA_INFO* Basic, DERIVED_INFO* Calculated, bool addClimbStart) {
  FreeFlightState& ff = st.ff;
  if (RUN_MODE == RUN_SIM) DoStatusMessage(MsgToken(1452));
  ZVSound("ZV_FREEFLIGHT.WAV");
  char time[64];
  FixTimeText(Basic, time, sizeof(time));
  StartupStore(". Free Flight started %s", time);
  Calculated->FreeFlying = true;
  Calculated->FreeFlightStartTime = Basic->Time;
  Calculated->FreeFlightStartQNH = Basic->Altitude;
  // The height reference is the altitude last taken on the ground at low speed, not the release
  // altitude.
  Calculated->FreeFlightStartQFE = ff.gndAltitude;
  ff.ffDetected = true;

  char local[16], comment[100];
  Units::TimeToTextS(local, TimeLocal(static_cast<int>(Basic->Time)));
  std::snprintf(comment, sizeof(comment), "%s: %s  @%.0f%s QNH", MsgToken(1754), local,
                Basic->Altitude * ALTITUDEMODIFY, Units::GetAltitudeName());
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    FillReservedPoint(RESWP_FREEFLY, Basic->Latitude, Basic->Longitude,
                      Basic->Altitude != 0 ? Basic->Altitude : 0.001, comment);
  }
  ResetFreeFlightStats(Calculated);
  // The climb that released the glider belongs to the contest trace; the
  // reset above empties that trace, so it goes in after.
  if (addClimbStart)
    CContestMgr::Instance().Add(Calculated->ClimbStartTime, Calculated->ClimbStartLat,
                                Calculated->ClimbStartLong, static_cast<int>(Calculated->ClimbStartAlt));
}

// Warns once on sinking to the warning height and re-arms 100 m above it: with 200 m it sounds at
// 200 and again only after a climb above 300. The setting is in thousandths of a metre. After ten
// warnings it stays silent until the state is reset.
void GearWarning(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  FreeFlightState& ff = st.ff;
  const double L = GearWarningAltitude / 1000.0;
  double H = Calculated->AltitudeAGL;
  double D = 0;
  // Mode 1 measures height above the best alternate and warns only within 3700 m of it. The 9999
  // keeps it silent when there is no valid alternate. In other modes the height is above ground
  // and D stays 0, so distance does not matter.
  if (GearWarningMode == 1) {
    D = 9999;
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (ValidWayPoint(BestAlternate)) {
      const WAYPOINT& wp = WayPointList[BestAlternate];
      H = Basic->Altitude - wp.Altitude;
      DistanceBearing(Basic->Latitude, Basic->Longitude, wp.Latitude, wp.Longitude, &D, nullptr);
    }
  }
  if (H <= L && ff.noMessages < 10 && !ff.nowGearWarning && D < 3700) {
    ZVSound("ZV_GEARWARNING.WAV");
    DoStatusMessage(MsgToken(1834), nullptr, false);
    ff.nowGearWarning = true;
    if (++ff.noMessages == 10) {
      char time[64];
      FixTimeText(Basic, time, sizeof(time));
      StartupStore("... GOING SILENT on too many Gear warnings.  %s", time);
      DoStatusMessage(MsgToken(2304), nullptr, true);
    }
  }
  if (H > L + 100) ff.nowGearWarning = false;
}

// Release detection of a glider: true once free flight started.
bool DetectRelease(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  FreeFlightState& ff = st.ff;
  // Twenty minutes after take-off free flight is taken as started, even if no release was seen.
  if (static_cast<long>(Basic->Time) > static_cast<long>(Calculated->TakeOffTime) + 1200) {
    StartFreeFlight(Basic, Calculated, false);
    return true;
  }
  const int altitude = static_cast<int>(Basic->Altitude);
  if (altitude > ff.lastMaxAltitude) ff.lastMaxAltitude = altitude;

  bool check = false;
  // A loss from the highest altitude suggests a release: with a top of 800 m and altLoss 25, that
  // is 775 m or lower.
  if (Basic->Altitude <= ff.lastMaxAltitude - ff.altLoss) {
    check = true;
  } else if (Calculated->Circling && (ff.winchdetected || std::fabs(Calculated->TurnRate) >= 12)) {
    // A glider's flight always goes to the contest optimiser.
    StartFreeFlight(Basic, Calculated, true);
    return true;
  } else {
    // Shifts the history from the old end, so that no value is overwritten before it is copied.
    for (int i = 7; i > 1; --i) ff.vario[i] = ff.vario[i - 1];
    ff.vario[1] = Calculated->Vario;
    const double a3 = (ff.vario[1] + ff.vario[2] + ff.vario[3]) / 3;
    if (a3 >= 10) {
      // Six passes in a row with a three-value mean of at least 10 m/s make a winch launch; one
      // lower mean starts the count again. After that a loss of 10 m is enough.
      if (++ff.wlaunch >= 6) {
        ff.altLoss = 10;
        ff.winchdetected = true;
      }
    } else {
      ff.wlaunch = 0;
    }
    const double older = (ff.vario[4] + ff.vario[5] + ff.vario[6] + ff.vario[7]) / 4;
    // Still climbing means still towed. A mean between 0 and 0.3 counts as release only after a
    // strong climb: four older values of 5 and three new ones of 0.2 pass, while older ones of 2
    // do not.
    if (a3 > 0.3) return false;
    if (a3 > 0 && older < 4.5) return false;
    check = true;
  }
  // Without a winch the sign of release also needs 400 m above the ground altitude and 150 s since
  // take-off, so a sink or a pause low in the tow is ignored.
  if (check && (ff.winchdetected ||
                (Basic->Altitude >= ff.gndAltitude + 400 && Basic->Time - Calculated->TakeOffTime >= 150))) {
    StartFreeFlight(Basic, Calculated, false);
    return true;
  }
  return false;
}

}  // namespace

void ResetFlightState() {
  st = State{};
  // The flags make the two steps start afresh at their next call as well.
  DoInit[MDI_DETECTFREEFLYING] = true;
  DoInit[MDI_DOAUTOQNH] = true;
  ZVSW_ForceLanding = false;
  ZVSW_ForceFreeFlightRestart = false;
  ZVSW_ResetTripComputer = false;
}

// Returns whether the glider is in free flight. Ground passes re-arm the detection, a pilot's
// restart comes before the automatic rules, and then the category decides: paragliders are free
// whenever they fly, cars and GA aircraft are not detected, and gliders go to DetectRelease.
bool DetectFreeFlying(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  FreeFlightState& ff = st.ff;
  if (DoInit[MDI_DETECTFREEFLYING]) {
    DoInit[MDI_DETECTFREEFLYING] = false;
    ff = FreeFlightState{};
    // Lasts only if this first pass is already in flight, where the top of the climb is unknown;
    // on the ground it becomes 25 just below.
    ff.altLoss = 0;
  }
  if (!Calculated->Flying) {
    Calculated->FreeFlying = false;
    ff.ffDetected = false;
    ff.lastMaxAltitude = -1000;
    // Taken only at low speed, so that the take-off run and the first climb do not raise the
    // reference.
    if (Basic->Speed <= 4) ff.gndAltitude = Basic->Altitude;
    ff.winchdetected = false;
    ff.wlaunch = 0;
    ff.safeTakeoffDetected = false;
    ZVSW_ForceFreeFlightRestart = false;
    ff.altLoss = 25;
    return false;
  }
  if (ZVSW_ForceFreeFlightRestart.exchange(false)) {
    DoStatusMessage(MsgToken(1452));
    StartFreeFlight(Basic, Calculated, false);
    return true;
  }
  // Sounds once per flight, when the height above the ground altitude reaches the setting, given
  // in thousandths of a metre.
  if (AlarmTakeoffSafety != 0 && !ff.safeTakeoffDetected && (RUN_MODE != RUN_SIM || CalcReplayRunning()) &&
      Basic->Altitude - ff.gndAltitude >= AlarmTakeoffSafety / 1000.0) {
    ZVSound("ZV_SAFETAKEOFF.WAV");
    ff.safeTakeoffDetected = true;
  }
  if (GearWarningMode > 0 && Calculated->FreeFlying) GearWarning(Basic, Calculated);

  if (Paraglider()) {
    Calculated->FreeFlying = true;
    return true;
  }
  if (Car() || AircraftCategory == umGAaircraft) return false;
  if (Simulating()) {
    Calculated->FreeFlying = true;
    ff.ffDetected = true;
    return true;
  }
  if (ff.ffDetected) return true;
  return DetectRelease(Basic, Calculated);
}

// Returns the running flight time in seconds, and after landing the length of the last flight.
// Started at 36000 and first seen on the ground at 39600, it keeps returning 3600 until the next
// flight. A negative length is returned as 0.
int DetectStartTime(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const int now = static_cast<int>(Basic->Time);
  if (Car() && ZVSW_ResetTripComputer) {
    st.starttime = st.lastflighttime = -1;
    if (Calculated->Flying) st.starttime = now;
    return 0;
  }
  if (Calculated->Flying) {
    if (st.starttime != -1) return now - st.starttime;
    st.starttime = now;
    st.lastflighttime = -1;
    return 0;
  }
  if (st.lastflighttime != -1) return st.lastflighttime < 0 ? 0 : st.lastflighttime;
  if (st.starttime != -1) {
    st.lastflighttime = now - st.starttime;
    st.starttime = -1;
    return st.lastflighttime < 0 ? 0 : st.lastflighttime;
  }
  return 0;
}

// The counters run in seconds of fix time, not passes: a logger of 4 s
// replayed or fed fix by fix lands a minute after touchdown, not four.
void TakeoffLanding(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const double seconds = st.passSeconds;
  if (!Basic->NAVWarning) {
    // Flight needs more than 10 s gathered: with a fix every 4 s the counter goes 4, 8, 12 and
    // take-off comes at the third fast fix.
    if (Basic->Speed > TakeOffSpeedThreshold) {
      time_on_ground = 0;
      time_in_flight += seconds;
    } else {
      // A slow glider high above known terrain is still flying.
      if (Calculated->AltitudeAGL < 300 || !Calculated->TerrainValid || Paraglider()) time_in_flight -= seconds;
      time_on_ground += seconds;
      if (st.getTakeOffPosition) TrackTakeOffPosition(Basic, Calculated);
    }
  }
  // The cap is also the slow time needed to land from a full counter: a minute for most, ten
  // minutes for a paraglider, which can stand nearly still in the wind.
  const double maxInFlight = Paraglider() ? 600 : (Car() ? 900 : 60);
  time_in_flight = Clamp<double>(time_in_flight, 0, maxInFlight);
  time_on_ground = Clamp<double>(time_on_ground, 0, 30);

  if (time_on_ground <= 10 || CalcReplayRunning()) Calculated->OnGround = false;

  if (Calculated->Flying) {
    if (ZVSW_ForceLanding.exchange(false)) time_in_flight = 0;
    // A car does not land by standing still; its stops are counted in TripTimes.
    if (time_in_flight == 0 && !Car()) Landing(Basic, Calculated);
  } else {
    ZVSW_ForceLanding = false;
    if (time_in_flight > 10) {
      Takeoff(Basic, Calculated);
    } else if (time_on_ground > 10) {
      Calculated->OnGround = true;
      DoAutoQNH(Basic, Calculated);
      // Follows the altitude on the ground as long as WasFlying is unset, so that height reads
      // from the field.
      if (!WasFlying) QFEAltitudeOffset = Calculated->NavAltitude * ALTITUDEMODIFY;
    }
  }

  if (LockModeStatus) {
    ScopeLock lock(CritSec_FlightData);
    LockMode(9);
  }
}

// Splits a car's flight time into moving and standing. It is the step that clears the reset
// request, after DetectStartTime has seen it in the same pass.
void TripTimes(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (ZVSW_ResetTripComputer) {
    Trip_Moving_Time = Trip_Steady_Time = 0;
    st.old_trip_steady_time = 0;
    st.steady_start_time = 0;
    ZVSW_ResetTripComputer = false;
    Calculated->FlightTime = 0;
    Calculated->Odometer = 0;
    Calculated->TakeOffTime = Basic->Time;
    ZVSW_ResetLDRotary = true;
  }
  if (Basic->NAVWarning || !Calculated->Flying) return;
  // The 1 cancels the second added while moving, so only a real step back counts. The reset itself
  // runs on the next pass, when DetectStartTime sees the request too.
  if (Basic->Time < st.steady_start_time - 1 || Basic->Time < Calculated->TakeOffTime) {
    StartupStore("... TripTimes back in time! Reset!");
    DoStatusMessage("TRIP COMPUTER RESET");
    ZVSW_ResetTripComputer = true;
    return;
  }
  if (Basic->Speed < 0.1) {
    if (st.steady_start_time == 0) st.steady_start_time = Basic->Time;
    const double standing = Basic->Time - st.steady_start_time;
    // A stop counts once it exceeds 9 s, and then from its beginning: 100 s before and a stop of
    // 10 s give 110, while a stop of 9 s adds nothing.
    if (standing > 9) Trip_Steady_Time = static_cast<int>(standing) + static_cast<int>(st.old_trip_steady_time);
  } else {
    // The stop start is kept one second ahead of the last moving fix, and the total so far becomes
    // the base for the next stop.
    st.steady_start_time = Basic->Time + 1;
    st.old_trip_steady_time = static_cast<unsigned>(Trip_Steady_Time);
    Trip_Moving_Time = static_cast<int>(Calculated->FlightTime) - Trip_Steady_Time;
  }
}

// Sets the QNH once from a known ground altitude, after ten usable slow passes. A QNH other than
// the standard 1013.25 is taken as already set and left alone.
void DoAutoQNH(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (DoInit[MDI_DOAUTOQNH]) {
    DoInit[MDI_DOAUTOQNH] = false;
    st.done_autoqnh = 0;
  } else if (st.done_autoqnh == 10) {
    return;
  }
  if (CalcReplayRunning() || Basic->NAVWarning || !Basic->BaroAltitudeAvailable || !Calculated->TerrainValid ||
      QNH != 1013.25)
    return;
  // Movement starts the count again, so the ten passes belong to one standstill.
  if (Basic->Speed >= TakeOffSpeedThreshold) {
    st.done_autoqnh = 0;
    return;
  }
  if (++st.done_autoqnh < 10) return;

  double reference = 0;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // A home within 2 km gives the altitude, and with a home farther away the terrain does.
    // Without a home the nearest real waypoint with a positive altitude comes before the terrain.
    if (ValidWayPoint(HomeWaypoint)) {
      const WAYPOINT& home = WayPointList[HomeWaypoint];
      double d = 0;
      DistanceBearing(Basic->Latitude, Basic->Longitude, home.Latitude, home.Longitude, &d, nullptr);
      if (d <= kQNHRange) {
        reference = home.Altitude;
        StartupStore(". AutoQNH: setting QNH to HOME waypoint <%s> altitude=%.0f m", home.Name, reference);
        if (reference == 0) return;
      } else {
        reference = Calculated->TerrainAlt;
        if (reference == 0) {
          StartupStore(". AutoQNH: cannot set QNH, impossible terrain altitude");
          return;
        }
        StartupStore(". AutoQNH: setting QNH to average terrain altitude=%.0f m", reference);
      }
    } else {
      const int i = FindNearestWayPoint(Basic->Longitude, Basic->Latitude, kQNHRange);
      if (IsRealWaypoint(i) && WayPointList[i].Altitude > 0)
        reference = WayPointList[i].Altitude;
      else if (Calculated->TerrainAlt != 0)
        reference = Calculated->TerrainAlt;
      else
        return;
    }
  }
  // Done after the task lock is released; only the reference altitude is needed from here on.
  UpdateQNH(FindQNH(Basic->BaroAltitude, reference));
  char text[100];
  // With PressureHg the text shows inches of mercury: 1013.25 reads 29.92.
  std::snprintf(text, sizeof(text), "QNH set to %.2f, Altitude %.0f%s", PressureHg ? QNH / 33.86417 : QNH,
                reference * ALTITUDEMODIFY, Units::GetAltitudeName());
  DoStatusMessage(text);
}

// Returns 1 when the fix was new and processed, 0 when its time repeated or went back.
int FlightTimes(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (Basic->Time != 0 && Basic->Time <= st.lastTime) {
    // In a real flight a clock that steps back only moves lastTime, so the flight and its
    // statistics are not lost.
    if (Calculated->Flying && !CalcReplayRunning()) {
      st.lastTime = Basic->Time;
      return 0;
    }
    // On the ground or in a replay, a step back of more than 30 s with a valid fix means a new run
    // and resets the flight. A replay restarting within the first minute of the day is spared, as
    // when it passes midnight.
    if (st.lastTime > Basic->Time + 30 && !Basic->NAVWarning) {
      if (CalcReplayRunning() && Basic->Time < 60) {
        st.lastTime = Basic->Time;
        return 0;
      }
      char time[64];
      FixTimeText(Basic, time, sizeof(time));
      StartupStore("... Time is in the past! %s", time);
      ResetFlightStats(Basic, Calculated);
      time_in_flight = 0;
      time_on_ground = 0;
    }
    st.lastTime = Basic->Time;
    return 0;
  }
  // A first fix counts as one second and a gap as at most ten: a gap is no
  // proof of flight or of standing.
  constexpr double kMaxPassSeconds = 10;
  const double since = st.lastTime > 0 ? Basic->Time - st.lastTime : 1;
  // A gap of 25 s counts as 10, which alone does not exceed the 10 s needed for take-off. A zero
  // fix time gives a negative step and counts as 1.
  st.passSeconds = since > 0 ? std::min(since, kMaxPassSeconds) : 1;
  st.lastTime = Basic->Time;
  // Runs before TakeoffLanding, so a flight's clock starts on the pass after take-off, and before
  // TripTimes, which clears the reset request read here.
  const int t = DetectStartTime(Basic, Calculated);
  if (t > 0) Calculated->FlightTime = t;
  TakeoffLanding(Basic, Calculated);
  if (Car()) TripTimes(Basic, Calculated);
  return 1;
}
