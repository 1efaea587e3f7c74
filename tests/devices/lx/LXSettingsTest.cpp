// MacCready, ballast and bugs between the program and the LX16xx and V7
// instruments, sentence rates, QNH, baud rates, the direct link, the target.
#include "LXTestSupport.h"
#include "comm/DeviceSend.h"

namespace {

using commtest::Sentence;
using lxtest::LXTest;

constexpr const char* kGGA = "GPGGA,120000,4800.000,N,01000.000,E,1,8,1,500,M,48,M,,";

class Settings : public LXTest {
protected:
  // The instrument has reported its settings once.
  void Reported(const char* driver) {
    Install(driver);
    ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
    port.Clear();
  }
};

TEST_F(Settings, NothingIsWrittenBeforeTheInstrumentReported) {
  for (const char* driver : {"LX16xx", "LXV7", "LXV7_EXP"}) {
    PDeviceDescriptor_t d = Install(driver);
    port.Clear();
    EXPECT_FALSE(d->PutMacCready(d, 1.5)) << driver;
    EXPECT_FALSE(d->PutBallast(d, 0.5)) << driver;
    EXPECT_FALSE(d->PutBugs(d, 0.9)) << driver;
    EXPECT_TRUE(port.Sentences("$PFLX2").empty() && port.Sentences("$PLXV0,MC").empty()) << driver;
    ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
    EXPECT_TRUE(d->PutMacCready(d, 1.5)) << driver;
  }
}

TEST_F(Settings, SentencesWritten) {
  struct Case {
    const char* driver;
    int put;  // 0 MacCready, 1 ballast, 2 bugs
    double value;
    const char* body;
  } cases[] = {
      {"LX16xx", 0, 1.5, "PFLX2,1.5,1.20,10,1.71,-2.43,1.46,7"},
      {"LX16xx", 1, 0.4, "PFLX2,2.0,1.40,10,1.71,-2.43,1.46,7"},
      {"LX16xx", 2, 0.6, "PFLX2,2.0,1.20,30,1.71,-2.43,1.46,7"},
      {"LX16xx", 2, 0.75, "PFLX2,2.0,1.20,25,1.71,-2.43,1.46,7"},
      {"LXV7", 0, 1.5, "PLXV0,MC,W,1.5"},
      {"LXV7", 1, 0.4, "PLXV0,BAL,W,1.40"},
      {"LXV7", 2, 0.6, "PLXV0,BUGS,W,40.0"},
      {"LXV7_EXP", 2, 0.6, "PLXV0,BUGS,W,40.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " " + c.body);
    MACCREADY = 0;
    BALLAST = 0;
    BUGS = 1;
    PDeviceDescriptor_t d = Install(c.driver);
    // The instrument's polar and volume come back in every settings sentence.
    ASSERT_TRUE(Feed("LXWP2,2.0,1.20,10,1.71,-2.43,1.46,7.6"));
    port.Clear();
    bool (*const puts[])(PDeviceDescriptor_t, double) = {d->PutMacCready, d->PutBallast, d->PutBugs};
    EXPECT_TRUE(puts[c.put](d, c.value));
    EXPECT_EQ(port.writes, std::vector<std::string>{Sentence(c.body)});
  }
}

// Hundredths of MacCready and whole percent of bugs are real divisions.
TEST_F(Settings, InstrumentValuesReadBack) {
  struct Case {
    const char* body;
    double mc, ballast, bugs;
  } cases[] = {
      {"LXWP2,1.25,1.30,0", 1.25, 0.3, 1.0},
      {"LXWP2,0.504,1.00,10.4", 0.5, 0, 0.9},
      {"LXWP2,3.456,1.05,30.6", 3.46, 0.05, 0.69},
      {"LXWP2,,,", 2.0, 0.5, 0.8},  // empty fields change nothing
  };
  for (const char* driver : {"LX16xx", "LXV7", "LXV7_EXP"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(driver) + " " + c.body);
      MACCREADY = 2.0;
      BALLAST = 0.5;
      BUGS = 0.8;
      Install(driver);
      // oldMC starts at 0: the first two sentences only note the program's
      // value; the third brings the instrument's.
      for (int k = 0; k < 3; ++k) ASSERT_TRUE(Feed(c.body));
      EXPECT_NEAR(MACCREADY, c.mc, 1e-12);
      EXPECT_NEAR(BALLAST, c.ballast, 1e-12);
      EXPECT_NEAR(BUGS, c.bugs, 1e-12);
    }
  }
}

TEST_F(Settings, SmallDifferencesAreNotTaken) {
  Reported("LX16xx");
  BALLAST = 0.3;
  BUGS = 0.9;
  ASSERT_TRUE(Feed("LXWP2,0.0,1.34,12"));  // 0.04 ballast, 0.02 bugs away
  EXPECT_DOUBLE_EQ(BALLAST, 0.3);
  EXPECT_DOUBLE_EQ(BUGS, 0.9);
  ASSERT_TRUE(Feed("LXWP2,0.0,1.36,14"));
  EXPECT_NEAR(BALLAST, 0.36, 1e-12);
  EXPECT_NEAR(BUGS, 0.86, 1e-12);
}

// A setting just written is not overwritten by the instrument's old one.
TEST_F(Settings, WrittenSettingsIgnoreTheirEcho) {
  struct Case {
    const char* driver;
    int put;
    int ignored;  // sentences whose field is ignored after the write
  } cases[] = {{"LX16xx", 1, 5}, {"LX16xx", 2, 5}, {"LXV7", 1, 10}, {"LXV7", 2, 5}, {"LXV7_EXP", 1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.driver) + " " + std::to_string(c.put));
    BALLAST = 0;
    BUGS = 1;
    PDeviceDescriptor_t d = Install(c.driver);
    ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
    if (c.put == 1) {
      BALLAST = 0.5;
      d->PutBallast(d, 0.5);
    } else {
      BUGS = 0.8;
      d->PutBugs(d, 0.8);
    }
    for (int k = 0; k < c.ignored; ++k) ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
    EXPECT_DOUBLE_EQ(c.put == 1 ? BALLAST : BUGS, c.put == 1 ? 0.5 : 0.8);
    ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
    EXPECT_DOUBLE_EQ(c.put == 1 ? BALLAST : BUGS, c.put == 1 ? 0 : 1);
  }
}

TEST_F(Settings, ExpNeverWritesFromTheResendCheck) {
  Reported("LXV7_EXP");
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
  MACCREADY = 1.5;  // changed by the program
  ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
  EXPECT_TRUE(port.Sentences("$PLXV0,MC").empty());
  // The instrument's value then wins.
  ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
  ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
  EXPECT_DOUBLE_EQ(MACCREADY, 0);

  Reported("LXV7");
  for (int k = 0; k < 3; ++k) ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
  MACCREADY = 1.5;
  ASSERT_TRUE(Feed("LXWP2,0.0,1.00,0"));
  EXPECT_EQ(port.Sentences("$PLXV0,MC"), std::vector<std::string>{Sentence("PLXV0,MC,W,1.5")});
}

TEST_F(Settings, RateRequestsOnTheGGACount) {
  struct Case {
    const char* driver;
    const char* request;
    int every;
  } cases[] = {{"LX16xx", "PFLX0,GPGGA,1,GPRMC,1,LXWP0,1,LXWP1,0,LXWP2,5,LXWP3,17,LXWP4,20,LXWP5,50", 12},
               {"LXV7", "PLXV0,NMEARATE,W,2,5,0,10,1,0,0", 32},
               {"LXV7_EXP", "PLXV0,NMEARATE,W,2,5,0,10,1,0,0", 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driver);
    std::vector<int> requests;
    Install(c.driver);
    port.Clear();
    for (int n = 1; n <= 2 * c.every + 1; ++n) {
      const size_t before = port.writes.size();
      EXPECT_FALSE(Feed(kGGA));  // the fix stays the generic parser's
      for (size_t w = before; w < port.writes.size(); ++w) {
        if (port.writes[w] == Sentence(c.request)) requests.push_back(n);
      }
    }
    EXPECT_EQ(requests, (std::vector<int>{1, 1 + c.every, 1 + 2 * c.every}));
  }
}

// The LX16xx takes the QNH in whole hectopascals, the V7 in pascals.
TEST_F(Settings, QNHSteps) {
  Install("LX16xx");
  ASSERT_TRUE(Feed("LXWP0,Y,0,500,0,,,,,,,,"));
  QFEAltitudeOffset = 300;
  auto Requests = [this](int count) {
    for (int n = 0; n < count; ++n) Feed(kGGA);
  };
  Requests(1);
  EXPECT_EQ(port.Sentences("$PFLX3"), std::vector<std::string>{Sentence("PFLX3,-656,,,,,,,,,,,,")});
  QNH = 1013.75;
  Requests(12);
  EXPECT_EQ(port.Sentences("$PFLX0").size(), 2u);
  EXPECT_EQ(port.Sentences("$PFLX3").size(), 1u);
  QNH = 1014.25;
  Requests(12);
  EXPECT_EQ(port.Sentences("$PFLX3").size(), 2u);

  for (const char* driver : {"LXV7", "LXV7_EXP"}) {
    SCOPED_TRACE(driver);
    QNH = 1013.25;
    Install(driver);
    port.Clear();
    Feed(kGGA);
    Feed(kGGA);
    QNH = 1013.75;
    Feed(kGGA);
    EXPECT_EQ(port.Sentences("$PLXV0,QNH"),
              (std::vector<std::string>{Sentence("PLXV0,QNH,W,101325"), Sentence("PLXV0,QNH,W,101375")}));
  }
}

TEST_F(Settings, V7BaudRateReplies) {
  for (const char* driver : {"LXV7", "LXV7_EXP"}) {
    SCOPED_TRACE(driver);
    const bool exp = driver[4] == '_';
    auto gps = [exp] { return exp ? DevLXV7_EXP::GPSBaudrate() : DevLXV7::GPSBaudrate(); };
    auto pda = [exp] { return exp ? DevLXV7_EXP::PDABaudrate() : DevLXV7::PDABaudrate(); };
    Install(driver);
    port.Clear();
    // Every line asks while the GPS port's rate is not known.
    EXPECT_TRUE(Feed("PLXVS,20,0,12"));
    EXPECT_FALSE(Feed("GPRMC,120000,A,4800.000,N,01000.000,E,0,0,010124,,"));
    EXPECT_EQ(port.Sentences("$PLXV0,BRGPS,R").size(), 2u);
    struct Reply {
      const char* body;
      bool taken;
      int gps, pda;
    } replies[] = {
        {"PLXV0,BRGPS,R,2", false, 0, 0},  // only "W" replies
        {"PLXV0,BRGPS,W,1.95", true, 19200, 0},
        {"PLXV0,BRPDA,W,3.9", true, 19200, 38400},
        {"PLXV0,BRGPS,W,11", true, -1, 38400},
        {"PLXV0,BRPDA,W,-1", true, -1, -1},
        {"PLXV0,BRGPS,W,10", true, 1000000, -1},
        {"PLXV0,VOLUME,W,5", false, 1000000, -1},
    };
    for (const Reply& r : replies) {
      EXPECT_EQ(Feed(r.body), r.taken) << r.body;
      EXPECT_EQ(gps(), r.gps) << r.body;
      EXPECT_EQ(pda(), r.pda) << r.body;
    }
    port.Clear();
    EXPECT_TRUE(Feed("PLXVS,20,0,12"));
    EXPECT_TRUE(port.Sentences("$PLXV0,BRGPS,R").empty());
    EXPECT_TRUE(Feed("PLXV0,QNH,W,101900"));
    EXPECT_DOUBLE_EQ(QNH, 1019);
  }
  EXPECT_EQ(LXV7BaudrateOfIndex(0), 4800);
  EXPECT_EQ(LXV7BaudrateOfIndex(7), 256000);
  EXPECT_EQ(LXV7BaudrateOfIndex(-1), -1);
  EXPECT_EQ(LXV7BaudrateOfIndex(11), -1);
}

TEST_F(Settings, V7DirectLinkSwitchesToTheGPSPortRate) {
  PDeviceDescriptor_t d = Install("LXV7");
  port.baud = 38400;
  // Not yet reported: asked twice, no switch.
  const uint64_t start = clock.NowUS();
  EXPECT_TRUE(devDirectLink(d, true));
  EXPECT_EQ(port.writes, (std::vector<std::string>{Sentence("PLXV0,BRGPS,R"), Sentence("PLXV0,BRGPS,R"),
                                                    Sentence("PLXV0,CONNECTION,W,DIRECT")}));
  EXPECT_TRUE(port.bauds.empty());
  EXPECT_EQ(clock.NowUS() - start, 40000u);
  port.Clear();
  ASSERT_TRUE(Feed("PLXV0,BRGPS,W,2"));
  port.Clear();
  EXPECT_TRUE(devDirectLink(d, true));
  EXPECT_EQ(port.writes, std::vector<std::string>{Sentence("PLXV0,CONNECTION,W,DIRECT")});
  EXPECT_EQ(port.bauds, std::vector<unsigned long>{19200});
  port.Clear();
  EXPECT_TRUE(devDirectLink(d, false));
  EXPECT_EQ(port.bauds, std::vector<unsigned long>{38400});
  EXPECT_EQ(port.writes, std::vector<std::string>{Sentence("PLXV0,CONNECTION,W,VSEVEN")});
  // A sentence to the logger behind the vario goes through the link.
  port.Clear();
  devWriteNMEAString(d, "PFLAC,R,PILOT");
  EXPECT_EQ(port.writes, (std::vector<std::string>{Sentence("PLXV0,CONNECTION,W,DIRECT"), Sentence("PFLAC,R,PILOT"),
                                                    Sentence("PLXV0,CONNECTION,W,VSEVEN")}));
  // A PDA rate reported out of range is never switched to.
  ASSERT_TRUE(Feed("PLXV0,BRPDA,W,12"));
  port.Clear();
  EXPECT_TRUE(devDirectLink(d, false));
  EXPECT_TRUE(port.bauds.empty());
}

TEST_F(Settings, LX16xxDirectLinkReturnsAtBothRates) {
  PDeviceDescriptor_t d = Install("LX16xx");
  port.baud = 19200;
  const uint64_t start = clock.NowUS();
  EXPECT_TRUE(devDirectLink(d, true));
  EXPECT_EQ(port.writes, std::vector<std::string>{Sentence("PFLX0,COLIBRI")});
  EXPECT_EQ(clock.NowUS() - start, 100000u);
  port.Clear();
  EXPECT_TRUE(devDirectLink(d, false));
  EXPECT_EQ(port.writes, std::vector<std::string>(5, Sentence("PFLX0,LX1600")));
  EXPECT_EQ(port.bauds, (std::vector<unsigned long>{4800, 19200}));
  EXPECT_EQ(clock.NowUS() - start, 700000u);
  // None in the simulator.
  RUN_MODE = RUN_SIM;
  port.Clear();
  EXPECT_TRUE(devDirectLink(d, true));
  EXPECT_TRUE(port.writes.empty());
}

// ---- the target of LXV7_EXP

class Target : public Settings {
protected:
  void SetUp() override {
    Settings::SetUp();
    WayPointList.resize(NUMRESWP);
    WayPointList.push_back(lxtest::Point("Home", 47.9999999, 7.5, 312.6));
    WayPointList.push_back(lxtest::Point("Col,du*Mont", -45.5083333, -122.0166667, 1500.4));
    d = Install("LXV7_EXP");
    ASSERT_TRUE(Feed("PLXV0,BRGPS,W,2"));
    port.Clear();
  }
  PDeviceDescriptor_t d = nullptr;
};

TEST_F(Target, SentOncePerTargetAndMode) {
  DevLXV7_EXP::PutTarget(d, NUMRESWP, 5, "HOM");
  DevLXV7_EXP::PutTarget(d, NUMRESWP, 5, "HOM");
  // Minutes never read 60: 47.9999999 N is 48 degrees.
  EXPECT_EQ(port.writes, std::vector<std::string>{Sentence("PLXVTARG,HOMHome,4800.00,N,00730.00,E,313 ")});
  DevLXV7_EXP::PutTarget(d, NUMRESWP, 1, "WPT");
  DevLXV7_EXP::PutTarget(d, NUMRESWP + 1, 1, "WPT");
  ASSERT_EQ(port.writes.size(), 3u);
  EXPECT_EQ(port.writes[1], Sentence("PLXVTARG,WPTHome,4800.00,N,00730.00,E,313 "));
  // Southern and western with their size; the name stays one field.
  EXPECT_EQ(port.writes[2], Sentence("PLXVTARG,WPTCol du Mont,4530.50,S,12201.00,W,1500 "));
  // No target, or one not in the list: nothing.
  port.Clear();
  DevLXV7_EXP::PutTarget(d, -1, 0, "TSK");
  DevLXV7_EXP::PutTarget(d, 500, 0, "TSK");
  EXPECT_TRUE(port.writes.empty());
  // The parser asks for the target on every line; none is chosen yet.
  ASSERT_TRUE(Feed("PLXVS,20,0,12"));
  EXPECT_TRUE(port.writes.empty());
}

// ---- the route sentence of LX16xx

class RouteSentence : public Target {
protected:
  void SetUp() override {
    Target::SetUp();
    savedMode = OvertargetMode;
    savedFix = GPS_INFO;
    d = Install("LX16xx");
    port.Clear();
    OvertargetMode = 5;  // home
    HomeWaypoint = NUMRESWP;
    CScopeLock guard(LockFlightData, UnlockFlightData);
    GPS_INFO.NAVWarning = false;
    GPS_INFO.Latitude = 47.0;
    GPS_INFO.Longitude = 7.5;
    GPS_INFO.Speed = 20;
    GPS_INFO.TrackBearing = 90;  // crossing the line to the target
  }
  void TearDown() override {
    OvertargetMode = savedMode;
    {
      CScopeLock guard(LockFlightData, UnlockFlightData);
      GPS_INFO = savedFix;
    }
    Target::TearDown();
  }
  int savedMode = 0;
  NMEA_INFO savedFix;
};

TEST_F(RouteSentence, TowardsTheTargetFromTheFix) {
  ASSERT_TRUE(DevLX16xx::PutGPRMB(d));
  ASSERT_EQ(port.writes.size(), 1u);
  // Home lies one degree north: 60 nm on bearing 0; flying east closes nothing.
  EXPECT_EQ(port.writes[0], Sentence("GPRMB,A,0.00,L,,Home,4800.00,N,00730.00,E,60.0,0.0,0.0,V"));
  {
    CScopeLock guard(LockFlightData, UnlockFlightData);
    GPS_INFO.TrackBearing = 0;
  }
  HomeWaypoint = NUMRESWP + 1;  // the southern and western one, its name one field
  ASSERT_TRUE(DevLX16xx::PutGPRMB(d));
  EXPECT_EQ(port.writes[1].rfind("$GPRMB,A,0.00,L,,Col du Mont,4530.50,S,12201.00,W,", 0), 0u) << port.writes[1];
  port.Clear();
  // No target, no fix, no port: nothing.
  HomeWaypoint = -1;
  EXPECT_FALSE(DevLX16xx::PutGPRMB(d));
  HomeWaypoint = NUMRESWP;
  {
    CScopeLock guard(LockFlightData, UnlockFlightData);
    GPS_INFO.NAVWarning = true;
  }
  EXPECT_FALSE(DevLX16xx::PutGPRMB(d));
  EXPECT_FALSE(DevLX16xx::PutGPRMB(nullptr));
  EXPECT_TRUE(port.writes.empty());
}

}  // namespace
