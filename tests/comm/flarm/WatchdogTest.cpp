/*
 * Drives the choice of the altitude source and the periodic connection check with a hand-set
 * clock. The clock is ZVHearthBeats, two beats to the second, and a slot's age is the distance
 * between it and the slot's HB. The altitude tests offer values through UpdateBaroSource and look
 * at which are taken; the watchdog tests set slot and GPS state, move the clock through Check and
 * read flags, log and sent sounds. Both parts keep state between calls, so the fixtures reset it
 * before each test.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "FlarmTestSupport.h"
#include "core/DerivedInfo.h"
#include "comm/BaroSource.h"
#include "comm/ConnectionWatchdog.h"
#include "devices/DeviceRegistrations.h"

namespace {

using flarmtest::ScriptedPort;

// The search goes on one character after each find, so overlapping finds would count too.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class BaroSources : public flarmtest::FlarmTest {
protected:
  void SetUp() override {
    FlarmTest::SetUp();
    ResetBaroSourceState();
    // Starting well above zero leaves room for ages to be measured back from the first beat.
    ZVHearthBeats = 100;
    // Slot 1 is the primary source throughout these tests; offers from it and from other slots are
    // judged differently.
    pDevPrimaryBaroSource = &DeviceList[1];
  }
  void TearDown() override {
    pDevPrimaryBaroSource = nullptr;
    FlarmTest::TearDown();
  }
  // A negative slot stands for a sentence that comes without a device. The result tells whether
  // the altitude was taken.
  bool Offer(int kind, int slot, double alt) {
    return UpdateBaroSource(info.get(), kind, slot < 0 ? nullptr : &DeviceList[slot], alt);
  }
};

TEST_F(BaroSources, FreshFlarmAltitudeWinsThenThePrimarySlot) {
  EXPECT_TRUE(Offer(BARO__RMZ_FLARM, 0, 500));
  EXPECT_TRUE(info->haveRMZfromFlarm);
  EXPECT_FALSE(Offer(BARO__CUSTOMDEVICE, 1, 510));  // the variometer on the primary slot
  EXPECT_FALSE(Offer(BARO__TASMAN, -1, 520));       // PTAS1 neither, while FLARM is fresh
  EXPECT_DOUBLE_EQ(info->BaroAltitude, 500);
  EXPECT_TRUE(info->BaroAltitudeAvailable);

  // FLARM last delivered at beat 100. At 109 its value still blocks the primary slot; at 110, ten
  // beats later, it no longer does.
  ZVHearthBeats += 9;
  EXPECT_FALSE(Offer(BARO__CUSTOMDEVICE, 1, 511));  // 4.5 s: still fresh
  ZVHearthBeats += 1;
  EXPECT_TRUE(Offer(BARO__CUSTOMDEVICE, 1, 512));  // 5 s without FLARM: fallback
  EXPECT_FALSE(info->haveRMZfromFlarm);
  EXPECT_DOUBLE_EQ(info->BaroAltitude, 512);
  EXPECT_NE(RunLog().find("Flarm baro altitude missing since 5 seconds"), std::string::npos);

  // With the primary slot delivering: other slots are refused, kinds 4 to 7 not.
  EXPECT_FALSE(Offer(BARO__CUSTOMDEVICE, 2, 530));
  EXPECT_FALSE(Offer(BARO__RMZ, -1, 531));
  EXPECT_TRUE(Offer(BARO__TASMAN, -1, 532));
  EXPECT_TRUE(Offer(BARO__CPROBE, 3, 533));
  // The primary slot falls silent: anything is taken again.
  ZVHearthBeats += 10;
  // The primary slot last delivered at beat 110 and it is now 120, so the same kind of offer that
  // was refused above goes through.
  EXPECT_TRUE(Offer(BARO__RMZ, -1, 540));
  EXPECT_NE(RunLog().find("Primary baro altitude missing since 5 seconds"), std::string::npos);
}

// Storing and trusting are separate: -2000 ends up in BaroAltitude, but GotFirstBaroAltitude waits
// for a plausible value such as 800. Two bad values give one log line.
TEST_F(BaroSources, ImplausibleAltitudeIsReportedOnceAndStillStored) {
  EXPECT_TRUE(Offer(BARO__RMZ, -1, 40000));
  EXPECT_FALSE(GotFirstBaroAltitude);
  EXPECT_TRUE(Offer(BARO__RMZ, -1, -2000));
  EXPECT_DOUBLE_EQ(info->BaroAltitude, -2000);
  EXPECT_EQ(Count(RunLog(), "RECEIVING INVALID BARO ALTITUDE"), 1u);
  EXPECT_TRUE(Offer(BARO__RMZ, -1, 800));
  EXPECT_TRUE(GotFirstBaroAltitude);
}

TEST_F(BaroSources, AltitudeThatIsNoNumberIsReportedAndNeverStored) {
  // Six offers in all, two kinds for each of three values, and still a single log line. NaN needs
  // its own care because every ordered comparison with it is false, so a check written as "too low
  // or too high" would let it pass.
  for (double alt : {std::nan(""), -HUGE_VAL, HUGE_VAL}) {
    EXPECT_FALSE(Offer(BARO__TASMAN, -1, alt));
    EXPECT_FALSE(Offer(BARO__RMZ_FLARM, 0, alt));
  }
  EXPECT_FALSE(info->BaroAltitudeAvailable);
  EXPECT_FALSE(info->haveRMZfromFlarm);
  EXPECT_FALSE(GotFirstBaroAltitude);
  EXPECT_EQ(Count(RunLog(), "RECEIVING INVALID BARO ALTITUDE"), 1u);
}

// The result is true only when QNH really changes. The comparison is with the value now in force,
// not with earlier ones, so going back to 1013.25 after 998 counts as a change.
TEST_F(BaroSources, QnhChangesOnlyForNewPlausibleValues) {
  EXPECT_TRUE(UpdateQNH(1013.25));
  EXPECT_FALSE(UpdateQNH(1013.25));  // the airspace heights were told once
  EXPECT_DOUBLE_EQ(QNH, 1013.25);
  EXPECT_FALSE(UpdateQNH(100));
  EXPECT_FALSE(UpdateQNH(1500));
  EXPECT_FALSE(UpdateQNH(std::nan("")));
  EXPECT_DOUBLE_EQ(QNH, 1013.25);
  EXPECT_TRUE(UpdateQNH(998));
  EXPECT_DOUBLE_EQ(QNH, 998);
  EXPECT_TRUE(UpdateQNH(1013.25));
}

class Watchdog : public flarmtest::FlarmTest {
protected:
  void SetUp() override {
    FlarmTest::SetUp();
    ResetConnectionWatchdog();
    ResetBaroSourceState();
    ZVHearthBeats = 100;
    PortMonitorMessages = 0;
    extGPSCONNECT = false;
    ZVForceComPortReset = false;
    ZVDoNotResetComms = false;
    MenuActive = false;
    EnableNavBaroAltitude = true;
    CALCULATED_INFO.OnGround = false;
    // Some tests run a real port restart. With these names the slots come back disabled, and no
    // port of the machine is opened.
    for (int i = 0; i < NUMDEV; ++i) std::strcpy(dwDeviceName[i], "DISABLED");
  }
  void TearDown() override {
    for (auto& port : ports) {  // the test's own ports are not the slots' to free
      for (DeviceDescriptor_t& d : DeviceList) {
        if (d.Com == port.get()) d.Com = nullptr;
      }
    }
    devCloseAll();
    for (int i = 0; i < NUMDEV; ++i) dwDeviceName[i][0] = '\0';
    FlarmTest::TearDown();
  }
  // A slot whose GPS delivers a fix now.
  void Delivering(int slot, bool fix = true) {
    // HB is set to the present beat, so the slot is already ten beats old when the next Check
    // looks at it. Tests that want it fresh at that moment set HB to ZVHearthBeats + 10 first.
    DeviceList[slot].Disabled = false;
    DeviceList[slot].HB = ZVHearthBeats;
    DeviceList[slot].nmeaParser.connected = true;
    DeviceList[slot].nmeaParser.gpsValid = fix;
  }
  // One check 5 s after the last.
  int Check(int ticks = 10) {
    // The clock moves before the check runs. The tick counter is passed in and its new value
    // returned; 0 means it was started again.
    ZVHearthBeats += 10;
    return ConnectionProcessTimer(ticks);
  }
};

TEST_F(Watchdog, SecondReceiverTakesOverWhenTheFirstFallsSilent) {
  Delivering(0);
  Delivering(1);
  Check();
  EXPECT_TRUE(DeviceList[0].nmeaParser.activeGPS);
  EXPECT_FALSE(DeviceList[1].nmeaParser.activeGPS);
  // Slot 0 stays at beat 100 while the clock goes to 120, 130 and 140. Its fix has to be declared
  // invalid first, or it would remain the active source.
  for (int k = 0; k < 3; ++k) {
    DeviceList[1].HB = ZVHearthBeats + 10;  // only B keeps sending
    Check();
  }
  EXPECT_TRUE(DeviceList[1].nmeaParser.activeGPS);
  EXPECT_FALSE(DeviceList[0].nmeaParser.activeGPS);
  const std::string log = RunLog();
  EXPECT_NE(log.find("GPS Port 0 no hearthbeats, but still gpsValid: forced invalid"), std::string::npos);
  EXPECT_NE(log.find(". GPS NMEA source changed to port 1"), std::string::npos);
}

TEST_F(Watchdog, SilentPortClearsWhatItDeliveredOnce) {
  Delivering(0);
  GPS_INFO.VarioAvailable = GPS_INFO.AirspeedAvailable = true;
  EnableExternalTriggerCruise = true;
  Check();  // A is 10 beats old: still counts
  EXPECT_TRUE(GPS_INFO.VarioAvailable);
  EXPECT_TRUE(DeviceList[0].nmeaParser.connected);
  // The slot is now 20 beats old, which is past the limit. Clearing happens once, at the change
  // from connected to silent; otherwise the value set again below would be lost at the next check.
  Check();
  EXPECT_FALSE(GPS_INFO.VarioAvailable);
  EXPECT_FALSE(GPS_INFO.AirspeedAvailable);
  EXPECT_FALSE(EnableExternalTriggerCruise);
  EXPECT_FALSE(DeviceList[0].nmeaParser.connected);  // reset
  GPS_INFO.VarioAvailable = true;                   // another source sets it again
  Check();
  EXPECT_TRUE(GPS_INFO.VarioAvailable);
}

TEST_F(Watchdog, FlarmLostAfterTwiceTheLiveTime) {
  Delivering(0);
  GPS_INFO.FLARM_Available = true;
  GPS_INFO.FLARM_SW_Version = 7.2;
  GPS_INFO.Time = 1000;
  // 1000 - 970 is 30 s, which is still allowed; one second more makes 31 and FLARM is dropped. HB
  // is kept fresh so that a silent port cannot be the cause.
  LastFlarmCommandTime = 970;
  DeviceList[0].HB = ZVHearthBeats + 10;
  Check();
  EXPECT_TRUE(GPS_INFO.FLARM_Available);  // exactly 30 s
  GPS_INFO.Time = 1001;
  DeviceList[0].HB = ZVHearthBeats + 10;
  Check();
  EXPECT_FALSE(GPS_INFO.FLARM_Available);
  EXPECT_DOUBLE_EQ(GPS_INFO.FLARM_SW_Version, 0);
  EXPECT_NE(RunLog().find(". FLARM lost! Disable FLARM functions !"), std::string::npos);
}

TEST_F(Watchdog, NothingButTheSourceChoiceInTheFirstTenSeconds) {
  ZVHearthBeats = 0;
  // LastFlarmCommandTime is 0 from the fixture, so at time 1000 FLARM would be long overdue. It
  // survives only because beat 10 is within the first ten seconds.
  Delivering(0);
  GPS_INFO.FLARM_Available = true;
  GPS_INFO.Time = 1000;
  Check();  // beat 10
  EXPECT_TRUE(GPS_INFO.FLARM_Available);
  EXPECT_TRUE(DeviceList[0].nmeaParser.activeGPS);
}

TEST_F(Watchdog, NoSoundBeforeTheFirstConnectionAndRestartsEveryFortyFiveSeconds) {
  ScriptedPort& box = PortOnSlot(3);  // plays the sounds
  UseExtSound[3] = true;
  SoundGlobalInit sounds;
  DeviceList[0].Disabled = false;  // slot A configured, nothing arrives
  int ticks = 10;
  ticks = Check(ticks);
  EXPECT_TRUE(GPS_INFO.NAVWarning);
  EXPECT_TRUE(box.written.empty());
  // The ports restart only at a multiple of 90 ticks, and not with a menu open.
  DeviceList[3].Com = nullptr;  // the restart closes only ports it opened
  // An open menu holds the restart back and leaves the counter at 90. With the menu closed, 80 is
  // no multiple of 90 and passes unchanged, and 90 restarts the ports and returns 0.
  MenuActive = true;
  EXPECT_EQ(Check(90), 90);
  EXPECT_EQ(Count(RunLog(), ". RestartCommPorts begin"), 0u);
  MenuActive = false;
  EXPECT_EQ(Check(80), 80);
  EXPECT_EQ(Check(90), 0);
  EXPECT_EQ(Count(RunLog(), ". RestartCommPorts begin"), 1u);
  EXPECT_EQ(QueuedEvents(), std::vector<int>{GCE_COMMPORT_RESTART});
  // After the restart slot A is disabled by its settings: no more restarts.
  EXPECT_EQ(Check(90), 0);
  // The counter returns to 0 with or without a restart, so only the log count shows that none took
  // place.
  EXPECT_EQ(Count(RunLog(), ". RestartCommPorts begin"), 1u);
}

TEST_F(Watchdog, LostConnectionAndMissingFixAreSoundedOnce) {
  ScriptedPort& box = PortOnSlot(3);
  UseExtSound[3] = true;
  SoundGlobalInit sounds;
  Delivering(0, false);
  GPS_INFO.NAVWarning = true;
  EXPECT_EQ(Check(40), 0);  // a new connection restarts the counter
  EXPECT_TRUE(extGPSCONNECT);
  // Two more checks with fresh beats but no fix: the warning must not be repeated at the second.
  for (int k = 0; k < 2; ++k) {
    DeviceList[0].HB = ZVHearthBeats + 10;
    Check();
  }
  EXPECT_EQ(box.written, std::vector<std::string>{commtest::Sentence("ZVALARM,44")});  // no fix, once
  box.written.clear();
  // The last beat was 130. The checks fall at 140, 150 and 160; at 150 the slot is 20 beats old
  // and counts as lost, and the third check must stay quiet.
  Check();
  Check();  // silent for 10 s: the parser is reset, the connection is lost
  Check();
  EXPECT_EQ(box.written, std::vector<std::string>{commtest::Sentence("ZVALARM,43")});
  EXPECT_FALSE(extGPSCONNECT);
  EXPECT_TRUE(GPS_INFO.NAVWarning);
}

TEST_F(Watchdog, OrderedRestartRunsOutsideTheLocks) {
  Delivering(0);
  Check();
  // An ordered restart comes at the next check without waiting for 90 ticks, even with
  // ZVDoNotResetComms set. Both flags are cleared, so the order is carried out once.
  ZVForceComPortReset = true;
  ZVDoNotResetComms = true;
  DeviceList[0].HB = ZVHearthBeats + 10;
  Check();
  EXPECT_FALSE(ZVForceComPortReset);
  EXPECT_FALSE(ZVDoNotResetComms);
  EXPECT_EQ(Count(RunLog(), ". RestartCommPorts begin"), 1u);
  EXPECT_EQ(Count(RunLog(), ". ComPort RESET ordered"), 1u);
}

TEST_F(Watchdog, SteadyBarometerSwitchesNavigationBaroOff) {
  Delivering(0);
  DeviceList[0].nmeaParser.RMZAvailable = true;
  GotFirstBaroAltitude = true;
  GPS_INFO.BaroAltitudeAvailable = true;
  GPS_INFO.BaroAltitude = 1000;
  GPS_INFO.NAVWarning = false;
  int check = 0;
  // The limit of 30 makes a watchdog that never reacts fail the test instead of looping forever.
  while (EnableNavBaroAltitude && check < 30) {
    DeviceList[0].HB = ZVHearthBeats + 10;
    DeviceList[0].nmeaParser.gpsValid = true;
    DeviceList[0].nmeaParser.RMZAvailable = true;
    GPS_INFO.BaroAltitudeAvailable = true;
    GPS_INFO.Altitude = 1500 + check;  // the GPS climbs, the baro does not
    Check();
    ++check;
  }
  EXPECT_FALSE(EnableNavBaroAltitude);
  // The first check only records the altitude. The next 16 find it unchanged, and the sixteenth is
  // the first above 15: 1 + 16 = 17.
  EXPECT_EQ(check, 17);  // unchanged on more than 15 checks after the first
  EXPECT_FALSE(GPS_INFO.BaroAltitudeAvailable);
  EXPECT_FALSE(GotFirstBaroAltitude);
  EXPECT_NE(RunLog().find("NavBaroAltitude DISABLED due to possible fault: baro steady at 1000"), std::string::npos);

  // On the ground nothing is switched off.
  ResetConnectionWatchdog();
  // The count of steady checks was reset above. The 30 checks that follow are well beyond the 17
  // that were enough in the air.
  EnableNavBaroAltitude = true;
  CALCULATED_INFO.OnGround = true;
  for (int k = 0; k < 30; ++k) {
    DeviceList[0].HB = ZVHearthBeats + 10;
    GPS_INFO.BaroAltitudeAvailable = true;
    GPS_INFO.Altitude = 1500 + k;
    Check();
  }
  EXPECT_TRUE(EnableNavBaroAltitude);
}

}  // namespace
