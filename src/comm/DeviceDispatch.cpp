// Every received line and byte to the drivers of the slots on its port.
#include <cstring>

#include "comm/ComPort.h"
#include "comm/Device.h"
#include "core/GlobalsState.h"
#include "comm/LoggerHooks.h"

namespace {

bool OnPort(const DeviceDescriptor_t& s, int p) { return s.PortNumber == p || s.iSharedPort == p; }

}  // namespace

// Lines of the active GPS source go out unchanged to every NMEA output slot,
// except back to the port they came from. The ports serialise their own
// writes, so no lock is taken here: a declaration that holds the comm lock
// while it stops this thread must not wait for it.
void devForwardNMEA(int portIndex, const char* String) {
  if (portIndex < 0 || portIndex >= NUMDEV) return;
  const ComPort* source = DeviceList[portIndex].Com;
  const size_t length = std::strlen(String);
  for (DeviceDescriptor_t& s : DeviceList) {
    if (s.Disabled || !s.bNMEAOut || !s.Com || s.Com == source) continue;
    s.Com->Write(String, length);
  }
}

bool devParseNMEA(int portIndex, const char* String, NMEA_INFO* pGPS) {
  bool forward = false;
  const bool taken = devParseNMEAOnly(portIndex, String, pGPS, &forward);
  if (forward) devForwardNMEA(portIndex, String);
  return taken;
}

bool devParseNMEAOnly(int portIndex, const char* String, NMEA_INFO* pGPS, bool* forward) {
  *forward = false;
  CommLogNMEA(String, portIndex);
  if (portIndex < 0 || portIndex >= NUMDEV) return false;
  DeviceDescriptor_t& owner = DeviceList[portIndex];
  owner.HB = ZVHearthBeats;

  bool taken = false;
  for (DeviceDescriptor_t& s : DeviceList) {
    if (!OnPort(s, portIndex)) continue;
    if (s.ParseNMEA && s.ParseNMEA(&owner, String, pGPS)) {
      taken = true;
      continue;
    }
    if (&s == &owner && String[0] == '$' && owner.nmeaParser.ParseNMEAString_Internal(String, pGPS)) {
      taken = true;
    }
  }
  *forward = owner.nmeaParser.activeGPS;
  return taken;
}

bool devParseStream(size_t portIndex, const char* String, int len, NMEA_INFO* pGPS) {
  // Only the slots on the port that received the bytes see them.
  if (portIndex >= static_cast<size_t>(NUMDEV)) return false;
  const int p = static_cast<int>(portIndex);
  bool taken = false;
  for (DeviceDescriptor_t& s : DeviceList) {
    if (!OnPort(s, p) || !s.ParseStream) continue;
    s.HB = ZVHearthBeats;
    s.ParseStream(&DeviceList[p], String, len, pGPS);
    taken = true;
  }
  return taken;
}
