// TCP client, TCP server and UDP server ports on 127.0.0.1.
#include <atomic>
#include <thread>

#include "comm/CommTestSupport.h"
#include "comm/SocketPort.h"

namespace {

using commtest::CommTest;

class SocketPorts : public CommTest {
protected:
  void SetUp() override {
    CommTest::SetUp();
    snprintf(ComServerBindAddress, sizeof ComServerBindAddress, "127.0.0.1");
    snprintf(szIpAddress[0], sizeof szIpAddress[0], "127.0.0.1");
    // Port 0 lets the system pick a free port, so runs cannot collide on a fixed number; server
    // tests ask BoundPort for the result.
    dwIpPort[0] = 0;
  }
  void TearDown() override {
    ComServerBindAddress[0] = '\0';
    CommTest::TearDown();
  }
};

// Five lines around the length limits: 4 characters dropped, 5 taken, 158 taken, 159 dropped, and
// a last one to wait for. kExpected holds the three that survive, each ending in a bare line feed.
const std::string kLines = "abcd\r\nabcde\r\n" + std::string(158, 'c') + "\r\n" + std::string(159, 'd') + "\r\n$LAST1\r\n";
const std::vector<std::string> kExpected = {"abcde\n", std::string(158, 'c') + "\n", "$LAST1\n"};

TEST_F(SocketPorts, TcpClientReceivesLinesAndNoticesTheClose) {
  RecordOnSlot(0);
  commtest::ClientPortPair pair;
  ASSERT_TRUE(pair.Open());
  TCPClientPort& port = pair.port;
  DeviceList[0].Status = CPS_OPENOK;
  ASSERT_TRUE(port.StartRxThread());

  ASSERT_TRUE(commtest::SendAll(pair.peer, kLines));
  ASSERT_TRUE(commtest::Recorded().WaitForLine("$LAST1\n"));
  // Lines arrive in order, so once $LAST1 is there the list is complete and can be compared whole.
  EXPECT_EQ(commtest::Recorded().Snapshot(), kExpected);

  ASSERT_TRUE(port.WriteString("$PZVQ,1*00\r\n"));
  EXPECT_EQ(commtest::ReceiveSome(pair.peer, 64), "$PZVQ,1*00\r\n");

  // The server goes away altogether (else the port would connect again).
  ::close(pair.peer);
  // Marks the descriptor as closed: closing the old number again could hit one opened since.
  pair.peer = -1;
  ::close(pair.listener);
  pair.listener = -1;
  EXPECT_TRUE(commtest::WaitForStatus(0, CPS_EFRAME));
  EXPECT_NE(RunLog().find("ComPort 1 : socket was forcefully disconnected <"), std::string::npos);
  EXPECT_FALSE(port.WriteString("$AFTER*00\r\n"));
  EXPECT_TRUE(port.Close());
}

TEST_F(SocketPorts, TcpClientConnectionRefused) {
  // Keeping the port bound but not listening makes the refusal certain, as no other program can
  // start listening on it meanwhile.
  const int reserved = commtest::BoundSocket(SOCK_STREAM);  // bound, not listening
  dwIpPort[0] = commtest::BoundPortOf(reserved);
  TCPClientPort port(0, "TCPClient");
  EXPECT_FALSE(port.Initialize());
  EXPECT_NE(RunLog().find("connect Failed"), std::string::npos);
  EXPECT_FALSE(port.WriteString("$X*00\r\n"));
  ::close(reserved);
}

TEST_F(SocketPorts, TcpWriteSendsTheWholeBlock) {
  commtest::ClientPortPair pair;
  ASSERT_TRUE(pair.Open());
  TCPClientPort& port = pair.port;
  const int peer = pair.peer;
  port.SetRxTimeout(20000);

  // Far more than the socket buffers take at once: the write must continue
  // after short sends while the peer drains.
  std::string block(4 * 1024 * 1024, '\0');
  // The pattern runs through all 256 byte values before it repeats, so bytes lost, doubled or out
  // of place within a run show up in the comparison.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7);
  std::string received;
  // The peer has to read on its own thread: with nobody draining, the 4 MiB write below would fill
  // the buffers and stall.
  std::thread reader([&] {
    char buf[65536];
    while (received.size() < block.size()) {
      const ssize_t n = recv(peer, buf, sizeof buf, 0);
      if (n <= 0) break;
      received.append(buf, static_cast<size_t>(n));
    }
  });
  EXPECT_TRUE(port.Write(block.data(), block.size()));
  reader.join();
  EXPECT_TRUE(received == block);
  // Tx grows by the bytes really sent, 4194304 here, however many sends the block took.
  EXPECT_EQ(DeviceList[0].Tx, block.size());
}

TEST_F(SocketPorts, ConcurrentWritersNeverInterleaveABlock) {
  commtest::ClientPortPair pair;
  ASSERT_TRUE(pair.Open());
  pair.port.SetRxTimeout(20000);
  ASSERT_TRUE(pair.port.StartRxThread());  // the socket is non-blocking from here: sends come short
  constexpr size_t kBlock = 4 * 1024 * 1024;
  constexpr int kWriters = 4, kBlocks = 3;
  std::string received;
  std::thread reader([&] {
    char buf[65536];
    while (received.size() < kBlock * kWriters * kBlocks) {
      const ssize_t n = recv(pair.peer, buf, sizeof buf, 0);
      if (n <= 0) break;
      received.append(buf, static_cast<size_t>(n));
    }
  });
  std::vector<std::thread> writers;
  std::atomic<int> failures{0};
  for (int w = 0; w < kWriters; ++w) {
    // The writer's number is captured by value because the loop changes it while the threads
    // start; the rest may go by reference, since the threads are joined before those locals end.
    writers.emplace_back([&, w] {
      const std::string block(kBlock, static_cast<char>('A' + w));
      for (int b = 0; b < kBlocks; ++b)
        if (!pair.port.Write(block.data(), block.size())) failures++;
    });
  }
  // The reader stops by itself after 4 * 3 blocks of 4 MiB, 48 MiB in all, so it is joined after
  // the writers.
  for (auto& t : writers) t.join();
  reader.join();
  // Wake the receive thread out of its long wait so that it can stop.
  pair.port.SetRxTimeout(10);
  commtest::SendAll(pair.peer, "\n");
  EXPECT_EQ(failures, 0);
  // The check by block offsets below makes sense only if nothing is missing, so a wrong size ends
  // the test here.
  ASSERT_EQ(received.size(), kBlock * kWriters * kBlocks);
  // Every block-aligned stretch holds one writer's letter only.
  for (size_t at = 0; at < received.size(); at += kBlock) {
    // Looks for the first byte that differs from the block's first letter. In an intact block that
    // is at + kBlock or later, or npos, the largest value, when none follows; a foreign byte at
    // offset 100 of the first block would give 100 and fail.
    EXPECT_GE(received.find_first_not_of(received[at], at), at + kBlock) << "block at " << at;
  }
}

TEST_F(SocketPorts, TcpServerServesOneClientAfterAnother) {
  RecordOnSlot(0);
  TCPServerPort port(0, "TCPServer");
  ASSERT_TRUE(port.Initialize());
  ASSERT_NE(port.BoundPort(), 0);
  ASSERT_TRUE(port.StartRxThread());

  // The second round shows that the port goes back to accepting after its client has left, without
  // being opened again.
  for (int round = 0; round < 2; ++round) {
    const int client = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = commtest::Loopback(port.BoundPort());
    ASSERT_EQ(connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // The round number makes the mark unique, so the wait in round 1 cannot be met by the line of
    // round 0.
    const std::string line = "$ROUND" + std::to_string(round) + "\r\n";
    ASSERT_TRUE(commtest::SendAll(client, kLines + line));
    ASSERT_TRUE(commtest::Recorded().WaitForLine("$ROUND" + std::to_string(round) + "\n"));
    ::close(client);
  }
  // Each round leaves the three expected lines and its own mark: 2 * (3 + 1) = 8.
  EXPECT_EQ(commtest::Recorded().Snapshot().size(), 2 * (kExpected.size() + 1));
  EXPECT_TRUE(port.Close());
  // Close also gives up the listening socket, and BoundPort then reports 0.
  EXPECT_EQ(port.BoundPort(), 0);
}

TEST_F(SocketPorts, UdpServerAnswersTheLastSender) {
  // Before any datagram the reply goes to the built-in peer.
  const int fallback = commtest::BoundSocket(SOCK_DGRAM);
  char savedAddress[16];
  // The default peer is global and outlives this test, so address and port are kept here and put
  // back at the end.
  memcpy(savedAddress, UDPDefaultPeerAddress, sizeof savedAddress);
  const unsigned short savedPort = UDPDefaultPeerPort;
  snprintf(UDPDefaultPeerAddress, sizeof UDPDefaultPeerAddress, "127.0.0.1");
  UDPDefaultPeerPort = commtest::BoundPortOf(fallback);

  RecordOnSlot(0);
  UDPServerPort port(0, "UDPServer");
  ASSERT_TRUE(port.Initialize());
  ASSERT_NE(port.BoundPort(), 0);
  ASSERT_TRUE(port.StartRxThread());
  // Nobody has sent to the port yet, so this write can only go to the default peer, which the test
  // has pointed at its own socket.
  ASSERT_TRUE(port.WriteString("$FIRST*00\r\n"));
  EXPECT_EQ(commtest::ReceiveSome(fallback, 64), "$FIRST*00\r\n");

  const int sender = commtest::BoundSocket(SOCK_DGRAM);
  sockaddr_in to = commtest::Loopback(port.BoundPort());
  // One datagram carries several lines; it is split like a stream and the 4 character line is
  // dropped, leaving two.
  const std::string datagram = "abcd\r\nabcde\r\n$UDP01\r\n";
  ASSERT_EQ(sendto(sender, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
            static_cast<ssize_t>(datagram.size()));
  // The wait also orders the reply: once the line is recorded the datagram has been read, so the
  // port can know its sender. A write before that could still go to the default peer.
  ASSERT_TRUE(commtest::Recorded().WaitForLine("$UDP01\n"));
  EXPECT_EQ(commtest::Recorded().Snapshot(), (std::vector<std::string>{"abcde\n", "$UDP01\n"}));

  ASSERT_TRUE(port.WriteString("$REPLY*00\r\n"));
  EXPECT_EQ(commtest::ReceiveSome(sender, 64), "$REPLY*00\r\n");
  EXPECT_TRUE(port.Close());
  // UDP has no connection to lose, yet a closed port must refuse the write and not fall back to an
  // earlier peer.
  EXPECT_FALSE(port.WriteString("$GONE*00\r\n"));

  memcpy(UDPDefaultPeerAddress, savedAddress, sizeof savedAddress);
  UDPDefaultPeerPort = savedPort;
  ::close(sender);
  ::close(fallback);
}

}  // namespace
