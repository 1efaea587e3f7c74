// The line readers over the read-ahead of the zip-or-plain handle: the
// lines and positions a model of the line rules gives, the same from a zip
// archive as from a plain file, seeks back as the readers' callers make
// them, and at most one read a block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lib/TextFile.h"
#include "lib/ZipFile.h"
#include "support/TestSupport.h"
#include "support/ZipArchive.h"

using zvtest::TempDir;
using zvtest::WriteWholeFile;

namespace {

enum class Reader { String500, String100, String5, ULine, LongLine };

struct Line {
  std::string text;
  int64_t after;  // ZipTell after the line
  bool operator==(const Line& o) const { return text == o.text && after == o.after; }
};

// The line rules, on the whole content: a line ends at the first LF or CR
// in max bytes (CR LF one end, and LF CR for the unicode reader, the second
// byte looked for past the max bytes too); a line without an end in them
// keeps keep bytes, backed off to a character boundary.
size_t ModelCut(const std::string& s, size_t pos, size_t max, size_t keep, bool pairLFCR, std::string& out) {
  const size_t window = std::min(max, s.size() - pos);
  for (size_t i = 0; i < window; ++i) {
    const char c = s[pos + i];
    if (c != '\n' && c != '\r') continue;
    out = s.substr(pos, i);
    size_t consumed = i + 1;
    if (pos + i + 1 < s.size()) {
      const char next = s[pos + i + 1];
      if ((c == '\r' && next == '\n') || (pairLFCR && c == '\n' && next == '\r')) ++consumed;
    }
    return consumed;
  }
  size_t length = window;
  if (window == max) {
    length = std::min(window, keep);
    // The model's files hold only two-byte characters beyond ASCII.
    if (length > 0 && static_cast<unsigned char>(s[pos + length - 1]) >= 0xC0) --length;
  }
  out = s.substr(pos, length);
  return length;
}

std::vector<Line> Model(const std::string& s, Reader reader) {
  std::vector<Line> lines;
  size_t pos = 0;
  while (pos < s.size()) {
    std::string text;
    switch (reader) {
      case Reader::String500: pos += ModelCut(s, pos, 500, 499, false, text); break;
      case Reader::String100: pos += ModelCut(s, pos, 100, 99, false, text); break;
      case Reader::String5: pos += ModelCut(s, pos, 5, 4, false, text); break;
      case Reader::ULine: pos += ModelCut(s, pos, 2999, 2999, true, text); break;
      case Reader::LongLine: {
        // Pieces of 4096 bytes until one ends the line.
        for (;;) {
          std::string piece;
          const size_t used = ModelCut(s, pos, 4096, 4096, false, piece);
          pos += used;
          text += piece;
          if (used != piece.size() || piece.size() + 6 < 4096 || pos >= s.size()) break;
        }
        break;
      }
    }
    lines.push_back({text, static_cast<int64_t>(pos)});
  }
  return lines;
}

std::vector<Line> Read(ZZIP_FILE* fp, Reader reader) {
  std::vector<Line> lines;
  charset cs = charset::unknown;
  char buffer[3000];
  std::string longLine;
  for (;;) {
    bool ok = false;
    switch (reader) {
      case Reader::String500: ok = ReadString(fp, 500, buffer, cs); break;
      case Reader::String100: ok = ReadString(fp, 100, buffer, cs); break;
      case Reader::String5: ok = ReadString(fp, 5, buffer, cs); break;
      case Reader::ULine: ok = ReadULine(fp, buffer, sizeof buffer); break;
      case Reader::LongLine:
        ok = ReadLongLine(fp, longLine, cs);
        buffer[0] = '\0';
        break;
    }
    if (!ok) break;
    lines.push_back({reader == Reader::LongLine ? longLine : std::string(buffer), ZipTell(fp)});
  }
  return lines;
}

// Lines of every ending and length, some of them cut by the readers'
// buffers and by the read-ahead's blocks; valid UTF-8 throughout, so no
// reader converts a character set.
std::string MixedContent() {
  const char* ends[] = {"\n", "\r", "\r\n", "\n\r", "\r\r\n"};
  std::string s;
  for (int i = 0; s.size() < 300000; ++i) {
    const size_t lengths[] = {0, 3, 4, 5, 40, 98, 99, 100, 498, 499, 500, 2998, 2999, 3000, 4095, 4096, 5000};
    const size_t length = lengths[i % (sizeof lengths / sizeof lengths[0])] + (i / 17) % 3;
    std::string text;
    while (text.size() < length) text += (i + text.size()) % 13 == 0 ? "\xC3\xA9" : std::string(1, 'a' + i % 26);
    s += text + ends[i % 5];
  }
  return s;
}

struct Files {
  TempDir dir;
  std::string plain;
  std::string zipped;
  Files(const std::string& content) {
    plain = dir.file("plain.txt");
    WriteWholeFile(plain, content);
    WriteWholeFile(dir.file("archive.zip"), zvtest::ZipArchive({{"member.txt", content}}));
    zipped = dir.file("archive/member.txt");
  }
};

std::vector<Line> ReadFile(const std::string& path, Reader reader, bool real) {
  ZZIP_FILE* fp = openzip(path.c_str(), "rt");
  if (fp == nullptr) return {};
  EXPECT_EQ(ZipIsReal(fp), real);
  std::vector<Line> lines = Read(fp, reader);
  ZipClose(fp);
  return lines;
}

TEST(ReadAhead, LinesAndPositionsPlainZippedAndModel) {
  const std::string content = MixedContent();
  Files files(content);
  const struct {
    const char* what;
    Reader reader;
  } readers[] = {{"ReadString 500", Reader::String500}, {"ReadString 100", Reader::String100},
                 {"ReadString 5", Reader::String5},     {"ReadULine", Reader::ULine},
                 {"ReadLongLine", Reader::LongLine}};
  for (const auto& r : readers) {
    SCOPED_TRACE(r.what);
    const std::vector<Line> model = Model(content, r.reader);
    const std::vector<Line> plain = ReadFile(files.plain, r.reader, true);
    ASSERT_EQ(plain.size(), model.size());
    for (size_t i = 0; i < model.size(); ++i) {
      ASSERT_EQ(plain[i].text, model[i].text) << "line " << i;
      ASSERT_EQ(plain[i].after, model[i].after) << "line " << i;
    }
    EXPECT_TRUE(ReadFile(files.zipped, r.reader, false) == plain);
  }
}

// A CR LF cut by the reader's buffer is one line end: no empty line after
// a line of Max - 1 bytes.
TEST(ReadAhead, PairAcrossTheBufferIsOneLineEnd) {
  Files files("abcd\r\nefgh\n\rx");
  charset cs = charset::unknown;
  for (const std::string& path : {files.plain, files.zipped}) {
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    char line[8];
    ASSERT_TRUE(ReadString(fp, 5, line, cs));
    EXPECT_STREQ(line, "abcd");
    ASSERT_TRUE(ReadString(fp, 5, line, cs));
    EXPECT_STREQ(line, "efgh");
    EXPECT_EQ(ZipTell(fp), 11);
    ZipClose(fp);
  }
}

// The callers' seeks: back to the start of the line just read (the
// waypoint reader reads the rest of its file from there), far back
// outside the read-ahead, to the end, and raw reads mixed with lines.
TEST(ReadAhead, SeeksBackAndRawReads) {
  const std::string content = MixedContent();
  Files files(content);
  for (const std::string& path : {files.plain, files.zipped}) {
    SCOPED_TRACE(path);
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    charset cs = charset::unknown;
    char line[500], again[500];
    int64_t start = 0;
    for (int i = 0; i < 400; ++i) {
      start = ZipTell(fp);
      ASSERT_TRUE(ReadString(fp, 499, line, cs));
    }
    const int64_t after = ZipTell(fp);
    ASSERT_GT(start, 2 * static_cast<int64_t>(kZipBlock));
    ASSERT_EQ(ZipSeek(fp, start, SEEK_SET), start);
    ASSERT_TRUE(ReadString(fp, 499, again, cs));
    EXPECT_STREQ(again, line);
    EXPECT_EQ(ZipTell(fp), after);

    char raw[100];
    ASSERT_EQ(ZipRead(fp, raw, sizeof raw), 100);
    EXPECT_EQ(std::string(raw, 100), content.substr(static_cast<size_t>(after), 100));
    EXPECT_EQ(ZipSeek(fp, -50, SEEK_CUR), after + 50);
    EXPECT_EQ(ZipTell(fp), after + 50);

    // Far back: the read-ahead starts again there.
    ASSERT_EQ(ZipSeek(fp, 10, SEEK_SET), 10);
    std::string rest;
    char block[4096];
    int64_t n;
    while ((n = ZipRead(fp, block, sizeof block)) > 0) rest.append(block, static_cast<size_t>(n));
    EXPECT_TRUE(rest == content.substr(10));
    EXPECT_FALSE(ReadString(fp, 499, line, cs));

    EXPECT_EQ(ZipSeek(fp, 0, SEEK_END), static_cast<int64_t>(content.size()));
    ASSERT_EQ(ZipSeek(fp, 0, SEEK_SET), 0);
    ASSERT_TRUE(ReadString(fp, 499, line, cs));
    EXPECT_EQ(std::string(line), content.substr(0, std::strlen(line)));
    ZipClose(fp);
  }
}

// Reading lines costs one read a block, and no seek, however short the
// lines, plain and zipped.
void ExpectOneReadABlock(const std::string& content) {
  Files files(content);
  const long blocks = static_cast<long>(content.size() / kZipBlock) + 1;
  std::vector<std::string> plainLines;
  for (const std::string& path : {files.plain, files.zipped}) {
    SCOPED_TRACE(path);
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    const ZipIoCounts before = ZipIoCounted();
    charset cs = charset::unknown;
    char line[500];
    std::vector<std::string> lines;
    while (ReadString(fp, 500, line, cs)) lines.emplace_back(line);
    const ZipIoCounts after = ZipIoCounted();
    ZipClose(fp);
    EXPECT_GT(lines.size(), 10000u);
    // The archive is read compressed: fewer bytes than the text.
    EXPECT_LE(after.reads - before.reads, blocks + 1);
    EXPECT_EQ(after.seeks - before.seeks, 0);
    if (plainLines.empty()) plainLines = lines;
    else EXPECT_TRUE(lines == plainLines);
  }
}

TEST(ReadAhead, OneReadABlockShortLines) {
  std::string content;
  for (int i = 0; i < 16000; ++i) content += std::string(605, static_cast<char>('a' + i % 26)) + "\r\n";
  ExpectOneReadABlock(content);
}

// France's OpenAir file with CR line ends: zziplib served each look past a
// CR, a seek back, by inflating the member again from its start.
TEST(ReadAhead, OneReadABlockFranceWithCRLineEnds) {
  ZV_REQUIRE_SHARED_DATA(france, "openair/openairrs__France.txt");
  const std::string crlf = zvtest::ReadWholeFile(france);
  std::string cr;
  for (size_t i = 0; i < crlf.size(); ++i) {
    if (crlf[i] == '\r' && i + 1 < crlf.size() && crlf[i + 1] == '\n') continue;
    cr += crlf[i] == '\n' ? '\r' : crlf[i];
  }
  ExpectOneReadABlock(cr);
}

}  // namespace
