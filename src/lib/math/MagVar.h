// The World Magnetic Model 2015 (degree and order 12, epoch 2015.0): magnetic
// declination at a position and date.
#pragma once

// Julian Day Number of a date (Fliegel and Van Flandern); a two-digit year
// below 50 is 20yy, 50 or above 19yy.
long yymmdd_to_julian_days(int yy, int mm, int dd);

// Magnetic declination in radians, east positive, at geodetic latitude and
// longitude (radians), height h in km above the ellipsoid, on Julian day dat.
double SGMagVar(double lat, double lon, double h, long dat);

// Angle conversions of the model, with pi taken as 3.14159265358979.
inline double deg_to_rad(double deg) { return deg * 3.14159265358979 / 180.0; }
inline double rad_to_deg(double rad) { return rad * 180.0 / 3.14159265358979; }

// Coefficient tables indexed [n][m]: main field (nT) and secular variation
// (nT per year).
extern const double gnm_wmm2015[13][13];
extern const double hnm_wmm2015[13][13];
extern const double gtnm_wmm2015[13][13];
extern const double htnm_wmm2015[13][13];
