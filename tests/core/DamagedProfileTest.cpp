// A damaged profile found at start-up: what it holds that can be read is
// used, the file itself is kept beside under ".bad", the pilot is told, and
// the save at exit writes a fresh file instead of one the program did not
// read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/FileProblems.h"
#include "core/PasswordStore.h"
#include "core/Profile.h"
#include "core/Settings.h"
#include "ProfileTestSupport.h"

namespace {

using zvtest::ReadWholeFile;
using zvtest::WriteWholeFile;

constexpr const char* kHead =
    "### ZEVARO PILOT PROFILE - DO NOT EDIT\r\n### THIS FILE IS ENCODED IN UTF8\r\n"
    "ZVVERSION=\"6.1s0\"\r\nPROFILEVERSION=2\r\n";
constexpr const char* kName = "PilotName1=\"Jane Doe\"\r\n";

class DamagedProfile : public CoreDataTest {
protected:
  void SetUp() override {
    CoreDataTest::SetUp();
    std::filesystem::create_directories(dir.file("_Configuration"));
    path = dir.file("_Configuration/DEFAULT_PILOT.plt");
    TakeFileProblems();
  }
  // Start and exit as the program runs them on the pilot file.
  void StartAndExit() {
    ZVProfileResetDefault();
    ZVProfileLoadStart(path.c_str());
    ZVProfileLoadStart(path.c_str());  // again after the start-up dialog
    ZVPilotSave(path.c_str());
  }
  std::string path;
};

TEST_F(DamagedProfile, KeptAsBadToldAndWhatCouldBeReadSurvives) {
  const std::string bytes = "\x7f" "ELF\x02\x01\x01\xff\xfe\x10\x80\x9c";
  struct Case {
    const char* what;
    std::string content;
    ProfileDamage damage;
    const char* nameAfter;  // the pilot name saved at exit
  };
  const Case cases[] = {
      {"cut inside a line", std::string(kHead) + kName + "LiveTrackerInterval=5\r\nLiveTrackersrv=\"www.ex",
       ProfileDamage::CutShort, "Jane Doe"},
      {"cut at a line end", std::string(kHead) + kName + "LiveTrackerInterval=5\r\n", ProfileDamage::CutShort,
       "Jane Doe"},
      {"NUL bytes after a power cut", std::string(kName) + std::string(4096, '\0'), ProfileDamage::NulBytes,
       "Jane Doe"},
      {"only NUL bytes", std::string(512, '\0'), ProfileDamage::NulBytes, ""},
      {"binary garbage", std::string(kHead) + kName + bytes + "\r\n", ProfileDamage::NotText, "Jane Doe"},
      {"one huge line", std::string(kName) + std::string(100000, 'x') + "\r\n", ProfileDamage::LongLine,
       "Jane Doe"},
      {"empty file", "", ProfileDamage::Empty, ""},
  };
  const std::string factoryName = [] {
    ZVProfileResetDefault();
    return std::string(PilotName_Config);
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path + ".bad");
    WriteWholeFile(path, c.content);
    ASSERT_TRUE(PasswordStoreSet(path.c_str(), "s3cret"));
    EXPECT_EQ(ProfileContentDamage(c.content), c.damage);

    StartAndExit();

    EXPECT_EQ(ReadWholeFile(path + ".bad"), c.content) << "the damaged file is kept as it was";
    EXPECT_EQ(TakeFileProblems(), "DEFAULT_PILOT.plt: damaged, kept as DEFAULT_PILOT.plt.bad");
    const std::string saved = ReadWholeFile(path);
    EXPECT_EQ(ProfileContentDamage(saved), ProfileDamage::None) << saved;
    ZVProfileResetDefault();
    ASSERT_TRUE(ZVProfileLoad(path.c_str()));
    EXPECT_STREQ(PilotName_Config, *c.nameAfter ? c.nameAfter : factoryName.c_str());
    EXPECT_STREQ(LiveTrackerpwd_Config, "s3cret") << "the stored password is not dropped";
  }
}

TEST_F(DamagedProfile, SoundFilesAreReadAndSavedAsBefore) {
  ZVProfileResetDefault();
  ZVPilotSave(path.c_str());
  const std::string written = ReadWholeFile(path);
  EXPECT_EQ(ProfileContentDamage(written), ProfileDamage::None);
  // A hand-made file with only the lines it needs is no damage either.
  EXPECT_EQ(ProfileContentDamage(kName), ProfileDamage::None);
  StartAndExit();
  EXPECT_EQ(ReadWholeFile(path), written);
  EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
  EXPECT_EQ(TakeFileProblems(), "");
}

TEST_F(DamagedProfile, AnOlderBadCopyIsNotReplaced) {
  WriteWholeFile(path + ".bad", "first");
  WriteWholeFile(path, "second");
  StartAndExit();
  EXPECT_EQ(ReadWholeFile(path + ".bad"), "first");
  EXPECT_EQ(ReadWholeFile(path + ".bad2"), "second");
  EXPECT_EQ(TakeFileProblems(), "DEFAULT_PILOT.plt: damaged, kept as DEFAULT_PILOT.plt.bad2");
}

// A profile there but not readable (here a folder in its place) is never
// written over with values that did not come from it.
TEST_F(DamagedProfile, AFileThatCannotBeReadIsNotWrittenOver) {
  std::filesystem::create_directories(path);
  ASSERT_TRUE(PasswordStoreSet(path.c_str(), "s3cret"));
  StartAndExit();
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_FALSE(ZVPilotSave(path.c_str()));
  char kept[64];
  ASSERT_TRUE(PasswordStoreGet(path.c_str(), kept, sizeof kept));
  EXPECT_STREQ(kept, "s3cret");
  EXPECT_EQ(TakeFileProblems(), "DEFAULT_PILOT.plt: cannot be read: not saved at exit");
}

}  // namespace
