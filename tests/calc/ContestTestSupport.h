// Flights for the contest optimiser: the triangles of
// tests/data/calc/contest_triangles.txt (GeodSolve vertices and legs) and
// straight legs, flown along their geodesics at 30 m/s with a fix every 4 s
// at constant height, fed to the optimiser fix by fix.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/contest/ContestMgr.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "support/TestSupport.h"

namespace contesttest {

struct Vertex {
  double lat, lon;
};

struct Triangle {
  Vertex v[3];
  double legs[3];  // V1-V2, V2-V3, V3-V1, m (GeodSolve)
  double Total() const { return legs[0] + legs[1] + legs[2]; }
};

inline Triangle TriangleNamed(const std::string& name) {
  std::ifstream in(zvtest::FixturePath("calc/contest_triangles.txt"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string n;
    Triangle t{};
    if (!(f >> n) || n != name) continue;
    f >> t.v[0].lat >> t.v[0].lon >> t.v[1].lat >> t.v[1].lon >> t.v[2].lat >> t.v[2].lon >> t.legs[0] >> t.legs[1] >>
        t.legs[2];
    return t;
  }
  ADD_FAILURE() << "no triangle " << name;
  return {};
}

struct Fix {
  double time, lat, lon;
  int alt;
};

// Along the geodesics through the vertices, a fix every `step` seconds at
// about `speed`; every vertex is a fix.
inline std::vector<Fix> FlyThrough(const std::vector<Vertex>& route, double start = 36000, int alt = 1000,
                                   double speed = 30, double step = 4) {
  std::vector<Fix> fixes{{start, route[0].lat, route[0].lon, alt}};
  for (size_t i = 1; i < route.size(); ++i) {
    double d = 0, bearing = 0;
    DistanceBearing(route[i - 1].lat, route[i - 1].lon, route[i].lat, route[i].lon, &d, &bearing);
    const int n = static_cast<int>(std::ceil(d / (speed * step)));
    for (int k = 1; k <= n; ++k) {
      Fix x{fixes.back().time + step, route[i].lat, route[i].lon, alt};
      if (k < n) FindLatitudeLongitude(route[i - 1].lat, route[i - 1].lon, bearing, d * k / n, &x.lat, &x.lon);
      fixes.push_back(x);
    }
  }
  return fixes;
}

// Seven more fixes where the flight ended: every solver runs once more.
inline void StayAtFinish(std::vector<Fix>& fixes, int count = 7) {
  for (int i = 0; i < count; ++i) {
    Fix x = fixes.back();
    x.time += 4;
    fixes.push_back(x);
  }
}

class ContestTest : public ::testing::Test {
protected:
  void SetUp() override {
    wgs84_ = earth_model_wgs84;
    mode_ = FAI_OptimizerMode;
    threshold_ = FAI28_45Threshold;
    earth_model_wgs84 = true;
    FAI_OptimizerMode = 5;
    FAI28_45Threshold = 500000;
    setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    {
      ScopeLock lock(CritSec_TaskData);
      AddReservedWaypoints();
    }
    mgr().Reset(100);
  }
  void TearDown() override {
    mgr().Reset(100);
    {
      ScopeLock lock(CritSec_TaskData);
      CloseWayPoints();
    }
    earth_model_wgs84 = wgs84_;
    FAI_OptimizerMode = mode_;
    FAI28_45Threshold = threshold_;
    ZVUnloadMessage();
    unsetenv("ZEVARO_SHARE");
  }

  static CContestMgr& mgr() { return CContestMgr::Instance(); }
  // A new flight whose first fix runs the first solver: the step counter
  // goes on across resets, so two runs compare only from the same step.
  static void ResetAtFirstStep(unsigned handicap = 100) {
    for (double t = 1; mgr().Step() % 7 != 0; ++t) mgr().Add(t, 0, 0, 0);
    mgr().Reset(handicap);
  }
  static CContestMgr::CResult R(CContestMgr::TType t) { return mgr().Result(t); }

  // Every fix to the optimiser; times moved by shift and, with wrap, folded
  // to the time of day as a receiver without a date or a replay gives them.
  static void Feed(const std::vector<Fix>& fixes, double shift = 0, bool wrap = false) {
    for (const Fix& x : fixes) {
      const double t = x.time + shift;
      mgr().Add(wrap ? std::fmod(t, 86400.0) : t, x.lat, x.lon, x.alt);
    }
  }

private:
  bool wgs84_;
  unsigned mode_, threshold_;
};

}  // namespace contesttest
