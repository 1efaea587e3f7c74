#include "devices/DevGPSBip.h"

#include <cstdio>

#include "comm/DevBase.h"

DeviceDescriptor_t DeviceDesciptorList[GPSBIP_SLOTS];

namespace {

const char* const DeviceNameList[GPSBIP_SLOTS] = {"ZVXEX1", "C-Probe"};

const DeviceDriver_t* DriverOf(const char* name) {
  if (const DeviceDriver_t* driver = devFindDriver(name)) return driver;
  return DeviceRegisterCount > 0 ? DeviceRegister[0] : nullptr;
}

// Each inner driver starts anew in its private slot with the instrument.
void InstallInnerDrivers(PDeviceDescriptor_t) {
  for (int i = 0; i < GPSBIP_SLOTS; ++i) {
    DeviceDescriptor_t& slot = DeviceDesciptorList[i];
    slot.InitStruct(i);
    slot.PortNumber = -1;  // on no port of its own
    if (const DeviceDriver_t* driver = DriverOf(DeviceNameList[i])) devInstall(&slot, *driver);
  }
}

}  // namespace

bool GPSBipParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  for (DeviceDescriptor_t& slot : DeviceDesciptorList) {
    // A driver may have no parser ("DISABLED" in place of one that is not
    // registered).
    if (slot.ParseNMEA != nullptr && slot.ParseNMEA(d, String, pGPS)) return true;
  }
  return false;
}

extern const DeviceDriver_t GPSBipDriver = {
    .Name = "GPSBip",
    .Flags = dfGPS | dfVario | dfBaroAlt,
    .ResetState = InstallInnerDrivers,
    .Ops =
        {
            .ParseNMEA = GPSBipParseNMEA,
            .IsGPSSource = DevBase::GetTrue,
            .IsBaroSource = DevBase::GetTrue,
        },
};
