// A scripted flight into, along and out of a fixture airspace, checking the
// events, levels and messages of the warning machine.
#include <vector>

#include "AirspaceTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "draw/MapWindow.h"
#include "lib/math/Geodesy.h"

namespace {

// Class C from 1000 to 3000 m over the square 46.0..46.2 N, 7.0..7.2 E.
const char* kZone =
    "AC C\nAN ZONE\nAL 1000M\nAH 3000M\n"
    "DP 46:00:00 N 007:00:00 E\nDP 46:12:00 N 007:00:00 E\nDP 46:12:00 N 007:12:00 E\nDP 46:00:00 N 007:12:00 E\n";

class WarningTest : public AirspaceTest {
protected:
  void SetUp() override {
    AirspaceTest::SetUp();
    LoadOpenAir(kZone);
    ASSERT_EQ(Count(), 1u);
    zone = At(0);
    mgr().SetFarVisible({-180, -90, 180, 90});
    RUN_MODE = RUN_FLY;
    basic.NAVWarning = false;
    basic.Altitude = 2000;
    calc.Flying = true;
    calc.TakeOffTime = -10000;
    calc.AltitudeAGL = 1500;
  }

  // One whole warning pass (both steps) at a position, flying east at speed.
  // ahead: the distance to the predicted position, WarningTime at speed when
  // negative.
  std::vector<AirspaceWarningMessage> Pass(double lon, double t, double speed = 30, double alt = 2000,
                                           double ahead = -1) {
    basic.Time = t;
    basic.Latitude = 46.1;
    basic.Longitude = lon;
    basic.Speed = speed;
    basic.TrackBearing = 90;
    basic.Altitude = alt;
    calc.Heading = 90;
    calc.NextAltitude = alt;
    calc.NextAltitudeAGL = alt - 500;
    FindLatitudeLongitude(46.1, lon, 90, ahead < 0 ? WarningTime * speed : ahead, &calc.NextLatitude,
                          &calc.NextLongitude);
    mgr().AirspaceWarning(&basic, &calc);
    mgr().AirspaceWarning(&basic, &calc);
    std::vector<AirspaceWarningMessage> out;
    AirspaceWarningMessage msg;
    while (mgr().PopWarningMessage(&msg)) out.push_back(msg);
    return out;
  }

  CAirspace* zone = nullptr;
  NMEA_INFO basic;
  DERIVED_INFO calc;
};

}  // namespace

TEST_F(WarningTest, IntoAlongAndOutOfANonFlyZone) {
  // Far west: nothing.
  auto msgs = Pass(6.9, 1000);
  EXPECT_TRUE(msgs.empty());
  EXPECT_EQ(zone->WarningEvent(), aweMovingOutsideNonfly);
  EXPECT_EQ(zone->WarningLevel(), awNone);
  EXPECT_STREQ(NearestAirspaceName, "ZONE");
  EXPECT_GT(NearestAirspaceHDist, 7000);

  // 1 km west of the border, the predicted point (1.8 km ahead) inside.
  double lat, lon;
  FindLatitudeLongitude(46.1, 7.0, 270, 1000, &lat, &lon);
  msgs = Pass(lon, 1100);
  EXPECT_EQ(zone->WarningEvent(), awePredictedEnteringNonfly);
  EXPECT_EQ(zone->WarningLevel(), awYellow);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].originator, zone);
  EXPECT_EQ(msgs[0].event, awePredictedEnteringNonfly);
  EXPECT_EQ(msgs[0].warnlevel, awYellow);

  // Still predicted to enter: the level does not rise, no new message.
  FindLatitudeLongitude(46.1, 7.0, 270, 500, &lat, &lon);
  EXPECT_TRUE(Pass(lon, 1110).empty());

  // Inside: entering, red, a message.
  msgs = Pass(7.01, 1130);
  EXPECT_EQ(zone->WarningEvent(), aweEnteringNonfly);
  EXPECT_EQ(zone->WarningLevel(), awRed);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].warnlevel, awRed);

  // Along the inside: red, no message until the repeat time is over.
  msgs = Pass(7.05, 1400);
  EXPECT_EQ(zone->WarningEvent(), aweMovingInsideNonfly);
  EXPECT_EQ(zone->WarningLevel(), awRed);
  EXPECT_TRUE(msgs.empty());
  EXPECT_TRUE(Pass(7.1, 2000, 0).empty());
  msgs = Pass(7.1, 1130 + AirspaceWarningRepeatTime + 1, 0);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].event, aweMovingInsideNonfly);
  EXPECT_TRUE(Pass(7.1, 2100, 0).empty());

  // Out through the east side: leaving, yellow, a message.
  msgs = Pass(7.21, 2200);
  EXPECT_EQ(zone->WarningEvent(), aweLeavingNonFly);
  EXPECT_EQ(zone->WarningLevel(), awYellow);
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].event, aweLeavingNonFly);

  // Away from it (beyond the margin, within the interest box): the level
  // falls back.
  msgs = Pass(7.3, 2300);
  EXPECT_EQ(zone->WarningEvent(), aweMovingOutsideNonfly);
  EXPECT_EQ(zone->WarningLevel(), awNone);
  EXPECT_TRUE(msgs.empty());
}

TEST_F(WarningTest, AcknowledgementSilencesAndLapses) {
  Pass(7.05, 1000);  // inside at once: entering
  ASSERT_EQ(zone->WarningLevel(), awRed);
  mgr().AirspaceSetAckLevel(*zone, awRed);
  EXPECT_EQ(zone->WarningAckLevel(), awRed);
  // No repeat while red and acknowledged red.
  EXPECT_TRUE(Pass(7.05, 1000 + AirspaceWarningRepeatTime + 10, 0).empty());
  // Out and away: the level falls, the acknowledgement stays until it lapses.
  Pass(7.21, 1100, 0);
  Pass(7.3, 1200, 0);
  ASSERT_EQ(zone->WarningLevel(), awNone);
  EXPECT_EQ(zone->WarningAckLevel(), awRed);
  Pass(7.3, 1000 + AcknowledgementTime - 1, 0);
  EXPECT_EQ(zone->WarningAckLevel(), awRed);
  Pass(7.3, 1000 + AcknowledgementTime + 1, 0);
  EXPECT_EQ(zone->WarningAckLevel(), awNone);
}

TEST_F(WarningTest, BlindAfterTakeOffAndWithoutFix) {
  calc.TakeOffTime = 1090;
  double lat, lon;
  FindLatitudeLongitude(46.1, 7.0, 270, 1000, &lat, &lon);
  EXPECT_TRUE(Pass(lon, 1100).empty());
  EXPECT_EQ(zone->WarningEvent(), awePredictedEnteringNonfly);
  EXPECT_EQ(zone->WarningLevel(), awNone);
  // The simulator has no such wait.
  RUN_MODE = RUN_SIM;
  EXPECT_EQ(Pass(lon, 1101).size(), 1u);
  EXPECT_EQ(zone->WarningLevel(), awYellow);

  // Without a fix (outside the simulator) the pass does nothing.
  RUN_MODE = RUN_FLY;
  basic.NAVWarning = true;
  Pass(7.05, 1200);
  EXPECT_EQ(zone->WarningLevel(), awYellow);
  EXPECT_EQ(zone->WarningEvent(), awePredictedEnteringNonfly);
}

TEST_F(WarningTest, NoMessagesWhenSwitchedOffButLevelsStill) {
  AIRSPACEWARNINGS = 0;
  EXPECT_TRUE(Pass(7.05, 1000).empty());
  EXPECT_EQ(zone->WarningLevel(), awRed);
  // A type with warnings off resets the level.
  MapWindow::iAirspaceMode[CLASSC] = 1;
  Pass(7.05, 1010);
  EXPECT_EQ(zone->WarningLevel(), awNone);
  EXPECT_EQ(zone->WarningEvent(), aweEnteringNonfly);  // not checked again
  MapWindow::iAirspaceMode[CLASSC] = 3;
  // A disabled airspace is not checked either.
  mgr().AirspaceDisable(*zone);
  Pass(7.05, 1020);
  EXPECT_EQ(zone->WarningLevel(), awNone);
}

TEST_F(WarningTest, FlyZoneNearItsBorder) {
  mgr().AirspaceFlyzoneToggle(*zone);
  ASSERT_TRUE(zone->Flyzone());
  Pass(7.1, 1000);  // entering the fly zone in its middle
  EXPECT_EQ(zone->WarningEvent(), aweEnteringFly);
  EXPECT_EQ(zone->WarningLevel(), awNone);
  // 150 m inside the east border, flying east at 30 m/s: the margin is
  // 1800 m, the probe point 350 m east lies in no fly zone.
  double lat, lon;
  FindLatitudeLongitude(46.1, 7.2, 270, 150, &lat, &lon);
  // Predicted inside too (a short look-ahead) so the event is moving inside.
  Pass(lon, 1010, 30, 2000, 50);
  EXPECT_EQ(zone->WarningEvent(), aweNearOutsideFly);
  EXPECT_EQ(zone->WarningLevel(), awYellow);
  // Out of it: red.
  auto msgs = Pass(7.25, 1020);
  EXPECT_EQ(zone->WarningEvent(), aweLeavingFly);
  EXPECT_EQ(zone->WarningLevel(), awRed);
  EXPECT_FALSE(msgs.empty());
}

TEST_F(WarningTest, NearestValuesFollowTheSelection) {
  Pass(6.9, 1000);
  EXPECT_STREQ(NearestAirspaceName, "ZONE");
  mgr().CloseAirspaces();
  LoadOpenAir(kZone);
  // Nothing near: empty name, no distances.
  mgr().SetFarVisible({10, 10, 11, 11});
  Pass(6.9, 1010);
  EXPECT_STREQ(NearestAirspaceName, "");
  EXPECT_EQ(NearestAirspaceHDist, 0);
  // A selected airspace is shown even when it is not near.
  mgr().AirspaceSetSelect(*At(0));
  Pass(6.9, 1020);
  EXPECT_STREQ(NearestAirspaceName, "ZONE");
  EXPECT_GT(NearestAirspaceHDist, 7000);
}

TEST_F(WarningTest, MessagesComeMostUrgentFirst) {
  mgr().CloseAirspaces();
  // Two zones: the glider inside the first (red), predicted into the second.
  LoadOpenAir(std::string(kZone) +
              "AC D\nAN EAST\nAL 1000M\nAH 3000M\n"
              "DP 46:00:00 N 007:12:30 E\nDP 46:12:00 N 007:12:30 E\nDP 46:12:00 N 007:20:00 E\n"
              "DP 46:00:00 N 007:20:00 E\n");
  mgr().SetFarVisible({-180, -90, 180, 90});
  double lat, lon;
  FindLatitudeLongitude(46.1, 7.2, 270, 100, &lat, &lon);
  basic.Time = 1000;
  auto msgs = Pass(lon, 1000);
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].warnlevel, awRed);
  EXPECT_EQ(msgs[1].warnlevel, awYellow);
  AirspaceWarningMessage m;
  EXPECT_FALSE(mgr().PopWarningMessage(&m));
  EXPECT_FALSE(mgr().PopWarningMessage(nullptr));
}

TEST_F(WarningTest, WarningPointAndLabels) {
  double lat, lon;
  FindLatitudeLongitude(46.1, 7.0, 270, 1000, &lat, &lon);
  Pass(lon, 1000);
  double plon, plat;
  AirspaceWarningDrawStyle_t hs, vs;
  int vd;
  ASSERT_TRUE(zone->GetWarningPoint(plon, plat, hs, vd, vs));
  EXPECT_NEAR(plon, 7.0, 0.001);  // on the west border
  EXPECT_EQ(hs, awsRed);          // outside, at an altitude between the limits
  EXPECT_EQ(vs, awsHidden);
  const CAirspaceList& labels = mgr().GetAirspacesForWarningLabels();
  ASSERT_EQ(labels.size(), 1u);
  for (int i = 0; i < 15; i++) mgr().AirspaceWarningLabelPrinted(*zone, false);
  EXPECT_EQ(zone->LabelPriority(), 10);
  mgr().AirspaceWarningLabelPrinted(*zone, true);
  EXPECT_EQ(zone->LabelPriority(), 0);
}
