// The condition monitors on scripted records: the inputs that the task
// engine, the terrain glide and the assigned areas write are set directly.
// Events come off the glide-computer queue, status messages from the message
// stand-in's lines in the run-time log (type 1, shown 1.5 s).
#include <functional>
#include <string>
#include <vector>

#include "MonitorTestSupport.h"
#include "TaskTestSupport.h"
#include "calc/ConditionMonitors.h"

namespace {

using Strings = std::vector<std::string>;
using Events = std::vector<int>;

const std::string kWind = "1|Significant wind change";
const std::string kFinishEarly = "1|Finish too early";
const std::string kStartRule = "1|Start rule violated";
const std::string kStartRuleMargin = "1|Start rule violated, within margin";

class ConditionMonitors : public zvtest::FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(StartMaxSpeedMargin);
    saved_.Save(StartMaxHeightMargin);
    saved_.Save(StartMaxHeight);
    saved_.Save(StartHeightRef);
    zvtest::PopEvents();
    calc_->Flying = true;
    log_.New();
  }
  void TearDown() override {
    zvtest::PopEvents();
    FlightComputerTest::TearDown();
  }
  // One update at fix time t; what it showed and queued.
  void At(ConditionMonitor& m, double t) {
    basic_->Time = t;
    m.Update(basic_.get(), calc_.get());
  }
  Strings Messages() { return log_.New(); }

  // A task of three points, the given one active.
  void ThreePointTask(int active) {
    const int a = AddPoint("A", 46.0, 8.0, 400);
    const int b = AddPoint("B", 46.3, 8.2, 400);
    const int c = AddPoint("C", 46.1, 8.5, 400);
    SetTask({a, b, c}, active);
  }

  zvtest::EnglishTexts texts_;
  zvtest::MessageLog log_{dir_.file("RUNTIME.log")};
};

TEST_F(ConditionMonitors, WindChangesOfFiveKnotsOrFortyFiveDegrees) {
  struct Case {
    double fromMag, fromBearing, toMag, toBearing;
    bool message;
  } cases[] = {
      {0, 0, 2.5, 0, false},     {0, 0, 2.6, 0, true},       {5, 0, 5, 90, false},
      {5.2, 0, 5.2, 46, true},   {5.2, 350, 5.2, 30, false}, {6, 10, 6, 300, true},
      {8, 0, 5.3, 0, true},      {5.2, 0, 5.2, 44, false},
  };
  for (const Case& c : cases) {
    ConditionMonitorWind wind;
    calc_->WindSpeed = c.fromMag;
    calc_->WindBearing = c.fromBearing;
    At(wind, 1000);
    calc_->WindSpeed = c.toMag;
    calc_->WindBearing = c.toBearing;
    At(wind, 1010);
    EXPECT_EQ(Messages(), c.message ? Strings{kWind} : Strings{})
        << c.fromMag << "@" << c.fromBearing << " -> " << c.toMag << "@" << c.toBearing;
  }
}

TEST_F(ConditionMonitors, NextWindMessageFromTheNewWindAfterTheInterval) {
  ConditionMonitorWind wind;
  struct Step {
    double t, mag;
    bool message;
  } steps[] = {
      {1000, 0, false},    // restart: primes the last wind
      {1009, 2.6, false},  // not checked yet
      {1010, 2.6, true},
      {1020, 5.2, false},  // a change of the size again, but within 300 s
      {1300, 5.2, false},
      {1310, 5.2, true},
      {1620, 5.2, false},  // measured from the wind of the last message
      {1630, 2.5, true},
  };
  for (const Step& s : steps) {
    calc_->WindSpeed = s.mag;
    At(wind, s.t);
    EXPECT_EQ(Messages(), s.message ? Strings{kWind} : Strings{}) << s.t;
  }
}

TEST_F(ConditionMonitors, NothingOnTheGroundOrBeforeAFixTime) {
  ConditionMonitorWind wind;
  calc_->WindSpeed = 10;
  calc_->Flying = false;
  At(wind, 1000);
  calc_->Flying = true;
  At(wind, 0);
  At(wind, -5);
  EXPECT_EQ(wind.LastTime_Check, -1);
  EXPECT_EQ(wind.last_wind_mag, 0);
}

TEST_F(ConditionMonitors, TimeGoingBackRestarts) {
  ConditionMonitorWind wind;
  At(wind, 2000);
  calc_->WindSpeed = 3;
  At(wind, 2010);
  EXPECT_EQ(Messages(), Strings{kWind});
  calc_->WindSpeed = 9;
  At(wind, 1500);  // a new replay: the change is only remembered
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(wind.last_wind_mag, 9);
  At(wind, 1510);
  EXPECT_EQ(Messages(), Strings{});
  calc_->WindSpeed = 6;
  At(wind, 1520);  // no wait for the notification of the old time line
  EXPECT_EQ(Messages(), Strings{kWind});
}

// Final glide on: the smoothed margin from -60 m to +2 m tells "above" once;
// falling below -50 m a second later tells "below" when the minute since the
// last event has passed, not never.
TEST_F(ConditionMonitors, FinalGlideReachedThenLostSoonAfter) {
  ThreePointTask(2);
  calc_->FinalGlide = true;
  ConditionMonitorFinalGlide fg;
  calc_->TaskAltitudeDifference = -300;
  At(fg, 1000);
  EXPECT_DOUBLE_EQ(fg.tad, -60);
  EXPECT_EQ(zvtest::PopEvents(), Events{});
  calc_->TaskAltitudeDifference = 250;  // tad 0.8 * -60 + 0.2 * 250 = 2
  At(fg, 1001);
  EXPECT_NEAR(fg.tad, 2, 1e-9);
  EXPECT_EQ(zvtest::PopEvents(), Events{GCE_FLIGHTMODE_FINALGLIDE_ABOVE});
  EXPECT_EQ(fg.Interval_Notification, 60);

  calc_->TaskAltitudeDifference = -263;  // tad -51 at once, then lower
  for (double t = 1002; t < 1061; ++t) {
    At(fg, t);
    ASSERT_EQ(zvtest::PopEvents(), Events{}) << t;
  }
  EXPECT_LT(fg.tad, -50);
  At(fg, 1061);
  EXPECT_EQ(zvtest::PopEvents(), Events{GCE_FLIGHTMODE_FINALGLIDE_BELOW});
  for (double t = 1062; t < 1300; ++t) At(fg, t);
  EXPECT_EQ(zvtest::PopEvents(), Events{});
}

TEST_F(ConditionMonitors, FinalGlideAboveOnceWhileItHolds) {
  ThreePointTask(2);
  calc_->FinalGlide = true;
  ConditionMonitorFinalGlide fg;
  calc_->TaskAltitudeDifference = -300;
  At(fg, 500);
  calc_->TaskAltitudeDifference = 400;
  for (double t = 501; t < 1500; t += 1) At(fg, t);
  EXPECT_EQ(zvtest::PopEvents(), Events{GCE_FLIGHTMODE_FINALGLIDE_ABOVE});
}

// Before the last leg and without final glide: from below -50 m to above
// +50 m, at most every 300 s; on the last leg without final glide nothing.
TEST_F(ConditionMonitors, FinalGlideMarginBeforeTheLastLeg) {
  ThreePointTask(1);
  ConditionMonitorFinalGlide fg;
  calc_->TaskAltitudeDifference = -500;
  double t = 100;
  for (; t < 130; ++t) At(fg, t);  // restart, then last_tad follows below -50
  calc_->TaskAltitudeDifference = 500;
  Events seen;
  double first = -1;
  for (; t < 200; ++t) {
    At(fg, t);
    for (int e : zvtest::PopEvents()) {
      seen.push_back(e);
      if (first < 0) first = t;
    }
  }
  EXPECT_EQ(seen, Events{GCE_FLIGHTMODE_FINALGLIDE_ABOVE});
  EXPECT_EQ(fg.Interval_Notification, 300);
  EXPECT_GT(first, 130);

  ThreePointTask(2);  // the last leg, final glide off
  ConditionMonitorFinalGlide last;
  calc_->TaskAltitudeDifference = -500;
  for (t = 100; t < 130; ++t) At(last, t);
  calc_->TaskAltitudeDifference = 500;
  for (; t < 200; ++t) At(last, t);
  EXPECT_EQ(zvtest::PopEvents(), Events{});
  EXPECT_EQ(last.Interval_Notification, 60);
}

TEST_F(ConditionMonitors, StartRulesInsideTheStartRadiusOnly) {
  ThreePointTask(0);
  StartRadius = 1000;
  StartMaxSpeed = 30000;        // 30 m/s
  StartMaxSpeedMargin = 5000;   // 5 m/s
  StartMaxHeightMargin = 0;
  struct Case {
    double legDistance, speed;
    const std::string* message;
  } cases[] = {
      {1010, 40, nullptr},        // 10 m outside
      {990, 40, &kStartRule},
      {1000, 33, &kStartRuleMargin},  // over the limit, within its margin
      {990, 25, nullptr},
  };
  for (const Case& c : cases) {
    ConditionMonitorStartRules rules;
    calc_->LegDistanceToGo = c.legDistance;
    basic_->Speed = c.speed;
    At(rules, 1000);
    EXPECT_EQ(Messages(), Strings{}) << "restart";
    At(rules, 1001);
    EXPECT_EQ(Messages(), c.message ? Strings{*c.message} : Strings{}) << c.legDistance << " " << c.speed;
  }

  ConditionMonitorStartRules rules;
  calc_->LegDistanceToGo = 500;
  basic_->Speed = 40;
  int shown = 0;
  for (double t = 2000; t <= 2120; ++t) {
    At(rules, t);
    shown += static_cast<int>(Messages().size());
  }
  EXPECT_EQ(shown, 2);  // at 2001 and 2061

  // The height rule, above sea level: 1500 m with a margin of 100 m.
  StartMaxSpeed = 0;
  StartMaxHeight = 1500000;
  StartMaxHeightMargin = 100000;
  StartHeightRef = 1;
  struct HeightCase {
    double altitude;
    const std::string* message;
  } heights[] = {{1400, nullptr}, {1550, &kStartRuleMargin}, {1700, &kStartRule}};
  for (const HeightCase& c : heights) {
    ConditionMonitorStartRules m;
    calc_->NavAltitude = c.altitude;
    At(m, 2500);
    At(m, 2501);
    EXPECT_EQ(Messages(), c.message ? Strings{*c.message} : Strings{}) << c.altitude;
  }

  ActiveTaskPoint = 1;  // past the start: nothing
  ConditionMonitorStartRules later;
  At(later, 3000);
  At(later, 3001);
  EXPECT_EQ(Messages(), Strings{});
}

TEST_F(ConditionMonitors, AssignedAreaFinishingEarly) {
  ThreePointTask(1);
  AATEnabled = true;
  calc_->ValidStart = true;
  calc_->TaskTimeToGo = 1800;
  calc_->AATTimeToGo = 2400;
  ConditionMonitorAATTime aat;
  At(aat, 1000);
  EXPECT_EQ(Messages(), Strings{});
  At(aat, 1010);
  EXPECT_EQ(Messages(), Strings{kFinishEarly});
  At(aat, 1900);
  EXPECT_EQ(Messages(), Strings{});
  At(aat, 1910);
  EXPECT_EQ(Messages(), Strings{kFinishEarly});

  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"no assigned areas", [] { AATEnabled = false; }},
      {"not started", [this] { calc_->ValidStart = false; }},
      {"finished", [this] { calc_->ValidFinish = true; }},
      {"late enough", [this] { calc_->TaskTimeToGo = 2400; }},
  };
  for (const Case& c : cases) {
    AATEnabled = true;
    calc_->ValidStart = true;
    calc_->ValidFinish = false;
    calc_->TaskTimeToGo = 1800;
    c.change();
    ConditionMonitorAATTime m;
    At(m, 1000);
    At(m, 1010);
    EXPECT_EQ(Messages(), Strings{}) << c.what;
  }
}

TEST_F(ConditionMonitors, TerrainInTheFinalGlide) {
  ThreePointTask(2);
  calc_->FinalGlide = true;
  calc_->TaskAltitudeDifference = 100;
  ConditionMonitorGlideTerrain terrain;
  struct Step {
    double t;
    double warnLat;
    bool finalGlide;
    bool event;
  } steps[] = {
      {1000, 0, true, false},
      {1001, 46.2, true, true},    // terrain appears
      {1002, 46.2, true, false},   // still there
      {1003, 0, true, false},      // gone: remembered only at a notification
      {1004, 46.3, true, false},
      {1005, 46.3, false, false},  // out of final glide: forgotten
      {1301, 46.3, true, true},
  };
  for (const Step& s : steps) {
    calc_->TerrainWarningLatitude = s.warnLat;
    calc_->FinalGlide = s.finalGlide;
    At(terrain, s.t);
    EXPECT_EQ(zvtest::PopEvents(), s.event ? Events{GCE_FLIGHTMODE_FINALGLIDE_TERRAIN} : Events{}) << s.t;
  }
  // Far below the glide the terrain is no news.
  ConditionMonitorGlideTerrain low;
  calc_->TerrainWarningLatitude = 0;
  At(low, 1000);
  calc_->TaskAltitudeDifference = -60;
  calc_->TerrainWarningLongitude = 8.1;
  At(low, 1001);
  EXPECT_EQ(zvtest::PopEvents(), Events{});
}

// Each monitor's first check after start is a restart, whatever holds.
TEST_F(ConditionMonitors, FirstCheckNeverNotifies) {
  ThreePointTask(0);
  AATEnabled = true;
  StartRadius = 1000;
  StartMaxSpeed = 1000;
  StartMaxSpeedMargin = 0;
  calc_->ValidStart = true;
  calc_->TaskTimeToGo = 10;
  calc_->AATTimeToGo = 1000;
  calc_->LegDistanceToGo = 10;
  basic_->Speed = 50;
  calc_->WindSpeed = 20;
  calc_->FinalGlide = true;
  calc_->TaskAltitudeDifference = 500;
  calc_->TerrainWarningLatitude = 46.1;
  ConditionMonitorWind wind;
  ConditionMonitorFinalGlide fg;
  ConditionMonitorAATTime aat;
  ConditionMonitorStartRules rules;
  ConditionMonitorGlideTerrain terrain;
  for (ConditionMonitor* m : std::vector<ConditionMonitor*>{&wind, &fg, &aat, &rules, &terrain}) At(*m, 5000);
  EXPECT_EQ(Messages(), Strings{});
  EXPECT_EQ(zvtest::PopEvents(), Events{});
  // What still holds afterwards is told.
  At(aat, 5010);
  At(rules, 5010);
  EXPECT_EQ(Messages(), (Strings{kFinishEarly, kStartRule}));
}

}  // namespace
