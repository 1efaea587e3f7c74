/*
 * Carries a device port over TCP, as client or server, or over UDP. Connect opens the socket, and
 * the receive thread reads from it while other threads may write. Two members hold the descriptor:
 * mSocket is the one reads and writes use and drops to -1 as soon as the link fails, while
 * socketFd_ keeps the number until CloseSocket frees it. A failing read or write therefore only
 * marks the port closed. The receive thread must be stopped before the object goes.
 */
#include "comm/SocketPort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "comm/ComSettings.h"
#include "comm/StatusMessage.h"
#include "comm/WriteWhole.h"
#include "core/RuntimeLog.h"
#include "platform/os/Accept.h"

// Sixteen characters hold the longest dotted IPv4 address, 15 characters, and its terminator. The
// default peer is used for UDP writes while no sender is known.
char UDPDefaultPeerAddress[16] = "192.168.1.2";
unsigned short UDPDefaultPeerPort = 8000;
char ComServerBindAddress[16] = "";

namespace {

bool SetNonBlocking(int fd, bool on) {
  // The flags are read first so that changing O_NONBLOCK leaves the others as they are.
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  return fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

// Waits up to ms for events on fd: 1 ready, 0 time-out, -1 failure.
int WaitFor(int fd, short events, int ms) {
  pollfd p{fd, events, 0};
  for (;;) {
    const int r = poll(&p, 1, ms);
    // A signal restarts the wait with the full ms, so the total can exceed it.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return r;
    // A hang-up alone is not counted as failure: the caller's recv still gets the data left over
    // and then sees the end itself.
    if (p.revents & (POLLERR | POLLNVAL)) return -1;
    return 1;
  }
}

// Fills in the local address to bind: all interfaces when no bind address is set, else that
// address. False when the text is not a dotted IPv4 address.
bool ServerAddress(sockaddr_in& addr, unsigned port) {
  std::memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  if (ComServerBindAddress[0] == '\0') {
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    return true;
  }
  return inet_pton(AF_INET, ComServerBindAddress, &addr.sin_addr) == 1;
}

// Asks the system for the port really bound, which differs from the configured one when that is 0.
// Gives 0 for a closed socket.
unsigned short LocalPort(int fd) {
  if (fd < 0) return 0;
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return 0;
  return ntohs(addr.sin_port);
}

}  // namespace

// The thread goes first, since it reads from the descriptor that is closed next.
SocketPort::~SocketPort() {
  ComPort::StopRxThread();
  CloseSocket();
}

// Only a dotted IPv4 address is accepted; host names are not resolved, and the result is then
// false.
bool SocketPort::ConfiguredPeer(sockaddr_in& addr) const {
  char ip[16] = "";
  unsigned port = 0;
  GetIpSettings(devIdx, ip, sizeof ip, port);
  std::memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  return inet_pton(AF_INET, ip, &addr.sin_addr) == 1;
}

bool SocketPort::Initialize() {
  if (!Connect()) {
    StatusMessage(mbOk, nullptr, "%s %s", ComMsgToken(762), GetPortName());
    // A failed Connect can leave its descriptor in socketFd_, and this releases it.
    CloseSocket();
    return false;
  }
  SetRxTimeout(10);
  StartupStore(". ComPort %u Init <%s> end OK", static_cast<unsigned>(devIdx + 1), GetPortName());
  return true;
}

// The exchange lets just one of a failing reader and a failing writer do the shutdown. The
// descriptor is not closed here, so its number cannot be given to another socket while the other
// thread still uses it.
void SocketPort::MarkClosed() {
  const int fd = mSocket.exchange(-1);
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

void SocketPort::CloseSocket() {
  // Cleared first, so that no new read or write picks up the number about to be freed.
  mSocket = -1;
  if (socketFd_ >= 0) {
    // A writer may be parked on this descriptor: wake it, and let it leave
    // before the number is freed, else its next send goes to whatever
    // socket is opened next under that number.
    shutdown(socketFd_, SHUT_RDWR);
    // Taken only after the shutdown: Write holds this mutex while it waits, and locking first
    // could mean sitting out its time-out.
    ScopeLock guard(writeMutex);
    ::close(socketFd_);
    socketFd_ = -1;
  }
}

bool SocketPort::Close() {
  ComPort::Close();
  CloseSocket();
  StartupStore(". ComPort %u closed Ok.", static_cast<unsigned>(devIdx + 1));
  return true;
}

// Returns the previous time-out. Negative values become 0, because poll would take them as waiting
// without end.
int SocketPort::SetRxTimeout(int ms) {
  const unsigned previous = mTimeout.exchange(static_cast<unsigned>(ms < 0 ? 0 : ms));
  return static_cast<int>(previous);
}

// A result of 0 covers time-out, no data and a lost link alike; only the lost link also sets
// mSocket to -1.
size_t SocketPort::Read(void* data, size_t size) {
  const int fd = mSocket;
  if (fd < 0 || size == 0) return 0;
  const int w = WaitFor(fd, POLLIN, static_cast<int>(mTimeout.load()));
  if (w == 0) return 0;
  if (w > 0) {
    const ssize_t n = recv(fd, data, size, 0);
    if (n > 0) {
      AddStatRx(static_cast<unsigned>(n));
      return static_cast<size_t>(n);
    }
    // Nothing to read after all, which is no fault of the link. A recv of 0, the peer's orderly
    // close, goes on to the disconnect below.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return 0;
  }
  // Saved before the calls below can change errno.
  const int err = errno;
  AddStatErrRx(1);
  StartupStore("ComPort %u : socket was forcefully disconnected <%d>.", static_cast<unsigned>(devIdx + 1), err);
  MarkClosed();
  return 0;
}

bool SocketPort::Write(const void* data, size_t length) {
  // Keeps the sentences of two writing threads from mixing.
  ScopeLock guard(writeMutex);
  // A sentence goes out whole or the write fails: short sends are continued.
  size_t sent = 0;
  const WriteResult r = WriteWhole(mSocket, data, length, static_cast<int>(mTimeout.load()), true, sent);
  // Bytes already sent are counted even when the rest fails.
  if (sent) AddStatTx(static_cast<unsigned>(sent));
  // A time-out fails this write but keeps the link; only Failed marks it closed.
  if (r == WriteResult::TimedOut) AddStatErrTx(1);
  if (r == WriteResult::Failed) {
    AddStatErrTx(1);
    StartupStore("ComPort %u : socket was forcefully disconnected.", static_cast<unsigned>(devIdx + 1));
    MarkClosed();
  }
  return r == WriteResult::Ok;
}

void SocketPort::SocketRxLoop() {
  const int fd = mSocket;
  // Non-blocking, so that a recv after poll cannot hang if the data has gone meanwhile.
  if (fd >= 0 && !SetNonBlocking(fd, true)) {
    StartupStore(".... ioctlsocket failed with error: %d", errno);
  }
  ReceiveLoop();
}

unsigned SocketPort::RxThread() {
  SocketRxLoop();
  return 0;
}

// --- TCP client

bool TCPClientPort::Connect() {
  const unsigned port = static_cast<unsigned>(devIdx + 1);
  char ip[16] = "";
  unsigned ipPort = 0;
  GetIpSettings(devIdx, ip, sizeof ip, ipPort);
  const auto failed = [&](const char* format, int value) {
    // Silent while reconnecting, so that repeated attempts do not fill the log.
    if (!reconnecting_) StartupStore(format, port, ip, value);
    return false;
  };
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    StartupStore("... TCPClientPort Port %u Unable to create socket, error=%u", port, static_cast<unsigned>(errno));
    return false;
  }
  // Stored before connecting, so the failure returns below need not close it: Initialize and
  // Reopen both call CloseSocket when Connect fails.
  socketFd_ = fd;
  sockaddr_in addr{};
  if (!ConfiguredPeer(addr)) return failed("... TCPClientPort Port %u <%s> connect Failed, errno=%d", EINVAL);
  // Lets connect return at once with EINPROGRESS, so the wait below can be limited and
  // interrupted.
  SetNonBlocking(fd, true);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (errno != EINPROGRESS) return failed("... TCPClientPort Port %u <%s> connect Failed, errno=%d", errno);
    // Up to 10 s, in steps, so that a stop asked meanwhile is not held up.
    int w = 0;
    // Forty steps of 250 ms make the 10 s. A stop request leaves w at 0 and so ends in the same
    // return as a time-out.
    for (int waited = 0; w == 0 && waited < 10000 && !StopRequested(0); waited += 250) w = WaitFor(fd, POLLOUT, 250);
    if (w == 0) return failed("... TCPClientPort Port %u <%s> connect Failed, TIMEOUT", 0);
    int soError = 0;
    socklen_t len = sizeof soError;
    // A writable socket only says that the attempt has ended; SO_ERROR says whether it succeeded.
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) soError = errno;
    if (w < 0 && soError == 0) return failed("... TCPClientPort Port %u <%s> connect Failed, errno=%d", errno);
    if (soError != 0) return failed("... TCPClientPort Port %u <%s> connect Failed, SO_ERROR=%d", soError);
  }
  SetNonBlocking(fd, false);
  // Published only once connected, so reads and writes do not see a half-open socket.
  mSocket = fd;
  StartupStore(". TCPClientPort %u Connect <%s> OK", port, GetPortName());
  return true;
}

bool TCPClientPort::Reopen() {
  // The old descriptor must go first, because Connect overwrites socketFd_.
  CloseSocket();
  reconnecting_ = true;
  const bool ok = Connect();
  reconnecting_ = false;
  if (!ok) CloseSocket();
  return ok;
}

// --- TCP server

TCPServerPort::~TCPServerPort() {
  // Stopped here and not just in the base destructor, because the thread runs this class's
  // RxThread and uses mServerSocket, which are gone by then.
  ComPort::StopRxThread();
  const int fd = mServerSocket.exchange(-1);
  if (fd >= 0) ::close(fd);
}

unsigned short TCPServerPort::BoundPort() const { return LocalPort(mServerSocket); }

// Opens only the listener and succeeds without any client; RxThread accepts the clients later. As
// socketFd_ is not set here, the failure paths close the descriptor themselves.
bool TCPServerPort::Connect() {
  const unsigned port = static_cast<unsigned>(devIdx + 1);
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    StartupStore("... TCPServerPort Port %u Unable to create socket, error=%u", port, static_cast<unsigned>(errno));
    return false;
  }
  const int on = 1;
  // Allows binding again soon after a restart, while old connections on the port are still in
  // TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  char ip[16] = "";
  unsigned ipPort = 0;
  GetIpSettings(devIdx, ip, sizeof ip, ipPort);
  sockaddr_in addr{};
  if (!ServerAddress(addr, ipPort) || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    StartupStore("... TCPServerPort %u <%s> Bind Failed, error=%u", port, GetPortName(), static_cast<unsigned>(errno));
    ::close(fd);
    return false;
  }
  if (listen(fd, 1) != 0) {
    StartupStore("... TCPServerPort %u <%s> Listen Failed, error=%u", port, GetPortName(), static_cast<unsigned>(errno));
    ::close(fd);
    return false;
  }
  mServerSocket = fd;
  StartupStore(". TCPServerPort %u Connect <%s> OK", port, GetPortName());
  return true;
}

bool TCPServerPort::Close() {
  SocketPort::Close();
  // The -1 also ends the accept loop in RxThread.
  const int fd = mServerSocket.exchange(-1);
  if (fd >= 0) ::close(fd);
  return true;
}

bool TCPServerPort::IsOpen() const {
  if (mSocket < 0) return false;
  // A client waiting on the listener is most likely the instrument that
  // came back after its link dropped: its old connection may never see a
  // close, and it is the one that talks now.
  const int listener = mServerSocket;
  // A wait of 0 ms only looks and does not block.
  return listener < 0 || WaitFor(listener, POLLIN, 0) == 0;
}

// Serves one client at a time: accept, receive until the link ends, close, then accept the next.
unsigned TCPServerPort::RxThread() {
  const int listener = mServerSocket;
  // A client may withdraw between poll and accept, and a blocking accept would then hang the
  // thread and hold up a stop.
  if (listener >= 0) SetNonBlocking(listener, true);
  while (mServerSocket >= 0) {
    if (StopRequested(5)) break;
    if (WaitFor(listener, POLLIN, static_cast<int>(mTimeout.load())) <= 0) continue;
    const int client = AcceptCloseOnExec(listener);
    if (client < 0) continue;
    // Set before mSocket, so that once the connection is in use CloseSocket can find its
    // descriptor.
    socketFd_ = client;
    mSocket = client;
    SocketRxLoop();
    // The client went away or a stop was asked: drop it and listen again.
    CloseSocket();
  }
  return 0;
}

// --- UDP server

UDPServerPort::~UDPServerPort() { ComPort::StopRxThread(); }

unsigned short UDPServerPort::BoundPort() const { return LocalPort(mSocket); }

bool UDPServerPort::Connect() {
  const unsigned port = static_cast<unsigned>(devIdx + 1);
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    StartupStore("... UDPServerPort Port %u Unable to create socket, error=%u", port, static_cast<unsigned>(errno));
    return false;
  }
  // With no datagram waiting, recvfrom returns at once and the loop in RxThread gets back to its
  // stop check.
  SetNonBlocking(fd, true);
  char ip[16] = "";
  unsigned ipPort = 0;
  GetIpSettings(devIdx, ip, sizeof ip, ipPort);
  sockaddr_in addr{};
  if (!ServerAddress(addr, ipPort) || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    StartupStore("... UDPServerPort %u <%s> Bind Failed, error=%u", port, GetPortName(), static_cast<unsigned>(errno));
    ::close(fd);
    return false;
  }
  socketFd_ = fd;
  mSocket = fd;
  StartupStore(". UDPServerPort %u Connect <%s> OK", port, GetPortName());
  return true;
}

unsigned UDPServerPort::RxThread() {
  char buffer[COM_READ_CHUNK];
  while (mSocket >= 0) {
    if (StopRequested(5)) break;
    // Read once into a local, since another thread may set mSocket to -1 after the loop test.
    const int fd = mSocket;
    if (fd < 0) break;
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
    // Errors and empty datagrams are skipped without closing, as UDP has no connection to lose.
    if (n <= 0) continue;
    {
      ScopeLock guard(clientMutex_);
      // The latest sender becomes the destination of Write. A mutex of its own guards the address,
      // so receiving does not wait for a send that holds writeMutex.
      mSAddressClient = from;
    }
    AddStatRx(static_cast<unsigned>(n));
    UpdateStatus();
    for (ssize_t i = 0; i < n; ++i) ProcessChar(buffer[i]);
  }
  return 0;
}

bool UDPServerPort::Write(const void* data, size_t length) {
  ScopeLock guard(writeMutex);
  const int fd = mSocket;
  if (fd < 0) {
    StartupStore("... UDPServerPort Port socket invalid. Errno : %d", errno);
    return false;
  }
  sockaddr_in to{};
  {
    ScopeLock guard(clientMutex_);
    // Copied out so that the lock is not held during the send.
    to = mSAddressClient;
  }
  // Port 0 is taken as no sender known yet, and the default peer is used.
  if (to.sin_port == 0) {
    to.sin_family = AF_INET;
    to.sin_port = htons(UDPDefaultPeerPort);
    if (inet_pton(AF_INET, UDPDefaultPeerAddress, &to.sin_addr) != 1) return false;
  }
  const ssize_t n = sendto(fd, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to);
  // A datagram is sent as one piece, so there is no rest to continue with as in TCP. A failure is
  // counted but leaves the socket open for the next write.
  if (n != static_cast<ssize_t>(length)) {
    AddStatErrTx(1);
    return false;
  }
  AddStatTx(static_cast<unsigned>(n));
  return true;
}
