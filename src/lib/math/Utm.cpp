/*
 * Projects latitude and longitude onto the UTM grid and back. Both directions build an Ellipsoid
 * from a and f, take the meridian arc from it and add series terms in the distance from the zone's
 * central meridian. The forward path picks zone and band first, because the zone fixes that
 * meridian; the inverse needs the zone for the same reason and the band only to tell south from
 * north. The WGS84 functions just supply the ellipsoid.
 */
#include "lib/math/Utm.h"

#include <cctype>
#include <cmath>

const char cArray[] = "CDEFGHJKLMNPQRSTUVWX";

namespace {

constexpr double kDegToRad = 0.0174532925;
// The reciprocal of the rounded kDegToRad above, not of the exact value, so that degrees survive a
// trip to radians and back. Change the two together.
constexpr double kRadToDeg = 57.29577957855229;
constexpr double kK0 = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr double kFalseNorthingSouth = 10000000.0;
constexpr double kWGS84A = 6378137.0;
constexpr double kWGS84F = 0.0033528106647474805;

// The ellipsoid's constants and the coefficients of its meridian arc.
struct Ellipsoid {
  double a, b, es, ebs;
  double ap, bp, cp, dp, ep;

  // The arc coefficients are series in n, about 0.0017 for WGS 84, so powers beyond the fifth no
  // longer matter.
  Ellipsoid(double a_, double f) : a(a_), b(a_ * (1 - f)) {
    es = CalculateESquared(a, b);
    ebs = CalculateE2Squared(a, b);
    const double n = (a - b) / (a + b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    ap = a * (1 - n + 5.0 / 4 * (n2 - n3) + 81.0 / 64 * (n4 - n5));
    bp = 3.0 / 2 * a * (n - n2 + 7.0 / 8 * (n3 - n4) + 55.0 / 64 * n5);
    cp = 15.0 / 16 * a * (n2 - n3 + 3.0 / 4 * (n4 - n5));
    dp = 35.0 / 48 * a * (n3 - n4 + 11.0 / 16 * n5);
    ep = 315.0 / 512 * a * (n4 - n5);
  }
  double Arc(double phi) const { return sphtmd(ap, bp, cp, dp, ep, phi); }
};

// Zone 32 gives 9, the middle of 6 to 12 degrees east.
int CentralMeridian(int zone) { return 6 * zone - 183; }

}  // namespace

double CalculateESquared(double a, double b) { return (a * a - b * b) / (a * a); }
double CalculateE2Squared(double a, double b) { return (a * a - b * b) / (b * b); }

double denom(double es, double sphi) {
  const double s = std::sin(sphi);
  return std::sqrt(1.0 - es * s * s);
}

// Radius of curvature across the meridian; it equals a at the equator.
double sphsn(double a, double es, double sphi) { return a / denom(es, sphi); }

// Radius of curvature along the meridian, which is also the derivative of the arc length by
// latitude.
double sphsr(double a, double es, double sphi) {
  const double d = denom(es, sphi);
  return a * (1.0 - es) / (d * d * d);
}

// Length of the meridian from the equator to sphi (radians), negative for southern latitudes.
double sphtmd(double ap, double bp, double cp, double dp, double ep, double sphi) {
  return ap * sphi - bp * std::sin(2 * sphi) + cp * std::sin(4 * sphi) -
         dp * std::sin(6 * sphi) + ep * std::sin(8 * sphi);
}

void LatLonToUtm(double a, double f, int& utmXZone, char& utmYZone, double& easting,
                 double& northing, double lat, double lon) {
  // trunc rounds toward zero, so each side of Greenwich has its own base: 10 gives 1 + 31 = 32,
  // and -3 gives 0 + 30 = 30.
  double zone = std::trunc(lon / 6) + ((lon <= 0) ? 30 : 31);
  // The edges of the map: 180 east belongs to zone 60 and 180 west to zone 1
  // (and a longitude that is no number at all to zone 1).
  if (!(zone >= 1)) zone = 1;
  if (zone > 60) zone = 60;
  utmXZone = static_cast<int>(zone);

  // Written as a negation so that a NaN latitude gets '*' too. The function still goes on to
  // compute easting and northing.
  if (!(lat < 84 && lat >= -80)) {
    utmYZone = '*';
  } else if (lat >= 72) {
    // The last band is 12 degrees tall; from latitude 80 the division below would give index 20,
    // past the last letter.
    utmYZone = 'X';
  } else {
    // Latitude 47 gives 127 / 8, index 15, letter T.
    utmYZone = cArray[static_cast<int>((lat + 80) / 8)];
  }

  const Ellipsoid e(a, f);
  const double phi = lat * kDegToRad;
  const double sp = std::sin(phi), cp = std::cos(phi);
  const double cp3 = cp * cp * cp;
  const double t = std::tan(phi), t2 = t * t;
  const double eta2 = e.ebs * cp * cp, eta4 = eta2 * eta2;
  const double N = sphsn(e.a, e.es, phi);
  const double dl = (lon - CentralMeridian(utmXZone)) * kDegToRad;
  const double dl2 = dl * dl, dl3 = dl2 * dl, dl4 = dl3 * dl;

  northing = (lat < 0 ? kFalseNorthingSouth : 0) + kK0 * e.Arc(phi) +
             kK0 * N * sp * cp * dl2 / 2 +
             kK0 * N * sp * cp3 * (5 - t2 + 9 * eta2 + 4 * eta4) * dl4 / 24 + 0.5;
  // The cubic term carries the scale factor as the inverse expects it, so
  // that a round trip returns the point.
  easting = kFalseEasting + kK0 * N * cp * dl + kK0 * N * cp3 * (1 - t2 + eta2) * dl3 / 6 + 0.5;
  // Just south of the equator the false northing would carry the value to eight digits.
  if (northing >= 9999999) northing = 9999999;
}

void UtmToLatLon(double a, double f, int utmXZone, char utmYZone, double easting,
                 double northing, double& lat, double& lon) {
  const Ellipsoid e(a, f);
  const char band = static_cast<char>(std::toupper(static_cast<unsigned char>(utmYZone)));
  // The false northing comes off before the division because the forward path adds it unscaled.
  // Any other band, '*' included, counts as northern.
  if (band >= 'C' && band <= 'M') northing -= kFalseNorthingSouth;
  northing /= kK0;

  double phi = northing / (e.a * (1 - e.es));
  // Newton steps: the arc length still missing, divided by its derivative sphsr, corrects the
  // latitude.
  for (int i = 0; i < 5; ++i) phi += (northing - e.Arc(phi)) / sphsr(e.a, e.es, phi);

  const double N = sphsn(e.a, e.es, phi), R = sphsr(e.a, e.es, phi);
  const double cp = std::cos(phi);
  const double t = std::tan(phi), t2 = t * t;
  const double eta2 = e.ebs * cp * cp, eta4 = eta2 * eta2;
  // x still contains the scale factor, so every power of x below is divided by the same power of
  // kK0.
  const double x = easting - kFalseEasting;
  const double x2 = x * x, x3 = x2 * x, x4 = x3 * x;
  const double k2 = kK0 * kK0, k3 = k2 * kK0, k4 = k3 * kK0;
  const double N3 = N * N * N;

  const double latr = phi - t * x2 / (2 * R * N * k2) +
                      t * (5 + 3 * t2 + eta2 - 4 * eta4 - 9 * t2 * eta2) * x4 / (24 * R * N3 * k4);
  const double lonr = x / (N * cp * kK0) - (1 + 2 * t2 + eta2) * x3 / (6 * N3 * cp * k3);
  lat = latr * kRadToDeg;
  lon = CentralMeridian(utmXZone) + lonr * kRadToDeg;
}

void LatLonToUtmWGS84(int& zone, char& band, double& easting, double& northing, double lat,
                      double lon) {
  LatLonToUtm(kWGS84A, kWGS84F, zone, band, easting, northing, lat, lon);
}

void UtmToLatLonWGS84(int zone, char band, double easting, double northing, double& lat,
                      double& lon) {
  UtmToLatLon(kWGS84A, kWGS84F, zone, band, easting, northing, lat, lon);
}
