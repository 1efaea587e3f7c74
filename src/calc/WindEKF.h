// The zig-zag wind estimator: an extended Kalman filter (single precision)
// over wind east, wind north and the scale between the measured airspeed
// squared and the squared air velocity, fed in straight flight with an
// instrument airspeed. An estimate is released once the tracks flown cover
// enough directions.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

class WindEKF {
public:
  // X = (0, 0, 1), P = diag(10, 10, 0.1), Q = (0.1, 0.1, 0.0001), R = 10.
  void Init();
  // gps_vel: ground velocity east, north (m/s). The state equation is zero:
  // the state does not change.
  void StatePrediction(const float gps_vel[2], float dT);
  // dynamic_pressure: true airspeed squared.
  void Correction(float dynamic_pressure, const float gps_vel[2]);
  // Not used: the covariance only shrinks through corrections.
  void CovariancePrediction(float dT);

  float F[3][3], G[3][3];
  float H[1][3];
  float P[3][3];
  float X[3];  // wind east, wind north (where the air moves to), scale
  float Q[3];
  float R[1];
  float K[3][1];

private:
  void RungeKutta(const float U[2], float dT);
  void StateEq(const float Xs[3], const float U[2], float Xdot[3]) const;
  void LinearizeFG(const float U[2]);
  void MeasurementEq(const float U[2], float* Y) const;
  void LinearizeH(const float U[2]);
  void SerialUpdate(float Z, float Y);
};

extern WindEKF EKWIND;

// True with speed (m/s) and bearing (where the wind comes from) when an
// estimate is released: at most every 10 samples, after enough samples for
// the directions covered, never within 20 heart beats of circling.
bool WindKalmanUpdate(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double* windspeed, double* windbearing);
// The filter and its sample state start again; with onlyWhenUsed, nothing
// happens when no sample was taken since the last reset.
void WindKalmanReset(bool onlyWhenUsed);
// Every piece of the estimator's state back to program start (tests).
void ResetWindKalmanState();
