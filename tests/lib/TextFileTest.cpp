/*
 * Checks how lines of text come out of disk files, zip archives and C streams as UTF-8, with their
 * line ends, byte-order marks, Latin-1 bytes and buffer limits. The ReadAll helpers open a file,
 * call one reader until it returns false and collect the lines, so a case can compare a whole file
 * at once. The charset variable is the state shared between calls: it starts as unknown, the
 * reader updates it, and it must be passed on from line to line because a Latin-1 finding holds
 * for the lines that follow. The last tests cover Utf8File, which also writes, and the wrapping of
 * text to a width.
 */
#include "lib/TextFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/TextWrapArray.h"
#include "lib/UTF8.h"
#include "lib/Utf8File.h"
#include "lib/ZipFile.h"
#include "support/TestSupport.h"

using zvtest::TempDir;
using zvtest::WriteWholeFile;

namespace {

// A file that cannot be opened gives the same empty list as an empty file, so a wrong path shows
// as missing lines. maxChars is both the size of the buffer and the limit given to the reader; a
// small value therefore tests the cutting.
std::vector<std::string> ReadAllULines(const std::string& path, int maxChars = 300) {
  std::vector<std::string> lines;
  ZZIP_FILE* fp = openzip(path.c_str(), "rt");
  if (fp == nullptr) return lines;
  std::vector<char> buffer(maxChars);
  while (ReadULine(fp, buffer.data(), maxChars)) lines.emplace_back(buffer.data());
  ZipClose(fp);
  return lines;
}

// cs belongs to the caller: it goes in as the state to start from and comes out as what the file
// was found to be, which the cases check after the lines.
std::vector<std::string> ReadAllStrings(const std::string& path, int max, charset& cs) {
  std::vector<std::string> lines;
  ZZIP_FILE* fp = openzip(path.c_str(), "rt");
  if (fp == nullptr) return lines;
  std::vector<char> buffer(max);
  while (ReadString(fp, max, buffer.data(), cs)) lines.emplace_back(buffer.data());
  ZipClose(fp);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(Charset, DetectionAndConversion) {
  charset cs = charset::unknown;
  char plain[32] = "plain ascii";
  // ASCII bytes are the same in both charsets and decide nothing, so cs stays unknown and a later
  // line can still settle it.
  DetectCharsetAndFixString(plain, sizeof(plain), cs);
  EXPECT_EQ(cs, charset::unknown);
  EXPECT_STREQ(plain, "plain ascii");

  // E9 announces a three-byte sequence but a blank follows, so this cannot be UTF-8. Each such
  // byte becomes two (E9 to C3 A9, FC to C3 BC), so the text grows in place from 12 to 14 bytes
  // and the array needs the room.
  char latin[32] = "caf\xE9 M\xFCnchen";
  DetectCharsetAndFixString(latin, sizeof(latin), cs);
  EXPECT_EQ(cs, charset::latin1);
  EXPECT_STREQ(latin, "caf\xC3\xA9 M\xC3\xBCnchen");

  // Once Latin-1, later lines are converted even when they look like UTF-8.
  char later[32] = "\xC3\xA9";
  DetectCharsetAndFixString(later, sizeof(later), cs);
  // C3 became C3 83 and A9 became C2 A9: each byte was taken for a letter of its own.
  EXPECT_STREQ(later, "\xC3\x83\xC2\xA9");

  cs = charset::unknown;
  char bom[32] = "\xEF\xBB\xBFZ\xC3\xBCrich";
  // The three bytes of the mark are removed from the text and set cs to utf8, which must be reset
  // first because the lines before left it at latin1.
  DetectCharsetAndFixString(bom, sizeof(bom), cs);
  EXPECT_EQ(cs, charset::utf8);
  EXPECT_STREQ(bom, "Z\xC3\xBCrich");
  // A Latin-1 line of a utf8 file (an editor kept the mark) is converted
  // alone: the text kept is valid UTF-8, the file stays utf8.
  char latinLine[32] = "caf\xE9";
  DetectCharsetAndFixString(latinLine, sizeof(latinLine), cs);
  EXPECT_STREQ(latinLine, "caf\xC3\xA9");
  EXPECT_EQ(cs, charset::utf8);
  char utf8Line[32] = "caf\xC3\xA9";
  DetectCharsetAndFixString(utf8Line, sizeof(utf8Line), cs);
  EXPECT_STREQ(utf8Line, "caf\xC3\xA9");

  // The conversion is cut to the buffer at a character boundary.
  cs = charset::latin1;
  // Three letters need six bytes and a terminator. Of the six here five are usable, so two letters
  // stay and the fifth byte is not filled with half of the third.
  char small[6] = "\xE9\xE9\xE9";
  DetectCharsetAndFixString(small, sizeof(small), cs);
  EXPECT_STREQ(small, "\xC3\xA9\xC3\xA9");
}

TEST(ReadULine, LineEndsAndBOM) {
  TempDir dir;
  // CR LF, LF CR, CR and LF each end one line, so no empty line appears between second and third,
  // while the two line feeds after fourth do give one. The literal is split after the mark because
  // the f of first is a hex digit and would join the escape.
  WriteWholeFile(dir.file("a.txt"), "\xEF\xBB\xBF" "first\r\nsecond\n\rthird\rfourth\n\nlast");
  EXPECT_EQ(ReadAllULines(dir.file("a.txt")), (Lines{"first", "second", "third", "fourth", "", "last"}));
  WriteWholeFile(dir.file("empty.txt"), "");
  EXPECT_TRUE(ReadAllULines(dir.file("empty.txt")).empty());
  // A line an editor saved in Latin-1 comes as UTF-8 (0x80 to 0x9F as
  // Windows writes them); the others as they are.
  WriteWholeFile(dir.file("mixed.txt"), "\xEF\xBB\xBFGeb\xC3\xBChr\nGeb\xFChr\n\x8E\x9E \x80\x96\x81\n");
  // 8E, 9E, 80 and 96 become U+017D, U+017E, U+20AC and U+2013. 81 has no character in the Windows
  // table and passes as the control code U+0081. The first line is valid UTF-8 already and must
  // not be converted a second time.
  EXPECT_EQ(ReadAllULines(dir.file("mixed.txt")),
            (Lines{"Geb\xC3\xBChr", "Geb\xC3\xBChr", "\xC5\xBD\xC5\xBE \xE2\x82\xAC\xE2\x80\x93\xC2\x81"}));
}

TEST(ReadULine, LongLinesAndSmallBuffers) {
  TempDir dir;
  const std::string longLine(5000, 'x');
  WriteWholeFile(dir.file("long.txt"), longLine + "\nnext\n");
  const Lines lines = ReadAllULines(dir.file("long.txt"), 6000);
  // Asserted, since the indexing below would read past a shorter list.
  ASSERT_EQ(lines.size(), 3u);
  // The buffer has room for 6000 bytes, yet the first piece ends at 2999: the reader has a cap of
  // its own. The other 2001 bytes come as the next line.
  EXPECT_EQ(lines[0].size(), 2999u);
  EXPECT_EQ(lines[1].size(), 5000u - 2999u);
  EXPECT_EQ(lines[2], "next");

  // A small buffer is cut at a character boundary.
  WriteWholeFile(dir.file("utf.txt"), "ab\xC3\xA9z\nq\n");
  // Four bytes hold three and the terminator: a, b and half of the letter. The half is dropped and
  // so is the rest of the line, z included; ReadString below continues with it instead.
  EXPECT_EQ(ReadAllULines(dir.file("utf.txt"), 4), (Lines{"ab", "q"}));
}

TEST(ReadULine, LinesFromZipArchive) {
  const std::string path = zvtest::FixturePath("lib/archive/inside.txt");
  EXPECT_EQ(ReadAllULines(path), (Lines{"first line", "zweite Zeile \xC3\xA4"}));
  charset cs = charset::unknown;
  EXPECT_EQ(ReadAllStrings(path, 100, cs), (Lines{"first line", "zweite Zeile \xC3\xA4"}));
  // The second line holds a valid two-byte letter, but without a mark that does not turn unknown
  // into utf8.
  EXPECT_EQ(cs, charset::unknown);
}

TEST(ReadString, CharsetPerFileAndLimits) {
  TempDir dir;
  WriteWholeFile(dir.file("latin.txt"), "AC Q\r\nAN M\xFCnchen\r\nAN caf\xC3\xA9\n");
  charset cs = charset::unknown;
  // FC in the second line settles the file as Latin-1. The third line is valid UTF-8 by itself and
  // is converted all the same, since the decision holds for the rest of the file.
  EXPECT_EQ(ReadAllStrings(dir.file("latin.txt"), 100, cs),
            (Lines{"AC Q", "AN M\xC3\xBCnchen", "AN caf\xC3\x83\xC2\xA9"}));
  EXPECT_EQ(cs, charset::latin1);

  // A line longer than Max continues as the next line, nothing lost; one of
  // Max - 1 bytes is one line.
  WriteWholeFile(dir.file("long.txt"), "abcdefghij\nk\nlmno\n");
  cs = charset::unknown;
  // Max 5 leaves four bytes a piece, so ten letters come as 4 + 4 + 2. lmno fills its piece
  // exactly, and its line feed must not come back as an empty line.
  EXPECT_EQ(ReadAllStrings(dir.file("long.txt"), 5, cs), (Lines{"abcd", "efgh", "ij", "k", "lmno"}));

  // A piece cut inside a character leaves it whole for the next piece and
  // the file is not taken for Latin-1.
  WriteWholeFile(dir.file("cut.txt"), "abcd\xC3\xA9x\nnext \xC3\xA4\n");
  cs = charset::unknown;
  // Max 6 leaves five bytes. After abcd only C3 would fit, so the letter waits whole for the next
  // call; "next " fills its five bytes and the letter follows alone.
  EXPECT_EQ(ReadAllStrings(dir.file("cut.txt"), 6, cs), (Lines{"abcd", "\xC3\xA9x", "next ", "\xC3\xA4"}));
  EXPECT_EQ(cs, charset::unknown);
  EXPECT_EQ(ReadAllULines(dir.file("cut.txt")), (Lines{"abcd\xC3\xA9x", "next \xC3\xA4"}));

  // The smallest buffer still moves on through the file.
  cs = charset::unknown;
  // The file has 18 bytes with its three line feeds. A buffer that holds only the terminator must
  // still use up input, or the loop in the helper would never end.
  EXPECT_EQ(ReadAllStrings(dir.file("long.txt"), 1, cs).size(), 18u);  // a byte a call

  char buffer[600] = "x";
  ZZIP_FILE* fp = openzip(dir.file("long.txt").c_str(), "rt");
  ASSERT_NE(fp, nullptr);
  // 501 is refused although the array has 600 bytes: the largest Max accepted is 500, whatever the
  // buffer. The refused call empties the buffer, and the stream can still be read afterwards.
  EXPECT_FALSE(ReadString(fp, 501, buffer, cs));
  EXPECT_STREQ(buffer, "");
  EXPECT_TRUE(ReadString(fp, 500, buffer, cs));
  ZipClose(fp);
  EXPECT_FALSE(ReadString(nullptr, 100, buffer, cs));
}

// The string grows with the line and is reused from call to call, so no buffer size has to be
// chosen here.
std::vector<std::string> ReadAllLongLines(const std::string& path, charset& cs) {
  std::vector<std::string> lines;
  ZZIP_FILE* fp = openzip(path.c_str(), "rt");
  if (fp == nullptr) return lines;
  std::string line;
  while (ReadLongLine(fp, line, cs)) lines.push_back(line);
  ZipClose(fp);
  return lines;
}

TEST(ReadLongLine, WholeLinesOfAnyLength) {
  TempDir dir;
  std::string longLine;
  // Numbered fields make a piece that is lost, doubled or swapped change the text, where a run of
  // one letter would show a wrong length only.
  for (int i = 0; longLine.size() < 9000; ++i) longLine += "field " + std::to_string(i) + ",";
  std::string converted;
  for (int i = 0; i < 600; ++i) converted += "\xC3\xBC";
  const std::string capped(kLongLineMax + 10, 'y');
  // Each case starts with cs unknown, and after is what the whole file must leave in it. In the
  // case of 4095 letters the two bytes of the next one lie at offsets 4095 and 4096, on either
  // side of a 4096-byte border.
  struct Case {
    const char* what;
    std::string content;
    Lines lines;
    charset after;
  } cases[] = {
      {"line ends", "one\r\ntwo\rthree\n\nfour", {"one", "two", "three", "", "four"}, charset::unknown},
      {"long line", longLine + "\r\nnext\r\n", {longLine, "next"}, charset::unknown},
      {"UTF-8 character across pieces", std::string(4095, 'a') + "\xC3\xA9z\n", {std::string(4095, 'a') + "\xC3\xA9z"},
       charset::unknown},
      {"byte-order mark", "\xEF\xBB\xBFname,lat\ncaf\xE9\n", {"name,lat", "caf\xC3\xA9"}, charset::utf8},
      // A Latin-1 line grows when converted; none of it is cut.
      {"Latin-1", std::string(600, '\xFC') + "\nnext \xE9\n", {converted, "next \xC3\xA9"}, charset::latin1},
      // Beyond the cap a line continues as the next one, nothing lost.
      {"capped", capped + "\n", {std::string(kLongLineMax, 'y'), std::string(10, 'y')}, charset::unknown},
      {"empty file", "", {}, charset::unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteWholeFile(dir.file("f.txt"), c.content);
    charset cs = charset::unknown;
    EXPECT_EQ(ReadAllLongLines(dir.file("f.txt"), cs), c.lines);
    EXPECT_EQ(cs, c.after);
  }
  // Starting with text in the string shows that the call on a null stream clears it.
  std::string line = "x";
  charset cs = charset::unknown;
  EXPECT_FALSE(ReadLongLine(nullptr, line, cs));
  EXPECT_TRUE(line.empty());
}

TEST(ReadLongLine, FromZipArchive) {
  std::string expected;
  // Rebuilds the line stored in the archive: 2000 fields of six characters, 00000, to 01999, so
  // 12000 bytes. With its terminator a field takes seven of the eight bytes.
  for (int i = 0; i < 2000; ++i) {
    char field[8];
    std::snprintf(field, sizeof(field), "%05d,", i);
    expected += field;
  }
  charset cs = charset::unknown;
  EXPECT_EQ(ReadAllLongLines(zvtest::FixturePath("lib/longline/longline.txt"), cs), (Lines{expected, "short"}));
}

TEST(ReadStringX, CStream) {
  TempDir dir;
  WriteWholeFile(dir.file("x.txt"), "\xEF\xBB\xBFone\r\r\ntwo\n");
  // Binary mode keeps the C library from translating line ends, so the reader meets both carriage
  // returns on any platform and has to drop them itself.
  FILE* fp = std::fopen(dir.file("x.txt").c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  charset cs = charset::unknown;
  char buffer[64];
  ASSERT_TRUE(ReadStringX(fp, sizeof(buffer), buffer, cs));
  EXPECT_STREQ(buffer, "one");
  EXPECT_EQ(cs, charset::utf8);
  ASSERT_TRUE(ReadStringX(fp, sizeof(buffer), buffer, cs));
  EXPECT_STREQ(buffer, "two");
  EXPECT_FALSE(ReadStringX(fp, sizeof(buffer), buffer, cs));
  EXPECT_STREQ(buffer, "");
  std::fclose(fp);
  EXPECT_FALSE(ReadStringX(nullptr, sizeof(buffer), buffer, cs));

  WriteWholeFile(dir.file("cut.txt"), "abcd\xC3\xA9x\n");
  fp = std::fopen(dir.file("cut.txt").c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  // cs still says utf8 from the file before and would spoil the check at the end.
  cs = charset::unknown;
  ASSERT_TRUE(ReadStringX(fp, 6, buffer, cs));
  EXPECT_STREQ(buffer, "abcd");
  ASSERT_TRUE(ReadStringX(fp, 6, buffer, cs));
  EXPECT_STREQ(buffer, "\xC3\xA9x");
  EXPECT_EQ(cs, charset::unknown);
  std::fclose(fp);
}

// The real files pilots have: a Latin-1 file, one with a BOM, plain UTF-8.
TEST(RealData, OpenAirCharsets) {
  ZV_REQUIRE_SHARED_DATA(germany, "openair/openairrs__Germany.txt");
  ZV_REQUIRE_SHARED_DATA(swiss, "openair/openairrs__Switzerland.txt");
  ZV_REQUIRE_SHARED_DATA(plain, "openair/aerofiles__sample.txt");

  struct Case {
    std::string path;
    charset expected;
  } cases[] = {{germany, charset::latin1}, {swiss, charset::utf8}, {plain, charset::unknown}};
  for (const Case& c : cases) {
    charset cs = charset::unknown;
    const Lines lines = ReadAllStrings(c.path, 500, cs);
    // Without this a file that gave no lines would pass the loop below unchecked.
    EXPECT_GT(lines.size(), 10u) << c.path;
    EXPECT_EQ(cs, c.expected) << c.path;
    for (const std::string& line : lines) {
      ASSERT_TRUE(ValidateUTF8(line.c_str())) << c.path << ": " << line;
      ASSERT_EQ(line.find_first_of("\r\n"), std::string::npos) << c.path;
      // rfind from position 0 can match at the start only, so this looks for a mark left in front
      // of a line, not for one inside it.
      ASSERT_NE(line.rfind("\xEF\xBB\xBF", 0), 0u) << c.path;
    }
    // Every line of the file comes back, a last one without line feed too.
    const std::string whole = zvtest::ReadWholeFile(c.path);
    // One line for each line feed and one more for text after the last: "a\nb" gives 2, "a\n"
    // gives 1. A line too long for the 500 bytes would come in pieces and break the count.
    size_t expected = 0;
    for (char ch : whole) expected += ch == '\n';
    if (!whole.empty() && whole.back() != '\n') ++expected;
    EXPECT_EQ(lines.size(), expected) << c.path;
  }
}

TEST(Utf8File, WriteReadAndCaseVariants) {
  TempDir dir;
  const std::string path = dir.file("Notes.TXT");
  {
    // No close is called: the block ends the life of the writer before the file is opened again,
    // and the next open must find all that was written.
    Utf8File file;
    ASSERT_TRUE(file.Open(path.c_str(), Utf8File::io_create));
    file.WriteLn("first \xC3\xA4");
    // Null is written as an empty line, the second one read back below.
    file.WriteLn(nullptr);
    file.WriteLn("third");
  }
  {
    Utf8File file;
    ASSERT_TRUE(file.Open(path.c_str(), Utf8File::io_append));
    file.WriteLn("appended");
  }
  Utf8File file;
  // Asks for another case of the extension than the disk has. path then holds the spelling found,
  // not the one asked for.
  ASSERT_TRUE(file.Open(dir.file("Notes.txt").c_str(), Utf8File::io_read));
  EXPECT_EQ(std::string(file.path), path);
  char line[64];
  std::vector<std::string> lines;
  while (file.ReadLn(line)) lines.emplace_back(line);
  EXPECT_EQ(lines, (Lines{"first \xC3\xA4", "", "third", "appended"}));
  EXPECT_FALSE(file.ReadLn(line));

  WriteWholeFile(dir.file("upper.cup"), "x\r\n");
  EXPECT_TRUE(Utf8File::Exists(dir.file("UPPER.CUP").c_str()));
  WriteWholeFile(dir.file("mixed.CUP"), "x\r\n");
  EXPECT_TRUE(Utf8File::Exists(dir.file("mixed.cup").c_str()));
  EXPECT_FALSE(Utf8File::Exists(dir.file("absent.cup").c_str()));
  Utf8File bad;
  EXPECT_FALSE(bad.Open(path.c_str(), static_cast<Utf8File::Mode>(7)));
  EXPECT_FALSE(bad.ReadLn(line));
}

TEST(Utf8File, LongLineNeverOverrunsBuffer) {
  TempDir dir;
  WriteWholeFile(dir.file("long.txt"), std::string(1000, 'a') + "\xC3\xA9\r\nnext\n");
  Utf8File file;
  ASSERT_TRUE(file.Open(dir.file("long.txt").c_str(), Utf8File::io_read));
  char line[16];
  std::memset(line, 'z', sizeof(line));
  // The size given is smaller than the array, so a write past the limit would land on a z and be
  // seen.
  ASSERT_TRUE(file.ReadLn(line, 8));
  EXPECT_EQ(std::string(line), std::string(7, 'a'));
  EXPECT_EQ(line[8], 'z');  // nothing past the given size
  // The 993 letters that did not fit are skipped: this call starts at the next line instead of
  // going on with the long one.
  ASSERT_TRUE(file.ReadLn(line, sizeof(line)));
  EXPECT_STREQ(line, "next");
}

TEST(TextWrapArray, WrapsAtSpaces) {
  // One pixel per byte.
  auto width = [](const char* t) { return static_cast<int>(std::strlen(t)); };
  TextWrapArray wrap;
  // "the quick" is 9 wide and would be 15 with brown, so it breaks there; "the lazy" is 8 and
  // would be 12 with dog. LF, CR LF and CR each force a new line as well.
  wrap.update(width, 10, "the quick brown fox jumps\nover\r\nthe lazy dog\rend");
  std::vector<std::string> lines;
  for (size_t i = 0; i < wrap.size(); ++i) lines.emplace_back(wrap[i]);
  EXPECT_EQ(lines, (Lines{"the quick", "brown fox", "jumps", "over", "the lazy", "dog", "end"}));

  // A word of 11 letters has no blank to break at, so it stays whole and runs over the width of 4.
  wrap.update(width, 4, "unbreakable word");
  ASSERT_EQ(wrap.size(), 2u);
  EXPECT_STREQ(wrap[0], "unbreakable");
  EXPECT_STREQ(wrap[1], "word");

  // The wrapper still holds two lines here, so a size of 0 shows that update drops the old ones.
  wrap.update(width, 10, nullptr);
  EXPECT_EQ(wrap.size(), 0u);
  wrap.update(width, 10, "");
  EXPECT_EQ(wrap.size(), 0u);
}

}  // namespace
