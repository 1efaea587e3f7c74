// Real recordings through the drivers: the pressure altitudes of FLARM units
// and Garmin receivers through "EW MicroRecorder", and whole GPS receiver
// logs through every reading driver, which must leave the positions as the
// generic parser reads them and change nothing else. No recording holds the
// instrument makers' own sentences; those fixtures are in the driver tables.
#include <dirent.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "DriverTestSupport.h"
#include "comm/NMEAChecksum.h"
#include "lib/math/Atmosphere.h"

namespace {

using drivertest::DriverTest;

// Splits at CR and at LF alike and drops empty pieces, so "a\r\n\r\nb" gives just "a" and "b". A
// last line without a terminator is kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The last $PGRMZ with a valid checksum and an altitude, in metres; false
// when there is none.
bool LastPGRMZ(const std::string& text, double& metres) {
  bool found = false;
  for (const std::string& l : Lines(text)) {
    // rfind with position 0 is a prefix test. Lines of 80 characters or more, or with a bad
    // checksum, are passed over and leave the altitude found so far standing.
    if (l.rfind("$PGRMZ,", 0) != 0 || l.size() >= 80 || !NMEAChecksumValid(l.c_str())) continue;
    const size_t c1 = l.find(',', 7);
    // Offset 7 is the length of "$PGRMZ,", so a comma found right there means an empty altitude
    // field. Skipping it also keeps std::stod from throwing on an empty string.
    if (c1 == std::string::npos || c1 == 7) continue;
    const double value = std::stod(l.substr(7, c1 - 7));
    const char unit = l[c1 + 1];
    // Feet become metres, 1000,F giving about 304.8; a value with another unit is taken as metres
    // already. Each later good line overwrites the result, which is how the last one wins.
    metres = unit == 'F' || unit == 'f' ? value / 3.281 : value;
    found = true;
  }
  return found;
}

class Captures : public DriverTest {
protected:
  // Hands over single bytes, so the port has to put the lines together itself. The loop runs over
  // the string's length, so zero bytes in a binary recording go through too.
  void Play(const std::string& bytes) {
    for (char c : bytes) port.ProcessChar(c);
  }
  // Starts a run from nothing with the driver on slot 0.
  void Fresh(const char* driver) {
    // The test framework calls SetUp and TearDown once per test, but the loops here need a clean
    // record for each file and driver. The last SetUp is matched by the framework's own TearDown.
    TearDown();
    SetUp();
    Install(driver);
    // Discards what the driver wrote while being installed, so that a later Take() holds just its
    // answers to the played bytes.
    port.Take();
  }
};

TEST_F(Captures, FlarmAndGarminPressureAltitudesThroughTheEWMicroRecorder) {
  std::vector<std::string> files;
  const std::string flarm = zvtest::SharedDataPath("flarm");
  if (flarm.empty()) GTEST_SKIP() << "shared data absent";
  if (DIR* dir = opendir(flarm.c_str())) {
    while (dirent* e = readdir(dir)) {
      if (e->d_name[0] != '.') files.push_back(flarm + "/" + e->d_name);
    }
    closedir(dir);
  }
  for (const char* log : {"garmin38", "garmin48", "garmin-geko201", "foretrex-201", "tn204"})
    files.push_back(zvtest::SharedDataPath(std::string("nmea/gpsd/") + log + ".log"));
  // readdir gives no fixed order; sorting makes every run go through the files alike.
  std::sort(files.begin(), files.end());

  int withAltitude = 0;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string text = zvtest::ReadWholeFile(file);
    double metres = 0;
    // False also when the recording has $PGRMZ lines but none is usable. The driver must then
    // report no pressure altitude, which is checked as strictly as a value.
    const bool has = LastPGRMZ(text, metres);
    if (text.find("$PGRMZ,") == std::string::npos) continue;
    Fresh("EW MicroRecorder");
    Play(text);
    EXPECT_EQ(GPS_INFO.BaroAltitudeAvailable, has);
    if (has) {
      ++withAltitude;
      // Half a metre leaves room for another feet factor: 3000 ft is 914.36 m when divided by
      // 3.281 and 914.4 m when multiplied by 0.3048.
      EXPECT_NEAR(GPS_INFO.BaroAltitude, metres, 0.5);
    }
  }
  // Files without $PGRMZ are skipped, so without this floor the test could pass having compared
  // nothing.
  EXPECT_GE(withAltitude, 12);
}

TEST_F(Captures, AnEmptyGarminAltitudeIsNoAltitude) {
  ZV_REQUIRE_SHARED_DATA(path, "nmea/gpsd/foretrex-201.log");
  Install("EW MicroRecorder");
  for (const std::string& l : Lines(zvtest::ReadWholeFile(path))) {
    // Feeds just the lines with an empty altitude field. The driver must still accept them as its
    // own, yet leave the altitude marked unavailable.
    if (l.rfind("$PGRMZ,,", 0) != 0) continue;
    EXPECT_TRUE(Feed(l + "\n"));
  }
  EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
}

// What a reading driver may not touch when its instrument's sentences are
// absent: the fields, as the generic parser alone leaves them.
struct Outcome {
  NMEA_INFO info;
  // Copies of the globals MACCREADY and QNH, which live outside the record and would otherwise
  // escape the comparison.
  double mc, qnh;
  std::string written;
};

// Compares doubles exactly, because both runs parse the same bytes and an untouched field has no
// reason to differ. A false baro drops the two pressure altitude checks and nothing else.
void ExpectSame(const Outcome& got, const Outcome& want, bool baro) {
  const NMEA_INFO &a = got.info, &b = want.info;
  EXPECT_EQ(a.Latitude, b.Latitude);
  EXPECT_EQ(a.Longitude, b.Longitude);
  EXPECT_EQ(a.Altitude, b.Altitude);
  EXPECT_EQ(a.Speed, b.Speed);
  EXPECT_EQ(a.TrackBearing, b.TrackBearing);
  EXPECT_EQ(a.Time, b.Time);
  EXPECT_EQ(a.NAVWarning, b.NAVWarning);
  EXPECT_EQ(a.SatellitesUsed, b.SatellitesUsed);
  // Packs the date into one number, 5 January 2015 becoming 20150105, so one check covers all
  // three fields.
  EXPECT_EQ(a.Year * 10000 + a.Month * 100 + a.Day, b.Year * 10000 + b.Month * 100 + b.Day);
  if (baro) {
    EXPECT_EQ(a.BaroAltitudeAvailable, b.BaroAltitudeAvailable);
    EXPECT_EQ(a.BaroAltitude, b.BaroAltitude);
  }
  EXPECT_EQ(a.VarioAvailable, b.VarioAvailable);
  EXPECT_EQ(a.Vario, b.Vario);
  EXPECT_EQ(a.NettoVarioAvailable, b.NettoVarioAvailable);
  EXPECT_EQ(a.AirspeedAvailable, b.AirspeedAvailable);
  EXPECT_EQ(a.IndicatedAirspeed, b.IndicatedAirspeed);
  EXPECT_EQ(a.TrueAirspeed, b.TrueAirspeed);
  EXPECT_EQ(a.ExternalWindAvailable, b.ExternalWindAvailable);
  EXPECT_EQ(a.TemperatureAvailable, b.TemperatureAvailable);
  EXPECT_EQ(a.HumidityAvailable, b.HumidityAvailable);
  EXPECT_EQ(a.AccelerationAvailable, b.AccelerationAvailable);
  EXPECT_EQ(a.MagneticHeadingAvailable, b.MagneticHeadingAvailable);
  EXPECT_EQ(a.GyroscopeAvailable, b.GyroscopeAvailable);
  EXPECT_EQ(a.ExtBatt1_Voltage, b.ExtBatt1_Voltage);
  EXPECT_EQ(a.ExtBatt2_Voltage, b.ExtBatt2_Voltage);
  EXPECT_EQ(a.MacReady, b.MacReady);
  EXPECT_EQ(a.HardwareId, b.HardwareId);
  EXPECT_EQ(got.mc, want.mc);
  EXPECT_EQ(got.qnh, want.qnh);
}

std::vector<std::string> GpsdLogs() {
  std::vector<std::string> files;
  const std::string folder = zvtest::SharedDataPath("nmea/gpsd");
  if (folder.empty()) return files;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      // The size test comes first because size() - 4 is unsigned and would wrap round for a
      // shorter name.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".log") == 0) files.push_back(folder + "/" + name);
    }
    closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

class WholeLogs : public Captures, public ::testing::WithParamInterface<const char*> {
protected:
  Outcome Run(const char* driver, const std::string& bytes, bool condor) {
    Fresh(driver);
    if (condor) DevIsCondor = true;
    Play(bytes);
    // The record is copied, so the next Fresh() cannot alter an outcome already taken.
    return Outcome{GPS_INFO, MACCREADY, QNH, port.Take()};
  }
};

TEST_P(WholeLogs, PositionsStillArriveAndNothingElseChanges) {
  const std::vector<std::string> logs = GpsdLogs();
  if (logs.empty()) GTEST_SKIP() << "shared data absent";
  const std::string driver = GetParam();
  int positions = 0;
  for (const std::string& log : logs) {
    SCOPED_TRACE(log);
    const std::string bytes = zvtest::ReadWholeFile(log);
    const Outcome got = Run(driver.c_str(), bytes, false);
    // For Condor the generic run gets DevIsCondor set by hand, so that the reference is parsed
    // under that flag. The driver's own run above gets no such help.
    const Outcome want = Run("Generic", bytes, driver == "Condor");
    // The recorder reads the Garmin pressure altitudes in place of the
    // generic parser.
    const bool pgrmz = bytes.find("$PGRMZ") != std::string::npos;
    ExpectSame(got, want, !(driver == "EW MicroRecorder" && pgrmz));
    if (driver == "BlueFlyVario") {
      // The length 6 is needed because the request ends in a zero byte, at which a plain literal
      // would be cut to five characters. Silence or exactly one request passes.
      EXPECT_TRUE(got.written.empty() || got.written == std::string("$BST*\0", 6));
    } else {
      EXPECT_EQ(got.written, "");
    }
    // Counts recordings that end with a latitude. Two runs that both lost every position would
    // compare equal, and this count is what catches that.
    if (got.info.Latitude != 0) ++positions;
  }
  EXPECT_GE(positions, 80);
}

INSTANTIATE_TEST_SUITE_P(Drivers, WholeLogs,
                         ::testing::Values("PosiGraph Logger", "Borgelt B50", "EW MicroRecorder", "Zander",
                                           "FlymasterF1", "Flymaster GPS", "Brauniger/Compeo 5030", "Condor",
                                           "Digifly", "Ilec SN10", "Flytec/FLYSEN", "ZVXEX1", "Westerboer VW1150",
                                           "FlyNet", "C-Probe", "BlueFlyVario", "XCTracer", "GPSBip", "Vaulter"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           // Test names may not hold spaces or slashes, so "Brauniger/Compeo 5030"
                           // becomes "BraunigerCompeo5030". Names in the list must stay distinct
                           // after this stripping.
                           for (const char* c = info.param; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// Binary recordings through the drivers that read lines without "$": no
// effect and no fault.
TEST_F(Captures, BinaryLogsLeaveTheLineReadersAlone) {
  for (const char* log : {"rtcm3.bndm.log", "greis-binary.log", "ublox-zed-f9p_hpg1.11.log"}) {
    const std::string path = zvtest::SharedDataPath(std::string("nmea/gpsd/") + log);
    if (path.empty()) GTEST_SKIP() << "shared data absent";
    const std::string bytes = zvtest::ReadWholeFile(path);
    for (const char* driver : {"FlyNet", "C-Probe", "BlueFlyVario"}) {
      SCOPED_TRACE(std::string(log) + " through " + driver);
      Fresh(driver);
      Play(bytes);
      // Taken before the next Fresh(), which wipes the record and the port for the generic run.
      const Outcome got{GPS_INFO, MACCREADY, QNH, port.Take()};
      Fresh("Generic");
      Play(bytes);
      const Outcome want{GPS_INFO, MACCREADY, QNH, port.Take()};
      ExpectSame(got, want, true);
      EXPECT_TRUE(got.written.empty() || got.written == std::string("$BST*\0", 6)) << got.written;
      // The C-Probe data is kept outside the record, so ExpectSame cannot see it. Random bytes
      // must not pass for a version reply.
      EXPECT_STREQ(CDevCProbe::GetData().version, "");
    }
  }
}

}  // namespace
