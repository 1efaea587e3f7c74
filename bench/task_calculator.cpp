// The task calculator's search of the common area target offset on a
// 10-point area task, both data locks held for the whole search as the
// dialog holds them: to stay under 100 ms here, so that the map and the
// calculation thread wait no longer than a frame or two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskEdit.h"
#include "calc/task/TaskStatistics.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "dialogs/dlgTaskCalculator.h"
#include "lib/UTF8.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// Ten points round a circuit of about 500 km, each a 20 km circle; the
// assigned time half way between the shortest and the longest task.
void SetUpAreaTask() {
  InitSineTable();
  SetBuiltInPolar();
  GlidePolar::SetBallast();
  MACCREADY = 1.5;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CloseWayPoints();
    AddReservedWaypoints();
    ClearTask();
    for (int k = 0; k < 10; ++k) {
      const double a = k * 2 * M_PI / 9;
      WAYPOINT wp;
      std::memset(&wp, 0, sizeof(wp));
      CopyTruncateString(wp.Name, "TP");
      wp.Latitude = 46.5 + 0.6 * std::cos(a);
      wp.Longitude = 8.0 + 0.9 * std::sin(a);
      wp.Altitude = 500;
      wp.Flags = TURNPOINT;
      Task[k].Index = static_cast<int>(WayPointList.size());
      AddWaypoint(wp);
      Task[k].AATType = 0;
      Task[k].AATCircleRadius = 20000;
    }
    InitWayPointCalc();
    AATEnabled = true;
    ActiveTaskPoint = 0;
    RefreshTask();
  }
  GPS_INFO.Latitude = 47.1;
  GPS_INFO.Longitude = 8.0;
  const auto minutes = [](double r) {
    AdjustAATTargets(r);
    RefreshTask();
    RefreshTaskStatistics();
    return CALCULATED_INFO.TaskTimeToGo / 60;
  };
  AATTaskLength = (minutes(-1) + minutes(1)) / 2 - 5;
}

void BM_TaskCalculatorOptimise(benchmark::State& state) {
  SetUpAreaTask();
  int steps = 0;
  for (auto _ : state) {
    double range = -0.8;
    steps = OptimiseTaskRange(range);
    benchmark::DoNotOptimize(range);
  }
  state.counters["estimates"] = steps;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  ClearTask();
  CloseWayPoints();
}
BENCHMARK(BM_TaskCalculatorOptimise)->Unit(benchmark::kMillisecond);

}  // namespace
