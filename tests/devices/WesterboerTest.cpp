// The Westerboer variometer: its flight data, its settings both ways with
// neither direction taking the other's echo, and the model detection.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DriverTestSupport.h"
#include "comm/DeviceSend.h"
#include "comm/NMEAChecksum.h"
#include "devices/PolarLink.h"

namespace {

using drivertest::DriverTest;
using drivertest::Line;

// The settings sentences among what was written, the identity requests left out.
std::vector<std::string> Settings(const std::string& written) {
  std::vector<std::string> out;
  for (size_t p = 0; p < written.size();) {
    size_t end = written.find("\r\n", p);
    if (end == std::string::npos) end = written.size();
    const std::string s = written.substr(p, end - p);
    p = end + 2;
    if (s.rfind("$PWES4,,", 0) == 0) out.push_back(s.substr(0, s.find('*')));
  }
  return out;
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
  return n;
}

const std::string kPWES0 = Line("PWES0,22,15,0,12,0,0,1000,1000,900,950,125,215");

class Westerboer : public DriverTest {
protected:
  void SetUp() override {
    DriverTest::SetUp();
    RUN_MODE = RUN_FLY;
    DeviceSetWingLoading(0);
    d = Install("Westerboer VW1150");
  }
  void TearDown() override {
    DeviceSetWingLoading(0);
    DriverTest::TearDown();
  }
  PDeviceDescriptor_t d = nullptr;
};

TEST_F(Westerboer, FlightData) {
  EXPECT_TRUE(Feed(kPWES0));
  EXPECT_NEAR(GPS_INFO.Vario, 1.5, 1e-9);
  EXPECT_NEAR(GPS_INFO.NettoVario, 1.2, 1e-9);
  EXPECT_TRUE(GPS_INFO.NettoVarioAvailable);
  EXPECT_NEAR(GPS_INFO.BaroAltitude, 1000, 0.5);
  EXPECT_NEAR(GPS_INFO.IndicatedAirspeed, 25, 1e-9);
  EXPECT_NEAR(GPS_INFO.TrueAirspeed, 950 / 36.0, 1e-9);
  EXPECT_TRUE(GPS_INFO.AirspeedAvailable);
  EXPECT_NEAR(GPS_INFO.ExtBatt1_Voltage, 12.5, 1e-9);
  EXPECT_NEAR(GPS_INFO.OutsideAirTemperature, 21.5, 1e-9);
  EXPECT_EQ(GPS_INFO.HardwareId, 22);
  EXPECT_STREQ(d->Name, "VW1020");
  EXPECT_NE(RunLog().find(". VW1020  DETECTED"), std::string::npos);

  // 1 m/s or less is no airspeed; an empty netto is none.
  Feed(Line("PWES0,22,15,0,,0,0,1000,1000,36,36,125,215"));
  EXPECT_FALSE(GPS_INFO.AirspeedAvailable);
  EXPECT_FALSE(GPS_INFO.NettoVarioAvailable);
}

TEST_F(Westerboer, SettingsSentAsTheInstrumentCountsThem) {
  struct Put {
    bool (*op)(PDeviceDescriptor_t, double);
    double value;
    const char* sent;
  } puts[] = {
      {devWesterboerPutMacCready, 1.5, "$PWES4,,15,,,,,,,"},
      {devWesterboerPutMacCready, 0.06, "$PWES4,,1,,,,,,,"},  // 0.6 + 0.49
      {devWesterboerPutBugs, 0.95, "$PWES4,,,,,5,,,,"},
      {devWesterboerPutWingload, 35.2, "$PWES4,,,,352,,,,,"},
  };
  for (const Put& p : puts) {
    EXPECT_TRUE(p.op(d, p.value));
    const std::string written = port.Take();
    EXPECT_EQ(Settings(written), std::vector<std::string>{p.sent});
    EXPECT_TRUE(written.size() > 2 && written.compare(written.size() - 2, 2, "\r\n") == 0);
    EXPECT_TRUE(NMEAChecksumValid(written.substr(0, written.size() - 2).c_str())) << written;
  }
  EXPECT_TRUE(devWesterboerPutBallast(d, 0.5));
  EXPECT_EQ(port.Take(), "");

  // The check value is written without a leading zero.
  char text[32] = "$J@";  // 'J' ^ '@' = 0x0A
  EXPECT_EQ(NMEAddCheckSumStrg(text, sizeof text), 0x0A);
  EXPECT_STREQ(text, "$J@*A\r\n");
  char plain[32] = "PWES4";
  EXPECT_EQ(NMEAddCheckSumStrg(plain, sizeof plain), -1);
  EXPECT_STREQ(plain, "PWES4");
}

TEST_F(Westerboer, TheFirstFlightDataSendsTheWingLoadingAndAMacCreadyAwayFromZero) {
  DeviceSetWingLoading(30);
  Feed(kPWES0);
  EXPECT_EQ(Settings(port.Take()), std::vector<std::string>{"$PWES4,,,,300,,,,,"});

  TearDown();
  SetUp();
  MACCREADY = 1.5;
  Feed(kPWES0);
  EXPECT_EQ(Settings(port.Take()), (std::vector<std::string>{"$PWES4,,15,,,,,,,", "$PWES4,,,,0,,,,,"}));
  Feed(kPWES0);
  EXPECT_TRUE(Settings(port.Take()).empty()) << "nothing changed since";
}

// The instrument's own settings: taken with real divisions (15 is 1.5 m/s,
// a degradation of 5 % bugs of 0.95), then five flight-data sentences send
// nothing back.
TEST_F(Westerboer, InstrumentSettingsAreTakenAndNotSentBack) {
  Feed(kPWES0);  // sends the wing loading: the next settings are its echo
  port.Take();
  EXPECT_FALSE(Feed(Line("PWES1,0,15,0,0,0,0,352,5")));
  EXPECT_EQ(MACCREADY, 0);
  EXPECT_TRUE(Feed(Line("PWES1,0,15,0,0,0,0,352,5")));
  EXPECT_EQ(MACCREADY, 1.5);
  EXPECT_NEAR(DeviceWingLoading(), 35.2, 1e-9);
  EXPECT_NEAR(BUGS, 0.95, 1e-9);
  for (int i = 0; i < 5; ++i) Feed(kPWES0);
  EXPECT_TRUE(Settings(port.Take()).empty());
  Feed(kPWES0);
  EXPECT_EQ(Settings(port.Take()), (std::vector<std::string>{"$PWES4,,15,,,,,,,", "$PWES4,,,,352,,,,,"}));

  // Within the margins nothing is taken.
  Feed(Line("PWES1,0,15,0,0,0,0,352,5"));
  for (int i = 0; i < 6; ++i) Feed(kPWES0);
  EXPECT_TRUE(Settings(port.Take()).empty());
}

TEST_F(Westerboer, RightAfterAPutTheNextSettingsSentenceIsIgnored) {
  MACCREADY = 2.0;
  devPutMacCready(2.0);
  EXPECT_EQ(Settings(port.Take()), std::vector<std::string>{"$PWES4,,20,,,,,,,"});
  EXPECT_FALSE(Feed(Line("PWES1,0,10,0,0,0,0,352,20"))) << "the echo goes on to the generic parser";
  EXPECT_EQ(MACCREADY, 2.0);
  EXPECT_EQ(BUGS, 1);
  EXPECT_TRUE(Feed(Line("PWES1,0,10,0,0,0,0,352,20")));
  EXPECT_EQ(MACCREADY, 1.0);
  EXPECT_NEAR(BUGS, 0.8, 1e-9);
}

// A scripted instrument that answers every $PWES4 with a $PWES1 of the
// settings it had before applying it, then applies it.
TEST_F(Westerboer, AnEchoingInstrumentKeepsThePilotsSettings) {
  struct Instrument {
    int mc = 10, wl = 352, bugs = 5;
    std::string Settings() const {
      return Line("PWES1,0," + std::to_string(mc) + ",0,0,0,0," + std::to_string(wl) + "," + std::to_string(bugs));
    }
  } vw;
  port.peer = [&vw](const std::string& w) {
    std::string answer;
    for (size_t p = w.find("$PWES4,"); p != std::string::npos; p = w.find("$PWES4,", p + 1)) {
      answer += vw.Settings();
      char body[80];
      snprintf(body, sizeof body, "%s", w.substr(p + 7, w.find('*', p) - p - 7).c_str());
      std::vector<std::string> f;
      std::string cur;
      for (const char* c = body;; ++c) {
        if (*c == ',' || *c == '\0') {
          f.push_back(cur);
          cur.clear();
          if (*c == '\0') break;
        } else {
          cur += *c;
        }
      }
      if (f.size() > 1 && !f[1].empty()) vw.mc = std::stoi(f[1]);
      if (f.size() > 3 && !f[3].empty()) vw.wl = std::stoi(f[3]);
      if (f.size() > 4 && !f[4].empty()) vw.bugs = std::stoi(f[4]);
    }
    return answer;
  };
  DeviceSetWingLoading(30);
  port.Send(kPWES0);  // sends the wing loading; the echo holds the old one
  EXPECT_EQ(DeviceWingLoading(), 30);
  EXPECT_EQ(vw.wl, 300);
  EXPECT_EQ(MACCREADY, 0);

  MACCREADY = 2.0;
  devPutMacCready(2.0);
  port.Deliver();  // the echo with the old 1.0 m/s
  EXPECT_EQ(MACCREADY, 2.0);
  EXPECT_EQ(vw.mc, 20);

  // The instrument's own sentence now agrees, but for the bugs.
  port.Send(vw.Settings());
  EXPECT_EQ(MACCREADY, 2.0);
  EXPECT_NEAR(BUGS, 0.95, 1e-9);

  // The pilot turns the instrument's knob: taken, and not sent back while
  // the instrument settles.
  vw.mc = 30;
  port.Send(vw.Settings());
  EXPECT_EQ(MACCREADY, 3.0);
  port.Take();
  for (int i = 0; i < 5; ++i) port.Send(kPWES0);
  EXPECT_TRUE(Settings(port.Take()).empty());
  EXPECT_EQ(MACCREADY, 3.0);
}

TEST_F(Westerboer, TheModelIsAnnouncedAFewTimesAtMost) {
  for (int i = 0; i < 7; ++i) Feed(kPWES0);
  EXPECT_EQ(Count(RunLog(), ". VW1020  DETECTED"), 5);

  // The identity names the VW1150, the flight data does not.
  EXPECT_TRUE(Feed(Line("PWES2,60,1234,3,105")));
  EXPECT_STREQ(d->Name, "VW1150");
  EXPECT_EQ(GPS_INFO.SerialNumber, 1234);
  EXPECT_NEAR(GPS_INFO.SoftwareVer, 1.05, 1e-9);
  const std::string log = RunLog();
  EXPECT_NE(log.find(". VW1150 (#1234) DETECTED"), std::string::npos);
  EXPECT_NE(log.find(". SW Ver:1.05  HW Ver:3"), std::string::npos);
  EXPECT_TRUE(Feed(Line("PWES2,60,1234,3,105")));
  EXPECT_EQ(Count(RunLog(), ". VW1150 (#1234) DETECTED"), 1) << "announced once";

  TearDown();
  SetUp();
  Feed(Line("PWES0,60,15,0,12,0,0,1000,1000,900,950,125,215"));
  EXPECT_STREQ(d->Name, "Westerboer");
  Feed(Line("PWES2,60,1234,3,105"));
  Feed(kPWES0);
  EXPECT_STREQ(d->Name, "VW1150") << "no announcement from the flight data once the serial is known";
}

TEST_F(Westerboer, TheIdentityIsAskedForOnlyWhileNoSerialIsKnown) {
  for (int i = 0; i < 13; ++i) Feed(kPWES0);
  std::string written = port.Take();
  EXPECT_EQ(Count(written, "$PWES4,1,,,,,,,,*"), 1);
  EXPECT_EQ(Count(written, "$PWES4,2,,,,,,,,*"), 1);
  Feed(Line("PWES2,21,99,1,100"));
  for (int i = 0; i < 26; ++i) Feed(kPWES0);
  written = port.Take();
  EXPECT_EQ(Count(written, "$PWES4,2,"), 0);
  EXPECT_GE(Count(written, "$PWES4,1,"), 3);
}

// The slot switched to another driver and back: the unit may be another
// one, so its identity and QNH are found again.
TEST_F(Westerboer, ANewInstallFindsIdentityAndQnhAgain) {
  const std::string flight = Line("PWES0,22,15,0,12,0,0,1000,1100,900,950,125,215");
  Feed(Line("PWES2,60,1234,3,105"));
  Feed(flight);
  ASSERT_EQ(Count(RunLog(), ". Using WESTERBOER QNH"), 1);
  Install("Generic");
  d = Install("Westerboer VW1150");
  EXPECT_STREQ(d->Name, "Westerboer");
  port.Take();
  for (int i = 0; i < 13; ++i) Feed(flight);
  EXPECT_EQ(Count(port.Take(), "$PWES4,2,,,,,,,,*"), 1) << "the identity is asked for again";
  EXPECT_EQ(Count(RunLog(), ". Using WESTERBOER QNH"), 2);
}

// The QNH from the two altitudes, the same whatever QNH was set before.
TEST_F(Westerboer, FindsTheQnhFromItsTwoAltitudes) {
  // The altimeter setting relation: p^0.190263 = QNH^0.190263 - 8.417286e-5 h.
  const double expected = std::pow(std::pow(1013.25, 0.190263) + 8.417286e-5 * 100, 1 / 0.190263);
  for (double before : {1013.25, 990.0}) {
    SCOPED_TRACE(before);
    TearDown();
    SetUp();
    QNH = before;
    Feed(Line("PWES0,22,15,0,12,0,0,1000,1100,900,950,125,215"));
    EXPECT_NEAR(QNH, expected, 0.1);
    EXPECT_NEAR(GPS_INFO.BaroAltitude, 1100, 1);
    EXPECT_NE(RunLog().find(". Using WESTERBOER QNH"), std::string::npos);
  }
}

// The puts (the thread that changes a setting) and the parser (the receive
// thread) share the echo counters: with both at work, a put is always
// followed by the one ignored settings sentence it armed.
TEST_F(Westerboer, PutsAndSentencesOnTwoThreads) {
  std::atomic<bool> stop{false};
  std::thread receiver([&] {
    while (!stop) {
      ScopeLock lock(CritSec_FlightData);
      WesterboerParseNMEA(d, Line("PWES1,0,0,0,0,0,0,0,0").c_str(), &GPS_INFO);
      WesterboerParseNMEA(d, kPWES0.c_str(), &GPS_INFO);
    }
  });
  for (int i = 0; i < 2000; ++i) devWesterboerPutBugs(d, 1.0);
  stop = true;
  receiver.join();
  port.Take();
  devWesterboerPutMacCready(d, 1.0);
  EXPECT_FALSE(Feed(Line("PWES1,0,50,0,0,0,0,0,0")));
  EXPECT_TRUE(Feed(Line("PWES1,0,50,0,0,0,0,0,0")));
  EXPECT_EQ(MACCREADY, 5.0);
}

}  // namespace
