/*
 * Gives device drivers their common port access, reply matching and field parsing. Most helpers
 * check the slot and its port first and report a failure through Fail, which fills the caller's
 * error buffer. Replies are read byte by byte into an ExpectMatcher until it matches or the
 * reading limit is reached. For the slot set by SetDeclaringSlot, StopRxThread and StartRxThread
 * leave the thread alone and only record whether it is to be started afterwards.
 */
#include "comm/DevBase.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "comm/ComPort.h"
#include "comm/Declaration.h"
#include "comm/NMEAParser.h"
#include "comm/UiHooks.h"
#include "core/MsgToken.h"
#include "lib/UTF8.h"

namespace {

PDeviceDescriptor_t declaringSlot = nullptr;
bool restartWanted = false;

// Returns false in every case, so a caller can report and leave in one statement; the buffer is
// optional.
bool Fail(unsigned token, unsigned errBufSize, char errBuf[]) {
  if (errBuf != nullptr && errBufSize > 0) CopyTruncateString(errBuf, errBufSize, MsgToken(token));
  return false;
}

}  // namespace

// Hands back the restart wish gathered since the last call and clears it. A caller that drops the
// result loses the wish, and the receive thread stays stopped.
bool SetDeclaringSlot(PDeviceDescriptor_t d) {
  const bool wanted = restartWanted;
  declaringSlot = d;
  restartWanted = false;
  return wanted;
}

// A null or empty pattern counts as matched from the start, which also keeps Feed from dividing by
// a zero length.
ExpectMatcher::ExpectMatcher(const void* expected, size_t length)
    : expected_(static_cast<const uint8_t*>(expected)), length_(expected ? length : 0), window_(length_) {
  matched_ = length_ == 0;
}

// The window is a ring whose oldest byte is at next_ once it is full. Expecting "AB" and fed X, A,
// B, it holds X A, then A B, and matches. Overlaps are found too: "AAB" matches within "AAAB",
// where starting over at each mismatch could miss it.
bool ExpectMatcher::Feed(uint8_t byte) {
  if (matched_) return true;
  window_[next_] = byte;
  next_ = (next_ + 1) % length_;
  if (filled_ < length_) ++filled_;
  if (filled_ < length_) return false;
  for (size_t k = 0; k < length_; ++k) {
    if (window_[(next_ + k) % length_] != expected_[k]) return false;
  }
  matched_ = true;
  return true;
}

// The caller owns the matcher, so a reply split over two calls is still found. Reading ends at the
// first time-out or after kExpectStringBytes bytes.
bool ExpectString(PDeviceDescriptor_t d, ExpectMatcher& matcher) {
  if (matcher.Matched()) return true;
  if (d == nullptr || d->Com == nullptr) return false;
  int c;
  // The count is tested before the read, so no byte is taken from the port and then dropped at the
  // limit.
  for (int n = 0; n < kExpectStringBytes && (c = d->Com->GetChar()) >= 0; ++n) {
    if (matcher.Feed(static_cast<uint8_t>(c))) return true;
  }
  return false;
}

bool ExpectString(PDeviceDescriptor_t d, const char* token) {
  ExpectMatcher matcher(token, token ? std::strlen(token) : 0);
  return ExpectString(d, matcher);
}

// A time-out does not end this wait but uses up one of the 500 tries, so a silent port can hold
// the caller for 500 receive time-outs.
bool ExpectStringWait(PDeviceDescriptor_t d, const char* token) {
  if (d == nullptr || d->Com == nullptr) return false;
  ExpectMatcher matcher(token, token ? std::strlen(token) : 0);
  if (matcher.Matched()) return true;
  for (int n = 0; n < 500; ++n) {
    const int c = d->Com->GetChar();
    if (c >= 0 && matcher.Feed(static_cast<uint8_t>(c))) return true;
  }
  return false;
}

bool DevBase::ParToDouble(const char* sentence, unsigned int parIdx, double* value) {
  char field[NMEA_BUF_SIZE];
  NMEAParser::ExtractParameter(sentence ? sentence : "", field, static_cast<int>(parIdx));
  char* end = nullptr;
  const double number = std::strtod(field, &end);
  // The value is written even when the result is false: "12x" stores 12 and an empty field 0, so
  // callers must look at the result.
  if (value != nullptr) *value = field[0] == '\0' ? 0 : number;
  return field[0] != '\0' && end != field && *end == '\0';
}

void DevBase::ShowProgress(DeclDlg dlgType) {
  const char* token = dlgType == decl_enable ? "_@M1401_" : dlgType == decl_send ? "_@M1403_" : "_@M1402_";
  char text[200];
  std::snprintf(text, sizeof(text), "%s...", ZVGetText(token));
  CommShowProgress(text);
}

bool DevBase::CheckWPCount(const Declaration_t& decl, int minCount, int maxCount, unsigned errBufSize,
                           char errBuf[]) {
  if (decl.num_waypoints < minCount) return Fail(1412, errBufSize, errBuf);
  if (decl.num_waypoints > maxCount) return Fail(1413, errBufSize, errBuf);
  return true;
}

bool DevBase::StopRxThread(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]) {
  if (d != nullptr && d == declaringSlot) {  // stopped before the lock was taken
    restartWanted = false;
    return true;
  }
  if (d == nullptr || d->Com == nullptr || !d->Com->StopRxThread()) return Fail(951, errBufSize, errBuf);
  return true;
}

bool DevBase::StartRxThread(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]) {
  if (d != nullptr && d == declaringSlot) {  // started once the lock is released
    restartWanted = true;
    return true;
  }
  if (d == nullptr || d->Com == nullptr || !d->Com->StartRxThread()) return Fail(761, errBufSize, errBuf);
  return true;
}

bool DevBase::SetRxTimeout(PDeviceDescriptor_t d, int newTimeout, int& orgTimeout, unsigned errBufSize,
                           char errBuf[]) {
  if (d == nullptr || d->Com == nullptr) return Fail(759, errBufSize, errBuf);
  // A negative result means failure and is stored in orgTimeout as well, so it must not be set
  // again later.
  orgTimeout = d->Com->SetRxTimeout(newTimeout);
  if (orgTimeout < 0) return Fail(759, errBufSize, errBuf);
  return true;
}

bool DevBase::ComWrite(PDeviceDescriptor_t d, const void* data, size_t length, unsigned errBufSize,
                       char errBuf[]) {
  if (d == nullptr || d->Com == nullptr || !d->Com->Write(data, length)) return Fail(952, errBufSize, errBuf);
  return true;
}

bool DevBase::ComWrite(PDeviceDescriptor_t d, uint8_t character, unsigned errBufSize, char errBuf[]) {
  return ComWrite(d, &character, 1, errBufSize, errBuf);
}

void DevBase::ComFlush(PDeviceDescriptor_t d) {
  if (d != nullptr && d->Com != nullptr) d->Com->Flush();
}

// A non-positive length succeeds before the port is looked at. rxBuf, when given, needs room for
// maxCount bytes; it gets each byte read, the matching ones included, and no terminator.
bool DevBase::ComExpect(PDeviceDescriptor_t d, const void* expected, int length, int maxCount, void* rxBuf,
                        unsigned errBufSize, char errBuf[]) {
  if (length <= 0) return true;
  if (d == nullptr || d->Com == nullptr || expected == nullptr) return Fail(1414, errBufSize, errBuf);
  ExpectMatcher matcher(expected, static_cast<size_t>(length));
  uint8_t* received = static_cast<uint8_t*>(rxBuf);
  for (int count = 0; count < maxCount; ++count) {
    const int c = d->Com->GetChar();
    if (c < 0) break;
    if (received != nullptr) received[count] = static_cast<uint8_t>(c);
    if (matcher.Feed(static_cast<uint8_t>(c))) return true;
  }
  return Fail(1414, errBufSize, errBuf);
}

bool DevBase::ComExpect(PDeviceDescriptor_t d, uint8_t expected, int maxCount, void* rxBuf, unsigned errBufSize,
                        char errBuf[]) {
  return ComExpect(d, &expected, 1, maxCount, rxBuf, errBufSize, errBuf);
}

bool DevBase::ComExpect(PDeviceDescriptor_t d, const char* expected, int maxCount, void* rxBuf,
                        unsigned errBufSize, char errBuf[]) {
  // The terminating zero is not part of the pattern, and a null string gives length 0, which
  // succeeds at once.
  const int length = expected ? static_cast<int>(std::strlen(expected)) : 0;
  return ComExpect(d, expected, length, maxCount, rxBuf, errBufSize, errBuf);
}
