/*
 * Checks each $PITV sentence and hands it to the reader for its tag, which fills the record field
 * by field, so a damaged field leaves the old value standing. Two atomics tie the directions
 * together: a readable airspeed opens the put operations, and a sent MacCready makes the next five
 * $PITV5 skip theirs. Reset closes the puts again and ends the skipping.
 */
#include "devices/DevVaulter.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "comm/ComPort.h"
#include "comm/NMEAChecksum.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

namespace {

// Both reached by the put operations (comm lock) and the parser (receive
// thread).
std::atomic<bool> bVaulterValid{false};
// $PITV5 sentences whose MacCready (the instrument's echo) is still ignored.
std::atomic<int> VaulterMacCreadyUpdateTimeout{0};

// Counts c down by one when it is above 0; true when it was.
bool CountDown(std::atomic<int>& c) {
  // A failed exchange reloads v, so a count armed by the other thread in between is not lost: if 5
  // is stored after 2 was loaded, the retry writes 4. On success v keeps the value before the
  // decrement, hence a count of 1 still answers true.
  int v = c.load();
  while (v > 0 && !c.compare_exchange_weak(v, v - 1)) {
  }
  return v > 0;
}

// A field that is one finite number within lo..hi (beyond: damaged, no
// reading).
bool Read(const char* s, unsigned n, double* value, double lo = -kLargestMeasure, double hi = kLargestMeasure) {
  return DevBase::ParToDouble(s, n, value) && *value >= lo && *value <= hi;
}

bool Send(PDeviceDescriptor_t d, const char* format, double value) {
  char text[80];
  snprintf(text, sizeof text, format, value);
  if (VaulterNMEAddCheckSumStrg(text, sizeof text) < 0) return false;
  if (d != nullptr && d->Com != nullptr) d->Com->WriteString(text);
  return true;
}

}  // namespace

int VaulterNMEAddCheckSumStrg(char* text, size_t size) { return NMEAAppendChecksumLine(text, size); }

void DevVaulter::Reset(PDeviceDescriptor_t) {
  bVaulterValid = false;
  VaulterMacCreadyUpdateTimeout = 0;
}

bool DevVaulter::PITV3(const char* s, NMEA_INFO* pGPS) {
  double value;
  if (Read(s, 0, &value, -180, 180)) {
    pGPS->Roll = value;
    pGPS->GyroscopeAvailable = true;
  }
  if (Read(s, 1, &value, -180, 180)) pGPS->Pitch = value;
  if (Read(s, 2, &value, 0, 360)) {
    pGPS->MagneticHeading = value;
    pGPS->MagneticHeadingAvailable = true;
  }
  if (Read(s, 3, &value)) {
    pGPS->IndicatedAirspeed = value;
    // A reading of 0 counts too: what opens the puts is a readable field, not motion.
    bVaulterValid = true;
    pGPS->AirspeedAvailable = true;
    pGPS->TrueAirspeed = value * AirDensityRatio(0);
  }
  return true;
}

bool DevVaulter::PITV4(const char* s, NMEA_INFO* pGPS) {
  double value;
  if (Read(s, 0, &value)) {
    pGPS->Vario = value;
    pGPS->VarioAvailable = true;
  }
  if (Read(s, 1, &value)) {
    pGPS->NettoVario = value;
    pGPS->NettoVarioAvailable = true;
  }
  // The instrument's own baro altitude, taken as it is.
  if (Read(s, 3, &value)) {
    pGPS->BaroAltitude = value;
    pGPS->BaroAltitudeAvailable = true;
  }
  return true;
}

bool DevVaulter::PITV5(const char* s, NMEA_INFO* pGPS) {
  double value;
  if (Read(s, 0, &value)) {
    pGPS->ExternalWindSpeed = value;
    // A speed without a usable direction is stored but does not raise the availability flag.
    if (Read(s, 1, &value, 0, 360)) {
      pGPS->ExternalWindDirection = value;
      pGPS->ExternalWindAvailable = true;
    }
  }
  // CountDown stands first so that a sentence is counted even when its field 5 is damaged. After a
  // put the count runs 5, 4, 3, 2, 1 and the sixth sentence is read again.
  if (!CountDown(VaulterMacCreadyUpdateTimeout) && Read(s, 5, &value)) pGPS->MacReady = value;
  return true;
}

bool DevVaulter::ParseNMEA(PDeviceDescriptor_t, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String)) return false;
  // The tags are six characters long; with the comma stepped over, field 0 is the first value
  // after the tag.
  const char* s = String + 6;
  if (*s == ',') ++s;
  if (SentenceIs(String, "$PITV3")) return PITV3(s, pGPS);
  if (SentenceIs(String, "$PITV4")) return PITV4(s, pGPS);
  if (SentenceIs(String, "$PITV5")) return PITV5(s, pGPS);
  return false;
}

bool DevVaulter::PutMacCready(PDeviceDescriptor_t d, double McReady) {
  if (!bVaulterValid) return false;
  // Armed before the write, so that an echo arriving at once is ignored.
  VaulterMacCreadyUpdateTimeout = 5;
  return Send(d, "$PITV1,MC=%4.2f", McReady);
}

bool DevVaulter::PutBallast(PDeviceDescriptor_t d, double Ballast) {
  if (!bVaulterValid) return false;
  // The instrument gets a factor, not the ballast itself: 0.25 goes out as "WL=1.25".
  return Send(d, "$PITV1,WL=%4.2f", 1 + Ballast);
}

extern const DeviceDriver_t VaulterDriver = {
    .Name = DevVaulter::GetName(),
    .Flags = dfGPS | dfSpeed | dfVario | dfBaroAlt,
    .ResetState = DevVaulter::Reset,
    .Ops =
        {
            .ParseNMEA = DevVaulter::ParseNMEA,
            .PutMacCready = DevVaulter::PutMacCready,
            .PutBallast = DevVaulter::PutBallast,
            .LinkTimeout = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
