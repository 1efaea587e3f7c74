// Slot reset and the slot queries.
#include <atomic>
#include <cstring>

#include "comm/Device.h"
#include "core/Profile.h"
#include "core/Radio.h"
#include "core/Settings.h"

DeviceDescriptor_t DeviceList[NUMDEV];
DeviceDescriptor_t* pDevPrimaryBaroSource = nullptr;
DeviceDescriptor_t* pDevSecondaryBaroSource = nullptr;

namespace {
bool AnswerFalse(PDeviceDescriptor_t) { return false; }
}  // namespace

void DeviceDescriptor_t::InitStruct(int i) {
  Com = nullptr;
  Name[0] = '\0';
  // Assigns just the operations base, so every pointer becomes null while the slot's other fields
  // are untouched.
  static_cast<DeviceOperations_t&>(*this) = DeviceOperations_t{};
  // These four answer false until a driver is installed. devInstall then overwrites them with the
  // table's entries, null ones included, so callers still need the null check in devAnswers.
  IsLogger = AnswerFalse;
  IsGPSSource = AnswerFalse;
  IsBaroSource = AnswerFalse;
  IsRadio = AnswerFalse;
  // -1 marks a slot that does not share; devInit puts the index of the owning slot here.
  iSharedPort = -1;
  PortNumber = i;
  Disabled = true;
  bNMEAOut = false;
  Status = 0;
  HB = 0;
  nmeaParser._Reset();
}

bool GetPortSettings(int devIdx, char* szPort_n, unsigned* SpeedIndex, unsigned* Bit1Index) {
  if (devIdx < 0 || devIdx >= NUMDEV) return false;
  ReadPortSettings(devIdx, szPort_n, SpeedIndex, Bit1Index);
  return true;
}

// The index is unsigned, so a negative value passed in turns into a huge one and gives null.
PDeviceDescriptor_t devGetDeviceOnPort(unsigned i) { return i < static_cast<unsigned>(NUMDEV) ? &DeviceList[i] : nullptr; }

bool devIsDisabled(int i) {
  if (i < 0 || i > 1) return true;
  return DeviceList[i].Disabled;
}

bool devHasBaroSource() { return pDevPrimaryBaroSource || pDevSecondaryBaroSource; }

bool devDriverActivated(const char* DeviceName) {
  if (!DeviceName) return false;
  for (int i = 0; i < NUMDEV; ++i) {
    // Compares the configured names, not the installed drivers, so a driver whose port failed to
    // open still counts.
    if (std::strcmp(dwDeviceName[i], DeviceName) == 0) return true;
  }
  return false;
}

bool devRadioEnabled() { return RadioEnabled(); }
