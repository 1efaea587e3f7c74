// Recorded flights fed fix by fix from their B records: the results only
// grow, the predicted kinds are never below the flown ones, every score
// follows its formula, every flown kind comes within 1 % of the exact
// optimum, a second run and a run across midnight give the same.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "ContestTestSupport.h"
#include "FlightTestSupport.h"

namespace {

using namespace contesttest;
using T = CContestMgr;

std::vector<T::CResult> AllResults() {
  std::vector<T::CResult> all;
  for (int k = 0; k < T::TYPE_NUM; ++k) all.push_back(T::Instance().Result(T::TType(k)));
  return all;
}

unsigned PathLength(const CPointGPSArray& points) {
  unsigned d = 0;
  for (size_t i = 1; i < points.size(); ++i) d += ChordDistance(points[i - 1], points[i]);
  return d;
}

// What every result must show of its own points.
void CheckFormulas(const std::vector<T::CResult>& r) {
  for (int k = 0; k < T::TYPE_NUM; ++k) {
    const T::CResult& x = r[k];
    SCOPED_TRACE(T::TypeToString(T::TType(k)));
    if (x._type == T::TYPE_INVALID) continue;
    ASSERT_EQ(x._type, k);
    const double km = x._distance / 1000.0;
    switch (k) {
      case T::TYPE_OLC_CLASSIC:
      case T::TYPE_OLC_CLASSIC_PREDICTED: EXPECT_NEAR(x._score, km, 1e-3); break;
      case T::TYPE_OLC_LEAGUE:
        EXPECT_NEAR(x._score, km / 2.5, 1e-3);
        EXPECT_LE(x._duration, T::TRACE_SPRINT_TIME_LIMIT);
        EXPECT_LE(x._pointArray.front().Altitude(), x._pointArray.back().Altitude());
        break;
      case T::TYPE_OLC_FAI:
      case T::TYPE_OLC_FAI_PREDICTED: EXPECT_NEAR(x._score, km * 0.3, 1e-3); break;
      case T::TYPE_OLC_PLUS: EXPECT_FLOAT_EQ(x._score, r[0]._score + r[1]._score); break;
      case T::TYPE_OLC_PLUS_PREDICTED: EXPECT_FLOAT_EQ(x._score, r[3]._score + r[4]._score); break;
      default: EXPECT_EQ(x._score, 0); break;
    }
    if (k == T::TYPE_OLC_PLUS || k == T::TYPE_OLC_PLUS_PREDICTED) continue;
    const CPointGPSArray& p = x._pointArray;
    ASSERT_GE(p.size(), 2u);
    EXPECT_EQ(x._duration, p.back().Time() - p.front().Time());
    if (x._duration > 0) {
      EXPECT_NEAR(x._speed, double(x._distance) / x._duration, 1e-3 * x._speed + 1e-6);
    }
    for (size_t i = 1; i < p.size(); ++i) EXPECT_LE(p[i - 1].Time(), p[i].Time());
    if (k == T::TYPE_OLC_FAI || k == T::TYPE_OLC_FAI_PREDICTED) {
      ASSERT_EQ(p.size(), 5u);
      const unsigned a = ChordDistance(p[1], p[2]), b = ChordDistance(p[2], p[3]), c = ChordDistance(p[3], p[1]);
      EXPECT_EQ(x._distance, a + b + c);
      EXPECT_TRUE(T::FAITriangleEdgeCheck(a, b, c));
    } else {
      EXPECT_EQ(x._distance, PathLength(p));
    }
    if (k == T::TYPE_OLC_CLASSIC) {
      EXPECT_LE(p.front().Altitude(), p.back().Altitude() + int(T::TRACE_START_FINISH_ALT_DIFF));
    }
  }
}

// The optima of tests/data/calc/contest_optima.txt (tools/contest), one
// line per shared flight: the best course the raw fixes allow under the
// optimiser's rules, for each flown kind. A flight named "<file>:repeated"
// is flown as a logger that repeats its fixes writes it.
struct Optimum {
  std::string flight;
  unsigned classic = 0, fai3tps = 0, league = 0, faiolc = 0;
};

std::vector<Optimum> Optima() {
  std::vector<Optimum> out;
  std::ifstream in(zvtest::FixturePath("calc/contest_optima.txt"));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    Optimum o;
    if (f >> o.flight >> o.classic >> o.fai3tps >> o.league >> o.faiolc) out.push_back(o);
  }
  return out;
}

void PrintTo(const Optimum& o, std::ostream* os) { *os << o.flight; }

// Each shared flight on its own, so that they run side by side.
class ContestOnFlight : public ContestTest, public ::testing::WithParamInterface<Optimum> {
protected:
  void SetUp() override {
    ContestTest::SetUp();
    const std::string& flight = GetParam().flight;
    const size_t colon = flight.find(':');
    path_ = zvtest::SharedDataPath("igc/" + flight.substr(0, colon));
    if (path_.empty()) GTEST_SKIP() << "shared data absent";
    fixes_ = flighttest::ReadIGC(path_);
    if (colon != std::string::npos && flight.substr(colon + 1) == "repeated") fixes_ = zvtest::RepeatedFixes(fixes_);
    ASSERT_GT(fixes_.size(), 100u);
  }
  // The flight, then five minutes on the ground where it ended at a fix a
  // second, as a logger records after landing: the solvers see the finished
  // flight, and the triangle search its last loop.
  void Fly() {
    ResetAtFirstStep();
    for (const flighttest::Fix& x : fixes_) mgr().Add(x.time, x.lat, x.lon, int(x.alt));
    Land();
  }
  void Land() {
    const flighttest::Fix& end = fixes_.back();
    // Until the Classic and FAI 3 TPs step has just run.
    for (int i = 1; i <= 300 || mgr().Step() % 7 != 1; ++i) mgr().Add(end.time + i, end.lat, end.lon, int(end.alt));
  }
  bool Long() const { return fixes_.back().time - fixes_.front().time > 3600; }

  std::string path_;
  std::vector<flighttest::Fix> fixes_;
};

std::string FlightName(const ::testing::TestParamInfo<Optimum>& info) {
  std::string name;
  for (char c : info.param.flight) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

// Fix by fix: the flown kinds only grow, and after each round of the
// solvers every predicted kind is at least its flown one.
TEST_P(ContestOnFlight, ResultsGrowAndThePredictedKindsFollow) {
  ResetAtFirstStep();
  std::vector<T::CResult> before = AllResults();
  auto check = [&](double time) {
    const std::vector<T::CResult> now = AllResults();
    for (int k : {T::TYPE_OLC_CLASSIC, T::TYPE_OLC_FAI, T::TYPE_OLC_LEAGUE, T::TYPE_FAI_3_TPS})
      ASSERT_GE(now[k]._distance, before[k]._distance) << T::TypeToString(T::TType(k)) << " at " << time;
    if (mgr().Step() % 7 == 0) {
      ASSERT_GE(now[T::TYPE_OLC_CLASSIC_PREDICTED]._distance, now[T::TYPE_OLC_CLASSIC]._distance) << time;
      ASSERT_GE(now[T::TYPE_FAI_3_TPS_PREDICTED]._distance, now[T::TYPE_FAI_3_TPS]._distance) << time;
      ASSERT_GE(now[T::TYPE_OLC_FAI_PREDICTED]._distance, now[T::TYPE_OLC_FAI]._distance) << time;
      ASSERT_GE(now[T::TYPE_OLC_PLUS_PREDICTED]._score, now[T::TYPE_OLC_PLUS]._score) << time;
    }
    before = now;
  };
  for (const flighttest::Fix& x : fixes_) {
    mgr().Add(x.time, x.lat, x.lon, int(x.alt));
    ASSERT_NO_FATAL_FAILURE(check(x.time));
  }
  CheckFormulas(before);
  if (Long()) {
    ASSERT_NE(before[T::TYPE_OLC_CLASSIC]._type, T::TYPE_INVALID);
    EXPECT_GT(before[T::TYPE_OLC_CLASSIC]._distance, 10000u);
  }
}

// Every flown kind within 1 % of the optimum and never beyond it, the same
// again after a Reset, and every result following its formula.
TEST_P(ContestOnFlight, EveryKindComesWithinOnePercentOfItsOptimumAndRepeats) {
  const Optimum& o = GetParam();
  Fly();
  const std::vector<T::CResult> r = AllResults();
  CheckFormulas(r);
  const struct {
    T::TType kind;
    unsigned optimum;
  } kinds[] = {{T::TYPE_OLC_CLASSIC, o.classic},
               {T::TYPE_FAI_3_TPS, o.fai3tps},
               {T::TYPE_OLC_LEAGUE, o.league},
               {T::TYPE_OLC_FAI, o.faiolc}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(T::TypeToString(k.kind));
    EXPECT_LE(r[k.kind]._distance, k.optimum);
    EXPECT_GE(r[k.kind]._distance, 0.99 * k.optimum);
  }
  // OLC-Plus adds the two scores.
  const double plus = o.classic / 1000.0 + 0.3 * o.faiolc / 1000.0;
  EXPECT_LE(r[T::TYPE_OLC_PLUS]._score, plus * 1.0001);
  EXPECT_GE(r[T::TYPE_OLC_PLUS]._score, 0.99 * plus);
  // The optimiser's course of three turnpoints, solved last, is at least
  // the FAI 3 TPs one; flown (not predicted), it is a course through the
  // logged fixes like it.
  const T::CResult& optimiser = r[T::TYPE_FAI_TRIANGLE];
  EXPECT_GE(optimiser._distance, 0.99 * o.fai3tps);
  if (!optimiser._predicted) {
    EXPECT_LE(optimiser._distance, o.fai3tps);
  }

  Fly();
  const std::vector<T::CResult> again = AllResults();
  for (int k = 0; k < T::TYPE_NUM; ++k) {
    SCOPED_TRACE(T::TypeToString(T::TType(k)));
    EXPECT_EQ(again[k]._distance, r[k]._distance);
    EXPECT_EQ(again[k]._duration, r[k]._duration);
    EXPECT_EQ(again[k]._pointArray.size(), r[k]._pointArray.size());
  }
}

INSTANTIATE_TEST_SUITE_P(SharedFlights, ContestOnFlight, ::testing::ValuesIn(Optima()), FlightName);

using ContestRealFlight = ContestTest;

// The longest flight moved to start at 20:00 and given as times of the day:
// across midnight nothing changes but the day of the times.
TEST_F(ContestRealFlight, AFlightAcrossMidnightScoresTheSame) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/igcparser__654G6NG1.IGC");
  const std::vector<flighttest::Fix> fixes = flighttest::ReadIGC(path);
  ASSERT_GT(fixes.size(), 9000u);
  ResetAtFirstStep();
  for (const flighttest::Fix& x : fixes) mgr().Add(x.time, x.lat, x.lon, int(x.alt));
  const std::vector<T::CResult> plain = AllResults();
  const double shift = 72000 - fixes.front().time;
  ResetAtFirstStep();
  for (const flighttest::Fix& x : fixes) mgr().Add(std::fmod(x.time + shift, 86400.0), x.lat, x.lon, int(x.alt));
  const std::vector<T::CResult> moved = AllResults();
  for (int k = 0; k < T::TYPE_NUM; ++k) {
    SCOPED_TRACE(T::TypeToString(T::TType(k)));
    EXPECT_EQ(moved[k]._type, plain[k]._type);
    EXPECT_EQ(moved[k]._predicted, plain[k]._predicted);
    EXPECT_EQ(moved[k]._distance, plain[k]._distance);
    EXPECT_FLOAT_EQ(moved[k]._score, plain[k]._score);
    EXPECT_EQ(moved[k]._duration, plain[k]._duration);
    ASSERT_EQ(moved[k]._pointArray.size(), plain[k]._pointArray.size());
    for (size_t i = 0; i < plain[k]._pointArray.size(); ++i)
      EXPECT_EQ(moved[k]._pointArray[i].Time(), plain[k]._pointArray[i].Time() + unsigned(shift));
  }
  EXPECT_GT(plain[T::TYPE_OLC_LEAGUE]._distance, 50000u);
}

}  // namespace
