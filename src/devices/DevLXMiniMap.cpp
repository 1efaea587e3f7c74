/*
 * Keeps the program and the display in step over a line of NMEA sentences. ParseNMEA runs on the
 * receive thread, checks the checksum and hands each LXWP sentence to its reader, while "$GPGGA"
 * serves as the clock for the periodic output. A put first arms a wait in the shared state and
 * then sends, so that LXWP2 and LXWP3 do not take back the value the display held before. The
 * altitude offset links three steps: LXMiniMapPutQNH or LXWP3 sets it, and LXWP0 turns it into the
 * program's QNH. ResetState must run before a new install, as the state outlives the device.
 */
#include "devices/DevLXMiniMap.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DeviceSend.h"
#include "comm/NMEAParser.h"
#include "core/CheckSet.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "devices/CalcHooks.h"
#include "devices/PolarLink.h"
#include "lib/Clock.h"
#include "lib/math/Atmosphere.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

constexpr double FT2M = 0.3048;
constexpr double M2FT = 1 / FT2M;

// The time-outs, the offset and its wait are shared by the receive thread
// and the thread that puts a setting.
struct State {
  // A put sets its counter to 2, and LXWP2 passes over that one setting while lx::CountDown still
  // reports a wait. Each setting has its own counter, so a new MacCready does not hold up ballast
  // or bugs.
  std::atomic<int> McReadyTimeout{0};
  std::atomic<int> BallastTimeout{0};
  std::atomic<int> BugsTimeout{0};
  // Time of the last "$LXWP0" or of the last request for the rates, whichever is later. Both
  // tickers are plain integers because only the sentence handlers and Reset touch them.
  unsigned TICKER = 0;
  unsigned TICKER_PFLX4 = 0;
  std::atomic<unsigned> AlttimeOutTicker{0};
  std::atomic<bool> AltTimeoutWait{false};
  std::atomic<double> AltOffset{0};

  void Reset() {
    McReadyTimeout = 0;
    BallastTimeout = 0;
    BugsTimeout = 0;
    TICKER = 0;
    TICKER_PFLX4 = 0;
    AlttimeOutTicker = 0;
    AltTimeoutWait = false;
    AltOffset = 0;
  }
};
State state;

// Dry mass (empty glider, pilot, the polar's offset) and full water ballast.
double DryMass() { return WEIGHTS[0] + WEIGHTS[1] + DeviceWeightOffset(); }
// Keeps the two ballast formulas from dividing by zero when the masses are not set.
double OneIfZero(double v) { return v == 0 ? 1 : v; }

}  // namespace

// Total mass over dry mass. With 400 kg dry and 100 kg of full ballast, a fraction of 1 gives 500
// / 400 = 1.25.
double DevLXMiniMap::CalculateBalastFactor(double Ballast) {
  const double dry = DryMass();
  return (dry + Ballast * WEIGHTS[2]) / OneIfZero(dry);
}

// The inverse of CalculateBalastFactor: 400 * (1.25 - 1) / 100 gives the fraction 1 again.
double DevLXMiniMap::CalculateBalast(double Factor) { return DryMass() * (Factor - 1) / OneIfZero(WEIGHTS[2]); }

double DevLXMiniMap::AltOffset() { return state.AltOffset; }

void DevLXMiniMap::ResetState(PDeviceDescriptor_t) { state.Reset(); }

bool DevLXMiniMap::Open(PDeviceDescriptor_t d) {
  devWriteNMEAString(d, "PFLX0,LXWP0,1,LXWP2,3,LXWP3,3");
  return true;
}

bool DevLXMiniMap::Init(PDeviceDescriptor_t) { return true; }

bool DevLXMiniMap::LXMiniMapPutMacCready(PDeviceDescriptor_t d, double MacCready) {
  // Armed before the sentence goes out. Otherwise an "$LXWP2" arriving in between would put the
  // old value back.
  state.McReadyTimeout = 2;
  char text[60];
  std::snprintf(text, sizeof(text), "PFLX2,%.2f,,,,,", MacCready);
  devWriteNMEAString(d, text);
  return true;
}

bool DevLXMiniMap::LXMiniMapPutBugs(PDeviceDescriptor_t d, double Bugs) {
  state.BugsTimeout = 2;
  // The display counts bugs as a loss in percent and the program as the remaining performance.
  // 0.58 * 100 falls just under 58 in floating point, so a plain cast would send 43 instead of 42.
  char text[60];
  // Rounded: the display's own 42 % (bugs 0.58) goes back as 42 %.
  std::snprintf(text, sizeof(text), "PFLX2,,,%d,,,", 100 - static_cast<int>(std::lround(Bugs * 100)));
  devWriteNMEAString(d, text);
  return true;
}

bool DevLXMiniMap::LXMiniMapPutBallast(PDeviceDescriptor_t d, double Ballast) {
  state.BallastTimeout = 2;
  char text[60];
  // The display takes the load factor, not the fraction; LXWP2 converts the other way with
  // CalculateBalast.
  std::snprintf(text, sizeof(text), "PFLX2,,%.2f,,,,", CalculateBalastFactor(Ballast));
  devWriteNMEAString(d, text);
  return true;
}

bool DevLXMiniMap::LXMiniMapPutQNH(PDeviceDescriptor_t d, double) {
  // The offset is taken at 1000 m and then used at all heights. If a QNH altitude of 1000 m lies
  // at 1080 m pressure altitude, it is -80 m and goes out as -262.47 ft.
  const double offset = 1000 - QNHAltitudeToQNEAltitude(1000);
  state.AltOffset = offset;
  state.AlttimeOutTicker = MonotonicClockMS();
  // Set after the start time, so that a receive thread seeing the flag does not measure the 4 s
  // from an older put.
  state.AltTimeoutWait = true;
  char text[80];
  std::snprintf(text, sizeof(text), "PFLX3,%.2f,,,,,,,,,,,,", offset * M2FT);
  devWriteNMEAString(d, text);
  return true;
}

bool DevLXMiniMap::DeclareTaskMinimap(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize,
                                      char* errBuf) {
  return Declare(d, decl, true, errBufSize, errBuf);
}

bool DevLXMiniMap::ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info) {
  if (info == nullptr || !NMEAParser::NMEAChecksum(sentence)) return false;
  const char* fields = lx::Fields(sentence);
  if (lx::IsTag(sentence, "$GPGGA")) {
    LXMiniMapOnSysTicker(d);
    return false;  // the fix is the generic parser's
  }
  if (lx::IsTag(sentence, "$LXWP0")) return LXWP0(d, fields, info);
  // Taken as handled, with its content unused.
  if (lx::IsTag(sentence, "$LXWP1")) return true;
  if (lx::IsTag(sentence, "$LXWP2")) return LXWP2(d, fields, info);
  if (lx::IsTag(sentence, "$LXWP3")) return LXWP3(d, fields, info);
  return false;
}

bool DevLXMiniMap::LXMiniMapOnSysTicker(PDeviceDescriptor_t d) {
  const unsigned now = MonotonicClockMS();
  // The unsigned difference stays right when the millisecond clock wraps round to 0.
  if (now - state.TICKER_PFLX4 < 2000) return true;
  state.TICKER_PFLX4 = now;
  SendPFLX4(d);
  // The clock is read again because the sending above may have taken time. LXWP0 renews TICKER, so
  // the request goes out only after 20 s without that sentence; setting TICKER here spaces
  // repeated requests by the same 20 s.
  const unsigned now2 = MonotonicClockMS();
  if (now2 - state.TICKER >= 20000) {
    state.TICKER = now2;
    char text[60];
    std::snprintf(text, sizeof(text), "PFLX0,LXWP0,1,LXWP2,3,LXWP3,%d", 4);
    devWriteNMEAString(d, text);
  }
  return true;
}

bool DevLXMiniMap::SendPFLX4(PDeviceDescriptor_t d) {
  // Flight data is held (the receive thread); the task ranks after it.
  double arrival = 0;
  {
    // The lock covers only the look-up; the arrival height is copied out and the sentence is
    // written after the lock is released.
    CScopeLock guard(LockTaskData, UnlockTaskData);
    const int i = DevicesActiveTaskWaypoint();
    if (i >= 0 && i < static_cast<int>(WayPointCalc.size()) && AltArrivMode >= 0 && AltArrivMode < 4) {
      arrival = WayPointCalc[i].AltArriv[AltArrivMode];
      // Heights of -3000 m and below count as no result and go out as 0, as does a missing
      // waypoint or an arrival mode outside 0 to 3.
      if (arrival <= -3000) arrival = 0;
    }
  }
  char text[80];
  // The arrival height goes out in whole feet, cut towards zero: 250 m is 820.2 ft and is sent as
  // 820.
  std::snprintf(text, sizeof(text), "PFLX4,,,,%.2f,%d,,,,,", CALCULATED_INFO.WaypointDistance,
                static_cast<int>(arrival * M2FT));
  devWriteNMEAString(d, text);
  return true;
}

bool DevLXMiniMap::LXWP0(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info) {
  double airspeed = 0;
  if (lx::Field(fields, 1, &airspeed)) info->AirspeedAvailable = true;
  // The display sends km/h and the program keeps m/s: 108 becomes 30.
  info->TrueAirspeed = airspeed / 3.6;

  double altitude = 0;
  const bool haveAltitude = lx::FieldIn(fields, 2, lx::kLowestAltitude, lx::kHighestAltitude, &altitude);
  if (info->TrueAirspeed > 0) info->IndicatedAirspeed = info->TrueAirspeed / AirDensityRatio(altitude);
  // Only the primary pressure source may move the QNH, otherwise two instruments would pull it
  // back and forth. With an offset of -80 m, a pressure altitude of 1080 m gives a QNH altitude of
  // 1000 m, and the QNH is worked out from this pair.
  if (haveAltitude && d == pDevPrimaryBaroSource) {
    // The program's QNH follows the display's setting.
    const double qnhAltitude = altitude + state.AltOffset;
    UpdateQNH(CalculateQNH(altitude, qnhAltitude));
    UpdateBaroSource(info, BARO__CUSTOMDEVICE, d, qnhAltitude);
  }
  if (lx::Field(fields, 3, &info->Vario)) info->VarioAvailable = true;
  double direction = 0, speed = 0;
  // Direction and speed are taken as a pair; if either is out of range, the earlier wind stays.
  if (lx::FieldIn(fields, 10, 0, 360, &direction) && lx::FieldIn(fields, 11, 0, 1000, &speed)) {
    info->ExternalWindDirection = direction;
    info->ExternalWindSpeed = speed;
    info->ExternalWindAvailable = true;
  }
  state.TICKER = MonotonicClockMS();
  TriggerVarioUpdate();
  return true;
}

bool DevLXMiniMap::LXWP2(PDeviceDescriptor_t, const char* fields, NMEA_INFO* info) {
  double value = 0;
  // The countdown is called once per sentence for each setting, whether or not the value is then
  // used.
  if (!lx::CountDown(state.McReadyTimeout)) {
    lx::Field(fields, 0, &info->MacReady);
    CheckSetMACCREADY(info->MacReady);
  }
  if (!lx::CountDown(state.BallastTimeout)) {
    lx::Field(fields, 1, &value);
    const double ballast = CalculateBalast(value);
    // Differences up to 0.01 are left alone, so that small rounding in the exchange does not set
    // the ballast again and again.
    if (std::fabs(ballast - BALLAST) > 0.01) CheckSetBallast(ballast);
  }
  if (!lx::CountDown(state.BugsTimeout)) {
    lx::Field(fields, 2, &value);
    // A loss of 42 % becomes bugs of 0.58, the reverse of LXMiniMapPutBugs.
    const double bugs = (100 - value) / 100;
    if (std::fabs(bugs - BUGS) > 0.01) CheckSetBugs(bugs);
  }
  return true;
}

bool DevLXMiniMap::LXWP3(PDeviceDescriptor_t, const char* fields, NMEA_INFO*) {
  if (state.AltTimeoutWait) {
    // The display's offset is still the old one; the first after 4 s is too.
    if (MonotonicClockMS() - state.AlttimeOutTicker >= 4000) state.AltTimeoutWait = false;
    return true;
  }
  double feet = 0;
  lx::Field(fields, 0, &feet);
  // Feet to metres: -262.47 becomes -80.00. The next "$LXWP0" uses it for the QNH.
  state.AltOffset = feet * FT2M;
  return true;
}

// A const object at namespace level is local to its file by default; extern makes the driver
// visible to others.
extern const DeviceDriver_t LXMiniMapDriver = {
    .Name = DevLXMiniMap::GetName(),
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .ResetState = DevLXMiniMap::ResetState,
    .Ops =
        {
            .ParseNMEA = DevLXMiniMap::ParseNMEA,
            .PutMacCready = DevLXMiniMap::LXMiniMapPutMacCready,
            .PutBugs = DevLXMiniMap::LXMiniMapPutBugs,
            .PutBallast = DevLXMiniMap::LXMiniMapPutBallast,
            .Open = DevLXMiniMap::Open,
            .Init = DevLXMiniMap::Init,
            .LinkTimeout = DevBase::GetTrue,
            .Declare = DevLXMiniMap::DeclareTaskMinimap,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
            .PutQNH = DevLXMiniMap::LXMiniMapPutQNH,
        },
};
