// "PosiGraph Logger": the pressure altitude of $GPWIN; its GGA and RMC go on
// to the generic parser.
#include <cmath>
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

// Always false: the logger's standard sentences must reach the slot's parser.
bool PGParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$GPWIN"))
    return false;
  const char* s = String + 6;
  if (*s == ',') ++s;
  const double decimetres = NmeaField(s, 2).measure();
  UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, QNEAltitudeToQNHAltitude(std::round(decimetres / 10.0)));
  return false;
}

extern const DeviceDriver_t PosiGraphDriver = {
    .Name = "PosiGraph Logger",
    .Flags = dfGPS | dfLogger | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = PGParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsLogger = DevBase::GetTrue,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
