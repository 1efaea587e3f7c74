// Values other parts ask for when they need them, beside the per-fix steps.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// The MacCready (m/s) at which a glide slope (height available per metre) on
// bearing is just achieved in the record's wind; -1 when it is not even at
// MacCready 0 (a paraglider then gets 5), the top of the scan (10, 20 for a
// paraglider) when it is achieved all the way.
double PirkerAnalysis(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double bearing, double glideSlope);

// Magnetic variation in degrees (east positive) at the last fix, from the
// model of 2015 within its years (2015 to 2020); 0 without a valid fix, outside
// those years, or beyond 60 degrees. Takes LockFlightData.
double CalculateMagneticVariation();

// Screen angle in degrees the terrain shading takes its light from, for a map
// turned by displayAngle: from the wind side in a wind of 1.7 m/s or more,
// else from the sun by the time of day; 0 without shading. Takes
// LockFlightData.
double GetAzimuth(double displayAngle);
