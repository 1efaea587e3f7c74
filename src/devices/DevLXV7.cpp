/*
 * Reads checksummed sentences of the instrument into NMEA_INFO and the program's settings, and
 * writes settings, requests and link switches back as sentences. Two drivers run the same
 * functions, each with its own State reached through a Kind; a third one reads only and shares
 * just the air data, battery and identity parts. MacCready, ballast and bugs travel both ways, so
 * countdowns in State keep a value just written from being overwritten by an older one still
 * arriving. The Put functions refuse until a "$LXWP2" with a MacCready has set bValid. DirectLink
 * depends on the baud rates that PLXV0 collects from the instrument's replies.
 */
#include "devices/DevLXV7.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "comm/DeviceSend.h"
#include "comm/NMEAParser.h"
#include "core/CheckSet.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "devices/DevLX.h"
#include "devices/UiHooks.h"
#include "lib/Clock.h"
#include "lib/math/Atmosphere.h"
#include "navdb/waypoints/Waypoint.h"

// Index 5 gives 115200, index 11 gives -1. The -1 must stay distinct from 0, which State uses for
// "not reported yet": it ends the repeated request in ParseV7, and DirectLink takes it as no
// usable rate.
int LXV7BaudrateOfIndex(int index) {
  static const int baud[] = {4800, 9600, 19200, 38400, 57600, 115200, 230400, 256000, 460800, 500000, 1000000};
  return index >= 0 && index < static_cast<int>(sizeof(baud) / sizeof(baud[0])) ? baud[index] : -1;
}

namespace {

// One set per driver. The time-outs, the valid flag and the baud rates are
// shared by the receive thread and the threads that put settings or switch
// the link.
struct State {
  // Set by the first MacCready that LXWP2 reads; until then PutMacCready, PutBallast and PutBugs
  // write nothing and answer false.
  std::atomic<bool> bValid{false};
  double oldMC = 0;
  // Started when LXWP2 changes a program setting; it puts off the re-send check.
  std::atomic<int> iRxUpdateTime{0};
  // The three time-outs start when a value is written. LXWP2 passes over the matching field while
  // its count runs, otherwise a sentence with the old value would undo the new setting.
  std::atomic<int> MacCreadyUpdateTimeout{0};
  std::atomic<int> BallastUpdateTimeout{0};
  std::atomic<int> BugsUpdateTimeout{0};
  std::atomic<int> iGPSBaudrate{0};
  // Filled by a "BRPDA" reply, and overwritten by DirectLink with the port's own rate when the
  // direct link goes on.
  std::atomic<int> iPDABaudrate{0};
  int iOldQNH = 0;
  // Starts above both rate limits (30 and 4), so the first "$GPGGA" after a reset already sends
  // the rate request.
  int ggaCount = 40;
  int iOldVarioSwitch = 0;
  // PutTarget turns negative indexes away, so -99 matches no accepted target and the first one
  // goes out.
  int old_overindex = -99;
  int old_overmode = -99;
  lx::Identity identity;

  // The atomics make State unassignable, so the start values are repeated here one by one. A new
  // field needs its start value in both places.
  void Reset() {
    bValid = false;
    oldMC = 0;
    iRxUpdateTime = 0;
    MacCreadyUpdateTimeout = 0;
    BallastUpdateTimeout = 0;
    BugsUpdateTimeout = 0;
    iGPSBaudrate = 0;
    iPDABaudrate = 0;
    iOldQNH = 0;
    ggaCount = 40;
    iOldVarioSwitch = 0;
    old_overindex = -99;
    old_overmode = -99;
    identity = lx::Identity{};
  }
};

State v7;
State v7exp;

// What sets the two drivers apart.
struct Kind {
  State& state;
  int rateLimit;        // a rate request on every (limit + 2)-th "$GPGGA"
  bool resendsMacCready;  // the re-send check writes the program's value
};
const Kind kV7{v7, 30, true};
const Kind kV7Exp{v7exp, 4, false};

bool PutMacCready(State& s, PDeviceDescriptor_t d, double MacCready) {
  if (!s.bValid) return false;
  char text[60];
  std::snprintf(text, sizeof(text), "$PLXV0,MC,W,%3.1f", MacCready);
  lx::WriteSentence(d, text);
  s.MacCreadyUpdateTimeout = 5;
  return true;
}

// The sentence carries ballast as a factor: 0.25 in the program goes out as 1.25, and LXWP2 takes
// the 1 off again.
bool PutBallast(State& s, PDeviceDescriptor_t d, double Ballast) {
  if (!s.bValid) return false;
  char text[60];
  std::snprintf(text, sizeof(text), "$PLXV0,BAL,W,%4.2f", Ballast + 1);
  lx::WriteSentence(d, text);
  s.BallastUpdateTimeout = 10;
  return true;
}

// The program holds the remaining performance, the sentence the loss in percent: 0.9 goes out as
// 10.0.
bool PutBugs(State& s, PDeviceDescriptor_t d, double Bugs) {
  if (!s.bValid) return false;
  char text[60];
  std::snprintf(text, sizeof(text), "$PLXV0,BUGS,W,%3.1f", (1 - Bugs) * 100);
  lx::WriteSentence(d, text);
  s.BugsUpdateTimeout = 5;
  return true;
}

// Runs on "$LXWP2" before that sentence is read. A changed program value also starts the time-out
// for a driver that does not re-send, so the instrument's older value does not replace it at once.
void MacCreadyResendCheck(const Kind& k, PDeviceDescriptor_t d) {
  State& s = k.state;
  // oldMC is left alone on this path, so a change made meanwhile is put off, not lost.
  if (lx::CountDown(s.iRxUpdateTime)) return;
  const double mc = MACCREADY;
  if (std::fabs(mc - s.oldMC) > static_cast<double>(0.005f)) {
    if (k.resendsMacCready && s.bValid) PutMacCready(s, d, mc);
    s.oldMC = mc;
    // Replaces the 5 that PutMacCready has just set.
    s.MacCreadyUpdateTimeout = 2;
  }
}

void RateAndQNH(const Kind& k, PDeviceDescriptor_t d) {
  State& s = k.state;
  // With a limit of 4, the five sentences after a request see 0 to 4 and the sixth sees 5 and
  // sends.
  if (s.ggaCount++ > k.rateLimit) {
    s.ggaCount = 0;
    lx::WriteSentence(d, "$PLXV0,NMEARATE,W,2,5,0,10,1,0,0");
  }
  const int q = static_cast<int>(QNH * 100);  // Pa
  // Whole pascals are compared, so the QNH is written once per change. The start value 0 makes the
  // first "$GPGGA" send it.
  if (q != s.iOldQNH) {
    s.iOldQNH = q;
    char text[60];
    std::snprintf(text, sizeof(text), "$PLXV0,QNH,W,%i", q);
    lx::WriteSentence(d, text);
  }
}

// The instrument's MacCready, ballast and bugs, unless one was just written.
bool LXWP2(State& s, const char* fields) {
  double value = 0;
  // CountDown stands first in each of these conditions so that it runs on every "$LXWP2", even one
  // whose field is empty.
  if (!lx::CountDown(s.MacCreadyUpdateTimeout) && lx::Field(fields, 0, &value)) {
    s.bValid = true;
    // Rounds to hundredths: 1.234 becomes 123.9, is cut to 123 and gives 1.23.
    const double mc = static_cast<int>(0.5 + value * 100) / 100.0;
    if (std::fabs(mc - MACCREADY) > 0.001) {
      CheckSetMACCREADY(mc);
      s.iRxUpdateTime = 5;
    }
  }
  if (!lx::CountDown(s.BallastUpdateTimeout) && lx::Field(fields, 1, &value)) {
    const double ballast = value - 1;
    if (std::fabs(ballast - BALLAST) >= 0.05) {
      CheckSetBallast(ballast);
      s.iRxUpdateTime = 5;
    }
  }
  if (!lx::CountDown(s.BugsUpdateTimeout) && lx::Field(fields, 2, &value)) {
    const double bugs = (100 - static_cast<int>(value + 0.5)) / 100.0;
    // The dead band ignores small differences: 0.90 against 0.88 leaves the program's value as it
    // is.
    if (std::fabs(bugs - BUGS) >= 0.03) {
      CheckSetBugs(bugs);
      s.iRxUpdateTime = 5;
    }
  }
  return true;
}

// Airspeed, pressure altitude and vario of "$PLXVF" (all V7 drivers).
void AirData(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info) {
  double ias = 0;
  const bool haveIas = lx::Field(fields, 5, &ias);
  if (haveIas) {
    info->IndicatedAirspeed = ias;
    info->AirspeedAvailable = true;
  }
  double altitude = 0;
  // The range check keeps a damaged altitude out of both the baro source and the true airspeed.
  // True airspeed needs speed and altitude from the same sentence; without either it keeps its
  // former value.
  if (lx::FieldIn(fields, 6, lx::kLowestAltitude, lx::kHighestAltitude, &altitude)) {
    UpdateBaroSource(info, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(altitude));
    if (haveIas && ias > 0) info->TrueAirspeed = info->IndicatedAirspeed * AirDensityRatio(altitude);
  }
  if (lx::Field(fields, 4, &info->Vario)) {
    info->VarioAvailable = true;
    TriggerVarioUpdate();
  }
}

bool PLXVF(State& s, PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info) {
  double ax = 0, ay = 0, az = 0;
  // Three separate calls, not one chained condition, so that a missing axis does not stop the
  // others from being read. A missing axis is stored as 0, and only a full set raises the
  // available flag.
  const bool x = lx::Field(fields, 1, &ax);
  const bool y = lx::Field(fields, 2, &ay);
  const bool z = lx::Field(fields, 3, &az);
  info->AccelX = ax;
  info->AccelY = ay;
  info->AccelZ = az;
  if (x && y && z) info->AccelerationAvailable = true;

  AirData(d, fields, info);

  double value = 0;
  if (lx::Field(fields, 7, &value)) {
    EnableExternalTriggerCruise = true;
    // The 0.1 keeps a value just below a whole number, such as 0.99999, from being cut to the
    // number beneath.
    const int vswitch = static_cast<int>(value + 0.1);
    // The triggers are written on a change only. After a reset the old value is 0, so a first
    // switch of 0 leaves both as they were.
    if (vswitch != s.iOldVarioSwitch) {
      s.iOldVarioSwitch = vswitch;
      ExternalTriggerCruise = vswitch == 1;
      ExternalTriggerCircling = vswitch != 1;
    }
  }
  return true;
}

bool PLXVS(const char* fields, NMEA_INFO* info) {
  double value = 0;
  if (lx::Field(fields, 0, &value)) {
    info->OutsideAirTemperature = value;
    info->TemperatureAvailable = true;
  }
  if (lx::Field(fields, 2, &value)) info->ExtBatt1_Voltage = value;
  return true;
}

// Takes replies of the form name, "W", value: "$PLXV0,BRGPS,W,5" sets the GPS rate to 115200.
// Another second field or an unknown name is answered with false.
bool PLXV0(State& s, const char* fields) {
  char text[NMEA_BUF_SIZE];
  NMEAParser::ExtractParameter(fields, text, 1);
  if (std::strcmp(text, "W") != 0) return false;
  NMEAParser::ExtractParameter(fields, text, 0);
  double value = 0;
  const bool have = lx::Field(fields, 2, &value);
  if (std::strcmp(text, "BRGPS") == 0) {
    // A reply without a number keeps the request going.
    if (have) s.iGPSBaudrate = LXV7BaudrateOfIndex(static_cast<int>(value + 0.1));
  } else if (std::strcmp(text, "BRPDA") == 0) {
    if (have) s.iPDABaudrate = LXV7BaudrateOfIndex(static_cast<int>(value));
  } else if (std::strcmp(text, "QNH") == 0) {
    // The instrument sends pascals: 101350 becomes 1013.5.
    if (have) UpdateQNH(value / 100.0);
  } else {
    return false;
  }
  return true;
}

// Whatever has to be sent goes out before the sentence itself is read. For "$LXWP2" this order
// matters: a MacCready changed in the program is noticed before LXWP2 could replace it with the
// instrument's.
bool ParseV7(const Kind& k, PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info, bool exp) {
  if (info == nullptr || !NMEAParser::NMEAChecksum(sentence)) return false;
  State& s = k.state;
  const char* fields = lx::Fields(sentence);
  if (lx::IsTag(sentence, "$LXWP2")) MacCreadyResendCheck(k, d);
  // Offered on every valid sentence; PutTarget itself drops repeats.
  if (exp) DevLXV7_EXP::PutTarget(d, DevicesOvertargetIndex(), DevicesOvertargetMode(), DevicesOvertargetHeader());
  if (lx::IsTag(sentence, "$GPGGA")) RateAndQNH(k, d);
  // Repeated with each valid sentence until PLXV0 has stored a rate or -1.
  if (s.iGPSBaudrate == 0) lx::WriteSentence(d, "$PLXV0,BRGPS,R");

  if (lx::IsTag(sentence, "$PLXVF")) return PLXVF(s, d, fields, info);
  if (lx::IsTag(sentence, "$PLXVS")) return PLXVS(fields, info);
  if (lx::IsTag(sentence, "$PLXV0")) return PLXV0(s, fields);
  if (lx::IsTag(sentence, "$LXWP1")) return lx::LXWP1(d, fields, info, s.identity);
  if (lx::IsTag(sentence, "$LXWP2")) return LXWP2(s, fields);
  return false;
}

bool DirectLink(State& s, PDeviceDescriptor_t d, bool enable) {
  if (d == nullptr || d->Com == nullptr) return false;
  // The reply arrives through ParseNMEA. This function does not check for it, and with the rate
  // still unknown the port keeps its speed.
  if (s.iGPSBaudrate == 0) {
    for (int n = 0; n < 2; ++n) {
      lx::WriteSentence(d, "$PLXV0,BRGPS,R");
      zv::SleepMS(10);
    }
  }
  // A rate the instrument reported out of range (-1) is no rate to switch to.
  const auto differ = [&s] {
    return s.iGPSBaudrate > 0 && s.iPDABaudrate > 0 && s.iGPSBaudrate != s.iPDABaudrate;
  };
  if (enable) {
    // Remembers the port's present rate, so that switching the link off can return to it.
    s.iPDABaudrate = static_cast<int>(d->Com->GetBaudrate());
    lx::WriteSentence(d, "$PLXV0,CONNECTION,W,DIRECT");
    zv::SleepMS(10);
    // The command has to leave at the old rate, so the port changes speed only after it.
    if (differ()) {
      d->Com->SetBaudrate(static_cast<unsigned long>(s.iGPSBaudrate.load()));
      zv::SleepMS(10);
    }
  } else {
    zv::SleepMS(10);
    // The reverse order of switching on: first the port returns to the PDA rate, then the command
    // is written at that rate.
    if (differ()) {
      d->Com->SetBaudrate(static_cast<unsigned long>(s.iPDABaudrate.load()));
      zv::SleepMS(10);
    }
    lx::WriteSentence(d, "$PLXV0,CONNECTION,W,VSEVEN");
    zv::SleepMS(10);
  }
  zv::SleepMS(10);
  return true;
}

constexpr unsigned kFlags = dfGPS | dfSpeed | dfVario | dfBaroAlt;

}  // namespace

// ---- LXV7

void DevLXV7::ResetState(PDeviceDescriptor_t) { v7.Reset(); }
int DevLXV7::GPSBaudrate() { return v7.iGPSBaudrate; }
int DevLXV7::PDABaudrate() { return v7.iPDABaudrate; }

bool DevLXV7::ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info) {
  return ParseV7(kV7, d, sentence, info, false);
}

bool DevLXV7::LXV7DirectLink(PDeviceDescriptor_t d, bool bLinkEnable) { return DirectLink(v7, d, bLinkEnable); }

bool LXV7PutMacCready(PDeviceDescriptor_t d, double MacCready) { return PutMacCready(v7, d, MacCready); }
bool LXV7PutBallast(PDeviceDescriptor_t d, double Ballast) { return PutBallast(v7, d, Ballast); }
bool LXV7PutBugs(PDeviceDescriptor_t d, double Bugs) { return PutBugs(v7, d, Bugs); }

// ---- LXV7_EXP

void DevLXV7_EXP::ResetState(PDeviceDescriptor_t) { v7exp.Reset(); }
int DevLXV7_EXP::GPSBaudrate() { return v7exp.iGPSBaudrate; }
int DevLXV7_EXP::PDABaudrate() { return v7exp.iPDABaudrate; }

bool DevLXV7_EXP::ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info) {
  return ParseV7(kV7Exp, d, sentence, info, true);
}

bool DevLXV7_EXP::LXV7_EXP_DirectLink(PDeviceDescriptor_t d, bool bLinkEnable) {
  return DirectLink(v7exp, d, bLinkEnable);
}

void DevLXV7_EXP::PutTarget(PDeviceDescriptor_t d, int index, int mode, const char* header) {
  if (index < 0 || (index == v7exp.old_overindex && mode == v7exp.old_overmode)) return;
  // Stored before the list is checked, so an index beyond the list is tried once and not again
  // with every sentence.
  v7exp.old_overindex = index;
  v7exp.old_overmode = mode;
  char text[160];
  {
    // The waypoint reference holds only under this lock. The text is finished inside and written
    // after the lock is released, so a slow port does not hold up the task data.
    CScopeLock guard(LockTaskData, UnlockTaskData);
    if (index >= static_cast<int>(WayPointList.size())) return;
    const WAYPOINT& wp = WayPointList[index];
    char name[80];
    char joined[120];
    std::snprintf(joined, sizeof(joined), "%s%s", header ? header : "", wp.Name);
    lx::FieldText(name, sizeof(name), joined);
    // Steps are hundredths of a minute: 46.505 degrees gives 46 and 3030, printed as "4630.30".
    // The hemisphere letter comes from the sign of the waypoint's own coordinate.
    const DegreesMinutes lat = SplitDegreesMinutes(wp.Latitude, 100);
    const DegreesMinutes lon = SplitDegreesMinutes(wp.Longitude, 100);
    std::snprintf(text, sizeof(text), "$PLXVTARG,%s,%02ld%02ld.%02ld,%c,%03ld%02ld.%02ld,%c,%i ", name, lat.degrees,
                  lat.steps / 100, lat.steps % 100, wp.Latitude < 0 ? 'S' : 'N', lon.degrees, lon.steps / 100,
                  lon.steps % 100, wp.Longitude < 0 ? 'W' : 'E', static_cast<int>(std::lround(wp.Altitude)));
  }
  lx::WriteSentence(d, text);
}

bool LXV7_EXPPutMacCready(PDeviceDescriptor_t d, double MacCready) { return PutMacCready(v7exp, d, MacCready); }
bool LXV7_EXPPutBallast(PDeviceDescriptor_t d, double Ballast) { return PutBallast(v7exp, d, Ballast); }
bool LXV7_EXPPutBugs(PDeviceDescriptor_t d, double Bugs) { return PutBugs(v7exp, d, Bugs); }

// ---- LXV7 easy: reads, sends nothing

namespace {

// All that this driver keeps between sentences.
lx::Identity easyIdentity;

void ResetEasyState(PDeviceDescriptor_t) { easyIdentity = lx::Identity{}; }

}  // namespace

bool LXV7easyParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info) {
  if (info == nullptr || !NMEAParser::NMEAChecksum(sentence)) return false;
  const char* fields = lx::Fields(sentence);
  // These are accepted without being read, so the instrument's MacCready, ballast and bugs do not
  // touch the program's.
  for (const char* tag : {"$PLXV0", "$LXWP0", "$LXWP2", "$LXWP3", "$LXWP4", "$LXWP5"}) {
    if (lx::IsTag(sentence, tag)) return true;
  }
  if (lx::IsTag(sentence, "$PLXVF")) {
    AirData(d, fields, info);
    return true;
  }
  if (lx::IsTag(sentence, "$PLXVS")) return PLXVS(fields, info);
  if (lx::IsTag(sentence, "$LXWP1")) return lx::LXWP1(d, fields, info, easyIdentity);
  return false;
}

extern const DeviceDriver_t LXV7Driver = {
    .Name = DevLXV7::GetName(),
    .Flags = kFlags,
    .ResetState = DevLXV7::ResetState,
    .Ops =
        {
            .DirectLink = DevLXV7::LXV7DirectLink,
            .ParseNMEA = DevLXV7::ParseNMEA,
            .PutMacCready = LXV7PutMacCready,
            .PutBugs = LXV7PutBugs,
            .PutBallast = LXV7PutBallast,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};

// The entries lead to v7exp instead of v7. PutTarget has no entry here, since ParseV7 calls it.
extern const DeviceDriver_t LXV7ExpDriver = {
    .Name = DevLXV7_EXP::GetName(),
    .Flags = kFlags,
    .ResetState = DevLXV7_EXP::ResetState,
    .Ops =
        {
            .DirectLink = DevLXV7_EXP::LXV7_EXP_DirectLink,
            .ParseNMEA = DevLXV7_EXP::ParseNMEA,
            .PutMacCready = LXV7_EXPPutMacCready,
            .PutBugs = LXV7_EXPPutBugs,
            .PutBallast = LXV7_EXPPutBallast,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};

// Has no DirectLink and no Put entries, in keeping with a driver that only reads.
extern const DeviceDriver_t LXV7EasyDriver = {
    .Name = "LXV7 easy",
    .Flags = kFlags,
    .ResetState = ResetEasyState,
    .Ops =
        {
            .ParseNMEA = LXV7easyParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
