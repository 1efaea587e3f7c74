#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "CalcTestSupport.h"
#include "core/DoInit.h"

namespace {

constexpr double NO_TIME = 1000000;

struct PublishedPolar {
  const char* file;
  double ld;          // best glide ratio as published
  double vbest_kmh;   // at this speed
  double minsink;     // m/s
  double vmin_kmh;
};

class PublishedPolarTest : public PolarTest, public ::testing::WithParamInterface<PublishedPolar> {};

TEST_P(PublishedPolarTest, BestGlideAndMinimumSinkMatchThePublishedFigures) {
  const PublishedPolar& p = GetParam();
  ASSERT_TRUE(Load(zvtest::FixturePath(std::string("calc/") + p.file)));
  // The sink table steps by 0.5 m/s (1.8 km/h); a parabola through published
  // points is itself within a glide point or so of the brochure figure.
  EXPECT_NEAR(GlidePolar::bestld, p.ld, p.ld * 0.06);
  EXPECT_NEAR(GlidePolar::Vbestld() * 3.6, p.vbest_kmh, 2.0);
  EXPECT_NEAR(GlidePolar::minsink, p.minsink, 0.01);
  EXPECT_NEAR(GlidePolar::Vminsink() * 3.6, p.vmin_kmh, 2.0);
  // The effective polar at the file's mass passes through its points.
  EXPECT_NEAR(GlidePolar::SinkRate(p.vmin_kmh / 3.6), -p.minsink, 0.005);
}

INSTANTIATE_TEST_SUITE_P(Gliders, PublishedPolarTest,
                         ::testing::Values(PublishedPolar{"ask21.plr", 34, 90, 0.65, 67},
                                           PublishedPolar{"ka8.plr", 27, 73, 0.65, 60}));

TEST_F(PolarTest, BuiltInPolarHasItsStatedFigures) {
  UseBuiltIn();
  EXPECT_DOUBLE_EQ(GlidePolar::GetAUW(), 260 + 1 * BALLAST);
  EXPECT_NEAR(GlidePolar::minsink, 0.74, 0.01);
  EXPECT_NEAR(GlidePolar::Vminsink() * 3.6, 72, 0.01);
  EXPECT_NEAR(GlidePolar::bestld, 30, 0.5);
  EXPECT_NEAR(GlidePolar::Vbestld() * 3.6, 90, 0.01);
}

TEST_F(PolarTest, BallastKeepsTheGlideRatioAndRaisesTheSpeeds) {
  ASSERT_TRUE(Load(zvtest::FixturePath("calc/ask21.plr")));
  WEIGHTS[2] = 100;  // as if the two-seater carried water
  BALLAST = 0;
  GlidePolar::SetBallast();
  const double ld = GlidePolar::bestld, w0 = GlidePolar::GetAUW();
  const double a0 = GlidePolar::polar_a;
  BALLAST = 1;
  GlidePolar::SetBallast();
  EXPECT_DOUBLE_EQ(GlidePolar::BallastLitres, 100);
  EXPECT_NEAR(GlidePolar::bestld, ld, 0.3);
  // Speeds scale with the square root of the weight.
  EXPECT_NEAR(GlidePolar::polar_a, a0 * std::sqrt(w0 / GlidePolar::GetAUW()), 1e-12);
}

TEST_F(PolarTest, BugsDegradeAndAreClamped) {
  UseBuiltIn();
  const double ld = GlidePolar::bestld;
  BUGS = 0.2;
  GlidePolar::SetBallast();
  EXPECT_DOUBLE_EQ(BUGS, 0.5);
  EXPECT_NEAR(GlidePolar::bestld, ld * 0.5, 0.5);
}

TEST_F(PolarTest, ClimbingPolarStoresATinySink) {
  POLAR[0] = -0.05;
  POLAR[1] = 0.1;
  POLAR[2] = 0.5;  // lifts at every speed near zero
  WEIGHTS[0] = 0;
  WEIGHTS[1] = 1;  // unit mass: the stored polar is the effective one
  WEIGHTS[2] = 0;
  GlidePolar::SetBallast();
  EXPECT_DOUBLE_EQ(GlidePolar::_sinkratecache[8], -0.001);
  EXPECT_GT(GlidePolar::bestld, 0);
}

TEST_F(PolarTest, SafetySpeedLimitsTheTable) {
  UseBuiltIn();
  struct { double set, stored; unsigned index; } cases[] = {
      {0, 99, 198}, {100, 99, 198}, {3.2, 3.2, 8}, {55.556, 55.556, 111}, {99.9, 99.9, 200}};
  for (const auto& c : cases) {
    SAFTEYSPEED = c.set;
    GlidePolar::SetBallast();
    EXPECT_DOUBLE_EQ(SAFTEYSPEED, c.stored) << c.set;
    EXPECT_EQ(iSAFETYSPEED, c.index) << c.set;
  }
}

TEST_F(PolarTest, TiesGoToTheHigherSpeed) {
  // sink = -1 m/s at every speed: the best ratio and the minimum sink tie
  // everywhere, and the highest speed wins both.
  POLAR[0] = 0;
  POLAR[1] = 0;
  POLAR[2] = -1;
  WEIGHTS[0] = 0;
  WEIGHTS[1] = 1;
  WEIGHTS[2] = 0;
  GlidePolar::SetBallast();
  EXPECT_EQ(GlidePolar::_Vminsink, 200u);
  EXPECT_EQ(GlidePolar::_Vbestld, 200u);
}

TEST_F(PolarTest, SpeedToFlyStaysBetweenMinimumSinkAndSafetySpeed) {
  UseBuiltIn();
  // Still air at MacCready 0: the best-glide speed.
  EXPECT_NEAR(GlidePolar::STF(0, 0, 0), GlidePolar::Vbestld(), 0.5);
  // Strong lift: never slower than minimum sink.
  EXPECT_DOUBLE_EQ(GlidePolar::STF(0, 5, 0), GlidePolar::Vminsink());
  // Huge MacCready or sink: capped at the safety speed.
  SAFTEYSPEED = 40;
  GlidePolar::SetBallast();
  EXPECT_DOUBLE_EQ(GlidePolar::STF(10, -8, 0), 40);
  // A faster speed to fly for a higher MacCready.
  EXPECT_GT(GlidePolar::STF(2, 0, 0), GlidePolar::STF(1, 0, 0));
}

TEST_F(PolarTest, EquMCIsTheInverseOfTheSpeedToFly) {
  UseBuiltIn();
  const double v = GlidePolar::STF(1.5, 0, 0);
  EXPECT_NEAR(GlidePolar::EquMC(v), 1.5, 1e-9);
  EXPECT_DOUBLE_EQ(GlidePolar::EquMC(0.5), -1);
  EXPECT_DOUBLE_EQ(GlidePolar::EquMC(71), -1);
}

TEST_F(PolarTest, SpeedForSlopeIsTheTangentPoint) {
  UseBuiltIn();
  const double v = GlidePolar::FindSpeedForSlope(GlidePolar::bestld);
  EXPECT_NEAR(v, GlidePolar::Vbestld(), 0.5);
  EXPECT_DOUBLE_EQ(GlidePolar::FindSpeedForSlope(0), GlidePolar::Vminsink());
}

TEST_F(PolarTest, SinkRateFastClampsToTheTable) {
  UseBuiltIn();
  EXPECT_DOUBLE_EQ(GlidePolar::SinkRateFast(0, 0), GlidePolar::_sinkratecache[8]);
  EXPECT_DOUBLE_EQ(GlidePolar::SinkRateFast(1, 200), GlidePolar::_sinkratecache[iSAFETYSPEED] - 1);
  EXPECT_DOUBLE_EQ(GlidePolar::SinkRateFast(0, 20.2), GlidePolar::_sinkratecache[40]);
}

class MacCreadyTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    UseBuiltIn();
  }
  double FinalGlide(double mc, double dist, double wind, double windFrom, double* ttg = nullptr,
                    double* v = nullptr) {
    double t = 0, vv = 0;
    const double h =
        GlidePolar::MacCreadyAltitude(mc, dist, 0, wind, windFrom, nullptr, &vv, true, &t, NO_TIME, 1);
    if (ttg) *ttg = t;
    if (v) *v = vv;
    return h;
  }
};

TEST_F(MacCreadyTest, StillAirFinalGlideUsesTheBestGlide) {
  double ttg = 0, v = 0;
  const double h = FinalGlide(0, 30000, 0, 0, &ttg, &v);
  EXPECT_NEAR(h, 30000 / GlidePolar::bestld, 2);
  EXPECT_DOUBLE_EQ(v, GlidePolar::Vbestld());
  EXPECT_NEAR(ttg, 30000 / v, 1);
}

TEST_F(MacCreadyTest, HeadWindNeedsMoreAndTailWindLess) {
  const double calm = FinalGlide(0, 20000, 0, 0);
  EXPECT_GT(FinalGlide(0, 20000, 8, 0), calm);    // wind from the bearing flown
  EXPECT_LT(FinalGlide(0, 20000, 8, 180), calm);  // wind from behind
}

TEST_F(MacCreadyTest, DistanceZeroIsOneMetre) {
  EXPECT_DOUBLE_EQ(FinalGlide(1, 0, 3, 30), FinalGlide(1, 1, 3, 30));
}

TEST_F(MacCreadyTest, HeadWindStrongerThanEverySpeedIsUnreachable) {
  double ttg = 0;
  EXPECT_DOUBLE_EQ(FinalGlide(0, 5000, 120, 0, &ttg), 0);
  EXPECT_GE(ttg, 900000);
}

TEST_F(MacCreadyTest, StrongTailWindStillFindsTheSlowSpeeds) {
  // A paraglider in a tail wind of 12 m/s, faster than all its slow speeds.
  UseParagliderPolar();
  double ttg = 0, v = 0;
  const double tail = FinalGlide(0, 10000, 12, 180, &ttg, &v);
  const double calm = FinalGlide(0, 10000, 0, 0);
  EXPECT_GT(tail, 0);
  EXPECT_LT(tail, calm * 0.7);
  EXPECT_LT(ttg, 900000);
  // With the wind behind, a speed slower than the wind goes farthest.
  EXPECT_LT(v, 12);
  EXPECT_LT(v, GlidePolar::Vbestld());
}

TEST_F(MacCreadyTest, MacCreadyZeroCruiseIsAFinalGlide) {
  double t1 = 0, t2 = 0;
  const double cruise = GlidePolar::MacCreadyAltitude(0, 12000, 90, 4, 200, nullptr, nullptr, false, &t1, 0, 1);
  const double fg = GlidePolar::MacCreadyAltitude_heightadjust(0, 12000, 90, 4, 200, nullptr, nullptr, true,
                                                               &t2, NO_TIME, 1);
  EXPECT_DOUBLE_EQ(cruise, fg);
  EXPECT_DOUBLE_EQ(t1, t2);
}

// Below the glide path the height required is the final glide's at the
// MacCready setting in the wind; only the time adds the climbs. A paraglider
// at MacCready 0.5 in a head wind close to its climb-and-cruise ground speed
// needed tens of kilometres of height when the shortfall was priced as cruise.
TEST_F(MacCreadyTest, BelowTheGlidePathTheHeightIsTheFinalGlides) {
  struct Case {
    const char* what;
    double polar[3], weights[2], safety;
    double mc, distance, headWind, aboveShare;  // share of the final-glide height above the target
    bool finalGlide;
  };
  const Case cases[] = {
      {"paraglider, no height", {-0.0264, 0.46, -3.06}, {0, 1}, 15, 0.5, 19800, 2.8, 0, true},
      {"paraglider, some height", {-0.0264, 0.46, -3.06}, {0, 1}, 15, 0.5, 19800, 2.8, 0.3, true},
      {"paraglider cruising", {-0.0264, 0.46, -3.06}, {0, 1}, 15, 0.5, 19800, 2.5, 0, false},
      {"glider, head wind", {-0.0449, 0.0918, -0.0791}, {300, 100}, 70, 2, 60000, 12, 0.5, true},
      {"glider, calm", {-0.0449, 0.0918, -0.0791}, {300, 100}, 70, 1.5, 60000, 0, 0.8, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::copy(k.polar, k.polar + 3, POLAR);
    WEIGHTS[0] = k.weights[0];
    WEIGHTS[1] = k.weights[1];
    WEIGHTS[2] = 0;
    SAFTEYSPEED = k.safety;
    GlidePolar::SetBallast();
    const double glide = PolarFinalGlide(k.mc, k.distance, 0, k.headWind, 0);
    ASSERT_GT(glide, 0);
    double glideTime = 0, t = 0;
    const double pure = FinalGlide(k.mc, k.distance, k.headWind, 0, &glideTime);
    const double h = GlidePolar::MacCreadyAltitude(k.mc, k.distance, 0, k.headWind, 0, nullptr, nullptr,
                                                   k.finalGlide, &t, k.aboveShare * glide, 1);
    EXPECT_NEAR(h, glide, glide * 0.02);
    EXPECT_DOUBLE_EQ(h, pure);
    // The climbs take time; they are reachable here.
    EXPECT_GT(t, glideTime);
    EXPECT_LT(t, 900000);
  }
}

TEST_F(MacCreadyTest, PolarChangeForgetsTheCachedHeights) {
  const double before = FinalGlide(1, 25000, 5, 40);
  EXPECT_DOUBLE_EQ(FinalGlide(1, 25000, 5, 40), before);  // served from the cache
  BUGS = 0.7;
  GlidePolar::SetBallast();
  EXPECT_GT(FinalGlide(1, 25000, 5, 40), before * 1.3);
}

TEST_F(MacCreadyTest, CruiseTakesLongerAtLowMacCready) {
  double t1 = 0, t2 = 0;
  GlidePolar::MacCreadyAltitude(1, 50000, 0, 0, 0, nullptr, nullptr, false, &t1, 0, 1);
  GlidePolar::MacCreadyAltitude(3, 50000, 0, 0, 0, nullptr, nullptr, false, &t2, 0, 1);
  EXPECT_GT(t1, t2);
}

TEST_F(MacCreadyTest, SpeedNeverAboveSafetySpeed) {
  SAFTEYSPEED = 30;
  GlidePolar::SetBallast();
  double v = 0;
  FinalGlide(10, 20000, 20, 0, nullptr, &v);
  EXPECT_LE(v, 30);
}

}  // namespace

namespace {

TEST_F(MacCreadyTest, ThreadsAskingAtOnceGetTheirOwnAnswers) {
  // Different winds and bearings from two threads (more than the cache
  // holds): each answer must be the one computed alone.
  struct Ask { double bearing, wind, windFrom, expected; };
  std::vector<Ask> asks;
  for (int i = 0; i < 200; ++i) {
    Ask a{double(i * 7 % 360), double(i % 15), double(i * 13 % 360), 0};
    a.expected = GlidePolar::MacCreadyAltitude(1, 30000 + i, a.bearing, a.wind, a.windFrom, nullptr, nullptr,
                                               true, nullptr, 200, 1);
    asks.push_back(a);
  }
  std::atomic<int> wrong{0};
  auto worker = [&](int offset) {
    for (int round = 0; round < 20; ++round)
      for (size_t k = 0; k < asks.size(); ++k) {
        const size_t i = (k + offset) % asks.size();
        const Ask& a = asks[i];
        const double h = GlidePolar::MacCreadyAltitude(1, 30000 + double(i), a.bearing, a.wind, a.windFrom,
                                                       nullptr, nullptr, true, nullptr, 200, 1);
        if (h != a.expected) ++wrong;
      }
  };
  std::thread t1(worker, 0), t2(worker, 97), t3(worker, 31), t4(worker, 150);
  t1.join();
  t2.join();
  t3.join();
  t4.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
