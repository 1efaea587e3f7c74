// The EW loggers: the "#" records of the EW Logger and the MicroRecorder's
// text declaration, against scripted recorders.
#include <string>
#include <vector>

#include "DeclareTestSupport.h"
#include "core/MsgToken.h"
#include "devices/DevEWLogger.h"

namespace {

using declaretest::Commands;
using declaretest::DeclareTest;
using declaretest::TaskDecl;

// The checksum a record must carry.
std::string WithSum(const std::string& record) {
  // appendCheckSum adds two digits and CR LF. The scripted recorder and the expected values both
  // get their sums here.
  char text[200];
  std::snprintf(text, sizeof text, "%s", record.c_str());
  appendCheckSum(text, sizeof text);
  return text;
}

// An EW Logger: command mode at the connectTry-th "##", "OK" to every line
// with a valid checksum (and to the pilot line) while it is answering.
struct EWRecorder {
  std::string operator()(const std::string& w) {
    // Tested before the "#" records, whose prefix this line shares. The count rises before the
    // comparison, so a connectTry of 0 is never met and command mode never comes.
    if (w == "##\r\n") return ++tries == connectTry ? "IO Mode.\r" : "$$$";
    if (w.rfind("#", 0) == 0) {
      records.push_back(w);
      const size_t body = w.size() - 4;  // two digits and CR LF
      // Computes the sum again over the record without its last four characters. A mismatch is
      // answered with BAD and does not count as a turn point.
      if (WithSum(w.substr(0, body)) != w) return "BAD\r";
      if (w.rfind("#STP", 0) == 0 && ++points > answeredPoints) return "";
      // #SPI gets no answer of its own; the OK comes after the pilot line that follows it.
      return w.rfind("#SPI", 0) == 0 ? "" : "OK\r";
    }
    // The pilot line has no "#" and is known by its length: 12 + 8 + 8 characters for pilot, type
    // and registration, 30 blanks and the CR make 59.
    if (w.size() == 59 && w.back() == '\r') {
      pilotLine = w;
      return "OK\r";
    }
    return "";
  }
  int tries = 0;
  int connectTry = 1;
  int points = 0;
  int answeredPoints = 100;
  std::vector<std::string> records;
  std::string pilotLine;
};

class EWLogger : public DeclareTest {
protected:
  void SetUp() override {
    DeclareTest::SetUp();
    d = InstallOnPeer("EW Logger");
    // Passed by reference, so that the test reads the records from the same object the port talks
    // to.
    peer.peer = std::ref(ew);
  }
  std::vector<std::string> TurnPoints() const {
    std::vector<std::string> out;
    for (const auto& r : ew.records) {
      if (r.rfind("#STP", 0) == 0) out.push_back(r.substr(0, r.size() - 4));
    }
    return out;
  }
  PDeviceDescriptor_t d = nullptr;
  TaskDecl task;
  EWRecorder ew;
};

TEST_F(EWLogger, DeclaresPilotAndTurnPoints) {
  task.Add("Grenchen", 47.5, 7.25);
  // The minutes are 59.99994. Rounding to hundredths would give 60.00, so the record must hold
  // 5999, which is 176F. South and west are 2 + 8, giving 0A, and the two-letter name is filled up
  // with a blank.
  task.Add("Ab", -33.999999, -70.25);
  ew.connectTry = 4;  // command mode only at the fourth try
  ASSERT_TRUE(Declare(task.decl));
  EXPECT_EQ(declaretest::Count(peer.written, "##\r\n"), 4);
  EXPECT_EQ(ew.pilotLine, "Jane Doe    LS8     D-1234  " + std::string(30, ' ') + "\r");
  // One #SPI, six #CTP that clear the slots 00 to 05, and two #STP.
  ASSERT_EQ(ew.records.size(), 9u);
  EXPECT_EQ(ew.records[0], WithSum("#SPI"));
  for (int k = 0; k < 6; ++k) {
    char clear[20];
    std::snprintf(clear, sizeof clear, "#CTP%02d", k);
    EXPECT_EQ(ew.records[1 + k], WithSum(clear));
  }
  // Three letters of the name and three blanks; 47.5 N is 2F degrees and
  // 0BB8 hundredths of a minute (30.00), north and east 1 + 4.
  EXPECT_EQ(TurnPoints(), (std::vector<std::string>{"#STP00477265202020052F0BB80705DC",
                                                    "#STP014162202020200A21176F4605DC"}));
  // The length is tested first because size() - 6 would wrap round on a shorter text and substr
  // would throw.
  EXPECT_TRUE(peer.written.size() > 6 && peer.written.substr(peer.written.size() - 6) == "NMEA\r\n");
  ExpectPortRestored();
}

// The declaration still succeeds with the first seven points. The two left out must be named with
// their position in the task, in the log and in the message.
TEST_F(EWLogger, EightAndMorePointsAreCutToSevenAndTheCutIsTold) {
  for (int k = 1; k <= 9; ++k) task.Add(("TP" + std::to_string(k)).c_str(), 47 + k * 0.1, 8);
  ASSERT_TRUE(Declare(task.decl));
  EXPECT_EQ(TurnPoints().size(), 7u);
  const std::string log = RunLog();
  EXPECT_NE(log.find("not declared: 8 TP8, 9 TP9"), std::string::npos) << log;
  EXPECT_NE(log.find(std::string(MsgToken(1416)) + " 8 TP8, 9 TP9"), std::string::npos) << log;
}

TEST_F(EWLogger, RecorderThatNeverAnswersIsTriedNineTimes) {
  task.Add("A", 47, 8);
  // The count of tries starts at 1, so 0 never matches and each "##" gets "$$$".
  ew.connectTry = 0;
  const uint64_t start = clock.NowUS();
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(declaretest::Count(peer.written, "##\r\n"), 9);
  EXPECT_EQ(peer.written.substr(peer.written.size() - 6), "NMEA\r\n");
  EXPECT_LT(ElapsedSeconds(start), 20);
  ExpectPortRestored();

  peer.written.clear();
  // From now on reads bring only this character and no longer the recorder's answers. The tries
  // must still end at nine.
  peer.babble = [] { return '#'; };
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(declaretest::Count(peer.written, "##\r\n"), 9);
  ExpectPortRestored();
}

TEST_F(EWLogger, MissingOkFailsTheDeclaration) {
  task.Add("A", 47, 8);
  task.Add("B", 47.1, 8);
  // The second #STP arrives but gets no OK, so both records are there and the declaration fails.
  ew.answeredPoints = 1;
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(TurnPoints().size(), 2u);
  ExpectPortRestored();
}

TEST_F(EWLogger, LinkTimeoutKeepsTheOutputExceptWhileDeclaring) {
  EXPECT_TRUE(EWLinkTimeout(d));
  EXPECT_EQ(peer.written, "NMEA\r\n");
  EXPECT_FALSE(d->ParseNMEA(d, "$GPRMC,1,2\n", &GPS_INFO));
  // During the declaration the dialogue's reads see no keep-alive.
  peer.written.clear();
  task.Add("A", 47, 8);
  // Calls the link time-out in the middle of the dialogue, then lets the usual recorder answer. A
  // keep-alive sent here would be a second NMEA beside the one that closes the declaration.
  peer.peer = [this](const std::string& w) {
    if (w == "##\r\n") EWLinkTimeout(&DeviceList[0]);
    return ew(w);
  };
  ASSERT_TRUE(Declare(task.decl));
  EXPECT_EQ(declaretest::Count(peer.written, "NMEA\r\n"), 1);
}

TEST_F(EWLogger, ThroughTheLoggersDeclaration) {
  declaretest::LoggerTask lt;
  LoggerDeviceDeclare();
  EXPECT_TRUE(DeclaredToDevice);
  // The repeated Alpha is sent again as a turn point of its own.
  ASSERT_EQ(TurnPoints().size(), 3u);
  // Bravo at 46.75 N, 7.5 E: 2E is 46 degrees, 1194 is 4500 or 45.00 minutes, 07 is 7 degrees and
  // 0BB8 is 30.00 minutes.
  EXPECT_EQ(TurnPoints()[1], "#STP01427261202020052E1194070BB8");
  ExpectPortRestored();
}

TEST_F(EWLogger, RealTaskPointsDecodeToTheirCoordinates) {
  for (const char* file : declaretest::kRealTasks) {
    ZV_REQUIRE_SHARED_DATA(path, file);
    const std::vector<declaretest::CPoint> points = declaretest::ReadCRecords(path);
    TaskDecl real;
    for (const auto& p : points) real.Add(p.name.c_str(), p.lat, p.lon);
    ew = EWRecorder();
    ASSERT_TRUE(Declare(real.decl)) << file;
    const std::vector<std::string> tps = TurnPoints();
    ASSERT_EQ(tps.size(), std::min<size_t>(points.size(), 7));
    for (size_t k = 0; k < tps.size(); ++k) {
      unsigned index, hemi, latDeg, latMin, lonDeg, lonMin;
      // Starts behind "#STP" and skips the twelve hex digits of the six name characters. The
      // skipped part does not count, so six values are read.
      ASSERT_EQ(std::sscanf(tps[k].c_str() + 4, "%2x%*12c%2x%2x%4x%2x%4x", &index, &hemi, &latDeg, &latMin, &lonDeg,
                            &lonMin),
                6);
      EXPECT_EQ(index, k);
      // Bit 2 means south and bit 8 west. The minutes are cut to hundredths, so a whole hundredth
      // may be missing; 1e-9 allows for floating point.
      EXPECT_NEAR((latDeg + latMin / 6000.0) * ((hemi & 2) ? -1 : 1), points[k].lat, 0.01 / 60 + 1e-9);
      EXPECT_NEAR((lonDeg + lonMin / 6000.0) * ((hemi & 8) ? -1 : 1), points[k].lon, 0.01 / 60 + 1e-9);
    }
  }
}

// ---- the MicroRecorder

// A MicroRecorder: hands out its header on 0x02 (noise before the first
// "-"), then takes the declaration up to 0x03 and confirms it.
struct MicroRecorder {
  // The control bytes are looked at before the upload collects anything, so they never become part
  // of its text. 0x18 empties the upload, so a second declaration does not add to the first, and
  // 0x03 counts only while one is being taken.
  std::string operator()(const std::string& w) {
    if (w == "\x02") return answering ? "noise" + header + "\x13" : "";
    if (w == "\x16") return "";
    if (w == "\x18") {
      upload.clear();
      taking = true;
      return "";
    }
    if (w == "\x03" && taking) {
      taking = false;
      return confirm ? "Declaration uploaded successfully\r\n" : "";
    }
    if (taking) upload += w;
    return "";
  }
  std::string header = "-HEADER-\r\nFlight: 1\r\n";
  std::string upload;
  bool taking = false;
  bool answering = true;
  bool confirm = true;
};

class EWMicroRecorder : public DeclareTest {
protected:
  void SetUp() override {
    DeclareTest::SetUp();
    d = InstallOnPeer("EW MicroRecorder");
    peer.peer = std::ref(mr);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out = Commands(mr.upload);
    return out;
  }
  PDeviceDescriptor_t d = nullptr;
  TaskDecl task;
  MicroRecorder mr;
};

TEST_F(EWMicroRecorder, TwoPointsGiveTenFixedTurnPoints) {
  task.Add("Start", 47.5, 7.25);
  task.Add("Goal", -33.5, -70.75);
  ASSERT_TRUE(Declare(task.decl)) << error;
  const std::vector<std::string> lines = Lines();
  // Two header lines, five of pilot and glider data, take-off and start, ten turn points, finish
  // and landing: always 21, since unused turn points are filled with zeros.
  ASSERT_EQ(lines.size(), 2u + 5 + 2 + 10 + 2);
  EXPECT_EQ(lines[0], "-HEADER-");  // the header from its first "-" on
  EXPECT_EQ(lines[1], "Flight: 1");
  EXPECT_EQ(lines[2], "Pilot Name:     Jane Doe");
  EXPECT_EQ(lines[3], "Competition ID: J1");
  EXPECT_EQ(lines[4], "Aircraft Type:  LS8");
  EXPECT_EQ(lines[5], "Aircraft ID:    D-1234");
  EXPECT_EQ(lines[6], "Description:      Declaration");
  // The first point serves as take-off and start, the last as finish and landing. 47.5 becomes 47
  // degrees and 30.000 minutes, written 4730000N.
  EXPECT_EQ(lines[7], "Take Off LatLong: 4730000N00715000E Start");
  EXPECT_EQ(lines[8], "Start LatLon:     4730000N00715000E Start");
  for (int k = 9; k < 19; ++k) EXPECT_EQ(lines[k], "TP LatLon:        0000000N00000000E TURN POINT");
  EXPECT_EQ(lines[19], "Finish LatLon:    3330000S07045000W Goal");
  EXPECT_EQ(lines[20], "Land LatLon:      3330000S07045000W Goal");
  ExpectPortRestored();
  EXPECT_EQ(peer.written.substr(peer.written.size() - 4), "!!\r\n");
}

TEST_F(EWMicroRecorder, TwelvePointsGiveTenRealTurnPoints) {
  // A step of 0.0625 degrees is 3.75 minutes and exact in binary, so point k lies at k * 3750
  // thousandths of a minute without rounding.
  for (int k = 1; k <= 12; ++k) task.Add(("P" + std::to_string(k)).c_str(), 47, 7 + k * 0.0625);
  ASSERT_TRUE(Declare(task.decl));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 21u);
  for (int k = 2; k <= 11; ++k) {
    char expected[80];
    std::snprintf(expected, sizeof expected, "TP LatLon:        4700000N007%05dE P%d", k * 3750, k);
    EXPECT_EQ(lines[7 + k], expected);
  }
  EXPECT_EQ(lines[19], "Finish LatLon:    4700000N00745000E P12");
}

TEST_F(EWMicroRecorder, RefusalsAndFailures) {
  task.Add("A", 47, 7);
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1412));
  // Makes 13 points, one more than start, ten turn points and finish can hold.
  for (int k = 0; k < 12; ++k) task.Add("B", 47, 7);
  EXPECT_FALSE(Declare(task.decl));
  EXPECT_EQ(std::string(error), MsgToken(1413));
  EXPECT_EQ(peer.written, "");

  TaskDecl two;
  two.Add("A", 47, 7);
  two.Add("B", 47.1, 7);
  // The whole declaration goes out but no confirmation comes back, which has an error text of its
  // own.
  mr.confirm = false;
  EXPECT_FALSE(Declare(two.decl));
  EXPECT_EQ(std::string(error), MsgToken(1415));
  ExpectPortRestored();

  mr.answering = false;
  peer.written.clear();
  EXPECT_FALSE(Declare(two.decl));
  EXPECT_EQ(std::string(error), MsgToken(1411));
  // Nine requests for the header, then the closing "!!". Nothing of the declaration may be sent
  // without a header.
  EXPECT_EQ(peer.written, std::string(9, '\x02') + "!!\r\n");
  ExpectPortRestored();

  peer.written.clear();
  // Every byte could begin a header, but the \x13 that ends the recorder's header never comes.
  peer.babble = [] { return '-'; };
  EXPECT_FALSE(Declare(two.decl));
  EXPECT_EQ(std::string(error), MsgToken(1411));
  EXPECT_EQ(peer.written, std::string(9, '\x02') + "!!\r\n");
  ExpectPortRestored();
}

// A CR LF inside a name would start a line of its own, here a false turn point or take-off. Each
// of the two characters becomes a blank and the count stays at 21 lines.
TEST_F(EWMicroRecorder, LineEndsInTextsCannotAddLines) {
  task.Add("A\r\nTP LatLon: x", 47, 7);
  task.Add("B", 47.1, 7);
  std::strcpy(task.decl.PilotName, "Jane\r\nTake Off LatLong: 0");
  ASSERT_TRUE(Declare(task.decl));
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[2], "Pilot Name:     Jane  Take Off LatLong: 0");
  EXPECT_EQ(lines[7], "Take Off LatLong: 4700000N00700000E A  TP LatLon: x");
}

TEST_F(EWMicroRecorder, ThroughTheLoggersDeclaration) {
  declaretest::LoggerTask lt;
  LoggerDeviceDeclare();
  EXPECT_TRUE(DeclaredToDevice);
  const std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[8], "Start LatLon:     4630000N00715000E Alpha");
  EXPECT_EQ(lines[9], "TP LatLon:        4645000N00730000E Bravo");
  EXPECT_EQ(lines[19], "Finish LatLon:    4630000N00715000E Alpha");
  ExpectPortRestored();
}

TEST_F(EWMicroRecorder, RealTaskPointsDecodeToTheirCoordinates) {
  for (const char* file : declaretest::kRealTasks) {
    ZV_REQUIRE_SHARED_DATA(path, file);
    const std::vector<declaretest::CPoint> points = declaretest::ReadCRecords(path);
    TaskDecl real;
    for (const auto& p : points) real.Add(p.name.c_str(), p.lat, p.lon);
    mr = MicroRecorder();
    ASSERT_TRUE(Declare(real.decl)) << file;
    const std::vector<std::string> lines = Lines();
    auto decode = [](const std::string& line, double& lat, double& lon) {
      // The labels fill 18 columns. Behind them latitude takes seven digits and its letter at 7,
      // longitude eight digits from 8 and its letter at 16; the last five digits are thousandths
      // of a minute.
      const std::string c = line.substr(18);
      lat = (std::stoi(c.substr(0, 2)) + std::stoi(c.substr(2, 5)) / 60000.0) * (c[7] == 'S' ? -1 : 1);
      lon = (std::stoi(c.substr(8, 3)) + std::stoi(c.substr(11, 5)) / 60000.0) * (c[16] == 'W' ? -1 : 1);
    };
    double lat, lon;
    decode(lines[8], lat, lon);  // start: the first point
    EXPECT_NEAR(lat, points[0].lat, 1e-3 / 60 + 1e-9);
    EXPECT_NEAR(lon, points[0].lon, 1e-3 / 60 + 1e-9);
    // Stops before the last point, which is the finish, and after ten turn points, as the
    // declaration has no more lines for them.
    for (size_t k = 1; k + 1 < points.size() && k <= 10; ++k) {
      decode(lines[8 + k], lat, lon);
      EXPECT_NEAR(lat, points[k].lat, 1e-3 / 60 + 1e-9) << lines[8 + k];
      EXPECT_NEAR(lon, points[k].lon, 1e-3 / 60 + 1e-9) << lines[8 + k];
    }
  }
}

}  // namespace

#include <poll.h>
#include <unistd.h>

#include <thread>

#include "comm/TTYPort.h"

namespace {

// An EW Logger on the other end of a serial line: the port's receive thread
// runs before and after, the line is back at its own rate.
TEST_F(EWLogger, OnASerialLine) {
  commtest::PtyPair pty;
  ASSERT_FALSE(pty.slave.empty());
  TTYPort port(0, pty.slave, 4800, bit8N1);
  ASSERT_TRUE(port.Initialize());
  ASSERT_TRUE(port.StartRxThread());
  d->Com = &port;
  task.Add("Grenchen", 47.5, 7.25);

  std::vector<std::string> heard;
  std::thread recorder([&] {
    std::string command;
    char c;
    pollfd p{pty.master, POLLIN, 0};
    // The 20 seconds end the thread if the driver falls silent, so that join() returns.
    while (poll(&p, 1, 20000) > 0 && ::read(pty.master, &c, 1) == 1) {
      // The LF behind a CR comes when the next command is still empty and is dropped.
      if (c == '\n' && command.empty()) continue;
      if (c != '\r') {
        command += c;
        continue;
      }
      heard.push_back(command);
      // NMEA is the last command of a declaration, successful or not, so the thread ends here.
      if (command == "NMEA") return;
      if (command == "##") pty.Send("IO Mode.\r");
      else if (command.rfind("#SPI", 0) != 0) pty.Send("OK\r");
      command.clear();
    }
  });
  // The result is kept and the thread joined before any check: an ASSERT that returned with the
  // thread unjoined would end the program, and heard may be read only once the thread is done.
  const bool declared = Declare(task.decl);
  recorder.join();
  EXPECT_TRUE(declared);
  ASSERT_EQ(heard.size(), 1u + 1 + 1 + 6 + 1 + 1);
  EXPECT_EQ(heard[0], "##");
  // The record is 32 characters long, so the two at 32 are its checksum. CR and LF were already
  // taken off while listening.
  EXPECT_EQ(heard[9], "#STP00477265202020052F0BB80705DC" + WithSum("#STP00477265202020052F0BB80705DC").substr(32, 2));
  EXPECT_TRUE(port.IsRxThreadRunning());
  EXPECT_EQ(port.GetBaudrate(), 4800u);
  port.Close();
  // The port is local to this test and the device slot outlives it.
  d->Com = nullptr;
}

}  // namespace
