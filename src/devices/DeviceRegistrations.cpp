#include "devices/DeviceRegistrations.h"

#include <cstdio>

#include "comm/Device.h"
#include "devices/DevGeneric.h"
#include "devices/DevLX.h"
#include "devices/DevLX16xx.h"
#include "devices/DevLXMiniMap.h"
#include "devices/DevLXNano.h"
#include "devices/DevLXNano3.h"
#include "devices/DevLXV7.h"
#include "devices/DevNmeaOut.h"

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
ZV_PENDING_DRIVER(pg, "PosiGraph Logger", 19)
ZV_PENDING_DRIVER(b50, "Borgelt B50", 1)
ZV_PENDING_DRIVER(vl, "Volkslogger", 19)
ZV_PENDING_DRIVER(ewMicroRecorder, "EW MicroRecorder", 19)
bool lxRegister() { return DevLX::Register(); }
bool lxMiniMapRegister() { return DevLXMiniMap::Register(); }
bool lx16xxRegister() { return DevLX16xx::Register(); }
bool lxV7Register() { return DevLXV7::Register(); }
bool lxV7ExpRegister() { return DevLXV7_EXP::Register(); }
bool lxColibriRegister() { return DevLXNano::Register(); }
ZV_PENDING_DRIVER(zander, "Zander", 29)
ZV_PENDING_DRIVER(flymasterF1, "FlymasterF1", 25)
ZV_PENDING_DRIVER(flymasterGps, "Flymaster GPS", 25)
ZV_PENDING_DRIVER(compeo, "Brauniger/Compeo 5030", 29)
ZV_PENDING_DRIVER(xcom760, "XCOM760", 256)
ZV_PENDING_DRIVER(condor, "Condor", 29)
ZV_PENDING_DRIVER(digifly, "Digifly", 29)
ZV_PENDING_DRIVER(ilec, "Ilec SN10", 29)
ZV_PENDING_DRIVER(imi, "IMI ERIXX", 19)
ZV_PENDING_DRIVER(flytec, "Flytec/FLYSEN", 29)
ZV_PENDING_DRIVER(zvxex1, "ZVXEX1", 24)
ZV_PENDING_DRIVER(westerboer, "Westerboer VW1150", 28)
ZV_PENDING_DRIVER(flynet, "FlyNet", 16)
ZV_PENDING_DRIVER(cprobe, "C-Probe", 24)
ZV_PENDING_DRIVER(bluefly, "BlueFlyVario", 24)
bool lxV7EasyRegister() { return LXV7easyRegister(); }
bool lxNano3Register() { return DevLXNanoIII::Register(); }
ZV_PENDING_DRIVER(xcTracer, "XCTracer", 25)
ZV_PENDING_DRIVER(gpsBip, "GPSBip", 25)
ZV_PENDING_DRIVER(pvcom, "PVCOM", 256)
ZV_PENDING_DRIVER(krt2, "Dittel KRT2", 256)
ZV_PENDING_DRIVER(ar620x, "Becker AR620x", 256)
ZV_PENDING_DRIVER(atr833, "f.u.n.k.e. ATR833", 256)
ZV_PENDING_DRIVER(vaulter, "Vaulter", 29)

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
      gpsBipRegister,   pvcomRegister,    krt2Register,        ar620xRegister,      atr833Register,
      vaulterRegister,
  };
  bool all = true;
  for (auto reg : registers) all = reg() && all;
  return all;
}
