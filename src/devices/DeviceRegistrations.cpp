/*
 * Holds one ordered array of driver tables and hands it to the register. The count and the
 * registration both read that array, so they cannot disagree. The tables are kept as pointers to
 * objects with static storage, so nothing here owns or frees them.
 */
#include "devices/DeviceRegistrations.h"

#include <iterator>

#include "comm/Device.h"

// Each driver's table, defined in its own file: the table is all a driver
// needs to export. A new driver adds its line here and to the list.
extern const DeviceDriver_t DisabledDriver, InternalDriver, GenericDriver, CAI302Driver, EWLoggerDriver,
    CAIGpsNavDriver, NmeaOutDriver, PosiGraphDriver, B50Driver, VolksloggerDriver, EWMicroRecorderDriver, LXDriver,
    LXMiniMapDriver, LX16xxDriver, LXV7Driver, LXV7ExpDriver, LXNanoDriver, ZanderDriver, FlymasterF1Driver,
    FlymasterGPSDriver, CompeoDriver, XCOM760Driver, CondorDriver, DigiflyDriver, IlecDriver, IMIDriver, FlytecDriver,
    ZVXEX1Driver, WesterboerDriver, FlyNetDriver, CProbeDriver, BlueFlyDriver, LXV7EasyDriver, LXNano3Driver,
    XCTracerDriver, GPSBipDriver, PVCOMDriver, KRT2Driver, AR620xDriver, ATR833Driver, VaulterDriver;

namespace {

// The order the configuration lists them in.
const DeviceDriver_t* const kDrivers[] = {
    &DisabledDriver,
    &InternalDriver,
    &GenericDriver,
    &CAI302Driver,
    &EWLoggerDriver,
    &CAIGpsNavDriver,
    &NmeaOutDriver,
    &PosiGraphDriver,
    &B50Driver,
    &VolksloggerDriver,
    &EWMicroRecorderDriver,
    &LXDriver,
    &LXMiniMapDriver,
    &LX16xxDriver,
    &LXV7Driver,
    &LXV7ExpDriver,
    &LXNanoDriver,
    &ZanderDriver,
    &FlymasterF1Driver,
    &FlymasterGPSDriver,
    &CompeoDriver,
    &XCOM760Driver,
    &CondorDriver,
    &DigiflyDriver,
    &IlecDriver,
    &IMIDriver,
    &FlytecDriver,
    &ZVXEX1Driver,
    &WesterboerDriver,
    &FlyNetDriver,
    &CProbeDriver,
    &BlueFlyDriver,
    &LXV7EasyDriver,
    &LXNano3Driver,
    &XCTracerDriver,
    &GPSBipDriver,
    &PVCOMDriver,
    &KRT2Driver,
    &AR620xDriver,
    &ATR833Driver,
    &VaulterDriver,
};
// A driver added beyond the register's capacity stops the build instead of being refused at run
// time.
static_assert(std::size(kDrivers) <= NUMREGDEV, "the register has no room for every driver");

}  // namespace

int RegisteredDriverCount() { return static_cast<int>(std::size(kDrivers)); }

// The register is emptied before the first driver goes in, so a repeated call starts over instead
// of adding to the earlier entries.
bool RegisterAllDevices() {
  devRegisterReset();
  bool all = true;
  // devRegister stands to the left of &&, so it runs for each driver even after one was refused.
  // The other way round, the first refusal would skip the rest.
  for (const DeviceDriver_t* driver : kDrivers) all = devRegister(*driver) && all;
  return all;
}
