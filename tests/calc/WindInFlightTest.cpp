// Wind and thermal locator through the passes: a glider takes off and circles
// in a known wind, climbing; the circling detection feeds the wind analyser
// and the locator as in flight. Recorded flights with sparse fixes give their
// climbs' winds.
#include "FlightTestSupport.h"
#include "calc/WindAnalyser.h"
#include "support/TestSupport.h"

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

// The wind a climb's ground velocities show on their own: the centre of the
// circle that fits them best (distances to it, Gauss-Newton from their mean),
// as the vector the wind comes from.
Vector FittedWind(const std::vector<Vector>& v) {
  double cx = 0, cy = 0;
  for (const Vector& p : v) {
    cx += p.x / v.size();
    cy += p.y / v.size();
  }
  for (int it = 0; it < 50; ++it) {
    // Unknowns: centre and radius; residual |p - c| - r.
    double r = 0;
    for (const Vector& p : v) r += std::hypot(p.x - cx, p.y - cy) / v.size();
    double a[3][4] = {};
    for (const Vector& p : v) {
      const double d = std::hypot(p.x - cx, p.y - cy);
      if (d == 0) continue;
      const double j[3] = {-(p.x - cx) / d, -(p.y - cy) / d, -1};
      const double res = d - r;
      for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k) a[i][k] += j[i] * j[k];
        a[i][3] -= j[i] * res;
      }
    }
    // Gaussian elimination of the normal equations.
    for (int i = 0; i < 3; ++i) {
      for (int k = i + 1; k < 3; ++k) {
        const double f = a[k][i] / a[i][i];
        for (int c = i; c < 4; ++c) a[k][c] -= f * a[i][c];
      }
    }
    double step[3];
    for (int i = 2; i >= 0; --i) {
      step[i] = a[i][3];
      for (int k = i + 1; k < 3; ++k) step[i] -= a[i][k] * step[k];
      step[i] /= a[i][i];
    }
    cx += step[0];
    cy += step[1];
  }
  return Vector{-cx, -cy};
}

// A climb of three circles or more: the analyser's winds during it, by
// quality as the store weighs them, against the climb's own fitted wind.
struct RecordedClimb {
  int winds = 0;
  double off = 0;  // m/s between the weighted mean and the fitted wind
};

class RecordedWind : public flighttest::FlightTest {
protected:
  // Every fix as one pass, speed and track from the fix before.
  std::vector<RecordedClimb> Fly(const std::vector<flighttest::Fix>& fixes) {
    std::vector<RecordedClimb> climbs;
    bool circling = false;
    double start = 0;
    std::vector<Vector> velocities;
    for (size_t i = 1; i < fixes.size(); ++i) {
      double speed = 0, track = 0;
      flighttest::SpeedAndTrack(fixes[i - 1], fixes[i], &speed, &track);
      Pass(fixes[i].time, fixes[i].lat, fixes[i].lon, fixes[i].alt, speed, track);
      if (calc->Circling && !circling) {
        start = fixes[i].time;
        velocities.clear();
      }
      if (calc->Circling)
        velocities.push_back(Vector{speed * std::cos(track * DEG_TO_RAD), speed * std::sin(track * DEG_TO_RAD)});
      if (circling && !calc->Circling && fixes[i].time - start >= 90) {
        RecordedClimb c;
        const WindMeasurementList& list = windanalyser->windstore.list();
        Vector sum;
        double weight = 0;
        for (int k = 0; k < list.nummeasurementlist; ++k) {
          const WindMeasurement& m = *list.measurementlist[k];
          if (m.time < start || m.time > fixes[i].time) continue;
          sum.x += m.quality * m.vector.x;
          sum.y += m.quality * m.vector.y;
          weight += m.quality;
          ++c.winds;
        }
        if (c.winds > 0) {
          const Vector fitted = FittedWind(velocities);
          c.off = std::hypot(sum.x / weight - fitted.x, sum.y / weight - fitted.y);
        }
        climbs.push_back(c);
      }
      circling = calc->Circling;
    }
    return climbs;
  }
};

// Recordings with a fix every 3 or 4 s, through 2 to 11 hours of flight:
// nearly every climb of three circles or more gives a circling wind, and
// most of those lie within 1.5 m/s of the wind the climb's own ground
// velocities fit.
TEST_F(RecordedWind, ClimbsSampledEveryThreeOrFourSecondsGiveTheWind) {
  const char* files[] = {"igc/igcparser__654G6NG1.IGC", "igc/igcparser__1G_77fv6m71.igc",
                         "igc/gpsbabel__92HV66G1.igc"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    const std::string path = zvtest::SharedDataPath(file);
    if (path.empty()) GTEST_SKIP() << "shared data absent: " << file;
    const std::vector<flighttest::Fix> fixes = flighttest::ReadIGC(path);
    ASSERT_GT(fixes.size(), 1000u);
    EndFlight();
    StartFlight();
    AutoWindMode = 1;
    const std::vector<RecordedClimb> climbs = Fly(fixes);
    int withWind = 0, near = 0;
    for (const RecordedClimb& c : climbs) {
      withWind += c.winds > 0;
      near += c.winds > 0 && c.off < 1.5;
    }
    EXPECT_GT(climbs.size(), 8u);
    EXPECT_GE(withWind, 0.9 * climbs.size());
    EXPECT_GE(near, 0.8 * withWind);
    // The last wind is kept through the glide home and the landing.
    EXPECT_GT(calc->WindSpeed, 0);
  }
}

}  // namespace
