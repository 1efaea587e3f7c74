/*
 * Feeds bytes one at a time to the line assembler and compares the lines it hands back. A line
 * ends at CR or LF, comes back with a single LF, and is dropped with fewer than 5 or more than 158
 * characters before its end. Assemble holds the buffer and the write position that carry a partial
 * line from call to call.
 */
#include "comm/LineAssembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Assemble(const std::string& bytes) {
  char buf[NMEA_LINE_BUFFER];
  char* pos = buf;
  std::vector<std::string> out;
  for (char c : bytes) {
    // Copied at once, since the next byte may overwrite the buffer.
    if (const char* line = NmeaLineAppend(buf, pos, c)) out.emplace_back(line);
  }
  return out;
}

struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> lines;
};

TEST(LineAssembly, CutsLinesAtCrOrLfWithinTheLimits) {
  // 158 characters plus LF and NUL make 160 bytes. Of 170 characters the first 160 are lost at the
  // overflow and the last 10 form a line.
  const std::string l158(158, 'x');
  const std::string l159(159, 'y');
  const Case cases[] = {
      {"four characters are dropped", "abcd\r", {}},
      {"five characters pass with LF", "abcde\r", {"abcde\n"}},
      {"CR LF gives one line", "$GPGGA,1\r\n", {"$GPGGA,1\n"}},
      {"LF alone ends a line", "$GPRMC,2\n", {"$GPRMC,2\n"}},
      {"158 characters pass", l158 + "\r", {l158 + "\n"}},
      {"159 characters are dropped whole", l159 + "\r\n", {}},
      {"bytes after an overflow form their own line", std::string(170, 'z') + "\r\n",
       {std::string(170 - 160, 'z') + "\n"}},
      {"empty lines between sentences vanish", "\r\n\r\n$ABCDE\r\n\n\n", {"$ABCDE\n"}},
      {"no end: nothing", "$GPGGA,123", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Assemble(c.input), c.lines) << c.name;
  }
}

TEST(LineAssembly, BinaryBytesNeverOverrunTheBuffer) {
  std::string noise;
  // 131 and 255 share no factor, so 255 bytes in a row hold every value from 1 to 255 once, CR and
  // LF among them.
  for (int i = 0; i < 5000; ++i) noise.push_back(static_cast<char>(1 + (i * 131 + 7) % 255));  // no NUL: lines are C texts
  for (const std::string& line : Assemble(noise)) {
    EXPECT_LE(line.size(), 159u);
    EXPECT_GE(line.size(), 6u);
    EXPECT_EQ(line.back(), '\n');
  }
}

}  // namespace
