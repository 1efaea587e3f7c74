/*
 * Checks how FLARM identifiers are turned into names, registrations and competition signs. The
 * tests write a FlarmNet file and a local names file, IDFLARM.TXT, into a temporary data
 * directory, then call OpenFLARMDetails(), which reads both, and query the result by identifier or
 * by text. The files must therefore exist before that call. The database, the local list and their
 * counters are global, so the fixture clears them around each test. The last test builds a
 * database directly from a real file, without the fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FlarmNetRecord.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "support/TestSupport.h"

namespace {

using flarmnettest::Record;

// Each test gets its own fixture object and with it a fresh, empty directory. The counters and the
// database outlive a test, so leftovers would change the counts of the next one.
class FlarmIdentities : public ::testing::Test {
protected:
  void SetUp() override {
    // The data directory is taken from this variable, so it has to be set before anything is
    // opened or saved.
    setenv("ZEVARO_DATA", dir_.path().c_str(), 1);
    std::system(("mkdir -p '" + dir_.file("_Configuration") + "'").c_str());
    FlarmNetCount = 0;
    NumberOfFLARMNames = 0;
    SetFlarmIdFile(nullptr);
  }
  void TearDown() override {
    SetFlarmIdFile(nullptr);
    NumberOfFLARMNames = 0;
  }
  std::string Config(const std::string& name) const { return dir_.file("_Configuration/" + name); }

  zvtest::TempDir dir_;
};

// Three records share two identifiers, because dd1234 and DD1234 are the same number. The counter
// therefore says 3 while the database holds 2.
TEST_F(FlarmIdentities, CrLfFileReadsEveryRecordWithDerivedSigns) {
  const std::string eol = "\r\n";
  zvtest::WriteWholeFile(Config("FLARMNET.FLN"),
                         "0006fb" + eol +
                             Record("DD1234", "Pilot One", "Aalen", "LS8", "D-1234", "", "123.500") + eol +
                             Record("DD5678", "Pilot Two", "Bonn", "ASW 27", "D-5678 X", "K2 ", "") + eol +
                             Record("dd1234", "Pilot Three", "Celle", "Duo", "D-9999", "99", "") + eol);
  OpenFLARMDetails();
  ASSERT_NE(GetFlarmIdFile(), nullptr);
  EXPECT_EQ(FlarmNetCount, 3);  // the repeat counts
  EXPECT_EQ(GetFlarmIdFile()->size(), 2u);

  // The later record of a repeated identifier replaces the first.
  EXPECT_STREQ(LookupFLARMDetails(0xDD1234), "D-9999");
  EXPECT_STREQ(LookupFLARMCn(0xDD1234), "99");
  // Registration and sign end at their first blank.
  EXPECT_STREQ(LookupFLARMDetails(0xDD5678), "D-5678");
  EXPECT_STREQ(LookupFLARMCn(0xDD5678), "K2");
  // Looking up a text gives the identifier, with 0 for "not found"; looking up an identifier gives
  // a text, with a null pointer for "not found".
  EXPECT_EQ(LookupFLARMDetails("K2"), 0xDD5678);
  EXPECT_EQ(LookupFLARMDetails("ZZ"), 0);
  EXPECT_EQ(LookupFLARMCn(0x123456), nullptr);
}

// The sign is made from the first character of the registration and its last two: D-1234 gives
// D34.
TEST_F(FlarmIdentities, BlankSignComesFromTheRegistration) {
  zvtest::WriteWholeFile(Config("data.fln"), "000001\n" + Record("DD0001", "", "", "", "D-1234", "", "") + "\n");
  OpenFLARMDetails();
  EXPECT_STREQ(LookupFLARMCn(0xDD0001), "D34");
}

// The sign has room for three bytes, and a letter outside ASCII takes two in UTF-8. First and last
// two characters of the second case would need four bytes, so the final 4 is dropped; in the last
// case a second letter would not fit whole, so only the first stays.
TEST_F(FlarmIdentities, SignFromARegistrationWithLatinOneLettersIsWholeCharacters) {
  struct Case {
    const char* reg;  // Latin-1, as FlarmNet has it
    // The literals are split where a hex digit follows an escape: written in one piece, the 3
    // after \x84 would be read as part of the escape.
    const char* cn;
  } cases[] = {
      {"D-1234", "D34"},
      {"\xC4-1234", "\xC3\x84" "3"},            // the sign cut to its field, not inside a letter
      {"D-12\xC4\xD6", "D\xC3\x84"},
      {"\xC4\xD6\xDC", "\xC3\x84"},
  };
  std::string file = "000001\n";
  int id = 0xDD0100;
  for (const auto& c : cases) {
    char hex[8];
    std::snprintf(hex, sizeof(hex), "%06X", id++);
    file += Record(hex, "", "", "", c.reg, "", "") + "\n";
  }
  zvtest::WriteWholeFile(Config("data.fln"), file);
  OpenFLARMDetails();
  // Starts again at the first identifier, so that row and record stay paired.
  id = 0xDD0100;
  for (const auto& c : cases) EXPECT_STREQ(LookupFLARMCn(id++), c.cn) << c.reg;
}

TEST_F(FlarmIdentities, TextsAreUtf8EvenAfterAByteOrderMark) {
  // A name starting with the UTF-8 mark must not make later Latin-1 names pass unconverted.
  zvtest::WriteWholeFile(Config("data.fln"), "000001\n" +
                                                 Record("DD0201", "\xEF\xBB\xBF" "Anna", "", "", "D-1", "A", "") + "\n" +
                                                 Record("DD0202", "M\xFCller", "", "", "D-2", "B", "") + "\n");
  // The mark stands directly before the identifier and has to be skipped, or the first line would
  // not be read as a number.
  zvtest::WriteWholeFile(Config("IDFLARM.TXT"), "\xEF\xBB\xBF" "dd0203=Kl\xE4rchen\n");
  OpenFLARMDetails();
  const FlarmId* item = GetFlarmIdFile()->GetFlarmIdItem(0xDD0202);
  ASSERT_NE(item, nullptr);
  // Blanks that pad the name are kept: 6 letters and 15 blanks fill the 21 characters of the
  // field.
  EXPECT_EQ(std::string(item->name), "M\xC3\xBCller" + std::string(15, ' '));
  // A hand-edited local names file in Latin-1 reads as the same letters.
  EXPECT_STREQ(LookupFLARMDetails(0xDD0203), "Kl\xC3\xA4rchen");
}

// Each character is stored as two hex digits. 110 digits are 55 characters: 6 of identifier, 21 of
// name and 21 of airfield leave 7 for the type, and the registration after it stays empty.
TEST_F(FlarmIdentities, RecordCutShortEndsItsFieldsAndShortTailIsNotRead) {
  const std::string full = Record("DD0002", "Name Here", "Field", "Type", "D-2222", "", "");
  // The first record stops inside its type field; a tail under 88 bytes is no record.
  zvtest::WriteWholeFile(Config("data.fln"), "000001\n" + full.substr(0, 110) + "\n" + full.substr(0, 60) + "\n");
  OpenFLARMDetails();
  EXPECT_EQ(FlarmNetCount, 1);
  const FlarmId* item = GetFlarmIdFile()->GetFlarmIdItem(0xDD0002);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->name, "Name Here            ");
  EXPECT_STREQ(item->type, "Type   ");  // 110 digits reach 7 characters into the type
  EXPECT_STREQ(item->reg, "");
}

// The name has 21 characters but two of them take two bytes, 23 in all. The field needs one byte
// for the terminating zero, so 22 remain and one X is lost.
TEST_F(FlarmIdentities, LatinOneNameIsConvertedAndBounded) {
  std::string name = "M";
  name += static_cast<char>(0xFC);  // u and o with diaeresis in Latin-1
  name += static_cast<char>(0xF6);
  name += std::string(18, 'X');  // 21 characters in all
  zvtest::WriteWholeFile(Config("data.fln"), "000001\n" + Record("DD0003", name, "", "", "D-3", "", "") + "\n");
  OpenFLARMDetails();
  const FlarmId* item = GetFlarmIdFile()->GetFlarmIdItem(0xDD0003);
  ASSERT_NE(item, nullptr);
  // 23 bytes of UTF-8 do not fit the 23-byte field: the last character is cut.
  EXPECT_EQ(std::string(item->name), "M\xC3\xBC\xC3\xB6" + std::string(17, 'X'));
}

// A database object exists even without a file, and lookups in it answer "not found".
TEST_F(FlarmIdentities, NoFileGivesAnEmptyDatabase) {
  OpenFLARMDetails();
  ASSERT_NE(GetFlarmIdFile(), nullptr);
  EXPECT_EQ(FlarmNetCount, 0);
  EXPECT_EQ(LookupFLARMDetails(0xDD1234), nullptr);
  EXPECT_EQ(LookupFLARMDetails("ABC"), 0);
}

// A line needs an identifier in hex, an equals sign and a name; the three that lack one of these
// are passed over. Names end at their first blank, Blue Two as Blue, and after ten characters. A
// local name replaces both the registration and the sign of the FlarmNet record.
TEST_F(FlarmIdentities, LocalNamesWinAndAreReadBounded) {
  zvtest::WriteWholeFile(Config("data.fln"), "000001\n" + Record("DD1234", "", "", "", "D-1234", "XY", "") + "\n");
  zvtest::WriteWholeFile(Config("IDFLARM.TXT"), "dd1234=Blue Two\r\n"
                                                "not a line\r\n"
                                                "=nothing\r\n"
                                                "abc=AVeryLongNameIndeed\r\n"
                                                "abd=\r\n");
  OpenFLARMDetails();
  EXPECT_EQ(NumberOfFLARMNames, 2);
  EXPECT_STREQ(LookupFLARMDetails(0xDD1234), "Blue");
  EXPECT_STREQ(LookupFLARMCn(0xDD1234), "Blue");
  EXPECT_STREQ(LookupFLARMDetails(0xABC), "AVeryLongN");
  EXPECT_EQ(LookupFLARMDetails("Blue"), 0xDD1234);
  // This lookup gives the position in the local list, counted from 0, or -1 when there is none.
  EXPECT_EQ(LookupSecondaryFLARMId("AVeryLongN"), 1);
  EXPECT_EQ(LookupSecondaryFLARMId(0xABD), -1);
}

TEST_F(FlarmIdentities, ListHoldsFiftyAndSavesThroughReplacement) {
  for (int i = 1; i <= MAXFLARMNAMES; ++i) {
    ASSERT_TRUE(AddFlarmLookupItem(i, ("N" + std::to_string(i)).c_str(), false));
  }
  // A full list refuses a new identifier, but replacing the name of one it already holds needs no
  // room and still works.
  EXPECT_FALSE(AddFlarmLookupItem(0xFFFF, "Extra", false));
  EXPECT_TRUE(AddFlarmLookupItem(7, "Renamed", false));  // an existing one is replaced
  EXPECT_EQ(NumberOfFLARMNames, MAXFLARMNAMES);
  EXPECT_STREQ(FLARM_Names[6].Name, "Renamed");

  ASSERT_TRUE(SaveFLARMDetails());
  const std::string saved = zvtest::ReadWholeFile(Config("IDFLARM.TXT"));
  // Identifiers are written in hex without leading zeros, which is why the fiftieth line begins
  // with 32.
  EXPECT_EQ(saved.substr(0, 20), "1=N1\n2=N2\n3=N3\n4=N4\n");
  EXPECT_NE(saved.find("\n7=Renamed\n"), std::string::npos);
  EXPECT_NE(saved.find("\n32=N50\n"), std::string::npos);

  CloseFLARMDetails();
  EXPECT_EQ(NumberOfFLARMNames, 0);
  OpenFLARMDetails();  // reading back stops at nothing: exactly fifty
  EXPECT_EQ(NumberOfFLARMNames, MAXFLARMNAMES);
  EXPECT_STREQ(LookupFLARMDetails(7), "Renamed");
}

TEST_F(FlarmIdentities, SaveFailureKeepsTheOldFile) {
  zvtest::WriteWholeFile(Config("IDFLARM.TXT"), "1=Old\n");
  // From here on the data directory does not exist, so the save has nowhere to write. Config()
  // still points into the first directory, and the check at the end reads the file written above.
  setenv("ZEVARO_DATA", dir_.file("missing").c_str(), 1);
  AddFlarmLookupItem(2, "New", false);
  EXPECT_FALSE(SaveFLARMDetails());
  EXPECT_EQ(zvtest::ReadWholeFile(Config("IDFLARM.TXT")), "1=Old\n");
}

TEST(FlarmNetRealFile, ResolvesIdentifiersToNamesAndSigns) {
  ZV_REQUIRE_SHARED_DATA(path, "flarmnet/flarmnetrs__data.fln");
  // The fixture does not run here, so the global counter is cleared by hand before the constructor
  // counts the records.
  FlarmNetCount = 0;
  FlarmIdFile database(path.c_str());
  EXPECT_EQ(FlarmNetCount, 3);
  // Identifier 0 is a key like any other and must find its record.
  const FlarmId* glider = database.GetFlarmIdItem(0L);
  ASSERT_NE(glider, nullptr);
  EXPECT_STREQ(glider->reg, "D-2188");
  EXPECT_STREQ(glider->cn, "D88");  // blank sign: derived from the registration
  EXPECT_STREQ(glider->freq, "123.150");
  // Seven bytes for six letters, since the second one takes two in UTF-8.
  EXPECT_EQ(std::string(glider->name).substr(0, 7), "M\xC3\xBCller");
  const FlarmId* asw = database.GetFlarmIdItem(0xFL);
  ASSERT_NE(asw, nullptr);
  EXPECT_STREQ(asw->cn, "X27");
  // Both lookups must lead to the same stored record, not to equal copies.
  EXPECT_EQ(database.GetFlarmIdItem("X27"), asw);
  EXPECT_EQ(database.GetFlarmIdItem(2L), nullptr);
}

}  // namespace
