// Interface 1: a replayed flight's requests at a local HTTP server, and the
// answers that count as success.
#include <cmath>
#include <fstream>
#include <map>

#include "LiveTrackerTestSupport.h"

namespace {

using livetest::HttpAnswer;
using livetest::HttpPeer;
using livetest::LiveTrackerTest;
using livetest::Query;
using livetest::RawPeer;
using livetest::Script;

// Latitude and longitude are signed degrees, with south and west negative.
struct IgcFix {
  int h, m, s;
  double lat, lon, alt;
  double speed = 0;  // m/s from the previous fix
  bool flying = false;
};

// The B records of a file, flying from the first to the last fix reached at
// 5 m/s or more (the take-off and landing detection stands in).
std::vector<IgcFix> ReadFlight(const std::string& path) {
  std::vector<IgcFix> fixes;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // The last field read covers offsets 30 to 34, so a usable record has at least 35 characters.
    if (line.size() < 35 || line[0] != 'B') continue;
    IgcFix f{};
    f.h = std::stoi(line.substr(1, 2));
    f.m = std::stoi(line.substr(3, 2));
    f.s = std::stoi(line.substr(5, 2));
    // The five digits are thousandths of a minute, and a degree has 60000 of them: 4630000N gives
    // 46 + 30000 / 60000 = 46.5.
    f.lat = std::stoi(line.substr(7, 2)) + std::stoi(line.substr(9, 5)) / 60000.0;
    if (line[14] == 'S') f.lat = -f.lat;
    f.lon = std::stoi(line.substr(15, 3)) + std::stoi(line.substr(18, 5)) / 60000.0;
    if (line[23] == 'W') f.lon = -f.lon;
    // The second altitude of the record. The one at offsets 25 to 29 is passed over.
    f.alt = std::stoi(line.substr(30, 5));
    fixes.push_back(f);
  }
  for (size_t i = 1; i < fixes.size(); ++i) {
    // Metres per degree of latitude. A degree of longitude shrinks with the cosine of the
    // latitude, which the next line applies.
    const double dy = (fixes[i].lat - fixes[i - 1].lat) * 111320;
    const double dx = (fixes[i].lon - fixes[i - 1].lon) * 111320 * std::cos(fixes[i].lat * M_PI / 180);
    // The distance is taken as the speed without dividing by time, which holds for fixes one
    // second apart.
    fixes[i].speed = std::hypot(dx, dy);
  }
  // With no fast fix, first stays at the size and the marking loop below does not run. For an
  // empty file both are 0, and the check against the size stops the loop.
  size_t first = fixes.size(), last = 0;
  for (size_t i = 0; i < fixes.size(); ++i) {
    if (fixes[i].speed >= 5) {
      first = std::min(first, i);
      last = i;
    }
  }
  // Slow fixes between the first and the last fast one count as flying too, so a slow turn does
  // not split the flight.
  for (size_t i = first; i <= last && i < fixes.size(); ++i) fixes[i].flying = true;
  return fixes;
}

class Interface1 : public LiveTrackerTest {
protected:
  // The working copies, for calling single requests.
  static void UseServer(int port) {
    // Writes the tracker's own working values directly, without LiveTrackerInit, so the request
    // functions can be called one at a time from the test and their results checked.
    CopyTruncateString(livetracker::_server_name, sizeof livetracker::_server_name, "127.0.0.1");
    livetracker::_server_port = port;
    CopyTruncateString(livetracker::_username, sizeof livetracker::_username, "ZEVARO");
    CopyTruncateString(livetracker::_password, sizeof livetracker::_password, "pw");
    CopyTruncateString(livetracker::_aircraft_type, sizeof livetracker::_aircraft_type, "Mojo 5");
    livetracker::_aircraft_category = umGlider;
    livetracker::_simulator = false;
    livetracker::_interval = 5;
  }
};

TEST_F(Interface1, AReplayedFlightLogsInOpensSendsAndCloses) {
  ZV_REQUIRE_SHARED_DATA(igc, "igc/igcparser__20241007TZN.igc");
  const std::vector<IgcFix> flight = ReadFlight(igc);
  // The recording must start and end on the ground. Otherwise the take-off or the landing would be
  // missing, and with it the closing request awaited below.
  ASSERT_GT(flight.size(), 100u);
  ASSERT_FALSE(flight.front().flying);
  ASSERT_FALSE(flight.back().flying);

  // The login needs a number as its answer and the track requests need OK.
  HttpPeer peer([](const std::string& path) {
    return HttpPeer::Answer{200, path.rfind("/client.php", 0) == 0 ? "4711" : "OK"};
  });
  LiveTrackerport_Config = peer.port();
  LiveTrackerInterval = 5;
  AircraftCategory = umParaglider;
  // The space and the slash show that the password is encoded: it must arrive as p+w%2F1.
  CopyTruncateString(LiveTrackerpwd_Config, "p w/1");
  LiveTrackerInit();

  std::map<unsigned long, IgcFix> byTime;
  NMEA_INFO basic;
  DERIVED_INFO calculated;
  for (const IgcFix& f : flight) {
    Fix(basic, calculated, 2024, 10, 7, f.h, f.m, f.s, f.lat, f.lon, f.flying);
    // Set after Fix and before the update, so that each point carries the recorded speed and
    // altitude.
    basic.Speed = f.speed;
    calculated.NavAltitude = f.alt;
    LiveTrackerUpdate(basic, calculated);
    // Keyed by Unix time, the form in which a point's tm arrives. 10:00:00 adds 36000 seconds and
    // gives 1728295200.
    byTime[1728259200UL + f.h * 3600 + f.m * 60 + f.s] = f;  // 2024-10-07 00:00 UTC
  }
  // Waits for the closing request before shutting down, as the points are queued and sent while
  // the replay runs on.
  ASSERT_TRUE(peer.recorder().WaitUntil([](const livetest::Request& r) { return Query(r.path(), "leolive") == "3"; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // nothing may follow the close
  LiveTrackerShutdown();

  const std::vector<std::string> paths = peer.paths();
  ASSERT_GE(paths.size(), 15u);  // about 90 s of flight at 5 s
  for (const livetest::Request& r : peer.requests()) {
    EXPECT_EQ(r.line.substr(0, 4), "GET ");
    // The last nine characters are the space and HTTP/1.0.
    EXPECT_EQ(r.line.substr(r.line.size() - 9), " HTTP/1.0");
  }
  EXPECT_EQ(paths[0], "/client.php?op=login&user=ZEVARO&pass=p+w%2F1");

  const std::string& open = paths[1];
  EXPECT_EQ(open.rfind("/track.php?leolive=2&sid=", 0), 0u) << open;
  const unsigned long sid = std::stoul(Query(open, "sid"));
  // The low 24 bits of the session number carry the user number from the login and the top bit is
  // set. The bits between are left unchecked.
  EXPECT_EQ(sid & 0xFFFFFFu, 4711u);
  EXPECT_NE(sid & 0x80000000u, 0u);
  const std::pair<const char*, const char*> openValues[] = {
      {"pid", "1"},       {"client", "ZEVARO"}, {"v", "61s0"},   {"user", "ZEVARO"},    {"pass", "p+w%2F1"},
      {"phone", "PDA"},   {"gps", "GENERIC"},   {"trk1", "5"},   {"vtype", "1"},        {"vname", "Mojo+5"}};
  for (const auto& [key, value] : openValues) EXPECT_EQ(Query(open, key), value) << key;

  // Points: every queued point after the opening one, in order, 5 s apart,
  // the last of them the first on the ground.
  unsigned pid = 2;
  unsigned long previous = 0;
  // Skips the login and the opening request at the front and the closing one at the end.
  for (size_t i = 2; i + 1 < paths.size(); ++i, ++pid) {
    const std::string& p = paths[i];
    ASSERT_EQ(Query(p, "leolive"), "4") << p;
    EXPECT_EQ(std::stoul(Query(p, "sid")), sid);
    EXPECT_EQ(Query(p, "pid"), std::to_string(pid));
    const unsigned long tm = std::stoul(Query(p, "tm"));
    // Zero means that there is no earlier point to measure the 5 seconds from.
    if (previous != 0) {
      EXPECT_EQ(tm, previous + 5) << p;
    }
    previous = tm;
    ASSERT_EQ(byTime.count(tm), 1u) << p;
    const IgcFix& f = byTime[tm];
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.5f", f.lat);
    EXPECT_EQ(Query(p, "lat"), expected);
    std::snprintf(expected, sizeof expected, "%.5f", f.lon);
    EXPECT_EQ(Query(p, "lon"), expected);
    // The altitude is cut to whole metres by the cast, not rounded.
    EXPECT_EQ(Query(p, "alt"), std::to_string(static_cast<int>(f.alt)));
    EXPECT_EQ(Query(p, "cog"), "90");
    // True for every point but the last. With 20 requests the points are 2 to 18. At 18 the test
    // 20 < 20 fails, so that fix must be on the ground.
    EXPECT_EQ(f.flying, i + 2 < paths.size()) << p;
  }
  // After the loop pid is one past the last point, which is the number the closing request takes.
  EXPECT_EQ(paths.back(), "/track.php?leolive=3&sid=" + std::to_string(sid) + "&pid=" + std::to_string(pid) + "&prid=0");

  const std::string log = RuntimeLog();
  EXPECT_NE(log.find(". LiveTracker API V1 will use server 127.0.0.1 if available."), std::string::npos);
  EXPECT_NE(log.find(". Livetracker new track started."), std::string::npos);
  // The logged number is one above the closing request's: a close numbered 19 is reported as 20.
  EXPECT_NE(log.find(". Livetracker track finished, sent " + std::to_string(pid + 1) + " points."), std::string::npos);
  EXPECT_NE(log.find(". LiveTracker closed."), std::string::npos);
}

TEST_F(Interface1, APointsEveryFixFlyingSettingSendsGroundPointsAndNeverCloses) {
  HttpPeer peer([](const std::string& path) {
    return HttpPeer::Answer{200, path.rfind("/client.php", 0) == 0 ? "1" : "OK"};
  });
  LiveTrackerport_Config = peer.port();
  LiveTrackerInterval = 5;
  LiveTrackerStart_config = 1;
  LiveTrackerInit();
  NMEA_INFO basic;
  DERIVED_INFO calculated;
  // Thirty seconds at an interval of 5 give six points, from second 0 to second 25. The first
  // opens the track and five follow.
  for (int s = 0; s < 30; ++s) {
    Fix(basic, calculated, 2024, 5, 17, 10, 0, s, 45.5, 6.0, false);
    LiveTrackerUpdate(basic, calculated);
  }
  ASSERT_TRUE(peer.recorder().WaitFor(7));  // login, open, 5 points
  // Time for a closing request, which would make the count below wrong.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  LiveTrackerShutdown();
  const auto paths = peer.paths();
  ASSERT_EQ(paths.size(), 7u);
  for (size_t i = 2; i < paths.size(); ++i) EXPECT_EQ(Query(paths[i], "leolive"), "4");
}

TEST_F(Interface1, AGliderOnTheGroundSendsNothing) {
  HttpPeer peer([](const std::string&) { return HttpPeer::Answer{200, "OK"}; });
  LiveTrackerport_Config = peer.port();
  LiveTrackerInterval = 5;
  LiveTrackerInit();
  NMEA_INFO basic;
  DERIVED_INFO calculated;
  for (int s = 0; s < 30; ++s) {
    Fix(basic, calculated, 2024, 5, 17, 10, 0, s, 45.5, 6.0, false);
    LiveTrackerUpdate(basic, calculated);
  }
  // Waits at most 100 x 10 ms for the queue to empty. Only then does the absence of requests mean
  // that the points were dropped and not just still waiting.
  for (int i = 0; i < 100 && livetracker::QueueLength() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(livetracker::QueueLength(), 0u);
  LiveTrackerShutdown();
  EXPECT_TRUE(peer.requests().empty());
}

TEST_F(Interface1, TheLoginBodyIsOneNumberInIntRange) {
  // A body that merely begins with a number is refused, and so is one past the range of int:
  // 2147483647 passes and 2147483648 gives -1.
  struct Case {
    std::string answer;
    int expected;
  } cases[] = {
      {HttpAnswer("4711"), 4711},
      {HttpAnswer("4711\r\n"), 4711},
      {HttpAnswer("2147483647"), 2147483647},
      {HttpAnswer("403 Forbidden", "403 Forbidden"), -1},  // an error page is no user 403
      {HttpAnswer("0;OK"), -1},
      {HttpAnswer("2147483648"), -1},
      {HttpAnswer("99999999999999999999"), -1},
      {HttpAnswer(""), -1},
      {HttpAnswer("-5"), -1},
      {HttpAnswer("12abc"), -1},
      {HttpAnswer("1 2"), -1},
  };
  for (const Case& c : cases) {
    RawPeer peer([&](const livetest::Request&) { return Script{c.answer}; });
    // Each peer listens on its own port, so the working values are set again for each case.
    UseServer(peer.port());
    EXPECT_EQ(GetUserIDFromServer(), c.expected) << c.answer;
  }
}

TEST_F(Interface1, OpeningATrackSucceedsOnExactlyOK) {
  struct Case {
    std::string answer;
    bool ok;
  } cases[] = {
      {HttpAnswer("OK"), true},
      {HttpAnswer("OK\r\n"), false},
      {HttpAnswer("ok"), false},
      {HttpAnswer("OK", "500 Internal Server Error"), false},
      {"OK", false},
  };
  for (const Case& c : cases) {
    RawPeer peer([&](const livetest::Request&) { return Script{c.answer}; });
    UseServer(peer.port());
    // Starts from a number that no outcome leaves in place, so the call has to set the counter
    // itself.
    unsigned packet = 77, session = 0;
    EXPECT_EQ(SendStartOfTrackPacket(&packet, &session, 305419896), c.ok) << c.answer;
    // Number 2 is the first point's, as a successful opening used 1. After a refusal the counter
    // stands at 1, ready for another opening.
    EXPECT_EQ(packet, c.ok ? 2u : 1u);
    // 305419896 is 0x12345678, and its low 24 bits, 0x345678, are 3430008.
    EXPECT_EQ(session & 0xFFFFFFu, 3430008u);  // the low 24 bits of the user number
    EXPECT_NE(session & 0x80000000u, 0u);
  }
}

TEST_F(Interface1, EmptyCredentialsLogInEmptyAndOpenWithTheDefault) {
  HttpPeer peer([](const std::string&) { return HttpPeer::Answer{200, "OK"}; });
  UseServer(peer.port());
  livetracker::_username[0] = livetracker::_password[0] = '\0';
  // The result is ignored, because OK is not a user number. Only the request it sends matters
  // here.
  GetUserIDFromServer();
  unsigned packet = 0, session = 0;
  struct Vehicle {
    short category;
    bool simulator;
    const char* vtype;
    const char* gps;
  } vehicles[] = {{umParaglider, false, "1", "GENERIC"},
                  {umCar, false, "17100", "GENERIC"},
                  {umGAaircraft, true, "64", "SIMULATED"},
                  {umGlider, false, "8", "GENERIC"}};
  for (const Vehicle& v : vehicles) {
    livetracker::_aircraft_category = v.category;
    livetracker::_simulator = v.simulator;
    SendStartOfTrackPacket(&packet, &session, 1);
  }
  const auto paths = peer.paths();
  // One login and four openings.
  ASSERT_EQ(paths.size(), 5u);
  EXPECT_EQ(paths[0], "/client.php?op=login&user=&pass=");
  for (size_t i = 0; i < 4; ++i) {
    // The login is request 0, so vehicle i belongs to request i + 1. The default replaces both
    // empty values here, whereas the login sent them empty.
    EXPECT_EQ(Query(paths[i + 1], "user"), "pomar");
    EXPECT_EQ(Query(paths[i + 1], "pass"), "pomar");
    EXPECT_EQ(Query(paths[i + 1], "vtype"), vehicles[i].vtype);
    EXPECT_EQ(Query(paths[i + 1], "gps"), vehicles[i].gps);
  }
}

}  // namespace
