#include "devices/DeviceRegistrations.h"

#include <cstdio>

#include "comm/Device.h"
#include "devices/DevAR620x.h"
#include "devices/DevATR833.h"
#include "devices/DevB50.h"
#include "devices/DevBlueFlyVario.h"
#include "devices/DevCProbe.h"
#include "devices/DevCompeo.h"
#include "devices/DevCondor.h"
#include "devices/DevDigifly.h"
#include "devices/DevEWMicroRecorder.h"
#include "devices/DevFlyNet.h"
#include "devices/DevFlymaster.h"
#include "devices/DevFlytec.h"
#include "devices/DevGPSBip.h"
#include "devices/DevGeneric.h"
#include "devices/DevIlec.h"
#include "devices/DevLX.h"
#include "devices/DevLX16xx.h"
#include "devices/DevLXMiniMap.h"
#include "devices/DevLXNano.h"
#include "devices/DevLXNano3.h"
#include "devices/DevLXV7.h"
#include "devices/DevKRT2.h"
#include "devices/DevNmeaOut.h"
#include "devices/DevPVCOM.h"
#include "devices/DevPosiGraph.h"
#include "devices/DevVaulter.h"
#include "devices/DevWesterboer.h"
#include "devices/DevXCOM760.h"
#include "devices/DevXCTracer.h"
#include "devices/DevZVXEX1.h"
#include "devices/DevZander.h"

namespace {

// Drivers whose protocol is not built yet: the slot gets the driver's name
// and behaves as "Generic" (standard NMEA through the slot's parser).
template <const char* NAME>
bool PendingInstall(PDeviceDescriptor_t d) {
  snprintf(d->Name, sizeof d->Name, "%s", NAME);
  return true;
}

#define ZV_PENDING_DRIVER(ident, name, flags)           \
  constexpr char ident##_name[] = name;                 \
  bool ident##Register() { return devRegister(name, flags, PendingInstall<ident##_name>); }

ZV_PENDING_DRIVER(cai302, "CAI 302", 63)
ZV_PENDING_DRIVER(ew, "EW Logger", 3)
ZV_PENDING_DRIVER(caiGpsNav, "CAI GPS-NAV", 19)
ZV_PENDING_DRIVER(vl, "Volkslogger", 19)
bool lxRegister() { return DevLX::Register(); }
bool lxMiniMapRegister() { return DevLXMiniMap::Register(); }
bool lx16xxRegister() { return DevLX16xx::Register(); }
bool lxV7Register() { return DevLXV7::Register(); }
bool lxV7ExpRegister() { return DevLXV7_EXP::Register(); }
bool lxColibriRegister() { return DevLXNano::Register(); }
ZV_PENDING_DRIVER(imi, "IMI ERIXX", 19)
bool lxV7EasyRegister() { return LXV7easyRegister(); }
bool lxNano3Register() { return DevLXNanoIII::Register(); }

#undef ZV_PENDING_DRIVER

}  // namespace

bool RegisterAllDevices() {
  devRegisterReset();
  bool (*const registers[])() = {
      disRegister,      InternalRegister, genRegister,         cai302Register,      ewRegister,
      caiGpsNavRegister, nmoRegister,     pgRegister,          b50Register,         vlRegister,
      ewMicroRecorderRegister, lxRegister, lxMiniMapRegister,  lx16xxRegister,      lxV7Register,
      lxV7ExpRegister,  lxColibriRegister, zanderRegister,     flymasterF1Register, flymasterGpsRegister,
      compeoRegister,   xcom760Register,  condorRegister,      digiflyRegister,     ilecRegister,
      imiRegister,      flytecRegister,   zvxex1Register,      westerboerRegister,  flynetRegister,
      cprobeRegister,   blueflyRegister,  lxV7EasyRegister,    lxNano3Register,     xcTracerRegister,
      gpsBipRegister,   PVCOMRegister,    KRT2Register,        AR620xRegister,      ATR833Register,
      vaulterRegister,
  };
  bool all = true;
  for (auto reg : registers) all = reg() && all;
  return all;
}
