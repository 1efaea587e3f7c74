// Port operations with error texts that the drivers use while they declare a
// task: each takes the slot and, where given, an error buffer that receives
// the language text of the failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/Device.h"

class DevBase {
public:
  enum DeclDlg { decl_enable = 0, decl_disable = 1, decl_send = 2 };

  // Field n of a sentence as a number (0 when empty); true only when the
  // whole field was a number.
  static bool ParToDouble(const char* sentence, unsigned int parIdx, double* value);
  static bool GetTrue(PDeviceDescriptor_t) { return true; }
  static bool GetFalse(PDeviceDescriptor_t) { return false; }
  static void ShowProgress(DeclDlg dlgType);
  static bool CheckWPCount(const Declaration_t& decl, int minCount, int maxCount, unsigned errBufSize,
                           char errBuf[]);
  static bool StopRxThread(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  static bool StartRxThread(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  static bool SetRxTimeout(PDeviceDescriptor_t d, int newTimeout, int& orgTimeout, unsigned errBufSize,
                           char errBuf[]);
  static bool ComWrite(PDeviceDescriptor_t d, const void* data, size_t length, unsigned errBufSize, char errBuf[]);
  static bool ComWrite(PDeviceDescriptor_t d, uint8_t character, unsigned errBufSize, char errBuf[]);
  static void ComFlush(PDeviceDescriptor_t d);
  // Reads byte by byte until the expected bytes arrived in a row; false when
  // a read brings nothing or after maxCount bytes without them. Every byte
  // read is copied to rxBuf (room for maxCount bytes) when given.
  static bool ComExpect(PDeviceDescriptor_t d, const void* expected, int length, int maxCount, void* rxBuf,
                        unsigned errBufSize, char errBuf[]);
  static bool ComExpect(PDeviceDescriptor_t d, uint8_t expected, int maxCount, void* rxBuf, unsigned errBufSize,
                        char errBuf[]);
  static bool ComExpect(PDeviceDescriptor_t d, const char* expected, int maxCount, void* rxBuf,
                        unsigned errBufSize, char errBuf[]);
};

// Finds a byte sequence in a stream fed a byte at a time: it also finds a
// match that begins inside a failed partial one ("AAB" in "AAAB").
class ExpectMatcher {
public:
  ExpectMatcher(const void* expected, size_t length);
  // true once the last bytes fed are the expected ones.
  bool Feed(uint8_t byte);
  bool Matched() const { return matched_; }

private:
  const uint8_t* expected_;
  size_t length_;
  size_t filled_ = 0;
  size_t next_ = 0;
  std::vector<uint8_t> window_;  // the last length bytes, a ring
  bool matched_ = false;
};

// Bytes one ExpectString reads at most (half a second of a 19200 baud
// line): a port that streams without a pause (noise, a busy link) cannot
// hold a declaration, and the comm lock, for ever.
constexpr int kExpectStringBytes = 1024;

// Reads until a read brings nothing (each waits the port's receive
// time-out), at most kExpectStringBytes bytes; true once the matcher saw its
// text. A matcher kept over several calls finds a text cut by a pause.
bool ExpectString(PDeviceDescriptor_t d, ExpectMatcher& matcher);
bool ExpectString(PDeviceDescriptor_t d, const char* token);
// Like ExpectString, but a read that brings nothing does not end the wait:
// it gives up after 500 reads.
bool ExpectStringWait(PDeviceDescriptor_t d, const char* token);

namespace PlatfEndian {
constexpr bool IsLittle() { return true; }
inline uint16_t To16BE(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
inline uint32_t To32BE(uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}
}  // namespace PlatfEndian

// The slot a declaration runs on: its receive thread was stopped before the
// comm lock was taken, so the drivers' stop and start only say whether it
// is to run again once the lock is released. Returns whether the slot
// declared before asked for its thread back.
bool SetDeclaringSlot(PDeviceDescriptor_t d);
