// A device that vanishes and comes back is read again within seconds: a
// serial line whose device node goes and returns, a TCP server that goes
// away and returns, and an instrument that reconnects to the TCP server.
#include <sys/stat.h>

#include <functional>

#include "comm/CommTestSupport.h"
#include "comm/SocketPort.h"
#include "comm/TTYPort.h"

namespace {

using commtest::CommTest;

// The instrument sends one numbered fix every 100 ms from its return.
constexpr int kFixesPerSecond = 10;

// Sends numbered fixes through send (false: nowhere to send yet, the fix is
// lost) until the program takes one; the number of the first fix taken, -1
// when none of 900 was. Pacing only: the verdict counts fixes.
int FirstFixTaken(const std::function<bool(const std::string&)>& send) {
  const auto taken = [](const std::vector<std::string>& lines) {
    for (const auto& l : lines)
      if (l.rfind("$GPFIX,", 0) == 0) return true;
    return false;
  };
  for (int n = 0; n < 90 * kFixesPerSecond; ++n) {
    send(commtest::Sentence("GPFIX," + std::to_string(n)));
    if (commtest::Recorded().WaitFor(taken, std::chrono::milliseconds(1000 / kFixesPerSecond))) {
      for (const auto& l : commtest::Recorded().Snapshot())
        if (l.rfind("$GPFIX,", 0) == 0) return std::stoi(l.substr(7));
    }
  }
  return -1;
}

void ClearRecorded() {
  std::lock_guard<std::mutex> g(commtest::Recorded().mutex);
  commtest::Recorded().lines.clear();
}

int ListenOn(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a = commtest::Loopback(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 1) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int ConnectTo(unsigned short port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = commtest::Loopback(port);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int opens = 0;
bool CountOpen(PDeviceDescriptor_t) {
  ++opens;
  return true;
}

class Reconnect : public CommTest {
protected:
  void SetUp() override {
    CommTest::SetUp();
    opens = 0;
    RecordOnSlot(0);
    DeviceList[0].Open = CountOpen;
    snprintf(ComServerBindAddress, sizeof ComServerBindAddress, "127.0.0.1");
    snprintf(szIpAddress[0], sizeof szIpAddress[0], "127.0.0.1");
  }
  void TearDown() override {
    DeviceList[0].Com = nullptr;
    ComServerBindAddress[0] = '\0';
    dwIpPort[0] = 0;
    CommTest::TearDown();
  }
};

TEST_F(Reconnect, SerialDeviceThatReturnsIsReadAgain) {
  // The port opens a stable name (as /dev/serial/by-id/ gives), the
  // pseudo-terminal behind it goes and a new one comes in its place.
  const std::string link = dir.file("gps");
  auto pty = std::make_unique<commtest::PtyPair>();
  ASSERT_EQ(symlink(pty->slave.c_str(), link.c_str()), 0);
  TTYPort port(0, link, 9600, bit8N1);
  ASSERT_TRUE(port.Initialize());
  DeviceList[0].Com = &port;
  ASSERT_TRUE(port.StartRxThread());
  ASSERT_TRUE(pty->Send("$BEFORE\r\n"));
  ASSERT_TRUE(commtest::Recorded().WaitForLine("$BEFORE\n"));

  pty.reset();
  unlink(link.c_str());
  ASSERT_TRUE(commtest::WaitForStatus(0, CPS_EFRAME));

  ClearRecorded();
  pty = std::make_unique<commtest::PtyPair>();
  ASSERT_EQ(symlink(pty->slave.c_str(), link.c_str()), 0);
  const int first = FirstFixTaken([&](const std::string& s) { return pty->Send(s); });
  EXPECT_GE(first, 0) << "never read again";
  EXPECT_LT(first, 10 * kFixesPerSecond) << "more than 10 s of fixes lost";
  EXPECT_EQ(std::atomic_ref<int>(DeviceList[0].Status).load(), CPS_OPENOK);
  EXPECT_EQ(opens, 1);  // the driver opened the device again
  EXPECT_TRUE(port.Close());
  unlink(link.c_str());
}

TEST_F(Reconnect, TcpServerThatReturnsIsReadAgain) {
  int listener = ListenOn(0);
  ASSERT_GE(listener, 0);
  const unsigned short at = commtest::BoundPortOf(listener);
  dwIpPort[0] = at;
  TCPClientPort port(0, "TCPClient");
  ASSERT_TRUE(port.Initialize());
  DeviceList[0].Com = &port;
  int peer = accept(listener, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  ASSERT_TRUE(port.StartRxThread());
  ASSERT_TRUE(commtest::SendAll(peer, "$BEFORE\r\n"));
  ASSERT_TRUE(commtest::Recorded().WaitForLine("$BEFORE\n"));

  ::close(peer);
  ::close(listener);
  ASSERT_TRUE(commtest::WaitForStatus(0, CPS_EFRAME));

  ClearRecorded();
  listener = ListenOn(at);
  ASSERT_GE(listener, 0);
  fcntl(listener, F_SETFL, O_NONBLOCK);
  peer = -1;
  const int first = FirstFixTaken([&](const std::string& s) {
    if (peer < 0) peer = accept(listener, nullptr, nullptr);
    return peer >= 0 && commtest::SendAll(peer, s);
  });
  EXPECT_GE(first, 0) << "never read again";
  EXPECT_LT(first, 10 * kFixesPerSecond) << "more than 10 s of fixes lost";
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(port.Close());
  if (peer >= 0) ::close(peer);
  ::close(listener);
  EXPECT_EQ(RunLog().find("connect Failed"), std::string::npos);  // the retries are quiet
}

TEST_F(Reconnect, InstrumentThatReconnectsToTheServerIsTakenAtOnce) {
  // closeOld false: the instrument's link dropped without a close, and the
  // old connection stays open at the program's end.
  for (const bool closeOld : {true, false}) {
    SCOPED_TRACE(closeOld ? "old connection closed" : "old connection left open");
    ClearRecorded();
    TCPServerPort port(0, "TCPServer");
    ASSERT_TRUE(port.Initialize());
    ASSERT_TRUE(port.StartRxThread());
    const int old = ConnectTo(port.BoundPort());
    ASSERT_GE(old, 0);
    ASSERT_TRUE(commtest::SendAll(old, "$BEFORE\r\n"));
    ASSERT_TRUE(commtest::Recorded().WaitForLine("$BEFORE\n"));
    if (closeOld) ::close(old);

    ClearRecorded();
    const int again = ConnectTo(port.BoundPort());
    ASSERT_GE(again, 0);
    // Nothing may be lost: the program reads the new connection from its
    // first fix.
    EXPECT_EQ(FirstFixTaken([&](const std::string& s) { return commtest::SendAll(again, s); }), 0);
    EXPECT_TRUE(port.Close());
    ::close(again);
    if (!closeOld) ::close(old);
  }
}

}  // namespace
