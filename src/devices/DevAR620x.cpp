#include "devices/DevAR620x.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Radio.h"
#include "core/RuntimeLog.h"
#include "devices/DevRadio.h"
#include "lib/Clock.h"
#include "lib/Crc16.h"
#include "navdb/waypoints/SearchStation.h"

namespace {

constexpr uint8_t kStart = 0xA5;
constexpr uint8_t kProtocol = 0x14;
constexpr int kBufferSize = 127;
constexpr unsigned kRepeatMS = 100;
constexpr const char* kNoStation = "  ???   ";

// Answer kinds with a CRC memory each.
enum Kind { VERSION, VOLUME, SQUELCH, STATUS, VOLTAGE, CHANNEL, RXSTATUS, KINDS };

// The receive thread's own.
struct Assembly {
  uint8_t Command[kBufferSize] = {};
  int Recbuflen = 0;
};
Assembly rx;

// Shared with the puts, under the radio lock: the status word and the CRC of
// the last frame taken per kind (-1: none yet). A put forgets the memory of
// the kind it sets, so that the radio's next report of it is taken even
// when it equals one seen before.
struct Shared {
  uint16_t sStatus = 0x0080;
  int32_t crc[KINDS] = {-1, -1, -1, -1, -1, -1, -1};
};
Shared shared;

std::atomic<bool> bSending{false};

constexpr uint16_t kDualWatch = 0x0100;

// kHz of the last two digits per code.
constexpr uint8_t kCodeKHz[16] = {0, 5, 10, 15, 25, 30, 35, 40, 50, 55, 60, 65, 75, 80, 85, 90};

void SendCommand(PDeviceDescriptor_t d, const std::vector<uint8_t>& frame) {
  bSending = true;
  RadioWrite(d, frame.data(), frame.size());
  zv::SleepMS(kRepeatMS);
  RadioWrite(d, frame.data(), frame.size());
  zv::SleepMS(kRepeatMS);
  bSending = false;
}

void Forget(Kind k) {
  RadioLock lock;
  shared.crc[k] = -1;
}

void SendFrequencies(PDeviceDescriptor_t d, double active, double standby) {
  const uint16_t a = Frq2Idx(active);
  const uint16_t s = Frq2Idx(standby);
  const uint8_t data[] = {static_cast<uint8_t>(a >> 8), static_cast<uint8_t>(a), static_cast<uint8_t>(s >> 8),
                          static_cast<uint8_t>(s)};
  Forget(CHANNEL);
  SendCommand(d, AR620xFrame(0x16, data, sizeof data));
}

// True when the frame's CRC differs from the last of its kind; remembers it.
// Under the radio lock.
bool NewOfKind(Kind k, uint16_t crc) {
  if (shared.crc[k] == crc) return false;
  shared.crc[k] = crc;
  return true;
}

// A frame whose CRC checked. Runs with no lock held.
void Convert_Answer(const uint8_t* frame, int length, NMEA_INFO* pGPS) {
  const int L = frame[2];
  const uint8_t* data = frame + 4;
  const uint16_t crc = static_cast<uint16_t>(frame[length - 2] << 8 | frame[length - 1]);
  // The bytes each kind reads.
  auto carries = [L](int needed) { return L >= needed; };

  switch (frame[3] & 0x7F) {
  case 0x00: {
    RadioLock lock;
    if (NewOfKind(VERSION, crc)) RadioPara.Changed = true;
    break;
  }
  case 0x03:
    if (carries(2)) {
      RadioLock lock;
      if (NewOfKind(VOLUME, crc)) {
        RadioPara.Volume = (50 - data[0]) / 5;
        RadioPara.Changed = true;
      }
    }
    break;
  case 0x04:
    if (carries(2)) {
      RadioLock lock;
      if (NewOfKind(SQUELCH, crc)) {
        RadioPara.Squelch = (data[0] - 6) / 2 + 1;
        RadioPara.Changed = true;
      }
    }
    break;
  case 0x0C:
    if (carries(3)) {
      RadioLock lock;
      if (NewOfKind(STATUS, crc)) {
        shared.sStatus = static_cast<uint16_t>(data[0] << 8 | data[1]);
        RadioPara.Dual = (shared.sStatus & kDualWatch) != 0;
        RadioPara.Changed = true;
      }
    }
    break;
  case 0x15:
    if (carries(2)) {
      bool take = false;
      {
        RadioLock lock;
        take = NewOfKind(VOLTAGE, crc);
        if (take) RadioPara.Changed = true;
      }
      if (take && pGPS != nullptr) {
        ScopeLock lock(CritSec_FlightData);
        pGPS->ExtBatt2_Voltage = 8.5 + data[0] * 0.1;
      }
    }
    break;
  case 0x16:
    if (carries(5)) {
      {
        RadioLock lock;
        if (shared.crc[CHANNEL] == crc) break;
      }
      // The stations are looked up outside the radio lock.
      const double active = Idx2Freq(static_cast<uint16_t>(data[0] << 8 | data[1]));
      const double standby = Idx2Freq(static_cast<uint16_t>(data[2] << 8 | data[3]));
      char activeName[30] = "";
      char standbyName[30] = "";
      if (!SearchStationName(active, activeName, sizeof activeName)) snprintf(activeName, sizeof activeName, "%s", kNoStation);
      if (!SearchStationName(standby, standbyName, sizeof standbyName)) snprintf(standbyName, sizeof standbyName, "%s", kNoStation);
      RadioLock lock;
      shared.crc[CHANNEL] = crc;
      RadioPara.ActiveFrequency = active;
      RadioPara.PassiveFrequency = standby;
      RadioSetName(RadioPara.ActiveName, activeName);
      RadioSetName(RadioPara.PassiveName, standbyName);
      RadioPara.Changed = true;
    }
    break;
  case 0x40:
    if (carries(5)) {
      const uint32_t word = static_cast<uint32_t>(data[0]) << 24 | static_cast<uint32_t>(data[1]) << 16 |
                            static_cast<uint32_t>(data[2]) << 8 | data[3];
      RadioLock lock;
      if (NewOfKind(RXSTATUS, crc)) {
        RadioPara.RX_active = (word & 0x80) != 0;
        RadioPara.RX_standy = (word & 0x100) != 0;
        RadioPara.RX = (word & 0x180) != 0;
        RadioPara.TX = (word & 0x60) != 0;
        RadioPara.Changed = true;
      }
    }
    break;
  default:
    break;
  }
}

// One byte into the frame being assembled. False when the held bytes are no
// frame: the caller searches them again from the second on.
bool Step(uint8_t c, NMEA_INFO* pGPS) {
  if (rx.Recbuflen == 0) {
    // Only 0xA5 starts a frame, and only when none is being assembled.
    if (c == kStart) rx.Command[rx.Recbuflen++] = c;
    return true;
  }
  rx.Command[rx.Recbuflen++] = c;
  if (rx.Recbuflen == 2) return c == kProtocol;
  const int L = rx.Command[2];
  // L 0 is no frame, and no frame is longer than the buffer.
  if (rx.Recbuflen == 3) return L > 0 && L + 5 <= kBufferSize;
  if (rx.Recbuflen < L + 5) return true;
  const uint16_t received = static_cast<uint16_t>(rx.Command[L + 3] << 8 | rx.Command[L + 4]);
  if (crc16Umts(rx.Command, static_cast<size_t>(L + 3)) != received) return false;
  // While the program sends, the radio's frames are skipped.
  if (!bSending) Convert_Answer(rx.Command, rx.Recbuflen, pGPS);
  rx.Recbuflen = 0;
  return true;
}

// A received byte. A frame that fails is dropped, and the search for
// 0xA5 0x14 goes on in its bytes after the first: an index or a CRC byte of
// 0xA5 (119.030 MHz is index 0x00A5) then costs no frame after it. Each
// failure drops one byte, so the search ends.
void Assemble(uint8_t byte, NMEA_INFO* pGPS) {
  // What is held and what waits never exceeds one buffer and this byte.
  uint8_t queue[kBufferSize + 1];
  size_t head = 0, tail = 0;
  queue[tail++] = byte;
  while (head < tail) {
    if (Step(queue[head++], pGPS)) continue;
    uint8_t again[kBufferSize + 1];
    size_t n = 0;
    for (int i = 1; i < rx.Recbuflen; ++i) again[n++] = rx.Command[i];
    while (head < tail) again[n++] = queue[head++];
    rx.Recbuflen = 0;
    std::memcpy(queue, again, n);
    head = 0;
    tail = n;
  }
}

}  // namespace

uint16_t Frq2Idx(double Freq) {
  if (!(std::fabs(Freq) < 1e6)) return 0;
  const long long base = std::llround(std::floor((Freq - 118.0) * 3040.0 / 19.0 + 0.5));
  const long long kHz = std::llround(std::floor(Freq * 1000.0 + 0.5));
  const unsigned digits = static_cast<unsigned>(((kHz % 100) + 100) % 100);
  unsigned code = 0;
  while (code < 16 && kCodeKHz[code] != digits) ++code;
  const uint16_t index = static_cast<uint16_t>(base & 0xFFF0);
  if (code == 16) {
    StartupStore("undefined Frequency!  %u -> %u %s", digits, static_cast<unsigned>(index), "\r\n");
    code = 0;
  }
  return static_cast<uint16_t>(index | code);
}

double Idx2Freq(uint16_t idx) { return 118.0 + (idx & 0xFFF0) * 19.0 / 3040.0 + kCodeKHz[idx & 0x0F] / 1000.0; }

std::vector<uint8_t> AR620xFrame(uint8_t command, const uint8_t* data, size_t length) {
  std::vector<uint8_t> frame;
  frame.reserve(length + 6);
  frame.push_back(kStart);
  frame.push_back(kProtocol);
  frame.push_back(static_cast<uint8_t>(length + 1));
  frame.push_back(command);
  for (size_t i = 0; i < length; ++i) frame.push_back(data[i]);
  const uint16_t crc = crc16Umts(frame.data(), frame.size());
  frame.push_back(static_cast<uint8_t>(crc >> 8));
  frame.push_back(static_cast<uint8_t>(crc));
  return frame;
}

bool AR620xIsRadio(PDeviceDescriptor_t) { return true; }

bool AR620xPutFreqActive(PDeviceDescriptor_t d, double Freq, const char* StationName) {
  if (!RadioPortReady(d)) return true;
  SendFrequencies(d, Freq, RadioSnapshot().PassiveFrequency);
  RadioLock lock;
  RadioPara.ActiveFrequency = Freq;
  if (StationName != nullptr) RadioSetName(RadioPara.ActiveName, StationName);
  return true;
}

bool AR620xPutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName) {
  if (!RadioPortReady(d)) return true;
  SendFrequencies(d, RadioSnapshot().ActiveFrequency, Freq);
  RadioLock lock;
  RadioPara.PassiveFrequency = Freq;
  if (StationName != nullptr) RadioSetName(RadioPara.PassiveName, StationName);
  return true;
}

bool AR620xStationSwap(PDeviceDescriptor_t d) {
  if (!RadioPortReady(d)) return true;
  const Radio_t r = RadioSnapshot();
  SendFrequencies(d, r.PassiveFrequency, r.ActiveFrequency);
  return true;
}

bool AR620xPutVolume(PDeviceDescriptor_t d, int Volume) {
  if (!RadioPortReady(d)) return true;
  const uint8_t data = static_cast<uint8_t>(50 - 5 * Volume);
  Forget(VOLUME);
  SendCommand(d, AR620xFrame(0x03, &data, 1));
  RadioLock lock;
  RadioPara.Volume = Volume;
  return true;
}

bool AR620xPutSquelch(PDeviceDescriptor_t d, int Squelch) {
  if (!RadioPortReady(d)) return true;
  const uint8_t data = static_cast<uint8_t>((Squelch + 2) * 2);
  Forget(SQUELCH);
  SendCommand(d, AR620xFrame(0x04, &data, 1));
  RadioLock lock;
  RadioPara.Squelch = Squelch;
  return true;
}

bool AR620xRadioMode(PDeviceDescriptor_t d, int mode) {
  if (!RadioPortReady(d)) return true;
  uint16_t status = 0;
  {
    RadioLock lock;
    if (mode > 0) {
      shared.sStatus |= kDualWatch;
    } else {
      shared.sStatus &= static_cast<uint16_t>(~kDualWatch);
    }
    status = shared.sStatus;
    shared.crc[STATUS] = -1;
  }
  const uint8_t data[] = {static_cast<uint8_t>(status >> 8), static_cast<uint8_t>(status)};
  SendCommand(d, AR620xFrame(0x0C, data, sizeof data));
  return true;
}

bool AR620xParseString(PDeviceDescriptor_t, const char* String, int len, NMEA_INFO* pGPS) {
  for (int i = 0; String != nullptr && i < len; ++i) Assemble(static_cast<uint8_t>(String[i]), pGPS);
  RadioLock lock;
  return RadioPara.Changed;
}

namespace {

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) {
  rx = Assembly{};
  RadioLock lock;
  shared = Shared{};
  shared.sStatus = 0x0080;
  RadioPara.Enabled8_33 = true;
  bSending = false;
}

}  // namespace

extern const DeviceDriver_t AR620xDriver = {
    .Name = "Becker AR620x",
    .Flags = dfRadio,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseStream = AR620xParseString,
            .PutVolume = AR620xPutVolume,
            .PutRadioMode = AR620xRadioMode,
            .PutSquelch = AR620xPutSquelch,
            .PutFreqActive = AR620xPutFreqActive,
            .StationSwap = AR620xStationSwap,
            .PutFreqStandby = AR620xPutFreqStandby,
            .IsRadio = AR620xIsRadio,
        },
};
