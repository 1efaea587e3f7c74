/*
 * Reads pressure, vario and battery fields from one checksummed sentence into the flight data, for
 * two drivers that share the parser. The second driver also writes a fixed command when its port
 * opens and another when it closes.
 */
#include "devices/DevFlymaster.h"

#include <cmath>
#include <cstdio>

#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "comm/DevBase.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "devices/DevFields.h"
#include "lib/math/Atmosphere.h"

bool FlymasterF1ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  if (pGPS == nullptr || String == nullptr || !NMEAParser::NMEAChecksum(String) || !SentenceIs(String, "$VARIO"))
    return false;
  const char* s = String + 6;
  if (*s == ',') ++s;
  // hPa; an empty, zero or damaged pressure is no altitude (the formula
  // would give 44,307 m for it).
  const NmeaField pressure(s, 0);
  const double hPa = std::fabs(pressure.measure());
  // QNH is the divisor below, so it must be above 0 too; otherwise the altitude is not updated,
  // while vario and batteries still are.
  if (pressure.IsNumber() && hPa > 0 && QNH > 0) {
    // At 900 hPa with QNH 1013.25 this gives about 988 m; a pressure equal to QNH gives 0.
    const double altitude = (1 - std::pow(std::fabs(hPa / QNH), 0.190284)) * 44307.69;
    UpdateBaroSource(pGPS, BARO__CUSTOMDEVICE, d, altitude);
  }
  // Sent in tenths: 15 becomes 1.5. An empty or damaged field reads as 0 and still counts as a
  // vario value.
  pGPS->Vario = NmeaField(s, 1).measure() / 10.0;
  // An empty or out-of-range field leaves the previous voltage standing.
  NmeaField(s, 2).In(-kFieldVolts, kFieldVolts, &pGPS->ExtBatt1_Voltage);
  NmeaField(s, 3).In(-kFieldVolts, kFieldVolts, &pGPS->ExtBatt2_Voltage);
  pGPS->ExtBatt_Bank = NmeaField(s, 4).integer();
  pGPS->VarioAvailable = true;
  TriggerVarioUpdate();
  return true;
}

namespace {

bool WriteCommand(PDeviceDescriptor_t d, const char* text) {
  if (d == nullptr || d->Com == nullptr) return false;
  // 13 is the length of both command strings with CR and LF; a command of another length needs its
  // own count.
  return d->Com->Write(text, 13);
}

}  // namespace

bool FlymasterGPSOpen(PDeviceDescriptor_t d) { return WriteCommand(d, "$PFMNAV,*2E\r\n"); }
bool FlymasterGPSClose(PDeviceDescriptor_t d) { return WriteCommand(d, "$PFMSNP,*3A\r\n"); }

namespace {

void LogF1Installed(PDeviceDescriptor_t) { StartupStore(". FlymasterF1 device installed%s", "\r\n"); }
void LogGPSInstalled(PDeviceDescriptor_t) { StartupStore(". Flymaster GPS device installed%s", "\r\n"); }

}  // namespace

extern const DeviceDriver_t FlymasterF1Driver = {
    .Name = "FlymasterF1",
    .Flags = dfGPS | dfVario | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = FlymasterF1ParseNMEA,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
    .Installed = LogF1Installed,
};

extern const DeviceDriver_t FlymasterGPSDriver = {
    .Name = "Flymaster GPS",
    .Flags = dfGPS | dfVario | dfBaroAlt,
    .Ops =
        {
            .ParseNMEA = FlymasterF1ParseNMEA,
            .Open = FlymasterGPSOpen,
            .Close = FlymasterGPSClose,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
    .Installed = LogGPSInstalled,
};
