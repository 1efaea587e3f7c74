// The record of everything computed for one fix, and its one global instance
// CALCULATED_INFO, written by the calculation thread under LockFlightData.
// Units: metres, m/s, seconds of the day (UTC) or seconds, degrees true.
// Glide ratios read 999 when there is no meaningful ratio.
#pragma once

#include "lib/shapelib/mapshape.h"
#include "lib/PixelTypes.h"

constexpr int MAX_THERMAL_SOURCES = 20;
constexpr int NUMTERRAINSWEEPS = 40;  // the glide footprints hold one point more
constexpr int NUMTHERMALBUCKETS = 10;
constexpr int AVERAGECLIMBRATESIZE = 200;
constexpr int FLAPS_TEXT_SIZE = 11;

struct THERMAL_SOURCE_INFO {
  RasterPoint Screen;  // filled by the map
  double Latitude = 0;
  double Longitude = 0;
  double GroundHeight = 0;
  double LiftRate = 0;  // m/s; below 0 the slot is empty
  bool Visible = false;  // set by the map
  double Time = 0;
};

struct DERIVED_INFO {
  // Vario, glide and climb.
  double Vario = 0;
  double LD = 0;
  double CruiseLD = 0;
  double AverageLD = 0;
  double VMacCready = 0;
  double Average30s = 0;
  double BestCruiseTrack = 0;
  double AverageThermal = 0;
  double ThermalGain = 0;
  double LastThermalAverage = 0;
  double LastThermalGain = 0;
  double LastThermalTime = 0;
  double ClimbStartLat = 0;
  double ClimbStartLong = 0;
  double ClimbStartAlt = 0;
  double ClimbStartTime = 0;  // -1 when none
  double CruiseStartLat = 0;
  double CruiseStartLong = 0;
  double CruiseStartAlt = 0;
  double CruiseStartTime = 0;  // -1 when none

  // Wind, position and flight state.
  double WindSpeed = 0;
  double WindBearing = 0;  // where the wind comes from
  double Bearing = 0;      // not used
  double TerrainAlt = 0;   // terrain under the glider, 0 without terrain
  bool TerrainValid = false;
  double Heading = 0;
  double AltitudeAGL = 0;
  bool Circling = false;
  bool FinalGlide = false;
  bool AutoMacCready = false;  // a setting kept in the record
  bool Flying = false;
  bool FreeFlying = false;

  // Final glide and task.
  double NextAltitudeRequired = 0;
  double NextAltitudeRequired0 = 0;
  double NextAltitudeDifference = 0;
  double NextAltitudeDifference0 = 0;
  double FinalAltitudeRequired = 0;    // not used
  double FinalAltitudeDifference = 0;  // not used
  double TaskDistanceToGo = 0;
  double TaskDistanceCovered = 0;
  double TaskTimeToGo = 0;
  double TaskStartTime = 0;
  double TaskSpeed = 0;
  double TaskSpeedInstantaneous = 0;
  double TaskAltitudeRequired = 0;
  double TaskAltitudeDifference = 0;
  double TaskAltitudeDifference0 = 0;
  double TaskAltitudeRequiredFromStart = 0;
  double LegDistanceToGo = 0;
  double LegDistanceCovered = 0;
  double LegCrossTrackError = 0;
  double LegActualTrueCourse = 0;
  double LegTimeToGo = 0;
  double LegStartTime = 0;
  double LegSpeed = 0;
  // The predicted position and altitude after the warning time.
  double NextLatitude = 0;
  double NextLongitude = 0;
  double NextAltitude = 0;
  double NextAltitudeAGL = 0;
  double AATMaxDistance = 0;
  double AATMinDistance = 0;
  double AATTargetDistance = 0;
  double AATTimeToGo = 0;
  double AATMaxSpeed = 0;
  double AATTargetSpeed = 0;
  double AATMinSpeed = 0;
  double PercentCircling = 0;

  // Terrain clearance, odometer, speeds to fly.
  double TerrainWarningLongitude = 0;
  double TerrainWarningLatitude = 0;
  double ObstacleDistance = 0;
  double ObstacleHeight = 0;
  double ObstacleAltReqd = 0;
  double ObstacleAltArriv = 0;
  double FarObstacle_Lat = 0;
  double FarObstacle_Lon = 0;
  double FarObstacle_Dist = 0;
  double FarObstacle_Height = 0;
  double FarObstacle_AltReqd = 0;
  double FarObstacle_AltArriv = 0;
  double Odometer = 0;
  double ZVTaskETE = 0;
  double EqMc = 0;  // -1 when none
  double WaypointBearing = 0;
  double WaypointDistance = 0;
  double WaypointSpeed = 0;  // not used
  double MaxThermalHeight = 0;
  int ThermalProfileN[NUMTHERMALBUCKETS] = {};
  double ThermalProfileW[NUMTHERMALBUCKETS] = {};
  double NettoVario = 0;
  char Flaps[FLAPS_TEXT_SIZE] = {};  // "???" when none
  double VOpt = 0;
  double Vme = 0;
  double NextTrackBearing = 0;
  double EnergyHeight = 0;
  double TurnRate = 0;
  bool IsInSector = false;
  bool IsInAirspace = false;
  bool OnGround = false;
  double NavAltitude = 0;
  bool ValidStart = false;
  double TaskStartSpeed = 0;
  double TaskStartAltitude = 0;
  bool ValidFinish = false;
  double LDvario = 0;

  // Thermals, glide range, team.
  double ThermalEstimate_Longitude = 0;
  double ThermalEstimate_Latitude = 0;
  double ThermalEstimate_W = 0;
  double ThermalEstimate_R = 0;  // below 0: no estimate
  // No initializer on this array: its elements start from their own member
  // values, and one here makes g++ 12 fail on `x = DERIVED_INFO{}` when optimising.
  THERMAL_SOURCE_INFO ThermalSources[MAX_THERMAL_SOURCES];
  pointObj GlideFootPrint[NUMTERRAINSWEEPS + 1] = {};
  pointObj GlideFootPrint2[NUMTERRAINSWEEPS + 1] = {};
  bool GlideFootPrint_valid = false;
  bool GlideFootPrint2_valid = false;
  char OwnTeamCode[10] = {};
  double TeammateBearing = 0;
  double TeammateRange = 0;
  double TeammateLatetude = 0;   // not used
  double TeammateLongitude = 0;  // not used

  // Times, statistics and miscellany.
  double FlightTime = 0;
  double TakeOffTime = 0;
  double FreeFlightStartTime = 0;
  double FreeFlightStartQNH = 0;
  double FreeFlightStartQFE = 0;
  double AverageClimbRate[AVERAGECLIMBRATESIZE] = {};
  long AverageClimbRateN[AVERAGECLIMBRATESIZE] = {};
  double HomeDistance = 0;
  double HomeRadial = 0;
  double ZoomDistance = 0;
  double TaskSpeedAchieved = 0;
  double TrueAirspeedEstimated = 0;
  double IndicatedAirspeedEstimated = 0;
  double timeCruising = 0;
  double timeCircling = 0;
  double MinAltitude = 0;
  double MaxAltitude = 0;
  double MaxHeightGain = 0;
  double HeadWind = 0;  // -999 without a valid fix
  double GPSVario = 0;
  double TurnRateWind = 0;
  double BankAngle = 0;
  double PitchAngle = 0;
  double TaskTimeToGoTurningNow = 0;
  double TotalHeightClimb = 0;
  double GliderSinkRate = 0;
  double Gload = 0;
  double Essing = 0;
  double TerrainBase = 0;
  double GRFinish = 0;
  double TaskAltitudeArrival = 0;
  bool TaskFAI = false;
  double TaskTotalDistance = 0;
  double TaskFAIDistance = 0;
  double Experimental = 0;  // not used
};

extern DERIVED_INFO CALCULATED_INFO;

struct NMEA_INFO;

// Resets the flight statistics of the record and those held elsewhere: at
// start-up, at take-off and when the fix time jumps back.
void ResetFlightStats(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// The narrower reset at the start of free flight.
void ResetFreeFlightStats(DERIVED_INFO* Calculated);
