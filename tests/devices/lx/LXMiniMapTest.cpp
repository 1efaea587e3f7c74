// The LX MiniMap: load factor, altitude offset and QNH, the navigation output
// and the rate requests on the virtual clock.
#include <cmath>

#include "LXTestSupport.h"
#include "calc/GlidePolar.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "lib/math/Atmosphere.h"

namespace {

using commtest::Sentence;

constexpr const char* kGGA = "GPGGA,120000,4800.000,N,01000.000,E,1,8,1,500,M,48,M,,";

class MiniMap : public lxtest::LXTest {
protected:
  void SetUp() override {
    LXTest::SetUp();
    savedTask = Task[0];
    savedActive = ActiveTaskPoint;
    savedCalc = WayPointCalc;
    savedDistance = CALCULATED_INFO.WaypointDistance;
    savedOffset = GlidePolar::WeightOffset;
    ActiveTaskPoint = -1;
    GlidePolar::WeightOffset = 0;
    WEIGHTS[0] = 330;
    WEIGHTS[1] = 70;
    WEIGHTS[2] = 100;
    d = Install("LX MiniMap");
  }
  void TearDown() override {
    Task[0] = savedTask;
    ActiveTaskPoint = savedActive;
    WayPointCalc = savedCalc;
    CALCULATED_INFO.WaypointDistance = savedDistance;
    GlidePolar::WeightOffset = savedOffset;
    LXTest::TearDown();
  }

  PDeviceDescriptor_t d = nullptr;
  TASK_POINT savedTask;
  int savedActive = -1;
  std::vector<WAYPOINT_CALCULATED> savedCalc;
  double savedDistance = 0;
  double savedOffset = 0;
};

TEST_F(MiniMap, OpenAsksForTheSentenceRates) {
  EXPECT_TRUE(d->Open(d));
  EXPECT_TRUE(d->Init(d));
  EXPECT_EQ(port.writes, std::vector<std::string>{Sentence("PFLX0,LXWP0,1,LXWP2,3,LXWP3,3")});
}

TEST_F(MiniMap, BallastIsTheLoadFactor) {
  EXPECT_DOUBLE_EQ(DevLXMiniMap::CalculateBalastFactor(0.4), 1.1);
  EXPECT_DOUBLE_EQ(DevLXMiniMap::CalculateBalast(1.25), 1.0);
  EXPECT_TRUE(d->PutBallast(d, 0.4));
  EXPECT_EQ(port.writes.back(), Sentence("PFLX2,,1.10,,,,"));
  // The polar's offset is part of the dry mass.
  GlidePolar::WeightOffset = 100;
  EXPECT_DOUBLE_EQ(DevLXMiniMap::CalculateBalastFactor(1), 1.2);
  GlidePolar::WeightOffset = 0;
  // No masses: nothing is divided by 0.
  WEIGHTS[0] = WEIGHTS[1] = WEIGHTS[2] = 0;
  EXPECT_DOUBLE_EQ(DevLXMiniMap::CalculateBalastFactor(0.5), 0);
  EXPECT_DOUBLE_EQ(DevLXMiniMap::CalculateBalast(2), 0);
}

TEST_F(MiniMap, SettingsBothWays) {
  // The display's settings: MacCready without comparison, ballast and bugs
  // beyond 0.01.
  ASSERT_TRUE(Feed("LXWP2,1.80,1.25,42"));
  EXPECT_DOUBLE_EQ(MACCREADY, 1.8);
  EXPECT_DOUBLE_EQ(BALLAST, 1.0);
  EXPECT_DOUBLE_EQ(BUGS, 0.58);
  // The display's own 42 % goes back as 42 %.
  EXPECT_TRUE(d->PutBugs(d, BUGS));
  EXPECT_EQ(port.writes.back(), Sentence("PFLX2,,,42,,,"));
  EXPECT_TRUE(d->PutMacCready(d, 2.5));
  EXPECT_EQ(port.writes.back(), Sentence("PFLX2,2.50,,,,,"));
  MACCREADY = 2.5;
  // Two reports are ignored after each write.
  ASSERT_TRUE(Feed("LXWP2,1.80,1.25,30"));
  ASSERT_TRUE(Feed("LXWP2,1.80,1.25,30"));
  EXPECT_DOUBLE_EQ(MACCREADY, 2.5);
  EXPECT_DOUBLE_EQ(BUGS, 0.58);
  // An empty MacCready is 0.
  ASSERT_TRUE(Feed("LXWP2,,1.25,30"));
  EXPECT_DOUBLE_EQ(MACCREADY, 0);
  EXPECT_DOUBLE_EQ(BUGS, 0.7);
  EXPECT_TRUE(Feed("LXWP1,MiniMap,1,2,3"));
  EXPECT_STREQ(d->Name, "LX MiniMap");
  EXPECT_FALSE(Feed("LXWP4,1,2"));
}

TEST_F(MiniMap, AltitudeOffsetAndQNH) {
  EXPECT_TRUE(d->PutQNH(d, 0));
  EXPECT_EQ(port.writes.back(), Sentence("PFLX3,0.00,,,,,,,,,,,,"));
  QNH = 1023.25;
  const double offset = 1000 - QNHAltitudeToQNEAltitude(1000);
  EXPECT_TRUE(d->PutQNH(d, 1000));  // the argument is not used
  char text[80];
  std::snprintf(text, sizeof(text), "PFLX3,%.2f,,,,,,,,,,,,", offset / 0.3048);
  EXPECT_EQ(port.writes.back(), Sentence(text));
  EXPECT_NEAR(offset, 83, 1);
  EXPECT_DOUBLE_EQ(DevLXMiniMap::AltOffset(), offset);

  // The display's offsets are ignored for 4 s, and the first after them.
  clock.AdvanceMS(3999);
  ASSERT_TRUE(Feed("LXWP3,100,1,2"));
  clock.AdvanceMS(1);
  ASSERT_TRUE(Feed("LXWP3,100,1,2"));
  EXPECT_DOUBLE_EQ(DevLXMiniMap::AltOffset(), offset);
  ASSERT_TRUE(Feed("LXWP3,328.084,1,2"));
  EXPECT_NEAR(DevLXMiniMap::AltOffset(), 100, 1e-4);

  // Only as the primary baro source it sets the altitude and the QNH.
  ASSERT_TRUE(Feed("LXWP0,Y,100,1500,1.2,,,,,,,,"));
  EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
  EXPECT_DOUBLE_EQ(QNH, 1023.25);
  pDevPrimaryBaroSource = d;
  ASSERT_TRUE(Feed("LXWP0,Y,100,1500,1.2,,,,,,,,"));
  EXPECT_TRUE(GPS_INFO.BaroAltitudeAvailable);
  EXPECT_NEAR(GPS_INFO.BaroAltitude, 1600, 1e-4);
  const double qnhAltitude = 1500 + DevLXMiniMap::AltOffset();
  EXPECT_DOUBLE_EQ(QNH, CalculateQNH(1500, qnhAltitude));
  EXPECT_NEAR(QNHAltitudeToQNEAltitude(qnhAltitude), 1500, 1e-6);
}

TEST_F(MiniMap, NavigationOutputEveryTwoSeconds) {
  WayPointList.resize(NUMRESWP + 1);
  WayPointCalc.resize(NUMRESWP + 1);
  WayPointCalc[NUMRESWP].AltArriv[AltArrivMode] = 305;  // 1000.7 ft
  CALCULATED_INFO.WaypointDistance = 12345.678;
  // No valid active task point: arrival 0.
  EXPECT_FALSE(Feed(kGGA));
  EXPECT_EQ(port.Sentences("$PFLX4"), std::vector<std::string>{Sentence("PFLX4,,,,12345.68,0,,,,,")});
  Task[0].Index = NUMRESWP;
  ActiveTaskPoint = 0;
  clock.AdvanceMS(1000);
  EXPECT_FALSE(Feed(kGGA));
  EXPECT_EQ(port.Sentences("$PFLX4").size(), 1u);
  clock.AdvanceMS(1000);
  EXPECT_FALSE(Feed(kGGA));
  ASSERT_EQ(port.Sentences("$PFLX4").size(), 2u);
  EXPECT_EQ(port.Sentences("$PFLX4")[1], Sentence("PFLX4,,,,12345.68,1000,,,,,"));
  // An arrival of -3000 m or below is none.
  WayPointCalc[NUMRESWP].AltArriv[AltArrivMode] = -3000;
  clock.AdvanceMS(2000);
  EXPECT_FALSE(Feed(kGGA));
  EXPECT_EQ(port.Sentences("$PFLX4")[2], Sentence("PFLX4,,,,12345.68,0,,,,,"));
}

TEST_F(MiniMap, RatesAskedOnlyWhileNoLXWP0Arrives) {
  const std::string request = Sentence("PFLX0,LXWP0,1,LXWP2,3,LXWP3,4");
  auto requests = [&] {
    int n = 0;
    for (const std::string& w : port.writes) n += w == request;
    return n;
  };
  // One GGA and one LXWP0 a second for a minute.
  for (int s = 0; s < 60; ++s) {
    EXPECT_FALSE(Feed(kGGA));
    ASSERT_TRUE(Feed("LXWP0,Y,100,1500,1.2,,,,,,,,"));
    clock.AdvanceMS(1000);
  }
  EXPECT_EQ(requests(), 1);  // the first: nothing arrived in the 20 s before
  EXPECT_EQ(port.Sentences("$PFLX4").size(), 30u);
  // The display falls silent: asked again with the first navigation output
  // 20 s after its last LXWP0 (59 s), then every 20 s.
  for (int s = 60; s < 120; ++s) {
    const int before = requests();
    EXPECT_FALSE(Feed(kGGA));
    if (requests() > before) {
      EXPECT_TRUE(s == 80 || s == 100) << s;
    }
    clock.AdvanceMS(1000);
  }
  EXPECT_EQ(requests(), 3);
}

}  // namespace
