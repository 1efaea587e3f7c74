/*
 * Tests how message and help texts are found, parsed and looked up. A selector file such as
 * GERMAN.LNG names a suffix with its L= line, the suffix picks GER_MSG.TXT and the help file, and
 * MsgToken, ZVGetText and ZVgethelptext hand out the texts. The tests write small files into
 * temporary folders, load them and compare both the texts and the lines in RUNTIME.log. The
 * message table and the suffix are shared by the process, so loaded texts have to be dropped
 * before a test and the shipped English put back after it.
 */
#include "core/Language.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/DoInit.h"
#include "lib/UTF8.h"
#include "ShippedLanguage.h"
#include "support/TestSupport.h"

namespace {

using zvtest::WriteWholeFile;

// A user and a system data folder of their own, each with a "_Language" folder.
class LanguageTest : public ::testing::Test {
protected:
  // The two variables redirect the data folders, each with a trailing slash. The unload and the
  // raised flag then make sure that no text or load state of an earlier test is taken over.
  void SetUp() override {
    std::filesystem::create_directories(user.file("_Language"));
    std::filesystem::create_directories(system.file("_Language"));
    setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
    setenv("ZEVARO_SHARE", (system.path() + "/").c_str(), 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  }
  // The message table outlives the fixture, so the shipped English is loaded again for tests that
  // run later, after the variables no longer point to the temporary folders.
  void TearDown() override {
    unsetenv("ZEVARO_DATA");
    unsetenv("ZEVARO_SHARE");
    LoadShippedEnglish();
  }
  void UserFile(const std::string& name, const std::string& content) {
    WriteWholeFile(user.file("_Language/" + name), content);
  }
  void SystemFile(const std::string& name, const std::string& content) {
    WriteWholeFile(system.file("_Language/" + name), content);
  }
  // Counts how often a text occurs in the log. The log lies in the user folder, which is new for
  // each test, so entries of other tests do not count.
  int LogCount(const std::string& what) const {
    const std::string log = zvtest::ReadWholeFile(user.file("RUNTIME.log"));
    int n = 0;
    for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1)) ++n;
    return n;
  }

  zvtest::TempDir user, system;
};

TEST_F(LanguageTest, TokensOutsideTheTableAreEmptyNeverNull) {
  // The numbers 0, 12 and 2499 lie inside the table but have no text after the unload; from 2500
  // on they lie outside. Callers get an empty string in both cases and need no null check.
  for (unsigned n : {0u, 12u, 2499u, 2500u, 2501u, 70000u}) {
    ASSERT_NE(MsgToken(n), nullptr);
    EXPECT_STREQ(MsgToken(n), "");
  }
}

TEST_F(LanguageTest, MessageFileEntries) {
  // Each line stands for one parsing rule: text after the closing quote is ignored, a missing
  // closing quote voids the entry, no blank is needed before the opening quote, and a line without
  // the _@M prefix is no entry.
  SystemFile("ENG_MSG.TXT",
             "\xEF\xBB\xBF_@M1 \"First\"\r\n"
             "# a comment \"not a text\"\r\n"
             "_@M12   \"Twelve\"   trailing words\r\n"
             "_@M12 \"Twelve again\"\r\n"
             "_@M13 \"Two\\nlines\\r and C:\\\\path\"\r\n"
             "_@M14 \"\"\r\n"
             "_@M15 \"no closing quote\r\n"
             "_@M16 \"" + std::string(151, 'x') + "\"\r\n"
             "_@M17 \"" + std::string(150, 'y') + "\"\r\n"
             "_@M \"token zero\"\r\n"
             "_@M2499 \"last\"\r\n"
             "_@M2500 \"over\"\r\n"
             "_@M99999 \"far over\"\r\n"
             "_@M9\"short\"\r\n"
             "M18 \"not an entry\"\r\n");
  std::strcpy(ZVLangSuffix, "ENG");
  ASSERT_TRUE(ZVLoadMessages(false));
  EXPECT_STREQ(MsgToken(1), "First") << "byte-order mark dropped";
  EXPECT_STREQ(MsgToken(12), "Twelve") << "the first text of a token wins";
  // The two-character sequences for line feed and carriage return become control characters, but a
  // doubled backslash stays doubled.
  EXPECT_STREQ(MsgToken(13), "Two\nlines\r and C:\\\\path");
  EXPECT_STREQ(MsgToken(14), "");
  EXPECT_STREQ(MsgToken(15), "");
  EXPECT_STREQ(MsgToken(16), "") << "longer than 150";
  // 150 bytes is the longest text taken; the one with 151 is dropped whole, not cut.
  EXPECT_EQ(std::string(MsgToken(17)), std::string(150, 'y'));
  // An entry without digits counts as token 0.
  EXPECT_STREQ(MsgToken(0), "token zero");
  EXPECT_STREQ(MsgToken(2499), "last");
  EXPECT_STREQ(MsgToken(2500), "");
  EXPECT_STREQ(MsgToken(9), "short");
  EXPECT_STREQ(MsgToken(18), "");
  EXPECT_EQ(LogCount("ERROR LOADING NON-COMPATIBLE MSG FILE!"), 1);
  // Two entries have numbers past the last token 2499: 2500 and 99999.
  EXPECT_EQ(LogCount("over limit!"), 2);
}

// A translator's editor saved some lines in Latin-1 (a fuzzed message file
// found it): those texts come as UTF-8, never as bytes a font cannot draw.
TEST_F(LanguageTest, LatinLinesOfAMessageFileBecomeUTF8) {
  // Token 1 is already UTF-8 and must not be converted twice; token 2 has the single byte FC,
  // which becomes C3 BC. Both therefore end as the same text although they share a file.
  SystemFile("ENG_MSG.TXT", "\xEF\xBB\xBF_@M1 \"Geb\xC3\xBChr\"\r\n_@M2 \"Geb\xFChr\"\r\n_@M3 \"cont\x8E\x9E\xDD\"\r\n");
  std::strcpy(ZVLangSuffix, "ENG");
  ASSERT_TRUE(ZVLoadMessages(false));
  EXPECT_STREQ(MsgToken(1), "Geb\xC3\xBChr");
  EXPECT_STREQ(MsgToken(2), "Geb\xC3\xBChr");
  EXPECT_TRUE(ValidateUTF8(MsgToken(3))) << MsgToken(3);
}

TEST_F(LanguageTest, TokenTexts) {
  SystemFile("ENG_MSG.TXT", "_@M2499 \"last\"\r\n_@M7 \"seven\"\r\n");
  std::strcpy(ZVLangSuffix, "ENG");
  ASSERT_TRUE(ZVLoadMessages(false));
  EXPECT_STREQ(ZVGetText("_@M2499_"), "last");
  EXPECT_STREQ(ZVGetText("_@M7_"), "seven");
  EXPECT_STREQ(ZVGetText("_@M8_"), "") << "a token without text";
  // Not token texts: a number past the table, no digits, a missing closing or leading underscore,
  // ordinary text and a help marker. They come back as given, whereas a well-formed token without
  // a text gives an empty string.
  for (const char* unchanged : {"_@M2500_", "_@M_", "_@M7", "@M7_", "plain text", "", "_@H7_"}) {
    EXPECT_STREQ(ZVGetText(unchanged), unchanged);
  }
  EXPECT_EQ(ZVGetText(nullptr), nullptr);
}

TEST_F(LanguageTest, EnglishFillsWhatTheLanguageLacks) {
  UserFile("GERMAN.LNG", "# German\r\nL=GER\r\n");
  // Token 2 is left out here, so its text can only come from the English file.
  UserFile("GER_MSG.TXT", "_@M1 \"Hoehe\"\r\n");
  SystemFile("ENG_MSG.TXT", "_@M1 \"Altitude\"\r\n_@M2 \"Speed\"\r\n");
  ZVReadLanguageFile("GERMAN.LNG");
  EXPECT_STREQ(ZVLangSuffix, "GER");
  EXPECT_STREQ(MsgToken(1), "Hoehe");
  EXPECT_STREQ(MsgToken(2), "Speed");
  EXPECT_EQ(LogCount(". Language load file:"), 1);
  EXPECT_EQ(LogCount(". Language fillup load file:"), 1);

  // The same language again: nothing is read.
  ZVReadLanguageFile("GERMAN.LNG");
  EXPECT_EQ(LogCount(". Language load file:"), 1);

  // Back to English: the German texts go.
  SystemFile("ENGLISH.LNG", "L=ENG\r\n");
  ZVReadLanguageFile("ENGLISH.LNG");
  EXPECT_STREQ(MsgToken(1), "Altitude");
}

TEST_F(LanguageTest, TheUserFolderComesFirst) {
  UserFile("ENG_MSG.TXT", "_@M1 \"mine\"\r\n");
  SystemFile("ENG_MSG.TXT", "_@M1 \"shipped\"\r\n_@M2 \"only shipped\"\r\n");
  SystemFile("ENGLISH.LNG", "L=ENG\r\n");
  // An empty name selects English. The user's ENG_MSG.TXT replaces the shipped one as a whole, so
  // token 2 is not merged in.
  ZVReadLanguageFile("");
  EXPECT_STREQ(MsgToken(1), "mine");
  EXPECT_STREQ(MsgToken(2), "") << "English is not filled from a second English file";
}

TEST_F(LanguageTest, MissingFilesFallBackToEnglish) {
  SystemFile("ENGLISH.LNG", "L=ENG\r\n");
  SystemFile("ENG_MSG.TXT", "_@M3 \"three\"\r\n");
  ZVReadLanguageFile("KLINGON.LNG");
  EXPECT_EQ(LogCount("NO LANGUAGE FILE FOUND <KLINGON.LNG>"), 1);
  EXPECT_STREQ(ZVLangSuffix, "ENG");
  EXPECT_STREQ(MsgToken(3), "three");

  // A selector whose messages are missing falls back to English too.
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  // The selector is found and gives the suffix ITA, but there is no ITA_MSG.TXT.
  UserFile("ITALIAN.LNG", "L=ITA\r\n");
  ZVReadLanguageFile("ITALIAN.LNG");
  EXPECT_EQ(LogCount("LoadText failed, fallback to english language"), 1);
  EXPECT_STREQ(MsgToken(3), "three");

  // No selector at all: nothing is loaded.
  std::filesystem::remove(system.file("_Language/ENGLISH.LNG"));
  // Without the unload, token 3 would still have its text from the load before.
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("");
  EXPECT_EQ(LogCount("CRITIC, NO ENGLISH LANGUAGE FILES!"), 1);
  EXPECT_STREQ(MsgToken(3), "");
}

TEST_F(LanguageTest, HelpTexts) {
  // The help lookup takes its file name from the suffix alone, so no messages have to be loaded.
  std::strcpy(ZVLangSuffix, "ENG");
  EXPECT_NE(std::string(ZVgethelptext("_@H5_")).find("ERROR, help file not found:\r\n"),
            std::string::npos);
  EXPECT_EQ(LogCount("Missing HELP FILE"), 1);

  // A line of @ and a number opens a block, and words after the number are ignored. Empty lines
  // and # lines are left out, and the others are joined with CR LF.
  SystemFile("ENG_HELP.TXT",
             "# help file\r\n"
             "@9999\r\n"
             "No help for this field.\r\n"
             "@5\r\n"
             "@6 six\r\n"
             "First line.\r\n"
             "\r\n"
             "# skipped\r\n"
             "Second line.\r\n"
             "@7\r\n"
             "Seven.\r\n"
             "@8\r\n" +
                 std::string(1000, 'a') + "\r\n" + std::string(1000, 'b') + "\r\n" +
                 "after the cut\r\n");
  EXPECT_STREQ(ZVgethelptext("_@H5_"), "First line.\r\nSecond line.\r\n");
  EXPECT_STREQ(ZVgethelptext("_@H6_"), "First line.\r\nSecond line.\r\n")
      << "a header before any text shares the block";
  EXPECT_STREQ(ZVgethelptext("_@H7_"), "Seven.\r\n");
  // Block 42 does not exist, so the text of 9999 stands in.
  EXPECT_STREQ(ZVgethelptext("_@H42_"), "No help for this field.\r\n");
  const std::string eight = ZVgethelptext("_@H8_");
  // The first line takes 1002 bytes with its CR LF, which leaves 498 of the second before the
  // limit of 1500.
  EXPECT_EQ(eight.size(), 1500u);
  EXPECT_EQ(eight.find("after the cut"), std::string::npos);

  EXPECT_STREQ(ZVgethelptext("_@M5_"), "_@M5_");
  EXPECT_EQ(LogCount("Unknown Text type <M>"), 1);
  EXPECT_STREQ(ZVgethelptext("plain"), "plain");

  // Without a 9999 block there is nothing to stand in for a missing number. The new content also
  // shows that the file is read again for a later call.
  SystemFile("ENG_HELP.TXT", "@5\r\nFive.\r\n");
  EXPECT_NE(std::string(ZVgethelptext("_@H42_")).find("ERROR: index <42> not found"),
            std::string::npos);
}

// A help block in Latin-1 that runs past the limit (a fuzzed help file found
// it): the cut falls between whole letters of the converted text, so the
// help dialog never gets half a letter.
TEST_F(LanguageTest, LatinHelpCutAtTheLimitKeepsWholeLetters) {
  std::strcpy(ZVLangSuffix, "ENG");
  // After "a" CR LF the 1497 bytes left would end inside the 749th letter.
  SystemFile("ENG_HELP.TXT", "@8\r\na\r\n" + std::string(1400, '\xE9') + "\r\n");
  const std::string eight = ZVgethelptext("_@H8_");
  EXPECT_TRUE(ValidateUTF8(eight.c_str()));
  // Three bytes for the first line and 748 letters of two bytes make 1499; one more letter would
  // need 1501.
  EXPECT_EQ(eight.size(), 1499u);
  std::string letters;
  for (int k = 0; k < 748; ++k) letters += "\xC3\xA9";
  EXPECT_EQ(eight, "a\r\n" + letters);
}

// The English texts shipped with the program: every entry line loads.
TEST(ShippedLanguage, EveryEnglishEntryLoads) {
  const std::string share = std::string(ZV_SYSTEM_DATA_DIR) + "/";
  zvtest::TempDir user;
  setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
  setenv("ZEVARO_SHARE", share.c_str(), 1);
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("ENGLISH.LNG");
  EXPECT_STREQ(ZVLangSuffix, "ENG");

  const std::string file = zvtest::ReadWholeFile(share + "_Language/ENG_MSG.TXT");
  int entries = 0;
  for (size_t p = 0; p < file.size();) {
    size_t end = file.find('\n', p);
    if (end == std::string::npos) end = file.size();
    const std::string line = file.substr(p, end - p);
    p = end + 1;
    if (line.rfind("_@M", 0) != 0) continue;
    ++entries;
    // The number starts after the three characters of the prefix, and stoul stops at the first
    // character that is no digit.
    const unsigned n = static_cast<unsigned>(std::stoul(line.substr(3)));
    EXPECT_STRNE(MsgToken(n), "") << line;
  }
  // Without this, an empty or unread file would pass, since the loop would check nothing.
  EXPECT_GT(entries, 0);
  EXPECT_EQ(zvtest::ReadWholeFile(user.file("RUNTIME.log")).find("over limit"), std::string::npos);
  unsetenv("ZEVARO_DATA");
  unsetenv("ZEVARO_SHARE");
}

}  // namespace
