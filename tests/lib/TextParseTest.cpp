/*
 * Checks the small parsers that take fields, numbers, times, tokens and path parts out of C
 * strings, mostly by tables of input and expected result. Beside the value, the tests look at
 * where a number ended, so that a caller can go on from there, and at what happens to an output
 * when there is nothing to store or too little room. One test compares StrToDouble with strtod on
 * 100000 numbers from a fixed seed, which makes a failure repeatable.
 */
#include "lib/TextParse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

TEST(PExtractParameter, Fields) {
  const char* text = "$GPRMC,1,,A";
  // Field 2 exists and is empty, so it clears dest; field 4 does not exist and leaves dest alone.
  // Size 4 keeps three characters, size 1 only the terminator.
  struct Case {
    int field;
    size_t size;
    const char* expected;
  } cases[] = {
      {0, 32, "$GPRMC"}, {0, 4, "$GP"}, {1, 32, "1"}, {2, 32, ""}, {3, 32, "A"},
      {4, 32, "unchanged"}, {40, 32, "unchanged"}, {0, 1, ""},
  };
  for (const Case& c : cases) {
    char dest[32] = "unchanged";
    // The result is the length of the whole text, 11, whichever field was asked for and even when
    // it is absent.
    EXPECT_EQ(PExtractParameter(text, dest, c.size, c.field), std::strlen(text));
    EXPECT_STREQ(dest, c.expected) << "field " << c.field;
  }
  char dest[8] = "x";
  PExtractParameter("a,b,", dest, sizeof(dest), 2);
  EXPECT_STREQ(dest, "");  // a field that starts at the very end
}

TEST(Numbers, StrToDouble) {
  // stop counts the blanks and signs in front too: "  +-12.5xyz" ends at 8, on the x. Exponents
  // are not read, so 1e3 is 1 and ends at the e.
  struct Case {
    const char* text;
    double value;
    size_t stop;
  } cases[] = {
      {"  +-12.5xyz", -12.5, 8}, {"1e3", 1, 1},        {"", 0, 0},   {"   ", 0, 3},
      {"0.125", 0.125, 5},       {"-.5", -0.5, 3},     {"42,", 42, 2}, {"\t+7", 7, 3},
  };
  for (const Case& c : cases) {
    const char* stop = nullptr;
    EXPECT_DOUBLE_EQ(StrToDouble(c.text, &stop), c.value) << c.text;
    EXPECT_EQ(static_cast<size_t>(stop - c.text), c.stop) << c.text;
  }
  EXPECT_EQ(StrToDouble(nullptr), 0);

  const char* stop = nullptr;
  EXPECT_DOUBLE_EQ(HexStrToDouble(" -1F,", &stop), -31);
  EXPECT_EQ(*stop, ',');
  // Both cases of digit mix: 256 + 160 + 15 = 431. Reading ends at the first other character, so
  // G1 is 0.
  EXPECT_EQ(HexStrToInt("1aF"), 431);
  EXPECT_EQ(HexStrToInt("G1"), 0);
  EXPECT_EQ(HexStrToInt("ff*"), 255);
}

// Random numbers, their digits summed as integers up to nine of them: whole
// ones up to fifteen digits are strtod's to the bit (both exact), decimals
// within rounding of it; blanks, signs and what ends the number around them.
TEST(Numbers, StrToDoubleOnRandomNumbersIsStrtods) {
  std::mt19937 rng(3);
  const char* const before[] = {"", "", " ", "\t+", "-", "+", " -"};
  const char* const after[] = {"", ":", " N", ",", "x", "e5"};
  for (int i = 0; i < 100000; ++i) {
    const std::string sign = before[rng() % 7];
    std::string digits;
    for (int n = 1 + static_cast<int>(rng() % 15); n > 0; --n) digits += static_cast<char>('0' + rng() % 10);
    const bool decimal = rng() % 4 == 0;
    if (decimal) {
      digits += '.';
      // There may be no digit after the point, which must then still count as read.
      for (int n = static_cast<int>(rng() % 6); n > 0; --n) digits += static_cast<char>('0' + rng() % 10);
    }
    const std::string text = sign + digits + after[rng() % 6];
    const bool negative = sign.find('-') != std::string::npos;
    // strtod gets the digits alone, as it would read a following e5 as an exponent.
    const double expected = (negative ? -1 : 1) * std::strtod(digits.c_str(), nullptr);
    const char* stop = nullptr;
    const double value = StrToDouble(text.c_str(), &stop);
    ASSERT_EQ(static_cast<size_t>(stop - text.c_str()), sign.size() + digits.size()) << text;
    if (decimal) {
      ASSERT_NEAR(value, expected, std::fabs(expected) * 1e-15) << text;
    } else {
      // Comparing bits also tells -0 from 0: for "-0" the expected value is -1 * 0.0, a negative
      // zero.
      ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " " << value;
    }
  }
}

TEST(Numbers, StrToTime) {
  int h = -1, m = -1, s = -1;
  // Hours are held to 23 and minutes to 59 instead of being refused.
  StrToTime("25:61:07", &h, &m, &s);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(m, 59);
  EXPECT_EQ(s, 7);

  h = m = s = -1;
  // Only the parts found are stored; the others keep the caller's values.
  StrToTime("7", &h, &m, &s);
  EXPECT_EQ(h, 7);
  EXPECT_EQ(m, -1);
  EXPECT_EQ(s, -1);

  h = m = -1;
  StrToTime("12:30:15", &h, &m);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(m, 30);

  // Twenty digits exceed a 64-bit integer and must end at 23, not at a wrapped number.
  StrToTime("99999999999999999999:5", &h, &m, &s);
  EXPECT_EQ(h, 23);
  EXPECT_EQ(m, 5);
  h = -1;
  StrToTime(nullptr, &h, &m, &s);
  EXPECT_EQ(h, -1);
}

TEST(Tokens, TokAndSep) {
  char text[] = ",,a,,b,";
  char* lasts = nullptr;
  // Runs of separators count as one here, while strsep_r below gives the empty field between two
  // commas.
  EXPECT_STREQ(_tcstok_r(text, ",", &lasts), "a");
  EXPECT_STREQ(_tcstok_r(nullptr, ",", &lasts), "b");
  EXPECT_EQ(_tcstok_r(nullptr, ",", &lasts), nullptr);

  char sep[] = "a,,b";
  lasts = nullptr;
  EXPECT_STREQ(strsep_r(sep, ",", &lasts), "a");
  EXPECT_STREQ(strsep_r(nullptr, ",", &lasts), "");
  EXPECT_STREQ(strsep_r(nullptr, ",", &lasts), "b");
  // The null marks the last field as taken, so the next call ends instead of giving one more empty
  // field.
  EXPECT_EQ(lasts, nullptr);
  EXPECT_EQ(strsep_r(nullptr, ",", &lasts), nullptr);

  char trailing[] = "x \t\r\n";
  TrimRight(trailing);
  EXPECT_STREQ(trailing, "x");
}

TEST(BoundedCopy, TcsncpyCutsAtCharacters) {
  char dest[4];
  // The 3 leaves out the terminator, which takes the fourth byte of dest.
  ZV_tcsncpy_internal(dest, "abcdef", 3);
  EXPECT_STREQ(dest, "abc");
  ZV_tcsncpy_internal(dest, "ab\xC3\xA9", 3);
  EXPECT_STREQ(dest, "ab");
  ZV_tcsncpy_internal(dest, nullptr, 3);
  EXPECT_STREQ(dest, "");

  char out[4];
  EXPECT_EQ(utf2TCHAR("abcdef", out, 4), 4);
  EXPECT_STREQ(out, "abc");
  // With the same text and size this returns 3 where utf2TCHAR returned 4, so the two counts
  // cannot be used for each other.
  EXPECT_EQ(TCHAR2utf("abcdef", out, 4), 3);
  EXPECT_EQ(TCHAR2usascii("ab", out, 4), 2);
  EXPECT_STREQ(out, "ab");
}

TEST(WindAngleToText, Table) {
  // 11.25 lies halfway between N and NNE at 22.5 and counts as NNE. Angles from 360 up wrap, 1000
  // being 280 and so W, but negative ones do not.
  struct Case {
    double angle;
    const char* text;
  } cases[] = {
      {354.375, "N"}, {5.6, "N"},    {11.25, "NNE"}, {-1, "---"},   {0, "N"},     {90, "E"},
      {180, "S"},     {270, "W"},    {359.99, "N"},  {360, "N"},    {371.25, "NNE"},
      {720, "N"},     {36000.0, "N"},    {1000.0, "W"},
  };
  for (const Case& c : cases) EXPECT_STREQ(WindAngleToText(c.angle), c.text) << c.angle;
  EXPECT_STREQ(WindAngleToText(std::numeric_limits<double>::quiet_NaN()), "---");
  EXPECT_STREQ(WindAngleToText(std::numeric_limits<double>::infinity()), "---");
}

TEST(SplitPath, Parts) {
  // Both kinds of slash end a folder. Only the last dot of the name starts the extension, a dot in
  // a folder does not, and .hidden is all extension with an empty name.
  struct Case {
    const char* path;
    const char *drv, *dir, *name, *ext;
  } cases[] = {
      {"C:dir/sub\\file.tar.gz", "C:", "dir/sub\\", "file.tar", ".gz"},
      {"/a.b/c", "", "/a.b/", "c", ""},
      {"name.cup", "", "", "name", ".cup"},
      {"", "", "", "", ""},
      {"dir/.hidden", "", "dir/", "", ".hidden"},
  };
  for (const Case& c : cases) {
    char drv[8], dir[64], name[64], ext[16];
    ZV_tsplitpath(c.path, drv, sizeof(drv), dir, sizeof(dir), name, sizeof(name), ext, sizeof(ext));
    EXPECT_STREQ(drv, c.drv) << c.path;
    EXPECT_STREQ(dir, c.dir) << c.path;
    EXPECT_STREQ(name, c.name) << c.path;
    EXPECT_STREQ(ext, c.ext) << c.path;
  }
  // Small outputs are cut, never overrun; null outputs are skipped.
  std::string longName(500, 'n');
  longName += ".txt";
  char name[9];
  char ext[3];
  ZV_tsplitpath(longName.c_str(), nullptr, 0, nullptr, 0, name, sizeof(name), ext, sizeof(ext));
  EXPECT_STREQ(name, "nnnnnnnn");
  EXPECT_STREQ(ext, ".t");
}

}  // namespace
