// The glide polar of the aircraft and the MacCready calculations on it: a class
// of static members that turns the stored polar (POLAR, WEIGHTS), the ballast
// and the bugs into the effective polar, its sink table, best glide and
// minimum sink, and answers sink rates, speeds to fly and heights required.
#pragma once

// The safety speed as an index of the sink table (half metres per second),
// 8 to 200; set by GlidePolar::SetBallast.
extern unsigned iSAFETYSPEED;

// Factor on the airspeed along the track (1 after a flight reset).
extern double CRUISE_EFFICIENCY;

// Number of flap settings a polar file can give, and their name size.
constexpr int FLAPS_MAX = 10;
constexpr int FLAPS_NAME_SIZE = 11;  // at most 10 characters

class GlidePolar {
public:
  // m/s, the MacCready used for landable targets at least.
  static double SafetyMacCready;

  // Effective polar for the current weight and bugs: sink(V) = a V^2 + b V + c,
  // m/s, negative when sinking.
  static double polar_a, polar_b, polar_c;
  // Best glide ratio of the effective polar; never left at or below 0.
  static double bestld;
  // Minimum sink as a positive value, m/s.
  static double minsink;
  static double BallastLitres;
  static double WingArea;     // m^2, 0 when the polar file gives none
  static double WingLoading;  // kg/m^2, 0 without a wing area
  static double WeightOffset; // kg added to meet the pilot's wing loading

  static double FlapsPos[FLAPS_MAX];  // m/s from which each setting applies
  static char FlapsName[FLAPS_MAX][FLAPS_NAME_SIZE];
  static int FlapsPosCount;
  static double FlapsMass;  // kg, reference mass of the flap speeds

  // Sink rates (negative) at index i / 2 m/s, filled for i = 8 to 200.
  static double _sinkratecache[202];
  // Speeds of minimum sink and best glide as table indices.
  static unsigned _Vminsink;
  static unsigned _Vbestld;

  // Re-derives ballast, wing loading, effective polar, sink table, minimum
  // sink and best glide; also forgets every cached height required.
  static void SetBallast();
  // All-up weight in kg.
  static double GetAUW();

  static double SinkRate(double V) { return polar_a * V * V + polar_b * V + polar_c; }
  // Sink at load factor n.
  static double SinkRate(double V, double n);
  // c - MC + b V' + a V'^2 with V' = V + HW.
  static double SinkRate(double a, double b, double c, double MC, double HW, double V) {
    const double v = V + HW;
    return c - MC + b * v + a * v * v;
  }
  // Table sink at V less MC.
  static double SinkRateFast(double MC, double V);

  static double Vminsink() { return _Vminsink / 2.0; }
  static double Vbestld() { return _Vbestld / 2.0; }

  static double FindSpeedForSinkRate(double w);
  static double FindSpeedForSinkRateAccurate(double w);
  // Speed where the polar's tangent has the slope -1/s.
  static double FindSpeedForSlope(double s);
  // The MacCready value for which V is the speed to fly in still air; -1 when
  // V is below 1 or above 70 m/s (never a MacCready value).
  static double EquMC(double V);
  // Speed to fly, from the minimum-sink speed up to the safety speed.
  static double STF(double MC, double Vario, double HeadWind);

  // Height needed to fly Distance on Bearing in the wind (WindSpeed from
  // WindBearing) at MacCready emcready, with the heading, speed and time to
  // go. The height is the final glide's in every mode; below the glide path
  // (AltitudeAboveTarget short of it, or cruise) the time adds the climbs.
  // Outputs may be null. Cached, and safe from any thread.
  static double MacCreadyAltitude(double emcready, double Distance, double Bearing, double WindSpeed,
                                  double WindBearing, double* BestCruiseTrack, double* VMacCready,
                                  bool isFinalGlide, double* TimeToGo, double AltitudeAboveTarget,
                                  double cruise_efficiency);
  // The same without the cache.
  static double MacCreadyAltitude_heightadjust(double emcready, double Distance, double Bearing,
                                               double WindSpeed, double WindBearing,
                                               double* BestCruiseTrack, double* VMacCready,
                                               bool isFinalGlide, double* TimeToGo,
                                               double AltitudeAboveTarget, double cruise_efficiency);
  // One pure final-glide or cruise computation.
  static double MacCreadyAltitude_internal(double emcready, double Distance, double Bearing,
                                           double WindSpeed, double WindBearing,
                                           double* BestCruiseTrack, double* VMacCready,
                                           bool isFinalGlide, double* TimeToGo,
                                           double cruise_efficiency);
};
