/*
 * Sine lookups from two tables of 4096 entries, filled together on first use and only read
 * afterwards, plus the angle conversions that go with them.
 */
#include "platform/screen/SineTable.h"

#include <array>
#include <cmath>

namespace zvscreen {
namespace {

struct Tables {
  std::array<int, 4096> isine;
  std::array<double, 4096> sine;
  Tables() {
    for (int i = 0; i < 4096; ++i) {
      const double s = std::sin(i * 2.0 * M_PI / 4096.0);
      sine[i] = s;
      isine[i] = int(std::lround(s * 1024.0));
    }
  }
};

const Tables& Get() {
  static const Tables tables;
  return tables;
}

}  // namespace

int ISine(int i) { return Get().isine[unsigned(i) & 4095u]; }
double Sine(int i) { return Get().sine[unsigned(i) & 4095u]; }

int SineIndex(double degrees) {
  return (int(degrees * 65536.0 / 360.0) >> 4) & 4095;
}

double FoldAngle360(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double a = std::fmod(degrees, 360.0);
  if (a < 0) a += 360.0;
  // A tiny negative angle such as -1e-20 plus 360 rounds to exactly 360.0, which the half-open
  // range excludes.
  if (a >= 360.0) a = 0;
  return a;
}

}  // namespace zvscreen
