/*
 * Plays sounds by name and compares the sentences that arrive at scripted ports. Building a
 * SoundGlobalInit loads the sound table; ZVSound and PlayResource then turn a name into a code,
 * and the code into a sentence for the enabled slots marked in UseExtSound. A table file therefore
 * has to be written before that object is built, while slot marks may change between two sounds.
 */
#include <string>
#include <vector>

#include "FlarmTestSupport.h"

namespace {

using flarmtest::ScriptedPort;

class Sounds : public flarmtest::FlarmTest {
protected:
  void SetUp() override {
    FlarmTest::SetUp();
    std::system(("mkdir -p '" + dir.file("_Configuration") + "'").c_str());
  }
  void WriteTable(const std::string& content) {
    zvtest::WriteWholeFile(dir.file("_Configuration/SOUND_TABLE.TXT"), content);
  }
};

// No table file is written here, so the built-in one is loaded. Slot 4 has a working port but no
// mark in UseExtSound, and so must stay quiet.
TEST_F(Sounds, BuiltInTableGoesToEverySlotSetForSounds) {
  ScriptedPort& b = PortOnSlot(1);
  ScriptedPort& d = PortOnSlot(3);
  ScriptedPort& quiet = PortOnSlot(4);
  UseExtSound[1] = UseExtSound[3] = true;
  SoundGlobalInit sounds;
  ASSERT_TRUE(IsSoundInit());
  ZVSound("ZV_GPSNOFIX.WAV");
  // The checksum is the XOR of the characters between $ and *: the two 4s cancel out, and
  // "ZVALARM," leaves hex 73.
  EXPECT_EQ(b.written, std::vector<std::string>{"$ZVALARM,44*73\r\n"});
  EXPECT_EQ(d.written, b.written);
  EXPECT_TRUE(quiet.written.empty());
  EXPECT_NE(RunLog().find("...Loading default Sound Table"), std::string::npos);
}

TEST_F(Sounds, NamesPickTheirCodes) {
  ScriptedPort& port = PortOnSlot(0);
  UseExtSound[0] = true;
  SoundGlobalInit sounds;
  // A file name counts only with its extension: ZV_TICK.WAV sends 87, ZV_TICK nothing. Unknown
  // names fall back to code 0, and so does a known name behind a folder.
  struct Case {
    bool resource;
    const char* name;
    const char* body;  // "" nothing is sent
  } cases[] = {
      {false, "ZV_TICK.WAV", "ZVALARM,87"},    {false, "dir.x/ZV_TICK.WAV", "ZVALARM,0"},
      {false, "ZV_B7.wav", "ZVALARM,110"},     {false, "ZV_TICK", ""},
      {false, "NOSUCH.WAV", "ZVALARM,0"},      {false, "", ""},
      {true, "IDR_WAV_CLICK", "ZVALARM,69"},   {true, "IDR_WAV_TONE7", "ZVALARM,82"},
      {true, "IDR_WAV_OVERTONE7", "ZVALARM,64"}, {true, "IDR_WAV_DRIP", "ZVALARM,0"},
  };
  for (const Case& c : cases) {
    port.written.clear();
    if (c.resource) {
      PlayResource(c.name);
    } else {
      ZVSound(c.name);
    }
    const std::vector<std::string> expected =
        c.body[0] ? std::vector<std::string>{commtest::Sentence(c.body)} : std::vector<std::string>{};
    EXPECT_EQ(port.written, expected) << c.name;
  }
  EXPECT_STREQ(SoundCodeName(sound_code::ZV_B7), "ZV_B7");
  EXPECT_STREQ(SoundCodeName(sound_code::last), "");
  EXPECT_STREQ(SoundResourceName(sound_code::MM3), "IDR_WAV_MM3");
  EXPECT_STREQ(SoundResourceName(sound_code::ZV_TICK), "");
}

TEST_F(Sounds, NothingPlaysWithSoundsOffOrNoSlotSet) {
  ScriptedPort& port = PortOnSlot(0);
  SoundGlobalInit sounds;
  ZVSound("ZV_TICK.WAV");  // no slot set
  UseExtSound[0] = true;
  EnableSoundModes = false;
  ZVSound("ZV_TICK.WAV");
  PlayResource("IDR_WAV_CLICK");
  EnableSoundModes = true;
  // Sounds are on and the slot is marked, so the Disabled flag alone must hold this one back.
  DeviceList[0].Disabled = true;
  ZVSound("ZV_TICK.WAV");
  EXPECT_TRUE(port.written.empty());
}

TEST_F(Sounds, TableFileNamesOnlyWhatPlays) {
  // A line is split at its first equal sign, so ZV_BELL keeps "PBOX,BELL=2". Case matters in
  // names: zv_tock does not fill ZV_TOCK.
  WriteTable("# my box\r\n"
             "ZV_TICK=PBOX,TICK,1\r\n"
             "zv_tock=PBOX,TOCK\r\n"
             "no equal sign\r\n"
             "ZV_TOCK=\r\n"
             "ZV_BELL=PBOX,BELL=2\n");
  ScriptedPort& port = PortOnSlot(2);
  UseExtSound[2] = true;
  SoundGlobalInit sounds;
  EXPECT_EQ(SoundTable.getNmeaStr(sound_code::ZV_TICK), "PBOX,TICK,1");
  EXPECT_EQ(SoundTable.getNmeaStr(sound_code::ZV_BELL), "PBOX,BELL=2");
  EXPECT_EQ(SoundTable.getNmeaStr(sound_code::ZV_TOCK), "");
  EXPECT_EQ(SoundTable.getNmeaStr(sound_code::last), "");
  ZVSound("ZV_TOCK.WAV");
  // The built-in table has a sentence for this sound, but a table file replaces that table instead
  // of adding to it.
  ZVSound("ZV_GPSNOFIX.WAV");
  ZVSound("UNKNOWN.WAV");  // DEFAULT is not named either
  EXPECT_TRUE(port.written.empty());
  ZVSound("ZV_TICK.WAV");
  EXPECT_EQ(port.written, std::vector<std::string>{commtest::Sentence("PBOX,TICK,1")});
  const std::string log = RunLog();
  EXPECT_NE(log.find("...Malformed line: no equal sign"), std::string::npos);
  EXPECT_NE(log.find("... Cannot find sound: zv_tock"), std::string::npos);
}

}  // namespace
