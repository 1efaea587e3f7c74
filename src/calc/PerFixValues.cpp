// The small steps of the second half of the pass: flap recommendation,
// predicted position, the orbiter cue and the ballast dump.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "comm/DeviceSend.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"

void Flaps(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (GlidePolar::FlapsMass <= 0 || GlidePolar::FlapsPosCount < 2) return;
  double v = std::trunc(Basic->AirspeedAvailable ? Basic->IndicatedAirspeed : Calculated->IndicatedAirspeedEstimated);
  // The speed brought back to wings level.
  const double c = std::cos(Calculated->BankAngle * DEG_TO_RAD);
  if (c > 0) v /= std::sqrt(1 / c);
  const double k = std::sqrt(GlidePolar::GetAUW() / GlidePolar::FlapsMass);
  const int count = std::min(GlidePolar::FlapsPosCount, FLAPS_MAX);
  for (int i = 0; i < count - 1; ++i) {
    if (k * GlidePolar::FlapsPos[i] <= v && v < k * GlidePolar::FlapsPos[i + 1]) {
      CopyTruncateString(Calculated->Flaps, GlidePolar::FlapsName[i]);
    }
  }
}

void PredictNextPosition(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const double ahead = WarningTime;
  if (Calculated->Circling) {
    Calculated->NextLatitude = Basic->Latitude;
    Calculated->NextLongitude = Basic->Longitude;
  } else {
    FindLatitudeLongitude(Basic->Latitude, Basic->Longitude, Basic->TrackBearing, Basic->Speed * ahead,
                          &Calculated->NextLatitude, &Calculated->NextLongitude);
  }
  Calculated->NextAltitude = Calculated->NavAltitude + ahead * Calculated->Average30s;
  Calculated->NextAltitudeAGL = Calculated->NextAltitude - Calculated->TerrainAlt;
}

// A sound tells the pilot when to straighten so that the circle moves
// towards the estimated thermal centre.
void CalculateOrbiter(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  static uint32_t timepassed = 0;
  static bool alreadywarned = false;
  static uint32_t lasttimewarned = 0;

  if (!Calculated->Circling || !EnableSoundModes) return;
  ++timepassed;

  if (Calculated->ThermalEstimate_R < 1) return;
  if (Basic->Time - Calculated->ClimbStartTime < 120) return;
  if (Calculated->ThermalGain > 500 || Calculated->ThermalGain < 50) return;
  if (std::fabs(Calculated->TurnRate) < 8) {
    alreadywarned = false;
    return;
  }

  double distance, bearing;
  DistanceBearing(Basic->Latitude, Basic->Longitude, Calculated->ThermalEstimate_Latitude,
                  Calculated->ThermalEstimate_Longitude, &distance, &bearing);

  const bool paraglider = AircraftCategory == umParaglider;
  const double radius = paraglider ? 50 : 90;
  const double margin = paraglider ? 1 : 5;
  const double range = paraglider ? 100 : 160;
  const double divisor = paraglider ? 18 : 16.5;
  if (distance < radius + margin || distance > radius + range) return;

  const double sense = Calculated->TurnRate > 0 ? 1 : -1;
  double angle = bearing - sense * std::atan2(radius, distance) * RAD_TO_DEG;
  if (angle > 359) angle -= 360;
  angle = sense > 0 ? angle - Calculated->Heading : Calculated->Heading - angle;
  if (angle < 0 || angle > 90) return;

  const double rate = std::fabs(Calculated->TurnRate);
  const double threshold = (1 + rate / 10) * Calculated->TurnRate * Calculated->TurnRate / divisor;
  if (angle >= threshold) {
    alreadywarned = false;
    return;
  }
  if (!alreadywarned && timepassed - lasttimewarned > 12) {
    ZVSound(distance < radius + range / 2 ? "ZV_ORBITER1.WAV" : "ZV_ORBITER2.WAV");
    alreadywarned = true;
    lasttimewarned = timepassed;
  }
}

// Takes the ballast down while the dump runs, one step every 5 s or more.
void BallastDump(NMEA_INFO* Basic, DERIVED_INFO*) {
  static double BallastTimeLast = -1;  // below 0: no step time yet
  const double T = Basic->Time;
  double ballast;
  {
    // BALLAST and the dump switch are shared with the dialogs.
    ScopeLock lock(CritSec_FlightData);
    // A clock that went back starts the step timing again instead of
    // stalling the dump until it catches up.
    if (!BallastTimerActive || BallastTimeLast < 0 || T < BallastTimeLast) {
      BallastTimeLast = T;
      return;
    }
    if (T <= BallastTimeLast + 5) return;
    BALLAST -= (T - BallastTimeLast) / std::max(BallastSecsToEmpty, 10);
    if (BALLAST < 0) {
      BALLAST = 0;
      BallastTimerActive = false;
    }
    GlidePolar::SetBallast();
    ballast = BALLAST;
    BallastTimeLast = T;
  }
  devPutBallast(ballast);
}
