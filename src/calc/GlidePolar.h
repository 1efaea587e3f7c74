// The glide polar. Only the members the application core sets are here yet.
#pragma once

class GlidePolar {
public:
  // m/s, the MacCready used for landable targets at least.
  static double SafetyMacCready;
  // Re-derives the polar for the current ballast, bugs and weights.
  static void SetBallast();

  // Quadratic coefficients of the current polar: sink(V) = a V^2 + b V + c,
  // negative when sinking.
  static double polar_a, polar_b, polar_c;
  // Best glide ratio of the current polar (1 when the polar gives none).
  static double bestld;
  // Speed of best glide as an index of 0.5 m/s steps.
  static unsigned _Vbestld;

  // Sink rate of the current polar at airspeed V.
  static double SinkRate(double V) { return polar_a * V * V + polar_b * V + polar_c; }
  // c - MC + b V' + a V'^2 with V' = V + HW.
  static double SinkRate(double a, double b, double c, double MC, double HW, double V) {
    const double v = V + HW;
    return c - MC + b * v + a * v * v;
  }
};
