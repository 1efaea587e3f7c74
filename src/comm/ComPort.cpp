#include "comm/ComPort.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include <Poco/Exception.h>

#include "comm/ComCheck.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "comm/StatusMessage.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "lib/ThreadName.h"

ComPort::ComPort(size_t idx, const std::string& sName) : devIdx(idx), sPortName(sName) {
  ReadThread.setName("RxThread");
}

ComPort::~ComPort() {
  // The owner frees a port only once its thread has stopped (devCloseAll
  // keeps a port whose thread would not stop); join here in any case so the
  // thread never outlives the object it runs on.
  if (threadStarted_) ReadThread.join();
}

bool ComPort::IsRxThreadRunning() const { return ReadThread.isRunning(); }

bool ComPort::StartRxThread() {
  StopEvt.reset();
  try {
    if (threadStarted_) {
      ReadThread.join();  // a thread that ended on an error: reclaim it first
      threadStarted_ = false;
    }
    ReadThread.start(*this);
    threadStarted_ = true;
  } catch (const Poco::Exception& e) {
    StartupStore(". ComPort %u <%s> StartRxThread : %s", static_cast<unsigned>(devIdx + 1),
                 GetPortName(), e.displayText().c_str());
    StartupStore(". ComPort %u <%s> Failed to start Rx Thread", static_cast<unsigned>(devIdx + 1),
                 GetPortName());
    StatusMessage(mbOk, "Error", "%s %s", ComMsgToken(761), GetPortName());
    return false;
  }
  return true;
}

bool ComPort::StopRxThread() {
  StopEvt.set();
  CancelWaitEvent();
  if (threadStarted_) {
    if (!ReadThread.tryJoin(20000)) {
      StartupStore("... ComPort %u StopRxThread: RX Thread forced to terminate!",
                   static_cast<unsigned>(devIdx + 1));
      return false;
    }
    threadStarted_ = false;
  }
  StopEvt.reset();
  return true;
}

bool ComPort::Close() { return StopRxThread(); }

void ComPort::run() {
  char name[16];
  std::snprintf(name, sizeof name, "port %c", static_cast<char>('A' + devIdx));
  SetCurrentThreadName(name);
  const unsigned port = static_cast<unsigned>(devIdx + 1);
  StartupStore(". ComPort %u ReadThread : started", port);
  RxThread();
  while (CanReopen() && !StopRequested(0)) {
    // The channel was lost (device unplugged, server gone): the slot shows
    // the failure while the channel is looked for again.
    StartupStore(". ComPort %u <%s> lost, looking for it every %ld s", port, GetPortName(),
                 COM_REOPEN_INTERVAL_MS / 1000);
    SetPortStatus(CPS_EFRAME);
    // Each try waits first: a peer that takes the connection and drops it at
    // once is not called in a busy loop.
    bool back = false;
    while (!back && !StopRequested(COM_REOPEN_INTERVAL_MS)) back = Reopen();
    if (!back) break;
    StartupStore(". ComPort %u <%s> back", port, GetPortName());
    SetPortStatus(CPS_OPENOK);
    devPortReopened(this);
    RxThread();
  }
  SetPortStatus(CPS_EFRAME);
  StartupStore(". ComPort %u ReadThread : terminated", static_cast<unsigned>(devIdx + 1));
}

bool ComPort::WriteString(const char* text) {
  if (!text || !text[0]) return true;
  size_t n = 0;
  while (text[n]) ++n;
  return Write(text, n);
}

bool ComPort::PutChar(unsigned char c) { return Write(&c, 1); }

int ComPort::GetChar() {
  unsigned char c = 0;
  return Read(&c, 1) == 1 ? static_cast<int>(c) : -1;
}

void ComPort::ReceiveLoop() {
  long wait = 0;
  char buffer[COM_READ_CHUNK];
  while (IsOpen()) {
    if (StopRequested(wait)) break;
    UpdateStatus();
    const size_t n = Read(buffer, sizeof buffer);
    if (n == 0) {
      wait = 50;
      continue;
    }
    for (size_t i = 0; i < n; ++i) ProcessChar(buffer[i]);
    wait = 5;
  }
}

void ComPort::ProcessChar(char c) {
  if (ComCheck_ActivePort.load(std::memory_order_relaxed) == static_cast<int>(devIdx)) {
    ComCheck_AddChar(c);
  }
  if (devRadioEnabled()) {
    // Binary radio protocols see every byte, without any lock.
    devParseStream(devIdx, &c, 1, &GPS_INFO);
  }
  if (const char* line = NmeaLineAppend(_NmeaString, pLastNmea, c)) {
    bool forward = false;
    {
      ScopeLock lock(CritSec_FlightData);
      devParseNMEAOnly(static_cast<int>(devIdx), line, &GPS_INFO, &forward);
    }
    // An output port whose peer does not read may make its write wait; the
    // flight data must not wait with it.
    if (forward) devForwardNMEA(static_cast<int>(devIdx), line);
  }
}

namespace {

void AddTo(unsigned& counter, unsigned n) {
  std::atomic_ref<unsigned>(counter).fetch_add(n, std::memory_order_relaxed);
}

}  // namespace

void ComPort::AddStatRx(unsigned n) {
  if (devIdx < NUMDEV) AddTo(DeviceList[devIdx].Rx, n);
}
void ComPort::AddStatErrRx(unsigned n) {
  if (devIdx < NUMDEV) AddTo(DeviceList[devIdx].ErrRx, n);
}
void ComPort::AddStatTx(unsigned n) {
  if (devIdx < NUMDEV) AddTo(DeviceList[devIdx].Tx, n);
}
void ComPort::AddStatErrTx(unsigned n) {
  if (devIdx < NUMDEV) AddTo(DeviceList[devIdx].ErrTx, n);
}
void ComPort::SetPortStatus(int status) {
  if (devIdx < NUMDEV) std::atomic_ref<int>(DeviceList[devIdx].Status).store(status, std::memory_order_relaxed);
}

void ComPort::StatusMessage(MsgType_t type, const char* caption, const char* format, ...) {
  char text[127];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  ComShowMessage(caption, text, type);
}
