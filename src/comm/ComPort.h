// A port: the byte channel of one device slot, with one receive thread that
// cuts the bytes into lines and hands each line to the device dispatch.
#pragma once

#include <Poco/Event.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include <cstddef>
#include <string>

#include "comm/LineAssembly.h"
#include "core/Locks.h"
#include "core/MessageBox.h"

enum BitIndex_t { bit8N1 = 0, bit7E1 = 1 };

// Slot status of a port (DeviceDescriptor_t::Status).
enum : int { CPS_UNUSED = 0, CPS_CLOSED = 1, CPS_EFRAME = 2, CPS_OPENOK = 3 };

class ComPort : public Poco::Runnable {
public:
  ComPort(size_t idx, const std::string& sName);
  ~ComPort() override;
  ComPort(const ComPort&) = delete;
  ComPort& operator=(const ComPort&) = delete;

  // Thread body: runs RxThread; a channel lost on an error is opened again
  // every few seconds until a stop is asked. The slot shows status 2 while
  // the channel is gone and when the thread ends.
  void run() override;

  // Asks the receive thread to end and waits up to 20 s for it; false when
  // it did not end (the port must then not be freed).
  virtual bool StopRxThread();
  virtual bool StartRxThread();

  virtual bool Initialize() = 0;
  // Stops the receive thread; subclasses then close their descriptors.
  virtual bool Close();

  virtual void Flush() {}
  virtual void Purge() {}
  virtual void CancelWaitEvent() {}

  virtual int SetRxTimeout(int) { return 0; }
  virtual unsigned long SetBaudrate(unsigned long) { return 0; }
  virtual unsigned long GetBaudrate() const { return 0; }

  virtual void UpdateStatus() {}

  // Writes the whole block or reports failure.
  virtual bool Write(const void* data, size_t length) = 0;
  // At most size bytes; 0 when nothing arrived within the receive time-out.
  virtual size_t Read(void* data, size_t size) = 0;

  bool WriteString(const char* text);
  bool PutChar(unsigned char c);
  // One byte within the receive time-out, 0 to 255; -1 when none arrived.
  int GetChar();

  size_t GetPortIndex() const { return devIdx; }
  const char* GetPortName() const { return sPortName.c_str(); }
  // True while the receive thread runs.
  bool IsRxThreadRunning() const;

  // Line assembly, monitor and radio byte path for one received character.
  void ProcessChar(char c);

protected:
  virtual unsigned RxThread() = 0;
  // Whether a channel lost on an error can be opened again (serial lines,
  // TCP clients; the servers keep listening by themselves).
  virtual bool CanReopen() const { return false; }
  // Opens the lost channel again without a word to the pilot (the device
  // may stay away for hours); false while it is not back.
  virtual bool Reopen() { return false; }
  // Whether the channel can still be read (false after an error).
  virtual bool IsOpen() const { return false; }
  // Reads while the channel is open and no stop is asked: 50 ms pause after
  // an empty read, 5 ms between reads while data flows.
  void ReceiveLoop();

  void AddStatRx(unsigned n);
  void AddStatErrRx(unsigned n);
  void AddStatTx(unsigned n);
  void AddStatErrTx(unsigned n);
  void SetPortStatus(int status);

  // A status message (no caption) or a message box with the caption's text.
  void StatusMessage(MsgType_t type, const char* caption, const char* format, ...)
      __attribute__((format(printf, 4, 5)));

  // Waits up to ms for a stop request; true when one is pending.
  bool StopRequested(long ms) { return StopEvt.tryWait(ms); }

  // Serialises the writes to this port: the main thread, drivers and the
  // NMEA output of other ports' receive threads may write at once, and a
  // sentence must go out whole. Held only around the write itself.
  Mutex writeMutex{"port write", LockRank::Unranked};

  Poco::Event StopEvt{Poco::Event::EVENT_MANUALRESET};
  Poco::Thread ReadThread;
  const size_t devIdx;
  const std::string sPortName;

private:
  char _NmeaString[NMEA_LINE_BUFFER] = {};
  char* pLastNmea = _NmeaString;
  bool threadStarted_ = false;
};

// A port without a channel: everything succeeds and nothing is received.
class NullComPort : public ComPort {
public:
  using ComPort::ComPort;
  bool StartRxThread() override { return true; }
  bool StopRxThread() override { return true; }
  bool Initialize() override { return true; }
  bool Close() override { return true; }
  bool Write(const void*, size_t) override { return true; }
  size_t Read(void*, size_t) override { return 0; }

protected:
  unsigned RxThread() override { return 0; }
};

// The read size of one receive system call.
constexpr size_t COM_READ_CHUNK = 1024;
// How often a lost channel is looked for again: a device that returns is
// read again within a few seconds, not at the next periodic port restart.
constexpr long COM_REOPEN_INTERVAL_MS = 2000;
