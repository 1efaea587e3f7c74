/*
 * Checks the conversions between UTF-8, UTF-16 and ASCII, whose results count the units written
 * without the terminator.
 */
#include "lib/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WideText, Utf8AndUtf16) {
  char16_t wide[16];
  EXPECT_EQ(utf2unicode("Z\xC3\xBCrich \xF0\x9F\x98\x80", wide, 16), 9);
  EXPECT_EQ(std::u16string(wide), u"Z\u00FCrich \U0001F600");
  EXPECT_EQ(utf2unicode("caf\xE9", wide, 16), -1);
  EXPECT_EQ(wide[0], u'\0');
  // A cut never keeps half a surrogate pair.
  EXPECT_EQ(utf2unicode("ab\xF0\x9F\x98\x80", wide, 4), 2);
  EXPECT_EQ(std::u16string(wide), u"ab");

  char text[16];
  EXPECT_EQ(unicode2utf(u"Z\u00FCrich \U0001F600", text, sizeof(text)), 12);
  EXPECT_STREQ(text, "Z\xC3\xBCrich \xF0\x9F\x98\x80");
  EXPECT_EQ(unicode2utf(u"abc\u00FC", text, 5), 3);  // the two-byte letter does not fit
  EXPECT_STREQ(text, "abc");
  const char16_t lone[] = {u'a', 0xD800, u'b', 0};
  // A surrogate without its partner ends the conversion; only the a before it counts.
  EXPECT_EQ(unicode2utf(lone, text, sizeof(text)), 1);

  EXPECT_EQ(ascii2unicode("a\xE9z", wide, 16), 3);
  EXPECT_EQ(std::u16string(wide), u"a?z");
  EXPECT_EQ(unicode2ascii(u"a\u00FCz", text, 3), 2);
  EXPECT_STREQ(text, "a?");
}

}  // namespace
