/*
 * Solves distances, courses and destinations on the earth model chosen by earth_model_wgs84,
 * through GeographicLib or with spherical formulas. DistanceBearing and FindLatitudeLongitude
 * branch on that setting themselves, and PathDistance does so for DoubleDistance. CrossTrackError
 * takes its distances and courses from DistanceBearing but does its own trigonometry on a fixed
 * sphere, and ProjectedDistance measures to the point it returns. xXY_Brg_Rng works on a flat
 * plane and ignores the setting.
 */
#include "lib/math/Geodesy.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "lib/math/Angles.h"


namespace {

using GeographicLib::Geodesic;

constexpr double kSphereRadius = 6371000.0;
constexpr double kSphereDiameter = 12742000.0;
// The cross-track formulas always work on this sphere.
constexpr double kCrossTrackRadius = 6371000.00317655;

const Geodesic& WGS84() { return Geodesic::WGS84(); }

// GenInverse fills only the outputs named in its mask, here the distance; the other variables are
// there for the parameter list and must not be read.
double EllipsoidDistance(double lat1, double lon1, double lat2, double lon2) {
  double s12 = 0, azi1, azi2, m12, M12, M21, S12;
  WGS84().GenInverse(lat1, lon1, lat2, lon2, Geodesic::DISTANCE, s12, azi1, azi2, m12,
                     M12, M21, S12);
  return s12;
}

double Haversine(double lat1, double lon1, double lat2, double lon2) {
  const double phi1 = lat1 * DEG_TO_RAD, phi2 = lat2 * DEG_TO_RAD;
  const double dlat = phi2 - phi1;
  const double dlon = (lon2 - lon1) * DEG_TO_RAD;
  const double sdlat = std::sin(dlat / 2), sdlon = std::sin(dlon / 2);
  double h = sdlat * sdlat + std::cos(phi1) * std::cos(phi2) * sdlon * sdlon;
  // Rounding can push h just outside 0 to 1, and a negative argument to either root below would
  // make the distance not a number.
  h = std::clamp(h, 0.0, 1.0);
  return kSphereDiameter * std::atan2(std::sqrt(h), std::sqrt(1.0 - h));
}

double SphereBearing(double lat1, double lon1, double lat2, double lon2) {
  const double phi1 = lat1 * DEG_TO_RAD, phi2 = lat2 * DEG_TO_RAD;
  const double dlon = (lon2 - lon1) * DEG_TO_RAD;
  const double y = std::sin(dlon) * std::cos(phi2);
  const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dlon);
  // With both components zero there is no direction to compute, and the course is reported as 0.
  if (x == 0 && y == 0) return 0;
  return AngleLimit360(std::atan2(y, x) * RAD_TO_DEG);
}

double PathDistance(double lat1, double lon1, double lat2, double lon2) {
  return earth_model_wgs84 ? EllipsoidDistance(lat1, lon1, lat2, lon2)
                           : Haversine(lat1, lon1, lat2, lon2);
}

}  // namespace

void DistanceBearing(double lat1, double lon1, double lat2, double lon2,
                     double* Distance, double* Bearing) {
  if (!Distance && !Bearing) return;
  if (earth_model_wgs84) {
    unsigned mask = 0;
    if (Distance) mask |= Geodesic::DISTANCE;
    if (Bearing) mask |= Geodesic::AZIMUTH;
    double s12 = 0, azi1 = 0, azi2, m12, M12, M21, S12;
    WGS84().GenInverse(lat1, lon1, lat2, lon2, mask, s12, azi1, azi2, m12, M12, M21, S12);
    if (Distance) *Distance = s12;
    if (Bearing) *Bearing = AngleLimit360(azi1);
    return;
  }
  if (Distance) *Distance = Haversine(lat1, lon1, lat2, lon2);
  if (Bearing) *Bearing = SphereBearing(lat1, lon1, lat2, lon2);
}

double DoubleDistance(double lat1, double lon1, double lat2, double lon2,
                      double lat3, double lon3) {
  return PathDistance(lat1, lon1, lat2, lon2) + PathDistance(lat2, lon2, lat3, lon3);
}

void FindLatitudeLongitude(double Lat, double Lon, double Bearing, double Distance,
                           double* lat_out, double* lon_out) {
  if (earth_model_wgs84) {
    if (!lat_out && !lon_out) return;
    double lat2 = 0, lon2 = 0, azi2, s12, m12, M12, M21, S12;
    WGS84().GenDirect(Lat, Lon, Bearing, false, Distance,
                      Geodesic::LATITUDE | Geodesic::LONGITUDE, lat2, lon2, azi2, s12, m12,
                      M12, M21, S12);
    if (lat_out) *lat_out = lat2;
    if (lon_out) *lon_out = lon2;
    return;
  }
  const double phi1 = Lat * DEG_TO_RAD, lambda1 = Lon * DEG_TO_RAD;
  const double theta = Bearing * DEG_TO_RAD;
  const double d = Distance / kSphereRadius;
  const double phi2 = std::asin(std::sin(phi1) * std::cos(d) +
                                std::cos(phi1) * std::sin(d) * std::cos(theta));
  if (lat_out) *lat_out = phi2 * RAD_TO_DEG;
  if (!lon_out) return;
  if (std::cos(phi1) == 0) {
    *lon_out = Lon;
    return;
  }
  double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(d) * std::cos(phi1),
                                        std::cos(d) - std::sin(phi1) * std::sin(phi2));
  // Into [-pi, pi): a course across the date line stays on the map.
  lambda2 = std::fmod(lambda2 + std::numbers::pi, 2 * std::numbers::pi);
  // fmod keeps the sign of its dividend, so a negative remainder needs one more turn. A longitude
  // of 190 degrees becomes 370, then 10, and ends at -170.
  if (lambda2 < 0) lambda2 += 2 * std::numbers::pi;
  lambda2 -= std::numbers::pi;
  *lon_out = lambda2 * RAD_TO_DEG;
}

double CrossTrackError(double lon1, double lat1, double lon2, double lat2,
                       double lon3, double lat3, double* lon4, double* lat4) {
  double dist_AD = 0, crs_AD = 0, dist_AB = 0, crs_AB = 0;
  DistanceBearing(lat1, lon1, lat3, lon3, &dist_AD, &crs_AD);
  DistanceBearing(lat1, lon1, lat2, lon2, &dist_AB, &crs_AB);
  // From here on distances are angles at the centre of the sphere, as the trigonometry needs.
  dist_AD /= kCrossTrackRadius;
  dist_AB /= kCrossTrackRadius;
  crs_AD *= DEG_TO_RAD;
  crs_AB *= DEG_TO_RAD;

  const double sin_AD = std::sin(dist_AD);
  // The sign comes from the course difference: with the course from 1 to 2 due north and point 3
  // due east, sin(90 degrees) is positive, which means right of the course.
  const double XTD = std::asin(std::clamp(sin_AD * std::sin(crs_AD - crs_AB), -1.0, 1.0));
  // Rounding can leave the root's argument a hair below 0 or the quotient
  // a hair above 1; either would make ATD not a number.
  const double sinXTD = std::sin(XTD);
  const double along = std::sqrt(std::max(0.0, sin_AD * sin_AD - sinXTD * sinXTD));
  const double ATD = std::asin(std::clamp(along / std::cos(XTD), -1.0, 1.0));

  if (!lon4 || !lat4) return XTD * kCrossTrackRadius;

  if (lat1 == lat2 && lon1 == lon2) {
    *lon4 = lon1;
    *lat4 = lat1;
    return XTD * kCrossTrackRadius;
  }

  double f;
  double sin_AB;
  if (dist_AB > 0) {
    // The fraction of the segment for the returned point, held within 0 and 1 so that the point
    // stays on the segment. The negated comparison also turns a not-a-number into 0.
    f = ATD / dist_AB;
    if (!(f > 0)) f = 0;
    if (f >= 1) f = 1;
    sin_AB = std::sin(dist_AB);
  } else {
    // A computed distance of 0 would divide by zero below. This tiny length and its sine make a
    // come out as 1 and b as 0, which returns point 1.
    dist_AB = 1e-7;
    sin_AB = 9.999999999999982e-8;
    f = 0;
  }

  const double phiA = lat1 * DEG_TO_RAD, lamA = lon1 * DEG_TO_RAD;
  const double phiB = lat2 * DEG_TO_RAD, lamB = lon2 * DEG_TO_RAD;
  // Weights of the two end points taken as unit vectors: f = 0 gives 1 and 0, f = 1 gives 0 and 1,
  // and f = 0.5 gives equal shares. The weighted sum points at the place on the great circle.
  const double a = std::sin((1 - f) * dist_AB) / sin_AB;
  const double b = std::sin(f * dist_AB) / sin_AB;
  const double x = a * std::cos(phiA) * std::cos(lamA) + b * std::cos(phiB) * std::cos(lamB);
  const double y = a * std::cos(phiA) * std::sin(lamA) + b * std::cos(phiB) * std::sin(lamB);
  const double z = a * std::sin(phiA) + b * std::sin(phiB);
  *lat4 = std::atan2(z, std::sqrt(x * x + y * y)) * RAD_TO_DEG;
  *lon4 = std::atan2(y, x) * RAD_TO_DEG;
  return XTD * kCrossTrackRadius;
}

// xtd receives the distance to the whole great circle, while the returned distance and crs go to
// the point held on the segment. A null crs is passed on and not computed.
double ProjectedDistance(double lon1, double lat1, double lon2, double lat2,
                         double lon3, double lat3, double* xtd, double* crs) {
  double lon4 = lon1, lat4 = lat1;
  const double x = CrossTrackError(lon1, lat1, lon2, lat2, lon3, lat3, &lon4, &lat4);
  if (xtd) *xtd = x;
  double dist = 0;
  DistanceBearing(lat1, lon1, lat4, lon4, &dist, crs);
  return dist;
}

void xXY_Brg_Rng(double X_1, double Y_1, double X_2, double Y_2,
                 double* Bearing, double* Range) {
  const double dx = X_2 - X_1, dy = Y_2 - Y_1;
  if (Bearing) {
    if (std::fabs(dx) <= 1e-8 && std::fabs(dy) <= 1e-8) {
      *Bearing = 0;
    } else {
      // Giving dx first puts 0 along +Y and makes angles grow clockwise: dx = -1, dy = 0 gives -90
      // degrees, then 270.
      double t = std::atan2(dx, dy);
      if (t < 0) t += 2 * std::numbers::pi;
      *Bearing = t * RAD_TO_DEG;
    }
  }
  if (Range) *Range = std::hypot(dx, dy);
}
