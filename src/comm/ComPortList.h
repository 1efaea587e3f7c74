// The ports the pilot can choose in the device configuration.
#pragma once

#include <string>
#include <vector>

struct COMMPortItem_t {
  std::string _sName;   // the name stored in the settings
  std::string _sLabel;  // display label, empty for every item made here

  explicit COMMPortItem_t(std::string name) : _sName(std::move(name)) {}
  bool IsSamePort(const std::string& name) const { return _sName == name; }
};

using COMMPort_t = std::vector<COMMPortItem_t>;
extern COMMPort_t COMMPort;

// Rebuilds COMMPort: serial devices of /dev and /dev/serial/by-id, the USB
// serial gadget where it can be used, then the three network ports.
void RefreshComPortList();

// The scan itself, over any two folders (tests point them elsewhere).
COMMPort_t ScanComPorts(const char* devDir, const char* byIdDir, bool addGadget);
