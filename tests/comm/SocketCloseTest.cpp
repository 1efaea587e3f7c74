// Closing a socket port while a write is stalled on a peer that never reads.
#include <sys/ioctl.h>

#include <thread>

#include "comm/CommTestSupport.h"
#include "comm/SocketPort.h"

namespace {

using commtest::CommTest;

class SocketClose : public CommTest {};

// Waits until the bytes queued at the peer stop growing: the writer is
// parked on a full send buffer.
void WaitUntilStalled(int peer) {
  int last = -1;
  for (int quiet = 0, i = 0; quiet < 3 && i < 1000; ++i) {
    usleep(20000);
    int now = 0;
    ioctl(peer, FIONREAD, &now);
    quiet = now == last && now > 0 ? quiet + 1 : 0;
    last = now;
  }
}

TEST_F(SocketClose, StalledWriterNeverWritesToTheNextSocketOfTheSameNumber) {
  commtest::ClientPortPair pair;
  ASSERT_TRUE(pair.Open());
  pair.port.SetRxTimeout(20000);
  ASSERT_TRUE(pair.port.StartRxThread());  // non-blocking from here

  const std::string block(64 * 1024 * 1024, 'W');
  bool written = true;
  std::thread writer([&] { written = pair.port.Write(block.data(), block.size()); });
  WaitUntilStalled(pair.peer);

  // Wake the receive thread out of its long wait, then close under the writer.
  pair.port.SetRxTimeout(10);
  ASSERT_TRUE(commtest::SendAll(pair.peer, "\n"));
  const int listener = commtest::BoundSocket(SOCK_STREAM);
  ASSERT_EQ(listen(listener, 1), 0);
  pair.port.Close();

  // A new connection very likely gets the number the port's socket had.
  const int next = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_in a = commtest::Loopback(commtest::BoundPortOf(listener));
  const int c = connect(next, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ASSERT_TRUE(c == 0 || errno == EINPROGRESS);
  const int accepted = accept(listener, nullptr, nullptr);
  ASSERT_GE(accepted, 0);

  // The old peer drains what it was sent; the writer then ends.
  std::thread drain([&] {
    char buf[65536];
    while (recv(pair.peer, buf, sizeof buf, 0) > 0) {
    }
  });
  writer.join();
  drain.join();
  EXPECT_FALSE(written);

  char byte;
  EXPECT_EQ(recv(accepted, &byte, 1, MSG_DONTWAIT), -1) << "the stalled write went on to another connection";
  ::close(accepted);
  ::close(next);
  ::close(listener);
}

}  // namespace
