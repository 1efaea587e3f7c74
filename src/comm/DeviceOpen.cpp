// Opening the six slots from the settings and closing them.
#include <sys/time.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "comm/ComPort.h"
#include "comm/Device.h"
#include "comm/SocketPort.h"
#include "comm/TTYPort.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/Profile.h"
#include "core/Radio.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "platform/Kobo.h"

namespace {

std::string SlotDriverName(int i) {
  char name[DEVNAMESIZE + 1];
  ReadDeviceSettings(i, name);
  return name;
}

struct PortSettings {
  char name[MAX_PATH] = "";
  unsigned speedIndex = 2;
  unsigned bitIndex = 0;
};

PortSettings SlotPortSettings(int i) {
  PortSettings p;
  ReadPortSettings(i, p.name, &p.speedIndex, &p.bitIndex);
  return p;
}

// Only these names can stand for one channel used by two slots; a device
// path opened twice is two ports.
bool IsShareablePortName(const std::string& name) {
  return name.rfind("COM", 0) == 0 || name.rfind("IOIOUart_", 0) == 0 || name.rfind("USB:", 0) == 0 ||
         name == "Bluetooth Server";
}

unsigned SpeedOfIndex(unsigned idx) { return idx < 8 ? static_cast<unsigned>(ComSpeeds[idx]) : 9600u; }

// The register entry each slot's driver came from, for a reinstall when its
// port comes back (comm lock).
const DeviceDriver_t* slotEntries[NUMDEV] = {};

// Installs the driver of register entry r into slot d; the driver's own
// state starts again.
void InstallDriver(DeviceDescriptor_t& d, const DeviceDriver_t& r) {
  slotEntries[d.PortNumber] = &r;
  devInstall(&d, r);
  if (r.Flags & dfNmeaOut) d.bNMEAOut = true;
}

ComPort* CreatePort(int i, const std::string& portName, const PortSettings& settings, DeviceDescriptor_t& d) {
  if (portName.rfind("BT:", 0) == 0) return new NullComPort(i, portName.substr(3));
  if (portName == "internal") return new NullComPort(i, portName);
  if (portName == "TCPClient" || portName == "TCPServer" || portName == "UDPServer") {
    if (!IsKoboWifiOn()) KoboWifiOn();
    if (portName == "TCPClient") return new TCPClientPort(i, portName);
    if (portName == "TCPServer") return new TCPServerPort(i, portName);
    return new UDPServerPort(i, portName);
  }
  if (portName == "Bluetooth Server" || portName.rfind("IOIOUart_", 0) == 0 || portName.rfind("USB:", 0) == 0) {
    d.Status = CPS_EFRAME;  // channels of other platforms
    return nullptr;
  }
  return new TTYPort(i, portName, SpeedOfIndex(settings.speedIndex), settings.bitIndex == 1 ? bit7E1 : bit8N1);
}

}  // namespace

bool devInit() {
  CScopeLock lock(LockComm, UnlockComm);

  const bool simulator = RUN_MODE == RUN_SIM;
  SetRadioEnabled(simulator);
  pDevPrimaryBaroSource = nullptr;
  pDevSecondaryBaroSource = nullptr;

  std::set<std::string> usedPorts;
  std::string portNames[NUMDEV];
  // Receive threads start once every slot is set up, so no thread reads a
  // slot that is still being filled.
  std::vector<ComPort*> toStart;

  for (int i = 0; i < NUMDEV; ++i) {
    DeviceDescriptor_t& d = DeviceList[i];
    const char L = static_cast<char>('A' + i);
    d.InitStruct(i);
    slotEntries[i] = nullptr;
    if (simulator) continue;

    const std::string driver = SlotDriverName(i);
    if (driver == "DISABLED") {
      StartupStore(". Device %c is DISABLED.", L);
      continue;
    }
    d.Disabled = false;
    const DeviceDriver_t* entry = devFindDriver(driver.c_str());
    if (!entry) {
      d.Disabled = true;
      StartupStore(". Device %c : invalide drivers name <%s>", L, driver.c_str());
      continue;
    }

    const PortSettings settings = SlotPortSettings(i);
    const std::string portName = driver == "Internal" ? std::string("internal") : std::string(settings.name);
    portNames[i] = portName;

    if (IsShareablePortName(portName) && usedPorts.count(portName)) {
      for (int j = 0; j < i; ++j) {
        if (portNames[j] != portName || DeviceList[j].iSharedPort >= 0) continue;
        d.iSharedPort = j;
        StartupStore(". Port <%s> Already used, Device %c shares it with %c ! ", portName.c_str(), L,
                     static_cast<char>('A' + j));
        if (!DeviceList[j].Com) {
          // The owner failed to open: there is no port to share.
          d.Status = CPS_EFRAME;
          break;
        }
        d.Status = CPS_OPENOK;
        d.Com = DeviceList[j].Com;
        InstallDriver(d, *entry);
        if (devAnswers(d.IsRadio, &d)) {
          SetRadioEnabled(true);
          StartupStore(".  RADIO  %c  over  <%s>", L, portName.c_str());
        }
        break;
      }
      continue;
    }

    usedPorts.insert(portName);
    StartupStore(". Device %c is <%s> Port=%s", L, driver.c_str(), portName.c_str());
    ComPort* port = CreatePort(i, portName, settings, d);
    if (port && port->Initialize()) {
      d.Com = port;
      d.Status = CPS_OPENOK;
      InstallDriver(d, *entry);
      if (d.Init) d.Init(&d);
      if (d.Open) d.Open(&d);
      if (devAnswers(d.IsBaroSource, &d)) {
        if (!pDevPrimaryBaroSource) {
          pDevPrimaryBaroSource = &d;
        } else if (!pDevSecondaryBaroSource) {
          pDevSecondaryBaroSource = &d;
        }
      }
      toStart.push_back(port);
    } else {
      delete port;
      d.Status = CPS_EFRAME;
    }

    if (devAnswers(d.IsRadio, &d)) {
      SetRadioEnabled(true);
      StartupStore(".  RADIO  %c  over  <%s>", L, portName.c_str());
    }
    if (devDriverActivated("PVCOM")) {
      SetRadioEnabled(true);
      StartupStore(".  RADIO  %c  PVCOM over  shared <%s>", L, portName.c_str());
    }
  }

  for (ComPort* port : toStart) port->StartRxThread();
  return true;
}

bool devCloseAll() {
  // First every receive thread of every port ends, with no lock held: a
  // thread may be waiting for the flight-data or the comm lock, and a port
  // may be written by another port's thread (NMEA output). Only then are the
  // drivers closed and the ports freed.
  std::vector<ComPort*> stuck;
  for (DeviceDescriptor_t& d : DeviceList) {
    if (d.Com && d.iSharedPort < 0 && !d.Com->StopRxThread()) stuck.push_back(d.Com);
  }

  for (DeviceDescriptor_t& d : DeviceList) {
    CScopeLock lock(LockComm, UnlockComm);
    if (d.Close) d.Close(&d);
    if (d.Com && d.iSharedPort < 0) {
      ComPort* port = d.Com;
      bool keep = false;
      for (ComPort* s : stuck) keep = keep || s == port;
      if (keep) {
        // Its thread still runs on it: the port stays open and allocated.
        StartupStore("... Device %c port kept: receive thread did not stop", static_cast<char>('A' + d.PortNumber));
      } else {
        port->Close();
        delete port;
      }
    }
    d.Com = nullptr;
    d.Status = CPS_CLOSED;
  }
  return true;
}

void devPortReopened(ComPort* port) {
  CScopeLock lock(LockComm, UnlockComm);
  const size_t i = port->GetPortIndex();
  if (i >= NUMDEV) return;
  DeviceDescriptor_t& d = DeviceList[i];
  if (d.Com != port || d.iSharedPort >= 0) return;
  // The unit behind the port may have been switched off or swapped: every
  // slot on the port starts its driver again, so identity and settings are
  // read anew.
  for (DeviceDescriptor_t& slot : DeviceList) {
    const int n = &slot - DeviceList;
    if (slot.Com == port && slotEntries[n] != nullptr) InstallDriver(slot, *slotEntries[n]);
  }
  if (d.Init) d.Init(&d);
  if (d.Open) d.Open(&d);
}

void RestartCommPorts() {
  char timeText[16];
  const time_t now = time(nullptr);
  tm t{};
  localtime_r(&now, &t);
  strftime(timeText, sizeof timeText, "%H:%M:%S", &t);
  StartupStore(". RestartCommPorts begin @%s", timeText);
  devCloseAll();
  devInit();
}
