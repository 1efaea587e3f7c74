// Helpers for the instrument input tests: a slot driver that records the
// lines it is handed, real channel ends (pseudo-terminals, loopback sockets)
// and a clean slot table for every test.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "comm/ComPort.h"
#include "comm/Device.h"
#include "core/NMEAInfo.h"
#include "comm/SocketPort.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "support/TestSupport.h"

namespace commtest {

// Lines handed to the recording driver, shared with the receive threads.
struct LineLog {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::string> lines;
  bool take = true;  // what the driver answers

  void Add(const char* line) {
    {
      std::lock_guard<std::mutex> g(mutex);
      lines.emplace_back(line);
    }
    cv.notify_all();
  }
  // Waits (up to a generous limit, never a timing assertion) until pred holds.
  template <class Pred>
  bool WaitFor(Pred pred, std::chrono::milliseconds limit = std::chrono::seconds(90)) {
    std::unique_lock<std::mutex> g(mutex);
    return cv.wait_for(g, limit, [&] { return pred(lines); });
  }
  bool WaitForCount(size_t n) {
    return WaitFor([n](const std::vector<std::string>& l) { return l.size() >= n; });
  }
  bool WaitForLine(const std::string& s) {
    return WaitFor([&s](const std::vector<std::string>& l) {
      for (const auto& x : l)
        if (x == s) return true;
      return false;
    });
  }
  std::vector<std::string> Snapshot() {
    std::lock_guard<std::mutex> g(mutex);
    return lines;
  }
};

inline LineLog& Recorded() {
  static LineLog log;
  return log;
}

inline bool RecordLine(PDeviceDescriptor_t, const char* line, NMEA_INFO*) {
  Recorded().Add(line);
  return Recorded().take;
}

// Every slot reset and unused, the user data folder in a temporary place.
class CommTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", dir.path().c_str(), 1);
    for (int i = 0; i < NUMDEV; ++i) {
      DeviceList[i].InitStruct(i);
      DeviceList[i].Rx = DeviceList[i].ErrRx = DeviceList[i].Tx = DeviceList[i].ErrTx = 0;
    }
    {
      std::lock_guard<std::mutex> g(Recorded().mutex);
      Recorded().lines.clear();
      Recorded().take = true;
    }
    CheckSum = true;
    GPS_INFO = NMEA_INFO{};
  }
  void TearDown() override { unsetenv("ZEVARO_DATA"); }

  // Slot i records every line of its port.
  static void RecordOnSlot(int i) {
    DeviceList[i].Disabled = false;
    DeviceList[i].ParseNMEA = RecordLine;
  }

  std::string RunLog() { return zvtest::ReadWholeFile(dir.file("RUNTIME.log")); }

  zvtest::TempDir dir;
};

// The controlling end of a pseudo-terminal pair; the port opens the other end.
struct PtyPair {
  int master = -1;
  std::string slave;
  PtyPair() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0) slave = ptsname(master);
  }
  ~PtyPair() { Close(); }
  void Close() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  bool Send(const std::string& s) const { return ::write(master, s.data(), s.size()) == static_cast<ssize_t>(s.size()); }
  // What the port wrote, read until it holds what (or about 20 s passed).
  std::string ReadUntil(const std::string& what) const {
    std::string got;
    for (int i = 0; i < 200 && got.find(what) == std::string::npos; ++i) {
      pollfd p{master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(master, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
};

inline sockaddr_in Loopback(unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

inline unsigned short BoundPortOf(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

// A socket of the test bound to 127.0.0.1 at an ephemeral port.
inline int BoundSocket(int type) {
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool SendAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = send(fd, s.data() + done, s.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Up to size bytes that arrive within a generous limit.
inline std::string ReceiveSome(int fd, size_t size) {
  std::string out(size, '\0');
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 20000) <= 0) return "";
  const ssize_t n = recv(fd, out.data(), size, 0);
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

// A TCP client port of slot 0 connected to a listening socket of the test on
// 127.0.0.1; the port is slot 0's channel while the pair lives.
struct ClientPortPair {
  int listener = -1;
  int peer = -1;
  TCPClientPort port{0, "TCPClient"};

  // Connects and accepts; true when both ends are up.
  bool Open() {
    listener = BoundSocket(SOCK_STREAM);
    if (listener < 0 || listen(listener, 1) != 0) return false;
    snprintf(szIpAddress[0], sizeof szIpAddress[0], "127.0.0.1");
    dwIpPort[0] = BoundPortOf(listener);
    if (!port.Initialize()) return false;
    DeviceList[0].Com = &port;
    peer = accept(listener, nullptr, nullptr);
    return peer >= 0;
  }
  ~ClientPortPair() {
    port.Close();
    if (DeviceList[0].Com == &port) DeviceList[0].Com = nullptr;
    if (peer >= 0) ::close(peer);
    if (listener >= 0) ::close(listener);
  }
};

// Waits until the slot's status becomes s (the receive thread ended: 2).
inline bool WaitForStatus(int slot, int s) {
  for (int i = 0; i < 4000; ++i) {
    if (std::atomic_ref<int>(DeviceList[slot].Status).load() == s) return true;
    usleep(5000);
  }
  return false;
}

// "$body*hh\r\n"
inline std::string Sentence(const std::string& body) {
  unsigned char sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

}  // namespace commtest
