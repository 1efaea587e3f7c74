/*
 * Computes the angle from true north to the horizontal magnetic field, in radians and positive to
 * the east, by summing a spherical harmonic series to degree 12. SGMagVar moves the position to
 * geocentric coordinates, builds the Legendre functions and their derivatives, adds up the north,
 * east and down field for the given date, and turns the result back to geodetic axes.
 * yymmdd_to_julian_days makes the kind of day number that SGMagVar compares with its epoch.
 */
#include "lib/math/MagVar.h"

#include <cmath>
#include <numbers>

// The published World Magnetic Model 2015 coefficients (NOAA NCEI and BGS).
// main field g(n, m), nT
const double gnm_wmm2015[13][13] = {
    {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {-29438.5, -1501.1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {-2445.3, 3012.5, 1676.6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {1351.1, -2352.3, 1225.6, 581.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {907.2, 813.7, 120.3, -335.0, 70.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {-232.6, 360.1, 192.4, -141.0, -157.4, 4.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {69.5, 67.4, 72.8, -129.8, -29.0, 13.2, -70.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {81.6, -76.1, -6.8, 51.9, 15.0, 9.3, -2.8, 6.7, 0.0, 0.0, 0.0, 0.0, 0.0},
    {24.0, 8.6, -16.9, -3.2, -20.6, 13.3, 11.7, -16.0, -2.0, 0.0, 0.0, 0.0, 0.0},
    {5.4, 8.8, 3.1, -3.1, 0.6, -13.3, -0.1, 8.7, -9.1, -10.5, 0.0, 0.0, 0.0},
    {-1.9, -6.5, 0.2, 0.6, -0.6, 1.7, -0.7, 2.1, 2.3, -1.8, -3.6, 0.0, 0.0},
    {3.1, -1.5, -2.3, 2.1, -0.9, 0.6, -0.7, 0.2, 1.7, -0.2, 0.4, 3.5, 0.0},
    {-2.0, -0.3, 0.4, 1.3, -0.9, 0.9, 0.1, 0.5, -0.4, -0.4, 0.2, -0.9, 0.0},
};
// main field h(n, m), nT
const double hnm_wmm2015[13][13] = {
    {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 4796.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -2845.6, -642.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -115.3, 245.0, -538.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 283.4, -188.6, 180.9, -329.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 47.4, 196.9, -119.4, 16.1, 100.1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -20.7, 33.2, 58.8, -66.5, 7.3, 62.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -54.1, -19.4, 5.6, 24.4, 3.3, -27.5, -2.3, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 10.2, -18.1, 13.2, -14.6, 16.2, 5.7, -9.1, 2.2, 0.0, 0.0, 0.0, 0.0},
    {0.0, -21.6, 10.8, 11.7, -6.8, -6.9, 7.8, 1.0, -3.9, 8.5, 0.0, 0.0, 0.0},
    {0.0, 3.3, -0.3, 4.6, 4.4, -7.9, -0.6, -4.1, -2.8, -1.1, -8.7, 0.0, 0.0},
    {0.0, -0.1, 2.1, -0.7, -1.1, 0.7, -0.2, -2.1, -1.5, -2.5, -2.0, -2.3, 0.0},
    {0.0, -1.0, 0.5, 1.8, -2.2, 0.3, 0.7, -0.1, 0.3, 0.2, -0.9, -0.2, 0.7},
};
// secular variation of g(n, m), nT per year
const double gtnm_wmm2015[13][13] = {
    {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {10.7, 17.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {-8.6, -3.3, 2.4, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {3.1, -6.2, -0.4, -10.4, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {-0.4, 0.8, -9.2, 4.0, -4.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {-0.2, 0.1, -1.4, 0.0, 1.3, 3.8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {-0.5, -0.2, -0.6, 2.4, -1.1, 0.3, 1.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.2, -0.2, -0.4, 1.3, 0.2, -0.4, -0.9, 0.3, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 0.1, -0.5, 0.5, -0.2, 0.4, 0.2, -0.4, 0.3, 0.0, 0.0, 0.0, 0.0},
    {0.0, -0.1, -0.1, 0.4, -0.5, -0.2, 0.1, 0.0, -0.2, -0.1, 0.0, 0.0, 0.0},
    {0.0, 0.0, -0.1, 0.3, -0.1, -0.1, -0.1, 0.0, -0.2, -0.1, -0.2, 0.0, 0.0},
    {0.0, 0.0, -0.1, 0.1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -0.1, -0.1, 0.0},
    {0.1, 0.0, 0.0, 0.1, -0.1, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
};
// secular variation of h(n, m), nT per year
const double htnm_wmm2015[13][13] = {
    {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -26.8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -27.1, -13.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 8.4, -0.4, 2.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -0.6, 5.3, 3.0, -5.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 0.4, 1.6, -1.1, 3.3, 0.1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 0.0, -2.2, -0.7, 0.1, 1.0, 1.3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, 0.7, 0.5, -0.2, -0.1, -0.7, 0.1, 0.1, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -0.3, 0.3, 0.3, 0.6, -0.1, -0.2, 0.3, 0.0, 0.0, 0.0, 0.0, 0.0},
    {0.0, -0.2, -0.1, -0.2, 0.1, 0.1, 0.0, -0.2, 0.4, 0.3, 0.0, 0.0, 0.0},
    {0.0, 0.1, -0.1, 0.0, 0.0, -0.2, 0.1, -0.1, -0.2, 0.1, -0.1, 0.0, 0.0},
    {0.0, 0.0, 0.1, 0.0, 0.1, 0.0, 0.0, 0.1, 0.0, -0.1, 0.0, -0.1, 0.0},
    {0.0, 0.0, 0.0, -0.1, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
};

namespace {

// The coefficient tables have indices 0 to 12 and the loops run up to this degree inclusive, so a
// larger value would read past them.
constexpr int kMaxDegree = 12;
constexpr long kEpochJulianDay = 2457024;  // 1 January 2015
constexpr double kRefRadius = 6371.2;      // km
constexpr double kA2 = 40680924.985599995;  // (6,378.16 km)^2
// The square of the polar radius, about 6,356.775 km; its difference from kA2 carries the
// flattening.
constexpr double kB2 = 40408584.83060056;

// sqrt((n + m)(n - m)) and sqrt((2n - 1) / 2n), the factors of the Schmidt
// semi-normalised recursion; computed once.
struct RootFactors {
  double nm[kMaxDegree + 1][kMaxDegree + 1] = {};
  double sectoral[kMaxDegree + 1] = {};
  RootFactors() {
    for (int n = 0; n <= kMaxDegree; ++n) {
      // The entry is 0 where m equals n, so nm[n][m] can be a divisor only for m below n.
      for (int m = 0; m <= n; ++m) nm[n][m] = std::sqrt(static_cast<double>((n + m) * (n - m)));
      if (n >= 2) sectoral[n] = std::sqrt((2.0 * n - 1) / (2.0 * n));
    }
  }
};

const RootFactors& Roots() {
  static const RootFactors roots;
  return roots;
}

}  // namespace

// Years below 50 count from 2000, the others from 1900. The integer divisions must keep truncating
// toward zero in this order: a is -1 for January and February and 0 for later months, which counts
// those two with the year before. For 15, 1, 1 the result is 2457024, the epoch day above.
long yymmdd_to_julian_days(int yy, int mm, int dd) {
  const long y = (yy < 50) ? 2000 + yy : 1900 + yy;
  const long m = mm, d = dd;
  const long a = (m - 14) / 12;
  return d - 32075 + 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - a * 12) / 12 -
         3 * ((y + 4900 + a) / 100) / 4;
}

// lat and lon are in radians, h is in kilometres above the ellipsoid and dat is a Julian day
// number.
double SGMagVar(double lat, double lon, double h, long dat) {
  const RootFactors& roots = Roots();

  // Geodetic to geocentric: colatitude theta and radius r.
  const double sinlat = std::sin(lat), coslat = std::cos(lat);
  const double sr = std::sqrt(kA2 * coslat * coslat + kB2 * sinlat * sinlat);
  // theta is measured from the north pole: 0 there and pi/2 at the equator, where sinlat is 0.
  const double theta = std::atan2(coslat * (h * sr + kA2), sinlat * (h * sr + kB2));
  const double r = std::sqrt(h * h + 2 * h * sr +
                             (kA2 * kA2 * coslat * coslat + kB2 * kB2 * sinlat * sinlat) /
                                 (kA2 * coslat * coslat + kB2 * sinlat * sinlat));

  const double c = std::cos(theta), s = std::sin(theta);
  // Near a pole the east component divides by sin(theta).
  const double s_east = (s == 0) ? 1e-8 : s;

  // Years since the epoch, negative for earlier dates; the yearly change of each coefficient is
  // scaled by it.
  const double t = static_cast<double>(dat - kEpochJulianDay) / 365.25;

  // P holds the Legendre functions of theta and DP their derivatives by theta. Rows must be filled
  // in rising n, because each reads the one or two rows before it.
  double P[kMaxDegree + 1][kMaxDegree + 1] = {};
  double DP[kMaxDegree + 1][kMaxDegree + 1] = {};
  P[0][0] = 1;
  DP[0][0] = 0;
  for (int n = 1; n <= kMaxDegree; ++n) {
    // Sectoral term.
    if (n == 1) {
      P[1][1] = s;
      DP[1][1] = c;
    } else {
      P[n][n] = roots.sectoral[n] * s * P[n - 1][n - 1];
      DP[n][n] = roots.sectoral[n] * (c * P[n - 1][n - 1] + s * DP[n - 1][n - 1]);
    }
    for (int m = 0; m < n; ++m) {
      // Row n - 2 has no entry for m = n - 1, so that term counts as 0. For n = 1, m = 0 the
      // recursion leaves P = c and DP = -s.
      const double p2 = (n - 2 >= m) ? P[n - 2][m] : 0;
      const double dp2 = (n - 2 >= m) ? DP[n - 2][m] : 0;
      const double k = (n - 1 >= m) ? roots.nm[n - 1][m] : 0;
      P[n][m] = ((2 * n - 1) * c * P[n - 1][m] - k * p2) / roots.nm[n][m];
      DP[n][m] = ((2 * n - 1) * (c * DP[n - 1][m] - s * P[n - 1][m]) - k * dp2) / roots.nm[n][m];
    }
  }

  double cosml[kMaxDegree + 1], sinml[kMaxDegree + 1];
  for (int m = 0; m <= kMaxDegree; ++m) {
    cosml[m] = std::cos(m * lon);
    sinml[m] = std::sin(m * lon);
  }

  double north = 0, east = 0, down = 0;
  const double ar = kRefRadius / r;
  double arn = ar * ar;  // (a/r)^(n+2), starting at n = 0
  for (int n = 1; n <= kMaxDegree; ++n) {
    // Multiplied before use, so degree 1 works with the cube of ar.
    arn *= ar;
    double sn = 0, se = 0, sd = 0;
    for (int m = 0; m <= n; ++m) {
      const double g = gnm_wmm2015[n][m] + t * gtnm_wmm2015[n][m];
      const double hh = hnm_wmm2015[n][m] + t * htnm_wmm2015[n][m];
      const double gc = g * cosml[m] + hh * sinml[m];
      sn += gc * DP[n][m];
      // The factor m comes from the derivative by longitude, so terms of order 0 add nothing to
      // the east component.
      se += m * (g * sinml[m] - hh * cosml[m]) * P[n][m];
      sd += gc * P[n][m];
    }
    north += arn * sn;
    east += arn * se;
    // The radial derivative brings in the factor n + 1. At the north pole and the reference
    // radius, the first term with g = -29438.5 and P = 1 gives +58,877 nT, pointing down.
    down -= (n + 1) * arn * sd;
  }
  east /= s_east;

  // From geocentric to geodetic axes: turn by the difference of latitudes.
  const double psi = (std::numbers::pi / 2 - theta) - lat;
  // psi is the geocentric minus the geodetic latitude. The turn is about the east-west axis, so
  // east stays as it is, and the angle needs no new down component.
  const double x = north * std::cos(psi) - down * std::sin(psi);
  // Without a horizontal field there is no direction, and the answer is 0.
  if (x == 0 && east == 0) return 0;
  return std::atan2(east, x);
}
