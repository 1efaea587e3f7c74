// Lines from an instrument port, each handed over as the line assembly
// hands it: to the generic NMEA parser alone (reader 0), or to one driver
// and the generic parser behind it, the input's first byte picking which
// of the registered drivers (1). Or bytes from a port through one of the
// drivers of binary radio protocols, picked the same way (2): the port hands
// every byte to the binary protocol and each line it assembles to the
// driver.
#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "FuzzSupport.h"
#include "comm/BaroSource.h"
#include "comm/ComPort.h"
#include "comm/Device.h"
#include "comm/NMEAParser.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Radio.h"
#include "devices/DeviceRegistrations.h"
#include "ui/Message.h"

namespace {

enum Reader { kGeneric, kDrivers, kRadios, kReaders };

std::vector<int> gGeneric, gDrivers, gRadios;

void Install(DeviceDescriptor_t& d, NullComPort& port, int driver) {
  d.InitStruct(0);
  d.Com = &port;
  d.Disabled = false;
  d.Status = CPS_OPENOK;
  devInstall(&d, *DeviceRegister[driver]);
}

// The flight record as it starts. Most of its 170 KB is the ring of FLARM
// traces, which a line fills one point at a time: only the part written is
// cleared, the rest copied from a fresh record.
void ResetFlightRecord() {
  static_assert(std::is_trivially_copyable_v<NMEA_INFO> && std::is_standard_layout_v<NMEA_INFO>);
  static const NMEA_INFO fresh{};
  const int used = GPS_INFO.FLARMTRACE_bBuffFull ? MAX_FLARM_TRACES
                                                 : std::clamp(GPS_INFO.FLARMTRACE_iLastPtr, 0, MAX_FLARM_TRACES);
  std::fill_n(GPS_INFO.FLARM_RingBuf, used, FLARM_TRACE{});
  auto* to = reinterpret_cast<unsigned char*>(&GPS_INFO);
  const auto* from = reinterpret_cast<const unsigned char*>(&fresh);
  const size_t ring = offsetof(NMEA_INFO, FLARM_RingBuf);
  const size_t after = ring + sizeof GPS_INFO.FLARM_RingBuf;
  std::memcpy(to, from, ring);
  std::memcpy(to + after, from + after, sizeof(NMEA_INFO) - after);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterAllDevices();
  NullComPort port(0, "fuzz");
  for (int r = 0; r < DeviceRegisterCount; ++r) {
    if (devNameCompare(*DeviceRegister[r], "Generic")) gGeneric.push_back(r);
    gDrivers.push_back(r);
    Install(DeviceList[0], port, r);
    if (DeviceList[0].ParseStream != nullptr) gRadios.push_back(r);
    DeviceList[0].Com = nullptr;
    DeviceList[0].InitStruct(0);
  }
  if (gGeneric.empty() || gRadios.empty()) zvfuzz::Broken("no generic or radio driver", __FILE__, __LINE__);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int reader;
  if (!zvfuzz::PickReader(kReaders, data, size, reader)) return 0;
  const std::vector<int>& drivers = reader == kGeneric ? gGeneric : reader == kDrivers ? gDrivers : gRadios;
  int driver = drivers[0];
  if (reader != kGeneric) {
    if (size == 0) return 0;
    driver = drivers[data[0] % drivers.size()];
    ++data;
    --size;
  }
  static NullComPort port(0, "fuzz");
  DeviceDescriptor_t& d = DeviceList[0];
  Install(d, port, driver);
  if (d.Open) d.Open(&d);
  if (devAnswers(d.IsBaroSource, &d)) pDevPrimaryBaroSource = &d;
  ResetBaroSourceState();
  ResetNMEATimeState();
  {
    ScopeLock lock(CritSec_FlightData);
    ResetFlightRecord();
  }
  if (reader == kRadios) {
    // As with a radio configured: the port hands every byte to the binary protocols.
    SetRadioEnabled(true);
    for (size_t i = 0; i < size; ++i) port.ProcessChar(static_cast<char>(data[i]));
    // A line left unfinished does not carry into the next input.
    port.ProcessChar('\n');
    SetRadioEnabled(false);
  } else {
    // Lines as the assembly hands them: ending in "\n", at most its buffer.
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      if (end > start) {
        const std::string line = text.substr(start, std::min<size_t>(end - start, NMEA_BUF_SIZE - 2)) + "\n";
        ScopeLock lock(CritSec_FlightData);
        devParseNMEA(0, line.c_str(), &GPS_INFO);
      }
      start = end + 1;
    }
  }
  if (d.Close) d.Close(&d);
  d.Com = nullptr;
  d.InitStruct(0);
  pDevPrimaryBaroSource = nullptr;
  pDevSecondaryBaroSource = nullptr;
  // The messages a driver gave the pilot: no screen shows them away here, and
  // a queue that grows with every input makes each leak check longer.
  Message::Clear();
  return 0;
}
