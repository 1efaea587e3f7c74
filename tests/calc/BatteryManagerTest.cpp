// The battery monitor on the globals that the reader fills from state files
// under a system root; messages from the message stand-in's lines in the
// run-time log.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MonitorTestSupport.h"
#include "calc/BatteryManager.h"
#include "core/GlobalsState.h"
#include "platform/Battery.h"
#include "platform/os/SystemRoot.h"

namespace {

using Strings = std::vector<std::string>;

std::string Status(const std::string& text) { return "1|" + text; }

class BatteryMonitor : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("ZEVARO_DATA", (dir_.path() + "/").c_str(), 1);
    texts_ = std::make_unique<zvtest::EnglishTexts>();
    log_ = std::make_unique<zvtest::MessageLog>(dir_.file("RUNTIME.log"));
    ResetBatteryManager();
    battInitialized = false;
    zv::SetSystemRoot(dir_.file("root"));
  }
  void TearDown() override {
    Reading("Discharging", 50);  // gives back the performance reference
    zv::SetSystemRoot("");
    ResetBatteryManager();
    battInitialized = false;
    HaveBatteryInfo = false;
    texts_.reset();
    unsetenv("ZEVARO_DATA");
  }
  // The state file says this, and the main thread's timer reads it.
  void Reading(const std::string& status, int percent) {
    const std::string file = dir_.file("root") + BATTERY_UEVENT;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    zvtest::WriteWholeFile(file, "POWER_SUPPLY_NAME=mc13892_bat\nPOWER_SUPPLY_STATUS=" + status +
                                     "\nPOWER_SUPPLY_CAPACITY=" + std::to_string(percent) + "\n");
    UpdateBatteryInfos();
  }
  // The draw thread's once-a-second call at fix time t; the messages shown.
  Strings At(double t) {
    ZVBatteryManager(t);
    return log_->New();
  }

  std::string RunLog() { return zvtest::ReadWholeFile(dir_.file("RUNTIME.log")); }

  zvtest::TempDir dir_;
  std::unique_ptr<zvtest::EnglishTexts> texts_;
  std::unique_ptr<zvtest::MessageLog> log_;
};

TEST_F(BatteryMonitor, NothingBeforeTheFirstRead) {
  EXPECT_EQ(At(1000), Strings{});
  EXPECT_TRUE(DoInit[MDI_BATTERYMANAGER]);
}

TEST_F(BatteryMonitor, DisabledWithoutBatteryData) {
  UpdateBatteryInfos();  // no state file
  ASSERT_FALSE(HaveBatteryInfo);
  EXPECT_EQ(At(1000), Strings{});
  EXPECT_NE(RunLog().find("internal battery information not available, function disabled"), std::string::npos);
  Reading("Discharging", 40);  // it never starts again
  EXPECT_EQ(At(1100), Strings{});
  EXPECT_EQ(At(2000), Strings{});
}

TEST_F(BatteryMonitor, FirstVerdictThirtySecondsAfterStart) {
  struct Case {
    int percent;
    bool message;
  } cases[] = {{45, true}, {50, true}, {51, false}, {60, false}};
  for (const Case& c : cases) {
    ResetBatteryManager();
    Reading("Discharging", c.percent);
    EXPECT_EQ(At(5000), Strings{}) << c.percent;
    EXPECT_NE(RunLog().find("ZV Battery Manager V1 started, current charge=" + std::to_string(c.percent) + "%"),
              std::string::npos);
    EXPECT_EQ(At(5029), Strings{}) << c.percent;
    EXPECT_EQ(At(5030), c.message ? Strings{Status("Battery " + std::to_string(c.percent) + "%")} : Strings{})
        << c.percent;
    EXPECT_EQ(At(5031), Strings{}) << c.percent;
  }
}

TEST_F(BatteryMonitor, FallingChargeWarnsSoonerWhenVeryLow) {
  Reading("Discharging", 12);
  At(1000);
  EXPECT_EQ(At(1030), Strings{Status("Battery 12%")});
  Reading("Discharging", 9);
  EXPECT_EQ(At(1329), Strings{});
  EXPECT_EQ(At(1330), Strings{Status("9% battery very low")});
  Reading("Discharging", 8);
  EXPECT_EQ(At(1449), Strings{});  // next check two minutes later
  EXPECT_EQ(At(1450), Strings{Status("8% battery very low")});
  Reading("Discharging", 5);
  EXPECT_EQ(At(1570), Strings{Status("5% battery critical")});
  Reading("Discharging", 4);
  EXPECT_EQ(At(1629), Strings{});  // then every minute
  EXPECT_EQ(At(1630), Strings{Status("4% battery critical")});
}

TEST_F(BatteryMonitor, LowAndMediumCharge) {
  Reading("Discharging", 80);
  At(1000);
  EXPECT_EQ(At(1030), Strings{});
  Reading("Discharging", 45);  // 31 to 50: no message
  EXPECT_EQ(At(1040), Strings{});
  Reading("Discharging", 28);
  EXPECT_EQ(At(1340), Strings{Status("Battery 28%")});
  Reading("Discharging", 22);  // once per arming
  EXPECT_EQ(At(1640), Strings{});
  Reading("Discharging", 15);
  EXPECT_EQ(At(1940), Strings{Status("15% battery low")});
}

TEST_F(BatteryMonitor, PowerChangesAndRecharging) {
  Reading("Discharging", 60);
  At(1000);
  EXPECT_EQ(At(1030), Strings{});
  Reading("Charging", 60);
  EXPECT_EQ(At(1031), Strings{Status("External power connected")});
  Reading("Charging", 70);
  EXPECT_EQ(At(1100), Strings{Status("Battery charging")});
  Reading("Charging", 100);
  EXPECT_EQ(At(1399), Strings{});
  EXPECT_EQ(At(1400), Strings{});  // still rising: told once
  EXPECT_EQ(At(1700), Strings{Status("Battery fully charged")});
  EXPECT_EQ(At(2000), Strings{});
  Reading("Discharging", 99);
  EXPECT_EQ(At(2001), Strings{Status("External power disconnected")});
}

TEST_F(BatteryMonitor, EmptyAtTheFirstVerdictDisablesIt) {
  Reading("Discharging", 3);
  At(1000);
  Reading("Discharging", 0);
  EXPECT_EQ(At(1030), (Strings{Status("Battery 0%"), Status("Low battery, battery warnings disabled")}));
  EXPECT_NE(RunLog().find("ZV Battery Manager disabled, low battery"), std::string::npos);
  Reading("Discharging", 40);
  EXPECT_EQ(At(2000), Strings{});
}

// A fix time that goes back (midnight without a date, a new replay) starts
// the monitor's wait again instead of stopping it until the old time returns.
TEST_F(BatteryMonitor, FixTimesAcrossMidnight) {
  Reading("Discharging", 45);
  At(86390);
  EXPECT_EQ(At(86399), Strings{});
  EXPECT_EQ(At(5), Strings{});
  EXPECT_EQ(At(34), Strings{});
  EXPECT_EQ(At(35), Strings{Status("Battery 45%")});

  ResetBatteryManager();
  Reading("Discharging", 60);
  At(86300);
  At(86330);
  Reading("Discharging", 25);
  EXPECT_EQ(At(86340), Strings{Status("Battery 25%")});
  Reading("Discharging", 15);
  EXPECT_EQ(At(86399), Strings{});
  EXPECT_EQ(At(10), Strings{});
  EXPECT_EQ(At(309), Strings{});
  EXPECT_EQ(At(310), Strings{Status("15% battery low")});
}

TEST_F(BatteryMonitor, FifteenMessagesAnHourApartAtMost) {
  double t = 10000;
  for (int i = 0; i < 15; ++i, t += 100) EXPECT_TRUE(GiveBatteryWarnings(t)) << i;
  const double lastAllowed = t - 100;
  EXPECT_FALSE(GiveBatteryWarnings(t));
  EXPECT_EQ(log_->New(), Strings{Status("Too many battery warnings, disabled")});
  EXPECT_NE(RunLog().find("... Too many battery warnings, disabling Battery Manager at h"), std::string::npos);
  EXPECT_FALSE(GiveBatteryWarnings(lastAllowed + 3600));
  EXPECT_EQ(log_->New(), Strings{});
  EXPECT_TRUE(GiveBatteryWarnings(lastAllowed + 3601));
  for (int i = 0; i < 14; ++i) EXPECT_TRUE(GiveBatteryWarnings(lastAllowed + 3602 + i)) << i;
  EXPECT_FALSE(GiveBatteryWarnings(lastAllowed + 3700));
  // An earlier time starts the budget again.
  EXPECT_TRUE(GiveBatteryWarnings(500));
  EXPECT_TRUE(GiveBatteryWarnings(501));
}

// The sixteenth power change within the budget's stretch stays silent; the
// low-charge messages do not count against it.
TEST_F(BatteryMonitor, PowerChangesWithinTheBudget) {
  Reading("Discharging", 80);
  At(1000);
  At(1030);
  int shown = 0;
  for (int i = 0; i < 20; ++i) {
    Reading(i % 2 == 0 ? "Charging" : "Discharging", 80);
    shown += static_cast<int>(At(1040 + i).size());
  }
  EXPECT_EQ(shown, 15 + 1);  // and the message that tells of the silence
}

}  // namespace
