// Start gates: the gate times and the gate running at each moment, the
// close second, the start allowed, and the announcements before and at each
// opening, made once whatever the fix rate and when a fix is lost.
#include <string>

#include "TaskEngineTestSupport.h"
#include "core/DoInit.h"
#include "core/MsgToken.h"

namespace {

constexpr int H = 3600, M = 60;

// Open 13:00, a gate every 15 minutes, 4 gates, close 15:00, on the zone
// task flown by a paraglider who starts by entering the start cylinder.
class TimeGates : public zvtest::TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    ASSERT_TRUE(zones_.Loaded());
    // The shipped English texts, so that each announcement reads as its own.
    setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    ASSERT_STRNE(MsgToken(850), "");
    ZoneTask();
    AircraftCategory = umParaglider;
    StartLine = 0;
    PGStartOut = true;
    PGOpenTimeH = 13;
    PGOpenTimeM = 0;
    PGCloseTimeH = 15;
    PGCloseTimeM = 0;
    PGGateIntervalTime = 15;
    PGNumberOfGates = 4;
    InitActiveGate();
    ActiveTaskPoint = 0;
  }
  void TearDown() override {
    ZVUnloadMessage();
    TaskEngineTest::TearDown();
  }
  std::string Log() { return zvtest::ReadWholeFile(dir_.file("RUNTIME.log")); }
  static int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  void Now(int t) { GPS_INFO.Time = t; }
};

TEST_F(TimeGates, GatesAtEachMoment) {
  EXPECT_EQ(PGOpenTime, 13 * H);
  EXPECT_EQ(PGCloseTime, 15 * H);
  EXPECT_TRUE(UseGates());
  const struct {
    int t, next, running;
    bool have;
  } cases[] = {
      {12 * H + 59 * M, 0, -1, true},  {13 * H, 1, 0, true},          {13 * H + 20 * M, 2, 1, true},
      {13 * H + 45 * M, -1, 3, true},  {14 * H, -1, 3, true},
      // The close second still belongs to the last gate.
      {15 * H, -1, 3, true},           {15 * H + 1, -1, -1, false},
  };
  for (const auto& c : cases) {
    Now(c.t);
    EXPECT_EQ(NextGate(), c.next) << c.t;
    EXPECT_EQ(RunningGate(), c.running) << c.t;
    EXPECT_EQ(HaveGates(), c.have) << c.t;
  }
  EXPECT_EQ(GateTime(2), 13 * H + 30 * M);
  EXPECT_EQ(GateTime(-1), -1);
  Now(13 * H + 25 * M);
  EXPECT_EQ(GateTimeDiff(2), 5 * M);
}

TEST_F(TimeGates, InitialGateAndCloseAtMidnight) {
  EXPECT_EQ(InitActiveGateAt(12 * H), 0);
  EXPECT_EQ(InitActiveGateAt(13 * H + 20 * M), 1);
  EXPECT_EQ(InitActiveGateAt(15 * H), 3);
  EXPECT_EQ(InitActiveGateAt(16 * H), 3);
  EXPECT_EQ(ActiveGate, -1);
  PGCloseTimeH = 24;
  PGCloseTimeM = 0;
  InitActiveGate();
  EXPECT_EQ(PGCloseTime, 86399);
}

TEST_F(TimeGates, StartAllowedFromTheGateToTheClose) {
  ActiveGate = 0;
  const struct {
    int t;
    bool valid;
  } cases[] = {{12 * H + 59 * M + 59, false}, {13 * H, true}, {15 * H, true}, {15 * H + 1, false}};
  for (const auto& c : cases) {
    Now(c.t);
    EXPECT_EQ(ValidGate(), c.valid) << c.t;
  }
  ActiveGate = 4;
  Now(14 * H);
  EXPECT_FALSE(ValidGate()) << "no such gate";
  AircraftCategory = umGlider;
  EXPECT_TRUE(ValidGate()) << "gates are for paragliders";
}

// At the close second the gate found is the last one: the gates stay.
TEST_F(TimeGates, FirstCheckAtTheCloseSecond) {
  ASSERT_TRUE(At("A", 90, 3500));
  Step(15 * H);
  EXPECT_EQ(ActiveGate, 3);
  EXPECT_EQ(PGNumberOfGates, 4);
  EXPECT_EQ(Log().find("INVALID ACTIVEGATE"), std::string::npos);
}

TEST_F(TimeGates, AnnouncementsOnce) {
  ASSERT_TRUE(At("A", 90, 3500));  // waiting outside the start cylinder
  // Four fixes a second across one hour before the first gate.
  for (double t = 11 * H + 59 * M + 58; t < 12 * H + 2; t += 0.25) Step(t);
  // The fix at half an hour before it is lost.
  Step(12 * H + 29 * M + 58);
  Step(12 * H + 30 * M + 3);
  // The opening, at one fix a second.
  for (int t = 12 * H + 59 * M + 58; t < 13 * H + 3; ++t) Step(t);
  EXPECT_EQ(ActiveGate, 0);
  // Nobody started: the next gates take over as they open.
  for (int t = 13 * H + 14 * M + 59; t < 13 * H + 15 * M + 2; ++t) Step(t);
  EXPECT_EQ(ActiveGate, 1);
  Step(13 * H + 44 * M);
  Step(13 * H + 46 * M);  // a gap over the last gate's opening
  EXPECT_EQ(ActiveGate, 3);

  const std::string log = Log();
  EXPECT_EQ(Occurrences(log, MsgToken(850)), 1) << log;
  EXPECT_EQ(Occurrences(log, MsgToken(851)), 1) << log;
  EXPECT_EQ(Occurrences(log, std::string(MsgToken(315)) + " 1 of 4 " + MsgToken(347)), 1) << log;
  EXPECT_EQ(Occurrences(log, std::string(MsgToken(315)) + " 2 of 4 " + MsgToken(347)), 1) << log;
  EXPECT_EQ(Occurrences(log, MsgToken(372)), 1) << log;
}

TEST_F(TimeGates, CountdownLeftOutForCloseGates) {
  // Waiting for gate 2 (13:30): with 15 minutes between gates the hour and
  // the half hour before it are not announced, the 10 minutes are.
  ASSERT_TRUE(At("A", 90, 3500));
  Step(12 * H);
  ActiveGate = 2;
  Step(12 * H + 30 * M - 1);
  Step(12 * H + 30 * M + 1);
  Step(13 * H - 1);
  Step(13 * H + 1);
  Step(13 * H + 20 * M - 1);
  Step(13 * H + 20 * M + 1);
  const std::string log = Log();
  EXPECT_EQ(Occurrences(log, MsgToken(850)), 0) << log;
  EXPECT_EQ(Occurrences(log, MsgToken(851)), 0) << log;
  EXPECT_EQ(Occurrences(log, MsgToken(852)), 1) << log;
}

TEST_F(TimeGates, StartOnlyThroughAnOpenGate) {
  ASSERT_TRUE(At("A", 90, 3500));
  Step(12 * H + 50 * M);
  ASSERT_TRUE(At("A", 90, 2000));  // entering before the gate: no start
  Step(12 * H + 50 * M + 1);
  EXPECT_EQ(ActiveTaskPoint, 0);
  ASSERT_TRUE(At("A", 90, 3500));
  Step(13 * H + 1);
  ASSERT_TRUE(At("A", 90, 2000));
  Step(13 * H + 2);
  EXPECT_EQ(ActiveTaskPoint, 1);
  EXPECT_TRUE(calc_->ValidStart);
}

}  // namespace
