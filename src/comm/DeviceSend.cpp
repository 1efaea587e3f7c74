/*
 * Carries settings, sentences and task declarations from the program to the drivers in the slot
 * table. Broadcasts go through one template that picks an operation by member pointer and counts
 * refusals; a second template serves calls that name one slot or, with null, all of them. Both run
 * the operations under the comm lock. Sentences are framed with their check value and written
 * directly to the slot's port. A declaration also stops the port's receive thread first and starts
 * it again once the lock is released.
 */
#include "comm/DeviceSend.h"

#include <cstdio>
#include <cstring>

#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/DevBase.h"
#include "comm/NMEAChecksum.h"
#include "comm/UiHooks.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/MsgToken.h"
#include "core/Radio.h"
#include "lib/UTF8.h"

namespace {

bool Simulator() { return RUN_MODE == RUN_SIM; }

// Calls op on every enabled slot that has a port and the operation; true
// when one refused.
template <class Op, class... Args>
bool for_all_device(Op DeviceOperations_t::*op, Args... args) {
  if (Simulator()) return true;
  CommLock lock;
  unsigned failures = 0;
  for (DeviceDescriptor_t& d : DeviceList) {
    if (d.Disabled || d.Com == nullptr || (d.*op) == nullptr) continue;
    if (!(d.*op)(&d, args...)) ++failures;
  }
  // With no slot to ask, the count stays 0 and the answer is false, the same as when every driver
  // accepted.
  return failures > 0;
}

// The per-slot pattern: one slot's operation, or every slot's for null.
template <class Op, class... Args>
bool for_one_or_all(PDeviceDescriptor_t d, Op DeviceOperations_t::*op, Args... args) {
  CommLock lock;
  // A missing operation answers false here, while the broadcast below skips it and still answers
  // true.
  if (d != nullptr) return (d->*op) != nullptr && (d->*op)(d, args...);
  // Neither Disabled nor Com is looked at, unlike in for_all_device, and the answers are dropped.
  for (DeviceDescriptor_t& slot : DeviceList) {
    if ((slot.*op) != nullptr) (slot.*op)(&slot, args...);
  }
  return true;
}

void StoreFrequency(double& freq, char (&name)[30], double value, const char* station) {
  // Value and name change under one lock, so a reader holding it never gets the new frequency with
  // the old name.
  RadioLock lock;
  freq = value;
  RadioSetName(name, station);
}

}  // namespace

bool devPutMacCready(double MacCready) { return for_all_device(&DeviceOperations_t::PutMacCready, MacCready); }
bool devPutBugs(double Bugs) { return for_all_device(&DeviceOperations_t::PutBugs, Bugs); }
bool devPutBallast(double Ballast) { return for_all_device(&DeviceOperations_t::PutBallast, Ballast); }
bool devPutVolume(int Volume) { return for_all_device(&DeviceOperations_t::PutVolume, Volume); }
bool devPutSquelch(int Squelch) { return for_all_device(&DeviceOperations_t::PutSquelch, Squelch); }
bool devPutRadioMode(int mode) { return for_all_device(&DeviceOperations_t::PutRadioMode, mode); }
bool devPutFreqSwap() { return for_all_device(&DeviceOperations_t::StationSwap); }

bool devPutFreqActive(double Freq, const char* StationName) {
  if (Simulator()) {
    StoreFrequency(RadioPara.ActiveFrequency, RadioPara.ActiveName, Freq, StationName);
    return true;
  }
  return for_all_device(&DeviceOperations_t::PutFreqActive, Freq, StationName);
}

bool devPutFreqStandby(double Freq, const char* StationName) {
  if (Simulator()) {
    StoreFrequency(RadioPara.PassiveFrequency, RadioPara.PassiveName, Freq, StationName);
    return true;
  }
  return for_all_device(&DeviceOperations_t::PutFreqStandby, Freq, StationName);
}

bool devPutQNH(PDeviceDescriptor_t d, double NewQNH) { return for_one_or_all(d, &DeviceOperations_t::PutQNH, NewQNH); }

bool devLinkTimeout(PDeviceDescriptor_t d) {
  if (Simulator()) return true;
  return for_one_or_all(d, &DeviceOperations_t::LinkTimeout);
}

bool devOnSysTicker(PDeviceDescriptor_t d) { return for_one_or_all(d, &DeviceOperations_t::OnSysTicker); }

bool devIsLogger(PDeviceDescriptor_t d) {
  if (d == nullptr) return false;
  CommLock lock;
  // The driver's own answer comes first; a false one still falls through to the FLARM flag of the
  // slot's parser.
  if (d->IsLogger != nullptr && d->IsLogger(d)) return true;
  return d->nmeaParser.isFlarm;  // a FLARM unit always takes a declaration
}

bool devIsGPSSource(PDeviceDescriptor_t d) { return d != nullptr && devAnswers(d->IsGPSSource, d); }
bool devIsBaroSource(PDeviceDescriptor_t d) { return d != nullptr && devAnswers(d->IsBaroSource, d); }
bool devIsRadio(PDeviceDescriptor_t d) { return d != nullptr && devAnswers(d->IsRadio, d); }

bool devDirectLink(PDeviceDescriptor_t d, bool bLinkEnable) {
  // Nothing to switch counts as success.
  if (Simulator() || d == nullptr || d->DirectLink == nullptr) return true;
  return d->DirectLink(d, bLinkEnable);
}

bool devRequestFlarmVersion(PDeviceDescriptor_t) { return false; }

void devFormatNMEAString(char* dst, size_t sz, const char* text) {
  if (dst == nullptr || sz == 0) return;
  // Set empty first, so a null text or a buffer under 7 bytes leaves a valid empty string.
  dst[0] = '\0';
  constexpr size_t kMaxSentence = 511;
  const size_t room = (sz - 1 < kMaxSentence ? sz - 1 : kMaxSentence);
  // "$", "*hh" and CR LF around the body.
  if (text == nullptr || room < 6) return;
  size_t length = std::strlen(text);
  // With sz 10, room is 9 and the body is cut to 3 characters: 9 characters go out and the
  // terminator fills the buffer. The cut comes before the checksum, which therefore covers just
  // the body that is sent.
  if (length > room - 6) length = room - 6;
  const unsigned checksum = NMEAChecksumOf(text, length);
  std::snprintf(dst, sz, "$%.*s*%02X\r\n", static_cast<int>(length), text, checksum);
}

void devWriteNMEAString(PDeviceDescriptor_t d, const char* text) {
  if (d == nullptr || d->Disabled || text == nullptr) return;
  char sentence[512];
  devFormatNMEAString(sentence, sizeof(sentence), text);
  // Held from switching the direct link on until it is off again, so no other sender that takes
  // the comm lock gets in between.
  CommLock lock;
  if (!Simulator() && d->DirectLink != nullptr) d->DirectLink(d, true);
  if (d->Com != nullptr) d->Com->WriteString(sentence);
  if (!Simulator() && d->DirectLink != nullptr) d->DirectLink(d, false);
}

bool devDeclare(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufferLen, char* errBuffer) {
  if (Simulator()) return true;
  char text[200];
  std::snprintf(text, sizeof(text), "%s: %s...", MsgToken(1400), MsgToken(571));
  CommShowProgress(text);
  // Stays false for a null slot, and for one with neither a Declare operation nor a FLARM unit;
  // errBuffer is not written then.
  bool result = false;
  if (d != nullptr) {
    // The receive thread may be waiting for the comm lock with the flight
    // data lock held: it is stopped before that lock is taken and started
    // again after it is released, never joined under it.
    ComPort* port = d->Com;
    // Must be read before the stop below, which would make the answer false and leave the port
    // without its thread afterwards.
    const bool wasRunning = port != nullptr && port->IsRxThreadRunning();
    if (port != nullptr) port->StopRxThread();
    SetDeclaringSlot(d);
    {
      CommLock lock;
      if (d->DirectLink != nullptr) d->DirectLink(d, true);
      if (d->Declare != nullptr) {
        result = d->Declare(d, decl, errBufferLen, errBuffer);
      } else if (d->nmeaParser.isFlarm) {
        result = FlarmDeclare(d, decl, errBufferLen, errBuffer);
      }
      if (d->DirectLink != nullptr) d->DirectLink(d, false);
    }
    // SetDeclaringSlot has to stand left of the ||: on the right it would be skipped whenever
    // wasRunning is true, and the slot would stay marked as declaring.
    const bool restart = SetDeclaringSlot(nullptr) || wasRunning;
    if (port != nullptr && restart) port->StartRxThread();
  }
  CommCloseProgress();
  return result;
}
