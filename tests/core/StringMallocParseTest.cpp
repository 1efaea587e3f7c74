/*
 * Checks how StringMallocParse expands backslash escapes and message tokens, drops trailing blanks
 * and limits the length of a label. The fixture puts a known text in message slot 123 and points
 * ZEVARO_DATA at a temporary folder. A test first compares the parsed text, then reads RUNTIME.log
 * for the complaint that a malformed token must leave there.
 */
#include "core/StringMallocParse.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Language.h"
#include "support/TestSupport.h"

namespace {

class MenuLabel : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", dir.path().c_str(), 1);
    char* text = new char[16];
    std::strcpy(text, "Go to");
    // The old pointer is kept so that TearDown deletes only the array allocated here.
    saved = ZVMessages[123];
    ZVMessages[123] = text;
  }
  void TearDown() override {
    delete[] ZVMessages[123];
    ZVMessages[123] = saved;
    unsetenv("ZEVARO_DATA");
  }
  static std::string Parse(const char* text) {
    char* result = StringMallocParse(text);
    // Copied before the buffer is freed.
    std::string s = result ? result : "(null)";
    std::free(result);
    return s;
  }
  std::string Log() const { return zvtest::ReadWholeFile(dir.file("RUNTIME.log")); }

  zvtest::TempDir dir;
  const char* saved = nullptr;
};

TEST_F(MenuLabel, EscapesTokenAndTrailingBlanks) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Goto\\n_@M123_ ", "Goto\nGo to"},
      {"a\\rb\\\\c\\x", "a\rb\\c\\x"},
      {"_@M123_ and _@M123_", "Go to and _@M123_"},  // only the first token
      {"no token   ", "no token"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Parse(c.text), c.expected) << c.text;
  EXPECT_EQ(Log(), "");
}

TEST_F(MenuLabel, MalformedTokensLeftAndLogged) {
  EXPECT_EQ(Parse("Label _@M123"), "Label _@M123");
  EXPECT_NE(Log().find("...... Menu Label incorrect, invalid token: <Label _@M123>\r\n"), std::string::npos);
  EXPECT_EQ(Parse("x _@M12345678_"), "x _@M12345678_");
  EXPECT_NE(Log().find("...... Menu Label incorrect, token too big: <x _@M12345678_>\r\n"), std::string::npos);
}

TEST_F(MenuLabel, LongLabelCutAtCharacter) {
  // The two-byte character sits at offsets 2044 and 2045; the cut drops both bytes instead of
  // leaving half a character.
  std::string text = std::string(2044, 'a') + "\xC3\xA9" + "zzz";
  const std::string result = Parse(text.c_str());
  EXPECT_EQ(result, std::string(2044, 'a'));
}

}  // namespace
