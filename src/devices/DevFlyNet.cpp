/*
 * Turns two kinds of short text line into flight data: a hexadecimal static pressure becomes a QNH
 * altitude, and a single character becomes a battery charge. Other lines return false.
 */
#include "devices/DevFlyNet.h"

#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/DevBase.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

bool FlyNetParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr) return false;
  if (SentenceIs(String, "_PRS ")) {
    const double pa = HexStrToInt(String + 5);
    // The vario update is triggered only when UpdateBaroSource returns true.
    if (UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, StaticPressureToQNHAltitude(pa))) TriggerVarioUpdate();
    return true;
  }
  if (SentenceIs(String, "_BAT ")) {
    // A charge in percent, plus 1000; 999 while charging.
    const char digit[2] = {String[5], '\0'};
    // The digit 7 is stored as 1070, and "*" as 999.
    pGPS->ExtBatt1_Voltage = digit[0] == '*' ? 999 : 1000 + HexStrToInt(digit) * 10;
    return true;
  }
  return false;
}

extern const DeviceDriver_t FlyNetDriver = {
    .Name = "FlyNet",
    .Flags = dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = FlyNetParseNMEA,
            .LinkTimeout = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
