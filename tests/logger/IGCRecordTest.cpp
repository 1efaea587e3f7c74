/*
 * Checks the text the IGC record helpers build and recognise, from single coordinates up to whole
 * records, asset codes and log file names. Each test passes literal values to the helpers and
 * compares the result with a literal, so no fixture, file or test order is involved. The
 * coordinate format checked first recurs inside the B and C records, so a change there shows up in
 * several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "logger/IGCRecord.h"

// Degrees are followed by minutes in thousandths: 7.123456 leaves 0.123456 x 60 = 7.40736 minutes,
// hence 007 and 07407. Zero counts as east.
TEST(IGCRecord, CoordinatesRoundOnceAndCarryIntoDegrees) {
  struct Case {
    double value;
    bool longitude;
    const char* text;
  } cases[] = {
      {-45.0, false, "4500000S"},
      {46.5, false, "4630000N"},
      {-0.5, true, "00030000W"},
      {0.0, true, "00000000E"},
      {7.123456, true, "00707407E"},
      {-179.9999999, true, "18000000W"},
      // Within half a thousandth of a minute below a whole degree.
      {45.9999999, false, "4600000N"},
      {-12.99999999, true, "01300000W"},
  };
  for (const auto& c : cases) EXPECT_EQ(IGCCoordinate(c.value, c.longitude), c.text) << c.value;
}

TEST(IGCRecord, BRecordFieldsAndLimits) {
  // Altitudes to the nearest metre: 437.9 m is 438 m, not 437 m.
  EXPECT_EQ(FormatBRecord(10, 11, 12, 46.5, -0.5, 1234.9, 1300.7), "B1011124630000N00030000WA0123501301");
  // The pressure altitude comes before the GPS altitude, both here and in the record.
  EXPECT_EQ(FormatBRecord(10, 11, 12, 46.5, -0.5, 437.859, 1300.4), "B1011124630000N00030000WA0043801300");
  // GPS altitude limited to 0..99999, pressure altitude keeps its sign in five characters.
  EXPECT_EQ(FormatBRecord(0, 0, 0, 1, 1, -12.7, -12), "B0000000100000N00100000EA-001300000");
  EXPECT_EQ(FormatBRecord(0, 0, 0, 1, 1, -12.4, 0.6), "B0000000100000N00100000EA-001200001");
  EXPECT_EQ(FormatBRecord(23, 59, 59, 1, 1, 123456, 123456), "B2359590100000N00100000EA9999999999");
  // Offset 25 follows B, six time digits, eight of latitude, nine of longitude and the A.
  EXPECT_EQ(FormatBRecord(0, 0, 0, 1, 1, -20000, 0).substr(25, 5), "-9999");
  // Far beyond any integer: still the field's limits, not a wrapped value.
  EXPECT_EQ(FormatBRecord(0, 0, 0, 1, 1, 1e20, 1e20).substr(25), "9999999999");
  EXPECT_EQ(FormatBRecord(0, 0, 0, 1, 1, -1e20, -1e20).substr(25), "-999900000");
  // Infinity gives zero, unlike the huge finite values above, which stop at the limit.
  EXPECT_EQ(FormatBRecord(0, 0, 0, 1, 1, NAN, INFINITY).substr(25), "0000000000");
  // No time of day: nothing to write.
  EXPECT_EQ(FormatBRecord(24, 0, 0, 1, 1, 0, 0), "");
  EXPECT_EQ(FormatBRecord(12, 60, 0, 1, 1, 0, 0), "");
  EXPECT_EQ(FormatBRecord(12, 0, 60, 1, 1, 0, 0), "");
  EXPECT_EQ(FormatBRecord(-1, 0, 0, 1, 1, 0, 0), "");
}

TEST(IGCRecord, CleaningReplacesForbiddenCharactersButKeepsTheLineEnd) {
  // A writable array, because the record is cleaned in place.
  char rec[] = "HFPLTPILOT:Jo*Smith,~^!$\\\t\xc3\xa9\r\n";
  CleanIGCRecord(rec);
  // , ~ ^ ! $ \ and the tab, then the two bytes of a non-ASCII letter.
  EXPECT_EQ(std::string(rec), "HFPLTPILOT:Jo Smith" + std::string(9, ' ') + "\r\n");
  char shortRec[] = "\r\n";
  CleanIGCRecord(shortRec);
  EXPECT_STREQ(shortRec, "\r\n");
}

TEST(IGCRecord, DeclarationPointUpperCasesTheName) {
  EXPECT_EQ(FormatCPoint(-45, 7.5, "Lasham"), "C4500000S00730000ELASHAM");
}

TEST(IGCRecord, AssetCode) {
  // Two characters come from the pilot and one from the type. An unusable one becomes A, and DUM
  // appears when both texts are empty.
  struct Case {
    const char* pilot;
    const char* type;
    const char* code;
  } cases[] = {
      {"jo", "ls8", "JOL"}, {"", "", "DUM"}, {"J", "ls8", "JAL"}, {"j ", ",", "JAA"}, {"*o", "9", "AO9"},
  };
  for (const auto& c : cases) {
    char out[4];
    BuildAssetCode(c.pilot, c.type, out);
    EXPECT_STREQ(out, c.code) << c.pilot << "/" << c.type;
  }
}

TEST(IGCRecord, FileNamesInBothForms) {
  EXPECT_EQ(LogFileName(false, 2024, 5, 17, "JOL", 1), "2024-05-17-XZV-JOL-01.IGC");
  // The short form has one character each for year, month and day, counting on from 9 with
  // letters: 17 is H, 31 is V.
  EXPECT_EQ(LogFileName(true, 2024, 5, 17, "JOL", 1), "45HXJOL1.IGC");
  EXPECT_EQ(LogFileName(true, 2029, 12, 31, "JOL", 35), "9CVXJOLZ.IGC");
}

TEST(IGCRecord, OnlyOwnNamesAreFlightLogs) {
  for (const char* own : {"2024-05-17-XZV-JOL-01.IGC", "2024-05-17-XZV-JOL-98.igc", "45HXJOL1.IGC"})
    EXPECT_TRUE(IsOwnFlightLogName(own)) << own;
  for (const char* other : {"LOGGER_TMP.IGC", "LOGGER_SIG.IGC", "LOST_101010.IGC", "2024-05-17-LXN-JOL-01.IGC",
                            "45HYJOL1.IGC", "notes.igc", "2024-13-17-XZV-JOL-01.IGC", "2024-05-17-XZV-JOL-01.IGC.bak"})
    EXPECT_FALSE(IsOwnFlightLogName(other)) << other;
}

TEST(IGCRecord, LogFileDateOrdersByDayThenFlight) {
  // True means that the second name is the older one.
  EXPECT_TRUE(LogFileIsOlder("2024-05-17-XZV-JOL-02.IGC", "2024-05-17-XZV-JOL-01.IGC", 2024));
  EXPECT_TRUE(LogFileIsOlder("2024-05-17-XZV-JOL-01.IGC", "2023-12-31-XZV-JOL-09.IGC", 2024));
  // A short-form year after the current one belongs to the decade before.
  EXPECT_TRUE(LogFileIsOlder("45HXJOL1.IGC", "95HXJOL1.IGC", 2024));
  EXPECT_EQ(LogFileDate("45HXJOL1.IGC", 2024), LogFileDate("2024-05-17-XZV-JOL-01.IGC", 2024));
  EXPECT_EQ(LogFileDate("whatever.igc", 2024), 0);
  EXPECT_EQ(IGCCharToNum('A'), 10);
  EXPECT_EQ(IGCCharToNum('0'), 0);
  // An unknown character gives the same 0 as the digit '0', so the result cannot tell them apart.
  EXPECT_EQ(IGCCharToNum('#'), 0);
}
