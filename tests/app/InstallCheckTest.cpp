/*
 * Tests the installation checks against two temporary folders, one for the pilot's data and one
 * for the shared system data. The environment variables ZEVARO_DATA and ZEVARO_SHARE lead the
 * checks to them, so they must be set before any check is called. A test puts files into either
 * folder, calls a check and looks at its answer, at the files left behind and at RUNTIME.log in
 * the pilot's folder.
 */
#include "app/InstallCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

#include "core/DataPath.h"
#include "lib/FileSystem.h"
#include "support/TestSupport.h"

using zvtest::ReadWholeFile;
using zvtest::WriteWholeFile;

namespace {

class InstallCheck : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", user.path().c_str(), 1);
    setenv("ZEVARO_SHARE", system.path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("ZEVARO_DATA");
    unsetenv("ZEVARO_SHARE");
  }
  void User(const std::string& rel, const std::string& content = "") { Put(user.path(), rel, content); }
  void System(const std::string& rel, const std::string& content = "") { Put(system.path(), rel, content); }
  // Creates the folder up to the last slash and then writes the file: "_Polars/Default.plr" needs
  // "_Polars" first. The slash after the root means one is always found.
  static void Put(const std::string& root, const std::string& rel, const std::string& content) {
    const std::string path = root + "/" + rel;
    zv::filesystem::createDirectory(path.substr(0, path.rfind('/')).c_str());
    WriteWholeFile(path, content);
  }
  std::string Log() const { return ReadWholeFile(user.file("RUNTIME.log")); }

  zvtest::TempDir user, system;
};

TEST_F(InstallCheck, MarkerFiles) {
  EXPECT_TRUE(CheckRootDir());
  EXPECT_FALSE(CheckDataDir());
  EXPECT_FALSE(CheckLanguageDir());
  EXPECT_FALSE(CheckLanguageEngMsg());
  EXPECT_FALSE(CheckSystemDefaultMenu());
  EXPECT_FALSE(CheckSystemBitmaps());
  EXPECT_FALSE(CheckPolarsDir());

  System("_System/_SYSTEM");
  System("_System/DEFAULT_MENU.TXT");
  System("_System/_Bitmaps/_BITMAPSH");
  User("_Language/_LANGUAGE");
  User("_Language/ENG_MSG.TXT");
  User("_Polars/_POLARS");
  EXPECT_TRUE(CheckDataDir());
  EXPECT_TRUE(CheckLanguageDir());
  EXPECT_TRUE(CheckLanguageEngMsg());
  EXPECT_TRUE(CheckSystemDefaultMenu());
  EXPECT_TRUE(CheckSystemBitmaps());
  EXPECT_FALSE(CheckPolarsDir());  // Default.plr still missing
  User("_Polars/Default.plr");
  EXPECT_TRUE(CheckPolarsDir());

  // The folder is looked up again on each call, so the same check now fails for a path that does
  // not exist.
  setenv("ZEVARO_DATA", user.file("absent").c_str(), 1);
  EXPECT_FALSE(CheckRootDir());
}

TEST_F(InstallCheck, WritableFileSystem) {
  EXPECT_TRUE(CheckFilesystemWritable());
  EXPECT_FALSE(zv::filesystem::exist(user.file("EmptyTest.txt").c_str()));
  if (geteuid() != 0) {  // root writes anywhere
    chmod(user.path().c_str(), 0555);
    EXPECT_FALSE(CheckFilesystemWritable());
    // Gives the write permission back, so that entries in the folder can be created and removed
    // again.
    chmod(user.path().c_str(), 0755);
  }
}

TEST_F(InstallCheck, InfoShownOncePerVersion) {
  // The file itself does not matter: writing it creates _Configuration, without which LASTINFO.TXT
  // cannot be stored.
  User("_Configuration/.keep");
  EXPECT_FALSE(CheckInfoUpdated());
  EXPECT_NE(Log().find(". ZVInstall: INFO DOES NOT HAVE A VERSION??\r\n"), std::string::npos);

  System("_System/CREDITS.TXT", "#12 credits");  // no ';' in fourth place
  EXPECT_FALSE(CheckInfoUpdated());

  System("_System/CREDITS.TXT", "#12;credits follow");
  EXPECT_TRUE(CheckInfoUpdated());
  // Only the first four characters, up to the ';', are kept as the mark. The next calls find the
  // same "#12;" in the credits and answer false.
  EXPECT_EQ(ReadWholeFile(user.file("_Configuration/LASTINFO.TXT")), "#12;");
  EXPECT_NE(Log().find(". ZVInstall created <" + user.path() + "/_Configuration/LASTINFO.TXT>"), std::string::npos);
  EXPECT_FALSE(CheckInfoUpdated());
  EXPECT_FALSE(CheckInfoUpdated());

  // "#13;" differs from the stored "#12;", so the information is due once more, and the new mark
  // replaces the old.
  System("_System/CREDITS.TXT", "#13;new credits");
  EXPECT_TRUE(CheckInfoUpdated());
  EXPECT_FALSE(CheckInfoUpdated());

  // Without a stored mark even unchanged credits count as new.
  std::remove(user.file("_Configuration/LASTINFO.TXT").c_str());
  EXPECT_TRUE(CheckInfoUpdated());
}

// The credits carry a valid mark, yet the answer is false when it cannot be stored.
TEST_F(InstallCheck, InfoMarkCannotBeStored) {
  System("_System/CREDITS.TXT", "#12;");
  // No _Configuration folder: LASTINFO.TXT cannot be created.
  EXPECT_FALSE(CheckInfoUpdated());
  EXPECT_NE(Log().find(". ZVInstall cannot create " + user.path() + "/_Configuration/LASTINFO.TXT\r\n"),
            std::string::npos);
}

// Looks only for the fixed words of the line, since the amounts depend on the machine.
TEST_F(InstallCheck, FreeRamAndStorageLine) {
  StartupLogFreeRamAndStorage();
  const std::string log = Log();
  EXPECT_NE(log.find("] . Free ram="), std::string::npos);
  EXPECT_NE(log.find(" K  storage="), std::string::npos);
}

}  // namespace
