/*
 * Checks the helpers for time, files, path names, event pipes and poll lists against the real file
 * system and real pipes. The file tests work in a temporary folder of their own. The clock tests
 * put a manual clock in place of the process-wide source and take it away before comparing, as the
 * clock is a local object. Helpers that fill a buffer are given tight sizes to show where they cut
 * or refuse.
 */
#include "lib/Clock.h"
#include "platform/os/EventPipe.h"
#include "platform/os/FileUtil.h"
#include "platform/os/PathName.h"
#include "platform/os/Poll.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using zvtest::TempDir;

TEST(MonotonicClock, MillisecondDifferencesSurviveThe32BitWrap) {
  // The clock counts microseconds and the result is 32-bit milliseconds. Before is 4294966996; 500
  // ms later the count has wrapped to 200, and the unsigned difference is still 500.
  zv::ManualClock clock((uint64_t(1) << 32) * 1000 - 300000);  // 300 ms before the wrap
  zv::SetClockSource(&clock);
  const unsigned before = MonotonicClockMS();
  clock.AdvanceMS(500);
  const unsigned after = MonotonicClockMS();
  zv::SetClockSource(nullptr);
  EXPECT_LT(after, before);
  EXPECT_EQ(after - before, 500u);
}

TEST(FileUtil, RegularFilesAndDirectoriesAreTellApart) {
  TempDir dir;
  zvtest::WriteWholeFile(dir.file("a.txt"), "x");
  EXPECT_TRUE(File::Exists(dir.file("a.txt").c_str()));
  EXPECT_FALSE(File::Exists(dir.path().c_str()));
  EXPECT_TRUE(File::ExistsAny(dir.path().c_str()));
  EXPECT_TRUE(Directory::Exists(dir.path().c_str()));
  EXPECT_FALSE(Directory::Exists(dir.file("a.txt").c_str()));
  EXPECT_FALSE(File::Exists(dir.file("missing").c_str()));
  EXPECT_EQ(File::GetSize(dir.file("a.txt").c_str()), 1);
  // A folder reports 0, whatever size the file system keeps for it.
  EXPECT_EQ(File::GetSize(dir.path().c_str()), 0);
}

TEST(FileUtil, ReadStringKeepsToTheBuffer) {
  TempDir dir;
  const std::string path = dir.file("text");
  zvtest::WriteWholeFile(path, "hello world");
  char buffer[8];
  // The filler shows writes past the given size: with size 5, "hell" and its terminator take bytes
  // 0 to 4, and byte 5 must still be '#'.
  std::memset(buffer, '#', sizeof(buffer));
  ASSERT_TRUE(File::ReadString(path.c_str(), buffer, 5));
  EXPECT_STREQ(buffer, "hell");
  EXPECT_EQ(buffer[5], '#');
  // Size 1 leaves room only for the terminator; size 0 for nothing at all.
  ASSERT_TRUE(File::ReadString(path.c_str(), buffer, 1));
  EXPECT_STREQ(buffer, "");
  buffer[0] = '#';
  EXPECT_FALSE(File::ReadString(path.c_str(), buffer, 0));
  EXPECT_EQ(buffer[0], '#');
  EXPECT_FALSE(File::ReadString(dir.file("missing").c_str(), buffer, sizeof(buffer)));
}

TEST(FileUtil, WriteExistingNeverCreatesAndCreateExclusiveNeverOverwrites) {
  TempDir dir;
  const std::string missing = dir.file("governor");
  EXPECT_FALSE(File::WriteExisting(missing.c_str(), "performance"));
  EXPECT_FALSE(File::ExistsAny(missing.c_str()));

  // The same path now exists, so the write succeeds and replaces the old content.
  zvtest::WriteWholeFile(missing, "powersave\n");
  EXPECT_TRUE(File::WriteExisting(missing.c_str(), "performance"));
  EXPECT_EQ(zvtest::ReadWholeFile(missing), "performance");

  const std::string marker = dir.file("start_nickel");
  EXPECT_TRUE(File::CreateExclusive(marker.c_str()));
  EXPECT_TRUE(File::Exists(marker.c_str()));
  EXPECT_FALSE(File::CreateExclusive(marker.c_str()));
}

// Collects bare names, so a file found in a subfolder appears without it: "sub/e.cup" becomes
// "e.cup". Each visit also checks that the path ends in a slash and that name.
class CollectingVisitor : public File::Visitor {
public:
  std::vector<std::string> names;
  void Visit(const char* path, const char* filename) override {
    EXPECT_TRUE(std::string(path).ends_with(std::string("/") + filename));
    names.push_back(filename);
  }
};

TEST(Directory, VisitMatchesPatternsIgnoringCaseAndSkipsDotEntries) {
  TempDir dir;
  mkdir(dir.file("sub").c_str(), 0777);
  mkdir(dir.file(".hidden").c_str(), 0777);
  for (const char* name : {"a.CUP", "b.cup", "c.txt", ".d.cup", "sub/e.cup", ".hidden/f.cup"})
    zvtest::WriteWholeFile(dir.file(name), "");

  CollectingVisitor flat;
  EXPECT_TRUE(Directory::VisitSpecificFiles(dir.path().c_str(), "*.cup", flat, false));
  // The order of folder entries is not defined, so the names are sorted before comparing. "e.cup"
  // is absent because this visit does not go into subfolders.
  std::sort(flat.names.begin(), flat.names.end());
  EXPECT_EQ(flat.names, (std::vector<std::string>{"a.CUP", "b.cup"}));

  CollectingVisitor deep;
  EXPECT_TRUE(Directory::VisitFiles(dir.path().c_str(), deep, true));
  std::sort(deep.names.begin(), deep.names.end());
  EXPECT_EQ(deep.names, (std::vector<std::string>{"a.CUP", "b.cup", "c.txt", "e.cup"}));

  CollectingVisitor none;
  EXPECT_FALSE(Directory::VisitFiles(dir.file("missing").c_str(), none, true));
}

TEST(PathName, BaseAndDirectoryNames) {
  struct Case {
    const char* path;
    const char* base;  // null: no base name
    const char* dir;
  };
  // A path ending in a slash has no base name. A file directly under "/" gives "." as its folder,
  // just as a bare name does.
  const Case cases[] = {
      {"/mnt/onboard/ZEVARO/x.txt", "x.txt", "/mnt/onboard/ZEVARO"},
      {"x.txt", "x.txt", "."},
      {"/x.txt", "x.txt", "."},
      {"/mnt/onboard/", nullptr, "/mnt/onboard"},
  };
  for (const Case& c : cases) {
    const char* base = BaseName(c.path);
    if (c.base)
      EXPECT_STREQ(base, c.base) << c.path;
    else
      EXPECT_EQ(base, nullptr) << c.path;
    char buffer[64];
    EXPECT_STREQ(DirName(c.path, buffer, sizeof(buffer)), c.dir) << c.path;
  }
  EXPECT_TRUE(IsBaseName("name"));
  EXPECT_FALSE(IsBaseName("a/name"));
  // Five bytes hold four characters and the terminator, so "/abcdefgh" is cut to "/abc".
  char small[5];
  EXPECT_STREQ(DirName("/abcdefgh/x", small, sizeof(small)), "/abc");
}

TEST(PathName, ReplaceBaseNameKeepsToTheBuffer) {
  char path[24] = "/usr/bin/zevaro";
  EXPECT_TRUE(ReplaceBaseName(path, sizeof(path), "PowerOff"));
  EXPECT_STREQ(path, "/usr/bin/PowerOff");
  // "/usr/bin/" has 9 characters and the new name 16, which with the terminator makes 26 for a
  // buffer of 24. The refusal leaves the path as it was.
  EXPECT_FALSE(ReplaceBaseName(path, sizeof(path), "AMuchTooLongName"));
  EXPECT_STREQ(path, "/usr/bin/PowerOff");
  char bare[16] = "zevaro";
  EXPECT_TRUE(ReplaceBaseName(bare, sizeof(bare), "other"));
  EXPECT_STREQ(bare, "other");
}

TEST(PathName, MatchesExtension) {
  EXPECT_TRUE(MatchesExtension("TASK.ZVT", ".zvt"));
  EXPECT_TRUE(MatchesExtension("a.cup", ".CUP"));
  // A name that is nothing but the extension does not match; something must stand before it.
  EXPECT_FALSE(MatchesExtension(".zvt", ".zvt"));
  EXPECT_FALSE(MatchesExtension("a.cupx", ".cup"));
}

TEST(EventPipe, SignalsAddUpAndOneReadDrainsThem) {
  EventPipe pipe;
  ASSERT_TRUE(pipe.Create());
  // Reading an empty pipe returns false at once instead of blocking.
  EXPECT_FALSE(pipe.Read());
  pipe.Signal();
  pipe.Signal();
  FileDescriptor fd(pipe.GetReadFD());
  // A timeout of 0 just asks for the state: readable after the two signals, no longer so after the
  // one read.
  EXPECT_NE(fd.WaitReadable(0), 0);
  EXPECT_TRUE(pipe.Read());
  EXPECT_EQ(fd.WaitReadable(0), 0);
  pipe.Close();
}

TEST(Poll, RecordsKeepTheirOrderAndAMaskOfZeroRemoves) {
  Poll poll;
  poll.SetMask(5, Poll::READ);
  poll.SetMask(3, Poll::READ);
  poll.SetMask(7, Poll::WRITE);
  // Changes the record of 5 in place, so it stays ahead of 7. Removing 42, which was not added,
  // has no effect.
  poll.SetMask(5, Poll::READ | Poll::WRITE);
  poll.SetMask(3, 0);
  poll.Remove(42);
  std::vector<int> fds;
  for (const pollfd& p : poll) fds.push_back(p.fd);
  EXPECT_EQ(fds, (std::vector<int>{5, 7}));
  EXPECT_EQ(poll.Find(5)->events, short(Poll::READ | Poll::WRITE));
}

}  // namespace

namespace {

TEST(MonotonicClock, SleepsOnAManualClockMoveItWithoutWaiting) {
  zv::ManualClock clock;
  zv::SetClockSource(&clock);
  const unsigned before = MonotonicClockMS();
  // The sleep goes to the installed clock source, which moves its time forward by two seconds.
  zv::SleepMS(2000);
  const unsigned after = MonotonicClockMS();
  zv::SetClockSource(nullptr);
  EXPECT_EQ(after - before, 2000u);
}

}  // namespace
