// "Borgelt B50": airspeeds, vario, MacCready and temperature from $PBB50;
// the pressure altitude of the Volkslogger inside it from $PGCS.
#include <atomic>
#include <cmath>
#include <cstdio>

#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "core/CheckSet.h"
#include "core/Locks.h"
#include "devices/DevFields.h"
#include "devices/VolksloggerPGCS.h"

namespace {

// Read by the slot queries of the main thread, set by the receive thread.
std::atomic<bool> bBaroAvailable{false};

constexpr double kKnotsPerMetre = 1.944;

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) { bBaroAvailable = false; }

}  // namespace

bool B50IsBaroSource(PDeviceDescriptor_t) { return bBaroAvailable.load(); }

// No checksum test: the instrument's checksums are not to be trusted.
bool B50ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr) return false;
  if (SentenceIs(String, "$PBB50")) {
    const char* s = String + 6;
    if (*s == ',') ++s;
    pGPS->TrueAirspeed = NmeaField(s, 0).measure() / kKnotsPerMetre;
    pGPS->Vario = NmeaField(s, 1).measure() / kKnotsPerMetre;
    const double mc = NmeaField(s, 2).measure() / kKnotsPerMetre;
    pGPS->MacReady = mc;
    CheckSetMACCREADY(mc);
    // Field 3 is the square of the indicated airspeed: a negative one is
    // damaged and gives no airspeed.
    const double iasSquared = NmeaField(s, 3).measure();
    if (iasSquared >= 0) {
      pGPS->IndicatedAirspeed = std::sqrt(iasSquared) / kKnotsPerMetre;
      pGPS->AirspeedAvailable = true;
    } else {
      pGPS->AirspeedAvailable = false;
    }
    if (NmeaField(s, 7).In(-kFieldTemperature, kFieldTemperature, &pGPS->OutsideAirTemperature)) {
      pGPS->TemperatureAvailable = true;
    }
    pGPS->VarioAvailable = true;
    TriggerVarioUpdate();
    return false;
  }
  if (SentenceIs(String, "$PGCS")) {
    bBaroAvailable = true;
    return vl_PGCS1(d, String + 6, pGPS);
  }
  return false;
}

extern const DeviceDriver_t B50Driver = {
    .Name = "Borgelt B50",
    .Flags = dfGPS,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseNMEA = B50ParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = B50IsBaroSource,
        },
};
