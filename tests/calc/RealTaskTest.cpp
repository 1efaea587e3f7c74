// Recorded flights replayed through the passes against the tasks declared in
// their C records: the start, each turnpoint and the finish at the fix times
// that tools/make_task_reference.sh finds with GeodSolve for the same zones
// (a 5 km start line, 500 m turnpoint circles, a 1 km finish circle).
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "TaskEngineTestSupport.h"
#include "calc/Calculations.h"
#include "lib/math/Geodesy.h"

namespace {

struct BFix {
  double time, lat, lon, alt;
};

// The B records: time, position and GPS altitude.
std::vector<BFix> ReadBRecords(const std::string& path) {
  std::vector<BFix> fixes;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.size() < 35 || line[0] != 'B') continue;
    auto num = [&](size_t at, size_t n) { return std::stod(line.substr(at, n)); };
    BFix f;
    f.time = num(1, 2) * 3600 + num(3, 2) * 60 + num(5, 2);
    f.lat = num(7, 2) + num(9, 5) / 60000;
    if (line[14] == 'S') f.lat = -f.lat;
    f.lon = num(15, 3) + num(18, 5) / 60000;
    if (line[23] == 'W') f.lon = -f.lon;
    f.alt = num(30, 5);
    fixes.push_back(f);
  }
  return fixes;
}

double Seconds(const std::string& hhmmss) {
  return std::stod(hhmmss.substr(0, 2)) * 3600 + std::stod(hhmmss.substr(2, 2)) * 60 + std::stod(hhmmss.substr(4, 2));
}

// tag event -> value, from the reference table.
std::map<std::string, std::string> Expected(const std::string& tag) {
  std::map<std::string, std::string> values;
  std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/calc/task_replay_times.txt");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string t, event, value;
    if (line[0] != '#' && fields >> t >> event >> value && t == tag) values[event] = value;
  }
  return values;
}

class RealTask : public zvtest::TaskEngineTest {
protected:
  void SetUp() override {
    TaskEngineTest::SetUp();
    StartLine = 1;
    StartRadius = 5000;
    SectorType = 0;
    SectorRadius = 500;
    FinishLine = 0;
    FinishRadius = 1000;
    AutoAdvance = ADVANCE_AUTO;
    UseBuiltIn();
  }

  struct Replay {
    std::vector<double> reached;  // fix time at which each point became active
    double finish = -1;
    int starts = 0, next = 0, finishes = 0;
  };

  // Every fix through the passes as the calculation thread runs them, the
  // aircraft flying from the first fix (the flight state is set here).
  Replay Fly(const std::vector<BFix>& fixes, const std::function<void(const BFix&, bool advanced)>& after = {}) {
    Replay r;
    r.reached.assign(MAXTASKPOINTS, -1);
    ResetFlightStats(basic_.get(), calc_.get());
    // The pass's memory of the last fix time starts again.
    basic_->Time = 0;
    FlightTimes(basic_.get(), calc_.get());
    int active = ActiveTaskPoint;
    const BFix* prev = nullptr;
    for (const BFix& f : fixes) {
      basic_->Time = f.time;
      basic_->Latitude = f.lat;
      basic_->Longitude = f.lon;
      basic_->Altitude = f.alt;
      basic_->NAVWarning = false;
      if (prev && f.time > prev->time) {
        double d, b;
        DistanceBearing(prev->lat, prev->lon, f.lat, f.lon, &d, &b);
        basic_->Speed = d / (f.time - prev->time);
        basic_->TrackBearing = b;
      }
      prev = &f;
      GPS_INFO.Time = f.time;
      calc_->Flying = true;
      calc_->FreeFlying = true;
      calc_->FlightTime = f.time - fixes.front().time;
      const bool wasFinished = calc_->ValidFinish;
      CopyTaskFAIValues(*calc_);
      DoCalculationsVario(basic_.get(), calc_.get());
      DoCalculations(basic_.get(), calc_.get());
      const bool advanced = ActiveTaskPoint != active;
      if (advanced) {
        active = ActiveTaskPoint;
        if (active >= 0) r.reached[active] = f.time;
      }
      if (after) after(f, advanced);
      if (calc_->ValidFinish && !wasFinished) r.finish = f.time;
      for (int e : Events()) {
        r.starts += e == GCE_TASK_START;
        r.next += e == GCE_TASK_NEXTWAYPOINT;
        r.finishes += e == GCE_TASK_FINISH;
      }
    }
    return r;
  }
};

// A 752 km FAI triangle from Aachen, flown in 2016 with a Flarm recorder.
TEST_F(RealTask, TriangleStartsTurnsAndFinishesOnTime) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/igcparser__654G6NG1.IGC");
  const auto expected = Expected("654G6NG1");
  ASSERT_EQ(expected.size(), 5u) << "tests/data/calc/task_replay_times.txt";
  // Its C records: start and finish one waypoint.
  const int home = AddPoint("C 1 4", 50 + 49.383 / 60, 6 + 11.183 / 60, 180);
  const int tp1 = AddPoint("C 2", 49 + 3.133 / 60, 7 + 57.383 / 60, 300);
  const int tp2 = AddPoint("C 3", 50 + 37.817 / 60, 10 + 9.517 / 60, 300);
  SetTask({home, tp1, tp2, home});
  RefreshTask();
  EXPECT_TRUE(TaskFAIData.TaskFAI);
  EXPECT_NEAR(TaskFAIData.TaskTotalDistance, 752000, 752);
  EXPECT_NEAR(TaskFAIData.TaskTotalDistance, std::stod(expected.at("distance")), 1);

  const Replay r = Fly(ReadBRecords(path));
  EXPECT_EQ(calc_->TaskStartTime, Seconds(expected.at("start")));
  EXPECT_TRUE(calc_->ValidStart);
  EXPECT_EQ(r.reached[2], Seconds(expected.at("tp1")));
  EXPECT_EQ(r.reached[3], Seconds(expected.at("tp2")));
  EXPECT_EQ(r.finish, Seconds(expected.at("finish")));
  EXPECT_TRUE(calc_->ValidFinish);
  EXPECT_GE(r.starts, 1);
  EXPECT_EQ(r.next, 2);
  EXPECT_EQ(r.finishes, 1);
  EXPECT_TRUE(calc_->TaskFAI);
  EXPECT_EQ(Finish_Derived_Info.TaskStartTime, calc_->TaskStartTime);
  // At the finish the whole task lay behind.
  EXPECT_NEAR(Finish_Derived_Info.TaskDistanceCovered + Finish_Derived_Info.TaskDistanceToGo,
              TaskFAIData.TaskTotalDistance, 2000);
}

constexpr double kEarthRadius = 6371008.8;

// Great-circle distance (m) and initial bearing (deg) on the mean sphere.
void Sphere(double lat1, double lon1, double lat2, double lon2, double* distance, double* bearing) {
  const double r = std::numbers::pi / 180;
  const double p1 = lat1 * r, p2 = lat2 * r, dl = (lon2 - lon1) * r;
  const double h = std::pow(std::sin((p2 - p1) / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
  *distance = 2 * kEarthRadius * std::asin(std::sqrt(h));
  const double b = std::atan2(std::sin(dl) * std::cos(p2),
                              std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) / r;
  *bearing = b < 0 ? b + 360 : b;
}

// The same triangle at MacCready 1.5 in a 9 m/s west wind. Below the glide
// path the height required to the next point and for the rest of the task
// is the final glide's; at each advance the next point's distance and
// bearing show at once; after the finish the achieved speed is the task
// distance over the time from the start.
TEST_F(RealTask, TriangleHeightsAdvancesAndFinishSpeed) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/igcparser__654G6NG1.IGC");
  const auto expected = Expected("654G6NG1");
  struct Point {
    double lat, lon, alt;
  };
  const Point points[] = {{50 + 49.383 / 60, 6 + 11.183 / 60, 180},
                          {49 + 3.133 / 60, 7 + 57.383 / 60, 300},
                          {50 + 37.817 / 60, 10 + 9.517 / 60, 300},
                          {50 + 49.383 / 60, 6 + 11.183 / 60, 180}};
  const int home = AddPoint("C 1 4", points[0].lat, points[0].lon, points[0].alt);
  const int tp1 = AddPoint("C 2", points[1].lat, points[1].lon, points[1].alt);
  const int tp2 = AddPoint("C 3", points[2].lat, points[2].lon, points[2].alt);
  SetTask({home, tp1, tp2, home});
  RefreshTask();
  MACCREADY = 1.5;
  const double wind = 9, windFrom = 270;

  int below = 0, belowTask = 0, advances = 0;
  auto glide = [&](double lat1, double lon1, double lat2, double lon2) {
    double d, b;
    Sphere(lat1, lon1, lat2, lon2, &d, &b);
    return PolarFinalGlide(MACCREADY, d, b, wind, windFrom);
  };
  size_t pass = 0;
  const Replay r = Fly(ReadBRecords(path), [&](const BFix& f, bool advanced) {
    calc_->WindSpeed = wind;
    calc_->WindBearing = windFrom;
    const int k = ActiveTaskPoint;
    if (k < 1 || k > 3 || calc_->ValidFinish) return;
    const Point& next = points[k];
    if (advanced) {
      ++advances;
      double d, b;
      Sphere(f.lat, f.lon, next.lat, next.lon, &d, &b);
      EXPECT_NEAR(calc_->WaypointDistance, d, 0.005 * d) << f.time;
      EXPECT_NEAR(calc_->WaypointBearing, b, 1) << f.time;
    }
    if (++pass % 20) return;
    const double energy = calc_->NavAltitude + calc_->EnergyHeight;
    const double toNext = glide(f.lat, f.lon, next.lat, next.lon);
    if (energy - next.alt < toNext) {
      ++below;
      EXPECT_NEAR(calc_->NextAltitudeRequired - next.alt, toNext, 0.1 * toNext) << f.time;
    }
    double rest = toNext;
    for (int j = k + 1; j <= 3; ++j) rest += glide(points[j - 1].lat, points[j - 1].lon, points[j].lat, points[j].lon);
    if (energy - points[3].alt < rest) {
      ++belowTask;
      EXPECT_NEAR(calc_->TaskAltitudeRequired - points[3].alt, rest, 0.1 * rest) << f.time;
    }
  });
  EXPECT_EQ(advances, 3);
  EXPECT_GT(below, 100);
  EXPECT_GT(belowTask, 100);
  ASSERT_TRUE(calc_->ValidFinish);
  ASSERT_EQ(r.finish, Seconds(expected.at("finish")));
  const double scored = std::stod(expected.at("distance")) / (Seconds(expected.at("finish")) - Seconds(expected.at("start")));
  EXPECT_NEAR(calc_->TaskSpeedAchieved, scored, 0.01 * scored);
  EXPECT_NEAR(Finish_Derived_Info.TaskSpeedAchieved, scored, 0.01 * scored);
}

// A local flight in Ontario that never went to its first turnpoint.
TEST_F(RealTask, LocalFlightStartsButNeverTurns) {
  ZV_REQUIRE_SHARED_DATA(path, "igc/gpsbabel__27GLQKF3.igc");
  const auto expected = Expected("27GLQKF3");
  ASSERT_EQ(expected.at("tp1"), "none");
  const int arthur = AddPoint("Arthur", 43 + 50.100 / 60, -(80 + 26.199 / 60), 500);
  const int lucan = AddPoint("Lucan", 43 + 9.816 / 60, -(81 + 24.633 / 60), 300);
  const int hanover = AddPoint("Hanover", 44 + 9.417 / 60, -(81 + 3.782 / 60), 300);
  const int grand = AddPoint("Grand", 43 + 52.482 / 60, -(80 + 17.200 / 60), 400);
  SetTask({arthur, lucan, hanover, grand, arthur});
  RefreshTask();
  EXPECT_NEAR(TaskFAIData.TaskTotalDistance, std::stod(expected.at("distance")), 1);

  const Replay r = Fly(ReadBRecords(path));
  EXPECT_EQ(calc_->TaskStartTime, Seconds(expected.at("start")));
  EXPECT_EQ(ActiveTaskPoint, 1);
  EXPECT_EQ(r.next, 0);
  EXPECT_FALSE(calc_->ValidFinish);
  EXPECT_GT(calc_->TaskDistanceToGo, 290000);
}

}  // namespace
