// The steps that the calculation passes call, by their names, in the order of
// calc/Calculations.cpp. Each lives with the computation it belongs to.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Vario, netto, navigation altitude and energy height, speeds to fly.
void Vario(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// Forgets the sample the GPS vario differentiates against.
void ResetVarioState();
void NettoVario(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void SpeedToFly(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void EnergyHeightNavAltitude(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Heading, estimated airspeeds, turn rate, bank, pitch, load, zig-zag wind.
void Heading(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void DistanceToNext(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void DistanceToHome(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
bool DetectFreeFlying(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void DoLogging(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void TerrainHeight(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void AltitudeRequired(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double mc);
// Glide values of one waypoint; an index outside the waypoint list is ignored.
void DoAlternates(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int AltWaypoint);
void TaskStatistics(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double mc);
void AATStats(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void TaskSpeed(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double mc);
// 0 when the fix time did not advance: the rest of the pass is then skipped.
int FlightTimes(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void Turning(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void LD(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void CruiseLD(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void Flaps(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// The glide ratio averaged over the configured period in a ring of steps
// (calc/LDRotary.h); sets EqMc.
struct ldrotary_s;
double CalculateLDRotary(ldrotary_s* buf, NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void Average30s(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void AverageThermal(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void AverageClimbRate(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void ThermalGain(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void LastThermalStats(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void MaxHeightGain(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void PredictNextPosition(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void CalculateOrbiter(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void CalculateOwnTeamCode(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void CalculateTeammateBearingRange(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void BallastDump(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void CalculateOptimizedTargetPos(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void InSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void DoAutoMacCready(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void DoCommon(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void DoRecent(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void DoNearest(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void CalculateHeadWind(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void ConditionMonitorsUpdate(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// Slow pass.
void TerrainFootprint(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// True when the list was rebuilt.
bool DoRangeWaypointList(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void SearchBestAlternate(NMEA_INFO* Basic, DERIVED_INFO* Calculated);

// End of each cycle and start-up.
void CheckAltitudeAlarms(const NMEA_INFO& Basic, const DERIVED_INFO& Calculated);
// True when it rebuilt the thermals page's list.
bool DoThermalHistory(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
void InitAlarms();
void InitThermalHistory();
// The circling wind analyser windanalyser: made at start-up, deleted at
// shutdown, both under LockFlightData.
void CreateWindAnalyser();
void DeleteWindAnalyser();

// The waypoint of task point i, -1 when it is not a valid task point; takes
// LockTaskData.
int TaskPointWaypoint(int i);
// Sector type (and radius, when asked) of task point i.
void GetTaskSectorParameter(int TskIdx, int* SecType, double* SecRadius);
// The cone slope of a paraglider cone sector at task point i.
double TaskPointConeSlope(int TskIdx);
