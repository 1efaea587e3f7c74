#include "devices/DevGPSBip.h"

#include <cstdio>

#include "comm/DevBase.h"
#include "devices/DevGeneric.h"

DeviceDescriptor_t DeviceDesciptorList[GPSBIP_SLOTS];

namespace {

const char* const DeviceNameList[GPSBIP_SLOTS] = {"ZVXEX1", "C-Probe"};

bool (*InstallerOf(const char* name))(PDeviceDescriptor_t) {
  for (int r = 0; r < DeviceRegisterCount; ++r) {
    if (devNameCompare(DeviceRegister[r], name)) return DeviceRegister[r].Installer;
  }
  return DeviceRegisterCount > 0 ? DeviceRegister[0].Installer : nullptr;
}

}  // namespace

bool GPSBipParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS) {
  for (DeviceDescriptor_t& slot : DeviceDesciptorList) {
    // An installer may leave the parser unset ("DISABLED" in place of a
    // driver that is not registered).
    if (slot.ParseNMEA != nullptr && slot.ParseNMEA(d, String, pGPS)) return true;
  }
  return false;
}

bool GPSBipInstall(PDeviceDescriptor_t d) {
  for (int i = 0; i < GPSBIP_SLOTS; ++i) {
    DeviceDescriptor_t& slot = DeviceDesciptorList[i];
    slot.InitStruct(i);
    slot.PortNumber = -1;  // on no port of its own
    if (auto install = InstallerOf(DeviceNameList[i])) install(&slot);
  }
  snprintf(d->Name, sizeof d->Name, "%s", "GPSBip");
  devUnsetGenericOperations(d);
  d->ParseNMEA = GPSBipParseNMEA;
  d->IsGPSSource = DevBase::GetTrue;
  d->IsBaroSource = DevBase::GetTrue;
  return true;
}

bool gpsBipRegister() { return devRegister("GPSBip", dfGPS | dfVario | dfBaroAlt, GPSBipInstall); }
