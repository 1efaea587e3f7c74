// Distances, bearings and destinations between positions in decimal degrees
// (north and east positive), distances in metres, bearings in degrees
// clockwise from true north.
#pragma once

// The earth model setting (profile key "earth_model_wgs84", factory value
// true): the WGS84 ellipsoid through GeographicLib, or a sphere of
// 6,371 km. Read on every call, so a change applies to the next computation.
// Defined with the stored settings (core/Settings.cpp).
extern bool earth_model_wgs84;

// Distance and initial course from point 1 to point 2; either output may be
// null and is then not computed. The course lies in [0, 360).
void DistanceBearing(double lat1, double lon1, double lat2, double lon2,
                     double* Distance, double* Bearing);

// Length of the path 1 -> 2 -> 3.
double DoubleDistance(double lat1, double lon1, double lat2, double lon2,
                      double lat3, double lon3);

// The point at Distance metres along the initial course Bearing; either
// output may be null.
void FindLatitudeLongitude(double Lat, double Lon, double Bearing, double Distance,
                           double* lat_out, double* lon_out);

// Signed distance of point 3 from the great circle through 1 and 2, positive
// to the right of the course 1 -> 2 (longitude first). When both lon4 and
// lat4 are given they receive the point of the segment 1-2 closest to 3.
double CrossTrackError(double lon1, double lat1, double lon2, double lat2,
                       double lon3, double lat3, double* lon4, double* lat4);

// Distance along the segment 1-2 to the point closest to 3 (longitude first);
// xtd receives the cross-track distance and crs the course to that point.
double ProjectedDistance(double lon1, double lat1, double lon2, double lat2,
                         double lon3, double lat3, double* xtd, double* crs);

// Flat plane: course (degrees clockwise from +Y) and range from 1 to 2.
void xXY_Brg_Rng(double X_1, double Y_1, double X_2, double Y_2,
                 double* Bearing, double* Range);
