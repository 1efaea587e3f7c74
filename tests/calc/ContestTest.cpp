// The contest optimiser on flights made by hand: a closed triangle of 100,
// 100 and 110 km and a straight 150 km out-and-return, the predicted kinds,
// the limits of the solvers and the locks they write under.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "ContestTestSupport.h"
#include "core/NMEAInfo.h"

namespace {

using namespace contesttest;
using T = CContestMgr;

// A few metres per leg: the results measure chords, the legs are geodesics.
constexpr double kPerLeg = 5;

Vertex Toward(const Vertex& from, double bearing, double metres) {
  Vertex v;
  FindLatitudeLongitude(from.lat, from.lon, bearing, metres, &v.lat, &v.lon);
  return v;
}

std::vector<T::CResult> AllResults() {
  std::vector<T::CResult> all;
  for (int k = 0; k < T::TYPE_NUM; ++k) all.push_back(T::Instance().Result(T::TType(k)));
  return all;
}

void ExpectSameResults(const std::vector<T::CResult>& a, const std::vector<T::CResult>& b, unsigned shift) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    SCOPED_TRACE(T::TypeToString(T::TType(k)));
    EXPECT_EQ(a[k]._type, b[k]._type);
    EXPECT_EQ(a[k]._predicted, b[k]._predicted);
    EXPECT_EQ(a[k]._distance, b[k]._distance);
    EXPECT_FLOAT_EQ(a[k]._score, b[k]._score);
    EXPECT_EQ(a[k]._duration, b[k]._duration);
    EXPECT_FLOAT_EQ(a[k]._speed, b[k]._speed);
    ASSERT_EQ(a[k]._pointArray.size(), b[k]._pointArray.size());
    for (size_t i = 0; i < a[k]._pointArray.size(); ++i) {
      EXPECT_EQ(a[k]._pointArray[i].Latitude(), b[k]._pointArray[i].Latitude());
      EXPECT_EQ(a[k]._pointArray[i].Time() + shift, b[k]._pointArray[i].Time());
    }
  }
}

struct HandFlight {
  const char* what;
  double classic, fai, league;  // m; fai 0: no FAI triangle
};

TEST_F(ContestTest, HandFlightsScoreTheirCoursesAcrossMidnightToo) {
  const Triangle t = TriangleNamed("classic");
  const Vertex start{46, 8};
  const Vertex turn = Toward(start, 45, 150000);
  struct Case {
    HandFlight expect;
    std::vector<Vertex> route;
  };
  const Case cases[] = {
      {{"triangle 100/100/110 km", t.Total(), t.Total(), 270000}, {t.v[0], t.v[1], t.v[2], t.v[0]}},
      {{"out and return 2 x 150 km", 300000, 0, 270000}, {start, turn, start}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect.what);
    std::vector<Fix> fixes = FlyThrough(c.route);
    StayAtFinish(fixes);
    ResetAtFirstStep();
    Feed(fixes);
    const std::vector<T::CResult> plain = AllResults();

    const T::CResult& classic = plain[T::TYPE_OLC_CLASSIC];
    EXPECT_NEAR(classic._distance, c.expect.classic, 3 * kPerLeg);
    EXPECT_LE(classic._distance, c.expect.classic);
    EXPECT_FLOAT_EQ(classic._score, classic._distance / 1000.0f);
    EXPECT_EQ(classic._duration, classic._pointArray.back().Time() - classic._pointArray.front().Time());
    EXPECT_NEAR(classic._speed, 30, 0.2);
    EXPECT_FALSE(classic._predicted);

    const T::CResult& fai = plain[T::TYPE_OLC_FAI];
    if (c.expect.fai > 0) {
      EXPECT_NEAR(fai._distance, c.expect.fai, 3 * kPerLeg);
      EXPECT_NEAR(fai._score, 93, 0.01);
      ASSERT_EQ(fai._pointArray.size(), 5u);
    } else {
      EXPECT_EQ(fai._type, T::TYPE_INVALID);
    }
    EXPECT_FLOAT_EQ(plain[T::TYPE_OLC_PLUS]._score, classic._score + fai._score);

    // The last 9000 s. The window's first point is a point of the 100-point
    // trace, so the course starts up to a spacing of it late.
    const T::CResult& league = plain[T::TYPE_OLC_LEAGUE];
    EXPECT_NEAR(league._distance, c.expect.league, 1000);
    EXPECT_LE(league._distance, c.expect.league);
    EXPECT_NEAR(league._score, 108, 0.4);
    EXPECT_FLOAT_EQ(league._score, league._distance / 1000.0f / 2.5f);
    EXPECT_LE(league._duration, 9000u);

    const T::CResult& tps = plain[T::TYPE_FAI_3_TPS];
    EXPECT_NEAR(tps._distance, c.expect.classic, 3 * kPerLeg);
    EXPECT_EQ(tps._pointArray.size(), 5u);
    EXPECT_EQ(tps._score, 0);
    // Back at the start already: predicting the return adds nothing.
    for (auto [p, a] : {std::pair{T::TYPE_OLC_CLASSIC_PREDICTED, T::TYPE_OLC_CLASSIC},
                        std::pair{T::TYPE_FAI_3_TPS_PREDICTED, T::TYPE_FAI_3_TPS},
                        std::pair{T::TYPE_OLC_FAI_PREDICTED, T::TYPE_OLC_FAI}}) {
      EXPECT_EQ(plain[p]._distance, plain[a]._distance) << T::TypeToString(p);
      EXPECT_EQ(plain[p]._type, plain[a]._type == T::TYPE_INVALID ? T::TYPE_INVALID : p);
    }

    // The same flight starting at 22:13:20, its times as the day's (a
    // receiver without a date, a replay) or counting on: the same results,
    // the times after midnight counted on.
    for (bool wrap : {true, false}) {
      SCOPED_TRACE(wrap ? "times of day across midnight" : "times counting on");
      ResetAtFirstStep();
      Feed(fixes, 80000 - fixes.front().time, wrap);
      ExpectSameResults(plain, AllResults(), unsigned(80000 - fixes.front().time));
    }
  }
}

// Not yet back: the predicted kinds fly home from here at the Classic
// course's speed.
TEST_F(ContestTest, PredictedKindsReturnToTheStartAtTheSpeedFlown) {
  const Triangle t = TriangleNamed("classic");
  struct Case {
    const char* what;
    std::vector<Vertex> route;
    double classic, predicted, faiPredicted, homeLeg;
  };
  const Vertex start{46, 8};
  const Case cases[] = {
      {"straight out 100 km", {start, Toward(start, 270, 100000)}, 100000, 200000, 0, 100000},
      {"two legs of the triangle", {t.v[0], t.v[1], t.v[2]}, t.legs[0] + t.legs[1], t.Total(), t.Total(), t.legs[2]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetAtFirstStep();
    std::vector<Fix> fixes = FlyThrough(c.route);
    StayAtFinish(fixes);
    Feed(fixes);
    mgr().RefreshFAIOptimizer();
    const T::CResult classic = R(T::TYPE_OLC_CLASSIC), predicted = R(T::TYPE_OLC_CLASSIC_PREDICTED);
    EXPECT_NEAR(classic._distance, c.classic, 2 * kPerLeg);
    EXPECT_NEAR(predicted._distance, c.predicted, 3 * kPerLeg);
    EXPECT_TRUE(predicted._predicted);
    EXPECT_FLOAT_EQ(predicted._score, predicted._distance / 1000.0f);
    // The return takes the home leg at the speed of the course flown.
    const double flown = fixes.back().time - fixes.front().time;
    EXPECT_NEAR(predicted._duration, flown + c.homeLeg / classic._speed, 2);
    EXPECT_NEAR(predicted._pointArray.back().Latitude(), c.route.front().lat, 1e-9);
    EXPECT_NEAR(R(T::TYPE_FAI_3_TPS_PREDICTED)._distance, c.predicted, 3 * kPerLeg);

    const T::CResult faiPredicted = R(T::TYPE_OLC_FAI_PREDICTED);
    EXPECT_EQ(R(T::TYPE_OLC_FAI)._type, T::TYPE_INVALID);
    if (c.faiPredicted > 0) {
      EXPECT_NEAR(faiPredicted._distance, c.faiPredicted, 3 * kPerLeg);
      EXPECT_TRUE(faiPredicted._predicted);
      EXPECT_NEAR(faiPredicted._score, faiPredicted._distance / 1000.0 * 0.3, 1e-3);
      // Solved on the loop of an earlier fix of the last round.
      EXPECT_NEAR(faiPredicted._duration, flown + c.homeLeg / classic._speed, 40);
      EXPECT_EQ(faiPredicted._duration,
                faiPredicted._pointArray.back().Time() - faiPredicted._pointArray.front().Time());
    } else {
      EXPECT_EQ(faiPredicted._type, T::TYPE_INVALID);
    }
    EXPECT_FLOAT_EQ(R(T::TYPE_OLC_PLUS_PREDICTED)._score, predicted._score + faiPredicted._score);
  }
}

// Legs of 28 %, 43 % and 29 % in flight order, not yet closed: the second
// leg is 1.5 times the first, beyond the 20 : 14 ratio the search once kept.
TEST_F(ContestTest, AnFAITriangleWithALongSecondLegIsFound) {
  const Triangle t = TriangleNamed("ratio_28_43_29");
  std::vector<Fix> fixes = FlyThrough({t.v[0], t.v[1], t.v[2]});
  StayAtFinish(fixes);
  Feed(fixes);
  const T::CResult r = R(T::TYPE_OLC_FAI_PREDICTED);
  ASSERT_EQ(r._type, T::TYPE_OLC_FAI_PREDICTED);
  EXPECT_NEAR(r._distance, t.Total(), 3 * kPerLeg);
  EXPECT_TRUE(r._predicted);
}


// A large flat triangle, every leg above 25 % but one of 49 %: neither the
// solver nor the optimiser's check takes it; an even one of the same size
// passes both.
TEST_F(ContestTest, LargeTrianglesKeepTheirLongestLegBelowFortyFivePercent) {
  FAI_OptimizerMode = 4;
  for (const char* name : {"big_flat", "big_even"}) {
    SCOPED_TRACE(name);
    const Triangle t = TriangleNamed(name);
    const bool even = std::string(name) == "big_even";
    ResetAtFirstStep();
    std::vector<Fix> fixes = FlyThrough({t.v[0], t.v[1], t.v[2], t.v[0]}, 30000, 1000, 60);
    StayAtFinish(fixes);
    Feed(fixes);
    // Chords of 300 km fall 26 m short of the geodesic.
    EXPECT_NEAR(R(T::TYPE_FAI_TRIANGLE)._distance, t.Total(), 60);
    EXPECT_EQ(mgr().FAI(), even);
    if (even) {
      EXPECT_NEAR(R(T::TYPE_OLC_FAI)._distance, t.Total(), 60);
    } else {  // a smaller triangle inside it, if any
      EXPECT_LT(R(T::TYPE_OLC_FAI)._distance, 0.75 * t.Total());
    }
  }
}

// The optimiser's result keeps FAI_OptimizerMode points, 3 to 5; an
// out-and-return makes no FAI triangle of them.
TEST_F(ContestTest, TheOptimizerKeepsThreeToFivePoints) {
  const Vertex start{46, 8};
  std::vector<Fix> fixes = FlyThrough({start, Toward(start, 45, 50000), start});
  StayAtFinish(fixes);
  for (auto [mode, points] : {std::pair{3u, 3u}, std::pair{4u, 4u}, std::pair{5u, 5u}, std::pair{9u, 5u}}) {
    SCOPED_TRACE(mode);
    FAI_OptimizerMode = mode;
    ResetAtFirstStep();
    Feed(fixes);
    EXPECT_EQ(R(T::TYPE_FAI_TRIANGLE)._pointArray.size(), points);
    EXPECT_FALSE(mgr().FAI());
    ScopeLock lock(CritSec_TaskData);
    const WAYPOINT& wp = WayPointList[RESWP_FAIOPTIMIZED];
    EXPECT_FALSE(wp.Visible);
    EXPECT_EQ(wp.Altitude, RESWP_INVALIDNUMBER);
    EXPECT_STREQ(wp.Comment, "no triangle closing point found!");
  }
}

// A start leg from inside the triangle to its first corner, then the
// triangle.
std::vector<Fix> TriangleWithStartLeg(const Triangle& t) {
  std::vector<Fix> fixes = FlyThrough({Toward(t.v[0], 88, 20000), t.v[0], t.v[1], t.v[2], t.v[0]});
  StayAtFinish(fixes);
  return fixes;
}

TEST_F(ContestTest, TheFAIOptimizerShowsItsClosingPoint) {
  const Triangle t = TriangleNamed("classic");
  Feed(TriangleWithStartLeg(t));
  ASSERT_TRUE(mgr().FAI());
  const T::CResult r = R(T::TYPE_FAI_TRIANGLE);
  ASSERT_EQ(r._pointArray.size(), 5u);
  EXPECT_NEAR(r._pointArray[1].Latitude(), t.v[0].lat, 1e-9);
  // Back at the first corner: the closing point is that corner.
  EXPECT_LT(mgr().GetClosingPointDist(), 10);
  EXPECT_LE(mgr().GetBestClosingPointDist(), mgr().GetClosingPointDist());
  const CPointGPS close = mgr().GetClosingPoint();
  EXPECT_NEAR(close.Latitude(), t.v[0].lat, 1e-9);
  ScopeLock lock(CritSec_TaskData);
  const WAYPOINT& wp = WayPointList[RESWP_FAIOPTIMIZED];
  EXPECT_TRUE(wp.Visible);
  EXPECT_TRUE(wp.Reachable);
  EXPECT_EQ(wp.Latitude, close.Latitude());
  EXPECT_EQ(wp.Altitude, 1000);
  EXPECT_NE(std::string(wp.Comment).find(MsgToken(1816)), std::string::npos) << wp.Comment;
}

// The glider's position is the newest fix given, never GPS_INFO read
// unlocked; the refresh on request copies GPS_INFO under its lock.
TEST_F(ContestTest, TheGliderIsTheNewestFixOrTheRecordCopiedUnderItsLock) {
  const Triangle t = TriangleNamed("classic");
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = -40;
    GPS_INFO.Longitude = 170;
  }
  Feed(TriangleWithStartLeg(t));
  ASSERT_TRUE(mgr().FAI());
  EXPECT_LT(mgr().GetClosingPointDist(), 10);
  // West of the corner, away from the start leg: the corner is nearest.
  const Vertex away = Toward(t.v[0], 270, 5000);
  {
    ScopeLock lock(CritSec_FlightData);
    GPS_INFO.Latitude = away.lat;
    GPS_INFO.Longitude = away.lon;
  }
  mgr().RefreshFAIOptimizer();
  EXPECT_NEAR(mgr().GetClosingPointDist(), 5000, 5);
}

// The optimiser writes reserved waypoint 5 under the task lock: while
// another thread holds it, nothing changes.
TEST_F(ContestTest, ReservedWaypointFiveWaitsForTheTaskLock) {
  Feed(TriangleWithStartLeg(TriangleNamed("classic")));
  ASSERT_TRUE(mgr().FAI());
  std::atomic<bool> done{false};
  std::thread solver;
  {
    ScopeLock lock(CritSec_TaskData);
    WayPointList[RESWP_FAIOPTIMIZED].Latitude = RESWP_INVALIDNUMBER;
    solver = std::thread([&] {
      mgr().RefreshFAIOptimizer();
      done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(done);
    EXPECT_EQ(WayPointList[RESWP_FAIOPTIMIZED].Latitude, RESWP_INVALIDNUMBER);
  }
  solver.join();
  EXPECT_TRUE(done);
  ScopeLock lock(CritSec_TaskData);
  EXPECT_NE(WayPointList[RESWP_FAIOPTIMIZED].Latitude, RESWP_INVALIDNUMBER);
}

// A loop closed within 1000 m is a loop only when it took 300 s or more.
TEST_F(ContestTest, AClosedLoopTakesFiveMinutes) {
  for (double speed : {16.0, 12.0}) {  // 4 km in 250 s or in 333 s
    SCOPED_TRACE(speed);
    CTrace trace(100, 0, T::COMPRESSION_ALGORITHM);
    std::vector<Fix> fixes = FlyThrough({{46, 8}, Toward({46, 8}, 0, 1000), Toward({46, 8}, 45, 1400),
                                         Toward({46, 8}, 90, 1000), {46, 8.0001}},
                                        36000, 1000, speed);
    for (const Fix& x : fixes) trace.Push(std::make_shared<const CPointGPS>(x.time, x.lat, x.lon, x.alt));
    const CTrace::CPoint *start = nullptr, *end = nullptr;
    EXPECT_EQ(T::BiggestLoopFind(trace, start, end), speed == 12.0);
  }
}

// A triangle of 10 km legs whose return passes 995 m south of the start and
// flies on: the loop closes at one or two fixes only, whichever of the seven
// solver steps they fall on, and the triangle is found.
TEST_F(ContestTest, ALoopClosedAtASingleFixHoldsItsTriangle) {
  const Vertex v1{45, 7}, v2 = Toward(v1, 0, 10000), v3 = Toward(v1, 60, 10000);
  const Vertex south = Toward(v1, 180, 995);
  const std::vector<Fix> flight =
      FlyThrough({v1, v2, v3, Toward(south, 90, 5000), Toward(south, 270, 5000), Toward(south, 270, 20000)});
  unsigned first = 0;
  for (int lead = 0; lead < 7; ++lead) {
    SCOPED_TRACE(lead);
    ResetAtFirstStep();
    // Fixes at the start before take-off put the pass on another step.
    for (int i = lead; i > 0; --i) mgr().Add(flight.front().time - 4 * i, v1.lat, v1.lon, 1000);
    Feed(flight);
    std::vector<Fix> end{flight.back()};
    StayAtFinish(end);
    Feed(end);
    const T::CResult fai = R(T::TYPE_OLC_FAI);
    ASSERT_EQ(fai._type, T::TYPE_OLC_FAI);
    // At least the triangle of the three vertices, the same at every step.
    EXPECT_GT(fai._distance, 29000u);
    if (lead == 0) first = fai._distance;
    EXPECT_EQ(fai._distance, first);
  }
}

// Six hours to and fro along a bent 25 km ridge in beats of 1 to 3 km, a
// fix every 4 s, drifting from end to end and turning a few times near
// each end before the next run. The time-weighted trace keeps beats of
// every hour but not the furthest turn of each run; the course of three
// turnpoints uses four of them.
std::vector<Fix> RidgeZigzag() {
  std::mt19937 rng(86);
  std::uniform_real_distribution<double> u(0, 1);
  const Vertex foot{46.5, 7.5};
  constexpr double kLength = 25000, kSpeed = 25, kStep = 4;
  std::vector<Fix> fixes;
  double t = 36000, along = 1000, off = 0, target = 4000;
  int alt = 1500, dir = 1, drift = 1;
  while (t < 36000 + 6 * 3600) {
    const Vertex on = Toward(foot, 60, along);
    const Vertex at = Toward(on, 150, off + 400 * std::sin(along / 5000));
    fixes.push_back({t, at.lat, at.lon, alt});
    t += kStep;
    along += dir * kSpeed * kStep;
    off = std::clamp(off + (u(rng) - 0.5) * 20, -300.0, 300.0);
    alt += int((u(rng) - 0.5) * 6);
    if ((dir > 0 && along < target) || (dir < 0 && along > target)) continue;
    // A beat: the longer way in the drift, half as long back.
    dir = -dir;
    const double leg = dir == drift ? 1000 + u(rng) * 2000 : 0.5 * (1000 + u(rng) * 2000);
    target = along + dir * leg;
    const double nearFar = kLength - u(rng) * 1000, nearFoot = u(rng) * 1000;
    if (target > nearFar) drift = -1, target = std::min(target, kLength);
    if (target < nearFoot) drift = 1, target = std::max(target, 0.0);
    if (std::fabs(target - along) < 300) dir = -dir, target = along + dir * 1000;
  }
  return fixes;
}

// The longest course of up to four legs through the fixes, every fix a
// possible start: exact when the heights allow any start.
unsigned LongestFourLegs(const std::vector<Fix>& fixes) {
  std::vector<CPointGPS> p;
  for (const Fix& x : fixes) p.emplace_back(unsigned(x.time), x.lat, x.lon, x.alt);
  const size_t n = p.size();
  std::vector<int64_t> best(5 * n, 0);
  for (size_t j = 1; j < n; ++j)
    for (size_t i = 0; i < j; ++i) {
      const int64_t d = ChordDistance(p[i], p[j]);
      for (int m = 1; m <= 4; ++m) best[m * n + j] = std::max(best[m * n + j], best[(m - 1) * n + i] + d);
    }
  return unsigned(*std::max_element(best.begin() + 4 * n, best.end()));
}

TEST_F(ContestTest, AZigzagRidgeFlightReachesItsFreeDistance) {
  std::vector<Fix> fixes = RidgeZigzag();
  StayAtFinish(fixes, 14);
  const auto [low, high] = std::minmax_element(fixes.begin(), fixes.end(),
                                               [](const Fix& a, const Fix& b) { return a.alt < b.alt; });
  ASSERT_LT(high->alt - low->alt, int(T::TRACE_START_FINISH_ALT_DIFF));
  const unsigned optimum = LongestFourLegs(fixes);
  ASSERT_GT(optimum, 90000u);
  Feed(fixes);
  const T::CResult fai3 = R(T::TYPE_FAI_3_TPS);
  EXPECT_LE(fai3._distance, optimum);
  EXPECT_GE(fai3._distance, 0.99 * optimum);
}

// Two equal fixes in a row make a segment of no length: its distance is the
// distance to the point.
TEST_F(ContestTest, ALoopMayStartWithTwoEqualFixes) {
  CTrace trace(100, 0, T::COMPRESSION_ALGORITHM);
  std::vector<Fix> fixes = {{36000, 46, 8, 1000}};
  const std::vector<Fix> loop = FlyThrough({{46, 8}, Toward({46, 8}, 0, 3000), Toward({46, 8}, 90, 3000), {46, 8}},
                                           36004);
  fixes.insert(fixes.end(), loop.begin(), loop.end());
  for (const Fix& x : fixes) trace.Push(std::make_shared<const CPointGPS>(x.time, x.lat, x.lon, x.alt));
  const CTrace::CPoint *start = nullptr, *end = nullptr;
  ASSERT_TRUE(T::BiggestLoopFind(trace, start, end));
  EXPECT_EQ(start, trace.Front()->Next());
  EXPECT_EQ(end, trace.Back());
}

// A start 1200 m above the finish gives its height away as distance: the
// Classic course starts at the first point low enough.
TEST_F(ContestTest, AStartFarAboveTheFinishIsNoStart) {
  const Vertex high{46, 8}, low = Toward(high, 90, 20000), finish = Toward(low, 0, 50000);
  std::vector<Fix> fixes = FlyThrough({high, low}, 36000, 2200);
  const std::vector<Fix> rest = FlyThrough({low, finish}, fixes.back().time + 4, 1000);
  fixes.insert(fixes.end(), rest.begin(), rest.end());
  StayAtFinish(fixes);
  Feed(fixes);
  const T::CResult classic = R(T::TYPE_OLC_CLASSIC);
  EXPECT_NEAR(classic._distance, 50000, kPerLeg);
  EXPECT_EQ(classic._pointArray.front().Altitude(), 1000);
  EXPECT_NEAR(classic._pointArray.front().Latitude(), low.lat, 1e-9);
}

TEST_F(ContestTest, FAIEdgeChecks) {
  struct Leg {
    unsigned length, best;
    bool may;
  };
  // 28 % of a triangle beating best, or 25 % beyond 500 km.
  for (const Leg& c : {Leg{28000, 100000, true}, Leg{27999, 100000, false}, Leg{125000, 500000, true},
                       Leg{124999, 500000, false}, Leg{125000, 600000, false}, Leg{0, 0, true}}) {
    EXPECT_EQ(T::FAITriangleEdgeCheck(c.length, c.best), c.may) << c.length << " of " << c.best;
  }
  struct Tri {
    unsigned a, b, c;
    bool fai;
  };
  // Every leg above 28 %; from 500 km every leg above 25 % and below 45 %.
  for (const Tri& c : {Tri{100000, 100000, 110000, true}, Tri{28100, 43000, 28900, true},
                       Tri{28000, 44000, 28000, false}, Tri{151000, 224000, 225000, true},
                       Tri{150000, 225000, 225000, false}, Tri{166000, 166000, 268000, true},
                       Tri{165000, 165000, 270000, false}, Tri{153000, 153000, 294000, false}}) {
    EXPECT_EQ(T::FAITriangleEdgeCheck(c.a, c.b, c.c), c.fai) << c.a << " " << c.b << " " << c.c;
  }
}

TEST_F(ContestTest, FixesAndHandicaps) {
  std::vector<Fix> fixes = FlyThrough({{46, 8}, Toward({46, 8}, 0, 30000)});
  StayAtFinish(fixes);
  // A repeated time is no fix and does not move the solvers on.
  ResetAtFirstStep();
  mgr().Add(36000, 46, 8, 1000);
  const unsigned step = mgr().Step();
  mgr().Add(36000, 46.1, 8, 1000);
  mgr().Add(35990, 46.1, 8, 1000);
  EXPECT_EQ(mgr().Step(), step);
  // Reset leaves the counter where it is.
  mgr().Reset(100);
  EXPECT_EQ(mgr().Step(), step);

  struct Case {
    unsigned handicap;
    bool stored;
    double classicScore, leagueScore;  // per km
  };
  for (const Case& c : {Case{100, true, 1, 0.4}, Case{125, true, 0.8, 200 / 2.5 / 225}, Case{0, false, 0, 0}}) {
    SCOPED_TRACE(c.handicap);
    ResetAtFirstStep(c.handicap);
    Feed(fixes);
    const T::CResult classic = R(T::TYPE_OLC_CLASSIC), league = R(T::TYPE_OLC_LEAGUE);
    EXPECT_EQ(classic._type != T::TYPE_INVALID, c.stored);
    EXPECT_EQ(league._type != T::TYPE_INVALID, c.stored);
    if (!c.stored) continue;
    EXPECT_NEAR(classic._score, classic._distance / 1000.0 * c.classicScore, 1e-3);
    EXPECT_NEAR(league._score, league._distance / 1000.0 * c.leagueScore, 1e-3);
  }
}

// Scoring a course of no duration gives it no speed, not a division by 0.
TEST_F(ContestTest, ACourseOfNoDurationHasNoSpeed) {
  CTrace trace(7, 0, CTrace::ALGORITHM_DISTANCE);
  trace.Push(std::make_shared<const CPointGPS>(36000, 46, 8, 1000));
  trace.Push(std::make_shared<const CPointGPS>(36000, 46.1, 8, 1000));
  mgr().PointsResult(T::TYPE_OLC_CLASSIC, trace);
  const T::CResult r = R(T::TYPE_OLC_CLASSIC);
  EXPECT_GT(r._distance, 11000u);
  EXPECT_EQ(r._duration, 0u);
  EXPECT_EQ(r._speed, 0);
}

TEST_F(ContestTest, KindNames) {
  EXPECT_STREQ(T::TypeToString(T::TYPE_OLC_CLASSIC), "OLC-Classic");
  EXPECT_STREQ(T::TypeToString(T::TYPE_FAI_3_TPS_PREDICTED), "FAI 3 TPs (P)");
  EXPECT_STREQ(T::TypeToString(T::TYPE_FAI_TRIANGLE), MsgToken(1297));
  EXPECT_STREQ(T::TypeToString(T::TYPE_INVALID), MsgToken(1299));
  EXPECT_STREQ(T::TypeToString(T::TYPE_INVALID), "Invalid");
}

}  // namespace
