// The task engine's share of one per-fix pass on a 10-point racing task:
// the start, turnpoint and finish tests (InSector) and the task statistics
// and speed, at fixes along the task's legs; the route optimiser on the
// same points as cylinders; a fix into a full assigned area after a full
// one. Each is to stay well under 1 ms per pass on the e-reader.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "calc/Polar.h"
#include "calc/task/AssignedAreas.h"
#include "calc/task/PGTask.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/StartAdvance.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

struct Position {
  double lat, lon;
};

// Ten points round a circuit of about 400 km, an FAI sector at each
// turnpoint; returns fixes every 50 m along the legs.
std::vector<Position> SetUpTask() {
  InitSineTable();
  SetBuiltInPolar();
  GlidePolar::SetBallast();
  CScopeLock lock(LockTaskData, UnlockTaskData);
  CloseWayPoints();
  AddReservedWaypoints();
  const Position points[10] = {{46.0, 8.0},  {46.3, 8.4}, {46.6, 8.9}, {46.9, 8.5}, {47.1, 8.0},
                               {46.9, 7.5},  {46.6, 7.2}, {46.3, 7.4}, {46.1, 7.7}, {46.0, 8.0}};
  ClearTask();
  for (int k = 0; k < 10; ++k) {
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, "TP");
    wp.Latitude = points[k].lat;
    wp.Longitude = points[k].lon;
    wp.Altitude = 500;
    wp.Flags = TURNPOINT;
    Task[k].Index = static_cast<int>(WayPointList.size());
    AddWaypoint(wp);
  }
  InitWayPointCalc();
  SectorType = 1;
  SectorRadius = 3000;
  StartLine = 1;
  StartRadius = 5000;
  FinishLine = 0;
  FinishRadius = 1000;
  AutoAdvance = ADVANCE_MANUAL;  // every fix tests the same point
  RefreshTask();
  std::vector<Position> fixes;
  for (int k = 1; k < 10; ++k) {
    double d, b;
    DistanceBearing(points[k - 1].lat, points[k - 1].lon, points[k].lat, points[k].lon, &d, &b);
    for (double s = 0; s < d; s += 50) {
      Position p;
      FindLatitudeLongitude(points[k - 1].lat, points[k - 1].lon, b, s, &p.lat, &p.lon);
      fixes.push_back(p);
    }
  }
  return fixes;
}

void Place(NMEA_INFO& basic, DERIVED_INFO& calc, const Position& p, double t) {
  basic.Latitude = p.lat;
  basic.Longitude = p.lon;
  basic.Altitude = 2000;
  basic.Speed = 30;
  basic.Time = t;
  calc.NavAltitude = 2000;
  calc.Flying = calc.FreeFlying = true;
}

// The active point is the turnpoint in the middle of the task.
void BM_InSector(benchmark::State& state) {
  const std::vector<Position> fixes = SetUpTask();
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  ActiveTaskPoint = 5;
  calc->ValidStart = true;
  size_t i = 0;
  double t = 50000;
  for (auto _ : state) {
    Place(*basic, *calc, fixes[i], t++);
    if (++i == fixes.size()) i = 0;
    DistanceToNext(basic.get(), calc.get());
    InSector(basic.get(), calc.get());
    benchmark::DoNotOptimize(calc->IsInSector);
  }
}
BENCHMARK(BM_InSector);

// Before the start every leg of the task is summed.
void BM_TaskStatisticsAndSpeed(benchmark::State& state) {
  const std::vector<Position> fixes = SetUpTask();
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  ActiveTaskPoint = static_cast<int>(state.range(0));
  calc->ValidStart = true;
  calc->TaskStartTime = 40000;
  calc->TaskStartAltitude = 1800;
  size_t i = 0;
  double t = 50000;
  MACCREADY = 1.5;
  for (auto _ : state) {
    Place(*basic, *calc, fixes[i], t++);
    if (++i == fixes.size()) i = 0;
    TaskStatistics(basic.get(), calc.get(), MACCREADY);
    TaskSpeed(basic.get(), calc.get(), MACCREADY);
    benchmark::DoNotOptimize(calc->TaskAltitudeRequired);
  }
}
BENCHMARK(BM_TaskStatisticsAndSpeed)->Arg(0)->Arg(1)->Arg(5);

// The ten points as paraglider cylinders of 2 km, the aircraft along the
// first leg.
void BM_CalculateOptimizedTargetPos(benchmark::State& state) {
  const std::vector<Position> fixes = SetUpTask();
  AircraftCategory = umParaglider;
  PGOptimizeRoute = PGOptimizeRoute_Config = true;
  AATEnabled = true;
  StartLine = 0;
  StartRadius = FinishRadius = 2000;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k = 0; k < 10; ++k) {
      Task[k].AATType = 0;
      Task[k].AATCircleRadius = 2000;
    }
    ActiveTaskPoint = 0;
    RefreshTask();
  }
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  MACCREADY = 1;
  size_t i = 0;
  double t = 50000;
  for (auto _ : state) {
    Place(*basic, *calc, fixes[i], t++);
    i = (i + 1) % 1000;
    CalculateOptimizedTargetPos(basic.get(), calc.get());
    benchmark::DoNotOptimize(Task[1].AATTargetLat);
  }
  AircraftCategory = umGlider;
  PGOptimizeRoute = PGOptimizeRoute_Config = false;
}
BENCHMARK(BM_CalculateOptimizedTargetPos);

// Areas 1 and 2 of 20 km hold 49 fixes each; every fix goes into area 2
// (the active one) on a circle round its centre, so the area thins now and
// then.
void BM_AATAddPointIntoFullArea(benchmark::State& state) {
  SetUpTask();
  AATEnabled = true;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    for (int k = 1; k < 9; ++k) {
      Task[k].AATType = 0;
      Task[k].AATCircleRadius = 20000;
    }
    ActiveTaskPoint = 0;
    RefreshTask();
  }
  aatdistance.Reset();
  auto around = [](int area, double angle, double* lat, double* lon) {
    const WAYPOINT& wp = WayPointList[Task[area].Index];
    FindLatitudeLongitude(wp.Latitude, wp.Longitude, angle, 10000, lat, lon);
  };
  aatdistance.AddPoint(8.0, 46.0, 0);
  double lat, lon;
  for (int area = 1; area <= 2; ++area) {
    ActiveTaskPoint = area;
    for (int i = 0; i < 49; ++i) {
      around(area, i * 4.0, &lat, &lon);
      aatdistance.AddPoint(lon, lat, area);
    }
  }
  double angle = 200;
  for (auto _ : state) {
    around(2, angle, &lat, &lon);
    angle += 4;
    aatdistance.AddPoint(lon, lat, 2);
    benchmark::DoNotOptimize(aatdistance.NumPoints(2));
  }
  AATEnabled = false;
}
BENCHMARK(BM_AATAddPointIntoFullArea);

// The ten points as an assigned-area task: eight areas, circles of 20 km
// and sectors of 30 km in turn. Per pass the shortest and longest ways from
// the aircraft, on the first leg (all eight areas ahead) and in the middle.
std::vector<Position> SetUpAreaTask() {
  const std::vector<Position> fixes = SetUpTask();
  AATEnabled = true;
  AATTaskLength = 240;
  StartLine = 0;
  StartRadius = 1000;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  for (int k = 1; k < 9; ++k) {
    Task[k].AATType = k % 2 ? 0 : 1;
    Task[k].AATCircleRadius = 20000;
    Task[k].AATSectorRadius = 30000;
    Task[k].AATStartRadial = AngleLimit360(Task[k].Bisector - 45);
    Task[k].AATFinishRadial = AngleLimit360(Task[k].Bisector + 45);
  }
  ActiveTaskPoint = 0;
  RefreshTask();
  return fixes;
}

void BM_AATStats(benchmark::State& state) {
  const std::vector<Position> fixes = SetUpAreaTask();
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  ActiveTaskPoint = static_cast<int>(state.range(0));
  size_t i = 0;
  double t = 50000;
  for (auto _ : state) {
    Place(*basic, *calc, fixes[i], t++);
    i = (i + 1) % 1000;
    AATStats(basic.get(), calc.get());
    benchmark::DoNotOptimize(calc->AATMaxDistance);
  }
  AATEnabled = false;
}
BENCHMARK(BM_AATStats)->Arg(1)->Arg(5);

// A change of the task samples the outlines and their ways again: the
// first pass after an edit.
void BM_AATStatsAfterATaskChange(benchmark::State& state) {
  SetUpAreaTask();
  auto basic = std::make_unique<NMEA_INFO>();
  auto calc = std::make_unique<DERIVED_INFO>();
  ActiveTaskPoint = 1;
  Place(*basic, *calc, Position{46.1, 8.1}, 50000);
  double radius = 20000;
  for (auto _ : state) {
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      radius = radius == 20000 ? 21000 : 20000;
      Task[1].AATCircleRadius = radius;
    }
    AATStats(basic.get(), calc.get());
    benchmark::DoNotOptimize(calc->AATMaxDistance);
  }
  AATEnabled = false;
}
BENCHMARK(BM_AATStatsAfterATaskChange);

}  // namespace
