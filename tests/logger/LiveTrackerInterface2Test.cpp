// Interface 2: the user number for a token, delta-coded batches and the end
// of the track at a local server standing in for the service's track host.
#include "LiveTrackerTestSupport.h"
#include "core/PasswordStore.h"
#include "ui/Message.h"

namespace {

using livetest::HttpAnswer;
using livetest::HttpPeer;
using livetest::LiveTrackerTest;
using livetest::RawPeer;
using livetest::Script;
using livetest::Segments;

// Two points made from the same arguments compare equal, which the queue comparisons below rely
// on; the points within one test differ by time and latitude.
livetracker_point_t Point(unsigned long t, double lat, bool flying = true) {
  livetracker_point_t p;
  p.unix_timestamp = t;
  p.flying = flying ? 1 : 0;
  p.latitude = lat;
  p.longitude = 6.0;
  p.alt = 1000;
  p.ground_speed = 12;
  p.course_over_ground = 90;
  return p;
}

class Interface2 : public LiveTrackerTest {
protected:
  // Fills the session state by hand, so that a test can call the packet functions directly,
  // without LiveTrackerInit and its threads.
  void UseTrackHost(int port) {
    CopyTruncateString(LiveTrackerTrackHost, "127.0.0.1");
    LiveTrackerTrackPort = port;
    livetracker::sid = 123456789;
    livetracker::userid = 77;
    // The token is made over the decimal text of the session number, so these digits must match
    // the sid set above.
    livetracker::pwt = passwordToken("pw", "123456789");
    // The space and the slash would break a request path if they went out as they are.
    CopyTruncateString(livetracker::_username, sizeof livetracker::_username, "jo doe/x");
    CopyTruncateString(livetracker::_password, sizeof livetracker::_password, "pw");
  }
  static void Queue(std::initializer_list<livetracker_point_t> points) {
    // The sender and the peer callbacks work on the same global queue from other threads, so it is
    // replaced under its mutex.
    ScopeLock lock(livetracker::_t_mutex);
    livetracker::_t_points.assign(points.begin(), points.end());
  }
  void TearDown() override {
    LiveTrackerTest::TearDown();
    // The queue is global and outlives the fixture, so points left here would show up in the next
    // test.
    Queue({});
  }
  // Polls for about a second at least (200 waits of 5 ms). A request is recorded at the peer
  // before the sender has handled its answer, so the queue length may lag behind.
  static bool QueueBecomes(size_t n) {
    for (int i = 0; i < 200; ++i) {
      if (livetracker::QueueLength() == n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
};

TEST_F(Interface2, AFlightGetsAUserNumberSendsBatchesAndEndsTheTrack) {
  StoreApplicationEntry();
  HttpPeer peer([](const std::string& path) {
    if (path.find("/getUserID/") != std::string::npos) return HttpPeer::Answer{200, "0;OK\n77\n"};
    return HttpPeer::Answer{200, "0;OK"};
  });
  // The configured server selects interface 2, while the track host and port set next lead the
  // requests to the local peer.
  CopyTruncateString(LiveTrackersrv_Config, LiveTrackerWebHost);
  CopyTruncateString(LiveTrackerTrackHost, "127.0.0.1");
  LiveTrackerTrackPort = peer.port();
  CopyTruncateString(LiveTrackerusr_Config, "jo doe/x");
  CopyTruncateString(LiveTrackerpwd_Config, "Secret pw");
  LiveTrackerInterval = 5;
  LiveTrackerInit();
  ASSERT_NE(RuntimeLog().find(". LiveTracker API V2 will use server www.livetrack24.com if available."),
            std::string::npos);

  NMEA_INFO basic;
  DERIVED_INFO calculated;
  // One fix per second over the half-open range from..to, so feed(0, 15) ends with second 14 and
  // the next call can begin at 15.
  auto feed = [&](int from, int to, bool flying) {
    for (int s = from; s < to; ++s) {
      Fix(basic, calculated, 2024, 5, 17, 10, 0, s, 45.5, 6.0, flying);
      LiveTrackerUpdate(basic, calculated);
    }
  };
  feed(0, 15, true);  // three points, 5 s apart
  auto isTrack = [](const livetest::Request& r) { return r.path().find("/api/d/lt/track/") == 0; };
  ASSERT_TRUE(peer.recorder().WaitUntil(isTrack));
  EXPECT_TRUE(QueueBecomes(1));  // the newest heads the next batch

  feed(15, 25, false);  // landed
  auto isEnd = [](const livetest::Request& r) { return r.path().find("/api/t/lt/trackEnd/") == 0; };
  ASSERT_TRUE(peer.recorder().WaitUntil(isEnd));
  EXPECT_TRUE(QueueBecomes(0));  // back on the ground, the rest is dropped
  LiveTrackerShutdown();

  const std::vector<std::string> paths = peer.paths();
  // The test doesn't choose the session number, so the expected paths are built from the one the
  // run used.
  const std::string sid = std::to_string(livetracker::sid);
  const std::string pwt = passwordToken("Secret pw", sid.c_str());
  EXPECT_EQ(livetracker::pwt, pwt);
  ASSERT_GE(paths.size(), 3u);
  // The user number is asked for with a token made over "0" instead of the session number. The
  // encoded slash keeps the user name in one path segment.
  EXPECT_EQ(Segments(paths[0]),
            (std::vector<std::string>{"api", "t", "lt", "getUserID", "k7Tmq", "1.0",
                                      "ZEVARO", "0", "0", passwordToken("Secret pw", "0"), "jo%20doe%2Fx"}));

  // The first batch: the three points, every field a delta-coded list.
  const std::string t0 = intToGBase64(1715940000);
  // Positions are in thousandths of a minute: 45.5 degrees gives 45 * 60000 + 30000 = 2730000, and
  // 6 degrees gives 360000. Segment 12 is the packet number, here 1.
  EXPECT_EQ(Segments(paths[1]),
            (std::vector<std::string>{"api", "d", "lt", "track", "k7Tmq", "6", "1s0", sid, "77", pwt, "9", "0", "1",
                                      t0 + "$25", intToGBase64(45 * 60000 + 30000) + "*2", intToGBase64(360000) + "*2",
                                      "fE*2", "H*2", "1q*2", "ZEVARO"}));
  // Batches count up; each begins with the point the last one left.
  unsigned expectedPacket = 1;
  for (const std::string& p : paths) {
    if (p.find("/api/d/lt/track/") != 0) continue;
    EXPECT_EQ(Segments(p)[12], std::to_string(expectedPacket++)) << p;
  }
  const std::vector<std::string> end = Segments(paths.back());
  // The end of the track takes the number after the last batch: with batches 1 and 2 it carries 3.
  EXPECT_EQ(end, (std::vector<std::string>{"api", "t", "lt", "trackEnd", "k7Tmq", "1.0", "ZEVARO", sid, "77", pwt, "0",
                                           "99", std::to_string(expectedPacket), "0", "0"}));
  EXPECT_NE(RuntimeLog().find(". Livetracker TRACKER  SendEndOfTrackPacket2 .1 ..."), std::string::npos);
}

TEST_F(Interface2, AfterABatchOnlyThePointsStillQueuedAsSentGo) {
  const livetracker_point_t a = Point(100, 45.0), b = Point(105, 45.1), c = Point(110, 45.2), d = Point(115, 45.3);
  // The callback takes the queue's mutex while the sender waits for the answer, so the sender must
  // not hold it during the request; otherwise both would wait for each other.
  RawPeer peer([&](const livetest::Request&) {
    // Meanwhile the calculation thread drops the oldest and adds a point.
    ScopeLock lock(livetracker::_t_mutex);
    livetracker::_t_points.pop_front();
    livetracker::_t_points.push_back(d);
    // Text after the first line doesn't spoil the acceptance.
    return Script{HttpAnswer("0;OK\nmore")};
  });
  UseTrackHost(peer.port());
  Queue({a, b, c});
  unsigned packet = 4;
  EXPECT_TRUE(SendGPSPointPacket2(&packet));
  EXPECT_EQ(packet, 5u);
  // The batch held a, b and c, and the queue is b, c, d when the answer comes. So b goes, c stays
  // to head the next batch, and d has not been sent yet.
  EXPECT_EQ(livetracker::QueuedPoints(), (std::vector<livetracker_point_t>{c, d}));
  ASSERT_EQ(peer.requests().size(), 1u);
  // The request carries the counter plus one, and the caller's counter moves from 4 to 5 once the
  // batch is accepted.
  EXPECT_EQ(Segments(peer.requests()[0].path())[12], "5");
}

// The newest point sent is kept as the start of the next batch, so a batch of one leaves the queue
// as it was although the packet number advances.
TEST_F(Interface2, OneQueuedPointStaysAfterAnAcceptedBatch) {
  const livetracker_point_t a = Point(100, 45.0);
  RawPeer peer([](const livetest::Request&) { return Script{HttpAnswer("0;OK")}; });
  UseTrackHost(peer.port());
  Queue({a});
  unsigned packet = 0;
  EXPECT_TRUE(SendGPSPointPacket2(&packet));
  EXPECT_EQ(packet, 1u);
  EXPECT_EQ(livetracker::QueuedPoints(), (std::vector<livetracker_point_t>{a}));
}

// A refusal returns false and a failed exchange true, so true does not mean accepted. In both
// cases the points and the packet number stay, and the same batch can be sent again.
TEST_F(Interface2, UnansweredBatchesStayAndRefusedOnesToo) {
  struct Case {
    Script script;
    bool result;
  } cases[] = {
      {Script{HttpAnswer("1;ERR")}, false},
      {Script{HttpAnswer("0;OK", "404 Not Found")}, true},  // no answer
      {Script{"", 0, true}, true},                         // no answer in time
  };
  // Shortens the wait of the silent case to a tenth of a second.
  LiveTrackerTimes.receiveMS = 100;
  for (const Case& c : cases) {
    RawPeer peer([&](const livetest::Request&) { return c.script; });
    UseTrackHost(peer.port());
    Queue({Point(100, 45.0), Point(105, 45.1)});
    unsigned packet = 0;
    EXPECT_EQ(SendGPSPointPacket2(&packet), c.result);
    EXPECT_EQ(packet, 0u);
    EXPECT_EQ(livetracker::QueueLength(), 2u);
  }
  Queue({});
  unsigned packet = 0;
  EXPECT_FALSE(SendGPSPointPacket2(&packet));  // nothing to send
}

TEST_F(Interface2, ABatchTakesTheOldestPointsThatFitItsPath) {
  // Nothing connects here; the call supplies the session number, user number and token that go
  // into the path.
  UseTrackHost(80);
  std::vector<livetracker_point_t> points;
  unsigned x = 12345;  // a fixed pseudo-random flight: little to compress
  // Unsigned arithmetic wraps, so the sequence is the same on each run. The division drops the low
  // 16 bits, and the result lies in 0..n-1.
  auto next = [&x](unsigned n) { return (x = x * 1103515245u + 12345u) / 65536u % n; };
  // 361 points are what the queue holds at an interval of 5: 1800 s / 5 + 1.
  for (int i = 0; i < 361; ++i) {
    livetracker_point_t p = Point(1715940000UL + 5UL * i, 45 + 0.0001 * next(1000), true);
    p.longitude = 6 + 0.0001 * next(1000);
    p.alt = 500 + next(1700);
    p.ground_speed = next(40);
    p.course_over_ground = next(360);
    points.push_back(p);
  }
  size_t taken = 0;
  const std::string path = PointsPath2(points, 0, &taken);
  EXPECT_GT(taken, 20u);
  EXPECT_LT(taken, points.size());
  EXPECT_LT(path.size(), 4096u);
  // rfind with position 0 tests for a prefix: the list of times has to begin with the first
  // point's time.
  EXPECT_EQ(Segments(path)[13].rfind(intToGBase64(1715940000), 0), 0u);  // from the oldest on
  size_t more = 0;
  // This shrinks the list, since taken is below 361. With a single point left over, the path must
  // be no shorter than the one built from the long queue.
  points.resize(taken + 1);
  EXPECT_GE(PointsPath2(points, 0, &more).size(), path.size());
}

TEST_F(Interface2, UserNumberAndEndOfTrackAnswers) {
  // The number counts if the status is 200, the first line is 0;OK and the second line is a number
  // that fits an int; 99999999999 does not. Failures give -1.
  struct UserCase {
    std::string answer;
    int expected;
  } users[] = {
      {HttpAnswer("0;OK\n77"), 77},
      {HttpAnswer("0;OK\r\n77\r\n"), 77},
      {HttpAnswer("0;OK\n77\nmore"), 77},
      {HttpAnswer("1;ERR\n77"), -1},
      {HttpAnswer("0;OK"), -1},
      {HttpAnswer("0;OK\nabc"), -1},
      {HttpAnswer("0;OK\n99999999999"), -1},
      {HttpAnswer("0;OK\n77", "500 Error"), -1},
  };
  for (const UserCase& c : users) {
    RawPeer peer([&](const livetest::Request&) { return Script{c.answer}; });
    UseTrackHost(peer.port());
    EXPECT_EQ(GetUserIDFromServer2(), c.expected) << c.answer;
  }
  // False is kept for a refusal that really arrived.
  struct EndCase {
    Script script;
    bool expected;
  } ends[] = {
      {Script{HttpAnswer("0;OK")}, true},
      {Script{HttpAnswer("0;OK\nbye")}, true},
      {Script{HttpAnswer("2;NO")}, false},
      {Script{"", 0, true}, true},  // no answer counts as done
  };
  LiveTrackerTimes.receiveMS = 100;
  for (const EndCase& c : ends) {
    RawPeer peer([&](const livetest::Request&) { return c.script; });
    UseTrackHost(peer.port());
    unsigned packet = 3;
    EXPECT_EQ(SendEndOfTrackPacket2(&packet), c.expected) << c.script.bytes;
    // Unlike a batch, the end packet leaves the caller's counter alone: the request carries 4, the
    // variable stays 3.
    EXPECT_EQ(packet, 3u);
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(Segments(peer.requests()[0].path())[12], "4");
  }
}

TEST_F(Interface2, WithoutTheStoreEntryNeitherInterface2NorTheRadarStarts) {
  CopyTruncateString(LiveTrackersrv_Config, LiveTrackerWebHost);
  LiveTrackerInterval = 5;
  LiveTrackerRadar_config = true;
  // An entry is stored, but its question has hyphens and spaces. It counts as no entry at all,
  // down to the empty secret checked at the end.
  StoreApplicationEntry("not-letters-only question");
  // Emptied first, so that the count below covers what LiveTrackerInit itself reports.
  Message::Clear();
  LiveTrackerInit();
  EXPECT_EQ(Message::Waiting().size(), 1u) << "the pilot is told, once, not only the log";
  Message::Clear();
  const std::string log = RuntimeLog();
  EXPECT_NE(log.find(". LiveTracker API V2 needs the service's entry in the secret store: not started."),
            std::string::npos);
  EXPECT_NE(log.find(". LiveTracker Radar needs the service's entry in the secret store: not started."),
            std::string::npos);
  EXPECT_EQ(log.find("Radar Enabled"), std::string::npos);
  EXPECT_TRUE(livetracker::g_appSecret.empty());
}

// What the pilot is told about: what needs the secret and finds none.
TEST_F(Interface2, OnlyWhatNeedsTheSecretAndLacksItIsReported) {
  struct Case {
    const char* server;
    int interval;
    bool radar, entry, lacks;
  } cases[] = {
      {LiveTrackerWebHost, 5, false, false, true},       // interface 2
      {"WWW.LIVETRACK24.COM", 5, false, false, true},    // the host in capitals
      {LiveTrackerWebHost, 5, false, true, false},       // with the secret
      {"tracker.example.org", 5, false, false, false},   // interface 1 needs none
      {"tracker.example.org", 0, true, false, true},     // the radar always does
      {LiveTrackerWebHost, 0, false, false, false},      // tracking off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.server << " " << c.interval << " " << c.radar << " " << c.entry);
    // The rows share one store, so each sets its own state. Without the reset, the entry of the
    // third row would still be there for the radar row, which expects it to be lacking.
    if (c.entry) StoreApplicationEntry();
    else ASSERT_TRUE(PasswordStoreSet(LIVETRACKER_APP_ENTRY, ""));
    EXPECT_EQ(LiveTrackerLacksServiceSecret(c.server, c.interval, c.radar), c.lacks);
  }
}

}  // namespace
