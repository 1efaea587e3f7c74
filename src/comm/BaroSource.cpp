// The choice of the barometric altitude among the instruments: a fresh FLARM
// altitude first, then the primary baro slot, except that the sources that
// outrank it (kinds 4 to 7) are always taken.
#include "comm/BaroSource.h"

#include <cmath>

#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "navdb/airspace/AirspaceManager.h"

double trackbearingminspeed = 0;
unsigned LastRMZHB = 0;
bool GotFirstBaroAltitude = false;

namespace {

constexpr double kHighestBaro = 30000;
constexpr double kLowestBaro = -1000;
constexpr unsigned kFreshBeats = 9;

bool primaryDelivering = false;
unsigned primaryHB = 0;
unsigned flarmHB = 0;
bool invalidWarning = true;

bool Fresh(unsigned hb) { return static_cast<int>(ZVHearthBeats - hb) <= static_cast<int>(kFreshBeats); }

}  // namespace

void ResetBaroSourceState() {
  primaryDelivering = false;
  primaryHB = 0;
  flarmHB = 0;
  invalidWarning = true;
  GotFirstBaroAltitude = false;
}

bool UpdateBaroSource(NMEA_INFO* pGPS, int kind, DeviceDescriptor_t* d, double fAlt) {
  if (pGPS == nullptr) return false;
  // An altitude that is not a number (a conversion of a damaged field) is
  // reported like an implausible one, but never stored.
  const bool finite = std::isfinite(fAlt);
  if (!finite || fAlt > kHighestBaro || fAlt < kLowestBaro) {
    if (invalidWarning) {
      invalidWarning = false;
      StartupStore("... RECEIVING INVALID BARO ALTITUDE: %f\n", fAlt);
      DoStatusMessage("INVALID BARO ALTITUDE!");
    }
  } else {
    GotFirstBaroAltitude = true;
  }
  if (!finite) return false;
  if (kind == BARO__RMZ_FLARM) {
    pGPS->haveRMZfromFlarm = true;
    flarmHB = ZVHearthBeats;
  }
  const bool fromPrimary = d != nullptr && d == pDevPrimaryBaroSource;
  if (fromPrimary) {
    primaryDelivering = true;
    primaryHB = ZVHearthBeats;
  }

  if (pGPS->haveRMZfromFlarm && !Fresh(flarmHB)) {
    StartupStore("... Flarm baro altitude missing since 5 seconds, fallback required\n");
    pGPS->haveRMZfromFlarm = false;
  }
  if (primaryDelivering && !Fresh(primaryHB)) {
    StartupStore("... Primary baro altitude missing since 5 seconds, fallback required\n");
    primaryDelivering = false;
  }

  bool store;
  if (pGPS->haveRMZfromFlarm) {
    store = kind == BARO__RMZ_FLARM;
  } else {
    store = (kind >= 4 && kind <= 7) || !primaryDelivering || fromPrimary;
  }
  if (!store) return false;
  pGPS->BaroAltitude = fAlt;
  pGPS->BaroAltitudeAvailable = true;
  return true;
}

bool UpdateQNH(double newqnh) {
  static double lastQNH = 0;
  if (!(newqnh > 100 && newqnh < 1500)) return false;
  QNH = newqnh;
  if (newqnh == lastQNH) return false;
  lastQNH = newqnh;
  CAirspaceManager::Instance().QnhChangeNotify(newqnh);
  return true;
}
