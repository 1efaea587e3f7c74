// The record of everything computed for one fix, and its one global instance
// CALCULATED_INFO, written by the calculation thread under LockFlightData.
// Only the fields the navigation databases and the instrument input read are
// here yet; the flight computer fills in the rest.
#pragma once

struct DERIVED_INFO {
  bool Flying = false;
  bool FreeFlying = false;
  bool OnGround = false;
  double TakeOffTime = 0;  // GPS time of take-off, s
  bool AutoMacCready = false;
  double Heading = 0;      // degrees
  double AltitudeAGL = 0;  // m
  double TerrainAlt = 0;   // terrain under the glider, m
  bool TerrainValid = false;
  double NavAltitude = 0;  // the altitude used for navigation, m
  // The predicted position after WarningTime.
  double NextLatitude = 0;
  double NextLongitude = 0;
  double NextAltitude = 0;
  double NextAltitudeAGL = 0;
  bool IsInAirspace = false;
  double TaskStartAltitude = 0;  // m
  double TaskStartSpeed = 0;     // m/s
  double TaskSpeedAchieved = 0;  // m/s
  double WaypointDistance = 0;   // m
};

extern DERIVED_INFO CALCULATED_INFO;
