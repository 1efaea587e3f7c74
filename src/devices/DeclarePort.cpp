/*
 * Borrows a device's port for a direct exchange and gives it back afterwards. Stop halts the
 * receive thread, SetTimeout and SetBaudrate change the port while remembering its first settings,
 * and Restore undoes whatever was changed. Write and Read go straight to the port in between, and
 * the free functions prepare progress, error and field texts.
 */
#include "devices/DeclarePort.h"

#include <cstdio>
#include <cstring>

#include "comm/ComPort.h"
#include "comm/DevBase.h"
#include "comm/UiHooks.h"
#include "core/MsgToken.h"
#include "lib/UTF8.h"

bool DeclarePort::Stop(unsigned errBufSize, char* errBuf) {
  if (!DevBase::StopRxThread(d_, errBufSize, errBuf)) return false;
  stopped_ = true;
  return true;
}

bool DeclarePort::Take(int timeoutMs, unsigned errBufSize, char* errBuf) {
  // If the timeout fails after the stop, stopped_ stays set, so Restore is still needed to restart
  // the thread.
  return Stop(errBufSize, errBuf) && SetTimeout(timeoutMs, errBufSize, errBuf);
}

bool DeclarePort::SetTimeout(int timeoutMs, unsigned errBufSize, char* errBuf) {
  int previous = 0;
  if (!DevBase::SetRxTimeout(d_, timeoutMs, previous, errBufSize, errBuf)) return false;
  // Only the first change saves the old value; a second one would otherwise save our own timeout
  // as the original.
  if (!timeoutSet_) savedTimeout_ = previous;
  timeoutSet_ = true;
  return true;
}

void DeclarePort::SetBaudrate(unsigned long baud) {
  if (d_ == nullptr || d_->Com == nullptr) return;
  const unsigned long previous = d_->Com->SetBaudrate(baud);
  if (!baudSet_) savedBaud_ = previous;
  baudSet_ = true;
}

// The thread restarts last, once speed and timeout are back. Clearing the flags makes a second
// call do nothing.
bool DeclarePort::Restore(unsigned errBufSize, char* errBuf) {
  bool ok = true;
  if (baudSet_ && d_ != nullptr && d_->Com != nullptr && savedBaud_ != 0) d_->Com->SetBaudrate(savedBaud_);
  baudSet_ = false;
  if (timeoutSet_) {
    int ignored = 0;
    // The call stands before "&& ok" so that it runs even after an earlier failure.
    ok = DevBase::SetRxTimeout(d_, savedTimeout_, ignored, errBufSize, errBuf) && ok;
    timeoutSet_ = false;
  }
  if (stopped_) {
    ok = DevBase::StartRxThread(d_, errBufSize, errBuf) && ok;
    stopped_ = false;
  }
  return ok;
}

bool DeclarePort::Write(const void* data, size_t length) {
  return d_ != nullptr && d_->Com != nullptr && d_->Com->Write(data, length);
}

bool DeclarePort::Write(const char* text) { return Write(text, text ? std::strlen(text) : 0); }

bool DeclarePort::Write(uint8_t byte) { return Write(&byte, 1); }

size_t DeclarePort::Read(void* data, size_t size) {
  if (d_ == nullptr || d_->Com == nullptr) return 0;
  uint8_t* out = static_cast<uint8_t*>(data);
  size_t got = 0;
  while (got < size) {
    const size_t n = d_->Com->Read(out + got, size - got);
    // A read of zero bytes ends the loop, so callers must compare the count with size.
    if (n == 0) break;
    got += n;
  }
  return got;
}

void DeclareProgress(unsigned token) {
  char text[200];
  std::snprintf(text, sizeof text, "%s: %s...", MsgToken(1400), MsgToken(token));
  CommShowProgress(text);
}

void DeclareError(unsigned token, unsigned errBufSize, char* errBuf) {
  if (errBuf != nullptr && errBufSize > 0) CopyTruncateString(errBuf, errBufSize, MsgToken(token));
}

void DeclareFieldText(char* dst, size_t size, const char* src, size_t maxBytes, const char* alsoBlank) {
  if (dst == nullptr || size == 0) return;
  const size_t room = maxBytes + 1 < size ? maxBytes + 1 : size;
  CopyTruncateString(dst, room, src ? src : "");
  for (char* p = dst; *p; ++p) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
    // characters.
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == 0x7F || (alsoBlank != nullptr && c != 0 && std::strchr(alsoBlank, c))) *p = ' ';
  }
}
