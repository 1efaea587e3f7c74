/*
 * Checks the table of data options: its texts are refilled whenever a language is loaded, while
 * unit groups and the row count do not depend on the messages. Lookups by identifier and writes by
 * index are tried at and beyond both ends. The table is global, so the second test puts back the
 * row count and refills it after writing a row.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "draw/DataOptions.h"
#include "draw/DrawTestSupport.h"

namespace {

TEST(DataOptionsTest, TheTableFollowsTheLanguage) {
  {
    // The inner block ends this language before the next one loads: its destructor reloads an
    // empty message file and unsets the folder variables.
    zvtest::LanguageLoaded language(
        "_@M1001 \"Navigation altitude\"\r\n_@M1002 \"Alt\"\r\n_@M1695 \"Logger\"\r\n_@M2191 \"SctDst\"\r\n");
    EXPECT_EQ(NumDataOptions, 137);
    EXPECT_STREQ(Data_Options[VID_ALTITUDE].Description, "Navigation altitude");
    EXPECT_STREQ(Data_Options[VID_ALTITUDE].Title, "Alt");
    EXPECT_EQ(Data_Options[VID_ALTITUDE].UnitGroup, ugAltitude);
    // One token for both texts; literal texts stay as they are.
    EXPECT_STREQ(Data_Options[VID_LOGGER_STATUS].Description, "Logger");
    EXPECT_STREQ(Data_Options[VID_LOGGER_STATUS].Title, "Logger");
    EXPECT_STREQ(Data_Options[VID_CONTEST_3TP_SCORE].Description, "_Reserved 3");
    EXPECT_STREQ(Data_Options[VID_CONTEST_3TP_PREDICTED_SCORE].Description, "_Reserved 4");
    EXPECT_STREQ(Data_Options[VID_BANK_ANGLE].Description, "Bank angle");
    EXPECT_STREQ(Data_Options[VID_HEADING].Title, "HDG");
    EXPECT_STREQ(Data_Options[VID_NEXT_SECTOR_DISTANCE].Title, "SctDst");
    EXPECT_EQ(Data_Options[VID_NEXT_SECTOR_DISTANCE].UnitGroup, ugDistance);
    EXPECT_EQ(Data_Options[VID_ALTITUDE_ALT_UNIT].UnitGroup, ugInvAltitude);
    EXPECT_EQ(Data_Options[VID_WIND_SPEED].UnitGroup, ugWindSpeed);
    EXPECT_EQ(Data_Options[VID_TASK_SPEED].UnitGroup, ugTaskSpeed);
    // A token the language lacks is an empty text, never null; so are the
    // rows past the table.
    EXPECT_STREQ(Data_Options[VID_VARIO].Title, "");
    for (int i = 137; i < DATAOPTIONS_SIZE; ++i) {
      EXPECT_EQ(Data_Options[i].UnitGroup, ugNone);
      EXPECT_STREQ(Data_Options[i].Description, "");
      EXPECT_STREQ(Data_Options[i].Title, "");
    }
  }
  // Another language refills the texts; the groups stay.
  zvtest::LanguageLoaded other("_@M1002 \"Hoehe\"\r\n");
  // The second language has no M1001, so the description must turn empty instead of keeping the
  // earlier text.
  EXPECT_STREQ(Data_Options[VID_ALTITUDE].Title, "Hoehe");
  EXPECT_STREQ(Data_Options[VID_ALTITUDE].Description, "");
  EXPECT_EQ(Data_Options[VID_ALTITUDE].UnitGroup, ugAltitude);
}

TEST(DataOptionsTest, IdentifiersOutsideTheRowsNeverIndexPastThem) {
  FillDataOptions();
  struct Case {
    int id, row;
  };
  // Identifiers clamp to the 137 filled rows: 136 is the last, so 137 and 255 both give row 136,
  // and -1 gives row 0.
  for (const Case c : {Case{0, 0}, Case{136, 136}, Case{137, 136}, Case{200, 136}, Case{255, 136}, Case{-1, 0},
                       Case{-100000, 0}, Case{1 << 30, 136}}) {
    // Comparing addresses shows which row came back, even where rows hold equal texts.
    EXPECT_EQ(&DataOptionOf(c.id), &Data_Options[c.row]) << c.id;
  }
  for (int index : {-1, 140, 1000}) {
    const int before = NumDataOptions;
    EXPECT_FALSE(SetDataOption(index, ugAltitude, "x", "y")) << index;
    EXPECT_EQ(NumDataOptions, before);
  }
  // Index 139 is accepted, and the count becomes index + 1 = 140, although rows 137 and 138 were
  // not set.
  EXPECT_TRUE(SetDataOption(139, ugDistance, "x", "y"));
  EXPECT_EQ(NumDataOptions, 140);
  EXPECT_STREQ(Data_Options[139].Description, "x");
  NumDataOptions = 137;
  FillDataOptions();
  EXPECT_STREQ(Data_Options[139].Description, "");
}

}  // namespace
