/*
 * Works out three separate values on request: the MacCready that fits a glide slope, the magnetic
 * variation and the direction of the shading light. The MacCready scan reads the record its caller
 * passes. The other two copy their inputs from the shared records under CritSec_FlightData and
 * release it before the calculation, so the lock is held only briefly.
 */
#include "calc/OnDemandValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/DerivedInfo.h"
#include "calc/GlidePolar.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/TimeOfDay.h"
#include "lib/math/Angles.h"
#include "lib/math/MagVar.h"

double PirkerAnalysis(NMEA_INFO*, DERIVED_INFO* Calculated, double bearing, double glideSlope) {
  const bool paraglider = AircraftCategory == umParaglider;
  const double step = paraglider ? 1 : 0.5;
  const double top = paraglider ? 20 : 10;
  double mc = 0;
  double previousMargin = -1;
  double previousMc = 5;
  // The height needed over 1 m is itself a slope, so it compares directly with glideSlope. The
  // 1.0e6 m above the target make it a plain final glide.
  for (int steps = 1;; ++steps) {
    // The glide slope left over at this MacCready.
    const double margin = glideSlope - GlidePolar::MacCreadyAltitude(mc, 1.0, bearing, Calculated->WindSpeed,
                                                                     Calculated->WindBearing, nullptr, nullptr,
                                                                     true, nullptr, 1.0e6, 1.0);
    if ((!paraglider || steps >= 20) && margin == previousMargin) return margin > 0 ? previousMc : 0;
    bool crossed;
    if (paraglider) {
      if (margin < 0) return previousMc;
      crossed = margin == 0 && previousMargin > 0;
    } else {
      crossed = margin <= 0 && previousMargin > 0;
    }
    if (crossed) {
      // Between the last MacCready with a margin and the first without.
      const double span = margin - previousMargin;
      if (span >= 0) return mc;
      // Linear interpolation: a margin of 0.01 at MacCready 1 and -0.03 at 1.5 give f = 0.25 and a
      // result of 1.125.
      const double f = -previousMargin / span;
      return f * mc + (1 - f) * previousMc;
    }
    const double next = mc + step;
    // A crossing needs a positive margin before it, so a glider already short at MacCready 0
    // normally runs on to here and gets -1.
    if (next >= top) return margin < 0 ? -1 : top;
    previousMargin = margin;
    previousMc = mc;
    mc = next;
  }
}

double CalculateMagneticVariation() {
  bool noFix;
  int year, month, day;
  double lat, lon, altitude;
  {
    ScopeLock lock(CritSec_FlightData);
    noFix = GPS_INFO.NAVWarning;
    year = GPS_INFO.Year;
    month = GPS_INFO.Month;
    day = GPS_INFO.Day;
    lat = GPS_INFO.Latitude;
    lon = GPS_INFO.Longitude;
    altitude = CALCULATED_INFO.NavAltitude;
  }
  if (noFix || year < 2015 || year > 2020 || lat == 0 || lon == 0) return 0;
  const double km = std::max(0.5, altitude / 1000);
  const long julian = yymmdd_to_julian_days(year - 2000, month, day);
  double v = NAN;
  for (int attempt = 0; attempt < 3 && std::isnan(v); ++attempt) {
    v = rad_to_deg(SGMagVar(deg_to_rad(lat), deg_to_rad(lon), km, julian));
  }
  if (std::isnan(v) || v == 0 || v > 60 || v < -60) return 0;
  return v;
}

double GetAzimuth(double displayAngle) {
  if (Shading == 0) return 0;
  double windSpeed, windBearing, latitude;
  int now;
  {
    ScopeLock lock(CritSec_FlightData);
    windSpeed = CALCULATED_INFO.WindSpeed;
    windBearing = CALCULATED_INFO.WindBearing;
    latitude = GPS_INFO.Latitude;
    now = DetectCurrentTime();
  }
  // Light from the wind side.
  if (windSpeed >= 1.7) return displayAngle - windBearing;

  now = std::abs(now) % 86400;
  int hours = now / 3600;
  const int minutes = (now % 3600) / 60;
  // Hours 22 and 23 become 10 and 11, and 0 to 6 become 12 to 18.
  if (RUN_MODE == RUN_SIM) {
    // The simulated sun stays up.
    if (hours > 21) hours -= 12;
    if (hours <= 6) hours += 12;
  }
  const double toNoon = 12 - hours - minutes / 60.0;
  // The sun is in the south north of the equator.
  const double offset = latitude >= 0 ? 180 : 0;
  // At 09:30 toNoon is 2.5, which adds 30 degrees; the shift stops at 60 on both sides of noon.
  if (toNoon >= 0) return offset + displayAngle + (toNoon > 5 ? 60 : 12 * toNoon);
  return offset + displayAngle - (-toNoon > 6 ? 60 : 10 * -toNoon);
}
