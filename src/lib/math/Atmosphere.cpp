#include "lib/math/Atmosphere.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kExp = 0.190263;            // e
constexpr double kInvExp = 5.255882646652266;  // 1 / e
constexpr double kK = 8.417286e-5;           // per metre, in the pressure-power domain
constexpr double kStdPowE = 3.7314416933840704;  // 1013.25^e
constexpr double kSeaLevelDensity = 1.225;

}  // namespace

double QNHAltitudeToStaticPressure(double alt) {
  return 100.0 * std::pow(std::pow(QNH, kExp) - alt * kK, kInvExp);
}

double StaticPressureToQNHAltitude(double ps) {
  return (std::pow(QNH, kExp) - std::pow(ps / 100.0, kExp)) / kK;
}

double StaticPressureToQNEAltitude(double ps) {
  return (kStdPowE - std::pow(ps / 100.0, kExp)) / kK;
}

double AltitudeToQNEAltitude(double alt) {
  return StaticPressureToQNEAltitude(QNHAltitudeToStaticPressure(alt));
}

double QNHAltitudeToQNEAltitude(double alt) { return StaticPressureToQNEAltitude(QNHAltitudeToStaticPressureEx(alt)); }

// The inverse of QNHAltitudeToQNEAltitude through the same pressure, so a
// pressure altitude converted there and back is the one it was.
double QNEAltitudeToQNHAltitude(double alt) {
  return StaticPressureToQNHAltitude(QNEAltitudeToStaticPressure(std::min(alt, 44330.0)));
}

double FindQNH(double alt_raw, double alt_known) {
  const double p = QNHAltitudeToStaticPressure(alt_raw) / 100.0;
  return std::pow(std::pow(p, kExp) + alt_known * kK, kInvExp);
}

double QNHAltitudeToStaticPressureEx(double alt) { return QNHAltitudeToStaticPressure(alt); }

double StaticPressureToQNEAltitudeEx(double ps) { return StaticPressureToQNEAltitude(ps); }

double QNEAltitudeToStaticPressure(double alt) { return 100.0 * std::pow(kStdPowE - alt * kK, kInvExp); }

double CalculateQNH(double alt_qne, double alt_qnh) {
  const double p = std::pow(kStdPowE - alt_qne * kK, kInvExp);
  return std::pow(std::pow(p, kExp) + alt_qnh * kK, kInvExp);
}

double AirDensity(double qne_altitude) {
  if (qne_altitude > 44330.0) return 7.940994222374969e-21;
  if (qne_altitude < -200.0) return 1.248694432147657;
  const double rho = std::pow((44330.8 - qne_altitude) / 42266.5, 4.255880562967881);
  return rho > 0 ? rho : 1.0;
}

double AirDensityRatio(double qne_altitude) {
  return std::sqrt(kSeaLevelDensity / AirDensity(qne_altitude));
}

double AirDensity(double hr, double temp, double abs_press) {
  return (abs_press - hr * 230.617 * std::exp(17.5043 * temp / (temp + 241.2))) /
         (287.06 * (temp + 273.15));
}

double TrueAirSpeed(double delta_press, double hr, double temp, double abs_press) {
  // A pitot at rest reads a little below zero; that is no airspeed, not NaN.
  if (!(delta_press > 0)) return 0;
  // A damaged pressure or temperature gives no density: no airspeed, not NaN.
  const double density = AirDensity(hr, temp, abs_press);
  if (!(density > 0) || !std::isfinite(density)) return 0;
  const double tas = std::sqrt(2.0 * delta_press / density);
  return std::isfinite(tas) ? tas : 0;
}
