// The friends radar against a local peer standing in for the service's API
// host: which friends become traffic, how, and what the service's question,
// token and synchronisation value may be.
#include <fstream>
#include <sstream>

#include "LiveTrackerTestSupport.h"
#include "comm/FlarmInput.h"
#include "comm/NMEAParser.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

using livetest::HttpAnswer;
using livetest::LiveTrackerTest;
using livetest::RawPeer;
using livetest::Script;

// FLARM identifiers have 24 bits and end at 0xFFFFFF, so friend 101 gets 0x1000065 and can't meet
// a real unit.
constexpr long kBase = 0x1000000;      // friends' identifiers lie above FLARM's
constexpr double kNow = 1715940000;    // 2024-05-17 10:00:00 UTC

// The defaults describe a friend that passes all the filters: near, fresh, live and of category 1.
// A test row then changes just the value it is about.
struct FriendJson {
  FriendJson(long id_, double lat_ = 45.51, double lon_ = 6.0, double alt_ = 1200, double sog_ = 36,
             double age_ = 10, int category_ = 1, int live_ = 1, std::string name_ = "anna")
      : id(id_), lat(lat_), lon(lon_), alt(alt_), sog(sog_), age(age_), category(category_), live(live_),
        name(std::move(name_)) {}
  // An entry given as it is.
  static FriendJson Raw(const std::string& text) {
    FriendJson f(0);
    f.extra = text;
    return f;
  }
  long id;
  double lat, lon, alt, sog;
  double age;  // seconds before now
  int category;
  int live;
  std::string name;
  std::string extra;  // replaces the whole entry when set
  std::string Text() const {
    if (!extra.empty()) return extra;
    std::ostringstream o;
    // The default of six digits would write 1715939990 as 1.71594e+09 and lose the age; ten digits
    // keep whole seconds.
    o.precision(10);
    o << "{\"userID\":" << id << ",\"lat\":" << lat << ",\"lon\":" << lon << ",\"alt\":" << alt
      << ",\"sog\":" << sog << ",\"lastTM\":" << (kNow - age) << ",\"category\":" << category
      << ",\"isLiveDB\":" << live << ",\"username\":\"" << name << "\"}";
    return o.str();
  }
};

// The text in more goes in front of the user list and has to bring its own trailing comma.
std::string List(const std::vector<FriendJson>& friends, const std::string& more = "") {
  std::string text = "{" + more + "\"userlist\":[";
  for (size_t i = 0; i < friends.size(); ++i) text += (i ? "," : "") + friends[i].Text();
  return text + "]}";
}

// Gives -1 when no slot has the identifier, so a caller must check the result before using it as
// an index.
int SlotOf(long id) {
  for (int i = 0; i < FLARM_MAX_TRAFFIC; ++i) {
    if (GPS_INFO.FLARM_Traffic[i].ID == id) return i;
  }
  return -1;
}

class Radar : public LiveTrackerTest {
protected:
  void SetUp() override {
    LiveTrackerTest::SetUp();
    // The radar takes the pilot's position and the time from this global, so each test begins with
    // a fresh one.
    GPS_INFO = NMEA_INFO{};
    GPS_INFO.Latitude = 45.5;
    GPS_INFO.Longitude = 6.0;
    GPS_INFO.Altitude = 800;
    GPS_INFO.Year = 2024;
    GPS_INFO.Month = 5;
    GPS_INFO.Day = 17;
    GPS_INFO.Hour = 10;
    // Seconds of the day for 10:00. It has to agree with the hour above and with kNow, or the ages
    // of the friends would be wrong.
    GPS_INFO.Time = 36000;
    LastFlarmCommandTime = 0;
    ZVTargetIndex = -1;
    FLARM_ResetInputState();
    // The selected friend is written to a reserved waypoint, so the list must be long enough to
    // contain it.
    if (WayPointList.size() < NUMRESWP) WayPointList.resize(NUMRESWP);
    // The user and pilot names identify the pilot's own entry in a friends list; the slash in the
    // password shows whether it gets encoded.
    CopyTruncateString(livetracker::_username, sizeof livetracker::_username, "ZEVARO");
    CopyTruncateString(livetracker::_pilotname, sizeof livetracker::_pilotname, "Jo Pilot");
    CopyTruncateString(livetracker::_password, sizeof livetracker::_password, "p/w");
    CopyTruncateString(LiveTrackerApiHost, "127.0.0.1");
  }
  void TearDown() override {
    GPS_INFO = NMEA_INFO{};
    ZVTargetIndex = -1;
    LiveTrackerTest::TearDown();
  }
  // Serves the answers in turn (the last one again when they run out).
  std::unique_ptr<RawPeer> Serve(std::vector<std::string> bodies) {
    // The counter lives in the lambda, hence mutable. With two bodies the third request gets index
    // min(2, 1) = 1. The list must not be empty, as size() - 1 would wrap around.
    auto peer = std::make_unique<RawPeer>([bodies, n = size_t{0}](const livetest::Request&) mutable {
      const std::string& body = bodies[std::min(n++, bodies.size() - 1)];
      return Script{HttpAnswer(body)};
    });
    LiveTrackerApiPort = peer->port();
    // The caller has to keep the peer for as long as it makes requests.
    return peer;
  }
};

TEST_F(Radar, FriendsNearAndFreshOfTheFlyingCategoriesBecomeTraffic) {
  std::vector<FriendJson> friends = {
      {101},                                                // 1.1 km north, 10 s old
      {102, 45.5 + 0.315},                                  // 35 km
      {103, 45.51, 6.0, 1200, 36, 360},                     // 6 minutes old
      {104, 45.51, 6.0, 1200, 36, 10, 3},                   // category 3
      {105, 45.51, 6.0, 1200, 36, 10, 2},
      {106, 45.51, 6.0, 1200, 36, 10, 4},
      {107, 45.51, 6.0, 1200, 36, 10, 8},
      {108, 45.51, 6.0, 1200, 36, 10, 1, 1, "zevaro"},      // the pilot's own entry: user name
      {109, 45.51, 6.0, 1200, 36, 10, 1, 1, "jo pilot"},    // ... or pilot name
      {110, 45.51, 6.0, 1200, 36, 10, 1, 0},                // not live
      FriendJson::Raw("{\"userID\":111,\"lat\":\"45.51\",\"lon\":6,\"alt\":1,\"sog\":1,"
                                    "\"lastTM\":1715939990,\"category\":1,\"isLiveDB\":1,\"username\":\"x\"}"),
      FriendJson::Raw("{\"userID\":112,\"lat\":45.51,\"lon\":6,\"alt\":1,"
                                    "\"lastTM\":1715939990,\"category\":1,\"isLiveDB\":1,\"username\":\"x\"}"),
      {0},                                                  // no user number
      {-4},
      {2147483647},                                         // beyond what a slot's identifier holds
      {113, 45.51, 6.0, 1200, 36, 10, 1, 1, "\xC3\xA9mile-tr\xC3\xA8s-longtemps"},
      {114, 45.51, 6.0, 1200, 36, 10, 1, 1, "\xFF\xFE" "bob"},
      FriendJson::Raw("\"not an object\""),
  };
  const std::string body = List(friends);
  for (const bool packed : {false, true}) {
    // Emptied before each round, as the friends of the plain round would otherwise satisfy the
    // checks of the packed one.
    for (int i = 0; i < FLARM_MAX_TRAFFIC; ++i) GPS_INFO.FLARM_Traffic[i] = FLARM_TRAFFIC{};
    auto peer = Serve({packed ? zvtest::Gzip(body) : body});
    ASSERT_EQ(LiveTrack24_Radar(), 1);
    for (long id : {101, 105, 106, 107, 113, 114}) EXPECT_GE(SlotOf(kBase + id), 0) << id << " packed " << packed;
    for (long id : {102, 103, 104, 108, 109, 110, 111, 112, 0, -4, 2147483647}) {
      EXPECT_LT(SlotOf(kBase + id), 0) << id;
    }
    int taken = 0;
    for (const FLARM_TRAFFIC& t : GPS_INFO.FLARM_Traffic) taken += t.ID > 0;
    // Counts all used slots, so a friend stored under an unexpected identifier is noticed as well.
    EXPECT_EQ(taken, 6);

    const FLARM_TRAFFIC& t = GPS_INFO.FLARM_Traffic[SlotOf(kBase + 101)];
    EXPECT_STREQ(t.Name, "ANNA");
    EXPECT_EQ(t.Status, FLARM_STATUS_LIVE);
    EXPECT_DOUBLE_EQ(t.Latitude, 45.51);
    EXPECT_DOUBLE_EQ(t.Altitude, 1200);
    // 1200 m less the pilot's own 800 m.
    EXPECT_DOUBLE_EQ(t.RelativeAltitude, 400);
    // The service gives km/h and the slot holds m/s: 36 / 3.6 = 10.
    EXPECT_DOUBLE_EQ(t.Speed, 10);
    // The time is that of the friend's position, ten seconds back, and not that of the reply.
    EXPECT_DOUBLE_EQ(t.Time_Fix, 36000 - 10);
    EXPECT_EQ(t.AlarmLevel, 0);
    EXPECT_DOUBLE_EQ(t.RelativeNorth, 2);
    EXPECT_DOUBLE_EQ(t.TrackBearing, 0);
    for (long id : {113, 114}) {
      const char* name = GPS_INFO.FLARM_Traffic[SlotOf(kBase + id)].Name;
      EXPECT_TRUE(ValidateUTF8(name)) << id;
      EXPECT_LE(LengthUTF8(name), 10u);
    }
    // The first letter takes two bytes, so this is nine bytes; the next letter would need bytes 10
    // and 11 and is left out whole. Only the ASCII letters become capitals.
    EXPECT_STREQ(GPS_INFO.FLARM_Traffic[SlotOf(kBase + 113)].Name, "\xC3\xA9MILE-TR");  // whole characters
    // Friends alone make the traffic display available; no FLARM unit has sent anything here.
    EXPECT_TRUE(GPS_INFO.FLARM_Available);
    EXPECT_DOUBLE_EQ(LastFlarmCommandTime, 36000);
    ASSERT_EQ(peer->requests().size(), 1u);
    const std::string path = peer->requests()[0].path();
    // The code of the starting question (openssl, as in the codes test).
    EXPECT_EQ(path, "/api/v2/op/liveList/friends/1/sync/0/gzip/1/ak/k7Tmq/vc/7bfe3703101d7d05e49197cd6629c8a9");
  }
}

TEST_F(Radar, ABodyThatDoesNotInflateIsReadAsItCame) {
  const std::string body = List({{101}});
  // Cutting 12 bytes off this removes the 8-byte gzip trailer and the last 4 bytes of the
  // compressed data.
  const std::string packed = zvtest::Gzip(body);
  struct Case {
    const char* what;
    // The second body is valid JSON of over 8 MiB from a small packet. It must be given up
    // quickly, not unpacked to the end and read.
    std::string body;
  } cases[] = {
      {"truncated", packed.substr(0, packed.size() - 12)},
      {"bomb", zvtest::Gzip("{\"userlist\":[" + std::string(8u << 20, ' ') + "]}")},
      {"one byte", "\x1f"},
  };
  for (const Case& c : cases) {
    auto peer = Serve({c.body});
    const auto start = livetest::Clock::now();
    // Without a readable list the result is 0 and the traffic table gets no friend.
    EXPECT_EQ(LiveTrack24_Radar(), 0) << c.what;
    EXPECT_LT(livetest::MillisecondsSince(start), 2000) << c.what;
    EXPECT_LT(SlotOf(kBase + 101), 0) << c.what;
  }
}

TEST_F(Radar, AFriendSeenAgainShowsItsClimbAndTrack) {
  FriendJson first{201, 45.51, 6.0, 1000, 36, 20};
  FriendJson second{201, 45.52, 6.0, 1020, 36, 10};  // 10 s later, 20 m higher, north
  auto peer = Serve({List({first}), List({second}), List({second})});
  ASSERT_EQ(LiveTrack24_Radar(), 1);
  ASSERT_EQ(LiveTrack24_Radar(), 1);
  const FLARM_TRAFFIC& t = GPS_INFO.FLARM_Traffic[SlotOf(kBase + 201)];
  // 20 m gained between positions 10 s apart is 2 m/s.
  EXPECT_NEAR(t.Average30s, 2.0, 1e-9);
  EXPECT_NEAR(t.TrackBearing, 0, 0.01);
  EXPECT_DOUBLE_EQ(t.Time_Fix, 36000 - 10);
  // The time difference is now zero, so a new climb rate would mean dividing by it; the earlier
  // climb and track have to stay.
  ASSERT_EQ(LiveTrack24_Radar(), 1);  // the same position again: nothing new to tell
  EXPECT_NEAR(t.Average30s, 2.0, 1e-9);
  EXPECT_NEAR(t.TrackBearing, 0, 0.01);
}

TEST_F(Radar, TheSelectedFriendMovesReservedWaypoint3) {
  auto peer = Serve({List({{301}}), List({{301, 45.52, 6.01, 1300}})});
  ASSERT_EQ(LiveTrack24_Radar(), 1);
  // The target is a slot index, not an identifier, so it can be set only after the first pass has
  // given the friend a slot.
  ZVTargetIndex = SlotOf(kBase + 301);
  ASSERT_GE(ZVTargetIndex, 0);
  ASSERT_EQ(LiveTrack24_Radar(), 1);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_FLARMTARGET].Latitude, 45.52);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_FLARMTARGET].Longitude, 6.01);
  EXPECT_DOUBLE_EQ(WayPointList[RESWP_FLARMTARGET].Altitude, 1300);
}

TEST_F(Radar, AFullTrafficTableEndsThePass) {
  // Fills each slot with a live target of the present second, so that none is free or old enough
  // to be replaced.
  for (int i = 0; i < FLARM_MAX_TRAFFIC; ++i) {
    GPS_INFO.FLARM_Traffic[i].ID = 0x100 + i;
    GPS_INFO.FLARM_Traffic[i].Status = FLARM_STATUS_LIVE;
    GPS_INFO.FLARM_Traffic[i].Time_Fix = 36000;
  }
  auto peer = Serve({List({{401}, {402}})});
  // A full table is no failure: the reply was read, so the result is still 1, and the targets keep
  // their slots.
  EXPECT_EQ(LiveTrack24_Radar(), 1);
  EXPECT_LT(SlotOf(kBase + 401), 0);
  EXPECT_EQ(GPS_INFO.FLARM_Traffic[0].ID, 0x100);
}

// A real unit's target keeps its slot when a friend's user number equals its
// identifier.
TEST_F(Radar, AFriendNeverTakesTheSlotOfARealTarget) {
  ZV_REQUIRE_SHARED_DATA(capture, "flarm/serial_log_contact_B88965.txt");
  NMEAParser parser;
  std::ifstream in(capture);
  std::string line;
  int lines = 0;
  while (std::getline(in, line) && lines < 40) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    // The line ends are stripped and a single newline added, so captures with either kind of line
    // end reach the parser alike.
    parser.ParseNMEAString_Internal((line + "\n").c_str(), &GPS_INFO);
    ++lines;
  }
  const int real = SlotOf(0xB88965);
  ASSERT_GE(real, 0);
  // A copy, not a reference, since the slot itself may change during the radar pass.
  const FLARM_TRAFFIC before = GPS_INFO.FLARM_Traffic[real];
  ASSERT_GE(GPS_INFO.Year, 2024);

  // The capture brings its own date and time, so the friend's age must be measured against that
  // clock and not against kNow.
  struct tm date{};
  date.tm_year = GPS_INFO.Year - 1900;
  date.tm_mon = GPS_INFO.Month - 1;
  date.tm_mday = GPS_INFO.Day;
  date.tm_hour = GPS_INFO.Hour;
  date.tm_min = GPS_INFO.Minute;
  date.tm_sec = GPS_INFO.Second;
  FriendJson f{0xB88965, GPS_INFO.Latitude + 0.01, GPS_INFO.Longitude, 500, 20};
  // Text() writes kNow - age. With T as the capture's time this gives kNow - 5 + T - kNow = T - 5.
  f.age = 5 - (static_cast<double>(mkgmtime(&date)) - kNow);  // five seconds before the capture's time
  auto peer = Serve({List({f})});
  ASSERT_EQ(LiveTrack24_Radar(), 1);

  const FLARM_TRAFFIC& after = GPS_INFO.FLARM_Traffic[real];
  EXPECT_EQ(after.ID, 0xB88965);
  EXPECT_DOUBLE_EQ(after.Latitude, before.Latitude);
  EXPECT_DOUBLE_EQ(after.Altitude, before.Altitude);
  EXPECT_STREQ(after.Name, before.Name);
  const int friendSlot = SlotOf(kBase + 0xB88965);
  ASSERT_GE(friendSlot, 0);
  // The same number is now in the table twice, as 0xB88965 for the unit and as 0x1B88965 for the
  // friend.
  EXPECT_NE(friendSlot, real);
  EXPECT_DOUBLE_EQ(GPS_INFO.FLARM_Traffic[friendSlot].Altitude, 500);
}

TEST_F(Radar, ANewQuestionRepeatsTheCallOnceWithDeviceAndToken) {
  // The first reply has no list, only a new question, a token and a synchronisation value, and
  // newqwe asks for the call to be made again.
  auto peer = Serve({"{\"qwe\":\"abc123\",\"ut\":\"tok9\",\"sync\":42.7,\"newqwe\":1}", List({{501}})});
  ASSERT_EQ(LiveTrack24_Radar(), 1);
  EXPECT_GE(SlotOf(kBase + 501), 0);
  const auto requests = peer->requests();
  ASSERT_EQ(requests.size(), 2u);
  // The repeated call answers the new question and adds device and token, but still carries
  // sync/0.
  EXPECT_EQ(requests[1].path(), "/api/v2/op/liveList/friends/1/sync/0/gzip/1/ak/k7Tmq/vc/" +
                                    VerificationCode("abc123") + "/di/ZEVARO/ut/tok9");
  // The fraction is cut off: 42.7 becomes 42.
  EXPECT_EQ(livetracker::g_sync, 42);
}

TEST_F(Radar, ALoginRequestLogsInWithEncodedCredentialsAndRepeats) {
  livetracker::g_ut = "old1";
  // The answers follow the calls: the list call is told to log in, the login returns a token, and
  // the repeated list call gets the friend.
  auto peer = Serve({"{\"reLogin\":1}", "{\"ut\":\"new2\"}", List({{601}})});
  CopyTruncateString(livetracker::_username, sizeof livetracker::_username, "jo doe");
  ASSERT_EQ(LiveTrack24_Radar(), 1);
  EXPECT_GE(SlotOf(kBase + 601), 0);
  const auto requests = peer->requests();
  ASSERT_EQ(requests.size(), 3u);
  const std::string vc = VerificationCode(livetest::kQuestion);
  // The login still carries the old token; the one it returns replaces it in the repeated call.
  EXPECT_EQ(requests[1].path(), "/api/v2/op/login/username/jo%20doe/pass/p%2Fw/ak/k7Tmq/vc/" + vc + "/di/ZEVARO/ut/old1");
  EXPECT_EQ(requests[2].path(),
            "/api/v2/op/liveList/friends/1/sync/0/gzip/1/ak/k7Tmq/vc/" + vc + "/di/ZEVARO/ut/new2");
}

// Question and token end up in codes and request paths, so "../x", "a b" and a question of 65
// characters are refused and the old value stays. The synchronisation value must be a number that
// fits an int: -3 does, 1e300 and the text "5" don't.
TEST_F(Radar, OnlyWellFormedQuestionsTokensAndSyncValuesAreTaken) {
  struct Case {
    std::string reply;
    std::string question, token;
    int sync;
  } cases[] = {
      {"{\"qwe\":\"Q1w2\",\"ut\":\"T9\",\"sync\":7}", "Q1w2", "T9", 7},
      {"{\"qwe\":\"../x\",\"ut\":\"a b\",\"sync\":1e300}", livetest::kQuestion, "", 0},
      {"{\"qwe\":\"" + std::string(65, 'a') + "\",\"ut\":\"\",\"sync\":\"5\"}", livetest::kQuestion, "", 0},
      {"{\"qwe\":7,\"ut\":[1],\"sync\":-3}", livetest::kQuestion, "", -3},
      {"[\"qwe\",\"Q1w2\"]", livetest::kQuestion, "", 0},
      {"not json", livetest::kQuestion, "", 0},
      // A number beyond double's range: the whole reply is no answer.
      {"{\"qwe\":\"Q1w2\",\"sync\":1e400}", livetest::kQuestion, "", 0},
      {List({FriendJson::Raw("{\"userID\":701,\"lat\":1e400}")}, "\"qwe\":\"Q1w2\","), livetest::kQuestion, "", 0},
  };
  for (const Case& c : cases) {
    // These globals outlast a call, so each row starts again from the same question, no token and
    // 0.
    livetracker::g_otpQuestion = livetest::kQuestion;
    livetracker::g_ut.clear();
    livetracker::g_sync = 0;
    auto peer = Serve({c.reply});
    LiveTrack24_Radar();
    EXPECT_EQ(livetracker::g_otpQuestion, c.question) << c.reply;
    EXPECT_EQ(livetracker::g_ut, c.token) << c.reply;
    EXPECT_EQ(livetracker::g_sync, c.sync) << c.reply;
  }
}

}  // namespace
