// Whether a landable can be reached over the terrain.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// A straight glide of LegToGo metres on LegBearing from the aircraft does not
// meet the terrain.
bool CheckLandableReachableTerrainNew(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double LegToGo,
                                      double LegBearing);
