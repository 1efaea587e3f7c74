// The character monitor of the terminal dialog, fed through a port.
#include "comm/ComCheck.h"

#include "comm/CommTestSupport.h"

namespace {

class ComCheck : public commtest::CommTest {
protected:
  void SetUp() override {
    CommTest::SetUp();
    ComCheck_Init();
  }
  void TearDown() override {
    ComCheck_ActivePort = -1;
    ComCheck_Reset = -1;
    CommTest::TearDown();
  }
  void Feed(NullComPort& port, const std::string& s) {
    for (char c : s) port.ProcessChar(c);
  }
};

TEST_F(ComCheck, RecordsTheLinesOfTheMonitoredPortOnly) {
  NullComPort a(0, "internal"), b(1, "internal");
  ComCheck_Reset = 1;  // the dialog switches to slot B at its next character
  Feed(a, "ignored\r\n");
  EXPECT_EQ(ComCheck_ActivePort, -1);
  ComCheck_ActivePort = 1;
  Feed(b, "x");  // the switch empties the monitor first
  Feed(b, "$GPGGA\r\nsecond\n\xC3\xA9\r\n");
  EXPECT_EQ(ComCheck_ActivePort, 1);
  EXPECT_STREQ(ComCheckBuffer[0], "x$GPGGA");
  EXPECT_STREQ(ComCheckBuffer[1], "second");
  EXPECT_STREQ(ComCheckBuffer[2], "??");  // bytes with the top bit set
  EXPECT_EQ(ComCheck_LastLine, 3);
  Feed(a, "not monitored\n");
  EXPECT_EQ(ComCheck_LastLine, 3);
}

TEST_F(ComCheck, LongLinesBreakAndTheRingWraps) {
  NullComPort a(0, "internal");
  ComCheck_ActivePort = 0;
  Feed(a, std::string(CC_LINELEN, 'a') + "bc\n");
  EXPECT_EQ(std::string(ComCheckBuffer[0]), std::string(CC_LINELEN, 'a'));
  EXPECT_STREQ(ComCheckBuffer[1], "c");  // the character at the break is not kept
  EXPECT_FALSE(ComCheck_BufferFull);
  for (int i = 0; i < CC_NUMBUFLINES; ++i) Feed(a, "line\n");
  EXPECT_TRUE(ComCheck_BufferFull);
  EXPECT_LT(ComCheck_LastLine, CC_NUMBUFLINES);
  EXPECT_STREQ(ComCheckBuffer[ComCheck_LastLine], "");
}

}  // namespace
