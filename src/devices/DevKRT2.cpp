/*
 * Turns the radio's byte stream into changes of RadioPara, and settings into frames for the radio.
 * Received bytes go from KRT2ParseString to Assemble, which collects one frame in rx, then through
 * Complete to Convert_Answer, which reads it. The frequency, volume and squelch puts write their
 * frame first and then record the new value themselves; the swap and dual watch commands leave the
 * record to the frames that come in. RadioPara is changed under RadioLock, while rx has no lock
 * and may be fed by the receive path alone.
 */
#include "devices/DevKRT2.h"

#include <cmath>
#include <cstring>

#include "core/Radio.h"
#include "core/StatusMessage.h"
#include "devices/DevRadio.h"

namespace {

constexpr uint8_t STX = 0x02;
constexpr uint8_t ACK = 0x06;
constexpr uint8_t NAK = 0x15;
constexpr uint8_t HEARTBEAT = 'S';
// Stands until the second byte of a frame has told the real length. It equals the size of the
// Command buffer.
constexpr int kUnknownLength = 128;

// The receive thread's own.
struct Assembly {
  uint8_t Command[128] = {};
  int Recbuflen = 0;
  int CommandLength = kUnknownLength;
  bool detected = false;  // a heartbeat was heard since program start
};
Assembly rx;

bool Send(PDeviceDescriptor_t d, const uint8_t* frame, size_t length) {
  RadioWrite(d, frame, length);
  return true;
}

// MHz and the 5 kHz channel of a frequency, from its whole kHz (a kHz part
// that rounds to 1000 is the next MHz). No radio has a frequency beyond
// 1000 MHz: such a value sends 0, 0.
void MHzChannel(double Freq, uint8_t* MHz, uint8_t* channel) {
  *MHz = 0;
  *channel = 0;
  // The negated test also catches NaN, for which both comparisons are false.
  if (!(Freq >= 0 && Freq < 1000)) return;
  // Rounding to whole kHz comes before the split, so that 121.005 held as 121.00499 still gives
  // 121005 kHz: MHz 121, channel 1.
  const long kHz = std::lround(std::floor(Freq * 1000.0 + 0.5));
  *MHz = static_cast<uint8_t>(kHz / 1000);
  *channel = static_cast<uint8_t>(kHz % 1000 / 5);
}

// What a complete frame says. Runs with no lock held; takes the radio lock
// for the record, writes and shows messages outside it.
void Convert_Answer(PDeviceDescriptor_t d, const uint8_t* c, int length) {
  bool checksumFail = false;
  if (c[0] == HEARTBEAT) {
    static const uint8_t answer = 'x';
    Send(d, &answer, 1);
    // The heartbeat is answered each time, but the message is shown once, until ResetState clears
    // the flag.
    if (!rx.detected) {
      rx.detected = true;
      DoStatusMessage("RADIO DETECTED");
    }
  } else if (c[0] == STX && length >= 2) {
    RadioLock lock;
    Radio_t& r = RadioPara;
    switch (c[1]) {
    case 'U':
    case 'R':
      if (length < 13) break;
      // The check byte covers only MHz and channel; a damaged name passes unnoticed.
      if (c[12] != (c[2] ^ c[3])) {
        checksumFail = true;
      } else if (c[1] == 'U') {
        // One channel is 5 kHz, or 1/200 MHz: 121 and channel 1 give 121.005.
        r.ActiveFrequency = c[2] + c[3] / 200.0;
        RadioCopyName(r.ActiveName, reinterpret_cast<const char*>(c + 4), 8);
      } else {
        r.PassiveFrequency = c[2] + c[3] / 200.0;
        RadioCopyName(r.PassiveName, reinterpret_cast<const char*>(c + 4), 8);
      }
      break;
    case 'A':
      if (length < 6) break;
      // The sum is an int, so it is cut to a byte before the comparison: 200 + 100 is sent as 44.
      if (c[5] != static_cast<uint8_t>(c[3] + c[4])) {
        checksumFail = true;
      } else {
        r.Volume = c[2];
        r.Squelch = c[3];
        r.Vox = c[4];
      }
      break;
    case 'C': {
      // Frequencies and names change places together. The copies take 30 bytes, so both name
      // arrays must hold at least that many.
      std::swap(r.ActiveFrequency, r.PassiveFrequency);
      char name[30];
      std::memcpy(name, r.ActiveName, sizeof name);
      std::memcpy(r.ActiveName, r.PassiveName, sizeof name);
      std::memcpy(r.PassiveName, name, sizeof name);
      break;
    }
    case 'O': r.Dual = true; break;
    case 'o': r.Dual = false; break;
    case '8': r.Enabled8_33 = true; break;
    case '6': r.Enabled8_33 = false; break;
    case 'B': r.lowBAT = true; break;
    case 'D': r.lowBAT = false; break;
    case 'K': r.TX = true; break;
    case 'Y': r.TX = false; break;
    case 'M': r.RX_active = true; break;
    case 'm': r.RX_standy = true; break;
    case 'V': r.RX_active = r.RX_standy = false; break;
    default: break;  // notices and error reports
    }
  }
  // ACK and NAK: nothing (a NAK refused the last command).
  if (checksumFail) DoStatusMessage("Checksum Fail");
}

// The buffer may be emptied only after Convert_Answer has read it. That call takes and releases
// RadioLock itself, so the lock here comes after it. Changed is set for every completed frame, a
// lone ACK or heartbeat included.
void Complete(PDeviceDescriptor_t d) {
  Convert_Answer(d, rx.Command, rx.Recbuflen);
  rx.CommandLength = kUnknownLength;
  rx.Recbuflen = 0;
  RadioLock lock;
  RadioPara.Changed = true;
}

// One received byte. An STX starts a frame only between frames: inside a
// frame of known length it is data (channel 2, a volume of 2, a checksum).
// Bytes between frames that start none are dropped.
void Assemble(PDeviceDescriptor_t d, uint8_t c) {
  // A buffer of one byte can hold only an STX, as the other single bytes complete at once. A
  // second STX therefore restarts the frame, and STX STX 'A' is read as STX 'A'.
  if (rx.Recbuflen == 0 || (rx.Recbuflen == 1 && c == STX)) {
    rx.Recbuflen = 0;
    if (c == STX) {
      rx.Command[rx.Recbuflen++] = c;
    } else if (c == ACK || c == NAK || c == HEARTBEAT) {
      rx.Command[rx.Recbuflen++] = c;
      Complete(d);
    }
    return;
  }
  rx.Command[rx.Recbuflen++] = c;
  // The command letter fixes the length: 6 bytes for audio, 13 for a station. Any other letter
  // ends the frame here, so a new command with data needs its length added above that branch.
  if (rx.Recbuflen == 2) {
    if (c == 'A') {
      rx.CommandLength = 6;
    } else if (c == 'R' || c == 'U') {
      rx.CommandLength = 13;
    } else {
      Complete(d);
    }
    return;
  }
  if (rx.Recbuflen >= rx.CommandLength || rx.Recbuflen >= static_cast<int>(sizeof rx.Command)) Complete(d);
}

}  // namespace

// A longer name is cut to 8 bytes, and a shorter one is filled from the same positions of the pad:
// "ABCD" becomes "ABCD--  ". A null name sends the whole pad.
void SetKRT2Station(uint8_t (&frame)[KRT2_STATION_FRAME], char command, double Freq, const char* StationName) {
  static const char kPad[] = "   ---  ";
  uint8_t MHz = 0, channel = 0;
  MHzChannel(Freq, &MHz, &channel);
  frame[0] = STX;
  frame[1] = static_cast<uint8_t>(command);
  frame[2] = MHz;
  frame[3] = channel;
  const size_t length = StationName != nullptr ? std::strlen(StationName) : 0;
  for (size_t i = 0; i < 8; ++i) frame[4 + i] = static_cast<uint8_t>(i < length ? StationName[i] : kPad[i]);
  frame[12] = MHz ^ channel;
}

void SetKRT2Audio(uint8_t (&frame)[KRT2_AUDIO_FRAME], int Volume, int Squelch, int Vox) {
  frame[0] = STX;
  frame[1] = 'A';
  frame[2] = static_cast<uint8_t>(Volume);
  frame[3] = static_cast<uint8_t>(Squelch);
  frame[4] = static_cast<uint8_t>(Vox);
  // Volume is not part of the check value, and the sum wraps at 256 as on the receiving side.
  frame[5] = static_cast<uint8_t>(Squelch + Vox);
}

bool KRT2IsRadio(PDeviceDescriptor_t) { return true; }

// With no port ready it answers true but neither sends nor records anything. The lock is taken
// after the write, so it is not held during port output. A null name leaves the recorded name as
// it was.
bool KRT2PutFreqActive(PDeviceDescriptor_t d, double Freq, const char* StationName) {
  if (!RadioPortReady(d)) return true;
  uint8_t frame[KRT2_STATION_FRAME];
  SetKRT2Station(frame, 'U', Freq, StationName);
  Send(d, frame, sizeof frame);
  RadioLock lock;
  RadioPara.ActiveFrequency = Freq;
  if (StationName != nullptr) RadioSetName(RadioPara.ActiveName, StationName);
  return true;
}

bool KRT2PutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName) {
  if (!RadioPortReady(d)) return true;
  uint8_t frame[KRT2_STATION_FRAME];
  SetKRT2Station(frame, 'R', Freq, StationName);
  Send(d, frame, sizeof frame);
  RadioLock lock;
  RadioPara.PassiveFrequency = Freq;
  if (StationName != nullptr) RadioSetName(RadioPara.PassiveName, StationName);
  return true;
}

bool KRT2PutVolume(PDeviceDescriptor_t d, int Volume) {
  if (!RadioPortReady(d)) return true;
  // The audio frame always carries all three values, so squelch and vox are repeated from the
  // record; otherwise a volume change would alter them too.
  const Radio_t r = RadioSnapshot();
  uint8_t frame[KRT2_AUDIO_FRAME];
  SetKRT2Audio(frame, Volume, r.Squelch, r.Vox);
  Send(d, frame, sizeof frame);
  RadioLock lock;
  RadioPara.Volume = Volume;
  return true;
}

bool KRT2PutSquelch(PDeviceDescriptor_t d, int Squelch) {
  if (!RadioPortReady(d)) return true;
  const Radio_t r = RadioSnapshot();
  uint8_t frame[KRT2_AUDIO_FRAME];
  SetKRT2Audio(frame, r.Volume, Squelch, r.Vox);
  Send(d, frame, sizeof frame);
  RadioLock lock;
  RadioPara.Squelch = Squelch;
  return true;
}

// The record is not swapped here: that happens when a 'C' frame arrives, and doing both would swap
// it back.
bool KRT2StationSwap(PDeviceDescriptor_t d) {
  if (!RadioPortReady(d)) return true;
  const uint8_t frame[] = {STX, 'C'};
  return Send(d, frame, sizeof frame);
}

bool KRT2RadioMode(PDeviceDescriptor_t d, int mode) {
  if (!RadioPortReady(d)) return true;
  const uint8_t frame[] = {STX, static_cast<uint8_t>(mode > 0 ? 'O' : 'o')};
  return Send(d, frame, sizeof frame);
}

bool KRT2RequestAllData(PDeviceDescriptor_t) { return true; }

// A frame may be spread over several calls, since rx keeps its progress. Changed is not cleared
// here, so the answer can be true for a call that completed no frame.
bool KRT2ParseString(PDeviceDescriptor_t d, const char* String, int len, NMEA_INFO*) {
  for (int i = 0; String != nullptr && i < len; ++i) Assemble(d, static_cast<uint8_t>(String[i]));
  RadioLock lock;
  return RadioPara.Changed;
}

namespace {

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) { rx = Assembly{}; }

}  // namespace

extern const DeviceDriver_t KRT2Driver = {
    .Name = "Dittel KRT2",
    .Flags = dfRadio,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseStream = KRT2ParseString,
            .PutVolume = KRT2PutVolume,
            .PutRadioMode = KRT2RadioMode,
            .PutSquelch = KRT2PutSquelch,
            .PutFreqActive = KRT2PutFreqActive,
            .StationSwap = KRT2StationSwap,
            .PutFreqStandby = KRT2PutFreqStandby,
            .IsRadio = KRT2IsRadio,
        },
};
