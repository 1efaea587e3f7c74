// The recent list: go-tos newest first, waypoints that went away dropped, and
// "History.txt": a broken entry ends the load, a changed waypoint ends the
// save, and a save that fails leaves the old file.
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "TaskTestSupport.h"
#include "calc/RecentList.h"
#include "calc/task/TaskCalc.h"

namespace {

// Tests compare the saved file with text built on this header byte for byte, so the \r\n endings
// and the space after 01T matter. Entries below it end in a plain \n.
constexpr const char* HEADER =
    "### ZEVARO History of Goto Waypoints - DO NOT MODIFY THIS FILE! ###\r\n### WPRECENT FORMAT 01T \r\n";

// The list under test lives in globals that outlast a test, so it is emptied both before and after
// each one.
class RecentList : public zvtest::FlightComputerTest {
protected:
  // The base class goes first because dir_ and AddPoint are used here. The _Configuration
  // directory has to exist before a test writes History.txt into it.
  void SetUp() override {
    FlightComputerTest::SetUp();
    std::system(("mkdir -p '" + dir_.file("_Configuration") + "'").c_str());
    ResetRecentListState();
    ClearList();
    ZVForceDoRecent = false;
    // wps_ maps a position to the index AddPoint returned, so tests never assume index 0. Points
    // lie 0.01 degrees of latitude apart, and each has its own name and altitude.
    for (int i = 0; i < 60; ++i) wps_.push_back(AddPoint(("W" + std::to_string(i)).c_str(), 46 + i * 0.01, 8, 500 + i));
  }
  void TearDown() override {
    ClearList();
    FlightComputerTest::TearDown();
  }
  static void ClearList() {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The loop includes slot MAXRECENT itself. An index of -1 marks a free slot.
    for (int i = 0; i <= MAXRECENT; ++i) RecentIndex[i] = -1, RecentChecksum[i] = 0;
    RecentNumber = 0;
  }
  // Copies only the first RecentNumber slots, so stale values behind the end never reach a
  // comparison.
  std::vector<int> List() { return std::vector<int>(RecentIndex, RecentIndex + RecentNumber); }
  std::string History() { return dir_.file("_Configuration/History.txt"); }
  std::string Log() { return zvtest::ReadWholeFile(dir_.file("RUNTIME.log")); }
  // The history text of these waypoints; checksum -1 takes the right one.
  std::string Entries(const std::vector<std::pair<int, long long>>& entries) {
    std::string text = HEADER;
    // A pair {3, 12345} becomes "3\n12345\n". A negative sum is replaced by the waypoint's
    // checksum at the time of the call, so the waypoint must still exist and be unchanged. An
    // index beyond the list needs an explicit sum.
    for (const auto& [wp, sum] : entries)
      text += std::to_string(wp) + "\n" + std::to_string(sum < 0 ? static_cast<int>(GetWpChecksum(wp)) : sum) + "\n";
    return text;
  }

  std::vector<int> wps_;
};

TEST_F(RecentList, GotoNewestFirst) {
  InsertRecentList(wps_[0]);
  InsertRecentList(wps_[1]);
  InsertRecentList(wps_[2]);
  EXPECT_EQ(List(), (std::vector<int>{wps_[2], wps_[1], wps_[0]}));
  // Again to the first: it moves to the top, once.
  InsertRecentList(wps_[0]);
  EXPECT_EQ(List(), (std::vector<int>{wps_[0], wps_[2], wps_[1]}));
  EXPECT_EQ(RecentChecksum[0], GetWpChecksum(wps_[0]));
  // 49 at most: the oldest fall off.
  for (int i = 0; i < 60; ++i) InsertRecentList(wps_[i]);
  // After 60 inserts slot k holds W(59-k): slot 0 is W59, slot 48 is W11, and W0 to W10 are gone.
  ASSERT_EQ(RecentNumber, 49);
  EXPECT_EQ(RecentIndex[0], wps_[59]);
  EXPECT_EQ(RecentIndex[48], wps_[11]);
  EXPECT_EQ(RecentIndex[49], -1);
  // W58 sat in slot 1. Removing it closes the gap, so W57 moves up into that slot.
  RemoveRecentList(wps_[58]);
  EXPECT_EQ(RecentNumber, 48);
  EXPECT_EQ(RecentIndex[1], wps_[57]);
  ResetRecentList();
  EXPECT_EQ(RecentNumber, 0);
}

TEST_F(RecentList, RebuildDropsWaypointsThatWentAway) {
  InsertRecentList(wps_[0]);
  InsertRecentList(wps_[1]);
  InsertRecentList(wps_[2]);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    RecentIndex[1] = 100000;  // beyond a list that became shorter
  }
  Place(46, 8, 1500);
  basic_->Time = 30000;
  // Cleared by hand before each call, so that finding it set again proves DoRecent really rebuilt
  // the list.
  RecentDataReady = false;
  DoRecent(basic_.get(), calc_.get());
  EXPECT_EQ(List(), (std::vector<int>{wps_[2], wps_[0]}));
  EXPECT_TRUE(RecentDataReady.load());
  // W2 lies 0.02 degrees north of the aircraft: 0.02 x 111.2 km is about 2224 m.
  EXPECT_NEAR(Calc(wps_[2]).Distance, 2224, 5);
  // Not again within 5 s unless the page forces it.
  RecentDataReady = false;
  // The time is now 30004, 4 s after the last rebuild, so only the force flag can bring another.
  basic_->Time += 4;
  DoRecent(basic_.get(), calc_.get());
  EXPECT_FALSE(RecentDataReady.load());
  ZVForceDoRecent = true;
  DoRecent(basic_.get(), calc_.get());
  EXPECT_TRUE(RecentDataReady.load());
}

TEST_F(RecentList, Load) {
  struct Case {
    const char* what;
    std::string text;  // null: no file
    bool ok;
    std::vector<int> loaded;  // positions in wps_
    const char* log;
  } cases[] = {
      {"whole", Entries({{wps_[3], -1}, {wps_[1], -1}}), true, {3, 1}, ". LoadRecentList: loaded 2 recent waypoints"},
      {"wrong checksum in the third entry", Entries({{wps_[3], -1}, {wps_[1], -1}, {wps_[2], 12345}, {wps_[4], -1}}),
       true, {3, 1}, "---- Loading history. Found an invalid checksum, aborting."},
      {"no checksum after the last index", Entries({{wps_[3], -1}}) + std::to_string(wps_[5]) + "\n", true, {3},
       "---- Incomplete or broken history file"},
      {"an index beyond the list", Entries({{wps_[3], -1}, {99999, 0}}), true, {3},
       "---- Loading history. Found an invalid wp: <99999>"},
      {"a line that is no number", Entries({{wps_[3], -1}}) + "abc\n0\n", true, {3},
       "---- History file could be corrupted or wp file changed abruptly. Discarded!"},
      {"a reserved waypoint, never saved", Entries({{3, 0}}), true, {}, "---- Loading history. Found an invalid wp: <3>"},
      {"missing", "", false, {}, "... Cannot load recent wp history"},
  };
  for (const Case& c : cases) {
    std::remove(History().c_str());
    // Starting without a log ties the message found below to this case alone.
    std::remove(dir_.file("RUNTIME.log").c_str());
    if (!c.text.empty()) zvtest::WriteWholeFile(History(), c.text);
    // Even the missing file must empty the list: that case expects no entries, so W9 may not
    // survive.
    InsertRecentList(wps_[9]);  // replaced by the load
    // A broken entry still counts as a successful load, which keeps the entries before it. Only
    // the missing file returns false here.
    EXPECT_EQ(LoadRecentList(), c.ok) << c.what;
    std::vector<int> expected;
    for (int k : c.loaded) expected.push_back(wps_[k]);
    EXPECT_EQ(List(), expected) << c.what;
    EXPECT_NE(Log().find(c.log), std::string::npos) << c.what;
  }
}

TEST_F(RecentList, LoadAtMost50) {
  std::vector<std::pair<int, long long>> entries;
  // One entry more than fits. A load takes 50 where inserting stops at 49, and the surplus is
  // logged without failing the load.
  for (int i = 0; i < 51; ++i) entries.push_back({wps_[i], -1});
  zvtest::WriteWholeFile(History(), Entries(entries));
  EXPECT_TRUE(LoadRecentList());
  ASSERT_EQ(RecentNumber, 50);
  EXPECT_EQ(RecentIndex[49], wps_[49]);
  EXPECT_NE(Log().find("---- Too many history waypoints to load!"), std::string::npos);
}

TEST_F(RecentList, SaveAndLoadBack) {
  InsertRecentList(wps_[1]);
  InsertRecentList(RESWP_TAKEOFF);  // reserved: not saved
  InsertRecentList(wps_[2]);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList[wps_[5]].FileNum = -1;  // made by the program, not from a file
  }
  InsertRecentList(wps_[5]);
  InsertRecentList(wps_[3]);
  ASSERT_TRUE(SaveRecentList());
  // The list runs W3, W5, W2, takeoff, W1. The two unsaved ones are skipped without ending the
  // save, and the order stays newest first.
  EXPECT_EQ(zvtest::ReadWholeFile(History()), Entries({{wps_[3], -1}, {wps_[2], -1}, {wps_[1], -1}}));
  // Emptied first, so the entries compared below can only come from the file.
  ClearList();
  ASSERT_TRUE(LoadRecentList());
  EXPECT_EQ(List(), (std::vector<int>{wps_[3], wps_[2], wps_[1]}));
}

TEST_F(RecentList, SaveStopsAtAChangedWaypoint) {
  InsertRecentList(wps_[1]);
  InsertRecentList(wps_[2]);
  InsertRecentList(wps_[3]);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The checksum stored when W2 was inserted no longer matches. The list runs W3, W2, W1, so the
    // save ends after W3 and the intact W1 is left out too, yet it still returns true.
    WayPointList[wps_[2]].Altitude += 100;  // the file changed under the list
  }
  ASSERT_TRUE(SaveRecentList());
  EXPECT_EQ(zvtest::ReadWholeFile(History()), Entries({{wps_[3], -1}}));
  EXPECT_NE(Log().find("---- SaveHistory: invalid checksum for wp=1"), std::string::npos);
}

TEST_F(RecentList, FailedSaveLeavesTheOldFile) {
  const std::string old = Entries({{wps_[7], -1}});
  zvtest::WriteWholeFile(History(), old);
  InsertRecentList(wps_[1]);
  InsertRecentList(wps_[2]);
  // A card that takes no more than 40 bytes per file.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ would kill the test process at the limit. Ignored, it lets the write fail
  // with an error that the save can report.
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // The header alone is longer than 40 bytes, so the write cannot complete. Only the soft limit
  // drops, so it can be raised again afterwards.
  small.rlim_cur = 40;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit is restored, so that the test's own output
  // is not cut short by it.
  const bool saved_ok = SaveRecentList();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(saved_ok);
  EXPECT_EQ(zvtest::ReadWholeFile(History()), old);
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.file("_Configuration")),
                          std::filesystem::directory_iterator{}),
            1);
}

TEST_F(RecentList, NoWaypointsNoSave) {
  // Built before the waypoints are cleared, because the checksum is computed from W7.
  const std::string old = Entries({{wps_[7], -1}});
  zvtest::WriteWholeFile(History(), old);
  ClearWaypointsAndTask();
  // With no waypoints the save must refuse rather than replace a good history with an empty one.
  EXPECT_FALSE(SaveRecentList());
  EXPECT_FALSE(LoadRecentList());
  EXPECT_EQ(zvtest::ReadWholeFile(History()), old);
  EXPECT_NE(Log().find(". No Waypoint List is available, cannot save history"), std::string::npos);
}

}  // namespace
