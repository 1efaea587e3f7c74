// The zig-zag wind estimator: straight legs scripted in a known wind, the
// holds that keep it from sampling or releasing, and a real flight whose
// recorder logged its airspeed, ground speed, track and its own wind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "IgcFlight.h"
#include "calc/WindEKF.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "lib/math/SineTable.h"
#include "support/TestSupport.h"

namespace {

class WindEKFTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitSineTable();
    ResetWindKalmanState();
    beats_ = ZVHearthBeats;
    ZVHearthBeats = 1000;
    basic_.AirspeedAvailable = true;
    calc_.Flying = true;
  }
  void TearDown() override {
    ResetWindKalmanState();
    ZVHearthBeats = beats_;
  }

  // One second of straight flight on an air heading at a true airspeed in a
  // wind (speed, from); true when an estimate is released.
  bool Fly(double heading, double tas, double windSpeed, double windFrom) {
    time_ += 1;
    ZVHearthBeats += 2;
    const double north = tas * std::cos(heading * DEG_TO_RAD) - windSpeed * std::cos(windFrom * DEG_TO_RAD);
    const double east = tas * std::sin(heading * DEG_TO_RAD) - windSpeed * std::sin(windFrom * DEG_TO_RAD);
    basic_.Time = time_;
    basic_.TrueAirspeed = tas;
    basic_.Speed = std::hypot(north, east);
    basic_.TrackBearing = AngleLimit360(std::atan2(east, north) * RAD_TO_DEG);
    return WindKalmanUpdate(&basic_, &calc_, &speed_, &bearing_);
  }

  // The airspeed wanders a little, as a real one does (an unchanged airspeed
  // is no new sample).
  double Tas() const { return 25 + 1.5 * std::sin(time_ / 13.0); }

  NMEA_INFO basic_;
  DERIVED_INFO calc_;
  double time_ = 40000;
  double speed_ = -1, bearing_ = -1;
  unsigned beats_ = 0;
};

// Legs of 20 s on headings 37 degrees apart: no estimate until enough samples
// cover enough directions, then winds within 0.5 m/s of the true one.
TEST_F(WindEKFTest, StraightLegsConverge) {
  // A strong wind takes longer to settle: its first releases are allowed
  // 1 m/s.
  struct Case {
    double speed, from, firstTolerance;
  } cases[] = {{8, 300, 0.5}, {4, 45, 0.5}, {12, 180, 1}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.speed << " m/s from " << k.from);
    ResetWindKalmanState();
    int releases = 0, samples = 0;
    double last = -1;
    for (int leg = 0; leg < 60; ++leg) {
      for (int s = 0; s < 20; ++s) {
        ++samples;
        if (!Fly(leg * 37.0, Tas(), k.speed, k.from)) continue;
        ++releases;
        EXPECT_GT(samples, 200);
        EXPECT_NEAR(speed_, k.speed, k.firstTolerance) << "sample " << samples;
        EXPECT_LT(std::fabs(AngleLimit180(bearing_ - k.from)), 5) << "sample " << samples;
        last = speed_;
      }
    }
    EXPECT_GT(releases, 10);
    EXPECT_NEAR(last, k.speed, 0.5);
  }
}

// One straight line covers one sector: nothing is released in 1000 samples.
TEST_F(WindEKFTest, OneStraightLineNeverReleases) {
  for (int s = 0; s < 1000; ++s) ASSERT_FALSE(Fly(75, Tas(), 8, 300)) << s;
}

// A track of exactly 360 is north, the first sector: legs flown due north in
// a wind from the south still converge.
TEST_F(WindEKFTest, TrackOf360IsNorth) {
  int releases = 0;
  for (int leg = 0; leg < 60; ++leg) {
    for (int s = 0; s < 20; ++s) {
      const bool north = leg % 4 == 0;
      const bool released = north ? ([&] {
        time_ += 1;
        ZVHearthBeats += 2;
        basic_.Time = time_;
        basic_.TrueAirspeed = Tas();
        basic_.Speed = basic_.TrueAirspeed + 6;
        basic_.TrackBearing = 360;
        return WindKalmanUpdate(&basic_, &calc_, &speed_, &bearing_);
      })()
                                  : Fly(leg * 37.0, Tas(), 6, 180);
      if (!released) continue;
      ++releases;
      EXPECT_NEAR(speed_, 6, 0.5);
    }
  }
  EXPECT_GT(releases, 0);
}

// A turn faster than 18 degrees a second keeps samples out for 3 s: the
// filter's state does not move until then.
TEST_F(WindEKFTest, FastTurnHoldsSamplingFor3Seconds) {
  Fly(0, Tas(), 8, 300);
  calc_.TurnRate = 20;
  Fly(30, Tas(), 8, 300);
  calc_.TurnRate = 0;
  float before[3];
  std::copy(EKWIND.X, EKWIND.X + 3, before);
  Fly(60, Tas(), 8, 300);
  Fly(90, Tas(), 8, 300);
  EXPECT_TRUE(std::equal(before, before + 3, EKWIND.X));
  Fly(120, Tas(), 8, 300);
  EXPECT_FALSE(std::equal(before, before + 3, EKWIND.X));
}

// After circling nothing is released for 20 heart beats (10 s), though the
// samples go on; releases came every 10 samples before.
TEST_F(WindEKFTest, NoReleaseFor10SecondsAfterCircling) {
  double lastBefore = 0, lastCircling = 0, firstAfter = 0;
  for (int leg = 0; leg < 60; ++leg) {
    for (int s = 0; s < 20; ++s) {
      calc_.Circling = leg == 45 && s < 5;
      if (calc_.Circling) lastCircling = time_ + 1;
      if (!Fly(leg * 37.0, Tas(), 8, 300)) continue;
      if (lastCircling == 0) lastBefore = time_;
      else if (firstAfter == 0) firstAfter = time_;
    }
  }
  ASSERT_GT(lastBefore, 0);
  ASSERT_GT(firstAfter, 0);
  EXPECT_LE(lastCircling - lastBefore, 10);
  EXPECT_GE(firstAfter - lastCircling, 10);
}

TEST_F(WindEKFTest, LandingStartsAgain) {
  for (int leg = 0; leg < 40; ++leg)
    for (int s = 0; s < 20; ++s) Fly(leg * 37.0, Tas(), 8, 300);
  calc_.Flying = false;
  EXPECT_FALSE(Fly(0, Tas(), 8, 300));
  EXPECT_FLOAT_EQ(EKWIND.X[0], 0);
  EXPECT_FLOAT_EQ(EKWIND.X[2], 1);
  calc_.Flying = true;
  // A fresh start: again 200 samples before anything.
  for (int s = 0; s < 200; ++s) ASSERT_FALSE(Fly((s / 20) * 37.0, Tas(), 8, 300));
}

TEST_F(WindEKFTest, UnchangedAirspeedIsNoSample) {
  // Every sample with the same airspeed after the first is skipped: the count
  // never reaches a release.
  for (int leg = 0; leg < 80; ++leg)
    for (int s = 0; s < 20; ++s) ASSERT_FALSE(Fly(leg * 37.0, 25, 8, 300));
}

// The recorder's airspeed, ground speed and true track fed as instrument
// fixes at their own 4 s spacing: every released wind lies within 2 m/s and
// 25 degrees of the wind the recorder logged over the half hour before.
TEST_F(WindEKFTest, RealFlightMatchesRecordedWind) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/igcparser__1G_77fv6m71.igc");
  const zvtest::IgcFlight flight = zvtest::ReadIgcFlight(path);
  ASSERT_GT(flight.winds.size(), 50u);

  double lastTime = 0, lastTrack = 0;
  int releases = 0;
  for (const zvtest::IgcFix& f : flight.fixes) {
    if (f.tas < 0 || f.gs < 0 || f.track < 0) continue;
    const double dt = f.time - lastTime;
    if (lastTime > 0) {
      if (dt <= 0) continue;
      ZVHearthBeats += unsigned(2 * dt);
      calc_.TurnRate = AngleLimit180(f.track - lastTrack) / dt;
    }
    lastTime = f.time;
    lastTrack = f.track;
    calc_.Flying = f.gs > 15;
    calc_.Circling = std::fabs(calc_.TurnRate) > 4;
    basic_.Time = f.time;
    basic_.TrueAirspeed = f.tas;
    basic_.Speed = f.gs;
    basic_.TrackBearing = f.track;
    if (!WindKalmanUpdate(&basic_, &calc_, &speed_, &bearing_)) continue;
    ++releases;
    zvtest::IgcWind w;
    ASSERT_TRUE(flight.MeanWind(f.time - 1800, f.time, &w));
    EXPECT_NEAR(speed_, w.speed, 2) << "at " << f.time;
    EXPECT_LT(std::fabs(AngleLimit180(bearing_ - w.from)), 25) << "at " << f.time;
  }
  EXPECT_GT(releases, 3);
}

}  // namespace
