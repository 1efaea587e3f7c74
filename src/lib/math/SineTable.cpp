/*
 * Fills the trigonometric tables and turns points with them. Each rotation first has Remember look
 * up sine and cosine, which are kept per function and per thread, so turning many points by one
 * angle costs a single lookup. InitSineTable must run first: a rotation made on still zeroed
 * tables would keep those zeros on its thread until a different angle or scale came.
 */
#include "lib/math/SineTable.h"

#include <numbers>

double SINETABLE[SINETABLE_SIZE];
int16_t ISINETABLE[SINETABLE_SIZE];
double INVCOSINETABLE[SINETABLE_SIZE];

void InitSineTable() {
  for (int i = 0; i < SINETABLE_SIZE; ++i) {
    const double angle = i * 2.0 * std::numbers::pi / SINETABLE_SIZE;
    const double s = std::sin(angle);
    SINETABLE[i] = s;
    ISINETABLE[i] = static_cast<int16_t>(std::lround(s * 1024));
    const double c = std::cos(angle);
    // At index 1024, a quarter turn, the computed cosine is about 6e-17 and its reciprocal would
    // be enormous; index 3072 gets -1e8 in the same way. The neighbouring index 1023 is not
    // limited: 1 / 0.00153 is about 652.
    if (c > 0 && c < 1e-8) {
      INVCOSINETABLE[i] = 1e8;
    } else if (c < 0 && c > -1e-8) {
      INVCOSINETABLE[i] = -1e8;
    } else {
      INVCOSINETABLE[i] = 1.0 / c;
    }
  }
}

namespace {

// The last angle each thread rotated by, with its table values.
struct LastRotation {
  double angle = 0;
  double scale = 1;
  double sin = 0;
  double cos = 1;
  // False until the first lookup, so the initial values never pass for a remembered angle.
  bool valid = false;
};

struct LastIntRotation {
  double angle = 0;
  int isin = 0;
  int icos = 1024;
  bool valid = false;
};

void Remember(LastRotation& last, double angle, double scale) {
  // The comparison is exact; a NaN angle equals nothing and is looked up anew each time.
  if (last.valid && last.angle == angle && last.scale == scale) return;
  last.angle = angle;
  last.scale = scale;
  last.sin = fastsine(angle) * scale;
  last.cos = fastcosine(angle) * scale;
  last.valid = true;
}

void Remember(LastIntRotation& last, double angle) {
  if (last.valid && last.angle == angle) return;
  last.angle = angle;
  last.isin = ifastsine(angle);
  last.icos = ifastcosine(angle);
  last.valid = true;
}

}  // namespace

void rotate(double& xin, double& yin, const double& angle) {
  thread_local LastRotation last;
  Remember(last, angle, 1.0);
  // Copies are needed because xin is overwritten before yin is computed from both.
  const double x = xin, y = yin;
  xin = x * last.cos - y * last.sin;
  yin = x * last.sin + y * last.cos;
}

void frotate(float& xin, float& yin, const float& angle) {
  thread_local LastRotation last;
  Remember(last, angle, 1.0);
  const float x = xin, y = yin;
  xin = static_cast<float>(x * last.cos - y * last.sin);
  yin = static_cast<float>(x * last.sin + y * last.cos);
}

void rotatescale(double& xin, double& yin, const double& angle, const double& scale) {
  thread_local LastRotation last;
  Remember(last, angle, scale);
  const double x = xin, y = yin;
  xin = x * last.cos - y * last.sin;
  yin = x * last.sin + y * last.cos;
}

void frotatescale(float& xin, float& yin, const float& angle, const float& scale) {
  thread_local LastRotation last;
  Remember(last, angle, scale);
  const float x = xin, y = yin;
  xin = static_cast<float>(x * last.cos - y * last.sin);
  yin = static_cast<float>(x * last.sin + y * last.cos);
}

void irotate(int& xin, int& yin, const double& angle) {
  thread_local LastIntRotation last;
  Remember(last, angle);
  // 64 bits, since a coordinate times 1024 can exceed an int.
  const int64_t x = xin, y = yin;
  xin = static_cast<int>((x * last.icos - y * last.isin + 512) / 1024);
  yin = static_cast<int>((x * last.isin + y * last.icos + 512) / 1024);
}

// Leaves xin and yin as they are; the result keeps its fraction in x and y.
void irotatescale(int& xin, int& yin, const double& angle, const double& scale,
                  double& x, double& y) {
  thread_local LastIntRotation last;
  Remember(last, angle);
  const int64_t xi = xin, yi = yin;
  x = static_cast<double>(xi * last.icos - yi * last.isin + 512) * scale / 1024;
  y = static_cast<double>(xi * last.isin + yi * last.icos + 512) * scale / 1024;
}

// Hundredths of a degree, with longitude shrunk by the cosine of the latitude: lon 10, lat 60
// gives scx 500 and scy 6000.
void LatLon2Flat(double lon, double lat, int* scx, int* scy) {
  *scx = static_cast<int>(lon * fastcosine(lat) * 100);
  *scy = static_cast<int>(lat * 100);
}
