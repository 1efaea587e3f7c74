// The CAI 302: its air data and settings sentences, and the declaration
// through its prompt dialogue against a scripted instrument.
#include <string>
#include <vector>

#include "DeclareTestSupport.h"
#include "comm/NMEAChecksum.h"
#include "core/CheckSet.h"
#include "core/GlobalsState.h"
#include "devices/DevCAI302.h"
#include "devices/PolarLink.h"
#include "lib/math/Atmosphere.h"

namespace {

using declaretest::Commands;
using declaretest::DeclareTest;
using declaretest::TaskDecl;
using drivertest::Line;

// "!w,...*hh\n" as the line assembly hands it over.
std::string Bang(const std::string& body) {
  // The check value leaves out the leading '!', hence the +1 and the length less one, and the four
  // bytes hold two hex digits and the closing NUL.
  char sum[4];
  std::snprintf(sum, sizeof sum, "%02X", NMEAChecksumOf(body.c_str() + 1, body.size() - 1));
  return body + "*" + sum + "\n";
}

// A CAI 302 at its prompts. The pilot record it hands out carries settings
// that must come back unchanged.
struct Cai302 {
  Cai302() {
    record.assign(113, '\0');
    // These 26 bytes land at offsets 27 to 52. The two-byte values have their high byte first:
    // 0x01, 0x2C is 300 and 0x12, 0x34 is 4660, as the O command of the declaration test expects
    // them. The 0xFF pair at offsets 49 and 50 has no counterpart in that command, so a driver
    // that read the last value two bytes early would show up.
    const unsigned char settings[] = {1, 2, 3, 4, 5, 6,      0x01, 0x2C, 0x00, 100, 0, 5, 0, 1, 0, 60,
                                      0, 20, 7, 8, 0x12, 0x34, 0xFF, 0xFF, 0, 200};
    for (size_t i = 0; i < sizeof settings; ++i) record[27 + i] = static_cast<char>(settings[i]);
    // Eight bytes replace eight, so the record keeps its length and the settings stay at their
    // offsets. The old name must not come back in the declaration, which sends the task's pilot
    // instead.
    record.replace(3, 8, "OLD NAME");
  }
  // Each command is compared whole, its carriage return included, and whatever matches nothing,
  // such as LOG 0, gets no answer.
  std::string operator()(const std::string& w) {
    if (w == "\x03") return "cmd>";
    if (w == "upl 1\r") return uploadPrompt ? "up>" : "";
    // The explicit length of 4 is needed because the literal starts with a NUL. The record size
    // follows as the fifth byte.
    if (w == "O\r") return std::string("\0\0\0\1", 4) + static_cast<char>(recordSize) + "up>";
    if (w == "O 0\r") return record.substr(0, recordBytes) + "up>";
    if (w == "dow 1\r") return "dn>";
    // Only D commands raise the count, since the prefix is tested first, and the closing D,255
    // counts too. This line has to stand before the next one, which would answer every D command.
    // With answeredPoints at 1 the first point gets its prompt and the second gets silence.
    if (w.rfind("D,", 0) == 0 && ++points > answeredPoints) return "";
    if (w.rfind("O,", 0) == 0 || w.rfind("G,", 0) == 0 || w.rfind("D,", 0) == 0) return "dn>";
    return "";
  }
  std::string record;
  // The size announced in the answer to O is three less than the bytes that O 0 delivers: 110 for
  // 113 here, 200 for 203 in the long record test. The two are separate fields so that a test can
  // make them disagree.
  int recordSize = 110;
  size_t recordBytes = 113;
  bool uploadPrompt = true;
  int points = 0;
  int answeredPoints = 1000;
};

// Two points in opposite hemispheres let the tests see both signs of latitude and longitude. The
// instrument is a member so that a test can change its answers before handing it to the port.
class CAI302 : public DeclareTest {
protected:
  void SetUp() override {
    DeclareTest::SetUp();
    d = InstallOnPeer("CAI 302");
    task.Add("Start", 48.5, 9.25, 350.4);
    task.Add("South", -45.0, -7.5, 1200);
  }
  PDeviceDescriptor_t d = nullptr;
  TaskDecl task;
  Cai302 cai;
};

TEST_F(CAI302, OpenSwitchesTheLoggingOff) {
  d->Open(d);
  EXPECT_EQ(peer.written, "\x03LOG 0\r");
  peer.written.clear();
  // In simulation, opening the device must write nothing at all to the port.
  RUN_MODE = RUN_SIM;
  d->Open(d);
  EXPECT_EQ(peer.written, "");
}

TEST_F(CAI302, DeclaresPilotGliderAndPointsKeepingTheInstrumentsSettings) {
  // std::ref makes the port talk to this very object; a plain assignment would copy it, and the
  // count of points would then build up in the copy.
  peer.peer = std::ref(cai);
  ASSERT_TRUE(Declare(task.decl)) << error;
  const DevicePolarFigures polar = DeviceGliderPolar();
  char glider[200];
  std::snprintf(glider, sizeof glider, "G,LS8         ,D-1234      ,%d,%d,%d,%d,%d,0,1,%d",
                static_cast<int>(polar.bestld), static_cast<int>(polar.vbestld * 3.6),
                static_cast<int>(polar.v2ms * 3.6), static_cast<int>(WEIGHTS[0] + WEIGHTS[1]),
                static_cast<int>(WEIGHTS[2]), static_cast<int>(polar.wingArea * 1000));
  // A bare \x03 has no carriage return, so it shows up at the front of the command after it. The
  // literal before "dow 1" is split because 'd' is a hex digit and would otherwise be read as part
  // of the escape.
  const std::vector<std::string> expected = {
      "\x03\x03upl 1",
      "O",
      "O 0",
      "\x03"
      "dow 1",
      "O,Jane Doe                ,1,2,3,4,5,6,300,100,5,1,60,20,7,8,4660,200",
      glider,
      "D,128,4830.0000N,00915.0000E,Start,350",
      "D,129,4500.0000S,00730.0000W,South,1200",
      "D,255",
      "\x03LOG 0",
  };
  EXPECT_EQ(Commands(peer.written), expected);
  ExpectPortRestored();
}

TEST_F(CAI302, MinutesCarryIntoTheDegrees) {
  // Rounding to four decimals can lift the minutes to 60, which has to become a whole degree:
  // 47.99999999 has 59.9999994 minutes, and must give 4800.0000N rather than 4760.0000N. Latitudes
  // have two digits of degrees, longitudes three.
  struct Case {
    double value;
    bool latitude;
    const char* text;
  } cases[] = {{-45.0, true, "4500.0000S"},          {47.99999999, true, "4800.0000N"},
               {8.999999999, false, "00900.0000E"},  {-122.0166666667, false, "12201.0000W"},
               {59.999999999, true, "6000.0000N"},   {0.5, true, "0030.0000N"},
               {179.99999999, false, "18000.0000E"}, {7.123456, false, "00707.4074E"}};
  for (const Case& c : cases) {
    char text[20];
    CAICoordinate(text, sizeof text, c.value, c.latitude);
    EXPECT_STREQ(text, c.text) << c.value;
  }
}

TEST_F(CAI302, SeparatorsInTextsBecomeBlanks) {
  peer.peer = std::ref(cai);
  std::strcpy(task.decl.PilotName, "Doe, Jane\r\nX");
  std::strcpy(task.decl.AircraftType, "LS8,b");
  std::snprintf(task.points[0].Name, sizeof task.points[0].Name, "%s", "A,B\rC\nD");
  ASSERT_TRUE(Declare(task.decl));
  const std::vector<std::string> sent = Commands(peer.written);
  // A carriage return left in a name would split its command in two and raise this count; an
  // unchanged comma would shift the fields after it.
  ASSERT_EQ(sent.size(), 10u) << testing::PrintToString(sent);
  // Each separator becomes one blank, so ", " gives two, and so does "\r\n". The name is then 12
  // characters, padded with 12 more to its width of 24.
  EXPECT_EQ(sent[4].substr(0, 28), "O,Doe  Jane  X" + std::string(12, ' ') + ",1");
  EXPECT_EQ(sent[5].substr(0, 15), "G,LS8 b       ,");
  EXPECT_EQ(sent[6], "D,128,4830.0000N,00915.0000E,A B C D,350");
}

// Whatever goes wrong, the instrument is taken back to its prompt and its
// logging, and the port is as before; nothing of the pilot's is written
// back from a record that did not come whole.
TEST_F(CAI302, FailuresEndWithTheClosingAndThePortBack) {
  // The last command tells how far the driver came. Both record failures stop at "O 0", before
  // "dow 1", so no pilot data is sent. The short record is cut to 60 bytes with the prompt right
  // after them, while the one too small arrives in full but announces a size of 20.
  struct Case {
    const char* what;
    std::function<void(Cai302&, declaretest::PeerPort&)> setUp;
    const char* lastCommandBeforeClosing;
  } cases[] = {
      {"no upload prompt", [](Cai302& c, declaretest::PeerPort&) { c.uploadPrompt = false; }, "\x03\x03upl 1"},
      {"short pilot record", [](Cai302& c, declaretest::PeerPort&) { c.recordBytes = 60; }, "O 0"},
      {"record too small for the settings", [](Cai302& c, declaretest::PeerPort&) { c.recordSize = 20; }, "O 0"},
      {"no prompt after the second point", [](Cai302& c, declaretest::PeerPort&) { c.answeredPoints = 1; },
       "D,129,4500.0000S,00730.0000W,South,1200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new instrument for each case hides the fixture's one, so neither the count of points nor
    // the previous failure carries over.
    Cai302 cai;
    c.setUp(cai, peer);
    peer.peer = std::ref(cai);
    peer.written.clear();
    peer.input.clear();
    EXPECT_FALSE(Declare(task.decl));
    const std::vector<std::string> sent = Commands(peer.written);
    // Guards the index below, which would wrap around with fewer than two commands.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], c.lastCommandBeforeClosing);
    EXPECT_EQ(sent.back(), "\x03LOG 0");
    ExpectPortRestored();
  }
}

TEST_F(CAI302, SilentAndBabblingInstrumentsFailInBoundedTime) {
  const uint64_t start = clock.NowUS();
  EXPECT_FALSE(Declare(task.decl));
  // No peer is set, so nothing answers. The first two \x03 are the attempts to reach the prompt,
  // and the third belongs to the closing; "upl 1" is not sent without a prompt.
  EXPECT_EQ(Commands(peer.written), (std::vector<std::string>{"\x03\x03\x03LOG 0"}));
  EXPECT_LT(ElapsedSeconds(start), 5);
  ExpectPortRestored();

  peer.written.clear();
  // An endless stream of characters without a prompt in it must end the wait just as silence does.
  peer.babble = [] { return 'x'; };
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(Commands(peer.written), (std::vector<std::string>{"\x03\x03\x03LOG 0"}));
  ExpectPortRestored();
}

TEST_F(CAI302, LongPilotRecordReadsItsFirst113Bytes) {
  cai.recordSize = 200;
  cai.record.append(90, 'z');  // more than the driver keeps
  cai.recordBytes = cai.record.size();
  peer.peer = std::ref(cai);
  EXPECT_TRUE(Declare(task.decl));
}

// The instrument reads back the points of real tasks to its resolution.
TEST_F(CAI302, RealTaskPointsDecodeToTheirCoordinates) {
  for (const char* file : declaretest::kRealTasks) {
    ZV_REQUIRE_SHARED_DATA(path, file);
    const std::vector<declaretest::CPoint> points = declaretest::ReadCRecords(path);
    ASSERT_GE(points.size(), 4u) << file;
    TaskDecl real;
    for (const auto& p : points) real.Add(p.name.c_str(), p.lat, p.lon);
    Cai302 cai;
    peer.peer = std::ref(cai);
    peer.written.clear();
    ASSERT_TRUE(Declare(real.decl)) << file;
    size_t k = 0;
    for (const std::string& c : Commands(peer.written)) {
      if (c.rfind("D,", 0) != 0 || c == "D,255") continue;
      int deg, lonDeg;
      double min, lonMin;
      char ns, ew;
      ASSERT_EQ(std::sscanf(c.c_str(), "D,%*d,%2d%lf%c,%3d%lf%c", &deg, &min, &ns, &lonDeg, &lonMin, &ew), 6) << c;
      ASSERT_LT(k, points.size());
      // Minutes are sent with four decimals, so rounding may be off by half of the last one,
      // 0.00005 minutes, divided by 60 to give degrees.
      EXPECT_NEAR((deg + min / 60) * (ns == 'S' ? -1 : 1), points[k].lat, 0.5e-4 / 60) << c;
      EXPECT_NEAR((lonDeg + lonMin / 60) * (ew == 'W' ? -1 : 1), points[k].lon, 0.5e-4 / 60) << c;
      ++k;
    }
    // Catches points left out at the end, which the comparisons in the loop would not notice.
    EXPECT_EQ(k, points.size());
  }
}

// The task of the program's lists, copied under the task lock, declared
// under the comm lock (the lock-order check is on in the test build).
TEST_F(CAI302, ThroughTheLoggersDeclaration) {
  declaretest::LoggerTask lt;
  peer.peer = std::ref(cai);
  LoggerDeviceDeclare();
  EXPECT_TRUE(DeclaredToDevice);
  const std::vector<std::string> sent = Commands(peer.written);
  // One more than for the two-point task: the loop closes at its start, so Alpha is sent twice, as
  // points 128 and 130.
  ASSERT_EQ(sent.size(), 11u);
  EXPECT_EQ(sent[6], "D,128,4630.0000N,00715.0000E,Alpha,500");
  EXPECT_EQ(sent[7], "D,129,4645.0000N,00730.0000E,Bravo,1200");
  EXPECT_EQ(sent[8], "D,130,4630.0000N,00715.0000E,Alpha,500");
  ExpectPortRestored();
}

// ---- air data and settings

TEST_F(CAI302, FirstThreePCAIDAreIgnoredThenTheyGiveTheBaroAltitude) {
  for (int i = 0; i < 3; ++i) {
    // The driver claims the sentence even while it ignores the altitude in it, so the return value
    // alone does not show that it was used.
    EXPECT_TRUE(DriverTakes(Line("PCAID,N,500,0,0")));
    EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
  }
  EXPECT_TRUE(DriverTakes(Line("PCAID,N,500,0,0")));
  EXPECT_TRUE(GPS_INFO.BaroAltitudeAvailable);
  EXPECT_NEAR(GPS_INFO.BaroAltitude, QNEAltitudeToQNHAltitude(500), 0.01);
  EXPECT_TRUE(DriverTakes(Line("PCAIB,1,2")));
  EXPECT_FALSE(DriverTakes(Line("GPRMB,1,2")));
  EXPECT_FALSE(DriverTakes("$PCAID,N,500,0,0*00\n"));  // bad check value
}

TEST_F(CAI302, WindSentenceFillsTheRecord) {
  // wind 90 deg 5.5 m/s, QNH altitude 1300 m (+1000), QNH 1020, TAS 30 m/s,
  // vario +2 kt (+200 tenths), MC 2 kt, ballast 50 %, bugs 90 %.
  ASSERT_TRUE(DriverTakes(Bang("!w,90,55,0,0,2300,1020,3000,220,0,0,20,50,90")));
  // The sentence's 90 degrees are turned by 180 for the record.
  EXPECT_DOUBLE_EQ(GPS_INFO.ExternalWindDirection, 270);
  EXPECT_DOUBLE_EQ(GPS_INFO.ExternalWindSpeed, 5.5);
  EXPECT_TRUE(GPS_INFO.ExternalWindAvailable);
  EXPECT_NEAR(GPS_INFO.BaroAltitude, 1300, 1e-9);
  EXPECT_NEAR(QNH, 1020, 1e-9);
  EXPECT_DOUBLE_EQ(GPS_INFO.TrueAirspeed, 30);
  EXPECT_NEAR(GPS_INFO.IndicatedAirspeed, 30 / AirDensityRatio(QNHAltitudeToQNEAltitude(1300)), 1e-9);
  EXPECT_NEAR(GPS_INFO.Vario, 2 * 0.5144, 1e-9);
  EXPECT_NEAR(MACCREADY, 2 * 0.5144, 1e-9);
  EXPECT_NEAR(BALLAST, 0.5, 1e-9);
  EXPECT_NEAR(BUGS, 0.9, 1e-9);

  // An altitude field of 1000 (0 m) or empty offers no altitude.
  d = InstallOnPeer("CAI 302");  // a fresh install starts the driver's own state again
  // The first sentence has already set the altitude and its flag, so the record is cleared for the
  // checks below to mean anything.
  GPS_INFO = NMEA_INFO{};
  DriverTakes(Bang("!w,90,55,0,0,1000,1020,3000,220,0,0,20,50,90"));
  DriverTakes(Bang("!w,90,55,0,0,,1020,3000,220,0,0,20,50,90"));
  EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
  // ... so $PCAID gives it still.
  for (int i = 0; i < 4; ++i) DriverTakes(Line("PCAID,N,500,0,0"));
  EXPECT_TRUE(GPS_INFO.BaroAltitudeAvailable);
}

TEST_F(CAI302, SettingsSentAndTheirEchoIgnoredTwice) {
  struct Put {
    bool (*op)(PDeviceDescriptor_t, double);
    double value;
    const char* sent;
  } puts[] = {{cai302PutMacCready, 1.0, "!g,m19\r"}, {cai302PutBugs, 0.9, "!g,u90\r"}, {cai302PutBallast, 0.5, "!g,b5\r"}};
  for (const Put& p : puts) {
    peer.written.clear();
    EXPECT_TRUE(p.op(d, p.value));
    EXPECT_EQ(peer.written, p.sent);
  }
  MACCREADY = 1.0;
  const std::string echo = Bang("!w,90,55,0,0,2300,1020,3000,220,0,0,40,80,70");
  // Three puts went before, yet only two sentences are ignored: a put sets the count again rather
  // than adding to it. Meanwhile the instrument's MacCready still reaches GPS_INFO, and only the
  // pilot's own settings are held back.
  for (int i = 0; i < 2; ++i) {
    DriverTakes(echo);
    EXPECT_NEAR(MACCREADY, 1.0, 1e-9);
    EXPECT_NEAR(GPS_INFO.MacReady, 4 * 0.5144, 1e-9);
    EXPECT_NEAR(BUGS, 1.0, 1e-9);
  }
  DriverTakes(echo);
  EXPECT_NEAR(MACCREADY, 4 * 0.5144, 1e-9);
  EXPECT_NEAR(BALLAST, 0.8, 1e-9);
  EXPECT_NEAR(BUGS, 0.7, 1e-9);
}

}  // namespace
