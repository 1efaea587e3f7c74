// An LX16xx on the other end of a pseudo-terminal: it reports its settings
// in "$LXWP2" while the port's receive thread hands its lines to the driver,
// and the pilot changes settings from another thread.
#include <poll.h>

#include <string>
#include <thread>

#include "LXTestSupport.h"
#include "comm/DeviceSend.h"
#include "comm/TTYPort.h"

namespace {

using commtest::Sentence;

class Instrument : public lxtest::LXTest {
protected:
  void SetUp() override {
    LXTest::SetUp();
    ASSERT_FALSE(pty.slave.empty());
    tty = std::make_unique<TTYPort>(0, pty.slave, 9600, bit8N1);
    ASSERT_TRUE(tty->Initialize());
    Install("LX16xx");
    DeviceList[0].Com = tty.get();
    // A recorder shares the port behind the driver: once it has a line, the
    // driver has handled it.
    DeviceList[1].Disabled = false;
    DeviceList[1].iSharedPort = 0;
    DeviceList[1].ParseNMEA = commtest::RecordLine;
    commtest::Recorded().take = false;
    reader = std::thread([this] { Read(); });
    ASSERT_TRUE(tty->StartRxThread());
  }
  void TearDown() override {
    tty->Close();
    DeviceList[0].Com = nullptr;
    done = true;
    reader.join();
    LXTest::TearDown();
  }

  // The instrument sends one sentence; returns once the driver handled it.
  void Send(const std::string& body) {
    const size_t count = commtest::Recorded().Snapshot().size();
    ASSERT_TRUE(pty.Send(Sentence(body)));
    ASSERT_TRUE(commtest::Recorded().WaitForCount(count + 1));
  }
  void SendTimes(const std::string& body, int times) {
    for (int k = 0; k < times; ++k) Send(body);
  }

  // Waits until the instrument heard n sentences; what it heard.
  std::vector<std::string> Heard(size_t n) {
    std::unique_lock<std::mutex> g(mutex);
    cv.wait_for(g, std::chrono::seconds(20), [&] { return heard.size() >= n; });
    return heard;
  }

  // The instrument's side: every line the driver writes.
  void Read() {
    std::string line;
    while (!done) {
      pollfd p{pty.master, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      char c;
      if (::read(pty.master, &c, 1) != 1) continue;
      line += c;
      if (c != '\n') continue;
      {
        std::lock_guard<std::mutex> g(mutex);
        heard.push_back(line);
      }
      cv.notify_all();
      line.clear();
    }
  }

  commtest::PtyPair pty;
  std::unique_ptr<TTYPort> tty;
  std::thread reader;
  std::atomic<bool> done{false};
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::string> heard;
};

TEST_F(Instrument, SettingsBothWays) {
  const std::string polar = ",1.71,-2.43,1.46,7";
  MACCREADY = 1.0;  // the pilot's before the instrument spoke
  // The first report only notes the program's value; the instrument's wins
  // with the third.
  SendTimes("LXWP2,1.0,1.00,0" + polar, 3);
  EXPECT_DOUBLE_EQ(MACCREADY, 1.0);

  // The pilot sets 1.5: written at once, and again with the next report,
  // whose MacCready and the following one's are ignored.
  MACCREADY = 1.5;
  devPutMacCready(1.5);
  SendTimes("LXWP2,1.0,1.00,0" + polar, 2);
  EXPECT_DOUBLE_EQ(MACCREADY, 1.5);
  Send("LXWP2,1.5,1.00,0" + polar);

  // The instrument's 2.0 wins and goes back once, with the sixth report.
  Send("LXWP2,2.0,1.00,0" + polar);
  EXPECT_DOUBLE_EQ(MACCREADY, 2.0);
  SendTimes("LXWP2,2.0,1.00,0" + polar, 5);
  EXPECT_EQ(Heard(2).size(), 2u);
  Send("LXWP2,2.0,1.00,0" + polar);
  SendTimes("LXWP2,2.0,1.00,0" + polar, 3);

  // Bugs of 0.6: the instrument takes 30 percent at most.
  BUGS = 0.6;
  devPutBugs(0.6);

  // The QNH goes out in whole hectopascals with the rate request: a step
  // of 0.5 hPa inside one sends nothing.
  Send("LXWP0,Y,100,500,1.2,,,,,,,,");
  const std::string gga = "GPGGA,120000,4800.000,N,01000.000,E,1,8,1,500,M,48,M,,";
  Send(gga);
  QNH = 1013.75;
  SendTimes(gga, 12);
  QNH = 1014.5;
  SendTimes(gga, 12);

  const std::string rates = Sentence("PFLX0,GPGGA,1,GPRMC,1,LXWP0,1,LXWP1,0,LXWP2,5,LXWP3,17,LXWP4,20,LXWP5,50");
  const std::vector<std::string> expected = {
      Sentence("PFLX2,1.5,1.00,0" + polar),  // the pilot's change
      Sentence("PFLX2,1.5,1.00,0" + polar),  // again with the next report
      Sentence("PFLX2,2.0,1.00,0" + polar),  // the instrument's value, once
      Sentence("PFLX2,2.0,1.00,30" + polar),
      rates,
      Sentence("PFLX3,-1640,,,,,,,,,,,,"),
      rates,
      rates,
      Sentence("PFLX3,-1640,,,,,,,,,,,,"),
  };
  EXPECT_EQ(Heard(expected.size()), expected);
  EXPECT_DOUBLE_EQ(MACCREADY, 2.0);
  EXPECT_DOUBLE_EQ(BUGS, 0.6);
}

}  // namespace
