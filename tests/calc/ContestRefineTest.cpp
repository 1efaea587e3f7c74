// The pieces the contest optimiser refines its courses and triangles with:
// the set of closed loops a triangle may be claimed in, a course held by a
// time window whose start and finish can gain only by moving together, and
// the fixes furthest out of each run of logged fixes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "calc/contest/Refine.h"
#include "core/Settings.h"
#include "lib/math/Geodesy.h"

namespace {

using contest::Loops;

// Loops added in turn, then where a triangle may have its corners.
TEST(ContestLoops, KeepOnlyLoopsNoOtherHolds) {
  Loops loops;
  EXPECT_TRUE(loops.Empty());
  EXPECT_FALSE(loops.Holds(0, 1));
  loops.Add(10, 50);
  loops.Add(20, 40);  // inside the first: dropped
  loops.Add(30, 80);
  loops.Add(60, 120);
  loops.Add(5, 60);   // holds the first
  loops.Add(70, 70);  // no loop
  EXPECT_EQ(loops.Start(), 5u);
  EXPECT_EQ(loops.End(), 120u);
  const struct {
    size_t a, c;
    bool held;
    size_t start, endFor;  // the loop holding c starts at; the latest end from a
  } cases[] = {
      {5, 60, true, 5, 60},     // the loop from 5
      {4, 20, false, 5, 0},     // before every loop
      {29, 61, false, 30, 60},  // past the end of the loop from 5, before that from 30
      {30, 80, true, 30, 80},
      {31, 81, false, 60, 80},  // only the loop from 60 ends past 80
      {60, 120, true, 60, 120},
      {100, 121, false, 0, 120},  // after every loop
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "-" << c.c);
    EXPECT_EQ(loops.Holds(c.a, c.c), c.held);
    EXPECT_EQ(loops.Holding(c.c).start, c.start);
    EXPECT_EQ(loops.EndFor(c.a), c.endFor);
  }
  const unsigned version = loops.Version();
  loops.Add(40, 100);  // inside the loop from 30 and the one from 60 together, not inside one
  EXPECT_NE(loops.Version(), version);
  EXPECT_TRUE(loops.Holds(40, 100));
  loops.Add(0, 200);  // holds them all
  EXPECT_EQ(loops.Holding(1).end, 200u);
  EXPECT_EQ(loops.EndFor(0), 200u);
  EXPECT_FALSE(loops.Holds(0, 201));
}

// Fixes a second apart: 100 s flown towards the turnpoint at 50 m/s, then
// 200 s away from it at 10 m/s, a 150 s window. Neither end alone may move
// (the start earlier leaves the window, the finish later too; the other way
// both lose), together they gain 40 m a second until the flight's start.
TEST(ContestRefine, StartAndFinishHeldByTheWindowMoveTogether) {
  const bool wgs84 = earth_model_wgs84;
  earth_model_wgs84 = true;
  contest::Fixes fixes;
  for (unsigned t = 0; t < 300; ++t) {
    const double east = t < 100 ? 50.0 * (100 - t) : 0, north = t < 100 ? 0 : 10.0 * (t - 100);
    double lat = 0, lon = 0;
    FindLatitudeLongitude(45, 7, 90, east, &lat, &lon);
    FindLatitudeLongitude(lat, lon, 0, north, &lat, &lon);
    fixes.push_back(std::make_shared<const CPointGPS>(36000 + t, lat, lon, 1000));
  }
  const contest::PathRules rules{0, 150};
  contest::Course course{60, 100, 210};
  const unsigned before = contest::PathDistance(fixes, course);
  contest::RefinePath(fixes, course, {}, fixes.size() - 1, rules);
  // Every course the rules allow, for the best.
  unsigned best = 0;
  for (size_t s = 0; s < fixes.size(); ++s)
    for (size_t a = s + 1; a < fixes.size(); ++a)
      for (size_t f = a + 1; f < fixes.size() && contest::PathAllowed(fixes, s, f, rules); ++f)
        best = std::max(best, contest::PathDistance(fixes, {s, a, f}));
  EXPECT_LT(before, best);
  EXPECT_EQ(contest::PathDistance(fixes, course), best);
  EXPECT_EQ(course, (contest::Course{0, 100, 150}));
  EXPECT_TRUE(contest::PathAllowed(fixes, course.front(), course.back(), rules));
  earth_model_wgs84 = wgs84;
}

// Three runs of logged fixes, each a circle of 1 km around a centre 0, 20
// and 40 km east of the first (one run a circle), and a reference on the
// first circle: each run gives a fix, the furthest run first; a run far
// from the reference (for its size) gives one within 2 % of its size of the
// fix furthest from it. Fixes come only from the stretch asked for, and no
// more than asked.
TEST(ContestRunExtremes, EachRunGivesItsFixFurthestFromTheCourse) {
  const bool wgs84 = earth_model_wgs84;
  earth_model_wgs84 = true;
  constexpr size_t kRun = contest::RunExtremes::kRun;
  contest::Fixes fixes;
  contest::RunExtremes extremes;
  for (size_t i = 0; i < 3 * kRun; ++i) {
    double lat = 0, lon = 0;
    FindLatitudeLongitude(45, 7, 90, 20000.0 * (i / kRun), &lat, &lon);
    FindLatitudeLongitude(lat, lon, 360.0 * (i % kRun) / kRun + 3, 1000, &lat, &lon);
    fixes.push_back(std::make_shared<const CPointGPS>(36000 + i, lat, lon, 1000));
    extremes.Add(fixes);
  }
  const std::vector<size_t> refs{kRun / 2};
  auto furthest = [&](size_t run) {
    unsigned d = 0;
    for (size_t i = run * kRun; i < (run + 1) * kRun; ++i) d = std::max(d, ChordDistance(*fixes[refs[0]], *fixes[i]));
    return d;
  };
  const std::vector<size_t> all = extremes.Farthest(fixes, refs, 0, fixes.size() - 1, 5);
  ASSERT_EQ(all.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const size_t run = 2 - k;
    EXPECT_EQ(all[k] / kRun, run);
    if (run > 0) {
      EXPECT_GE(ChordDistance(*fixes[refs[0]], *fixes[all[k]]), furthest(run) - 40);
    }
  }
  // The first two runs only, and one fix.
  const std::vector<size_t> two = extremes.Farthest(fixes, refs, 0, 2 * kRun - 1, 1);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(two[0] / kRun, 1u);
  earth_model_wgs84 = wgs84;
}

}  // namespace
