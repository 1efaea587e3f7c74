/*
 * Checks what StartupStore appends to RUNTIME.log and how toHexString formats bytes. The fixture
 * points ZEVARO_DATA at a temporary folder; the log tests write through StartupStore, then read
 * the file back with Log() to compare text, stamps and order.
 */
#include "core/RuntimeLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lib/Clock.h"
#include "support/TestSupport.h"

namespace {

class RuntimeLog : public ::testing::Test {
protected:
  void SetUp() override { setenv("ZEVARO_DATA", dir.path().c_str(), 1); }
  void TearDown() override {
    // The manual clock is a local of the test body and is gone by now, so the source must not keep
    // pointing at it.
    zv::SetClockSource(nullptr);
    unsetenv("ZEVARO_DATA");
  }
  std::string Log() const { return zvtest::ReadWholeFile(dir.file("RUNTIME.log")); }
  zvtest::TempDir dir;
};

TEST_F(RuntimeLog, LineFormatAndTrailingSpace) {
  zv::ManualClock clock(12345678);  // 12345 ms
  zv::SetClockSource(&clock);
  StartupStore(". Loaded %s\r\n", "alps.cup");
  // Blank text and an empty expansion leave no line, so these four calls give two lines.
  StartupStore("   \t\r\n");
  StartupStore("%s", "");
  clock.AdvanceMS(1);
  StartupStore("... warning %d  \t", 7);
  EXPECT_EQ(Log(), "[000012345] . Loaded alps.cup\r\n[000012346] ... warning 7\r\n");
}

TEST_F(RuntimeLog, LongTextIsCut) {
  std::string text(3000, 'a');
  StartupStore("%s", text.c_str());
  const std::string log = Log();
  // 12 is the stamp with its brackets and space, 1023 the text kept of the 3000 characters, 2 the
  // line end.
  ASSERT_EQ(log.size(), 12 + 1023 + 2u);
  EXPECT_EQ(log.substr(12, 1023), std::string(1023, 'a'));
  EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
}

TEST_F(RuntimeLog, ConcurrentWritersNeverMixLines) {
  constexpr int kThreads = 8;
  constexpr int kLines = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) StartupStore(". thread %d line %d\n", t, i);
    });
  }
  for (auto& thread : threads) thread.join();

  std::istringstream in(Log());
  std::string line;
  const std::regex format(R"(\[\d{9}\] \. thread (\d) line (\d+)\r)");
  // Next line number expected of each thread: threads may interleave, but each one's own lines
  // must stay in order.
  std::vector<int> next(kThreads, 0);
  unsigned lastStamp = 0;
  int count = 0;
  while (std::getline(in, line)) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, format)) << line;
    const unsigned stamp = std::stoul(line.substr(1, 9));
    EXPECT_GE(stamp, lastStamp);  // stamped under the lock, so in file order
    lastStamp = stamp;
    const int t = std::stoi(m[1]);
    EXPECT_EQ(std::stoi(m[2]), next[t]++);
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST_F(RuntimeLog, MissingFolderLosesLineSilently) {
  setenv("ZEVARO_DATA", dir.file("absent").c_str(), 1);
  StartupStore(". nowhere");
  EXPECT_TRUE(Log().empty());
}

TEST(HexString, Bytes) {
  const unsigned char bytes[] = {0x00, 0xAB, 0x7f};
  // A space follows each byte, the last one too.
  EXPECT_EQ(toHexString(bytes, sizeof(bytes)), "00 AB 7F ");
  EXPECT_EQ(toHexString(bytes, 0), "");
}

}  // namespace
