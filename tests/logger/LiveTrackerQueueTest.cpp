// The point queue, start and stop of the tracker's threads, the Wi-Fi and
// where the password may be found.
#include <filesystem>

#include "LiveTrackerTestSupport.h"
#include "core/Profile.h"
#include "lib/Clock.h"
#include "platform/os/CommandRunner.h"

namespace {

using livetest::HttpPeer;
using livetest::LiveTrackerTest;
using livetest::MillisecondsSince;
using livetest::RawPeer;
using livetest::Script;

// Plain numbers without checks, so that a test can also give dates that don't exist, such as month
// 13 or year 0.
struct Fx {
  int y, mo, d, h, mi, s;
};

class Queue : public LiveTrackerTest {
protected:
  // A sender that never gets through (nothing listens), so every point stays.
  void StartStuckSender(int interval) {
    LiveTrackerport_Config = livetest::ClosedPort();
    LiveTrackerInterval = interval;
    LiveTrackerInit();
  }
  // The Unix times of the points queued for these fixes, all flying.
  std::vector<unsigned long> Queued(const std::vector<Fx>& fixes, bool navWarning = false) {
    // Each call is a complete start and stop, so a test can call this several times and each
    // result holds the points of its own fixes.
    StartStuckSender(5);
    NMEA_INFO basic;
    DERIVED_INFO calculated;
    for (const Fx& f : fixes) {
      Fix(basic, calculated, f.y, f.mo, f.d, f.h, f.mi, f.s, 45.5, 6.0, true);
      // Set after Fix, so that the wanted value stands whatever Fix wrote.
      basic.NAVWarning = navWarning;
      LiveTrackerUpdate(basic, calculated);
    }
    std::vector<unsigned long> times;
    for (const livetracker_point_t& p : livetracker::QueuedPoints()) times.push_back(p.unix_timestamp);
    LiveTrackerShutdown();
    return times;
  }
  // Gives n fixes one second apart. The day is carried over once and the month not at all, so the
  // range may cross one midnight but not the end of a month.
  static std::vector<Fx> Seconds(Fx from, int n) {
    std::vector<Fx> out;
    for (int i = 0; i < n; ++i) {
      Fx f = from;
      int t = f.h * 3600 + f.mi * 60 + f.s + i;
      // From 23:59:50, i = 10 gives t = 86400, which becomes 00:00:00 of the next day.
      if (t >= 86400) {
        t -= 86400;
        ++f.d;
      }
      f.h = t / 3600;
      f.mi = t / 60 % 60;
      f.s = t % 60;
      out.push_back(f);
    }
    return out;
  }
};

TEST_F(Queue, AnIntervalOf5HoldsAtMost361PointsTheNewest) {
  StartStuckSender(5);
  NMEA_INFO basic;
  DERIVED_INFO calculated;
  for (const Fx& f : Seconds({2024, 5, 17, 10, 0, 0}, 7200)) {  // two hours without a network
    Fix(basic, calculated, f.y, f.mo, f.d, f.h, f.mi, f.s, 45.5, 6.0, true);
    LiveTrackerUpdate(basic, calculated);
  }
  const auto points = livetracker::QueuedPoints();
  // 7200 fixes make 1440 due points, and the oldest are dropped beyond 361. These span 360 * 5 =
  // 1800 s with both ends counted, so the front is at 7195 - 1800 = 5395 s.
  ASSERT_EQ(points.size(), 361u);
  EXPECT_EQ(points.back().unix_timestamp, 1715940000UL + 7195);
  EXPECT_EQ(points.front().unix_timestamp, 1715940000UL + 7195 - 360 * 5);
}

TEST_F(Queue, TheDueTimeRunsAcrossMidnightAndRestartsWithANewReplay) {
  const unsigned long day = 1715904000UL;  // 2024-05-17 00:00 UTC
  const unsigned long late = day + 86390, next = day + 86400;
  // The twenty fixes run from 23:59:50 to 00:00:09, and the points fall on :50, :55, :00 and :05
  // without a gap or a double at midnight.
  EXPECT_EQ(Queued(Seconds({2024, 5, 17, 23, 59, 50}, 20)),
            (std::vector<unsigned long>{late, late + 5, next, next + 5}));

  std::vector<Fx> replayed = Seconds({2024, 5, 17, 10, 0, 0}, 10);
  for (const Fx& f : Seconds({2024, 5, 17, 9, 0, 0}, 6)) replayed.push_back(f);  // the replay starts again
  // After the points at 10:00:00 and 10:00:05 the next is due at 10:00:10. When the clock jumps
  // back to 09:00:00 that due time is given up; otherwise nothing would be queued for an hour.
  EXPECT_EQ(Queued(replayed), (std::vector<unsigned long>{day + 36000, day + 36005, day + 32400, day + 32405}));
}

// Year 0, a date before the Unix epoch and month 13 have no usable Unix time, and a navigation
// warning means there is no valid position.
TEST_F(Queue, NoPointWithoutAFixOrAGpsDate) {
  EXPECT_TRUE(Queued(Seconds({0, 0, 0, 10, 0, 0}, 10)).empty());
  EXPECT_TRUE(Queued(Seconds({1969, 12, 31, 10, 0, 0}, 10)).empty());
  EXPECT_TRUE(Queued(Seconds({2024, 13, 1, 10, 0, 0}, 10)).empty());
  EXPECT_TRUE(Queued(Seconds({2024, 5, 17, 10, 0, 0}, 10), true).empty());
  // The counter-check: the same ten seconds with a good date and fix give points at 0 and 5 s, so
  // the empty results come from the bad input.
  EXPECT_EQ(Queued(Seconds({2024, 5, 17, 10, 0, 0}, 10)).size(), 2u);
}

TEST_F(Queue, ShutdownEndsWithinASecondOfASilentPeer) {
  // The long limits make the test meaningful: a shutdown that waited for the silence to run out
  // would take far more than the second allowed below.
  LiveTrackerTimes = LiveTrackerBounds{};  // ten seconds of silence allowed
  LiveTrackerTimes.waitStepMS = 5;         // straight to the requests
  StoreApplicationEntry();
  RawPeer peer([](const livetest::Request&) { return Script{"", 0, true}; });
  LiveTrackerport_Config = peer.port();
  CopyTruncateString(LiveTrackerApiHost, "127.0.0.1");
  LiveTrackerApiPort = peer.port();
  LiveTrackerInterval = 5;
  LiveTrackerRadar_config = true;
  LiveTrackerInit();
  NMEA_INFO basic;
  DERIVED_INFO calculated;
  Fix(basic, calculated, 2024, 5, 17, 10, 0, 0, 45.5, 6.0, true);
  LiveTrackerUpdate(basic, calculated);
  ASSERT_TRUE(peer.recorder().WaitFor(1));  // one of the threads now waits on the silent peer
  const auto start = livetest::Clock::now();
  LiveTrackerShutdown();
  EXPECT_LT(MillisecondsSince(start), 1000);
  const std::string log = RuntimeLog();
  // Both closing lines must be there, one for the sender and one for the radar.
  EXPECT_NE(log.find(". LiveTracker closed."), std::string::npos);
  EXPECT_NE(log.find(". LiveRadar closed."), std::string::npos);
}

TEST_F(Queue, TheRadarAloneRunsWithoutASenderAndShortensAgesForParagliders) {
  StoreApplicationEntry();
  HttpPeer peer([](const std::string&) { return HttpPeer::Answer{200, "{\"userlist\":[]}"}; });
  CopyTruncateString(LiveTrackerApiHost, "127.0.0.1");
  LiveTrackerApiPort = peer.port();
  LiveTrackerRadar_config = true;
  // Set before the start, because the ages checked after the shutdown depend on the category.
  AircraftCategory = umParaglider;
  LiveTrackerInit();
  EXPECT_TRUE(peer.recorder().WaitFor(1));
  NMEA_INFO basic;
  DERIVED_INFO calculated;
  Fix(basic, calculated, 2024, 5, 17, 10, 0, 0, 45.5, 6.0, true);
  LiveTrackerUpdate(basic, calculated);
  // The fix was flying and valid, yet nothing is queued, as no sender would ever take the point
  // away.
  EXPECT_EQ(livetracker::QueueLength(), 0u);
  LiveTrackerShutdown();
  EXPECT_EQ(ZVTime_Real, 60);
  EXPECT_EQ(ZVTime_Ghost, 120);
  EXPECT_EQ(ZVTime_Zombie, 360);
  const std::string log = RuntimeLog();
  EXPECT_NE(log.find(". LiveTracker Radar Enabled."), std::string::npos);
  EXPECT_EQ(log.find("LiveTracker API"), std::string::npos);
  EXPECT_EQ(peer.paths()[0].rfind("/api/v2/op/liveList/friends/1/sync/0/gzip/1/ak/k7Tmq/vc/", 0), 0u);

  // The radar wants the FLARM map as well.
  LiveTrackerInterval = 0;
  EnableFLARMMap = 0;
  const size_t before = peer.requests().size();
  LiveTrackerInit();
  // Gives a radar that had started after all the time to send a request, which the count below
  // would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  LiveTrackerShutdown();
  EXPECT_EQ(peer.requests().size(), before);
}

TEST_F(Queue, WifiGoesOnThroughTheCommandRunner) {
  setenv("INTERFACE", "zvnone0", 1);  // no such interface: the Wi-Fi is off
  zv::RecordingCommandRunner runner;
  zv::ManualClock clock;  // its two-second waits take no time
  // Both are set before the tracker starts, so that its first command and its first wait already
  // go through them.
  zv::SetCommandRunner(&runner);
  zv::SetClockSource(&clock);
  StartStuckSender(5);
  LiveTrackerShutdown();
  // The runner and the clock are locals of this test. They are withdrawn after the shutdown, when
  // the tracker no longer uses them, and before they are destroyed.
  zv::SetClockSource(nullptr);
  zv::SetCommandRunner(nullptr);
  const std::vector<std::string> lines = runner.lines();
  const std::vector<std::string> expected = {
      "/sbin/insmod /drivers/current/wifi/sdio_wifi_pwr.ko",
      "/sbin/insmod /drivers/current/wifi/dhd.ko",
      "/sbin/ifconfig zvnone0 up",
      "/sbin/iwconfig zvnone0 power off",
      "/bin/wlarm_le -i zvnone0 up",
      "/bin/wpa_supplicant -D wext -i zvnone0 -c /etc/wpa_supplicant/wpa_supplicant.conf -C /var/run/wpa_supplicant -B",
      "/sbin/udhcpc -S -i zvnone0 -s /etc/udhcpc.d/default.script -t15 -T10 -A3 -f -q",
  };
  // Compares the order too: the driver modules come before the interface, and the interface before
  // the access point login and DHCP.
  EXPECT_EQ(lines, expected);
  ASSERT_EQ(runner.commands().size(), expected.size());
  // The DHCP client may make 15 tries 10 seconds apart, so it runs detached and doesn't hold up
  // the sender.
  EXPECT_TRUE(runner.commands().back().detached);
}

// The password is in the store only: not in the profile, not in the log,
// nor the token or the secret, nor any request path.
TEST_F(Queue, ThePasswordIsInNoFileButTheStore) {
  const char* password = "Pw-7rT!z";
  std::filesystem::create_directories(dir.file("_Configuration"));
  const std::string profile = dir.file("_Configuration/DEFAULT_PILOT.prf");
  CopyTruncateString(LiveTrackerpwd_Config, password);
  ASSERT_TRUE(ZVPilotSave(profile.c_str()));
  // Cleared so that the comparison below can pass only if loading the profile brings the password
  // back.
  LiveTrackerpwd_Config[0] = '\0';
  ASSERT_TRUE(ZVProfileLoad(profile.c_str()));
  ASSERT_STREQ(LiveTrackerpwd_Config, password);

  StoreApplicationEntry();
  HttpPeer peer([](const std::string& path) {
    if (path.rfind("/client.php", 0) == 0) return HttpPeer::Answer{200, "12"};
    if (path.find("getUserID") != std::string::npos) return HttpPeer::Answer{200, "0;OK\n12"};
    // Asking for a new login makes the radar send the password in a path, the second place where
    // it travels.
    if (path.find("/api/v2/") == 0) return HttpPeer::Answer{200, "{\"reLogin\":1}"};
    return HttpPeer::Answer{200, path.rfind("/track.php", 0) == 0 ? "OK" : "0;OK"};
  });
  LiveTrackerport_Config = LiveTrackerTrackPort = LiveTrackerApiPort = peer.port();
  CopyTruncateString(LiveTrackerTrackHost, "127.0.0.1");
  CopyTruncateString(LiveTrackerApiHost, "127.0.0.1");
  LiveTrackerInterval = 5;
  NMEA_INFO basic;
  DERIVED_INFO calculated;
  // Interface 1, then interface 2 with the radar.
  for (const char* server : {static_cast<const char*>("127.0.0.1"), static_cast<const char*>(LiveTrackerWebHost)}) {
    CopyTruncateString(LiveTrackersrv_Config, server);
    // Compared as a std::string, since comparing two char pointers would compare addresses and not
    // text.
    LiveTrackerRadar_config = server != std::string("127.0.0.1");
    LiveTrackerInit();
    for (int s = 0; s < 30; ++s) {
      // Flying for 20 seconds and then ten on the ground, which makes the sender end the track.
      Fix(basic, calculated, 2024, 5, 17, 10, 0, s, 45.5, 6.0, s < 20);
      LiveTrackerUpdate(basic, calculated);
    }
    // The peer serves both passes. Each waits for a text of its own interface, so a request from
    // the first can't satisfy the second.
    const char* done = LiveTrackerRadar_config ? "trackEnd" : "leolive=3";
    ASSERT_TRUE(
        peer.recorder().WaitUntil([&](const livetest::Request& r) { return r.line.find(done) != std::string::npos; }));
    LiveTrackerShutdown();
  }
  auto seen = [&](const char* what) {
    for (const std::string& p : peer.paths()) {
      if (p.find(what) != std::string::npos) return true;
    }
    return false;
  };
  // Without these two checks the search below could pass because no password was ever sent.
  // Interface 1 encodes the hyphen and the radar login doesn't, so both forms are searched for.
  ASSERT_TRUE(seen("pass=Pw%2D7rT%21z"));  // the requests did carry it
  ASSERT_TRUE(seen("/pass/Pw-7rT%21z/"));

  const std::string token = livetracker::pwt;
  std::vector<std::string> secrets = {password, "Pw%2D7rT%21z", "Pw-7rT%21z", token, livetest::kSecret,
                                      "/client.php", "/track.php", "/api/"};
  const std::string log = RuntimeLog();
  // Makes sure there is a log with content to search.
  ASSERT_NE(log.find("LiveTracker closed"), std::string::npos);
  // The walk doesn't leave out the secrets file, so the password must not stand there in plain
  // text either.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string content = zvtest::ReadWholeFile(entry.path().string());
    for (const std::string& s : secrets) {
      EXPECT_EQ(content.find(s), std::string::npos) << s << " in " << entry.path();
    }
  }
  // The mask drops the special bits; what remains must be exactly read and write for the owner.
  EXPECT_EQ(std::filesystem::status(dir.file("secrets")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

}  // namespace
