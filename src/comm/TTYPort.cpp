/*
 * Runs a serial line: opens and configures the device, moves bytes in and out with time-outs, and
 * puts the old line settings back on closing. Two fields hold the descriptor: fd_ owns it, while
 * _tty is what Read, Write and the setters load. An error only sets _tty to -1, and the number
 * stays reserved until Close, Reopen or the destructor closes fd_. OpenLine does the work for both
 * Initialize and Reopen; only Initialize reports a failure to the pilot.
 */
#include "comm/TTYPort.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "comm/StatusMessage.h"
#include "comm/WriteWhole.h"
#include "core/RuntimeLog.h"
#include "platform/Kobo.h"

const unsigned long ComSpeeds[8] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};

namespace {

speed_t SpeedConstant(unsigned long speed) {
  switch (speed) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

// Inter-character timer in tenths of a second from a time-out in ms.
cc_t VTime(int ms) {
  // VTIME counts tenths of a second in one byte, so 250 ms becomes 2, anything under 100 ms
  // becomes 0, and the longest is 255 (25.5 s).
  const int t = ms / 100;
  return static_cast<cc_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
}

const char kGadget[] = "/dev/ttyGS0";

}  // namespace

TTYPort::TTYPort(size_t idx, const std::string& sName, unsigned dwSpeed, BitIndex_t dwBit)
    : ComPort(idx, sName), _dwPortSpeed(dwSpeed), _dwPortBit(dwBit) {}

TTYPort::~TTYPort() {
  // The receive thread uses this class's Read and descriptor, so it has to end before either goes
  // away.
  ComPort::StopRxThread();
  if (fd_ >= 0) {
    if (haveOldtio_) tcsetattr(fd_, TCSANOW, &_oldtio);
    ::close(fd_);
  }
}

std::string TTYPort::DevicePath(const std::string& name) {
  if (name.rfind("id:", 0) == 0) return "/dev/serial/by-id/" + name.substr(3);
  return name;
}

termios TTYPort::LineSettings(unsigned long speed, BitIndex_t bits, int timeoutMs) {
  termios tio{};
  tio.c_iflag = IGNBRK | IGNPAR;
  tio.c_oflag = 0;
  tio.c_lflag = 0;
  // PARENB without PARODD gives even parity, and leaving out CSTOPB gives one stop bit. CLOCAL
  // ignores the modem control lines, so a cable without them still works.
  tio.c_cflag = CREAD | CLOCAL | (bits == bit7E1 ? (CS7 | PARENB) : CS8);
  cfsetispeed(&tio, SpeedConstant(speed));
  cfsetospeed(&tio, SpeedConstant(speed));
  tio.c_cc[VMIN] = 1;
  tio.c_cc[VTIME] = VTime(timeoutMs);
  return tio;
}

bool TTYPort::Initialize() {
  const unsigned port = static_cast<unsigned>(devIdx + 1);
  StartupStore(". ComPort %u Initialize <%s> speed=%u bit=%u", port, GetPortName(), _dwPortSpeed,
               _dwPortBit == bit7E1 ? 7u : 8u);
  if (sPortName == kGadget) KoboExportSerial();

  int err = 0;
  const int fd = OpenLine(err);
  if (fd < 0) {
    StartupStore("... ComPort %u Init failed, error=%u", port, static_cast<unsigned>(err));
    StatusMessage(mbOk, nullptr, "%s %s", ComMsgToken(762), GetPortName());
    return false;
  }
  // The owner is recorded before _tty, since setting _tty is what makes the port count as open for
  // other threads.
  fd_ = fd;
  _tty = fd;
  StartupStore(". ComPort %u Init <%s> end OK", port, GetPortName());
  return true;
}

int TTYPort::OpenLine(int& err) {
  const std::string path = DevicePath(sPortName);
  err = 0;
  // O_NOCTTY keeps the line from becoming the program's controlling terminal, and O_CLOEXEC keeps
  // the descriptor out of programs started later.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  if (!isatty(fd) || tcgetattr(fd, &_oldtio) != 0) {
    err = errno ? errno : ENOTTY;
  } else {
    haveOldtio_ = true;
    const termios tio = LineSettings(_dwPortSpeed, _dwPortBit, _Timeout);
    tcflush(fd, TCIFLUSH);
    if (tcsetattr(fd, TCSANOW, &tio) == 0) return fd;
    err = errno;
  }
  // Reached only on failure. The settings go back only if this attempt got as far as saving them,
  // and the flag is then cleared because they belong to a descriptor about to close.
  if (haveOldtio_) tcsetattr(fd, TCSANOW, &_oldtio);
  haveOldtio_ = false;
  ::close(fd);
  return -1;
}

bool TTYPort::Reopen() {
  {
    // The lost descriptor is freed once no writer is left on it.
    ScopeLock guard(writeMutex);
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    haveOldtio_ = false;
  }
  int err = 0;
  const int fd = OpenLine(err);
  if (fd < 0) return false;
  fd_ = fd;
  _tty = fd;
  return true;
}

bool TTYPort::Close() {
  ComPort::Close();
  // Cleared before the descriptor is closed, so that a later load of _tty finds the port closed
  // rather than a stale number.
  _tty = -1;
  if (fd_ >= 0) {
    if (haveOldtio_) tcsetattr(fd_, TCSANOW, &_oldtio);
    ::close(fd_);
    fd_ = -1;
    haveOldtio_ = false;
  }
  if (sPortName == kGadget) KoboUnexportSerial();
  return true;
}

void TTYPort::MarkClosed() { _tty = -1; }

// Discards both input not yet read and output not yet sent.
void TTYPort::Flush() {
  const int fd = _tty;
  if (fd >= 0) tcflush(fd, TCIOFLUSH);
}

// Discards nothing: tcdrain blocks until the output already written has been transmitted.
void TTYPort::Purge() {
  const int fd = _tty;
  if (fd >= 0) tcdrain(fd);
}

int TTYPort::SetRxTimeout(int ms) {
  const int previous = _Timeout;
  if (ms == previous) return previous;
  // Stored even while the line is closed: OpenLine applies it at the next opening, and Read and
  // Write use it as their poll time-out.
  _Timeout = ms;
  const int fd = _tty;
  termios tio{};
  if (fd >= 0 && tcgetattr(fd, &tio) == 0) {
    tio.c_cc[VTIME] = VTime(ms);
    tcflush(fd, TCIFLUSH);
    tcsetattr(fd, TCSANOW, &tio);
  }
  return previous;
}

unsigned long TTYPort::SetBaudrate(unsigned long speed) {
  const unsigned long previous = _dwPortSpeed;
  if (speed == previous) return previous;
  _dwPortSpeed = static_cast<unsigned>(speed);
  const int fd = _tty;
  termios tio{};
  if (fd >= 0 && tcgetattr(fd, &tio) == 0) {
    cfsetispeed(&tio, SpeedConstant(speed));
    cfsetospeed(&tio, SpeedConstant(speed));
    tcflush(fd, TCIFLUSH);
    tcsetattr(fd, TCSANOW, &tio);
  }
  return previous;
}

size_t TTYPort::Read(void* data, size_t size) {
  const int fd = _tty;
  if (fd < 0 || size == 0) return 0;
  pollfd p{fd, POLLIN, 0};
  const int r = poll(&p, 1, _Timeout);
  if (r == 0 || (r < 0 && errno == EINTR)) return 0;
  // A hang-up still goes on to read, so bytes that arrived before it are delivered. Once read
  // returns 0 the line is gone and the port is marked closed.
  if (r > 0 && !(p.revents & (POLLERR | POLLNVAL)) && (p.revents & (POLLIN | POLLHUP))) {
    const ssize_t n = ::read(fd, data, size);
    if (n > 0) {
      AddStatRx(static_cast<unsigned>(n));
      return static_cast<size_t>(n);
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  }
  AddStatErrRx(1);
  MarkClosed();
  return 0;
}

bool TTYPort::Write(const void* data, size_t length) {
  ScopeLock guard(writeMutex);
  size_t sent = 0;
  // _tty is passed by reference, so WriteWhole notices a close between two parts. The lock keeps
  // blocks of different writers from mixing. A time-out returns false but leaves the port open.
  const WriteResult r = WriteWhole(_tty, data, length, _Timeout, false, sent);
  if (sent) AddStatTx(static_cast<unsigned>(sent));
  if (r == WriteResult::Failed) {
    AddStatErrTx(1);
    MarkClosed();
  }
  return r == WriteResult::Ok;
}

unsigned TTYPort::RxThread() {
  Purge();
  ReceiveLoop();
  return 0;
}
