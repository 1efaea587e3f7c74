/*
 * Checks the string helpers for UTF-8 and plain bytes: validating, walking, encoding, converting
 * from Latin-1, searching, trimming and cutting text to a buffer. The encoder is checked by
 * reading its bytes back with the validator and NextUTF8. Many inputs are broken sequences, to fix
 * where each helper stops and what it leaves in the buffer.
 */
#include "lib/UTF8.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/StringUtil.h"

namespace {

TEST(UTF8, Validate) {
  // Latin-1 text fails at E9 because that byte announces three bytes and the terminator follows.
  struct Case {
    const char* text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"Z\xC3\xBCrich", true},
      {"\xE2\x82\xAC", true},
      {"\xFC\x84\x80\x80\x80\x80", true},  // six-byte form
      {"\x80", false},                     // lone continuation
      {"ab\xE2\x82", false},               // truncated at the end
      {"\xC3(", false},
      {"\xFE", false},
      {"caf\xE9", false},  // Latin-1
  };
  for (const Case& c : cases) EXPECT_EQ(ValidateUTF8(c.text), c.valid) << c.text;
}

TEST(UTF8, NextNeverPassesTerminator) {
  const char* text = "a\xC3\xA9\xE2\x82\xAC";
  auto [c1, p1] = NextUTF8(text);
  EXPECT_EQ(c1, 'a');
  auto [c2, p2] = NextUTF8(p1);
  EXPECT_EQ(c2, 0xE9u);
  auto [c3, p3] = NextUTF8(p2);
  EXPECT_EQ(c3, 0x20ACu);
  // p3 points at the terminator and may still be passed; the answer is 0 with a null pointer,
  // which ends a walk.
  auto [c4, p4] = NextUTF8(p3);
  EXPECT_EQ(c4, 0u);
  EXPECT_EQ(p4, nullptr);

  // A lead byte promising three bytes right before the end.
  const char cut[] = "\xE2\x82";
  auto [r, next] = NextUTF8(cut);
  EXPECT_EQ(r, 0xFFFDu);
  // The pointer stops on the terminator, two bytes on, not three as the lead byte promised.
  EXPECT_EQ(next, cut + 2);
  EXPECT_EQ(NextUTF8(next).second, nullptr);

  const char stray[] = "\x80x";
  EXPECT_EQ(NextUTF8(stray).second, stray + 1);
}

TEST(UTF8, EncodeRoundTrip) {
  // 7FF is the last value of two bytes, 3FFFFFF of five and 7FFFFFFF of six, so the longest needs
  // seven bytes with its terminator.
  for (unsigned ch : {0x41u, 0xE9u, 0x7FFu, 0x20ACu, 0x1F600u, 0x3FFFFFFu, 0x7FFFFFFFu}) {
    char buffer[8] = {};
    char* end = UnicodeToUTF8(ch, buffer);
    *end = '\0';
    EXPECT_TRUE(ValidateUTF8(buffer));
    EXPECT_EQ(NextUTF8(buffer).first, ch);
    EXPECT_EQ(NextUTF8(buffer).second, end);
  }
  char buffer[8];
  // 32 bits do not fit the six-byte form: nothing is written and the start comes back as the end.
  EXPECT_EQ(UnicodeToUTF8(0x80000000u, buffer), buffer);
}

TEST(UTF8, Latin1Conversion) {
  const char* ascii = "abc";
  char buffer[16];
  // ASCII comes back as the input pointer itself, so the result is not necessarily in the buffer.
  EXPECT_EQ(Latin1ToUTF8(ascii, buffer, sizeof(buffer)), ascii);
  EXPECT_STREQ(Latin1ToUTF8("caf\xE9", buffer, sizeof(buffer)), "caf\xC3\xA9");
  // caf, C3 A9 and the terminator need six bytes. With five the answer is null, not a shortened
  // text.
  EXPECT_EQ(Latin1ToUTF8("caf\xE9", buffer, 5), nullptr);
  EXPECT_NE(Latin1ToUTF8("caf\xE9", buffer, 6), nullptr);
}

TEST(UTF8, CropIncomplete) {
  // Only a sequence begun and not finished at the end is removed: E2 82 lacks one byte, F0 9F 98
  // its fourth. A stray continuation byte after a letter stays.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"ab\xC3", "ab"},
      {"ab\xE2\x82", "ab"},
      {"ab\xE2\x82\xAC", "ab\xE2\x82\xAC"},
      {"\x82\x82", "\x82\x82"},  // no lead byte at all: nothing before the start
      {"\xF0\x9F\x98", ""},
      {"a\x80", "a\x80"},
  };
  for (const Case& c : cases) {
    char buffer[16];
    std::strcpy(buffer, c.text);
    char* end = CropIncompleteUTF8(buffer);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(end, buffer + std::strlen(buffer));
  }
}

TEST(UTF8, TruncateStopsAtBytesThatCannotLead) {
  const char* five = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";
  // The first limit counts characters, the second bytes: three letters would take 6 bytes, so a
  // limit of 5 leaves two, 4 bytes.
  EXPECT_EQ(TruncateStringUTF8(five, 3, 5), 4u);
  EXPECT_EQ(TruncateStringUTF8(five, 10, 100), 10u);
  EXPECT_EQ(TruncateStringUTF8("ab\x80" "cd", 10, 10), 2u);
  EXPECT_EQ(TruncateStringUTF8("ab\xE2\x82", 10, 10), 2u);
}

TEST(UTF8, BoundedCopies) {
  char two[2];
  EXPECT_EQ(CopyTruncateString(two, sizeof(two), "\xC3\xA9"), two);
  EXPECT_STREQ(two, "");

  char buffer[6];
  // ab, the three-byte sign and the terminator fill the six bytes exactly. With abc in front it
  // would need seven and is left out whole.
  CopyTruncateString(buffer, "ab\xE2\x82\xAC" "cd");
  EXPECT_STREQ(buffer, "ab\xE2\x82\xAC");
  CopyTruncateString(buffer, "abc\xE2\x82\xAC");
  EXPECT_STREQ(buffer, "abc");
  CopyTruncateString(buffer, sizeof(buffer), nullptr);
  EXPECT_STREQ(buffer, "");
  CopyTruncateString(buffer, sizeof(buffer), "\xC3\xA9\xC3\xA9\xC3\xA9", 2);
  EXPECT_STREQ(buffer, "\xC3\xA9\xC3\xA9");

  char one[1] = {'x'};
  CopyString(one, "abc", 1);
  EXPECT_STREQ(one, "");

  char dest[8] = "keep";
  // Invalid text is refused before dest is touched, so the old content stays.
  EXPECT_FALSE(CopyUTF8(dest, sizeof(dest), "caf\xE9"));
  EXPECT_STREQ(dest, "keep");
  EXPECT_TRUE(CopyUTF8(dest, sizeof(dest), "caf\xC3\xA9"));
  EXPECT_STREQ(dest, "caf\xC3\xA9");
}

TEST(ByteStrings, PrefixSuffixStripNormalize) {
  EXPECT_TRUE(StringEndsWith("alps.cup", ".cup"));
  EXPECT_FALSE(StringEndsWith("alps.CUP", ".cup"));
  EXPECT_TRUE(StringEndsWithIgnoreCase("alps.CUP", ".cup"));
  EXPECT_FALSE(StringEndsWith("p", ".cup"));
  EXPECT_STREQ(StringAfterPrefix("$GPRMC,1", "$GP"), "RMC,1");
  EXPECT_EQ(StringAfterPrefix("$PFLAU", "$GP"), nullptr);
  EXPECT_STREQ(StringAfterPrefixCI("$gprmc", "$GP"), "rmc");

  // The control byte 01 is stripped like a blank.
  EXPECT_STREQ(StripLeft(" \t\x01x "), "x ");
  char text[] = "abc \r\n";
  EXPECT_EQ(StripRight(text), 3u);
  EXPECT_STREQ(text, "abc");
  char blank[] = "   ";
  EXPECT_EQ(StripRight(blank), 0u);

  char out[32];
  NormalizeSearchString(out, sizeof(out), "St. Gallen-Altenrhein 2");
  EXPECT_STREQ(out, "STGALLENALTENRHEIN2");
  NormalizeSearchString(out, 5, "St. Gallen");
  EXPECT_STREQ(out, "STGA");
  CopyASCIIUpper(out, sizeof(out), "z\xC3\xBCrich");
  EXPECT_STREQ(out, "ZRICH");
  CopyASCII(out, 3, "\xC3\xBC" "abc");
  EXPECT_STREQ(out, "ab");

  std::string s = " \t a b \r";
  trim_inplace(s);
  EXPECT_EQ(s, "a b");
  // A string of blanks only is left as it is, while StripRight above empties one.
  std::string only = " \t\r";
  trim_inplace(only);
  EXPECT_EQ(only, " \t\r");

  char* copy = DuplicateString("abcdef", 3);
  EXPECT_STREQ(copy, "abc");
  // The copy comes from new[] and belongs to the caller.
  delete[] copy;
}

}  // namespace
