// The HTTP/1.0 transaction against a raw peer on 127.0.0.1: what counts as
// an answer, what of the body is kept, and that every step ends at its bound
// or at a stop.
#include <fcntl.h>
#include <sys/socket.h>

#include "LiveTrackerTestSupport.h"

namespace {

using livetest::HttpAnswer;
using livetest::LiveTrackerTest;
using livetest::MillisecondsSince;
using livetest::RawPeer;
using livetest::Script;

class Transaction : public LiveTrackerTest {};

TEST_F(Transaction, OnlyStatus200IsAnAnswerAndTheBodyKeepsBufferMinusOne) {
  // A length of -1 stands for a failed transaction, while 0 is a valid answer with an empty body.
  struct Case {
    std::string answer;
    size_t buffer;
    int length;
    const char* body;
  } cases[] = {
      {HttpAnswer("OK"), 32, 2, "OK"},
      {"HTTP/1.1 200 OK\r\n\r\n", 32, 0, ""},                  // a head and no body
      {HttpAnswer("OK", "500 Internal Server Error"), 32, -1, ""},
      {HttpAnswer("403 Forbidden", "403 Forbidden"), 32, -1, ""},
      {HttpAnswer("OK", "2000 OK"), 32, -1, ""},
      {"HTTP/1.0 200\r\n\r\nOK", 32, 2, "OK"},                  // no reason phrase
      {"OK", 32, -1, ""},                                      // no head at all
      {"HTTP/1.0 200 OK\r\nX: y\r\n", 32, -1, ""},             // the head never ends
      {"ICY 200 OK\r\n\r\nOK", 32, -1, ""},
      {HttpAnswer(std::string(40, 'b')), 32, 31, "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"},
      {HttpAnswer("ab"), 2, 1, "a"},
      {HttpAnswer("ab"), 1, 0, ""},
  };
  for (const Case& c : cases) {
    // A fresh peer for each case, so that the count of exactly one request below holds.
    RawPeer peer([&](const livetest::Request&) { return Script{c.answer}; });
    // One byte more than the transaction is told about. It must still be 'z' afterwards, which
    // shows that the terminating zero stayed inside the buffer.
    std::vector<char> rx(c.buffer + 1, 'z');
    EXPECT_EQ(DoTransactionToServer("127.0.0.1", peer.port(), "/x?a=1", rx.data(), c.buffer), c.length) << c.answer;
    // After a failure the buffer's content is not part of the contract, so it is not compared.
    if (c.length >= 0) {
      EXPECT_STREQ(rx.data(), c.body) << c.answer;
    }
    EXPECT_EQ(rx[c.buffer], 'z') << "wrote past the buffer: " << c.answer;
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests()[0].line, "GET /x?a=1 HTTP/1.0");
    EXPECT_EQ(peer.requests()[0].host, "127.0.0.1");
  }
}

TEST_F(Transaction, RefusesBadArgumentsWithoutConnecting) {
  RawPeer peer([](const livetest::Request&) { return Script{HttpAnswer("OK")}; });
  char rx[32];
  // A line break in the host name would put a header of its own into the request.
  EXPECT_EQ(DoTransactionToServer("127.0.0.1\r\nX: y", peer.port(), "/x", rx, sizeof rx), -1);
  EXPECT_EQ(DoTransactionToServer("", peer.port(), "/x", rx, sizeof rx), -1);
  EXPECT_EQ(DoTransactionToServer("127.0.0.1", 0, "/x", rx, sizeof rx), -1);
  EXPECT_EQ(DoTransactionToServer("127.0.0.1", 70000, "/x", rx, sizeof rx), -1);
  EXPECT_EQ(DoTransactionToServer("127.0.0.1", peer.port(), "/x HTTP/1.1\r\nX: y", rx, sizeof rx), -1);
  EXPECT_EQ(DoTransactionToServer("127.0.0.1", peer.port(), "x", rx, sizeof rx), -1);
  // A buffer of size 0 has no room even for the terminating zero.
  EXPECT_EQ(DoTransactionToServer("127.0.0.1", peer.port(), "/x", rx, 0), -1);
  EXPECT_EQ(DoTransactionToServer("127.0.0.1", livetest::ClosedPort(), "/x", rx, sizeof rx), -1);
  // Gives a request sent by mistake time to arrive before the list is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(peer.requests().empty());
}

// Each case: how the peer behaves, the bounds, and when the -1 must come.
TEST_F(Transaction, EveryWaitEndsAtItsBound) {
  // The lower limit lies 10 ms under the bound that should fire, to allow for clock rounding. The
  // upper one leaves room for a slow machine. In the first two cases it also lies far below the
  // 4000 ms request bound, so only the silence bound can explain the return.
  struct Case {
    const char* what;
    Script script;
    unsigned receiveMS, requestMS;
    long long atLeastMS, atMostMS;
  } cases[] = {
      {"silent", Script{"", 0, true}, 200, 4000, 190, 900},
      {"head, then silence", Script{"HTTP/1.0 200 OK\r\n\r\nO", 0, false, true}, 200, 4000, 190, 900},
      // a byte every 50 ms never trips the silence bound, only the request's
      {"trickle", Script{HttpAnswer(std::string(200, 'x')), 50}, 200, 400, 390, 1100},
  };
  for (const Case& c : cases) {
    LiveTrackerTimes.receiveMS = c.receiveMS;
    LiveTrackerTimes.requestMS = c.requestMS;
    RawPeer peer([&](const livetest::Request&) { return c.script; });
    char rx[32];
    const auto start = livetest::Clock::now();
    EXPECT_EQ(DoTransactionToServer("127.0.0.1", peer.port(), "/x", rx, sizeof rx), -1) << c.what;
    const long long took = MillisecondsSince(start);
    EXPECT_GE(took, c.atLeastMS) << c.what;
    EXPECT_LT(took, c.atMostMS) << c.what;
  }
}

TEST_F(Transaction, AStopEndsASilentWaitWithinASecond) {
  LiveTrackerTimes = LiveTrackerBounds{};  // the real bounds: 10 s of silence allowed
  RawPeer peer([](const livetest::Request&) { return Script{"", 0, true}; });
  // Waits until the peer has the request, so the stop arrives during the wait for an answer and
  // not while connecting.
  std::thread stopper([&] {
    peer.recorder().WaitFor(1);
    SetLiveTrackerNetStop(true);
  });
  char rx[32];
  const auto start = livetest::Clock::now();
  EXPECT_EQ(DoTransactionToServer("127.0.0.1", peer.port(), "/x", rx, sizeof rx), -1);
  EXPECT_LT(MillisecondsSince(start), 1000);
  // Joined before the flag is cleared. The other way round, the thread could set the stop after
  // the clearing and leave it on.
  stopper.join();
  SetLiveTrackerNetStop(false);
}

// Gives a correct address, but ten times later than the 150 ms allowed below, so only the delay
// can make that transaction fail.
bool SlowResolver(const char*, in_addr* out) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  out->s_addr = htonl(INADDR_LOOPBACK);
  return true;
}

// Leads any name to the local peer, so that no real name lookup is needed.
bool LoopbackResolver(const char*, in_addr* out) {
  out->s_addr = htonl(INADDR_LOOPBACK);
  return true;
}

TEST_F(Transaction, ResolvingIsBoundedAndTheNameGoesToTheHostHeader) {
  RawPeer peer([](const livetest::Request&) { return Script{HttpAnswer("OK")}; });
  char rx[32];
  SetLiveTrackerResolver(LoopbackResolver);
  EXPECT_EQ(DoTransactionToServer("tracker.test", peer.port(), "/x", rx, sizeof rx), 2);
  ASSERT_EQ(peer.requests().size(), 1u);
  EXPECT_EQ(peer.requests()[0].host, "tracker.test");

  SetLiveTrackerResolver(SlowResolver);
  LiveTrackerTimes.resolveMS = 150;
  const auto start = livetest::Clock::now();
  EXPECT_EQ(DoTransactionToServer("tracker.test", peer.port(), "/x", rx, sizeof rx), -1);
  // Far less than the resolver's 1500 ms sleep: the transaction has to return while the lookup is
  // still running.
  EXPECT_LT(MillisecondsSince(start), 700);
}

// A listener whose queue is full drops further handshakes: the connect waits.
TEST_F(Transaction, ConnectingIsBounded) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  // The port stays zero, so the system picks a free one, and getsockname reads it back for the
  // connects.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t len = sizeof sa;
  getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
  std::vector<int> fillers;
  // Nothing accepts these connections, so they fill the queue. The sockets are non-blocking
  // because the connects that find no place would otherwise hold up the test itself.
  for (int i = 0; i < 4; ++i) {
    const int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(f, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    fillers.push_back(f);
  }
  // Lets the handshakes settle, so that the queue is full before the timed connect starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  LiveTrackerTimes.connectMS = 200;
  char rx[32];
  const auto start = livetest::Clock::now();
  EXPECT_EQ(DoTransactionToServer("127.0.0.1", ntohs(sa.sin_port), "/x", rx, sizeof rx), -1);
  EXPECT_LT(MillisecondsSince(start), 900);
  for (int f : fillers) close(f);
  close(listener);
}

TEST_F(Transaction, WriteDataSendsAllOrFailsAtItsBound) {
  int pair[2];
  // Non-blocking ends, so a full socket makes the write report that instead of hanging, and
  // WriteData has to do the waiting under its own bound.
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair), 0);
  const std::string small(1000, 'a');
  EXPECT_EQ(WriteData(pair[0], small.data(), small.size()), 1000);
  LiveTrackerTimes.sendMS = 150;
  const std::string big(16u << 20, 'b');  // more than the socket holds; nobody reads
  const auto start = livetest::Clock::now();
  EXPECT_EQ(WriteData(pair[0], big.data(), big.size()), -1);
  const long long took = MillisecondsSince(start);
  // Failing earlier would mean that it gave up without waiting for room.
  EXPECT_GE(took, 140);
  EXPECT_LT(took, 900);
  close(pair[1]);
  EXPECT_EQ(WriteData(pair[0], small.data(), small.size()), -1);  // the peer is gone: no signal, -1
  close(pair[0]);
}

}  // namespace
