/*
 * Keeps MacCready, ballast, bugs and altitude setting in step with the instrument in both
 * directions. ParseNMEA drives it: "$LXWP2" brings the instrument's settings in and sends a
 * MacCready changed in the program, and "$GPGGA" serves as the clock for the sentence rates and
 * the altitude setting. The shared state holds time-outs that count sentences, not seconds; each
 * write arms one so that the old value still arriving is not taken back. The puts work only after
 * a first "$LXWP2" has been read.
 */
#include "devices/DevLX16xx.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "comm/NMEAParser.h"
#include "core/CheckSet.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "comm/DeviceSend.h"
#include "devices/DevLX.h"
#include "devices/UiHooks.h"
#include "lib/Clock.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// The time-outs, the valid flag and the instrument's polar are shared by the
// receive thread and the thread that changes a setting.
struct State {
  // Set by the first MacCready read from the instrument. Until then the puts refuse, so no
  // settings sentence goes out before one has come in.
  std::atomic<bool> bValid{false};
  double oldMC = 0;
  // Counts "$LXWP2" sentences after a value was taken from the instrument; while it runs,
  // MacCreadyResendCheck sends nothing back.
  std::atomic<int> iLX16xx_RxUpdateTime{0};
  std::atomic<int> MacCreadyUpdateTimeout{0};
  std::atomic<int> BallastUpdateTimeout{0};
  std::atomic<int> BugsUpdateTimeout{0};
  std::atomic<int> LX166AltitudeUpdateTimeout{0};
  int LX16xxAlt = 0;
  int oldQNH = 0;
  // Starts above the limit in RateCounter, so the first "$GPGGA" already requests the sentence
  // rates.
  int ggaCount = 40;
  std::atomic<double> fPolar_a{0};
  std::atomic<double> fPolar_b{0};
  std::atomic<double> fPolar_c{0};
  std::atomic<double> fVolume{0};
  lx::Identity identity;

  // The atomics cannot be copied, so the state is not replaced as a whole. A new field has to be
  // reset here as well.
  void Reset() {
    bValid = false;
    oldMC = 0;
    iLX16xx_RxUpdateTime = 0;
    MacCreadyUpdateTimeout = 0;
    BallastUpdateTimeout = 0;
    BugsUpdateTimeout = 0;
    LX166AltitudeUpdateTimeout = 0;
    LX16xxAlt = 0;
    oldQNH = 0;
    ggaCount = 40;
    fPolar_a = 0;
    fPolar_b = 0;
    fPolar_c = 0;
    fVolume = 0;
    identity = lx::Identity{};
  }
};
State state;

// The whole settings sentence: MacCready, load factor, bugs in percent of
// degradation, the instrument's polar and volume.
void WriteSettings(PDeviceDescriptor_t d, double mc, double ballast, double bugsPercent) {
  // All values travel in one sentence, so changing one repeats the others. Ballast goes out as a
  // load factor: 0.25 is sent as 1.25.
  char text[120];
  std::snprintf(text, sizeof(text), "$PFLX2,%3.1f,%4.2f,%.0f,%4.2f,%4.2f,%4.2f,%d", mc, ballast + 1, bugsPercent,
                state.fPolar_a.load(), state.fPolar_b.load(), state.fPolar_c.load(),
                static_cast<int>(state.fVolume.load()));
  lx::WriteSentence(d, text);
}

// A MacCready changed by the program reaches the instrument with the next
// "$LXWP2"; one taken from the instrument goes back once after five.
void MacCreadyResendCheck(PDeviceDescriptor_t d) {
  if (lx::CountDown(state.iLX16xx_RxUpdateTime)) return;
  const double mc = MACCREADY;
  if (std::fabs(mc - state.oldMC) > static_cast<double>(0.005f)) {
    if (state.bValid) LX16xxPutMacCready(d, mc);
    state.oldMC = mc;
    // Replaces the 5 set by LX16xxPutMacCready and so must follow it. The sentence now being read
    // uses up the first count, the next one the second, and the third is read again.
    state.MacCreadyUpdateTimeout = 2;
  }
}

void QNHOutput(PDeviceDescriptor_t d, const NMEA_INFO* info) {
  if (!info->BaroAltitudeAvailable) return;
  const int q = static_cast<int>(QNH) * 1000;
  // The stored value starts at 0, so the setting is sent once after a reset and then only when it
  // changes.
  if (q == state.oldQNH) return;
  state.oldQNH = q;
  char text[80];
  // The difference between the program's offset and the instrument's last pressure altitude is
  // sent in whole feet: 100 m gives 328.
  std::snprintf(text, sizeof(text), "$PFLX3,%i,,,,,,,,,,,,",
                static_cast<int>((QFEAltitudeOffset - state.LX16xxAlt) * 3.281));
  lx::WriteSentence(d, text);
  // The instrument's next altitudes are still the old setting's.
  state.LX166AltitudeUpdateTimeout = 5;
}

// After a send the count runs from 0 to 10 in silence, so the rates are repeated on every twelfth
// "$GPGGA".
void RateCounter(PDeviceDescriptor_t d, const NMEA_INFO* info) {
  if (state.ggaCount++ <= 10) return;
  state.ggaCount = 0;
  lx::WriteSentence(d, "$PFLX0,GPGGA,1,GPRMC,1,LXWP0,1,LXWP1,0,LXWP2,5,LXWP3,17,LXWP4,20,LXWP5,50");
  QNHOutput(d, info);
}

bool LXWP0(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info) {
  double airspeed = 0;
  if (lx::Field(fields, 1, &airspeed)) info->AirspeedAvailable = true;
  info->TrueAirspeed = airspeed / 3.6;

  // While the time-out runs, altitude and indicated airspeed both keep their last values.
  if (!lx::CountDown(state.LX166AltitudeUpdateTimeout)) {
    double altitude = 0;
    const bool haveAltitude = lx::FieldIn(fields, 2, lx::kLowestAltitude, lx::kHighestAltitude, &altitude);
    if (info->TrueAirspeed > 0) info->IndicatedAirspeed = info->TrueAirspeed / AirDensityRatio(altitude);
    if (haveAltitude) {
      UpdateBaroSource(info, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(altitude));
      // The unconverted pressure altitude is kept, because QNHOutput needs it to work out the
      // offset.
      state.LX16xxAlt = static_cast<int>(altitude);
    }
  }
  // Unlike the airspeed flag above, this one is also cleared when the field is empty.
  info->VarioAvailable = lx::Field(fields, 3, &info->Vario);
  TriggerVarioUpdate();
  return true;
}

// The instrument's MacCready, ballast and bugs, unless one was just written;
// then its polar and volume.
bool LXWP2(const char* fields) {
  double value = 0;
  // The countdown stands first in each test, so it advances even when the field is empty.
  if (!lx::CountDown(state.MacCreadyUpdateTimeout) && lx::Field(fields, 0, &value)) {
    state.bValid = true;
    // Rounded to hundredths: 1.234 becomes 1.23.
    const double mc = static_cast<int>(0.5 + value * 100) / 100.0;
    if (std::fabs(mc - MACCREADY) > 0.001) {
      CheckSetMACCREADY(mc);
      state.iLX16xx_RxUpdateTime = 5;
    }
  }
  if (!lx::CountDown(state.BallastUpdateTimeout) && lx::Field(fields, 1, &value)) {
    // The load factor less 1 is the ballast: 1.25 gives 0.25. Smaller differences than the
    // tolerance are ignored, so rounding in the sentence does not move the setting.
    const double ballast = value - 1;
    if (std::fabs(ballast - BALLAST) >= 0.05) {
      CheckSetBallast(ballast);
      state.iLX16xx_RxUpdateTime = 5;
    }
  }
  if (!lx::CountDown(state.BugsUpdateTimeout) && lx::Field(fields, 2, &value)) {
    // Percent of degradation becomes remaining performance: 10 gives 0.9.
    const double bugs = (100 - static_cast<int>(value + 0.5)) / 100.0;
    if (std::fabs(bugs - BUGS) >= 0.03) {
      CheckSetBugs(bugs);
      state.iLX16xx_RxUpdateTime = 5;
    }
  }
  // Kept because WriteSettings must send the polar and volume back unchanged. An empty field keeps
  // the last value.
  if (lx::Field(fields, 3, &value)) state.fPolar_a = value;
  if (lx::Field(fields, 4, &value)) state.fPolar_b = value;
  if (lx::Field(fields, 5, &value)) state.fPolar_c = value;
  if (lx::Field(fields, 6, &value)) state.fVolume = value;
  return true;
}

}  // namespace

void DevLX16xx::ResetState(PDeviceDescriptor_t) { state.Reset(); }

bool DevLX16xx::ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info) {
  if (info == nullptr || !NMEAParser::NMEAChecksum(sentence)) return false;
  const char* fields = lx::Fields(sentence);
  // Must run before LXWP2 reads the same sentence. A MacCready changed in the program is then sent
  // and its time-out armed; the other way round, the instrument's old value would overwrite it.
  if (lx::IsTag(sentence, "$LXWP2")) MacCreadyResendCheck(d);
  if (lx::IsTag(sentence, "$GPGGA")) RateCounter(d, info);

  if (lx::IsTag(sentence, "$LXWP0")) return LXWP0(d, fields, info);
  if (lx::IsTag(sentence, "$LXWP1")) return lx::LXWP1(d, fields, info, state.identity);
  if (lx::IsTag(sentence, "$LXWP2")) return LXWP2(fields);
  if (lx::IsTag(sentence, "$LXWP3")) return true;
  if (lx::IsTag(sentence, "$LXWP4")) {
    double voltage = 0;
    if (lx::Field(fields, 9, &voltage)) info->ExtBatt1_Voltage = voltage;
    return true;
  }
  // "$GPGGA" ends here too: it only drives RateCounter and is reported as not taken.
  return false;
}

bool DevLX16xx::LX16xxDirectLink(PDeviceDescriptor_t d, bool bLinkEnable) {
  if (d == nullptr || d->Com == nullptr) return false;
  if (bLinkEnable) {
    StartupStore("enable LX 16xx direct Link %s", "\r\n");
    lx::WriteSentence(d, "$PFLX0,COLIBRI");
    zv::SleepMS(100);
    return true;
  }
  // The instrument may listen at its own rate or at 4800 baud: it gets the
  // return command at both.
  StartupStore("return from LX 16xx link %s", "\r\n");
  lx::WriteSentence(d, "$PFLX0,LX1600");
  // Read before the switch to 4800, since it is needed to restore the port's own rate afterwards.
  const unsigned long baudrate = d->Com->GetBaudrate();
  d->Com->SetBaudrate(4800);
  zv::SleepMS(100);
  lx::WriteSentence(d, "$PFLX0,LX1600");
  zv::SleepMS(100);
  lx::WriteSentence(d, "$PFLX0,LX1600");
  zv::SleepMS(100);
  d->Com->SetBaudrate(baudrate);
  zv::SleepMS(100);
  lx::WriteSentence(d, "$PFLX0,LX1600");
  zv::SleepMS(100);
  lx::WriteSentence(d, "$PFLX0,LX1600");
  zv::SleepMS(100);
  return true;
}

// The time-out is armed after the write, and the next five "$LXWP2" sentences leave the program's
// MacCready alone.
bool LX16xxPutMacCready(PDeviceDescriptor_t d, double MacCready) {
  if (!state.bValid) return false;
  WriteSettings(d, MacCready, BALLAST, (1 - BUGS) * 100);
  state.MacCreadyUpdateTimeout = 5;
  return true;
}

bool LX16xxPutBallast(PDeviceDescriptor_t d, double Ballast) {
  if (!state.bValid) return false;
  WriteSettings(d, MACCREADY, Ballast, (1 - BUGS) * 100);
  state.BallastUpdateTimeout = 5;
  return true;
}

// The factor is sent as percent lost: 0.85 gives 15, and 0.5 is held at 30.
bool LX16xxPutBugs(PDeviceDescriptor_t d, double Bugs) {
  if (!state.bValid) return false;
  // The instrument takes at most 30 percent.
  WriteSettings(d, MACCREADY, BALLAST, Bugs < 0.7 ? 30 : (1 - Bugs) * 100);
  state.BugsUpdateTimeout = 5;
  return true;
}

// Answers false without a port, a target or a valid fix. Flight data and task data are copied
// under their own locks, one after the other, so the two are never held together and the port is
// written with neither.
bool DevLX16xx::PutGPRMB(PDeviceDescriptor_t d) {
  if (d == nullptr || d->Com == nullptr) return false;
  const int index = DevicesOvertargetIndex();
  if (index < 0) return false;
  double lat = 0, lon = 0, speed = 0, track = 0;
  bool fix = false;
  {
    CScopeLock guard(LockFlightData, UnlockFlightData);
    fix = !GPS_INFO.NAVWarning;
    lat = GPS_INFO.Latitude;
    lon = GPS_INFO.Longitude;
    speed = GPS_INFO.Speed;
    track = GPS_INFO.TrackBearing;
  }
  if (!fix) return false;
  char name[80];
  double wpLat = 0, wpLon = 0;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    // The index was fetched before the lock, and the list may have become shorter since.
    if (index >= static_cast<int>(WayPointList.size())) return false;
    const WAYPOINT& wp = WayPointList[index];
    lx::FieldText(name, sizeof(name), wp.Name);
    wpLat = wp.Latitude;
    wpLon = wp.Longitude;
  }
  double distance = 0, bearing = 0;
  DistanceBearing(lat, lon, wpLat, wpLon, &distance, &bearing);
  constexpr double kMetresPerNm = 1852.0;
  constexpr double kKnotsPerMs = 3600.0 / 1852.0;
  // The part of the ground speed that points at the waypoint, in knots: 10 m/s at 60 degrees off
  // the bearing gives 9.7, and flying away gives a negative value.
  const double closing = speed * std::cos((track - bearing) * 3.14159265358979323846 / 180.0) * kKnotsPerMs;
  // The minutes come in hundredths: 46 degrees and 3025 steps print as 4630.25. The hemisphere
  // letter is taken from the sign of the coordinate.
  const DegreesMinutes la = SplitDegreesMinutes(wpLat, 100);
  const DegreesMinutes lo = SplitDegreesMinutes(wpLon, 100);
  char text[200];
  // The status A relies on the fix test above. The cross-track error is a constant 0.00,L and the
  // origin waypoint stays empty.
  std::snprintf(text, sizeof(text), "$GPRMB,A,0.00,L,,%s,%02ld%02ld.%02ld,%c,%03ld%02ld.%02ld,%c,%.1f,%.1f,%.1f,V", name,
                la.degrees, la.steps / 100, la.steps % 100, wpLat < 0 ? 'S' : 'N', lo.degrees, lo.steps / 100,
                lo.steps % 100, wpLon < 0 ? 'W' : 'E', distance / kMetresPerNm, bearing, closing);
  lx::WriteSentence(d, text);
  return true;
}

extern const DeviceDriver_t LX16xxDriver = {
    .Name = DevLX16xx::GetName(),
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .ResetState = DevLX16xx::ResetState,
    .Ops =
        {
            .DirectLink = DevLX16xx::LX16xxDirectLink,
            .ParseNMEA = DevLX16xx::ParseNMEA,
            .PutMacCready = LX16xxPutMacCready,
            .PutBugs = LX16xxPutBugs,
            .PutBallast = LX16xxPutBallast,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
