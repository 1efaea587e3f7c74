// A driver of each family on a real serial line: a pseudo-terminal whose
// controlling end plays the instrument, the slot opened from the settings.
#include <poll.h>
#include <unistd.h>

#include <string>

#include "DriverTestSupport.h"

namespace {

using drivertest::Line;

class DriverPorts : public drivertest::DriverTest {
protected:
  void SetUp() override {
    DriverTest::SetUp();
    // Disables every slot first, so that devInit() finds a driver just in slot 0, which Open()
    // fills in.
    for (int i = 0; i < NUMDEV; ++i) {
      snprintf(dwDeviceName[i], sizeof dwDeviceName[i], "DISABLED");
      szPort[i][0] = '\0';
      dwSpeedIndex[i] = 2;
      dwBitIndex[i] = 0;
    }
    RUN_MODE = RUN_FLY;
  }
  void TearDown() override {
    // The ports close before the base class takes its state down, and before the pseudo-terminal,
    // a member of this fixture, is destroyed.
    devCloseAll();
    DriverTest::TearDown();
  }
  void Open(const char* driver) {
    snprintf(dwDeviceName[0], sizeof dwDeviceName[0], "%s", driver);
    snprintf(szPort[0], sizeof szPort[0], "%s", pty.slave.c_str());
    ASSERT_TRUE(devInit());
    ASSERT_EQ(DeviceList[0].Status, CPS_OPENOK);
  }
  // Waits (a generous limit, no timing assertion) until the record shows it.
  template <class Pred>
  bool WaitRecord(Pred pred) {
    // At most 4000 rounds of 5 ms, about 20 seconds, but it returns as soon as the predicate
    // holds.
    for (int i = 0; i < 4000; ++i) {
      {
        // The inner block releases the lock before the sleep; holding it there would keep the
        // receiving side from filling the record.
        ScopeLock lock(CritSec_FlightData);
        if (pred(GPS_INFO)) return true;
      }
      usleep(5000);
    }
    return false;
  }
  // What the driver wrote, read on the controlling end until it holds what.
  std::string ReadUntil(const std::string& what) { return pty.ReadUntil(what); }
  commtest::PtyPair pty;
};

TEST_F(DriverPorts, FlytecFillsTheRecord) {
  Open("Flytec/FLYSEN");
  ASSERT_TRUE(pty.Send(commtest::Sentence(
      "FLYSEN,123456,4807.038,N,01131.000,E,084,225,545,A,07,0,1000,150,300,0,21,0,55,100")));
  EXPECT_TRUE(WaitRecord([](const NMEA_INFO& i) { return i.Latitude != 0 && i.VarioAvailable; }));
  // The 150 in the sentence is in hundredths, hence 1.5.
  EXPECT_NEAR(GPS_INFO.Vario, 1.5, 1e-9);
}

TEST_F(DriverPorts, ZanderGliderInstrument) {
  Open("Zander");
  ASSERT_TRUE(pty.Send(commtest::Sentence("PZAN1,1000") + commtest::Sentence("PZAN2,108,10150")));
  EXPECT_TRUE(WaitRecord([](const NMEA_INFO& i) { return i.AirspeedAvailable && i.BaroAltitudeAvailable; }));
  // The 108 of PZAN2 is in km/h: 108 / 3.6 = 30 m/s.
  EXPECT_NEAR(GPS_INFO.TrueAirspeed, 30, 1e-9);
}

TEST_F(DriverPorts, FlymasterGpsIsAskedForItsNavigationSentences) {
  Open("Flymaster GPS");
  // Read before anything is sent, so the driver has to ask unprompted. The text is searched again
  // because ReadUntil may give up without it.
  EXPECT_NE(ReadUntil("$PFMNAV,*2E\r\n").find("$PFMNAV,*2E\r\n"), std::string::npos);
  ASSERT_TRUE(pty.Send(commtest::Sentence("VARIO,1013.25,15,3.9,4.1,2")));
  EXPECT_TRUE(WaitRecord([](const NMEA_INFO& i) { return i.VarioAvailable && i.BaroAltitudeAvailable; }));
}

TEST_F(DriverPorts, XCTracerGivesAFix) {
  Open("XCTracer");
  ASSERT_TRUE(pty.Send(commtest::Sentence(
      "XCTRC,2015,1,5,16,34,33,36,46.947508,7.453117,540.32,12.35,270.4,2.78,,,,964.93,98")));
  EXPECT_TRUE(WaitRecord([](const NMEA_INFO& i) { return i.Latitude != 0; }));
  EXPECT_NEAR(GPS_INFO.Longitude, 7.453117, 1e-9);
}

TEST_F(DriverPorts, WesterboerGetsTheWingLoadingBack) {
  Open("Westerboer VW1150");
  ASSERT_TRUE(pty.Send(commtest::Sentence("PWES0,22,15,0,12,0,0,1000,1000,900,950,125,215")));
  // The match stops at the star, leaving the checksum digits out of the comparison.
  EXPECT_NE(ReadUntil("$PWES4,,,,0,,,,,*").find("$PWES4,,,,0,,,,,*"), std::string::npos);
  EXPECT_TRUE(WaitRecord([](const NMEA_INFO& i) { return i.HardwareId == 22; }));
}

TEST_F(DriverPorts, CProbeAttitude) {
  Open("C-Probe");
  // Sent raw, with no star or checksum, unlike the sentences of the other tests.
  ASSERT_TRUE(pty.Send("$PCPROBE,T,0,0,0,3E8,0,0,3E8,D7,226,50,200,62F34,\r\n"));
  EXPECT_TRUE(WaitRecord([](const NMEA_INFO& i) { return i.MagneticHeadingAvailable; }));
  // The fields are hexadecimal, 3E8 being 1000. The first four, 0, 0, 0, 1000, make a quaternion
  // of half a turn about the vertical axis, so the heading is 180.
  EXPECT_NEAR(GPS_INFO.MagneticHeading, 180, 1e-9);
}

TEST_F(DriverPorts, BlueFlyAsksForItsSettingsOnTheTenthLine) {
  Open("BlueFlyVario");
  std::string lines;
  for (int i = 0; i < 10; ++i) lines += commtest::Sentence("ZVXEX1,999999,99999,150,99,999");
  ASSERT_TRUE(pty.Send(lines));
  const std::string got = ReadUntil(std::string("$BST*\0", 6));
  // Equality, not a search: nothing may come before the request, and its closing zero byte counts.
  EXPECT_EQ(got, std::string("$BST*\0", 6));
  // The BST line names the settings and the SET line gives their values in the same order after a
  // leading 0, so BFL is 35 and BFK 1000.
  ASSERT_TRUE(pty.Send("BFV 7\r\nBST BFL BFK\r\nSET 0 35 1000\r\n"));
  // The settings are not in the record, so the predicate ignores its argument and uses WaitRecord
  // just for the polling and the lock.
  EXPECT_TRUE(WaitRecord([](const NMEA_INFO&) { return static_cast<bool>(BlueFlyParameters(&DeviceList[0])); }));
  EXPECT_EQ(BlueFlyParameters(&DeviceList[0]).GetParameter("BFL").Value(), "35");
  EXPECT_EQ(BlueFlyParameters(&DeviceList[0]).HardwareVersion(), 7);
}

}  // namespace
