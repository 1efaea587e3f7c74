#include "calc/Sounding.h"

#include <cmath>
#include <cstdlib>
#include <mutex>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "navdb/waypoints/WaypointQueries.h"

double CuSonde::maxGroundTemperature = 25.0;
double CuSonde::hGround = 0;
unsigned short CuSonde::last_level = 0;
CuSondeLevel CuSonde::cslevels[CUSONDE_NUMLEVELS];
double CuSonde::thermalHeight = -1;
double CuSonde::cloudBase = -1;

namespace {

// The calculation thread measures while the pilot changes the forecast on
// the main thread: the two never interleave. Nothing else is taken under it.
std::recursive_mutex sounding;

bool Measured(unsigned short level) {
  return level < CUSONDE_NUMLEVELS && CuSonde::cslevels[level].nmeasurements > 0;
}

// Where, between layer level and the next one, the difference f reaches
// target: the fraction of the layer above level, or no value (a difference
// that does not change, a crossing below the layer, or one that a higher
// measured layer decides).
bool Crossing(unsigned short level, double f0, double f1, double target, double* fraction) {
  const double change = f1 - f0;
  if (std::fabs(change) < MIN_DIFF) return false;
  const double d = (target - f0) / change;
  if (d <= 0) return false;
  if (d > 1 && level <= CUSONDE_NUMLEVELS - 3 && Measured(level + 2)) return false;
  *fraction = d;
  return true;
}

}  // namespace

void CuSondeLevel::updateTemps(double rh, double t) {
  const double x = std::log10(rh) - 2 + 7.5 * t / (t + 237.3) + 0.66077;
  const double dew = (x - 0.66077) * 237.3 / (8.16077 - x);
  if (nmeasurements == 0) {
    airTemp = t;
    dewpoint = dew;
  } else {
    airTemp = (airTemp + t) / 2;
    dewpoint = (dewpoint + dew) / 2;
  }
  ++nmeasurements;
}

void CuSondeLevel::updateThermalIndex(unsigned short level, bool) {
  tempDry = CuSonde::maxGroundTemperature + DALR * (level * CUSONDE_LEVEL_HEIGHT - CuSonde::hGround);
  thermalIndex = airTemp - tempDry;
}

void CuSonde::Reset() {
  std::lock_guard<std::recursive_mutex> lock(sounding);
  maxGroundTemperature = 25.0;
  hGround = 0;
  last_level = 0;
  for (CuSondeLevel& l : cslevels) l = CuSondeLevel{};
  thermalHeight = cloudBase = -1;
}

void CuSonde::adjustForecastTemperature(double delta) {
  std::lock_guard<std::recursive_mutex> lock(sounding);
  setForecastTemperature(maxGroundTemperature + delta);
}

void CuSonde::setForecastTemperature(double val) {
  std::lock_guard<std::recursive_mutex> lock(sounding);
  cloudBase = thermalHeight = -1;
  maxGroundTemperature = val;
  int top = 0;
  bool seen = false;
  for (int level = 0; level < CUSONDE_NUMLEVELS; ++level) {
    if (Measured(level)) {
      cslevels[level].updateThermalIndex(static_cast<unsigned short>(level));
      top = level;
      seen = true;
    } else if (seen) {
      break;
    }
  }
  // A search reads the layer above it: the highest layer has none.
  if (top > CUSONDE_NUMLEVELS - 2) top = CUSONDE_NUMLEVELS - 2;
  for (int level = 0; level <= top; ++level) {
    findThermalHeight(static_cast<unsigned short>(level));
    findCloudBase(static_cast<unsigned short>(level));
  }
}

void CuSonde::findThermalHeight(unsigned short level) {
  if (!Measured(level) || !Measured(level + 1)) return;
  CuSondeLevel& l = cslevels[level];
  l.thermalHeight = -1;
  double d;
  if (!Crossing(level, l.thermalIndex, cslevels[level + 1].thermalIndex, TRIGGER_DIFF, &d)) return;
  l.thermalHeight = thermalHeight = (level + d) * CUSONDE_LEVEL_HEIGHT;
}

void CuSonde::findCloudBase(unsigned short level) {
  if (!Measured(level) || !Measured(level + 1)) return;
  CuSondeLevel& l = cslevels[level];
  const CuSondeLevel& up = cslevels[level + 1];
  l.cloudBase = -1;
  double g;
  if (!Crossing(level, l.tempDry - l.dewpoint, up.tempDry - up.dewpoint, 0, &g)) return;
  l.cloudBase = cloudBase = (level + g) * CUSONDE_LEVEL_HEIGHT;
}

void CuSonde::updateMeasurements(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (!Calculated->Flying || !Basic->TemperatureAvailable || !Basic->HumidityAvailable) return;
  std::lock_guard<std::recursive_mutex> lock(sounding);
  // A humidity of 0 or less is no reading: its dew point has no value.
  if (!(Basic->RelativeHumidity > 0)) return;
  if (!(Basic->Altitude < CUSONDE_NUMLEVELS * CUSONDE_LEVEL_HEIGHT)) return;
  const int level = Basic->Altitude > 0 ? static_cast<int>(Basic->Altitude / CUSONDE_LEVEL_HEIGHT) : 0;
  if (std::abs(level - static_cast<int>(last_level)) >= 2) {
    last_level = static_cast<unsigned short>(level);
    return;
  }
  if (level == last_level) return;

  hGround = AltitudeFromTerrain(Basic->Latitude, Basic->Longitude);
  const double rh = Basic->RelativeHumidity;
  const double t = Basic->OutsideAirTemperature;
  if (level > last_level) {
    // Climbing into the layer.
    cslevels[level].updateTemps(rh, t);
    cslevels[level].updateThermalIndex(static_cast<unsigned short>(level));
    if (level > 0) {
      findThermalHeight(static_cast<unsigned short>(level - 1));
      findCloudBase(static_cast<unsigned short>(level - 1));
    }
  } else {
    // Descending: the layer just left.
    cslevels[level + 1].updateTemps(rh, t);
    cslevels[level + 1].updateThermalIndex(static_cast<unsigned short>(level + 1));
    if (level <= CUSONDE_NUMLEVELS - 2) {
      findThermalHeight(static_cast<unsigned short>(level));
      findCloudBase(static_cast<unsigned short>(level));
    }
  }
  last_level = static_cast<unsigned short>(level);
}
