// A flight computer test with its own waypoints, task and settings: every
// global a test may change is saved at the start and restored at the end, and
// the waypoint list and the task are empty again after each test.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "CalcTestSupport.h"
#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/task/Task.h"
#include "core/NMEAInfo.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

namespace zvtest {

// Restores the saved variables, last saved first, when it goes.
class GlobalsSaver {
public:
  GlobalsSaver() = default;
  GlobalsSaver(const GlobalsSaver&) = delete;
  GlobalsSaver& operator=(const GlobalsSaver&) = delete;
  ~GlobalsSaver() {
    for (auto it = restore_.rbegin(); it != restore_.rend(); ++it) (*it)();
  }
  template <class T>
  void Save(T& v) {
    restore_.push_back([&v, old = v] { v = old; });
  }

private:
  std::vector<std::function<void()>> restore_;
};

class FlightComputerTest : public PolarTest {
protected:
  void SetUp() override {
    PolarTest::SetUp();
    saved_.Save(ActiveTaskPoint);
    saved_.Save(HomeWaypoint);
    saved_.Save(Alternate1);
    saved_.Save(Alternate2);
    saved_.Save(BestAlternate);
    saved_.Save(AATEnabled);
    saved_.Save(AircraftCategory);
    saved_.Save(SafetyAltitudeMode);
    saved_.Save(SAFETYALTITUDEARRIVAL);
    saved_.Save(MACCREADY);
    saved_.Save(GlidePolar::SafetyMacCready);
    saved_.Save(FinishMinHeight);
    saved_.Save(EnableFAIFinishHeight);
    saved_.Save(StartMaxSpeed);
    saved_.Save(StartLine);
    saved_.Save(StartRadius);
    saved_.Save(PGOptimizeRoute);
    saved_.Save(FinalGlideTerrain);
    saved_.Save(AltArrivMode);
    saved_.Save(CRUISE_EFFICIENCY);
    saved_.Save(AutoWindMode);
    saved_.Save(WarningTime);
    saved_.Save(BallastTimerActive);
    saved_.Save(BallastSecsToEmpty);
    saved_.Save(Shading);
    saved_.Save(RUN_MODE);
    saved_.Save(UTCOffset);
    saved_.Save(PGNumberOfGates);
    saved_.Save(ActiveGate);
    saved_.Save(EnableSoundModes);

    ActiveTaskPoint = HomeWaypoint = Alternate1 = Alternate2 = BestAlternate = -1;
    AATEnabled = false;
    AircraftCategory = umGlider;
    SafetyAltitudeMode = 0;
    SAFETYALTITUDEARRIVAL = 0;
    MACCREADY = 0;
    GlidePolar::SafetyMacCready = 0;
    FinishMinHeight = 0;
    EnableFAIFinishHeight = false;
    StartMaxSpeed = 0;
    StartLine = 1;
    StartRadius = 0;
    PGOptimizeRoute = false;
    FinalGlideTerrain = 0;
    AltArrivMode = 0;
    CRUISE_EFFICIENCY = 1;
    UseSimplePolar();
    ClearWaypointsAndTask();
    basic_ = std::make_unique<NMEA_INFO>();
    calc_ = std::make_unique<DERIVED_INFO>();
  }
  void TearDown() override {
    ClearWaypointsAndTask();
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
    }
    PolarTest::TearDown();
  }

  // sink(V) = -(0.0025 V^2 + 1) m/s for the 400 kg the weights add up to:
  // best glide 10 at 20 m/s, exactly on the sink table's half metres.
  static void UseSimplePolar() {
    POLAR[0] = -0.05;
    POLAR[1] = 0;
    POLAR[2] = -0.05;
    WEIGHTS[0] = 330;
    WEIGHTS[1] = 70;
    WEIGHTS[2] = 0;
    GlidePolar::SetBallast();
  }

  // The reserved slots only, and an empty task.
  static void ClearWaypointsAndTask() {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CloseWayPoints();
    AddReservedWaypoints();
    InitWayPointCalc();
    for (TASK_POINT& p : Task) p = TASK_POINT{};
    for (START_POINT& p : StartPoints) p = START_POINT{};
  }

  // Appends a file waypoint; returns its index.
  static int AddPoint(const char* name, double lat, double lon, double alt, int flags = TURNPOINT) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, name);
    wp.Latitude = lat;
    wp.Longitude = lon;
    wp.Altitude = alt;
    wp.Flags = flags;
    const int index = static_cast<int>(WayPointList.size());
    EXPECT_TRUE(AddWaypoint(wp));
    InitWayPointCalc();
    return index;
  }

  // Task points 0, 1, ... are these waypoints; the first is active.
  static void SetTask(std::initializer_list<int> waypoints, int active = 0) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    int k = 0;
    for (int wp : waypoints) {
      Task[k].Index = wp;
      Task[k].AATTargetLat = WayPointList[wp].Latitude;
      Task[k].AATTargetLon = WayPointList[wp].Longitude;
      ++k;
    }
    ActiveTaskPoint = active;
  }

  static WAYPOINT_CALCULATED& Calc(int wp) { return WayPointCalc[wp]; }

  void Place(double lat, double lon, double navAltitude) {
    basic_->Latitude = lat;
    basic_->Longitude = lon;
    basic_->Altitude = navAltitude;
    calc_->NavAltitude = navAltitude;
  }

  GlobalsSaver saved_;
  std::unique_ptr<NMEA_INFO> basic_;
  std::unique_ptr<DERIVED_INFO> calc_;
};

// The bearing of a reference table, brought into [0, 360).
inline double Course(double azimuth) { return azimuth < 0 ? azimuth + 360 : azimuth; }

// The difference of two bearings, folded into [-180, 180].
inline double BearingDiff(double a, double b) {
  double d = a - b;
  while (d > 180) d -= 360;
  while (d < -180) d += 360;
  return d;
}

}  // namespace zvtest
