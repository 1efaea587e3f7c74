// What the flight computer derives for one fix. Only the fields other
// subsystems use are here yet.
#pragma once

struct DERIVED_INFO {
  bool Flying = false;
  bool FreeFlying = false;
  bool OnGround = false;
  double TakeOffTime = 0;
  bool AutoMacCready = false;
  double Heading = 0;
  double AltitudeAGL = 0;
  double TerrainAlt = 0;
  bool TerrainValid = false;  // a terrain height is known at the position
  double NavAltitude = 0;
  double NextLatitude = 0;
  double NextLongitude = 0;
  double NextAltitude = 0;
  double NextAltitudeAGL = 0;
  bool IsInAirspace = false;
  double TaskStartAltitude = 0;
  double TaskStartSpeed = 0;
  double TaskSpeedAchieved = 0;
  double WaypointDistance = 0;
};

// Written by the calculation thread under LockFlightData.
extern DERIVED_INFO CALCULATED_INFO;
