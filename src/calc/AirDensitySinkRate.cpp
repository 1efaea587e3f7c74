// The density-corrected sink rates declared in lib/math/Atmosphere.h; they
// live here because they read the current glide polar.
#include <algorithm>
#include <cmath>

#include "calc/GlidePolar.h"
#include "lib/math/Atmosphere.h"

double AirDensitySinkRate(double ias, double qnhaltitude) {
  const double w = GlidePolar::SinkRate(ias) * AirDensityRatio(QNHAltitudeToQNEAltitude(qnhaltitude));
  return std::min(w, 0.0);
}

double AirDensitySinkRate(double ias, double qnhaltitude, double gload) {
  const double w = GlidePolar::SinkRate(GlidePolar::polar_a, GlidePolar::polar_b,
                                        GlidePolar::polar_c, 0, 0, ias);
  const double r = AirDensityRatio(QNHAltitudeToQNEAltitude(qnhaltitude));
  if (GlidePolar::bestld == 0) return -1;
  const double g = std::max(std::fabs(gload), 0.1);
  const double v = GlidePolar::_Vbestld;  // half-metres per second: v / 2 is the speed
  // With neither a best-glide speed nor an airspeed the load term is zero
  // (its factor ias is zero too), not a division by zero.
  const double denom = std::max(v / 4, ias);
  if (denom == 0) return w * r;
  const double q = (v / 2) / denom;
  return w * r - (ias / (2 * GlidePolar::bestld)) * (g * g - 1) * q * q;
}
