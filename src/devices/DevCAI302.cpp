/*
 * Reads the instrument's air data, sends it MacCready, bugs and ballast, and declares a task
 * through its prompts. A !w sentence fills the flight data and also passes the instrument's
 * settings on to the program, unless a recent put still holds them back. A declaration takes the
 * port, reads the pilot record, sends it back with the new name and then sends the glider and the
 * waypoints. DeclIndex and nDeclErrorCode are shared by these steps, and the first error ends the
 * dialogue. Once the port has been taken, the closing commands and the restore follow on success
 * and failure alike.
 */
#include "devices/DevCAI302.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/DevBase.h"
#include "comm/DeviceSend.h"
#include "comm/NMEAParser.h"
#include "core/CheckSet.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "devices/DeclarePort.h"
#include "devices/DevFields.h"
#include "devices/PolarLink.h"
#include "lib/Clock.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

constexpr double kKnot = 0.5144;  // m/s

// Reached by the put operations (comm lock) and the parser (receive thread):
// the !w values of a quantity still not taken into the settings.
std::atomic<int> MacCreadyUpdateTimeout{0};
std::atomic<int> BugsUpdateTimeout{0};
std::atomic<int> BallastUpdateTimeout{0};

// The parser's own.
bool have_Qnhaltitude = false;
short waitinit = 3;  // $PCAID still to ignore after start

// The declaration's own.
int DeclIndex = 128;
// 0 while all goes well, 1 after a failure. It is cleared at the start of a declaration and then
// stays at 1 once set.
int nDeclErrorCode = 0;

// Reply to "O": result, pilot count, pilot record size.
constexpr size_t kNoArgsSize = 5;
// Reply to "O 0": the first pilot record, of which the settings written back
// reach up to MarginHeight (offset 51, two bytes).
constexpr size_t kPilotRecordSize = 113;
constexpr size_t kPilotSettingsEnd = 53;

// The settings that have to accompany the pilot name in the "O" command. DecodePilot fills the
// fields by position, so their order here and there must agree.
struct PilotRecord {
  int OldUnit, OldTemperaturUnit, SinkTone, TotalEnergyFinalGlide, ShowFinalGlideAltitude, MapDatum;
  int ApproachRadius, ArrivalRadius, EnrouteLoggingInterval, CloseTpLoggingInterval, TimeBetweenFlightLogs,
      MinimumSpeedToForceFlightLogging;
  int StfDeadBand, ReservedVario, UnitWord, MarginHeight;
};

uint8_t cai302_OdataNoArgs[kNoArgsSize];
uint8_t cai302_OdataPilot[kPilotRecordSize];

// The high byte comes first: 0x01 and 0x2C give 300.
int BigEndian16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

// Reads up to offset 52, so the caller must make sure that at least kPilotSettingsEnd bytes
// arrived. Bytes 49 and 50 are skipped.
PilotRecord DecodePilot(const uint8_t* r) {
  return {r[27], r[28], r[29], r[30], r[31], r[32],
          BigEndian16(r + 33), BigEndian16(r + 35), BigEndian16(r + 37), BigEndian16(r + 39),
          BigEndian16(r + 41), BigEndian16(r + 43),
          r[45], r[46], BigEndian16(r + 47), BigEndian16(r + 51)};
}

// Counts c down by one when it is above 0; true when it was.
bool CountDown(std::atomic<int>& c) {
  // v ends as the count before the step. A failed exchange reloads it, so a put that stores a new
  // count at the same moment is not lost.
  int v = c.load();
  while (v > 0 && !c.compare_exchange_weak(v, v - 1)) {
  }
  return v > 0;
}

bool Put(PDeviceDescriptor_t d, const char* format, int value, std::atomic<int>& timeout) {
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  // Set before the write, so that a !w parsed meanwhile with the old value cannot undo the new
  // setting. The next two !w are held back and the third is taken: 2, 1, 0.
  timeout = 2;
  // Without a port nothing is sent, but the result is still true.
  if (d != nullptr && d->Com != nullptr) d->Com->WriteString(text);
  return true;
}

// Cuts the fraction off. NaN, infinity and figures of 2e9 or more become 0, because converting a
// value outside the int range is undefined.
int WholeNumber(double v) { return std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(v) : 0; }

// Sends one waypoint and waits for the prompt. A null waypoint is an error, as skipping it would
// declare a different task.
bool cai302DeclAddWayPoint(DeclarePort& port, const WAYPOINT* wp) {
  if (wp == nullptr) {
    nDeclErrorCode = 1;
    return false;
  }
  char lat[20], lon[20], name[13], text[120];
  CAICoordinate(lat, sizeof lat, wp->Latitude, true);
  CAICoordinate(lon, sizeof lon, wp->Longitude, false);
  DeclareFieldText(name, sizeof name, wp->Name, 12);
  // The index goes up with each record sent, so the waypoints are numbered 128, 129 and so on in
  // task order.
  std::snprintf(text, sizeof text, "D,%d,%s,%s,%s,%d\r", DeclIndex++, lat, lon, name, WholeNumber(wp->Altitude));
  port.Write(text);
  if (!ExpectString(port.slot(), "dn>")) nDeclErrorCode = 1;
  return nDeclErrorCode == 0;
}

// Steps 2 to 12 of the dialogue; false at the first missing prompt or short
// record, before anything of the pilot's is written back.
bool DeclareDialogue(DeclarePort& port, const Declaration_t* decl) {
  PDeviceDescriptor_t d = port.slot();
  port.Write(uint8_t{0x03});
  // The result is not used; the "cmd>" prompt after the second 0x03 decides whether the instrument
  // answers.
  ExpectString(d, "$$$");
  port.Write(uint8_t{0x03});
  if (!ExpectString(d, "cmd>")) return false;

  port.Write("upl 1\r");
  if (!ExpectString(d, "up>")) return false;

  ExpectString(d, "$$$");
  port.Write("O\r");
  zv::SleepMS(500);
  std::memset(cai302_OdataNoArgs, 0, sizeof cai302_OdataNoArgs);
  if (port.Read(cai302_OdataNoArgs, kNoArgsSize) < kNoArgsSize) return false;
  if (!ExpectString(d, "up>")) return false;

  port.Write("O 0\r");
  zv::SleepMS(1000);
  // Byte 4 of the first reply plus 3 is the length to read, capped at the buffer: 110 gives 113
  // and just fits. The smallest byte that passes the check below is 50, which gives 53.
  size_t size = static_cast<size_t>(cai302_OdataNoArgs[4]) + 3;
  if (size > kPilotRecordSize) size = kPilotRecordSize;
  std::memset(cai302_OdataPilot, 0, sizeof cai302_OdataPilot);
  // A record cut short, or one too small to hold the settings that go back,
  // would send the instrument zeros in place of the pilot's settings.
  if (size < kPilotSettingsEnd || port.Read(cai302_OdataPilot, size) < size) return false;
  if (!ExpectString(d, "up>")) return false;
  const PilotRecord p = DecodePilot(cai302_OdataPilot);

  port.SetTimeout(1500);
  // Back from the upload prompt to the command prompt, from which "dow 1" starts the download.
  port.Write(uint8_t{0x03});
  if (!ExpectString(d, "cmd>")) return false;
  port.Write("dow 1\r");
  if (!ExpectString(d, "dn>")) return false;

  char pilot[25], type[13], id[13], text[300];
  DeclareFieldText(pilot, sizeof pilot, decl->PilotName, 24);
  DeclareFieldText(type, sizeof type, decl->AircraftType, 12);
  DeclareFieldText(id, sizeof id, decl->AircraftRego, 12);
  // The name is padded to 24 characters, and the settings follow in the order of PilotRecord. Only
  // the name is new; the other figures are those just read.
  std::snprintf(text, sizeof text, "O,%-24s,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\r", pilot, p.OldUnit,
                p.OldTemperaturUnit, p.SinkTone, p.TotalEnergyFinalGlide, p.ShowFinalGlideAltitude, p.MapDatum,
                p.ApproachRadius, p.ArrivalRadius, p.EnrouteLoggingInterval, p.CloseTpLoggingInterval,
                p.TimeBetweenFlightLogs, p.MinimumSpeedToForceFlightLogging, p.StfDeadBand, p.ReservedVario,
                p.UnitWord, p.MarginHeight);
  port.Write(text);
  if (!ExpectString(d, "dn>")) return false;

  const DevicePolarFigures polar = DeviceGliderPolar();
  // The factor 3.6 turns m/s into km/h, so 30 m/s goes out as 108. Fractions are cut: a best glide
  // of 42.7 is sent as 42.
  std::snprintf(text, sizeof text, "G,%-12s,%-12s,%d,%d,%d,%d,%d,%d,%d,%d\r", type, id, WholeNumber(polar.bestld),
                WholeNumber(polar.vbestld * 3.6), WholeNumber(polar.v2ms * 3.6), WholeNumber(WEIGHTS[0] + WEIGHTS[1]),
                WholeNumber(WEIGHTS[2]), 0, 1, WholeNumber(polar.wingArea * 1000));
  port.Write(text);
  if (!ExpectString(d, "dn>")) return false;

  DeclIndex = 128;
  const int count = decl->num_waypoints < MAXDECLWAYPOINTS ? decl->num_waypoints : MAXDECLWAYPOINTS;
  // The count is limited to MAXDECLWAYPOINTS, and the loop stops at the first waypoint that fails,
  // since that sets nDeclErrorCode.
  for (int k = 0; k < count && nDeclErrorCode == 0; ++k) cai302DeclAddWayPoint(port, decl->waypoint[k]);
  if (nDeclErrorCode != 0) return false;

  // A last D record without a waypoint follows the list, and its prompt decides the result of the
  // dialogue.
  std::snprintf(text, sizeof text, "D,%d\r", 255);
  port.Write(text);
  port.SetTimeout(1500);
  return ExpectString(d, "dn>");
}

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) {
  MacCreadyUpdateTimeout = 0;
  BugsUpdateTimeout = 0;
  BallastUpdateTimeout = 0;
  // Until a !w brings an altitude again, the altitude comes from $PCAID and no QNH is taken over.
  have_Qnhaltitude = false;
  waitinit = 3;
  DeclIndex = 128;
  nDeclErrorCode = 0;
}

}  // namespace

// The sign only chooses the letter: latitude 47.5 gives "4730.0000N" and longitude -8.25 gives
// "00815.0000W".
void CAICoordinate(char* dst, size_t size, double value, bool latitude) {
  const DegreesMinutes dm = SplitDegreesMinutes(value, 10000);
  const char hemisphere = latitude ? (value < 0 ? 'S' : 'N') : (value < 0 ? 'W' : 'E');
  // Degrees within 360, minutes below 60: the fields keep their widths.
  const unsigned degrees = static_cast<unsigned>(dm.degrees) % 1000u;
  const unsigned minutes = static_cast<unsigned>(dm.steps / 10000) % 100u;
  const unsigned fraction = static_cast<unsigned>(dm.steps % 10000) % 10000u;
  std::snprintf(dst, size, latitude ? "%02u%02u.%04u%c" : "%03u%02u.%04u%c", degrees, minutes, fraction, hemisphere);
}

bool cai302ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String)) return false;
  if (SentenceIs(String, "$PCAIB")) return true;
  if (SentenceIs(String, "$PCAID")) {
    // The first three $PCAID after a start are accepted but not used; the fourth is the first to
    // give an altitude.
    if (waitinit > 0) {
      --waitinit;
      return true;
    }
    // Once a !w has brought a QNH altitude, $PCAID no longer sets the altitude, so the two sources
    // do not alternate.
    if (!have_Qnhaltitude) {
      const char* s = String + 6;
      if (*s == ',') ++s;
      UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(NmeaField(s, 1).measure()));
    }
    return true;
  }
  if (!SentenceIs(String, "!w")) return false;
  const char* s = String + 2;
  if (*s == ',') ++s;

  // Turned round by 180 degrees and brought back into the circle: 270 becomes 450 and then 90.
  pGPS->ExternalWindDirection = AngleLimit360(NmeaField(s, 0).value() + 180);
  pGPS->ExternalWindSpeed = NmeaField(s, 1).measure() / 10;
  pGPS->ExternalWindAvailable = true;

  // An empty field is no altitude of -1000 m.
  const NmeaField qnhAltitude(s, 4);
  // The altitude is sent with 1000 added, so 1450 means 450 m. A result of 0 counts as no altitude
  // and is not passed on.
  const double altitude = qnhAltitude.empty() ? 0 : qnhAltitude.measure() - 1000;
  if (altitude != 0) {
    have_Qnhaltitude = true;
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, altitude);
  }
  if (have_Qnhaltitude) UpdateQNH(NmeaField(s, 5).value());

  pGPS->TrueAirspeed = NmeaField(s, 6).measure() / 100;
  // Indicated airspeed is derived from the true one by the air density at this altitude; without
  // an altitude in the sentence, 0 m is used.
  pGPS->IndicatedAirspeed = pGPS->TrueAirspeed / AirDensityRatio(QNHAltitudeToQNEAltitude(altitude));
  pGPS->AirspeedAvailable = true;

  // Tenths of a knot with 200 added: 230 gives 3 knots, or 1.54 m/s.
  pGPS->Vario = (NmeaField(s, 7).measure() - 200) / 10 * kKnot;
  pGPS->VarioAvailable = true;

  const double mc = NmeaField(s, 10).measure() / 10 * kKnot;
  pGPS->MacReady = mc;
  // pGPS gets the instrument's value in any case; the program's own setting follows only when no
  // put is holding it back. Ballast and bugs below work the same way, each with its own count.
  if (!CountDown(MacCreadyUpdateTimeout)) CheckSetMACCREADY(mc);

  pGPS->Ballast = NmeaField(s, 11).measure() / 100;
  if (!CountDown(BallastUpdateTimeout)) CheckSetBallast(pGPS->Ballast);

  pGPS->Bugs = NmeaField(s, 12).measure() / 100;
  if (!CountDown(BugsUpdateTimeout)) CheckSetBugs(pGPS->Bugs);

  TriggerVarioUpdate();
  return true;
}

bool cai302PutMacCready(PDeviceDescriptor_t d, double MacCready) {
  // From m/s to tenths of a knot: 2 m/s gives 38.9, and the added 0.5 makes the cut in WholeNumber
  // round it to 39.
  return Put(d, "!g,m%d\r", WholeNumber(MacCready * 10 / kKnot + 0.5), MacCreadyUpdateTimeout);
}

bool cai302PutBugs(PDeviceDescriptor_t d, double Bugs) {
  return Put(d, "!g,u%d\r", WholeNumber(Bugs * 100 + 0.5), BugsUpdateTimeout);
}

bool cai302PutBallast(PDeviceDescriptor_t d, double Ballast) {
  // Ballast goes out in tenths although !w brings it in hundredths: 0.5 is sent as 5.
  return Put(d, "!g,b%d\r", WholeNumber(Ballast * 10 + 0.5), BallastUpdateTimeout);
}

bool cai302Open(PDeviceDescriptor_t d) {
  // Nothing is sent in simulation. The 0x03 comes first so that "LOG 0" is read at the command
  // prompt.
  if (RUN_MODE != RUN_SIM && d != nullptr && d->Com != nullptr) {
    d->Com->PutChar(0x03);
    d->Com->WriteString("LOG 0\r");
  }
  return true;
}

bool cai302Close(PDeviceDescriptor_t) { return true; }

bool cai302Declare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned, char*) {
  if (d == nullptr || d->Com == nullptr || decl == nullptr) return false;
  nDeclErrorCode = 0;
  DeclarePort port(d);
  if (!port.Take(500, 0, nullptr)) {
    // Restore is called even though Take failed, so that whatever Take had already changed on the
    // port is put back.
    port.Restore(0, nullptr);
    nDeclErrorCode = 1;
    return false;
  }
  // A failure does not return here, because the instrument still has to leave the dialogue and the
  // port has to be given back.
  if (!DeclareDialogue(port, decl)) nDeclErrorCode = 1;
  // Back to the command prompt and the instrument's own output.
  port.SetTimeout(500);
  port.Write(uint8_t{0x03});
  ExpectString(d, "cmd>");
  port.Write("LOG 0\r");
  // A port that cannot be restored makes the declaration fail, even if the instrument accepted the
  // whole task.
  if (!port.Restore(0, nullptr)) nDeclErrorCode = 1;
  return nDeclErrorCode == 0;
}

extern const DeviceDriver_t CAI302Driver = {
    .Name = "CAI 302",
    .Flags = dfGPS | dfLogger | dfSpeed | dfVario | dfBaroAlt | dfWind,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = cai302ParseNMEA,
            .PutMacCready = cai302PutMacCready,
            .PutBugs = cai302PutBugs,
            .PutBallast = cai302PutBallast,
            .Open = cai302Open,
            .Close = cai302Close,
            .Declare = cai302Declare,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
