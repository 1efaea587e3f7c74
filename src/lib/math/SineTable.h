// Trigonometric tables of 4,096 steps per turn for drawing and per-fix
// calculations, and the rotations built on them.
#pragma once

#include <cmath>
#include <cstdint>

constexpr int SINETABLE_SIZE = 4096;

extern double SINETABLE[SINETABLE_SIZE];
extern int16_t ISINETABLE[SINETABLE_SIZE];     // sine x 1024, rounded
extern double INVCOSINETABLE[SINETABLE_SIZE];  // 1 / cosine, limited to +-1e8

// Fills the three tables; start-up runs it before anything draws or computes.
void InitSineTable();

// Table index of an angle in degrees: the integer part of a x 65536 / 360,
// shifted right by 4 bits, modulo 4096. Negative angles wrap. Angles beyond
// the range of an int are reduced first; infinite and not-a-number angles
// give 0.
inline int AngleToSineIndex(double a) {
  double s = a * 182.04444444444445;
  if (!(std::fabs(s) < 2147483647.0)) {
    const double r = std::fmod(a, 360.0);  // not a number for NaN and infinities
    if (std::isnan(r)) return 0;
    s = r * 182.04444444444445;
  }
  return (static_cast<int>(s) >> 4) & (SINETABLE_SIZE - 1);
}

inline double fastsine(double a) { return SINETABLE[AngleToSineIndex(a)]; }
inline double fastcosine(double a) {
  return SINETABLE[(AngleToSineIndex(a) + 1024) & (SINETABLE_SIZE - 1)];
}
inline int ifastsine(double a) { return ISINETABLE[AngleToSineIndex(a)]; }
inline int ifastcosine(double a) {
  return ISINETABLE[(AngleToSineIndex(a) + 1024) & (SINETABLE_SIZE - 1)];
}
inline double invfastcosine(double a) { return INVCOSINETABLE[AngleToSineIndex(a)]; }

// Rotations x' = x cos a - y sin a, y' = x sin a + y cos a with table sine
// and cosine. Each remembers its last angle (and scale) per thread.
void rotate(double& xin, double& yin, const double& angle);
void frotate(float& xin, float& yin, const float& angle);
void rotatescale(double& xin, double& yin, const double& angle, const double& scale);
void frotatescale(float& xin, float& yin, const float& angle, const float& scale);
// Integer rotation with the integer table, rounding term 512, C division.
void irotate(int& xin, int& yin, const double& angle);
void irotatescale(int& xin, int& yin, const double& angle, const double& scale,
                  double& x, double& y);

// Screen-plane helper: scx, scy of a position for flat comparisons.
void LatLon2Flat(double lon, double lat, int* scx, int* scy);
