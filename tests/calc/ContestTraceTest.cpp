// The compressed trace: which point goes first, what always stays, the time
// window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "calc/contest/Trace.h"
#include "core/Settings.h"
#include "lib/math/Geodesy.h"

namespace {

CPointGPSSmart At(unsigned time, double lat, double lon) { return std::make_shared<const CPointGPS>(time, lat, lon, 0); }

// The point `metres` from (46, 8) along `bearing`.
CPointGPSSmart Away(unsigned time, double bearing, double metres) {
  double lat = 46, lon = 8;
  if (metres > 0) FindLatitudeLongitude(46, 8, bearing, metres, &lat, &lon);
  return At(time, lat, lon);
}

std::vector<unsigned> Times(const CTrace& trace) {
  std::vector<unsigned> times;
  for (const CTrace::CPoint* p = trace.Front(); p; p = p->Next()) times.push_back(p->GPS().Time());
  return times;
}

class TraceTest : public ::testing::Test {
protected:
  void SetUp() override {
    wgs84_ = earth_model_wgs84;
    earth_model_wgs84 = true;
  }
  void TearDown() override { earth_model_wgs84 = wgs84_; }

private:
  bool wgs84_;
};

TEST_F(TraceTest, TheCheapestPointGoesAndTheEndsStay) {
  struct Case {
    const char* what;
    unsigned algorithm;
    std::vector<CPointGPSSmart> points;
    unsigned keep;
    std::vector<unsigned> times;  // left after compression
  };
  const unsigned D = CTrace::ALGORITHM_DISTANCE, DT = CTrace::ALGORITHM_DISTANCE | CTrace::ALGORITHM_TIME_DELTA;
  // Four corners of a course, and two points on its straight legs.
  const CPointGPSSmart c0 = Away(0, 0, 0), c1 = Away(20, 0, 40000);
  double lat, lon;
  FindLatitudeLongitude(c1->Latitude(), c1->Longitude(), 90, 40000, &lat, &lon);
  const CPointGPSSmart c2 = At(40, lat, lon);
  FindLatitudeLongitude(lat, lon, 180, 40000, &lat, &lon);
  const CPointGPSSmart c3 = At(50, lat, lon);
  FindLatitudeLongitude(lat, lon, 90, 40000, &lat, &lon);
  const CPointGPSSmart c4 = At(60, lat, lon);
  FindLatitudeLongitude(c1->Latitude(), c1->Longitude(), 90, 20000, &lat, &lon);
  const CPointGPSSmart onLeg2 = At(30, lat, lon);
  const Case cases[] = {
      // The middle of three collinear points adds nothing.
      {"collinear", D, {Away(0, 90, 0), Away(10, 90, 5000), Away(20, 90, 10000), Away(30, 0, 3000)}, 3, {0, 20, 30}},
      // The same detour flown quickly costs less than flown slowly.
      {"quick detour",
       DT,
       {Away(0, 90, 0), Away(100, 80, 10000), Away(200, 90, 20000), Away(210, 80, 30000), Away(220, 90, 40000)},
       4,
       {0, 100, 200, 220}},
      // Seven points down to five: the straight legs' points go.
      {"five of seven", D, {c0, Away(10, 0, 20000), c1, onLeg2, c2, c3, c4}, 5, {0, 20, 40, 50, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTrace trace(100, 0, c.algorithm);
    for (const auto& p : c.points) trace.Push(p);
    trace.Compress(c.keep);
    EXPECT_EQ(Times(trace), c.times);
    EXPECT_EQ(trace.AnalyzedPointCount(), c.points.size());
    EXPECT_TRUE(trace.Valid());
  }
}

// Two detours mirror images of each other on the sphere (to the metre, as
// the whole-metre coordinates mirror too): the later one goes first.
TEST_F(TraceTest, OfTwoEqualPointsTheLaterGoesFirst) {
  earth_model_wgs84 = false;
  CTrace trace(100, 0, CTrace::ALGORITHM_DISTANCE);
  trace.Push(At(0, 0, -0.2));
  trace.Push(At(10, 0.01, -0.1));
  trace.Push(At(20, -0.05, 0));
  trace.Push(At(30, 0.01, 0.1));
  trace.Push(At(40, 0, 0.2));
  trace.Compress(4);
  EXPECT_EQ(Times(trace), (std::vector<unsigned>{0, 10, 20, 40}));
}

TEST_F(TraceTest, AHundredAndFirstPointRemovesExactlyOneAndNeverAnEnd) {
  CTrace trace(100, 0, CTrace::ALGORITHM_DISTANCE | CTrace::ALGORITHM_TIME_DELTA);
  // A zig-zag: every point but the ends is a corner.
  for (unsigned i = 0; i < 100; ++i) trace.Push(Away(i * 10, i % 2 ? 80 : 100, i * 1000.0));
  trace.Compress();
  ASSERT_EQ(trace.Size(), 100u);
  trace.Push(Away(1000, 90, 100000));
  trace.Compress();
  EXPECT_EQ(trace.Size(), 100u);
  EXPECT_EQ(trace.Front()->GPS().Time(), 0u);
  EXPECT_EQ(trace.Back()->GPS().Time(), 1000u);
  // Down to the two ends.
  trace.Compress(2);
  EXPECT_EQ(Times(trace), (std::vector<unsigned>{0, 1000}));
}

TEST_F(TraceTest, TheWindowKeepsTheLastNineThousandSeconds) {
  CTrace trace(100, 9000, CTrace::ALGORITHM_DISTANCE | CTrace::ALGORITHM_TIME_DELTA);
  // Three hours of a fix every 4 s, circling at 1 km around (46, 8).
  for (unsigned t = 0; t <= 3 * 3600; t += 4) {
    trace.Push(Away(t, t * 2 % 360, 1000));
    trace.Compress();
    ASSERT_LE(trace.Back()->GPS().Time() - trace.Front()->GPS().Time(), 9000u) << t;
  }
  EXPECT_TRUE(trace.Valid());
  EXPECT_EQ(trace.Size(), 100u);
  // After a long gap only the newest point and the one before the gap's
  // end remain, and the trace goes on.
  trace.Push(Away(30000, 0, 2000));
  trace.Push(Away(30004, 90, 2000));
  trace.Push(Away(30008, 180, 2000));
  EXPECT_TRUE(trace.Valid());
  EXPECT_EQ(Times(trace), (std::vector<unsigned>{30000, 30004, 30008}));
  trace.Compress(2);
  EXPECT_EQ(Times(trace), (std::vector<unsigned>{30000, 30008}));
}

// A gap longer than the window when the trace holds two points: the point
// before the newest becomes the front, out of the cost order.
TEST_F(TraceTest, AGapLongerThanTheWindowLeavesTheTraceValid) {
  CTrace trace(3, 100, CTrace::ALGORITHM_DISTANCE);
  trace.Push(Away(0, 0, 0));
  trace.Push(Away(50, 0, 1000));
  trace.Push(Away(120, 0, 2000));
  EXPECT_TRUE(trace.Valid());
  EXPECT_EQ(Times(trace), (std::vector<unsigned>{50, 120}));
  for (unsigned t = 130; t < 200; t += 10) trace.Push(Away(t, t % 20 ? 80 : 100, t * 10.0));
  trace.Compress();
  EXPECT_TRUE(trace.Valid());
  EXPECT_EQ(trace.Size(), 3u);
  EXPECT_EQ(trace.Front()->GPS().Time(), 120u);
  EXPECT_EQ(trace.Back()->GPS().Time(), 190u);
}

// Truncated chords can make the path through a point a metre shorter than
// the chord past it: that point costs 0, not the largest cost there is.
TEST_F(TraceTest, ATruncatedChordCostsNothingRatherThanEverything) {
  const CPointGPSSmart a = Away(0, 90, 0), b = Away(20, 90, 2000);
  CPointGPSSmart middle;
  for (int cm = 1; cm < 200000 && !middle; cm += 7) {
    const CPointGPSSmart m = Away(10, 90, cm / 100.0);
    if (ChordDistance(*a, *m) + ChordDistance(*m, *b) < ChordDistance(*a, *b)) middle = m;
  }
  ASSERT_TRUE(middle) << "no point on the line with a shorter truncated path";
  // Then a turn to the north and back east, which must outlast it.
  double lat, lon;
  FindLatitudeLongitude(b->Latitude(), b->Longitude(), 0, 1000, &lat, &lon);
  CTrace trace(100, 0, CTrace::ALGORITHM_DISTANCE);
  trace.Push(a);
  trace.Push(middle);
  trace.Push(b);
  trace.Push(At(30, lat, lon));
  FindLatitudeLongitude(lat, lon, 90, 2000, &lat, &lon);
  trace.Push(At(40, lat, lon));
  trace.Compress(4);
  EXPECT_EQ(Times(trace), (std::vector<unsigned>{0, 20, 30, 40}));
}

// Distance times time beyond 32 bits: a 90 km detour over 50000 s outweighs
// one of 19 km over the same time.
TEST_F(TraceTest, DistanceTimesTimeIsCountedInSixtyFourBits) {
  double lat, lon;
  FindLatitudeLongitude(46, 8, 0, 61800, &lat, &lon);
  FindLatitudeLongitude(lat, lon, 90, 20000, &lat, &lon);
  CTrace trace(100, 0, CTrace::ALGORITHM_DISTANCE | CTrace::ALGORITHM_TIME_DELTA);
  trace.Push(Away(0, 0, 0));
  trace.Push(At(50000, lat, lon));     // about 90 km out of the way: 4.5e9
  trace.Push(Away(100000, 90, 40000));  // about 19 km: 9.4e8
  trace.Push(Away(150000, 90, 80000));
  trace.Compress(3);
  EXPECT_EQ(Times(trace), (std::vector<unsigned>{0, 50000, 150000}));
}

}  // namespace
