// Geographic coordinates to UTM grid coordinates and back (transverse
// Mercator series to the fourth order).
#pragma once

// Latitude band letters from -80 degrees upwards in steps of 8.
extern const char cArray[];

// Zone 1 to 60; band letter ('*' outside -80 to 84); easting and northing in
// metres (northing at most 9,999,999). a and f describe the ellipsoid.
void LatLonToUtm(double a, double f, int& utmXZone, char& utmYZone, double& easting,
                 double& northing, double lat, double lon);
// The inverse: a band letter from 'C' to 'M' (either case) is southern.
void UtmToLatLon(double a, double f, int utmXZone, char utmYZone, double easting,
                 double northing, double& lat, double& lon);

void LatLonToUtmWGS84(int& zone, char& band, double& easting, double& northing, double lat,
                      double lon);
void UtmToLatLonWGS84(int zone, char band, double easting, double northing, double& lat,
                      double& lon);

// Building blocks of the series.
double CalculateESquared(double a, double b);
double CalculateE2Squared(double a, double b);
double denom(double es, double sphi);
double sphsn(double a, double es, double sphi);
double sphsr(double a, double es, double sphi);
double sphtmd(double ap, double bp, double cp, double dp, double ep, double sphi);
