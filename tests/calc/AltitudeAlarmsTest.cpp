// Altitude alarms: climbs evaluated on a manual clock; the messages from the
// message stand-in's lines in the run-time log, the sounds as the sentences
// that reach an instrument playing sounds on a pseudo-terminal.
#include <poll.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "MonitorTestSupport.h"
#include "TaskTestSupport.h"
#include "calc/AltitudeAlarms.h"
#include "calc/PassSteps.h"
#include "comm/CommTestSupport.h"
#include "comm/Sound.h"
#include "comm/TTYPort.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/NMEAInfo.h"
#include "lib/Clock.h"

namespace {

using Strings = std::vector<std::string>;

// Feeds invented fixes to CheckAltitudeAlarms and checks which alarms fire, how often, and with
// what message and sound. Evaluate writes time, altitude and validity into basic_ and calc_ and
// runs one check; Fix then moves the manual clock on a second, so that the next check is not
// refused by the once-a-second limit. The trigger heights, counts and last values live in the
// global ZValarms, which Set clears before each scenario. A second fixture puts a serial port on a
// pseudo-terminal behind the sound output and reads back what was sent.
std::string Alarm(int n, int altitude) {
  return "5|Altitude alarm " + std::to_string(n) + ": at " + std::to_string(altitude);
}

class AltitudeAlarms : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", (dir_.path() + "/").c_str(), 1);
    texts_ = std::make_unique<zvtest::EnglishTexts>();
    log_ = std::make_unique<zvtest::MessageLog>(dir_.file("RUNTIME.log"));
    saved_.Save(ALTITUDEMODIFY);
    ALTITUDEMODIFY = 1;
    zv::SetClockSource(&clock_);
    InitAlarms();
    // The tick is global and outlives a test, so it is cleared once the manual clock is in place.
    ZVAlarmTick.Reset();
  }
  void TearDown() override {
    // clock_ dies with the fixture, so the global clock source must let go of it first.
    zv::SetClockSource(nullptr);
    InitAlarms();
    ZVAlarmTick.Reset();
    texts_.reset();
    unsetenv("ZEVARO_DATA");
  }
  void Evaluate(double t, double altitude, bool valid = true) {
    basic_.Time = t;
    basic_.NAVWarning = !valid;
    calc_.NavAltitude = altitude;
    CheckAltitudeAlarms(basic_, calc_);
  }
  // One evaluation of a fix at time t, then a second passes.
  void Fix(double t, double altitude, bool valid = true) {
    Evaluate(t, altitude, valid);
    clock_.AdvanceMS(1000);
  }
  // InitAlarms comes first because it clears the counts and last values of the scenario before;
  // the heights must be written after it. A height of 0 leaves that alarm unused. Index 0 is the
  // alarm that messages call number 1.
  void Set(int a1, int a2, int a3) {
    InitAlarms();
    ZValarms[0].triggervalue = a1;
    ZValarms[1].triggervalue = a2;
    ZValarms[2].triggervalue = a3;
  }
  Strings Messages() { return log_->New(); }

  zvtest::TempDir dir_;
  zvtest::GlobalsSaver saved_;
  zv::ManualClock clock_;
  std::unique_ptr<zvtest::EnglishTexts> texts_;
  std::unique_ptr<zvtest::MessageLog> log_;
  NMEA_INFO basic_;
  DERIVED_INFO calc_;
};

// Firing takes two evaluations: the last one below the height and the present one at or above it.
// So 1999 then 2000 fires, while a lone 2100 does not, having nothing below to compare with. In
// 2100, 1900, 2001 the descent arms the alarm again.
TEST_F(AltitudeAlarms, UpwardCrossingsOnly) {
  struct Case {
    const char* what;
    std::vector<double> altitudes;  // a second apart
    bool fires;
  } cases[] = {
      {"through", {1995, 2003}, true},
      {"onto", {1999, 2000}, true},
      {"descending", {2005, 1990}, false},
      {"above from the start", {2100, 2200}, false},
      {"first evaluation above", {2100}, false},
      {"below", {1500, 1999.9}, false},
      {"after a descent", {2100, 1900, 2001}, true},
  };
  for (const Case& c : cases) {
    Set(2000, 0, 0);
    double t = 40000;
    for (double a : c.altitudes) Fix(t++, a);
    EXPECT_EQ(Messages(), c.fires ? Strings{Alarm(1, 2000)} : Strings{}) << c.what;
    EXPECT_EQ(ZValarms[0].triggerscount, c.fires ? 1 : 0) << c.what;
  }
}

TEST_F(AltitudeAlarms, EqualAltitudesFireAsTheLowerNumber) {
  Set(0, 1500, 1500);
  Fix(1000, 1400);
  Fix(1001, 1600);
  EXPECT_EQ(Messages(), Strings{Alarm(2, 1500)});
  EXPECT_EQ(ZValarms[1].triggerscount, 1);
  EXPECT_EQ(ZValarms[2].triggerscount, 0);
  // The first match ends the evaluation, so alarm 3 does not even store the 1600 m.
  EXPECT_EQ(ZValarms[2].lastvalue, 0);  // never evaluated
}

TEST_F(AltitudeAlarms, TwoCrossedAtOnceGiveOneMessage) {
  // Heights are set in metres and shown in the user's unit: 2000 x 3.281 = 6562.
  ALTITUDEMODIFY = 3.281;
  Set(2000, 0, 2005);
  Fix(5000, 1990);
  // Discards what is logged so far, so that the text read below comes from the second fix alone.
  log_->NewText();
  Fix(5001, 2010);
  const std::string text = log_->NewText();
  const size_t ack = text.find(". Messages acknowledged (type 5)");
  const size_t shown = text.find(". Message (12000 ms, type 5): Altitude alarm 1: at 6562");
  EXPECT_NE(ack, std::string::npos) << text;
  EXPECT_NE(shown, std::string::npos) << text;
  EXPECT_LT(ack, shown);
  EXPECT_EQ(text.find("Altitude alarm 3"), std::string::npos) << text;
  // Alarm 3 counts as fired although it showed nothing; otherwise it would still be due at a later
  // fix.
  for (int i : {0, 2}) {
    EXPECT_EQ(ZValarms[i].triggerscount, 1) << i;
    EXPECT_EQ(ZValarms[i].lasttriggertime, 5001) << i;
    EXPECT_EQ(ZValarms[i].lastvalue, 2010) << i;
  }
}

TEST_F(AltitudeAlarms, EvaluatedAtMostOnceASecondWithAValidFix) {
  Set(2000, 0, 0);
  Evaluate(1000, 1990);
  clock_.AdvanceMS(999);
  Evaluate(1001, 2050);  // within the second: not evaluated
  EXPECT_EQ(ZValarms[0].lastvalue, 1990);
  clock_.AdvanceMS(1);
  // The invalid fix comes 1000 ms after the first check and uses up that second. The next try, 999
  // ms later, is therefore refused, and the one at 2000 ms compares 2050 with the kept 1990 and
  // fires.
  Evaluate(1002, 1995, false);  // no fix: nothing, the second is spent
  EXPECT_EQ(ZValarms[0].lastvalue, 1990);
  clock_.AdvanceMS(999);
  Evaluate(1003, 2050);
  EXPECT_EQ(Messages(), Strings{});
  clock_.AdvanceMS(1);
  Evaluate(1004, 2050);
  EXPECT_EQ(Messages(), Strings{Alarm(1, 2000)});
}

TEST_F(AltitudeAlarms, AMinuteApartAndThirtyTimesAtMost) {
  Set(2000, 0, 0);
  double t = 20000;
  Fix(t, 1990);
  Fix(++t, 2010);  // fires at t
  const double first = t;
  Fix(first + 30, 1990);
  Fix(first + 31, 2010);  // resting: not evaluated
  EXPECT_EQ(ZValarms[0].triggerscount, 1);
  // At exactly 60 s the rest is over. This fix has to be evaluated, since the last value is still
  // 2010 and without the 1990 the next fix would be no crossing.
  Fix(first + 60, 1990);
  Fix(first + 61, 2010);
  EXPECT_EQ(ZValarms[0].triggerscount, 2);
  // These 38 climbs would bring the count to 40; the limit stops it at 30. Steps of 61 s put each
  // low fix at least 60 s after the firing before it.
  for (int i = 2; i < 40; ++i) {
    t = first + 61 * i;
    Fix(t, 1990);
    Fix(t + 1, 2010);
  }
  EXPECT_EQ(ZValarms[0].triggerscount, 30);
  EXPECT_EQ(Messages().size(), 30u);
}

// A new replay (or midnight without a date) sets the fix time back: the
// alarm is not held until the old time comes round again.
TEST_F(AltitudeAlarms, AnEarlierFixTimeIsNoWait) {
  Set(2000, 0, 0);
  Fix(50000, 1990);
  Fix(50001, 2010);
  // The last firing was at 50001, so the time elapsed is -49001 s. A bare test for less than 60 s
  // would hold the alarm here.
  Fix(1000, 1990);
  Fix(1001, 2010);
  EXPECT_EQ(ZValarms[0].triggerscount, 2);
  EXPECT_EQ(ZValarms[0].lasttriggertime, 1001);
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(AltitudeAlarms, DamagedAltitudesAreNotEvaluated) {
  Set(2000, 0, 0);
  Fix(1000, 1990);
  Fix(1001, std::numeric_limits<double>::quiet_NaN());
  Fix(1002, 1e300);
  // Had 1e300 been stored as the last value, 2001 would look like a descent and the alarm would
  // stay silent.
  EXPECT_EQ(ZValarms[0].lastvalue, 1990);
  Fix(1003, 2001);
  EXPECT_EQ(Messages(), Strings{Alarm(1, 2000)});
}

// The sound of each alarm reaches the instrument slot set to play sounds.
class AltitudeAlarmSounds : public AltitudeAlarms {
protected:
  void SetUp() override {
    AltitudeAlarms::SetUp();
    saved_.Save(EnableSoundModes);
    saved_.Save(UseExtSound[0]);
    DeviceList[0].InitStruct(0);
    ASSERT_FALSE(pty_.slave.empty());
    port_ = std::make_unique<TTYPort>(0, pty_.slave, 9600, bit8N1);
    ASSERT_TRUE(port_->Initialize());
    DeviceList[0].Disabled = false;
    DeviceList[0].Com = port_.get();
    UseExtSound[0] = true;
    EnableSoundModes = true;
    sounds_ = std::make_unique<SoundGlobalInit>();
  }
  void TearDown() override {
    // Taken down in reverse order: the sounds end before the port they play through is withdrawn,
    // and the slot forgets the port before it is closed.
    sounds_.reset();
    DeviceList[0].Com = nullptr;
    DeviceList[0].InitStruct(0);
    // A failed assertion in SetUp skips the test body but not TearDown, so the port may not exist.
    if (port_) port_->Close();
    AltitudeAlarms::TearDown();
  }
  // The bytes the instrument received, waiting (generously) for n of them.
  std::string Received(size_t n) {
    std::string out;
    while (out.size() < n) {
      pollfd p{pty_.master, POLLIN, 0};
      // On a timeout or a closed terminal the short text is returned, and the caller's comparison
      // fails instead of hanging.
      if (poll(&p, 1, 10000) <= 0) break;
      char buffer[256];
      const ssize_t r = ::read(pty_.master, buffer, sizeof buffer);
      if (r <= 0) break;
      out.append(buffer, static_cast<size_t>(r));
    }
    return out;
  }
  static std::string SoundSentence(sound_code code) {
    return commtest::Sentence("ZVALARM," + std::to_string(static_cast<unsigned>(code)));
  }

  commtest::PtyPair pty_;
  std::unique_ptr<TTYPort> port_;
  std::unique_ptr<SoundGlobalInit> sounds_;
};

TEST_F(AltitudeAlarmSounds, EachAlarmPlaysItsSound) {
  Set(1000, 2000, 3000);
  double t = 30000;
  const sound_code codes[] = {sound_code::ZV_ALARM_ALT1, sound_code::ZV_ALARM_ALT2, sound_code::ZV_ALARM_ALT3};
  for (int i = 0; i < 3; ++i) {
    // Each pair straddles one height only: 995 and 1005, then 1995 and 2005, then 2995 and 3005.
    Fix(t++, 1000.0 * (i + 1) - 5);
    Fix(t++, 1000.0 * (i + 1) + 5);
    const std::string expected = SoundSentence(codes[i]);
    EXPECT_EQ(Received(expected.size()), expected) << i;
  }
  // Alarms 1 and 3 together: the sound of alarm 1 only.
  Set(1000, 0, 1003);
  Fix(t++, 990);
  Fix(t++, 1010);
  ZVSound("ZV_TICK.WAV");  // a fence: nothing came between
  // A sound from alarm 3 would stand between these two sentences and break the comparison, so its
  // absence is shown without waiting for a timeout.
  const std::string expected = SoundSentence(sound_code::ZV_ALARM_ALT1) + SoundSentence(sound_code::ZV_TICK);
  EXPECT_EQ(Received(expected.size()), expected);
}

}  // namespace
