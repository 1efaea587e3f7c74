// Files served from memory by the zip-or-plain layer: read in place, with
// the positions and seeks of a file on disk, an archive's members inflated
// from memory, and nothing served once the path is forgotten.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lib/TextFile.h"
#include "lib/ZipFile.h"
#include "support/TestSupport.h"
#include "support/ZipArchive.h"

namespace {

// A path that cannot be opened gives an empty list, the same as an empty file, so comparing two
// results proves little unless one is also compared with known lines.
std::vector<std::string> AllLines(const std::string& path) {
  std::vector<std::string> lines;
  ZZIP_FILE* fp = openzip(path.c_str(), "rb");
  if (fp == nullptr) return lines;
  charset cs = charset::unknown;
  std::string line;
  while (ReadLongLine(fp, line, cs)) lines.push_back(line);
  ZipClose(fp);
  return lines;
}

// Reads in pieces of 100 bytes, so larger content also tests that the position carries on between
// reads. Both 0 and a negative result end the loop.
std::string Whole(const std::string& path) {
  std::string bytes;
  ZZIP_FILE* fp = openzip(path.c_str(), "rb");
  if (fp == nullptr) return bytes;
  char buffer[100];
  int64_t n;
  while ((n = ZipRead(fp, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  ZipClose(fp);
  return bytes;
}

// 27 bytes with a CR LF, an LF, a CR and an unfinished last line, plus one two-byte UTF-8
// character.
const std::string kText = "first\r\nsecond\nM\xC3\xBCnchen\rlast";

TEST(MemoryFile, ReadsInPlaceAsTheSameFileOnDisk) {
  zvtest::TempDir dir;
  const std::string disk = dir.file("f.txt");
  zvtest::WriteWholeFile(disk, kText);
  const std::string path = dir.file("memory.txt");  // no such file on disk
  // The bytes are served where they lie, so they must stay alive and unchanged until
  // ZipForgetMemory.
  ZipServeMemory(path.c_str(), kText.data(), kText.size());
  EXPECT_EQ(AllLines(path), AllLines(disk));
  EXPECT_EQ(AllLines(path), (std::vector<std::string>{"first", "second", "M\xC3\xBCnchen", "last"}));
  EXPECT_EQ(Whole(path), kText);

  ZZIP_FILE* fp = openzip(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  EXPECT_TRUE(ZipIsReal(fp));
  // Asks for 4 bytes but gets a view of all 27, as everything is already in memory.
  const ZipBytes bytes = ZipPeek(fp, 4);
  EXPECT_EQ(bytes.data, kText.data()) << "no copy";
  EXPECT_EQ(bytes.size, kText.size());
  // 27 - 4 = 23, the position of "last".
  EXPECT_EQ(ZipSeek(fp, -4, SEEK_END), static_cast<int64_t>(kText.size() - 4));
  char tail[8] = {};
  // Only 4 of the 8 bytes asked for are left; the zeroed rest of the buffer ends the string.
  EXPECT_EQ(ZipRead(fp, tail, sizeof tail), 4);
  EXPECT_STREQ(tail, "last");
  EXPECT_EQ(ZipRead(fp, tail, sizeof tail), 0);
  EXPECT_EQ(ZipSeek(fp, 7, SEEK_SET), 7);
  EXPECT_EQ(ZipSeek(fp, -1, SEEK_CUR), 6);
  EXPECT_EQ(ZipTell(fp), 6);
  EXPECT_EQ(ZipSeek(fp, -1, SEEK_SET), -1);
  EXPECT_EQ(ZipSeek(fp, static_cast<int64_t>(kText.size()) + 1, SEEK_SET), -1);
  EXPECT_EQ(ZipTell(fp), 6) << "a refused seek leaves the position";
  ZipClose(fp);

  // Opened to be written, the path is the disk's, where there is no file.
  EXPECT_EQ(openzip(path.c_str(), "r+"), nullptr);
  ZipForgetMemory(path.c_str());
  EXPECT_EQ(openzip(path.c_str(), "rb"), nullptr);
  const char* data = nullptr;
  size_t size = 0;
  EXPECT_FALSE(ZipMemoryBytes(path.c_str(), &data, &size));
}

TEST(MemoryFile, EmptyFileOpensAndEnds) {
  zvtest::TempDir dir;
  const std::string path = dir.file("empty.txt");
  // Null with size 0 is an empty file, not a missing one: opening it must give a handle whose
  // first read returns 0.
  ZipServeMemory(path.c_str(), nullptr, 0);
  ZZIP_FILE* fp = openzip(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  char c;
  EXPECT_EQ(ZipRead(fp, &c, 1), 0);
  EXPECT_EQ(ZipPeek(fp, 1).size, 0u);
  ZipClose(fp);
  ZipForgetMemory(path.c_str());
}

TEST(MemoryFile, ArchiveMembersInflateFromMemory) {
  zvtest::TempDir dir;
  const std::string big(70000, 'x');
  // The archive string has to outlive the handles below, because members are inflated straight
  // from its bytes.
  const std::string archive = zvtest::ZipArchive({{"a.txt", kText}, {"sub/b.txt", big + "\nend\n"}});
  const std::string path = dir.file("maps.zip");
  ZipServeMemory(path.c_str(), archive.data(), archive.size());
  const char* data = nullptr;
  size_t size = 0;
  ASSERT_TRUE(ZipMemoryBytes(path.c_str(), &data, &size));
  EXPECT_EQ(data, archive.data());
  EXPECT_EQ(size, archive.size());

  EXPECT_EQ(Whole(dir.file("maps/a.txt")), kText);
  // The 70000 characters exceed kLongLineMax, so the line arrives as two entries, and the second
  // holds the remainder.
  EXPECT_EQ(AllLines(dir.file("maps/sub/b.txt")),
            (std::vector<std::string>{big.substr(0, kLongLineMax), big.substr(kLongLineMax), "end"}));
  ZZIP_FILE* fp = openzip(dir.file("maps/a.txt").c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  // A member is not real even though its archive is in memory, whereas a plain file served from
  // memory is.
  EXPECT_FALSE(ZipIsReal(fp));
  ZipClose(fp);
  // Two members open at once, each with its own position in the archive.
  ZZIP_FILE* one = openzip(dir.file("maps/a.txt").c_str(), "rb");
  ZZIP_FILE* two = openzip(dir.file("maps/sub/b.txt").c_str(), "rb");
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  // One byte more than is read, so the zero at the end terminates the text.
  char a[5] = {}, b[5] = {};
  EXPECT_EQ(ZipRead(one, a, 4), 4);
  EXPECT_EQ(ZipRead(two, b, 4), 4);
  EXPECT_STREQ(a, "firs");
  EXPECT_STREQ(b, "xxxx");
  ZipClose(one);
  ZipClose(two);
  EXPECT_EQ(openzip(dir.file("maps/none.txt").c_str(), "rb"), nullptr);

  // Forgetting the archive's path takes its members away too, as they have no registration of
  // their own.
  ZipForgetMemory(path.c_str());
  EXPECT_EQ(openzip(dir.file("maps/a.txt").c_str(), "rb"), nullptr);
}

}  // namespace
