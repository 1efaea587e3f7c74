// Resets of the flight statistics in the derived record.
#include <cstring>

#include "calc/FlightStatistics.h"
#include "calc/contest/ContestMgr.h"
#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "core/DerivedInfo.h"
#include "core/Settings.h"
#include "calc/task/AssignedAreas.h"
#include "lib/StringUtil.h"

namespace {

// Both arrays are cleared together, so no cell pairs a fresh rate with an old N.
void ResetClimbCells(DERIVED_INFO* Calculated) {
  for (int i = 0; i < AVERAGECLIMBRATESIZE; ++i) {
    Calculated->AverageClimbRate[i] = 0;
    Calculated->AverageClimbRateN[i] = 0;
  }
}

void ResetThermalProfile(DERIVED_INFO* Calculated) {
  Calculated->MaxThermalHeight = 0;
  for (int i = 0; i < NUMTHERMALBUCKETS; ++i) {
    Calculated->ThermalProfileN[i] = 0;
    Calculated->ThermalProfileW[i] = 0;
  }
  // Just LiftRate is overwritten, with -1 and not 0; the source's other fields keep their old
  // values.
  for (THERMAL_SOURCE_INFO& s : Calculated->ThermalSources) s.LiftRate = -1;
}

// The contest optimiser and the analysis series start a new flight.
void ResetFlightWide() {
  CContestMgr::Instance().Reset(static_cast<unsigned>(Handicap));
  ResetFlightStatistics();
}

}  // namespace

// Clears the whole flight in the derived record, plus state outside it: contest optimiser,
// analysis series, area distances, cruise efficiency and thermal history. The first parameter is
// not used.
void ResetFlightStats(NMEA_INFO*, DERIVED_INFO* Calculated) {
  ResetFlightWide();
  aatdistance.Reset();

  Calculated->FlightTime = 0;
  Calculated->TakeOffTime = 0;
  Calculated->FreeFlightStartTime = 0;
  Calculated->FreeFlightStartQNH = 0;
  Calculated->FreeFlightStartQFE = 0;

  Calculated->OnGround = true;
  Calculated->FreeFlying = false;
  Calculated->Flying = false;
  Calculated->Circling = false;
  Calculated->FinalGlide = false;

  Calculated->timeCruising = 0;
  Calculated->timeCircling = 0;
  Calculated->TotalHeightClimb = 0;

  Calculated->CruiseStartAlt = 0;
  Calculated->CruiseStartLong = 0;
  Calculated->CruiseStartLat = 0;
  Calculated->ClimbStartAlt = 0;
  Calculated->ClimbStartLong = 0;
  Calculated->ClimbStartLat = 0;
  Calculated->AverageThermal = 0;
  Calculated->Average30s = 0;
  Calculated->ThermalGain = 0;
  Calculated->LastThermalAverage = 0;
  Calculated->LastThermalGain = 0;
  Calculated->LastThermalTime = 0;
  // These two start times go to -1 while the take-off and task start times go to 0, so a test for
  // "not set" must use the value of its own field.
  Calculated->CruiseStartTime = -1;
  Calculated->ClimbStartTime = -1;

  CRUISE_EFFICIENCY = 1;

  // 999 is also what CalculateGlideRatio returns when there is no usable ratio.
  Calculated->GRFinish = 999;
  Calculated->CruiseLD = 999;
  Calculated->AverageLD = 999;
  Calculated->LD = 999;
  Calculated->LDvario = 999;
  Calculated->Odometer = 0;

  CopyString(Calculated->Flaps, "???", sizeof(Calculated->Flaps));
  ResetClimbCells(Calculated);

  Calculated->GlideFootPrint_valid = false;
  Calculated->GlideFootPrint2_valid = false;
  // The bound is inclusive because each footprint has one point more than its sweeps:
  // FillGlideFootPrint closes the ring by copying the first point to the end.
  for (int i = 0; i <= NUMTERRAINSWEEPS; ++i) {
    Calculated->GlideFootPrint[i] = pointObj{};
    Calculated->GlideFootPrint2[i] = pointObj{};
  }

  // The pair 0, 0 is what CheckGlideThroughTerrain also writes when no obstacle is in the way.
  Calculated->TerrainWarningLatitude = 0;
  Calculated->TerrainWarningLongitude = 0;
  Calculated->ValidFinish = false;
  Calculated->ValidStart = false;
  Calculated->TaskStartTime = 0;
  Calculated->TaskStartSpeed = 0;
  Calculated->TaskStartAltitude = 0;
  Calculated->LegStartTime = 0;

  Calculated->MinAltitude = 0;
  Calculated->MaxAltitude = 0;
  Calculated->MaxHeightGain = 0;
  // 0 would read as still air, so a value no real wind can have is used.
  Calculated->HeadWind = -999;

  ResetThermalProfile(Calculated);
  InitThermalHistory();
}

// Restarts what is measured over the free flight alone. Flight state, take-off and free-flight
// start, odometer, glide ratios and task data stay as they are, unlike in ResetFlightStats.
void ResetFreeFlightStats(DERIVED_INFO* Calculated) {
  ResetFlightWide();
  Calculated->timeCruising = 0;
  Calculated->timeCircling = 0;
  ResetClimbCells(Calculated);
  ResetThermalProfile(Calculated);
  Calculated->MinAltitude = 0;
  Calculated->MaxAltitude = 0;
  Calculated->MaxHeightGain = 0;
}
