// A slot's port taken over by a declaration: the receive thread stopped, a
// receive time-out (and a baud rate) of the dialogue's own, and all of it
// given back before the driver returns, whatever happened in between.
#pragma once

#include <cstddef>
#include <cstdint>

#include "comm/Device.h"

class DeclarePort {
public:
  explicit DeclarePort(PDeviceDescriptor_t d) : d_(d) {}
  ~DeclarePort() { Restore(0, nullptr); }
  DeclarePort(const DeclarePort&) = delete;
  DeclarePort& operator=(const DeclarePort&) = delete;

  // Stops the receive thread and sets the receive time-out; false (with the
  // error text) when either fails.
  bool Take(int timeoutMs, unsigned errBufSize, char* errBuf);
  bool Stop(unsigned errBufSize, char* errBuf);
  // Later time-outs and rates; the first previous value is the one restored.
  bool SetTimeout(int timeoutMs, unsigned errBufSize = 0, char* errBuf = nullptr);
  void SetBaudrate(unsigned long baud);
  // The baud rate and the time-out back, the receive thread running again;
  // true when all of it succeeded. Only the first call acts.
  bool Restore(unsigned errBufSize, char* errBuf);

  PDeviceDescriptor_t slot() const { return d_; }
  bool Write(const char* text);
  bool Write(uint8_t byte);
  bool Write(const void* data, size_t length);
  // Up to size bytes, read after read until one brings nothing; the number
  // of bytes read.
  size_t Read(void* data, size_t size);

private:
  PDeviceDescriptor_t d_;
  bool stopped_ = false;
  bool timeoutSet_ = false;
  int savedTimeout_ = 0;
  bool baudSet_ = false;
  unsigned long savedBaud_ = 0;
};

// The declaration's progress: "<text of 1400>: <text of token>...".
void DeclareProgress(unsigned token);
// The text of token into the error buffer (at most errBufSize bytes).
void DeclareError(unsigned token, unsigned errBufSize, char* errBuf);

// A pilot's text as one field of a logger's text record: commas, line ends
// and other control characters become blanks (also the characters of
// alsoBlank), at most maxBytes bytes (cut at a character boundary).
void DeclareFieldText(char* dst, size_t size, const char* src, size_t maxBytes, const char* alsoBlank = ",");
