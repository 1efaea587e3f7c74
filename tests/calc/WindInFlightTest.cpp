// Wind and thermal locator through the passes: a glider takes off and circles
// in a known wind, climbing; the circling detection feeds the wind analyser
// and the locator as in flight.
#include "FlightTestSupport.h"
#include "calc/WindAnalyser.h"

namespace {

class WindInFlight : public flighttest::FlightTest {
protected:
  // One second of circling: the air heading turns by turn degrees, the
  // glider moves with the wind; the centre of the circle drifts with it.
  void Circle(double airspeed, double turn, double windSpeed, double windFrom, double climb) {
    heading_ = AngleLimit360(heading_ + turn);
    const double north = airspeed * std::cos(heading_ * DEG_TO_RAD) - windSpeed * std::cos(windFrom * DEG_TO_RAD);
    const double east = airspeed * std::sin(heading_ * DEG_TO_RAD) - windSpeed * std::sin(windFrom * DEG_TO_RAD);
    const double speed = std::hypot(north, east);
    const double track = AngleLimit360(std::atan2(east, north) * RAD_TO_DEG);
    g.t += 1;
    FindLatitudeLongitude(g.lat, g.lon, track, speed, &g.lat, &g.lon);
    g.alt += climb;
    g.track = track;
    Pass(g.t, g.lat, g.lon, g.alt, speed, track);
  }
  double heading_ = 0;
};

// 25 m/s in 30 s circles, 7 m/s from 250 degrees: after the climb is
// confirmed and three circles flown, the record's wind is within 0.5 m/s and
// 5 degrees; the thermal estimate stays within 50 m of the circles' centre.
TEST_F(WindInFlight, CirclingGivesTheWindAndAThermalEstimate) {
  AutoWindMode = 1;
  EnableThermalLocator = 1;
  TakeOff();
  for (int i = 0; i < 20; ++i) Fly(30);
  ASSERT_NE(windanalyser, nullptr);
  ASSERT_FALSE(calc->Circling);
  const double calmSpeed = calc->WindSpeed;

  int circlingFor = 0;
  double maxOff = 0;
  for (int i = 0; i < 16 + 4 * 30 + 5; ++i) {
    Circle(25, 12, 7, 250, 2);
    if (!calc->Circling) continue;
    ++circlingFor;
    // Once the wind is known, the points drift with it.
    if (circlingFor > 3 * 30 && calc->ThermalEstimate_R > 0) {
      // The centre of the circles, 25 * 30 / (2 pi) m to the right of the air
      // heading.
      double clat, clon, d = 0;
      FindLatitudeLongitude(g.lat, g.lon, heading_ + 90, 25 * 30 / (2 * M_PI), &clat, &clon);
      DistanceBearing(clat, clon, calc->ThermalEstimate_Latitude, calc->ThermalEstimate_Longitude, &d, nullptr);
      maxOff = std::max(maxOff, d);
    }
  }
  ASSERT_GT(circlingFor, 3 * 30);
  EXPECT_NE(calc->WindSpeed, calmSpeed);
  EXPECT_NEAR(calc->WindSpeed, 7, 0.5);
  EXPECT_LT(std::fabs(AngleLimit180(calc->WindBearing - 250)), 5);
  EXPECT_GT(calc->ThermalEstimate_R, 0);
  EXPECT_LT(maxOff, 50);
}

// Manual wind: circling changes nothing of the wind in use.
TEST_F(WindInFlight, ManualModeKeepsTheWind) {
  AutoWindMode = 0;
  TakeOff();
  calc->WindSpeed = 3;
  calc->WindBearing = 100;
  for (int i = 0; i < 140; ++i) Circle(25, 12, 7, 250, 2);
  EXPECT_TRUE(calc->Circling);
  EXPECT_EQ(calc->WindSpeed, 3);
  EXPECT_EQ(calc->WindBearing, 100);
}

}  // namespace
