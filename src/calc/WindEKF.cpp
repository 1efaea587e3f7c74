/*
 * Estimates the wind and an airspeed scale by comparing the measured airspeed squared with the
 * squared speed that the ground velocity and the current wind estimate imply. WindKalmanUpdate
 * screens each fix, marks its track sector, runs the prediction and then the correction on EKWIND,
 * and hands out a wind only when sample count and sector coverage allow. Filter, count and sectors
 * describe the same run of samples, so both resets start them over together.
 */
#include "calc/WindEKF.h"

#include <cmath>
#include <cstring>

#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "lib/math/SineTable.h"

WindEKF EKWIND;

namespace {

constexpr int kSectors = 32;

bool alreadydone = false;
int kalman_samples = 0;
// 361 lies outside the compass circle and 0 below the 3 m/s floor, so the first sample after a
// reset cannot pass for a repeat.
double old_gs = 0, old_tas = 0, old_tb = 361;
// 0 marks a state not yet set up and 1 one still without a sample; larger values are fix times,
// and only those take part in the long-gap test.
double old_time = 0;
unsigned char scanrange[kSectors];
bool airspeedreset = true;
double kalman_holdoff_time = 0;
unsigned validHBtime = 0;

// Directions covered: the sectors sampled plus the opposite pairs both
// sampled, at most 48.
int Coverage() {
  int c = 0;
  for (int i = 0; i < kSectors; ++i) c += scanrange[i] ? 1 : 0;
  for (int i = 0; i < kSectors / 2; ++i) c += (scanrange[i] && scanrange[i + kSectors / 2]) ? 1 : 0;
  return c;
}

// The fewer the samples, the wider the spread of tracks must be. With 250 samples at least 31
// sectors are needed (31 + 15 pairs = 46); with 900, four opposite pairs are enough (8 + 4 = 12).
bool ReleaseAllowed(int n, int coverage) {
  if (n <= 200) return false;
  if (n <= 300) return coverage >= 46;
  if (n <= 400) return coverage >= 40;
  if (n <= 600) return coverage >= 34;
  if (n <= 800) return coverage >= 24;
  if (n <= 1000) return coverage >= 12;
  return true;
}

}  // namespace

void WindEKF::Init() {
  std::memset(F, 0, sizeof(F));
  std::memset(G, 0, sizeof(G));
  std::memset(H, 0, sizeof(H));
  std::memset(P, 0, sizeof(P));
  std::memset(K, 0, sizeof(K));
  X[0] = X[1] = 0;
  // The scale must not start at zero: the wind terms of H are multiplied by it, so the first
  // correction could not move the wind.
  X[2] = 1;
  P[0][0] = P[1][1] = 10;
  P[2][2] = 0.1f;
  Q[0] = Q[1] = 0.1f;
  Q[2] = 0.0001f;
  R[0] = 10;
}

void WindEKF::StatePrediction(const float gps_vel[2], float dT) {
  LinearizeFG(gps_vel);
  RungeKutta(gps_vel, dT);
}

// H and Y are both taken from the state before the update, so they must be computed before
// SerialUpdate changes X.
void WindEKF::Correction(float dynamic_pressure, const float gps_vel[2]) {
  float Y;
  LinearizeH(gps_vel);
  MeasurementEq(gps_vel, &Y);
  SerialUpdate(dynamic_pressure, Y);
}

void WindEKF::CovariancePrediction(float dT) {
  float A[3][3], AP[3][3], Pn[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) A[i][j] = (i == j ? 1.0f : 0.0f) + F[i][j] * dT;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      AP[i][j] = 0;
      for (int k = 0; k < 3; ++k) AP[i][j] += A[i][k] * P[k][j];
    }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Pn[i][j] = 0;
      for (int k = 0; k < 3; ++k) Pn[i][j] += AP[i][k] * A[j][k];
      for (int k = 0; k < 3; ++k) Pn[i][j] += G[i][k] * Q[k] * G[j][k] * dT * dT;
    }
  std::memcpy(P, Pn, sizeof(P));
}

void WindEKF::RungeKutta(const float U[2], float dT) {
  float k1[3], k2[3], k3[3], k4[3], Xt[3];
  StateEq(X, U, k1);
  for (int i = 0; i < 3; ++i) Xt[i] = X[i] + dT / 2 * k1[i];
  StateEq(Xt, U, k2);
  for (int i = 0; i < 3; ++i) Xt[i] = X[i] + dT / 2 * k2[i];
  StateEq(Xt, U, k3);
  for (int i = 0; i < 3; ++i) Xt[i] = X[i] + dT * k3[i];
  StateEq(Xt, U, k4);
  for (int i = 0; i < 3; ++i) X[i] += dT / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
}

void WindEKF::StateEq(const float[3], const float[2], float Xdot[3]) const {
  Xdot[0] = Xdot[1] = Xdot[2] = 0;
}

void WindEKF::LinearizeFG(const float[2]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) F[i][j] = G[i][j] = (i == j ? 1.0f : 0.0f);
}

void WindEKF::MeasurementEq(const float U[2], float* Y) const {
  const float de = U[0] - X[0], dn = U[1] - X[1];
  *Y = X[2] * (de * de + dn * dn);
}

void WindEKF::LinearizeH(const float U[2]) {
  const float de = U[0] - X[0], dn = U[1] - X[1];
  H[0][0] = -2 * X[2] * de;
  H[0][1] = -2 * X[2] * dn;
  H[0][2] = de * de + dn * dn;
}

void WindEKF::SerialUpdate(float Z, float Y) {
  float HP[3];
  for (int j = 0; j < 3; ++j) {
    HP[j] = 0;
    for (int k = 0; k < 3; ++k) HP[j] += H[0][k] * P[k][j];
  }
  float S = R[0];
  for (int j = 0; j < 3; ++j) S += HP[j] * H[0][j];
  // Written as a negation so that a NaN variance is refused as well; X and P then stay as they
  // were.
  if (!(S > 0)) return;
  for (int i = 0; i < 3; ++i) K[i][0] = HP[i] / S;
  // Only the upper half is computed and then mirrored, which keeps P symmetric. Working in place
  // is fine because K and HP were finished beforehand.
  for (int i = 0; i < 3; ++i)
    for (int j = i; j < 3; ++j) P[i][j] = P[j][i] = P[i][j] - K[i][0] * HP[j];
  for (int i = 0; i < 3; ++i) X[i] += K[i][0] * (Z - Y);
}

void WindKalmanReset(bool onlyWhenUsed) {
  if (onlyWhenUsed && alreadydone) return;
  EKWIND.Init();
  alreadydone = true;
  kalman_samples = 0;
  old_gs = old_tas = 0;
  old_tb = 361;
  if (old_time == 0) old_time = 1;
  std::memset(scanrange, 0, sizeof(scanrange));
}

void ResetWindKalmanState() {
  EKWIND.Init();
  alreadydone = false;
  kalman_samples = 0;
  old_gs = old_tas = 0;
  old_tb = 361;
  old_time = 0;
  std::memset(scanrange, 0, sizeof(scanrange));
  airspeedreset = true;
  kalman_holdoff_time = 0;
  validHBtime = 0;
}

bool WindKalmanUpdate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double* windspeed, double* windbearing) {
  if (!Basic->AirspeedAvailable) {
    if (airspeedreset) {
      WindKalmanReset(true);
      airspeedreset = false;
      kalman_holdoff_time = 0;
    }
    return false;
  }
  if (!Calculated->Flying) {
    WindKalmanReset(true);
    kalman_holdoff_time = 0;
    return false;
  }

  const double time = Basic->Time;
  if (old_time > 1 && time - old_time > 1800) {
    WindKalmanReset(true);
    old_time = time;
    kalman_holdoff_time = 0;
  }
  if (old_time == 0) {
    WindKalmanReset(true);
    kalman_holdoff_time = 0;
    old_time = 1;
  }

  // Every fix in a fast turn renews the wait, so sampling resumes three seconds after the last of
  // them.
  if (std::fabs(Calculated->TurnRate) > 18) {
    kalman_holdoff_time = time + 3;
    return false;
  }
  if (time < kalman_holdoff_time) return false;

  const double gs = Basic->Speed, tas = Basic->TrueAirspeed, tb = Basic->TrackBearing;
  // The negated comparisons also turn away NaN speeds, which would otherwise spread through the
  // whole filter state.
  if (!(gs >= 3) || !(tas >= 3) || !std::isfinite(tb)) return false;
  // A fix counts only when both the ground vector and the airspeed have changed; a repeated
  // reading would be weighed as fresh evidence.
  if (tb == old_tb && gs == old_gs) return false;
  if (tas == old_tas) return false;

  // From here on there is something to clear, so the next conditional reset takes effect again.
  alreadydone = false;
  old_time = time;
  kalman_holdoff_time = 0;
  old_tb = tb;
  old_gs = gs;
  old_tas = tas;

  const float v[2] = {float(gs * fastsine(tb)), float(gs * fastcosine(tb))};
  // Folded first: a track of 360 is sector 0, not one past the last.
  int sector = int(AngleLimit360(tb) / 11.25);
  // Sectors are 11.25 degrees wide: a track of 100 falls in sector 8 and its opposite, 280, in
  // sector 24, the 16 apart that Coverage pairs.
  if (sector >= kSectors) sector = kSectors - 1;
  scanrange[sector] = 1;
  EKWIND.StatePrediction(v, 1);
  EKWIND.Correction(float(tas * tas), v);

  // Slow circling still feeds the filter; only the release is put off.
  if (Calculated->Circling) validHBtime = ZVHearthBeats + 20;

  const int n = ++kalman_samples;
  if (!ReleaseAllowed(n, Coverage())) return false;
  // The count must pass 200 and be a multiple of ten, so the earliest release is at sample 210.
  if (ZVHearthBeats < validHBtime || n % 10 != 0) return false;

  const double speed = std::hypot(double(EKWIND.X[0]), double(EKWIND.X[1]));
  // The outputs are written only past this test. The state holds where the air moves to, so both
  // parts are negated: air moving due north gives a bearing of 180.
  if (!(speed <= 41)) return false;
  *windspeed = speed;
  *windbearing = AngleLimit360(std::atan2(-double(EKWIND.X[0]), -double(EKWIND.X[1])) * RAD_TO_DEG);
  return true;
}
