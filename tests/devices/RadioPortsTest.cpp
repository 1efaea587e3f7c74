// Radios on a real serial line: a pseudo-terminal whose controlling end
// plays the radio, the slot opened from the settings, every byte through the
// port's receive thread with radio support on.
#include <poll.h>
#include <unistd.h>

#include <string>

#include "RadioTestSupport.h"
#include "comm/DeviceSend.h"

namespace {

using radiotest::B;
using radiotest::Hex;

// Runs four radio drivers end to end over a pseudo-terminal: a test writes the radio's bytes on
// the master end, the port's receive thread brings them to the driver, and the driver's own writes
// are read back on the master. SetUp disables the slots; Open then names driver and port for slot
// 0 and opens it through devInit. Parsing runs on another thread, so a test waits with WaitRadio
// or ReadUntil before it compares the record.
class RadioPorts : public radiotest::RadioTest {
protected:
  void SetUp() override {
    RadioTest::SetUp();
    for (int i = 0; i < NUMDEV; ++i) {
      snprintf(dwDeviceName[i], sizeof dwDeviceName[i], "DISABLED");
      szPort[i][0] = '\0';
      dwSpeedIndex[i] = 2;
      dwBitIndex[i] = 0;
    }
  }
  void TearDown() override {
    // Closes the slot while the pty member still exists; the member is destroyed after TearDown.
    devCloseAll();
    RadioTest::TearDown();
  }
  void Open(const char* driver) {
    snprintf(dwDeviceName[0], sizeof dwDeviceName[0], "%s", driver);
    snprintf(szPort[0], sizeof szPort[0], "%s", pty.slave.c_str());
    ASSERT_TRUE(devInit());
    ASSERT_EQ(DeviceList[0].Status, CPS_OPENOK);
    ASSERT_TRUE(devRadioEnabled());
  }
  // Waits (a generous limit, no timing assertion) until the record shows it.
  template <class Pred>
  bool WaitRadio(Pred pred) {
    // 4000 tries 5 ms apart end after about 20 s; a match returns at once.
    for (int i = 0; i < 4000; ++i) {
      if (pred(RadioSnapshot())) return true;
      usleep(5000);
    }
    return false;
  }
  // What the driver wrote, read on the controlling end until it holds what.
  std::string ReadUntil(const std::string& what) {
    std::string got;
    // At most 200 polls of 100 ms, about 20 s. What came is returned even without a match, so the
    // caller's comparison shows the difference.
    for (int i = 0; i < 200 && got.find(what) == std::string::npos; ++i) {
      pollfd p{pty.master, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[256];
      const ssize_t n = ::read(pty.master, buffer, sizeof buffer);
      if (n > 0) got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }
  commtest::PtyPair pty;
};

TEST_F(RadioPorts, KRT2AnswersEveryHeartbeat) {
  Open("Dittel KRT2");
  ASSERT_TRUE(pty.Send("S"));
  EXPECT_EQ(ReadUntil("x"), "x");
  const std::string frame = B({0x02, 'U', 123, 100, 'E', 'D', 'D', 'F', ' ', 'T', 'W', 'R', 123 ^ 100});
  ASSERT_TRUE(pty.Send(frame + "S" + B({0x02, 'A', 2, 2, 0, 2}) + "S"));
  EXPECT_EQ(ReadUntil("xx"), "xx");
  // The volume stands in the second frame, so once it reads 2 the frequency frame before it has
  // been read too.
  EXPECT_TRUE(WaitRadio([](const Radio_t& r) { return r.Volume == 2; }));
  const Radio_t r = RadioSnapshot();
  EXPECT_NEAR(r.ActiveFrequency, 123.5, 1e-9);
  EXPECT_STREQ(r.ActiveName, "EDDF TWR");
  EXPECT_EQ(r.Squelch, 2);
}

TEST_F(RadioPorts, ATR833AcknowledgesOnTheReceiveThread) {
  Open("f.u.n.k.e. ATR833");
  EXPECT_EQ(Hex(ReadUntil(B({0x02, 'r', 0x82, 0xF0}))), Hex(B({0x02, 'r', 0x82, 0xF0})));
  // Volume 2 travels as a doubled 0x02, which cancels in the XOR: 0x72 ('r') ^ 0x16 = 0x64.
  ASSERT_TRUE(pty.Send(B({0x02, 'r', 0x16, 0x02, 0x02, 0x64})));
  EXPECT_EQ(Hex(ReadUntil(B({0x02, 'r', 0x06, 0x16}))), Hex(B({0x02, 'r', 0x06, 0x16})));
  EXPECT_TRUE(WaitRadio([](const Radio_t& r) { return r.Volume == 2; }));
}

TEST_F(RadioPorts, PVCOMAnswersAndTheGenericParser) {
  Open("PVCOM");
  ASSERT_TRUE(pty.Send(commtest::Sentence("PVCOM,A,AF,121.500,EDDF TWR") + commtest::Sentence("PVCOM,A,SQL,4") +
                       commtest::Sentence("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")));
  EXPECT_TRUE(WaitRadio([](const Radio_t& r) { return r.Squelch == 4; }));
  const Radio_t r = RadioSnapshot();
  EXPECT_NEAR(r.ActiveFrequency, 121.5, 1e-9);
  EXPECT_STREQ(r.ActiveName, "EDDF TWR");
  EXPECT_TRUE(r.Changed);
  bool fix = false;
  for (int i = 0; i < 4000 && !fix; ++i) {
    {
      // Taken anew for each look, so the receive thread can get the lock in between and store the
      // fix.
      ScopeLock lock(CritSec_FlightData);
      fix = GPS_INFO.Latitude != 0;
    }
    if (!fix) usleep(5000);
  }
  EXPECT_TRUE(fix);
  ScopeLock lock(CritSec_FlightData);
  EXPECT_NEAR(GPS_INFO.Latitude, 48.1173, 1e-4);
}

TEST_F(RadioPorts, AR620xFollowsTheRadio) {
  Open("Becker AR620x");
  ASSERT_TRUE(pty.Send(B({0xA5, 0x14, 0x05, 0x16, 0x00, 0xA5, 0x00, 0x00, 0xD0, 0xF0})));
  // The put waits for this, because frames that arrive during a send are skipped.
  EXPECT_TRUE(WaitRadio([](const Radio_t& r) { return std::fabs(r.ActiveFrequency - 119.030) < 1e-9; }));
  devPutVolume(3);
  const std::string frame = B({0xA5, 0x14, 0x02, 0x03, 0x23, 0xA8, 0x7F});
  EXPECT_EQ(Hex(ReadUntil(frame + frame)), Hex(frame + frame));
}

}  // namespace
