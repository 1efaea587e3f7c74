// A serial line through termios: raw, 8N1 or 7E1, 1,200 to 115,200 baud.
#pragma once

#include <termios.h>

#include <atomic>

#include "comm/ComPort.h"

// The speeds of the speed index; anything else opens the line at 9600.
extern const unsigned long ComSpeeds[8];

class TTYPort : public ComPort {
public:
  TTYPort(size_t idx, const std::string& sName, unsigned dwSpeed, BitIndex_t dwBit);
  ~TTYPort() override;

  bool Initialize() override;
  bool Close() override;
  void Flush() override;
  void Purge() override;
  int SetRxTimeout(int ms) override;
  unsigned long SetBaudrate(unsigned long speed) override;
  unsigned long GetBaudrate() const override { return _dwPortSpeed; }
  bool Write(const void* data, size_t length) override;
  size_t Read(void* data, size_t size) override;

  // The device path a configured name stands for ("id:X" is
  // "/dev/serial/by-id/X").
  static std::string DevicePath(const std::string& name);
  // The raw line settings for a speed, a format and a receive time-out.
  static termios LineSettings(unsigned long speed, BitIndex_t bits, int timeoutMs);

protected:
  unsigned RxThread() override;
  bool IsOpen() const override { return _tty >= 0; }
  bool CanReopen() const override { return true; }
  bool Reopen() override;

private:
  void MarkClosed();
  // Opens the device and sets the line; the descriptor, or -1 with the
  // system error in err.
  int OpenLine(int& err);

  unsigned _dwPortSpeed;
  BitIndex_t _dwPortBit;
  // The descriptor the receive loop and writers use; -1 after an error. The
  // descriptor itself stays open until Close so that no other file can take
  // its number while another thread still uses it.
  std::atomic<int> _tty{-1};
  int fd_ = -1;
  termios _oldtio{};
  bool haveOldtio_ = false;
  std::atomic<int> _Timeout{0};
};
