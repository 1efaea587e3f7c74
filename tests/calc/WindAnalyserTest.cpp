// The circling wind analyser and the wind store: circles flown in a known
// wind with dense and sparse fixes, the store's weighting, replacement and
// pilot override, and a real recording with a fix every 4 s against the
// recorder's own wind.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

#include "IgcFlight.h"
#include "calc/WindAnalyser.h"
#include "calc/WindStore.h"
#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "support/TestSupport.h"

namespace {

struct Circling {
  double airspeed = 25;     // m/s
  double circleTime = 30;   // s per air circle
  double spacing = 1;       // s between fixes
  double windSpeed = 7;     // m/s
  double windFrom = 250;    // degrees
  double startHeading = 0;  // degrees
  bool left = false;
  // Each fix's velocity the mean since the fix before, as from positions.
  bool averaged = false;
  // Uniform noise of up to this much on each fix's speed and track.
  double speedNoise = 0;  // m/s
  double trackNoise = 0;  // degrees
};

// Flies the glider round and round in the wind, feeding every fix to the
// analyser; after each fix, calls after().
class CirclingFlight {
public:
  explicit CirclingFlight(const Circling& c) : c_(c), random_(7) {
    basic_.Altitude = 1200;
    calc_.Circling = true;
    analyser_.slot_newFlightMode(&basic_, &calc_, c_.left, 0);
  }

  template <typename After>
  void Fly(double seconds, After after) {
    const double end = elapsed_ + seconds;
    while (elapsed_ < end) {
      const double rate = 360 / c_.circleTime * (c_.left ? -1 : 1);
      const double from = c_.windFrom * DEG_TO_RAD;
      // The air velocity now, or its mean over the time since the last fix.
      const int steps = c_.averaged && elapsed_ > 0 ? 100 : 1;
      double north = 0, east = 0;
      for (int k = 0; k < steps; ++k) {
        const double t = elapsed_ - (steps > 1 ? c_.spacing * (k + 0.5) / steps : 0);
        const double heading = (c_.startHeading + rate * t) * DEG_TO_RAD;
        north += c_.airspeed * std::cos(heading) / steps;
        east += c_.airspeed * std::sin(heading) / steps;
      }
      north -= c_.windSpeed * std::cos(from);
      east -= c_.windSpeed * std::sin(from);
      basic_.Time = 36000 + elapsed_;
      basic_.Speed = std::hypot(north, east) + c_.speedNoise * Noise();
      basic_.TrackBearing = AngleLimit360(std::atan2(east, north) * RAD_TO_DEG + c_.trackNoise * Noise());
      analyser_.slot_newSample(&basic_, &calc_);
      after();
      elapsed_ += c_.spacing;
    }
  }
  void Fly(double seconds) {
    Fly(seconds, [] {});
  }

  const WindMeasurementList& list() const { return analyser_.windstore.list(); }
  WindAnalyser& analyser() { return analyser_; }
  NMEA_INFO& basic() { return basic_; }
  DERIVED_INFO& calc() { return calc_; }

private:
  // Uniform in -1..1, the same on every machine.
  double Noise() { return 2.0 * (random_() - random_.min()) / (random_.max() - random_.min()) - 1; }

  Circling c_;
  std::mt19937 random_;
  WindAnalyser analyser_;
  NMEA_INFO basic_;
  DERIVED_INFO calc_;
  double elapsed_ = 0;
};

double BearingError(double a, double b) { return std::fabs(AngleLimit180(a - b)); }

// Circles from several start headings, both ways round: the first circle of
// a climb rates at most 3, the second at most 4, and clean circles rate near
// those caps wherever they began; after the third, the wind is within 0.5 m/s
// and one fix's turn.
TEST(WindAnalyserTest, CirclesInKnownWindGiveRisingQualityWhereverTheyStart) {
  for (double start = 0; start < 360; start += 17) {
    for (const bool left : {false, true}) {
      SCOPED_TRACE(testing::Message() << "start " << start << (left ? " left" : " right"));
      Circling c;
      c.startHeading = start;
      c.left = left;
      CirclingFlight flight(c);
      for (int s = 0; s < 150 && flight.list().nummeasurementlist < 3; ++s) flight.Fly(1);
      ASSERT_EQ(flight.list().nummeasurementlist, 3);
      const int q1 = flight.list().measurementlist[0]->quality;
      const int q2 = flight.list().measurementlist[1]->quality;
      const int q3 = flight.list().measurementlist[2]->quality;
      EXPECT_TRUE(q1 == 2 || q1 == 3) << q1;
      EXPECT_TRUE(q2 == 3 || q2 == 4) << q2;
      EXPECT_GE(q3, 4);
      EXPECT_NEAR(flight.calc().WindSpeed, 7, 0.5);
      EXPECT_LT(BearingError(flight.calc().WindBearing, 250), 12);
    }
  }
}

// 25 m/s in 30 s circles at 1 Hz, 7 m/s from 250 degrees: each circle gives
// a measurement, and after the third the wind is within 0.5 m/s and 5 degrees.
TEST(WindAnalyserTest, ThirdCirclePublishesTheWind) {
  Circling c;
  CirclingFlight flight(c);
  int circles = 0;
  flight.Fly(3 * 30 + 2, [&] { circles = flight.list().nummeasurementlist; });
  ASSERT_EQ(circles, 3);
  EXPECT_NEAR(flight.calc().WindSpeed, 7, 0.5);
  EXPECT_LT(BearingError(flight.calc().WindBearing, 250), 5);
}

// Fixes 2 to 5 s apart, as many loggers give them, in 20 to 30 s circles:
// nearly every circle gives a measurement (the turn past a full circle is
// not carried over, so five flown are four or five counted), the first of a
// climb rated at most 3, and after five circles the wind is near the true one. Velocities
// taken from positions (averaged between fixes) and noisy ones too; 2 s is
// still read from the fastest sample.
TEST(WindAnalyserTest, SparseFixesGiveTheWind) {
  struct Case {
    const char* name;
    double circleTime, spacing;
    bool averaged;
    double speedNoise, trackNoise;
    int minMeasurements;
    double speedTolerance, bearingTolerance;
  } cases[] = {
      {"2 s, 30 s circles", 30, 2, false, 0, 0, 4, 0.5, 12},
      {"3 s, 30 s circles", 30, 3, false, 0, 0, 4, 0.2, 2},
      {"4 s, 28 s circles", 28, 4, false, 0, 0, 4, 0.2, 2},
      {"4 s, 20 s circles", 20, 4, false, 0, 0, 4, 0.2, 2},
      {"5 s, 30 s circles", 30, 5, false, 0, 0, 4, 0.2, 2},
      {"4 s, from positions", 28, 4, true, 0, 0, 4, 0.2, 2},
      {"4 s, noisy", 28, 4, true, 0.5, 3, 3, 0.7, 6},
  };
  for (const Case& k : cases) {
    for (double start = 0; start < 360; start += 45) {
      SCOPED_TRACE(testing::Message() << k.name << " start " << start);
      Circling c;
      c.circleTime = k.circleTime;
      c.spacing = k.spacing;
      c.startHeading = start;
      c.left = int(start) % 90 == 0;
      c.averaged = k.averaged;
      c.speedNoise = k.speedNoise;
      c.trackNoise = k.trackNoise;
      CirclingFlight flight(c);
      flight.Fly(5 * k.circleTime + k.spacing);
      const WindMeasurementList& list = flight.list();
      EXPECT_GE(list.nummeasurementlist, k.minMeasurements);
      EXPECT_LE(list.nummeasurementlist, 5);
      if (list.nummeasurementlist == 0) continue;
      EXPECT_LE(list.measurementlist[0]->quality, 3);
      if (k.speedNoise == 0) {
        for (int i = 2; i < list.nummeasurementlist; ++i) EXPECT_GE(list.measurementlist[i]->quality, 4) << i;
      }
      EXPECT_NEAR(flight.calc().WindSpeed, 7, k.speedTolerance);
      EXPECT_LT(BearingError(flight.calc().WindBearing, 250), k.bearingTolerance);
    }
  }
}

// A circle that takes too long, fixes too far apart, a wind above what the
// analyser accepts: no measurement, the record's wind stays as it was.
TEST(WindAnalyserTest, CirclesThatGiveNoWind) {
  struct Case {
    const char* name;
    double airspeed, circleTime, spacing, windSpeed;
  } cases[] = {
      {"55 s circles", 25, 55, 1, 7},
      {"10 s between fixes: 3 in a circle", 25, 30, 10, 7},
      {"32 m/s wind", 45, 30, 1, 32},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Circling c;
    c.airspeed = k.airspeed;
    c.circleTime = k.circleTime;
    c.spacing = k.spacing;
    c.windSpeed = k.windSpeed;
    CirclingFlight flight(c);
    flight.calc().WindSpeed = 1.5;
    flight.calc().WindBearing = 10;
    flight.Fly(5 * k.circleTime);
    EXPECT_EQ(flight.list().nummeasurementlist, 0);
    EXPECT_EQ(flight.calc().WindSpeed, 1.5);
    EXPECT_EQ(flight.calc().WindBearing, 10);
  }
}

// Sampling stops with the cruise and starts afresh with the next climb: the
// first circle of the new climb is a first circle again.
TEST(WindAnalyserTest, NewClimbCountsCirclesAgain) {
  Circling c;
  CirclingFlight flight(c);
  flight.Fly(65);
  ASSERT_EQ(flight.list().nummeasurementlist, 2);
  flight.calc().Circling = false;
  flight.analyser().slot_newFlightMode(&flight.basic(), &flight.calc(), false, 0);
  flight.Fly(60);
  EXPECT_EQ(flight.list().nummeasurementlist, 2);
  flight.calc().Circling = true;
  flight.analyser().slot_newFlightMode(&flight.basic(), &flight.calc(), false, 0);
  flight.Fly(35);
  ASSERT_EQ(flight.list().nummeasurementlist, 3);
  EXPECT_EQ(flight.list().measurementlist[2]->quality, 3);
}

// --- The wind store ---------------------------------------------------------

Vector Wind(double speed, double from) {
  return Vector{speed * std::cos(from * DEG_TO_RAD), speed * std::sin(from * DEG_TO_RAD)};
}

// Which measurements the store weighs: within 1000 m and an hour, a younger
// pilot's wind alone until a younger measurement of another quality.
TEST(WindStoreTest, WeightsAltitudeAgeAndOverride) {
  struct M {
    double time, altitude;
    int quality;
    Vector v;
  };
  struct Case {
    const char* name;
    std::vector<M> list;
    double time, altitude;
    bool found;
    Vector wind;
  } cases[] = {
      {"one measurement", {{1000, 500, 3, {2, 4}}}, 1000, 500, true, {2, 4}},
      {"1000 m above", {{1000, 500, 3, {2, 4}}}, 1000, 1500, false, {}},
      {"900 m above", {{1000, 500, 3, {2, 4}}}, 1000, 1400, true, {2, 4}},
      {"an hour old", {{1000, 500, 3, {2, 4}}}, 4600, 500, false, {}},
      {"equal weights average", {{1000, 500, 5, {2, 0}}, {1000, 500, 5, {4, 2}}}, 1000, 500, true, {3, 1}},
      // Quality weights 100 and 20.
      {"quality weighs", {{1000, 500, 5, {4, 0}}, {1000, 500, 1, {-8, 0}}}, 1000, 500, true, {2, 0}},
      {"pilot's wind overrides older ones", {{1000, 500, 5, {4, 0}}, {1010, 500, 6, {0, 3}}}, 1010, 500, true, {0, 3}},
      {"younger measurement ends the override",
       {{1000, 500, 5, {4, 0}}, {1010, 500, 6, {0, 3}}, {1020, 500, 2, {1, 1}}},
       1020,
       500,
       true,
       {1, 1}},
      {"older pilot's wind is one among others",
       {{1010, 500, 5, {4, 0}}, {1000, 500, 6, {4, 0}}},
       1010,
       500,
       true,
       {4, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WindMeasurementList list;
    for (const M& m : k.list) list.addMeasurement(m.time, m.v, m.altitude, m.quality);
    bool found = !k.found;
    const Vector w = list.getWind(k.time, k.altitude, &found);
    EXPECT_EQ(found, k.found);
    if (!k.found) continue;
    EXPECT_NEAR(w.x, k.wind.x, 1e-9);
    EXPECT_NEAR(w.y, k.wind.y, 1e-9);
  }
}

// The weight falls with height difference and age: a measurement 500 m away
// or 10 minutes old counts less than one here and now.
TEST(WindStoreTest, NearerAndNewerWeighMore) {
  WindMeasurementList list;
  list.addMeasurement(1000, Vector{10, 0}, 500, 5);
  list.addMeasurement(1000, Vector{0, 0}, 1000, 5);
  bool found;
  Vector w = list.getWind(1000, 500, &found);
  ASSERT_TRUE(found);
  // Altitude weights 100 and round((2 / 1.25 - 1) * 100) = 60.
  EXPECT_NEAR(w.x, 10 * 100.0 / 160, 1e-9);

  WindMeasurementList aged;
  aged.addMeasurement(1000, Vector{10, 0}, 500, 5);
  aged.addMeasurement(1600, Vector{0, 0}, 500, 5);
  w = aged.getWind(1600, 500, &found);
  ASSERT_TRUE(found);
  EXPECT_LT(w.x, 1);
}

// With 200 measurements the one of lowest quality and greatest age goes;
// quality counts ten minutes a step.
TEST(WindStoreTest, FullListReplacesLeastImportant) {
  struct Case {
    const char* name;
    int lowQualityAt;  // index of the single quality-1 entry, -1 for none
    int expectReplaced;
  } cases[] = {
      {"lowest quality goes first", 120, 120},
      {"oldest of equal quality goes", -1, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WindMeasurementList list;
    for (int i = 0; i < WindMeasurementList::MAX_MEASUREMENTS; ++i)
      list.addMeasurement(1000 + i, Vector{double(i), 0}, 500, i == k.lowQualityAt ? 1 : 5);
    ASSERT_EQ(list.nummeasurementlist, 200);
    list.addMeasurement(1300, Vector{-1, -1}, 500, 5);
    EXPECT_EQ(list.nummeasurementlist, 200);
    EXPECT_EQ(list.measurementlist[k.expectReplaced]->vector.x, -1);
    EXPECT_EQ(list.measurementlist[k.expectReplaced]->time, 1300);
  }
  // Quality counts ten minutes a step: of a quality-5 measurement and a
  // quality-4 one, the better one goes first only when it is more than ten
  // minutes older.
  struct Pair {
    double olderTime;
    int expect;
  } pairs[] = {{1700, 50}, {1300, 0}};
  for (const Pair& p : pairs) {
    WindMeasurementList list;
    list.addMeasurement(p.olderTime, Vector{1, 0}, 500, 5);
    for (int i = 1; i < WindMeasurementList::MAX_MEASUREMENTS; ++i)
      list.addMeasurement(2000, Vector{2, 0}, 500, i == 50 ? 4 : 5);
    EXPECT_EQ(list.getLeastImportantItem(2000), p.expect) << p.olderTime;
  }
}

// The store publishes into the record it is given; a pilot's wind overrides
// the circling winds, and winds of 30 m/s or more are never published.
TEST(WindStoreTest, PublishesAndRefusesStrongWinds) {
  WindStore store;
  NMEA_INFO basic;
  DERIVED_INFO calc;
  basic.Time = 1000;
  basic.Altitude = 800;
  store.slot_measurement(&basic, &calc, Wind(5, 270), 4);
  EXPECT_NEAR(calc.WindSpeed, 5, 1e-9);
  EXPECT_NEAR(calc.WindBearing, 270, 1e-9);

  basic.Time = 1010;
  store.slot_measurement(&basic, &calc, Wind(12, 90), 6);
  EXPECT_NEAR(calc.WindSpeed, 12, 1e-9);
  EXPECT_NEAR(calc.WindBearing, 90, 1e-9);

  const unsigned before = store.published();
  basic.Time = 1020;
  store.slot_measurement(&basic, &calc, Wind(35, 180), 6);
  EXPECT_EQ(store.published(), before);
  EXPECT_NEAR(calc.WindSpeed, 12, 1e-9);
}

// After a climb of more than 100 m the store publishes the wind stored for
// the new height again, and not before.
TEST(WindStoreTest, AltitudeChangeRepublishes) {
  WindStore store;
  NMEA_INFO basic;
  DERIVED_INFO calc;
  basic.Time = 1000;
  basic.Altitude = 800;
  store.slot_measurement(&basic, &calc, Wind(5, 270), 5);
  basic.Altitude = 1600;
  store.slot_measurement(&basic, &calc, Wind(15, 270), 5);
  store.slot_Altitude(&basic, &calc);

  basic.Altitude = 850;
  calc.WindSpeed = 0;
  store.slot_Altitude(&basic, &calc);
  // Far more of the lower wind: weights 100 against round((2 / 1.5625 - 1) * 100) = 28.
  EXPECT_NEAR(calc.WindSpeed, (5 * 100.0 + 15 * 28.0) / 128, 1e-9);
  calc.WindSpeed = 0;
  basic.Altitude = 900;
  store.slot_Altitude(&basic, &calc);
  EXPECT_EQ(calc.WindSpeed, 0);
}

// A real flight, its fixes 4 s apart, fed the recorder's own ground speed
// and track: the wind at the end of each climb of three circles or more is
// near the wind the recorder logged then.
TEST(WindAnalyserTest, RealFlightAtFourSecondsFollowsTheRecordersWind) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/igcparser__1G_77fv6m71.igc");
  const zvtest::IgcFlight flight = zvtest::ReadIgcFlight(path);
  ASSERT_GT(flight.fixes.size(), 3000u);
  ASSERT_GT(flight.winds.size(), 50u);

  auto analyser = std::make_unique<WindAnalyser>();
  NMEA_INFO basic;
  DERIVED_INFO calc;
  double lastTime = 0, lastTrack = 0, rate = 0, start = 0;
  int climbs = 0, near = 0;
  for (const zvtest::IgcFix& f : flight.fixes) {
    if (f.track < 0 || f.gs < 0) continue;
    const double dt = f.time - lastTime;
    if (lastTime > 0 && dt > 0) rate = 0.7 * rate + 0.3 * AngleLimit180(f.track - lastTrack) / dt;
    lastTime = f.time;
    lastTrack = f.track;
    basic.Time = f.time;
    basic.Latitude = f.latitude;
    basic.Longitude = f.longitude;
    basic.Altitude = f.gpsAltitude;
    basic.Speed = f.gs;
    basic.TrackBearing = f.track;
    const bool circling = std::fabs(rate) > 4 && f.gs > 10;
    if (circling != calc.Circling) {
      calc.Circling = circling;
      analyser->slot_newFlightMode(&basic, &calc, rate < 0, 0);
      if (circling) {
        start = f.time;
      } else if (f.time - start >= 90) {
        zvtest::IgcWind w;
        if (!flight.MeanWind(start - 300, f.time + 300, &w)) continue;
        ++climbs;
        const Vector ours = Wind(calc.WindSpeed, calc.WindBearing);
        const Vector logged = Wind(w.speed, w.from);
        near += std::hypot(ours.x - logged.x, ours.y - logged.y) < 1.5;
      }
    }
    if (calc.Circling) analyser->slot_newSample(&basic, &calc);
    analyser->slot_Altitude(&basic, &calc);
  }
  EXPECT_GT(climbs, 10);
  EXPECT_GE(near, 0.9 * climbs);
}

}  // namespace

TEST(WindVector, MagnitudeAndDirectionDifference) {
  EXPECT_DOUBLE_EQ(Magnitude({3, 4}), 5.0);
  EXPECT_DOUBLE_EQ(Magnitude({0, 0}), 0.0);
  EXPECT_DOUBLE_EQ(Magnitude({-6, -8}), 10.0);
  struct Case {
    Vector a, b;
    double degrees;
  } cases[] = {
      {{0, 1}, {1, 0}, 90},     // east less north
      {{1, 0}, {0, 1}, -90},
      {{1, 1}, {1, 1}, 0},
      {{-1, 0.1763}, {-1, -0.1763}, -20},  // 170 less -170 folds across south
      {{-1, -0.1763}, {-1, 0.1763}, 20},
      {{0, -1}, {0, 1}, -180},  // opposite: at the fold
  };
  for (const Case& c : cases) {
    const double d = angleDiff(c.a, c.b);
    EXPECT_NEAR(std::fabs(d), std::fabs(c.degrees), 0.01) << c.degrees;
    if (std::fabs(c.degrees) < 179) {
      EXPECT_NEAR(d, c.degrees, 0.01);
    }
    EXPECT_GE(d, -180.0);
    EXPECT_LE(d, 180.0);
  }
}
