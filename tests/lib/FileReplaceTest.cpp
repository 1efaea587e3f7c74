#include "lib/FileReplace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TestSupport.h"

namespace {

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(FileReplace, ReplacesWholeFilesAndKeepsTheirMode) {
  zvtest::TempDir dir;
  const std::string path = dir.file("a.prf");
  ASSERT_TRUE(WriteFileReplacing(path.c_str(), "first", 5));
  EXPECT_EQ(zvtest::ReadWholeFile(path), "first");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileReplacing(path.c_str(), "second\r\n", 8));
  EXPECT_EQ(zvtest::ReadWholeFile(path), "second\r\n");
  EXPECT_EQ(ModeOf(path), 0640u);
  ASSERT_TRUE(WriteFileReplacing(path.c_str(), "", 0, 0600, true));
  EXPECT_EQ(zvtest::ReadWholeFile(path), "");
  EXPECT_EQ(ModeOf(path), 0600u);

  EXPECT_FALSE(WriteFileReplacing("", "x", 1));
  EXPECT_FALSE(WriteFileReplacing(nullptr, "x", 1));
  EXPECT_FALSE(WriteFileReplacing(dir.file("no/such/folder").c_str(), "x", 1));
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "no temporary file is left behind";
}

// What a power cut leaves: the temporary file beside its target, removed at
// the next start; the target, and files that only look alike, stay.
TEST(FileReplace, StaleTemporariesAreRemovedNotTheirTargets) {
  struct Case {
    const char* name;
    bool temporary;
  };
  const Case cases[] = {
      {"DEFAULT_PROFILE.prf.zvtmpAb12Cd", true}, {"Default.zvt.zvtmp000000", true},
      {"DEFAULT_PROFILE.prf", false},            {".zvtmpAb12Cd", false},
      {"notes.zvtmp", false},                    {"a.zvtmpAb12C", false},
      {"a.zvtmpAb1-Cd", false},                  {"task.backup", false},
  };
  zvtest::TempDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << c.name;
    zvtest::WriteWholeFile(dir.file(c.name), "x");
  }
  std::filesystem::create_directories(dir.file("folder.zvtmpAAAAAA"));
  EXPECT_EQ(RemoveStaleTemporaries(dir.path().c_str()), 2);
  for (const Case& c : cases) EXPECT_EQ(std::filesystem::exists(dir.file(c.name)), !c.temporary) << c.name;
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("folder.zvtmpAAAAAA")));

  // The writers' own temporary names are of that form.
  const std::string tmpl = TemporaryTemplate("Default.zvt");
  EXPECT_EQ(tmpl, "Default.zvt.zvtmpXXXXXX");
}

}  // namespace
