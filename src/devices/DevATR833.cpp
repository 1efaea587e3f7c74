#include "devices/DevATR833.h"

#include <cmath>
#include <cstring>

#include "core/Radio.h"
#include "devices/DevRadio.h"
#include "navdb/waypoints/SearchStation.h"

namespace {

constexpr uint8_t STX = 0x02;
constexpr uint8_t kFrame = 'r';
constexpr uint8_t ACK = 0x06;
constexpr uint8_t NAK = 0x15;
constexpr uint8_t kChecksumError = 0x04;

// Where the assembly stands.
enum class State {
  Idle,      // between frames
  Stx,       // an STX came: 'r' starts a frame
  Command,   // after 0x02 'r'
  Args,      // the arguments
  Arg02,     // an argument 0x02 came: its twin follows
  Checksum,  // the arguments are complete
};

// The receive thread's own.
struct Assembly {
  State state = State::Idle;
  uint8_t command = 0;
  uint8_t converted[128] = {};  // the arguments
  int Recbuflen = 0;            // arguments held
  int CommanLength = 0;         // arguments of the current frame
  // The running XOR of the bytes after the STX as transmitted (a doubled
  // 0x02 cancels), and with every argument counted once.
  uint8_t sumWire = 0;
  uint8_t sumOnce = 0;
};
Assembly rx;

// The last active frequency sent (0: none); shared with the receive
// thread, under the radio lock.
double oldFreq = 0;

int ArgumentCount(uint8_t command, int previous) {
  switch (command) {
  case 0x10:
  case 0x11:
  case 0x80:
  case 0x81:
  case 0x82:
  case 0x83:
  case 0x84:
    return 0;
  case ACK:
  case 0x14:
  case 0x16:
  case 0x17:
  case 0x18:
  case 0x19:
  case 0x1A:
  case 0x40:
  case 0x41:
    return 1;
  case 0x12:
  case 0x13:
  case NAK:
    return 2;
  case 0x43:
    return 4;
  case 0x42:
    return 12;
  default:
    return previous;  // the count of the previous frame stays in force
  }
}

// MHz and the nearest 5 kHz channel (a fraction that rounds to 200
// channels is the next MHz). No radio has a frequency beyond 1000 MHz.
void MHzChannel(double Freq, uint8_t (&out)[2]) {
  out[0] = out[1] = 0;
  if (!(Freq >= 0 && Freq < 1000)) return;
  long MHz = static_cast<long>(Freq);
  long channel = std::lround((Freq - static_cast<double>(MHz)) * 200.0);
  if (channel >= 200) {
    ++MHz;
    channel -= 200;
  }
  out[0] = static_cast<uint8_t>(MHz);
  out[1] = static_cast<uint8_t>(channel);
}

double FrequencyOf(uint8_t MHz, uint8_t channel) { return MHz + channel * 0.005; }

bool Send(PDeviceDescriptor_t d, const std::vector<uint8_t>& frame) {
  RadioWrite(d, frame.data(), frame.size());
  return true;
}

// The radio reports another active channel: the last frequency sent is
// forgotten, so that it can be set again. Under the radio lock.
void ActiveReported(double freq) {
  uint8_t sent[2], reported[2];
  MHzChannel(oldFreq, sent);
  MHzChannel(freq, reported);
  if (sent[0] != reported[0] || sent[1] != reported[1]) oldFreq = 0;
}

// The station of a frequency into name, when the waypoints have one.
bool Station(double freq, char (&name)[30]) { return SearchStationName(freq, name, sizeof name); }

void Swap() {
  double active = 0, standby = 0;
  {
    RadioLock lock;
    Radio_t& r = RadioPara;
    std::swap(r.ActiveFrequency, r.PassiveFrequency);
    char name[30];
    std::memcpy(name, r.ActiveName, sizeof name);
    std::memcpy(r.ActiveName, r.PassiveName, sizeof name);
    std::memcpy(r.PassiveName, name, sizeof name);
    ActiveReported(r.ActiveFrequency);
    r.Changed = true;
    active = r.ActiveFrequency;
    standby = r.PassiveFrequency;
  }
  char activeName[30], standbyName[30];
  const bool a = Station(active, activeName);
  const bool s = Station(standby, standbyName);
  RadioLock lock;
  // Unless a put changed them meanwhile.
  if (a && RadioPara.ActiveFrequency == active) RadioSetName(RadioPara.ActiveName, activeName);
  if (s && RadioPara.PassiveFrequency == standby) RadioSetName(RadioPara.PassiveName, standbyName);
}

void Frequency(bool active, double freq) {
  char name[30];
  const bool found = Station(freq, name);
  RadioLock lock;
  Radio_t& r = RadioPara;
  if (active) {
    r.ActiveFrequency = freq;
    if (found) RadioSetName(r.ActiveName, name);
    ActiveReported(freq);
  } else {
    r.PassiveFrequency = freq;
    if (found) RadioSetName(r.PassiveName, name);
  }
  r.Changed = true;
}

// A frame whose checksum checked. Runs with no lock held.
void Convert_Answer(uint8_t command, const uint8_t* a) {
  switch (command) {
  case 0x11:
    Swap();
    return;
  case 0x12:
    Frequency(false, FrequencyOf(a[0], a[1]));
    return;
  case 0x13:
    Frequency(true, FrequencyOf(a[0], a[1]));
    return;
  case 0x10:
  case 0x16:
  case 0x17:
  case 0x18:
  case 0x19:
  case 0x1A:
  case 0x40:
  case 0x42:
    break;
  default:
    return;  // 0x14, 0x41, 0x43 and the unknown change nothing
  }
  RadioLock lock;
  Radio_t& r = RadioPara;
  switch (command) {
  case 0x16: r.Volume = a[0]; break;
  case 0x17: r.Squelch = a[0]; break;
  case 0x18: r.Vox = a[0]; break;
  case 0x19: r.Dual = a[0] != 0; break;
  case 0x40:
    r.TX = (a[0] & 0x08) != 0;
    r.RX_active = (a[0] & 0x02) != 0;
    r.RX_standy = (a[0] & 0x04) != 0;
    r.RX = (a[0] & 0x06) != 0;
    break;
  case 0x42:
    r.ActiveFrequency = FrequencyOf(a[0], a[1]);
    r.PassiveFrequency = FrequencyOf(a[2], a[3]);
    r.Volume = a[4];
    r.Squelch = a[5];
    r.Vox = a[6];
    r.Enabled8_33 = a[10] != 1;
    r.Dual = a[11] != 0;
    ActiveReported(r.ActiveFrequency);
    break;
  default:
    break;
  }
  r.Changed = true;
}

void StartFrame() {
  rx.state = State::Command;
  rx.Recbuflen = 0;
  rx.sumWire = rx.sumOnce = kFrame;
}

// The arguments are complete: an ACK or a NAK ends here (it has no
// checksum and is not answered), any other frame waits for its checksum.
void ArgumentsDone() {
  if (rx.command == ACK || rx.command == NAK) {
    rx.state = State::Idle;
  } else {
    rx.state = State::Checksum;
  }
}

void AddArgument(uint8_t c, uint8_t wire) {
  rx.converted[rx.Recbuflen++] = c;
  rx.sumWire ^= wire;
  rx.sumOnce ^= c;
  if (rx.Recbuflen >= rx.CommanLength) ArgumentsDone();
}

// One received byte. Bytes before a 0x02 'r' are dropped unanswered;
// outside a frame every 0x02 may start one, so a checksum of 0x02, sent once
// or doubled, costs no frame after it.
void Assemble(PDeviceDescriptor_t d, uint8_t c) {
  switch (rx.state) {
  case State::Idle:
    if (c == STX) rx.state = State::Stx;
    return;
  case State::Stx:
    if (c == kFrame) {
      StartFrame();
    } else if (c != STX) {
      rx.state = State::Idle;
    }
    return;
  case State::Command:
    if (c == STX) {  // no command is 0x02: a frame cut short, another begins
      rx.state = State::Stx;
      return;
    }
    rx.command = c;
    rx.sumWire ^= c;
    rx.sumOnce ^= c;
    rx.CommanLength = ArgumentCount(c, rx.CommanLength);
    rx.Recbuflen = 0;
    if (rx.CommanLength <= 0) {
      ArgumentsDone();
    } else {
      rx.state = State::Args;
    }
    return;
  case State::Args:
    if (c == STX) {
      rx.state = State::Arg02;
    } else {
      AddArgument(c, c);
    }
    return;
  case State::Arg02:
    if (c == STX) {
      rx.state = State::Args;
      AddArgument(STX, 0);  // the twins cancel in the transmitted XOR
    } else if (c == kFrame) {
      StartFrame();  // that 0x02 began the next frame
    } else {
      // A 0x02 the radio did not double: one argument, then this byte.
      rx.state = State::Args;
      AddArgument(STX, STX);
      if (rx.state == State::Args) {
        AddArgument(c, c);
      } else if (rx.state == State::Checksum) {
        Assemble(d, c);
      }
    }
    return;
  case State::Checksum:
    if (c == rx.sumWire || c == rx.sumOnce) {
      Convert_Answer(rx.command, rx.converted);
      Send_ACK(d, rx.command);
    } else {
      Send_NACK(d, rx.command, kChecksumError);
    }
    rx.state = c == STX ? State::Stx : State::Idle;
    return;
  }
}

}  // namespace

std::vector<uint8_t> ATR833Frame(uint8_t Command, const uint8_t* args, size_t length, bool withChecksum) {
  std::vector<uint8_t> frame = {STX, kFrame, Command};
  for (size_t i = 0; i < length; ++i) {
    frame.push_back(args[i]);
    if (args[i] == STX) frame.push_back(STX);
  }
  if (withChecksum) {
    uint8_t sum = 0;
    for (size_t i = 1; i < frame.size(); ++i) sum ^= frame[i];
    frame.push_back(sum);
  }
  return frame;
}

bool Send_Command(PDeviceDescriptor_t d, uint8_t Command, uint8_t Length, const uint8_t* uiArg) {
  if (d == nullptr || (Length > 0 && uiArg == nullptr)) return false;
  return Send(d, ATR833Frame(Command, uiArg, Length, true));
}

bool Send_ACK(PDeviceDescriptor_t d, uint8_t Command) {
  if (d == nullptr) return false;
  return Send(d, ATR833Frame(ACK, &Command, 1, false));
}

bool Send_NACK(PDeviceDescriptor_t d, uint8_t Command, uint8_t reason) {
  if (d == nullptr) return false;
  const uint8_t args[] = {Command, reason};
  return Send(d, ATR833Frame(NAK, args, sizeof args, false));
}

bool ATR833IsRadio(PDeviceDescriptor_t) { return true; }

bool ATR833PutFreqActive(PDeviceDescriptor_t d, double Freq, const char*) {
  if (!RadioPortReady(d)) return true;
  {
    RadioLock lock;
    if (Freq == oldFreq) return true;
    oldFreq = Freq;
  }
  uint8_t args[2];
  MHzChannel(Freq, args);
  Send_Command(d, 0x13, 2, args);
  // The name comes with the radio's answer.
  RadioLock lock;
  RadioPara.ActiveFrequency = Freq;
  return true;
}

bool ATR833PutFreqStandby(PDeviceDescriptor_t d, double Freq, const char* StationName) {
  if (!RadioPortReady(d)) return true;
  uint8_t args[2];
  MHzChannel(Freq, args);
  Send_Command(d, 0x12, 2, args);
  RadioLock lock;
  RadioPara.PassiveFrequency = Freq;
  if (StationName != nullptr) RadioSetName(RadioPara.PassiveName, StationName);
  return true;
}

bool ATR833PutVolume(PDeviceDescriptor_t d, int Volume) {
  if (!RadioPortReady(d)) return true;
  const uint8_t arg = static_cast<uint8_t>(Volume);
  Send_Command(d, 0x16, 1, &arg);
  RadioLock lock;
  RadioPara.Volume = Volume;
  return true;
}

bool ATR833PutSquelch(PDeviceDescriptor_t d, int Squelch) {
  if (!RadioPortReady(d)) return true;
  const uint8_t arg = static_cast<uint8_t>(Squelch);
  Send_Command(d, 0x17, 1, &arg);
  RadioLock lock;
  RadioPara.Squelch = Squelch;
  return true;
}

bool ATR833StationSwap(PDeviceDescriptor_t d) {
  if (!RadioPortReady(d)) return true;
  Send_Command(d, 0x11, 0, nullptr);
  return true;
}

bool ATR833RadioMode(PDeviceDescriptor_t d, int mode) {
  if (!RadioPortReady(d)) return true;
  const uint8_t arg = static_cast<uint8_t>(mode);
  Send_Command(d, 0x19, 1, &arg);
  return true;
}

bool ATR833RequestAllData(PDeviceDescriptor_t d) {
  if (!RadioPortReady(d)) return true;
  Send_Command(d, 0x82, 0, nullptr);
  return true;
}

bool ATR833ParseString(PDeviceDescriptor_t d, const char* String, int len, NMEA_INFO*) {
  for (int i = 0; String != nullptr && i < len; ++i) Assemble(d, static_cast<uint8_t>(String[i]));
  RadioLock lock;
  return RadioPara.Changed;
}

namespace {

// The unit's own state at its start: a new install or a reopened port may
// face another unit, whose identity and settings are read again.
void ResetState(PDeviceDescriptor_t) {
  rx = Assembly{};
  RadioLock lock;
  oldFreq = 0;
  RadioPara.Enabled8_33 = true;
}

// The radio tells its whole state, so the display starts from it.
void RequestAllData(PDeviceDescriptor_t d) { ATR833RequestAllData(d); }

}  // namespace

extern const DeviceDriver_t ATR833Driver = {
    .Name = "f.u.n.k.e. ATR833",
    .Flags = dfRadio,
    .ResetState = ResetState,
    .Ops =
        {
            .ParseStream = ATR833ParseString,
            .PutVolume = ATR833PutVolume,
            .PutRadioMode = ATR833RadioMode,
            .PutSquelch = ATR833PutSquelch,
            .PutFreqActive = ATR833PutFreqActive,
            .StationSwap = ATR833StationSwap,
            .PutFreqStandby = ATR833PutFreqStandby,
            .IsRadio = ATR833IsRadio,
        },
    .Installed = RequestAllData,
};
