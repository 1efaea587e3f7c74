// The register of drivers and the comm lock.
#include <cstdio>
#include <cstring>

#include "comm/Device.h"
#include "core/Locks.h"

const DeviceDriver_t* DeviceRegister[NUMREGDEV];
int DeviceRegisterCount = 0;

namespace {
// One lock serves the whole slot table, so a driver working on one slot also holds up sends to the
// others.
Mutex CritSec_Comm("comm", LockRank::Comm);
}

void LockComm() { CritSec_Comm.lock(); }
void UnlockComm() { CritSec_Comm.unlock(); }

bool devRegister(const DeviceDriver_t& driver) {
  if (DeviceRegisterCount >= NUMREGDEV) return false;
  DeviceRegister[DeviceRegisterCount] = &driver;
  ++DeviceRegisterCount;
  return true;
}

const DeviceDriver_t* devFindDriver(const char* name) {
  // Nothing stops two entries from having the same name; the one registered first is found.
  for (int r = 0; r < DeviceRegisterCount; ++r) {
    if (devNameCompare(*DeviceRegister[r], name)) return DeviceRegister[r];
  }
  return nullptr;
}

// The state reset comes before the new operations are in place, and Installed after them, so that
// hook can already call through the slot. Port, status and parser of the slot stay as they are.
void devInstall(PDeviceDescriptor_t d, const DeviceDriver_t& driver) {
  if (driver.ResetState) driver.ResetState(d);
  std::snprintf(d->Name, sizeof d->Name, "%s", driver.SlotName ? driver.SlotName : driver.Name);
  static_cast<DeviceOperations_t&>(*d) = driver.Ops;
  if (driver.Installed) driver.Installed(d);
}

// The old pointers stay in the array, but lookups stop at the count, and new entries overwrite
// them from index 0.
void devRegisterReset() { DeviceRegisterCount = 0; }

const char* devRegisterGetName(int i) {
  if (i < 0 || i >= DeviceRegisterCount) return "";
  return DeviceRegister[i]->Name;
}

bool devNameCompare(const DeviceDriver_t& driver, const char* name) {
  return driver.Name && name && std::strcmp(driver.Name, name) == 0;
}
