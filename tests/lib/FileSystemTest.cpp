/*
 * Checks the zv::filesystem helpers, ExtractDirectory, the memory-mapped file classes and openzip
 * against real files. The tests that need files make their own TempDir, call the helper under
 * test, then look at the result through an independent route such as ReadWholeFile, stat or a
 * directory count. Three things reach beyond a test's own folder: ZEVARO_DATA and HOME are changed
 * for the whole process and have to be reset, and the file-size limit is set in a forked child so
 * that it cannot touch the other tests.
 */
#include "lib/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "lib/MappedFile.h"
#include "lib/ZipFile.h"
#include "support/TestSupport.h"

namespace fsz = zv::filesystem;
using zvtest::ReadWholeFile;
using zvtest::TempDir;
using zvtest::WriteWholeFile;

namespace {

TEST(FileSystem, ExistenceTests) {
  TempDir dir;
  WriteWholeFile(dir.file("a.txt"), "x");
  EXPECT_TRUE(fsz::exist(dir.path().c_str()));
  EXPECT_TRUE(fsz::isDirectory(dir.path().c_str()));
  EXPECT_FALSE(fsz::isFile(dir.path().c_str()));
  EXPECT_TRUE(fsz::isFile(dir.file("a.txt").c_str()));
  EXPECT_FALSE(fsz::isDirectory(dir.file("a.txt").c_str()));
  EXPECT_FALSE(fsz::exist(dir.file("none").c_str()));
  EXPECT_FALSE(fsz::exist(nullptr));
}

// A path that is there but cannot be read is logged with the reason (a
// 32-bit build on a file system of 64-bit numbers answers EOVERFLOW; a name
// too long stands in for it here); a path that is simply absent is not.
TEST(FileSystem, AFailedReadIsLoggedWithItsReason) {
  TempDir dir;
  // The log is expected in the folder this variable names, and the value needs its closing slash;
  // the test reads RUNTIME.log back from there.
  setenv("ZEVARO_DATA", (dir.path() + "/").c_str(), 1);
  // 5000 characters exceed the 255 bytes common file systems allow for one name, so the system
  // refuses the path with ENAMETOOLONG instead of reporting it absent.
  const std::string tooLong = dir.path() + "/" + std::string(5000, 'a');
  EXPECT_FALSE(fsz::exist(tooLong.c_str()));
  EXPECT_FALSE(fsz::exist(dir.file("none").c_str()));
  for (fsz::directory_iterator it((tooLong + "/*").c_str()); it; ++it) ADD_FAILURE() << it.getName();
  const std::string log = ReadWholeFile(dir.file("RUNTIME.log"));
  // Unset before the checks, because the environment belongs to the process and later tests would
  // otherwise inherit this folder.
  unsetenv("ZEVARO_DATA");
  EXPECT_NE(log.find(std::string("cannot read <") + dir.path()), std::string::npos) << log;
  EXPECT_NE(log.find(std::strerror(ENAMETOOLONG)), std::string::npos) << log;
  EXPECT_NE(log.find("cannot read folder <"), std::string::npos) << log;
  // This searches the whole log, including the folder path in its messages, so the temporary
  // folder's own name must not contain "none" either.
  EXPECT_EQ(log.find("none"), std::string::npos) << log;
}

TEST(FileSystem, CreateDirectoryWithParents) {
  TempDir dir;
  const std::string deep = dir.file("a/b/c");
  EXPECT_TRUE(fsz::createDirectory(deep.c_str()));
  EXPECT_TRUE(fsz::isDirectory(deep.c_str()));
  // A folder that is already there counts as success, so callers may repeat the call.
  EXPECT_TRUE(fsz::createDirectory(deep.c_str()));  // exists already
  const std::string slash = dir.file("x/y/z/");
  EXPECT_TRUE(fsz::createDirectory(slash.c_str()));
  EXPECT_TRUE(fsz::isDirectory(dir.file("x/y/z").c_str()));
  EXPECT_FALSE(fsz::createDirectory(""));
  EXPECT_FALSE(fsz::createDirectory(nullptr));
  WriteWholeFile(dir.file("file"), "x");
  // The parent here is a regular file, so no folder can be made below it and the failure must come
  // back as false.
  EXPECT_FALSE(fsz::createDirectory(dir.file("file/sub").c_str()));
}

TEST(FileSystem, CopyFileOverwriteRules) {
  TempDir dir;
  const std::string src = dir.file("src"), dst = dir.file("dst");
  WriteWholeFile(src, "new");
  // Longer than the new content on purpose of the check below: an overwrite that did not shorten
  // the file would leave the old tail after "new".
  WriteWholeFile(dst, "an older and much longer content");
  // 0640 differs from the 0644 a new file gets under the common umask of 022, so the mode check
  // below can tell a carried-over mode from a default one.
  chmod(src.c_str(), 0640);

  EXPECT_FALSE(fsz::copyFile(src.c_str(), dst.c_str(), false));
  EXPECT_EQ(ReadWholeFile(dst), "an older and much longer content");

  EXPECT_TRUE(fsz::copyFile(src.c_str(), dst.c_str(), true));
  EXPECT_EQ(ReadWholeFile(dst), "new");
  struct stat st;
  ASSERT_EQ(stat(dst.c_str(), &st), 0);
  // The mask drops the file-type bits that st_mode also holds.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  const std::string fresh = dir.file("fresh");
  // With false the copy refuses only an existing destination; a new name is still accepted.
  EXPECT_TRUE(fsz::copyFile(src.c_str(), fresh.c_str(), false));
  EXPECT_EQ(ReadWholeFile(fresh), "new");

  EXPECT_FALSE(fsz::copyFile(dir.file("none").c_str(), dir.file("n2").c_str(), true));
  EXPECT_FALSE(fsz::exist(dir.file("n2").c_str()));

  // Nothing but the destination is left behind.
  int entries = 0;
  for (fsz::directory_iterator it((dir.path() + "/*").c_str()); it; ++it) ++entries;
  // The three are src, dst and fresh. A leftover temporary file, or an n2 made by the failed copy,
  // would raise the count.
  EXPECT_EQ(entries, 3);
}

// A copy that comes up short (here the file-size limit cuts it) must keep the
// old destination whole and leave no partial file.
TEST(FileSystem, ShortCopyKeepsOldDestination) {
  TempDir dir;
  const std::string src = dir.file("src"), dst = dir.file("dst");
  WriteWholeFile(src, std::string(64 * 1024, 's'));
  WriteWholeFile(dst, "precious");

  // The child takes the limit on itself: an unprivileged process cannot raise a hard limit again,
  // so setting it here would cripple the rest of the test run.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal kills the process at the limit. Ignored, the write fails with EFBIG
    // instead, and copyFile gets to handle the error.
    signal(SIGXFSZ, SIG_IGN);
    // 4096 of the 65536 source bytes fit, so the copy breaks off after a sixteenth.
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The exit code is turned round: 0 means the copy reported failure, as it should. _exit skips
    // destructors and exit handlers, so the child does not run TempDir's cleanup on the folder the
    // parent still checks.
    _exit(fsz::copyFile(src.c_str(), dst.c_str(), true) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // WEXITSTATUS has a meaning only after a normal exit, so a child ended by a signal must stop the
  // test here.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "a short copy reported success";
  EXPECT_EQ(ReadWholeFile(dst), "precious");
  int entries = 0;
  for (fsz::directory_iterator it((dir.path() + "/*").c_str()); it; ++it) ++entries;
  EXPECT_EQ(entries, 2);
}

TEST(FileSystem, MoveDeleteFixPath) {
  TempDir dir;
  WriteWholeFile(dir.file("a"), "x");
  EXPECT_TRUE(fsz::moveFile(dir.file("a").c_str(), dir.file("b").c_str()));
  EXPECT_FALSE(fsz::exist(dir.file("a").c_str()));
  EXPECT_TRUE(fsz::deleteFile(dir.file("b").c_str()));
  EXPECT_FALSE(fsz::deleteFile(dir.file("b").c_str()));
  fsz::createDirectory(dir.file("d").c_str());
  // deleteFile removes an empty folder as well as a file.
  EXPECT_TRUE(fsz::deleteFile(dir.file("d").c_str()));

  // An array rather than a pointer to a literal, because fixPath rewrites the characters in place.
  char path[] = "a\\b\\c/d";
  fsz::fixPath(path);
  EXPECT_STREQ(path, "a/b/c/d");
}

TEST(FileSystem, DirectoryIteratorMatchesPatternIgnoringCase) {
  TempDir dir;
  WriteWholeFile(dir.file("a.cup"), "");
  WriteWholeFile(dir.file("B.Cup"), "");
  WriteWholeFile(dir.file("notes.txt"), "");
  fsz::createDirectory(dir.file("folder.cup").c_str());
  std::vector<std::string> names;
  std::vector<std::string> folders;
  for (fsz::directory_iterator it((dir.path() + "/*.CUP").c_str()); it; ++it) {
    names.push_back(it.getName());
    if (it.isDirectory()) folders.push_back(it.getName());
  }
  // The order in which a folder's entries are read is unspecified. Sorted by bytes, capital B
  // comes before small a.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.Cup", "a.cup", "folder.cup"}));
  EXPECT_EQ(folders, std::vector<std::string>{"folder.cup"});

  int all = 0;
  for (fsz::directory_iterator it((dir.path() + "/*").c_str()); it; ++it) {
    EXPECT_STRNE(it.getName(), ".");
    EXPECT_STRNE(it.getName(), "..");
    ++all;
  }
  // The three .cup entries and notes.txt.
  EXPECT_EQ(all, 4);

  // A folder that is absent gives an iterator that is false from the start, so a loop over it
  // simply does not run.
  fsz::directory_iterator none((dir.path() + "/absent/*").c_str());
  EXPECT_FALSE(none);
}

TEST(FileSystem, ProgramAndUserPaths) {
  // Holds only while the test program is built under this name.
  EXPECT_EQ(fsz::getExeName(), "test_lib");
  const std::string dir = fsz::getExePath();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(fsz::isFile((dir + fsz::getExeName()).c_str()));
  const std::string base = fsz::getBasePath();
  // rfind with position 0 tries only the start, so 0 means that the program's folder begins with
  // the base path.
  EXPECT_EQ(dir.rfind(base, 0), 0u);
  EXPECT_EQ(std::count(base.begin(), base.end(), '/'), 2);

  const char* home = std::getenv("HOME");
  // setenv may invalidate the pointer from getenv, so the text is copied first; afterwards the
  // pointer is only tested for null.
  const std::string saved = home ? home : "";
  setenv("HOME", "/home/pilot", 1);
  EXPECT_EQ(fsz::getUserPath(), "/home/pilot/");
  if (home) setenv("HOME", saved.c_str(), 1);
  else unsetenv("HOME");
}

TEST(FileSystem, ExtractDirectory) {
  char dest[8];
  // The result is the length of the source, 8 here, not of what was written. The directory runs
  // through the last separator of either kind, which gives 6 characters and a terminator.
  EXPECT_EQ(ExtractDirectory(dest, sizeof(dest), "ab/cd\\ef"), 8u);
  EXPECT_STREQ(dest, "ab/cd\\");
  EXPECT_EQ(ExtractDirectory(dest, sizeof(dest), "name"), 4u);
  EXPECT_STREQ(dest, "");
  // Room for 4 cuts "abcdef/" to 3 characters and the terminator.
  ExtractDirectory(dest, 4, "abcdef/x");
  EXPECT_STREQ(dest, "abc");
}

TEST(MappedFile, MapsFromPageBoundary) {
  TempDir dir;
  std::string content(3 * 4096 + 100, '\0');
  // Any 256 bytes in a row are all different, so a view shifted by less than that fails the
  // comparisons below.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  WriteWholeFile(dir.file("grid"), content);

  // With false the file is opened and its size known, but nothing is mapped yet.
  read_only_mmf file(dir.file("grid").c_str(), false);
  ASSERT_TRUE(file.is_open());
  EXPECT_EQ(file.file_size(), content.size());
  EXPECT_EQ(file.data(), nullptr);

  // The system maps only from page boundaries, and 48 is not one. The view must hide that: data,
  // offset and size refer to the range asked for.
  file.map(48, 16);
  ASSERT_NE(file.data(), nullptr);
  EXPECT_EQ(file.offset(), 48u);
  EXPECT_EQ(file.mapped_size(), 16u);
  EXPECT_EQ(std::memcmp(file.data(), content.data() + 48, 16), 0);

  file.map(4096 + 5, 0);  // to the end
  ASSERT_NE(file.data(), nullptr);
  // 12388 - 4096 - 5 = 8287 bytes.
  EXPECT_EQ(file.mapped_size(), content.size() - 4096 - 5);
  EXPECT_EQ(std::memcmp(file.data(), content.data() + 4096 + 5, file.mapped_size()), 0);

  // No byte lies at the end of the file, so the earlier view is replaced by none.
  file.map(content.size(), 10);
  EXPECT_EQ(file.data(), nullptr);

  file.open(dir.file("grid").c_str(), true);
  ASSERT_NE(file.data(), nullptr);
  EXPECT_EQ(file.mapped_size(), content.size());
  file.close();
  EXPECT_FALSE(file.is_open());
  EXPECT_EQ(file.data(), nullptr);

  read_only_mmf missing(dir.file("none").c_str());
  EXPECT_FALSE(missing.is_open());
  EXPECT_EQ(missing.data(), nullptr);
}

TEST(MappedFile, WritableGrowsAndFlushes) {
  using namespace memory_mapped_file;
  TempDir dir;
  const std::string path = dir.file("w");
  // This must fail without creating the file, since the next open insists that it is absent.
  writable_mmf none(path.c_str(), if_exists_just_open, if_doesnt_exist_fail);
  EXPECT_FALSE(none.is_open());
  {
    writable_mmf file(path.c_str(), if_exists_fail, if_doesnt_exist_create);
    ASSERT_TRUE(file.is_open());
    // The new file is empty; mapping 5 bytes at offset 10 makes it grow to 15.
    file.map(10, 5);
    ASSERT_NE(file.data(), nullptr);
    std::memcpy(file.data(), "hello", 5);
    EXPECT_TRUE(file.flush());
  }
  // The ten bytes before the mapped range were not written and read as zeros.
  EXPECT_EQ(ReadWholeFile(path), std::string(10, '\0') + "hello");
  writable_mmf again(path.c_str(), if_exists_fail, if_doesnt_exist_create);
  EXPECT_FALSE(again.is_open());
}

TEST(OpenZip, PlainAndFromArchive) {
  TempDir dir;
  WriteWholeFile(dir.file("plain.txt"), "plain content");
  char buffer[64] = {};
  ZZIP_FILE* plain = openzip(dir.file("plain.txt").c_str(), "rt");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(ZipRead(plain, buffer, sizeof(buffer)), 13);
  EXPECT_STREQ(buffer, "plain content");
  ZipClose(plain);

  const std::string archive = zvtest::FixturePath("lib/archive");
  // The archive is addressed as if it were a folder, with the member's name after the slash.
  ZZIP_FILE* inside = openzip((archive + "/inside.txt").c_str());
  ASSERT_NE(inside, nullptr);
  std::memset(buffer, 0, sizeof(buffer));
  EXPECT_EQ(ZipRead(inside, buffer, 10), 10);
  EXPECT_STREQ(buffer, "first line");
  EXPECT_EQ(ZipTell(inside), 10);
  // Offset 12 skips the two bytes between "first line" and the next word.
  ZipSeek(inside, 12, SEEK_SET);
  std::memset(buffer, 0, sizeof(buffer));
  ZipRead(inside, buffer, 6);
  EXPECT_STREQ(buffer, "zweite");
  ZipClose(inside);

  ZZIP_FILE* deep = openzip((archive + "/sub/deep.txt").c_str());
  ASSERT_NE(deep, nullptr);
  ZipClose(deep);

  EXPECT_EQ(openzip((archive + "/missing.txt").c_str()), nullptr);
  EXPECT_EQ(openzip(dir.file("none.txt").c_str()), nullptr);
  EXPECT_EQ(openzip(nullptr), nullptr);
}

}  // namespace
