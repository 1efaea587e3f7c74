/*
 * Checks the line readers over sources that deliver their bytes in different ways. A source fills
 * a buffer, LineSplitter cuts lines out of it, and InflateLineReader first unpacks a gzip stream;
 * ReadAll drains either one through the shared LineReader interface. TrickleSource controls the
 * size of each read, so lines and compressed data can be cut at awkward places.
 */
#include "lib/LineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lib/FileSource.h"
#include "support/TestSupport.h"

using zvtest::TempDir;
using zvtest::WriteWholeFile;
using Lines = std::vector<std::string>;

namespace {

// Hands out its bytes in pieces of a given size, as a pipe or a slow device
// would.
class TrickleSource : public BufferedSource<char, 4096> {
public:
  TrickleSource(std::string data, unsigned piece) : data(std::move(data)), piece(piece) {}

protected:
  // Gives the least of the room offered, the piece size and what is left. Once all is handed out
  // the count is 0, which the readers take as the end. offset cannot pass the size, so the
  // subtraction does not wrap.
  unsigned Read(char* p, unsigned n) override {
    const unsigned count = std::min<unsigned>({n, piece, static_cast<unsigned>(data.size() - offset)});
    std::memcpy(p, data.data() + offset, count);
    offset += count;
    return count;
  }

private:
  std::string data;
  unsigned piece;
  size_t offset = 0;
};

// Only a null pointer ends the loop; an empty line is a valid pointer and is kept.
Lines ReadAll(LineReader<char>& reader) {
  Lines lines;
  while (char* line = reader.ReadLine()) lines.emplace_back(line);
  return lines;
}

TEST(LineSplitter, LineEnds) {
  TempDir dir;
  // 14 bytes: both CRs before the LF after x are stripped, the lone LF gives an empty line, and
  // "last" counts without any line end.
  WriteWholeFile(dir.file("a"), "one\r\nx\r\r\n\nlast");
  PosixFileSource file(dir.file("a").c_str());
  ASSERT_FALSE(file.error());
  EXPECT_EQ(file.GetSize(), 14);
  LineSplitter splitter(file);
  EXPECT_EQ(ReadAll(splitter), (Lines{"one", "x", "", "last"}));
  EXPECT_EQ(splitter.Tell(), 14);
  EXPECT_EQ(splitter.ReadLine(), nullptr);

  WriteWholeFile(dir.file("empty"), "");
  PosixFileSource empty(dir.file("empty").c_str());
  LineSplitter none(empty);
  EXPECT_EQ(none.ReadLine(), nullptr);

  PosixFileSource missing(dir.file("absent").c_str());
  EXPECT_TRUE(missing.error());
  LineSplitter nothing(missing);
  EXPECT_EQ(nothing.ReadLine(), nullptr);
}

// A line with no end inside the buffer is handed out in pieces, 4096 + 904 = 5000, and no byte is
// lost.
TEST(LineSplitter, OverlongLineInBufferPieces) {
  TempDir dir;
  WriteWholeFile(dir.file("long"), std::string(5000, 'a'));
  PosixFileSource file(dir.file("long").c_str());
  LineSplitter splitter(file);
  const Lines lines = ReadAll(splitter);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 4096u);
  EXPECT_EQ(lines[1].size(), 904u);
}

TEST(LineSplitter, ShortReadsNeverSplitLines) {
  const std::string text = "$GPRMC,123519,A,4807.038,N\r\n$GPGGA,1,2,3\nend\n";
  // A piece of 1 separates every CR from its LF, while 64 delivers the 45 bytes at once. The end
  // of a piece must not pass for the end of a line.
  for (unsigned piece : {1u, 2u, 3u, 7u, 64u}) {
    TrickleSource source(text, piece);
    LineSplitter splitter(source);
    EXPECT_EQ(ReadAll(splitter), (Lines{"$GPRMC,123519,A,4807.038,N", "$GPGGA,1,2,3", "end"})) << piece;
  }
}

TEST(InflateLineReader, GzipStreams) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "CONFIG_OPTION_" + std::to_string(i) + "=y\n";
  const std::string gz = zvtest::Gzip(text);

  struct Case {
    std::string data;
    size_t lines;
  } cases[] = {
      {gz, 3000},
      {gz + "trailing garbage after the stream", 3000},  // ends, never loops
      {gz + gz, 3000},                                  // only the first member
  };
  for (const Case& c : cases) {
    TrickleSource source(c.data, 1000);
    InflateLineReader reader(source);
    EXPECT_FALSE(reader.HasFailed());
    const Lines lines = ReadAll(reader);
    // Stops here on a wrong count, because front and back below need a line to exist.
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.front(), "CONFIG_OPTION_0=y");
    EXPECT_EQ(lines.back(), "CONFIG_OPTION_2999=y");
  }

  // Cut in the middle: the lines up to the cut, then the end.
  TrickleSource cut(gz.substr(0, gz.size() / 2), 4096);
  InflateLineReader partial(cut);
  const Lines lines = ReadAll(partial);
  EXPECT_GT(lines.size(), 10u);
  EXPECT_LT(lines.size(), 3000u);
  // The last line is left out, since the cut may have shortened it. Writing i + 1 also keeps the
  // bound from wrapping on an empty list.
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i], "CONFIG_OPTION_" + std::to_string(i) + "=y");

  // Not gzip at all: no lines.
  TrickleSource plain(std::string("plain text\n"), 100);
  InflateLineReader notGzip(plain);
  EXPECT_EQ(notGzip.ReadLine(), nullptr);
}

}  // namespace
