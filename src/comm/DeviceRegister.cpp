// The register of drivers and the comm lock.
#include <cstring>

#include "comm/Device.h"
#include "core/Locks.h"

DeviceRegister_t DeviceRegister[NUMREGDEV];
int DeviceRegisterCount = 0;

namespace {
Mutex CritSec_Comm("comm", LockRank::Comm);
}

void LockComm() { CritSec_Comm.lock(); }
void UnlockComm() { CritSec_Comm.unlock(); }

bool devRegister(const char* Name, unsigned Flags, bool (*Installer)(PDeviceDescriptor_t d)) {
  if (DeviceRegisterCount >= NUMREGDEV) return false;
  DeviceRegister[DeviceRegisterCount] = DeviceRegister_t{Name, Flags, Installer};
  ++DeviceRegisterCount;
  return true;
}

void devRegisterReset() { DeviceRegisterCount = 0; }

const char* devRegisterGetName(int i) {
  if (i < 0 || i >= DeviceRegisterCount) return "";
  return DeviceRegister[i].Name;
}

bool devNameCompare(const DeviceRegister_t& entry, const char* name) {
  return entry.Name && name && std::strcmp(entry.Name, name) == 0;
}
