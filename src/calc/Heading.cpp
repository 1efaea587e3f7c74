// Heading, estimated airspeeds, turn rate, bank, pitch and load from the track
// and the wind, and the hand-off to the zig-zag wind estimator.
#include <cmath>

#include "calc/LoggerHooks.h"
#include "calc/PassSteps.h"
#include "calc/WindAnalyser.h"
#include "calc/WindEKF.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/SineTable.h"

// The turn rate and, in car mode, the load are differences from what the previous pass left. The
// bank needs the new turn rate and airspeed, and the load outside car mode needs the bank, so the
// order of the steps matters. The wind is refined last and turns the heading only from the next
// pass on.
void Heading(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  static double LastTime = 0;
  static double lastHeading = 0;
  static double lastSpeed = 0;

  if (DoInit[MDI_HEADING]) {
    DoInit[MDI_HEADING] = false;
    LastTime = 0;
    lastHeading = 0;
  }

  // With neither motion nor wind the air vector has no direction, so the track stands in.
  if (Basic->Speed <= 0 && Calculated->WindSpeed <= 0) {
    Calculated->Heading = Basic->TrackBearing;
    Calculated->TrueAirspeedEstimated = 0;
    Calculated->IndicatedAirspeedEstimated = 0;
    return;
  }

  // The air vector: ground vector plus the wind (its bearing is where it
  // comes from).
  const double x0 = fastsine(Calculated->WindBearing) * Calculated->WindSpeed +
                    fastsine(Basic->TrackBearing) * Basic->Speed;
  const double y0 = fastcosine(Calculated->WindBearing) * Calculated->WindSpeed +
                    fastcosine(Basic->TrackBearing) * Basic->Speed;
  // With x0 first, atan2 counts clockwise from north: track north at 20 m/s and 10 m/s of wind
  // from the west give x0 = -10, y0 = 20, a heading of about 333.
  Calculated->Heading = Calculated->Flying ? AngleLimit360(std::atan2(x0, y0) * RAD_TO_DEG) : Basic->TrackBearing;

  const double dt = Basic->Time - LastTime;
  if (dt > 0) {
    // The short way round: from 350 to 10 degrees is a turn of 20, not -340.
    Calculated->TurnRateWind = AngleLimit180(Calculated->Heading - lastHeading) / dt;
    lastHeading = Calculated->Heading;
  }

  if (AircraftCategory == umCar) {
    Calculated->TrueAirspeedEstimated = Basic->Speed;
  } else {
    // Cut to 0.1 m/s.
    Calculated->TrueAirspeedEstimated = std::floor(std::sqrt(std::floor(100 * (x0 * x0 + y0 * y0)))) / 10;
  }
  const double ratio = AirDensityRatio(QNHAltitudeToQNEAltitude(Basic->Altitude));
  if (ratio != 0) Calculated->IndicatedAirspeedEstimated = Calculated->TrueAirspeedEstimated / ratio;

  // Balanced turn: 20 degrees/s at 25 m/s gives a bank of about 42 degrees.
  Calculated->BankAngle =
      std::atan(Calculated->TurnRateWind * DEG_TO_RAD * Calculated->TrueAirspeedEstimated / 9.81) * RAD_TO_DEG;

  if (AircraftCategory == umCar) {
    if (dt > 0) {
      Calculated->Gload = (Basic->Speed - lastSpeed) / dt / 9.81;
      lastSpeed = Basic->Speed;
    } else {
      Calculated->Gload = 0;
    }
  } else {
    const double c = std::fabs(std::cos(Calculated->BankAngle * DEG_TO_RAD));
    // Load of a level turn, 2 at 60 degrees of bank; the bound avoids dividing by almost zero.
    Calculated->Gload = c > 0.001 ? 1 / c : 1000;
  }
  LastTime = Basic->Time;

  Calculated->PitchAngle = std::atan2(Calculated->Vario, Calculated->TrueAirspeedEstimated) * RAD_TO_DEG;

  if ((AutoWindMode == 2 || AutoWindMode == 3) && !CalcReplayRunning()) {
    double speed, bearing;
    if (WindKalmanUpdate(Basic, Calculated, &speed, &bearing)) {
      SetWindEstimate(speed, bearing, 6);
      Calculated->WindSpeed = speed;
      Calculated->WindBearing = bearing;
    }
  }
}
