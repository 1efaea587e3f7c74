// The task engine's tests: the task settings saved and restored around each
// test, the engine's memories and the event queue emptied, and small
// helpers to place the aircraft, run the engine's steps and read its events.
#pragma once

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TaskTestSupport.h"
#include "calc/FlightStatistics.h"
#include "calc/PassSteps.h"
#include "calc/TimeGates.h"
#include "calc/task/AssignedAreas.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/StartAdvance.h"
#include "calc/task/TaskSectorOutlines.h"
#include "calc/task/TaskStatistics.h"
#include "ui/InputEvents.h"

namespace zvtest {

// Positions at a bearing and distance from the zone tests' waypoints,
// written by tools/make_task_reference.sh (GeodSolve -d).
class ZonePoints {
public:
  ZonePoints() {
    std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/calc/task_zone_points.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string key;
      fields >> key;
      std::vector<double>& values = values_[key];
      for (double v; fields >> v;) values.push_back(v);
    }
  }
  bool Loaded() const { return !values_.empty(); }
  // point: "A", "B" or "C"; azimuth in degrees from the point, distance in m.
  bool Find(const std::string& point, int azimuth, int distance, double* lat, double* lon) const {
    const std::vector<double>* v = Values(point + ":" + std::to_string(azimuth) + ":" + std::to_string(distance));
    if (!v || v->size() < 2) return false;
    *lat = (*v)[0];
    *lon = (*v)[1];
    return true;
  }
  // The leg between two of the points: distance, azimuth at each end.
  bool Leg(const std::string& from, const std::string& to, double* distance, double* azimuth1,
           double* azimuth2) const {
    const std::vector<double>* v = Values("leg:" + from + ":" + to);
    if (!v || v->size() < 3) return false;
    *distance = (*v)[0];
    *azimuth1 = (*v)[1];
    *azimuth2 = (*v)[2];
    return true;
  }

private:
  const std::vector<double>* Values(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
  }
  std::map<std::string, std::vector<double>> values_;
};

class TaskEngineTest : public FlightComputerTest {
protected:
  void SetUp() override {
    FlightComputerTest::SetUp();
    saved_.Save(StartLine);
    saved_.Save(StartRadius);
    saved_.Save(FinishLine);
    saved_.Save(FinishRadius);
    saved_.Save(SectorType);
    saved_.Save(SectorRadius);
    saved_.Save(AutoAdvance);
    saved_.Save(AdvanceArmed);
    saved_.Save(StartMaxHeight);
    saved_.Save(StartMaxHeightMargin);
    saved_.Save(StartMaxSpeed);
    saved_.Save(StartMaxSpeedMargin);
    saved_.Save(StartHeightRef);
    saved_.Save(PGStartOut);
    saved_.Save(PGOpenTimeH);
    saved_.Save(PGOpenTimeM);
    saved_.Save(PGCloseTimeH);
    saved_.Save(PGCloseTimeM);
    saved_.Save(PGOpenTime);
    saved_.Save(PGCloseTime);
    saved_.Save(PGGateIntervalTime);
    saved_.Save(PGOptimizeRoute_Config);
    saved_.Save(EnableMultipleStartPoints);
    saved_.Save(FAI28_45Threshold);
    saved_.Save(AutoForceFinalGlide);
    saved_.Save(ForceFinalGlide);
    saved_.Save(SelectedWaypoint);
    saved_.Save(AutoMcMode);
    saved_.Save(TaskModified);
    saved_.Save(TargetModified);
    saved_.Save(FinishMinHeight);
    saved_.Save(GPS_INFO.Time);

    StartLine = 1;
    StartRadius = 3000;
    FinishLine = 0;
    FinishRadius = 1000;
    SectorType = 0;
    SectorRadius = 1000;
    AutoAdvance = ADVANCE_AUTO;
    AdvanceArmed = false;
    StartMaxHeight = StartMaxHeightMargin = StartMaxSpeed = StartMaxSpeedMargin = 0;
    StartHeightRef = 0;
    PGStartOut = false;
    PGNumberOfGates = 0;
    ActiveGate = -1;
    EnableMultipleStartPoints = false;
    FAI28_45Threshold = 500000;
    AutoForceFinalGlide = false;
    ForceFinalGlide = false;
    UTCOffset = 0;
    ResetEngine();
  }
  void TearDown() override {
    ResetEngine();
    FlightComputerTest::TearDown();
  }

  static void ResetEngine() {
    ResetStartAdvanceState();
    ResetTaskSpeedState();
    aatdistance.Reset();
    ResetFlightStatistics();
    TaskFAIData = TaskFAIValues{};
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      gTaskSectorRenderer.Clear();
      gStartSectorRenderer.Clear();
      for (TASKSTATS_POINT& s : TaskStats) s = TASKSTATS_POINT{};
    }
    Events();
  }

  // The glide-computer events queued since the last call, oldest first.
  static std::vector<int> Events() {
    std::vector<int> events;
    int e;
    while (InputEvents::popGlideComputerEvent(e)) events.push_back(e);
    return events;
  }
  static int Count(const std::vector<int>& events, int gce) {
    int n = 0;
    for (int e : events) n += e == gce;
    return n;
  }

  // The zone tests' task: A start, B turnpoint north of it, C finish east of
  // B; refreshed, the start active.
  void ZoneTask() {
    a_ = AddPoint("A", 46.0, 8.0, 400);
    b_ = AddPoint("B", 46.4, 8.0, 500);
    c_ = AddPoint("C", 46.4, 8.6, 600);
    SetTask({a_, b_, c_});
    RefreshTask();
  }

  // The aircraft at a point of the zone table, flying.
  bool At(const std::string& point, int azimuth, int distance) {
    double lat, lon;
    if (!zones_.Find(point, azimuth, distance, &lat, &lon)) {
      ADD_FAILURE() << "no zone point " << point << ":" << azimuth << ":" << distance
                    << " (tools/make_task_reference.sh)";
      return false;
    }
    Place(lat, lon, calc_->NavAltitude);
    calc_->Flying = true;
    calc_->FreeFlying = true;
    return true;
  }

  // The steps of the pass that the task engine reads and writes, in their
  // order, at fix time t.
  void Step(double t) {
    basic_->Time = t;
    GPS_INFO.Time = t;
    DistanceToNext(basic_.get(), calc_.get());
    TaskStatistics(basic_.get(), calc_.get(), MACCREADY);
    TaskSpeed(basic_.get(), calc_.get(), MACCREADY);
    if (ValidTaskPoint(ActiveTaskPoint) && ValidTaskPoint(1)) InSector(basic_.get(), calc_.get());
  }

  ZonePoints zones_;
  int a_ = -1, b_ = -1, c_ = -1;
};

}  // namespace zvtest
