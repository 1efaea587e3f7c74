#include "lib/FileReplace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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

namespace {

// A card with this many bytes left for the writes that go through the seam.
long long cardRoom = 0;
ssize_t CardWrite(int fd, const void* data, size_t size) {
  if (cardRoom <= 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t n = std::min<size_t>(size, static_cast<size_t>(cardRoom));
  cardRoom -= static_cast<long long>(n);
  return ::write(fd, data, n);
}

}  // namespace

TEST(FileReplace, AnAppendGoesOnWholeOrLeavesTheFileAsItWas) {
  zvtest::TempDir dir;
  const std::string path = dir.file("log.igc");
  int error = -1;
  ASSERT_TRUE(AppendWhole(path.c_str(), "A1\r\n", 4, &error));
  EXPECT_EQ(error, 0);
  SetFileWriteFunction(CardWrite);
  struct Case {
    long long room;
    bool written;
    const char* content;
  } cases[] = {
      {10, true, "A1\r\nB2\r\n"},        // room enough
      {3, false, "A1\r\nB2\r\n"},        // cut inside the record: cut back
      {0, false, "A1\r\nB2\r\n"},        // no room at all
      {4, true, "A1\r\nB2\r\nB3\r\n"},  // room again: the same file goes on
  };
  int n = 2;
  for (const Case& c : cases) {
    cardRoom = c.room;
    const std::string rec = "B" + std::to_string(n) + "\r\n";
    EXPECT_EQ(AppendWhole(path.c_str(), rec.data(), rec.size(), &error), c.written) << c.room;
    EXPECT_EQ(error, c.written ? 0 : ENOSPC) << c.room;
    EXPECT_EQ(zvtest::ReadWholeFile(path), c.content) << c.room;
    if (c.written) ++n;
  }
  // A file the failed append would have created is not left behind empty.
  cardRoom = 2;
  EXPECT_FALSE(AppendWhole(dir.file("book.txt").c_str(), "entry\n", 6));
  EXPECT_FALSE(std::filesystem::exists(dir.file("book.txt")));
  // A whole-file replacement that does not fit leaves the old file.
  cardRoom = 3;
  EXPECT_FALSE(WriteFileReplacing(path.c_str(), "new content", 11));
  EXPECT_EQ(zvtest::ReadWholeFile(path), "A1\r\nB2\r\nB3\r\n");
  SetFileWriteFunction(nullptr);
}
