/*
 * Checks how a flight declaration and single settings leave through the device slots. A test hangs
 * a port on a slot of DeviceList, calls a declaration or setting function and compares the
 * sentences the port recorded, the error text and the state the port is left in. The fixture
 * supplies one filled declaration and a clock of its own, so waits can be measured exactly. Echo
 * plays the answering unit, for the scripted port as well as for the pseudo-terminal at the end.
 */
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FlarmTestSupport.h"
#include "comm/Declaration.h"
#include "comm/DevBase.h"
#include "comm/DeviceSend.h"
#include "comm/NMEAChecksum.h"
#include "core/MsgToken.h"
#include "core/Radio.h"
#include "lib/Clock.h"

namespace {

using flarmtest::ScriptedPort;

// The unit's echo of a "$PFLAC,S,..." line: "A" in place of "S", with a check value.
std::string Echo(const std::string& written) {
  if (written.rfind("$PFLAC,S,", 0) != 0) return "";
  std::string body = written.substr(1, written.size() - 3);  // without "$" and CR LF
  // Index 6 is the S of "PFLAC,S": five letters take 0 to 4 and the comma takes 5.
  body[6] = 'A';
  return commtest::Sentence(body);
}

// Whether another thread (a receive thread in a driver) can take the comm
// lock now. When it cannot, that thread gets it once the lock is released.
bool CommLockFreeForOthers() {
  // Shared, not a local: after a timeout this function returns while the thread still waits for
  // the lock and sets the promise later.
  auto taken = std::make_shared<std::promise<void>>();
  std::future<void> done = taken->get_future();
  // Detached because a join would never return when the caller's own thread holds the lock.
  std::thread([taken] {
    LockComm();
    UnlockComm();
    taken->set_value();
  }).detach();
  return done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// Holds a complete declaration. Its waypoint pointers lead into points, so a test that resizes
// points has to set them again.
class Declarations : public flarmtest::FlarmTest {
protected:
  void SetUp() override {
    FlarmTest::SetUp();
    zv::SetClockSource(&clock);
    std::memset(&decl, 0, sizeof(decl));
    std::strcpy(decl.PilotName, "Jane Doe");
    std::strcpy(decl.AircraftRego, "D-1234");
    std::strcpy(decl.AircraftType, "LS8");
    std::strcpy(decl.CompetitionID, "J1");
    std::strcpy(decl.CompetitionClass, "Std");
    // Sized before the addresses are taken below, since growing the vector later could move its
    // elements.
    points.resize(3);
    const double coords[3][2] = {{48.5, 9.25}, {-45.5, 7.0}, {47.999999999, -122.0166666667}};
    for (int k = 0; k < 3; ++k) {
      points[k].Latitude = coords[k][0];
      points[k].Longitude = coords[k][1];
      decl.waypoint[k] = &points[k];
    }
    decl.num_waypoints = 3;
  }
  void TearDown() override {
    // The clock is a member of this fixture, so the global source has to let go of it before it
    // dies.
    zv::SetClockSource(nullptr);
    FlarmTest::TearDown();
  }
  // Makes slot 0 a FLARM by the parser flag. The timeout starts at 0, so the 10 seen after a
  // declaration was set by it.
  ScriptedPort& FlarmSlot() {
    ScriptedPort& port = PortOnSlot(0);
    DeviceList[0].nmeaParser.isFlarm = true;
    port.timeout = 0;
    return port;
  }

  zv::ManualClock clock;
  Declaration_t decl;
  std::vector<WAYPOINT> points;
};

TEST_F(Declarations, SentenceFormatting) {
  char out[600];
  devFormatNMEAString(out, sizeof(out), "PFLAR,0");
  EXPECT_STREQ(out, "$PFLAR,0*55\r\n");
  // Cut so that the check value covers what is sent.
  const std::string longText(600, 'A');
  devFormatNMEAString(out, sizeof(out), longText.c_str());
  // The sentence stops at 511 characters although out could hold more: "$", 505 letters, "*" with
  // two digits, CR and LF. Without the last two, 509 are left for the check.
  EXPECT_EQ(std::strlen(out), 511u);
  EXPECT_TRUE(NMEAChecksumValid(std::string(out, 509).c_str()));
  // Room for eleven characters and the terminator: "$", five letters, "*" with two digits, CR and
  // LF fill it, so ",0,1,2" is cut off.
  char small[12];
  devFormatNMEAString(small, sizeof(small), "PFLAR,0,1,2");
  EXPECT_EQ(std::string(small), commtest::Sentence("PFLAR"));
}

TEST_F(Declarations, WaypointCoordinatesNeverShowSixtyMinutes) {
  // Degrees, then minutes with three decimals and no point. 47.999999999 has 59.99999994 minutes,
  // which round to 60.000 and have to carry into 48 degrees 00.000; 59.99999 has 59.9994 minutes
  // and stays at 59.999.
  struct Case {
    double lat, lon;
    const char* text;
  } cases[] = {{-45.5, 7.0, "PFLAC,S,ADDWP,4530000S,00700000E,P01"},
               {47.999999999, -122.0166666667, "PFLAC,S,ADDWP,4800000N,12201000W,P01"},
               {0.0, 0.0, "PFLAC,S,ADDWP,0000000N,00000000E,P01"},
               {59.99999, 179.9999999, "PFLAC,S,ADDWP,5959999N,18000000E,P01"}};
  for (const Case& c : cases) {
    char text[100];
    FormatFlarmWaypoint(text, sizeof(text), c.lat, c.lon, 1);
    EXPECT_STREQ(text, c.text);
  }
}

// Five settings, the new task, then five points, since the three waypoints stand between a takeoff
// and a landing at zero coordinates. Echo does not answer the final "$PFLAR,0", which must not
// fail the declaration.
TEST_F(Declarations, FlarmOnGenericSlotAnswersEverything) {
  ScriptedPort& port = FlarmSlot();
  port.answer = Echo;
  char error[64] = "";
  ASSERT_TRUE(devIsLogger(&DeviceList[0]));
  ASSERT_TRUE(devDeclare(&DeviceList[0], &decl, sizeof(error), error));
  const std::vector<std::string> expected = {
      "$PFLAC,S,PILOT,Jane Doe\r\n",
      "$PFLAC,S,GLIDERID,D-1234\r\n",
      "$PFLAC,S,GLIDERTYPE,LS8\r\n",
      "$PFLAC,S,COMPID,J1\r\n",
      "$PFLAC,S,COMPCLASS,Std\r\n",
      "$PFLAC,S,NEWTASK,Task\r\n",
      "$PFLAC,S,ADDWP,0000000N,00000000E,TAKEOFF\r\n",
      "$PFLAC,S,ADDWP,4830000N,00915000E,P00\r\n",
      "$PFLAC,S,ADDWP,4530000S,00700000E,P01\r\n",
      "$PFLAC,S,ADDWP,4800000N,12201000W,P02\r\n",
      "$PFLAC,S,ADDWP,0000000N,00000000E,LANDING\r\n",
      "$PFLAR,0*55\r\n",
  };
  EXPECT_EQ(port.written, expected);
  EXPECT_EQ(port.timeout, 10);
  EXPECT_TRUE(port.running);
  EXPECT_STREQ(error, "");
}

TEST_F(Declarations, PilotTextsCannotBreakTheSentence) {
  ScriptedPort& port = FlarmSlot();
  port.answer = Echo;
  // Comma, "*", CR, LF and "$" have a meaning in a sentence. Each becomes one space, so CR, LF and
  // "$" leave three before PFLAC and the text keeps its length.
  std::strcpy(decl.PilotName, "Doe, Jane*1\r\n$PFLAC");
  char error[64] = "";
  ASSERT_TRUE(devDeclare(&DeviceList[0], &decl, sizeof(error), error));
  ASSERT_FALSE(port.written.empty());
  EXPECT_EQ(port.written[0], "$PFLAC,S,PILOT,Doe  Jane 1   PFLAC\r\n");
}

TEST_F(Declarations, FlarmThatNeverAnswersGetsThreeTries) {
  ScriptedPort& port = FlarmSlot();
  char error[64] = "";
  // The waits add up to 3 x (400 + 300) ms, 2,100,000 microseconds on the fixture's clock.
  const uint64_t before = clock.NowUS();
  EXPECT_FALSE(devDeclare(&DeviceList[0], &decl, sizeof(error), error));
  EXPECT_EQ(port.written, std::vector<std::string>(3, "$PFLAC,S,PILOT,Jane Doe\r\n"));
  EXPECT_EQ(port.timeout, 10);
  EXPECT_TRUE(port.running);
  // Each attempt waits 20 x 20 ms for the echo and 300 ms after the failure.
  EXPECT_EQ(clock.NowUS() - before, 3u * (20 * 20 + 300) * 1000);
}

// A port that never pauses (line noise, a busy link) never brings "nothing":
// the tries still end, and the declaration fails instead of hanging.
TEST_F(Declarations, EndlessStreamWithoutTheAnswerEndsTheTries) {
  class StreamingPort : public ScriptedPort {
  public:
    using ScriptedPort::ScriptedPort;
    // Fills whatever buffer it is given, so a reader that waits for a read of zero bytes would
    // loop here forever.
    size_t Read(void* data, size_t size) override {
      std::memset(data, 'x', size);
      return size;
    }
  };
  StreamingPort port(0);
  DeviceList[0].Disabled = false;
  DeviceList[0].Com = &port;
  DeviceList[0].nmeaParser.isFlarm = true;
  char error[64] = "";
  EXPECT_FALSE(devDeclare(&DeviceList[0], &decl, sizeof(error), error));
  EXPECT_EQ(port.written, std::vector<std::string>(3, "$PFLAC,S,PILOT,Jane Doe\r\n"));
  EXPECT_TRUE(port.running);
  DeviceList[0].Com = nullptr;
}

TEST_F(Declarations, WrongAnswerFailsTheAttemptWherever) {
  ScriptedPort& port = FlarmSlot();
  // The unit refuses the aircraft type; the echo of a later line never comes.
  port.answer = [](const std::string& w) {
    if (w.find("GLIDERTYPE") != std::string::npos) return commtest::Sentence("PFLAC,A,ERROR");
    return Echo(w);
  };
  char error[64] = "";
  EXPECT_FALSE(devDeclare(&DeviceList[0], &decl, sizeof(error), error));
  EXPECT_EQ(port.written.size(), 9u);  // pilot, registration, type, three times
  // A refusal ends the try and the next one starts over at the pilot, so entry 8 is the type line
  // of the third try.
  EXPECT_EQ(port.written[8], "$PFLAC,S,GLIDERTYPE,LS8\r\n");
}

// A receive thread waiting for the comm lock cannot end while its stopper holds that lock and
// waits for the thread. The port therefore probes the lock from another thread in both calls, the
// stop and the start.
TEST_F(Declarations, ReceiveThreadIsStoppedOutsideTheCommLock) {
  FlarmSlot();
  std::vector<bool> lockFree;
  // Wrap the stop: record whether another thread could take the comm lock.
  class WatchingPort : public ScriptedPort {
  public:
    WatchingPort(std::vector<bool>& seen) : ScriptedPort(0), seen_(seen) {}
    bool StopRxThread() override {
      seen_.push_back(CommLockFreeForOthers());
      return ScriptedPort::StopRxThread();
    }
    bool StartRxThread() override {
      seen_.push_back(CommLockFreeForOthers());
      return ScriptedPort::StartRxThread();
    }
    std::vector<bool>& seen_;
  } watching(lockFree);
  watching.answer = Echo;
  DeviceList[0].Com = &watching;
  char error[64] = "";
  ASSERT_TRUE(devDeclare(&DeviceList[0], &decl, sizeof(error), error));
  EXPECT_EQ(lockFree, (std::vector<bool>{true, true}));
  EXPECT_TRUE(watching.running);
}

TEST_F(Declarations, SimulatorAndOtherSlots) {
  ScriptedPort& port = PortOnSlot(1);
  char error[64] = "";
  EXPECT_FALSE(devDeclare(&DeviceList[1], &decl, sizeof(error), error));  // no driver, no FLARM
  EXPECT_FALSE(devIsLogger(&DeviceList[1]));
  EXPECT_FALSE(devDeclare(nullptr, &decl, sizeof(error), error));
  // The simulator reports success even for the slot refused above, and sends nothing.
  RUN_MODE = RUN_SIM;
  EXPECT_TRUE(devDeclare(&DeviceList[1], &decl, sizeof(error), error));
  EXPECT_TRUE(port.written.empty());
}

// ---- port operations of the drivers' declarations

TEST_F(Declarations, ExpectFindsAMatchStartingInsideAFailedOne) {
  ScriptedPort& port = PortOnSlot(0);
  // After a mismatch the search has to fall back to the longest part that still matches, not to
  // zero. In "AAAB" against "AAB" the third A breaks a match of two, but the last two As again
  // begin "AAB", so B completes it. The limit counts characters read: "xxxxAB" with 5 ends at the
  // A.
  struct Case {
    const char* stream;
    const char* expected;
    int maximum;
    bool found;
  } cases[] = {{"xAB", "AB", 10, true},  {"AAB", "AB", 10, true},   {"AAAB", "AAB", 10, true},
               {"ABAB!", "AB!", 10, true}, {"AB", "ABC", 10, false}, {"xxxxAB", "AB", 5, false},
               {"", "A", 10, false}};
  for (const Case& c : cases) {
    port.input.clear();
    port.Queue(c.stream);
    char received[16] = {};
    char error[64] = "unchanged";
    EXPECT_EQ(DevBase::ComExpect(&DeviceList[0], c.expected, c.maximum, received, sizeof(error), error), c.found)
        << c.stream << " / " << c.expected;
    EXPECT_EQ(std::string(received), std::string(c.stream).substr(0, c.maximum)) << c.stream;
    EXPECT_EQ(std::string(error), c.found ? "unchanged" : MsgToken(1414)) << c.stream;
  }
  EXPECT_TRUE(DevBase::ComExpect(&DeviceList[0], "", 0, nullptr, 0, nullptr));
}

TEST_F(Declarations, PortOperationsReportTheirFailures) {
  char error[64] = "x";
  DeviceList[2].Disabled = false;  // no port
  int old = 0;
  EXPECT_FALSE(DevBase::SetRxTimeout(&DeviceList[2], 100, old, sizeof(error), error));
  EXPECT_FALSE(DevBase::ComWrite(&DeviceList[2], 'a', sizeof(error), error));
  EXPECT_FALSE(DevBase::StopRxThread(&DeviceList[2], sizeof(error), error));
  Declaration_t few{};
  few.num_waypoints = 1;
  // Both limits are inclusive: 1 is below 2 and 11 is above 10, while 11 passes with a maximum of
  // 11.
  EXPECT_FALSE(DevBase::CheckWPCount(few, 2, 10, sizeof(error), error));
  EXPECT_EQ(std::string(error), MsgToken(1412));
  few.num_waypoints = 11;
  EXPECT_FALSE(DevBase::CheckWPCount(few, 2, 10, sizeof(error), error));
  EXPECT_TRUE(DevBase::CheckWPCount(few, 2, 11, 0, nullptr));

  double value = 5;
  // Field 0 is the sentence name, so field 1 is 12.5. After the two failures below the value is 0,
  // not the 12.5 read before.
  EXPECT_TRUE(DevBase::ParToDouble("$PLXVC,12.5,x3,", 1, &value));
  EXPECT_DOUBLE_EQ(value, 12.5);
  EXPECT_FALSE(DevBase::ParToDouble("$PLXVC,12.5,x3,", 2, &value));
  EXPECT_FALSE(DevBase::ParToDouble("$PLXVC,12.5,x3,", 3, &value));
  EXPECT_DOUBLE_EQ(value, 0);
  EXPECT_EQ(PlatfEndian::To16BE(0x1234), 0x3412);
  EXPECT_EQ(PlatfEndian::To32BE(0x12345678u), 0x78563412u);
}

// ---- settings sent to the instruments

int calls = 0;
// The handlers are plain functions without an object, so what they saw is kept in globals; a test
// sets calls back to 0 before it counts.
double lastValue = 0;
bool Accept(PDeviceDescriptor_t, double v) {
  ++calls;
  lastValue = v;
  return true;
}
bool Refuse(PDeviceDescriptor_t, double) {
  ++calls;
  return false;
}
bool AcceptFreq(PDeviceDescriptor_t, double v, const char*) { return Accept(nullptr, v); }

TEST_F(Declarations, SettingsBroadcastToEnabledSlotsWithPorts) {
  calls = 0;
  PortOnSlot(0);
  PortOnSlot(1);
  PortOnSlot(2);
  DeviceList[0].PutMacCready = Accept;
  DeviceList[1].PutMacCready = Accept;
  DeviceList[2].PutMacCready = Accept;
  DeviceList[2].Disabled = true;
  DeviceList[3].Disabled = false;  // no port
  DeviceList[3].PutMacCready = Accept;
  // Slots 0 and 1 are called; 2 is disabled and 3 has no port. The result is false when both
  // accept and turns true below once slot 1 refuses.
  EXPECT_FALSE(devPutMacCready(1.5));
  EXPECT_EQ(calls, 2);
  EXPECT_DOUBLE_EQ(lastValue, 1.5);
  DeviceList[1].PutMacCready = Refuse;
  EXPECT_TRUE(devPutMacCready(2.0));

  calls = 0;
  RUN_MODE = RUN_SIM;
  EXPECT_TRUE(devPutMacCready(2.5));
  DeviceList[0].PutFreqActive = AcceptFreq;
  // No handler is called in the simulator, but frequency and name are still stored, the name cut
  // to its first 29 characters.
  EXPECT_TRUE(devPutFreqActive(123.455, "A station name longer than twenty-nine"));
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(RadioPara.ActiveFrequency, 123.455);
  EXPECT_STREQ(RadioPara.ActiveName, "A station name longer than tw");
  // The QNH goes out in the simulator too.
  DeviceList[0].PutQNH = Accept;
  // Null addresses the slots in general, which here reaches slot 0 alone; slot 1 was given no
  // PutQNH and fails. That makes two calls.
  EXPECT_TRUE(devPutQNH(nullptr, 1013.25));
  EXPECT_TRUE(devPutQNH(&DeviceList[0], 1020));
  EXPECT_FALSE(devPutQNH(&DeviceList[1], 1020));
  EXPECT_EQ(calls, 2);
}

TEST_F(Declarations, RawSentencesSkipDisabledSlots) {
  ScriptedPort& port = PortOnSlot(0);
  devWriteNMEAString(&DeviceList[0], "PFLAR,0");
  DeviceList[0].Disabled = true;
  devWriteNMEAString(&DeviceList[0], "PFLAR,0");
  devWriteNMEAString(nullptr, "PFLAR,0");
  EXPECT_EQ(port.written, std::vector<std::string>{"$PFLAR,0*55\r\n"});
}

}  // namespace

#include "comm/TTYPort.h"

namespace {

// A FLARM on the other end of a pseudo-terminal echoes every setting line;
// the port's receive thread runs before and after the declaration.
TEST_F(Declarations, FlarmOnASerialLine) {
  commtest::PtyPair pty;
  ASSERT_FALSE(pty.slave.empty());
  TTYPort port(0, pty.slave, 9600, bit8N1);
  ASSERT_TRUE(port.Initialize());
  ASSERT_TRUE(port.StartRxThread());
  DeviceList[0].Disabled = false;
  DeviceList[0].Com = &port;
  DeviceList[0].nmeaParser.isFlarm = true;

  std::vector<std::string> heard;
  std::thread unit([&] {
    std::string line;
    char c;
    pollfd p{pty.master, POLLIN, 0};
    // Twenty seconds of silence end the loop, so the join below returns even when the declaration
    // stops early.
    while (poll(&p, 1, 20000) > 0 && ::read(pty.master, &c, 1) == 1) {
      if (c != '\n') {
        line += c;
        continue;
      }
      heard.push_back(line);
      // The line still ends in CR; Echo cuts two characters, so the LF goes back on.
      const std::string echo = Echo(line + "\n");
      if (!echo.empty()) pty.Send(echo);
      if (line.rfind("$PFLAR", 0) == 0) return;
      line.clear();
    }
  });
  char error[64] = "";
  const bool declared = devDeclare(&DeviceList[0], &decl, sizeof(error), error);
  // Joined before the first check: heard is no longer written after this, and an assertion that
  // leaves the test would otherwise destroy a joinable thread.
  unit.join();
  EXPECT_TRUE(declared);
  ASSERT_EQ(heard.size(), 12u);
  EXPECT_EQ(heard[0], "$PFLAC,S,PILOT,Jane Doe\r");
  EXPECT_EQ(heard[11], "$PFLAR,0*55\r");
  EXPECT_TRUE(port.IsRxThreadRunning());
  port.Close();
  DeviceList[0].Com = nullptr;
}

}  // namespace
