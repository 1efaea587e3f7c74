/*
 * Checks how data paths are built from two root folders, which come from environment variables or
 * from built-in defaults. LocalPath and SystemPath join a root, a subfolder and a file name into
 * the caller's buffer and turn backslashes into slashes. The Safe variants also refuse names that
 * IsSafeDataFileName rejects. A refusal returns false and leaves an empty string, so a caller
 * never holds half a path or an old one.
 */
#include "core/DataPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "support/TestSupport.h"

namespace {

// Points both data roots at folders of the test and restores them after.
class DataRoots : public ::testing::Test {
protected:
  void SetUp() override {
    // One root is given without a closing slash and the other with one, so both forms are covered
    // by the tests below.
    setenv("ZEVARO_DATA", "/data/user", 1);
    setenv("ZEVARO_SHARE", "/data/sys/", 1);
  }
  void TearDown() override {
    // The environment belongs to the whole process, so these values would otherwise reach tests
    // that expect the defaults.
    unsetenv("ZEVARO_DATA");
    unsetenv("ZEVARO_SHARE");
  }
};

// This test does not use the fixture and clears the variables itself, as they may be set where the
// tests are run.
TEST(DataPathDefaults, RootsWithoutEnvironment) {
  unsetenv("ZEVARO_DATA");
  unsetenv("ZEVARO_SHARE");
  EXPECT_STREQ(ZVGetLocalPath(), "/mnt/onboard/ZEVARO/");
  EXPECT_STREQ(ZVGetSystemPath(), "/opt/ZEVARO/share/");
}

TEST_F(DataRoots, RootsFromEnvironmentEndWithSlash) {
  EXPECT_STREQ(ZVGetLocalPath(), "/data/user/");
  EXPECT_STREQ(ZVGetSystemPath(), "/data/sys/");
}

// Objects destroyed when a thread or the program ends (the airspace manager
// saves its settings then) still find the roots.
TEST_F(DataRoots, RootsStayReadableWhileAThreadEnds) {
  // Longer than any text a string keeps without the heap.
  const std::string user = "/data/a-user-folder-with-a-long-name/";
  const std::string sys = "/data/a-system-folder-with-a-long-name/";
  setenv("ZEVARO_DATA", user.c_str(), 1);
  setenv("ZEVARO_SHARE", sys.c_str(), 1);
  std::string local, system;
  // The destructor asks for both roots while the thread is being torn down. It writes into strings
  // that belong to the test, since the thread's own objects are going away.
  struct AtThreadEnd {
    std::string* local;
    std::string* system;
    ~AtThreadEnd() {
      *local = ZVGetLocalPath();
      *system = ZVGetSystemPath();
    }
  };
  std::thread([&] {
    // Thread-local objects are destroyed in reverse order of construction. This one is built
    // before the first path call, so a thread-local buffer made inside those calls would already
    // be gone when the destructor runs.
    thread_local AtThreadEnd end{&local, &system};  // destroyed after anything made later
    EXPECT_EQ(ZVGetLocalPath(), user);
    EXPECT_EQ(ZVGetSystemPath(), sys);
  }).join();
  EXPECT_EQ(local, user);
  EXPECT_EQ(system, sys);
}

// Separators around the subfolder are dropped, so "//_Maps//" gives one slash on each side and a
// lone backslash counts as no subfolder. An empty file name leaves the closing slash.
TEST_F(DataRoots, LocalPathCases) {
  struct Case {
    const char* sub;
    const char* file;
    const char* expected;
  } cases[] = {
      {"_Language", "ENG_MSG.TXT", "/data/user/_Language/ENG_MSG.TXT"},
      {"\\_Maps\\", "x.dem", "/data/user/_Maps/x.dem"},
      {"//_Maps//", "x.dem", "/data/user/_Maps/x.dem"},
      {"_Tasks", "", "/data/user/_Tasks/"},
      {"", "", "/data/user/"},
      {"", "RUNTIME.log", "/data/user/RUNTIME.log"},
      {"_Configuration", "sub\\a.prf", "/data/user/_Configuration/sub/a.prf"},
      {"\\", "a", "/data/user/a"},
  };
  for (const Case& c : cases) {
    char buffer[MAX_PATH];
    EXPECT_TRUE(LocalPath(buffer, c.sub, c.file));
    EXPECT_STREQ(buffer, c.expected) << "sub=" << c.sub << " file=" << c.file;
  }
  char buffer[MAX_PATH];
  ASSERT_TRUE(LocalPath(buffer, "RUNTIME.log"));
  EXPECT_STREQ(buffer, "/data/user/RUNTIME.log");
  ASSERT_TRUE(SystemPath(buffer, "_System", "_SYSTEM"));
  EXPECT_STREQ(buffer, "/data/sys/_System/_SYSTEM");
  ASSERT_TRUE(SystemPath(buffer, "_System\\_Bitmaps\\_BITMAPSH"));
  EXPECT_STREQ(buffer, "/data/sys/_System/_Bitmaps/_BITMAPSH");
}

TEST_F(DataRoots, PathTooLongForBufferIsRefusedNotCut) {
  char small[16];
  // Filled without a terminator, so the empty string expected below can only come from the refused
  // call.
  std::memset(small, 'x', sizeof(small));
  EXPECT_FALSE(LocalPath(small, "_Waypoints", "a.cup"));
  EXPECT_STREQ(small, "");

  // Exactly fitting (15 characters and the terminator) is fine.
  EXPECT_TRUE(LocalPath(small, "abcd"));
  EXPECT_STREQ(small, "/data/user/abcd");
  // "/data/user/" has 11 characters; with "abcde" that makes 16, and no room is left for the
  // terminator.
  EXPECT_FALSE(LocalPath(small, "abcde"));

  std::string longName(400, 'n');
  char buffer[MAX_PATH];
  EXPECT_FALSE(LocalPath(buffer, "_Waypoints", longName.c_str()));
  EXPECT_STREQ(buffer, "");
}

TEST(SafeDataFileName, NamesFromOutside) {
  // Two dots are refused only as a whole path part, so "a..b" and "..." pass. Backslashes separate
  // parts as slashes do, and a drive letter is refused even without a separator after it.
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"alps.cup", true},
      {"sub/alps.cup", true},
      {"..cup", true},
      {"a..b", true},
      {"...", true},
      {"", false},
      {"..", false},
      {"../RUNTIME.log", false},
      {"sub/../../x", false},
      {"sub\\..\\x", false},
      {"sub/..", false},
      {"/etc/passwd", false},
      {"\\etc\\passwd", false},
      {"C:\\x.cup", false},
      {"c:x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeDataFileName(c.name), c.safe) << c.name;
  EXPECT_FALSE(IsSafeDataFileName(nullptr));
}

TEST_F(DataRoots, SafePathsRefuseEscapes) {
  // The buffer starts with text, and later holds a good path, to show that each refusal empties
  // it.
  char buffer[MAX_PATH] = "old";
  EXPECT_FALSE(SafeLocalPath(buffer, "_Waypoints", "../_Configuration/x.prf"));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(SafeLocalPath(buffer, "_Waypoints", "alps.cup"));
  EXPECT_STREQ(buffer, "/data/user/_Waypoints/alps.cup");
  EXPECT_FALSE(SafeSystemPath(buffer, "_System", "/etc/passwd"));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(SafeSystemPath(buffer, "_System", "MENU_GLIDER.TXT"));
  EXPECT_STREQ(buffer, "/data/sys/_System/MENU_GLIDER.TXT");
}

TEST(RemoveFilePathPrefix, Cases) {
  // The prefix goes only at the start and only when a separator follows, so "_MapsX" and a bare
  // "_Maps" stay whole. Doubled separators go with it.
  struct Case {
    const char* prefix;
    const char* path;
    const char* expected;
  } cases[] = {
      {"_Maps", "_Maps//alps.dem", "alps.dem"},
      {"_Maps", "_Maps\\alps.dem", "alps.dem"},
      {"_Maps", "_MapsX/alps.dem", "_MapsX/alps.dem"},
      {"_Maps", "_Maps", "_Maps"},
      {"_Maps", "other/_Maps/a", "other/_Maps/a"},
      {"_Maps", "_Maps/sub/a", "sub/a"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    // The path is shortened in place, so it needs a writable copy.
    std::strcpy(buffer, c.path);
    RemoveFilePathPrefix(c.prefix, buffer);
    EXPECT_STREQ(buffer, c.expected) << c.path;
  }
}

}  // namespace
