// The battery reader over power-supply state files under a system root
// (tests/data/platform/battery-*, or written by the test), and the
// performance reference it holds while external power is connected.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/GlobalsState.h"
#include "platform/Battery.h"
#include "platform/os/CpuLock.h"
#include "platform/os/SystemRoot.h"
#include "support/TestSupport.h"

namespace {

class BatteryReader : public ::testing::Test {
protected:
  void SetUp() override {
    base_ = GetCPULockCount();
    setenv("ZEVARO_DATA", (dir_.path() + "/").c_str(), 1);
  }
  void TearDown() override {
    // A discharging battery gives the reference back.
    Root(Written("POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CAPACITY=50\n"));
    BATTERYINFO info{};
    GetBatteryInfo(&info);
    EXPECT_EQ(GetCPULockCount(), base_);
    zv::SetSystemRoot("");
    unsetenv("ZEVARO_DATA");
  }
  static void Root(const std::string& root) { zv::SetSystemRoot(root); }
  static std::string Fixture(const char* name) { return zvtest::FixturePath(std::string("platform/") + name); }
  // A root of the test's own holding a state file of that content.
  std::string Written(const std::string& content) {
    const std::string root = dir_.file("root" + std::to_string(++roots_));
    const std::string file = root + BATTERY_UEVENT;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    zvtest::WriteWholeFile(file, content);
    return root;
  }
  bool Read(BATTERYINFO& info) {
    info = BATTERYINFO{};
    return GetBatteryInfo(&info);
  }

  zvtest::TempDir dir_;
  int base_ = 0;
  int roots_ = 0;
};

TEST_F(BatteryReader, FixtureFiles) {
  struct Case {
    const char* fixture;
    bool result;
    int percent;
    Battery::battery_status ac;
    Battery::battery_charge_status charge;
    int references;  // held afterwards, beyond the start
  } cases[] = {
      {"battery-charging", true, 62, Battery::ONLINE, Battery::CHARGING, 1},
      {"battery-not-charging", true, 100, Battery::ONLINE, Battery::CHARGING, 1},
      {"battery-discharging", true, 12, Battery::OFFLINE, Battery::LOW, 0},
      // No status: not known to be off external power, so counted as charging.
      {"battery-no-status", true, 70, Battery::UNKNOWN, Battery::CHARGING, 1},
      // Longer than the 255 bytes read: the capacity line is cut ("=8" of
      // "=85") and not taken.
      {"battery-cut-capacity", false, 255, Battery::OFFLINE, Battery::CHARGE_UNKNOWN, 0},
      {"no-such-root", false, 255, Battery::UNKNOWN, Battery::CHARGE_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    Root(Fixture(c.fixture));
    BATTERYINFO info;
    EXPECT_EQ(Read(info), c.result) << c.fixture;
    EXPECT_EQ(info.BatteryLifePercent, c.percent) << c.fixture;
    EXPECT_EQ(info.acStatus, c.ac) << c.fixture;
    EXPECT_EQ(info.chargeStatus, c.charge) << c.fixture;
    // "no-such-root" keeps what the previous case held: nothing was read.
    if (std::string(c.fixture) != "no-such-root") {
      EXPECT_EQ(GetCPULockCount(), base_ + c.references) << c.fixture;
    }
  }
}

TEST_F(BatteryReader, OneReferenceWhileOnPowerReleasedOffIt) {
  Root(Fixture("battery-charging"));
  BATTERYINFO info;
  for (int i = 0; i < 3; ++i) Read(info);
  EXPECT_EQ(GetCPULockCount(), base_ + 1);
  Root(Fixture("battery-discharging"));
  Read(info);
  EXPECT_EQ(GetCPULockCount(), base_);
  Read(info);
  EXPECT_EQ(GetCPULockCount(), base_);
}

TEST_F(BatteryReader, ChargeLevelsOffPower) {
  struct Case {
    int capacity;
    Battery::battery_charge_status charge;
    int percent;
  } cases[] = {
      {0, Battery::CRITICAL, 0},  {9, Battery::CRITICAL, 9},  {10, Battery::LOW, 10},
      {30, Battery::LOW, 30},     {31, Battery::HIGH, 31},    {100, Battery::HIGH, 100},
      {300, Battery::HIGH, 44},   // cut to 8 bits
  };
  for (const Case& c : cases) {
    Root(Written("POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_CAPACITY=" + std::to_string(c.capacity) + "\n"));
    BATTERYINFO info;
    EXPECT_TRUE(Read(info)) << c.capacity;
    EXPECT_EQ(info.chargeStatus, c.charge) << c.capacity;
    EXPECT_EQ(info.BatteryLifePercent, c.percent) << c.capacity;
  }
}

TEST_F(BatteryReader, TheWalkStopsAtALineThatIsNoKeyAndValue) {
  struct Case {
    const char* content;
    bool result;
  } cases[] = {
      {"POWER_SUPPLY_STATUS=Discharging\ngarbage\nPOWER_SUPPLY_CAPACITY=50\n", false},
      {"POWER_SUPPLY_STATUS=Discharging\n\nPOWER_SUPPLY_CAPACITY=50\n", false},
      {"=x\nPOWER_SUPPLY_CAPACITY=50\n", false},
      {"POWER_SUPPLY_STATUS=Full\nPOWER_SUPPLY_CAPACITY=50", true},  // short file, no line feed
      {"", false},
  };
  for (const Case& c : cases) {
    Root(Written(c.content));
    BATTERYINFO info;
    EXPECT_EQ(Read(info), c.result) << c.content;
  }
  EXPECT_FALSE(GetBatteryInfo(nullptr));
}

// A full read whose last line is whole is taken whole.
TEST_F(BatteryReader, AFullReadEndingAtALineFeedKeepsItsLastLine) {
  std::string content = "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_MODEL_NAME=";
  content += std::string(255 - content.size() - 1 - 25, 'Y') + "\n";
  content += "POWER_SUPPLY_CAPACITY=77\n";
  ASSERT_EQ(content.size(), 255u);
  Root(Written(content + "POWER_SUPPLY_TEMP=250\n"));
  BATTERYINFO info;
  EXPECT_TRUE(Read(info));
  EXPECT_EQ(info.BatteryLifePercent, 77);
}

TEST_F(BatteryReader, UpdateFillsTheGlobals) {
  battInitialized = false;
  Root(Fixture("battery-discharging"));
  UpdateBatteryInfos();
  EXPECT_TRUE(battInitialized);
  EXPECT_TRUE(HaveBatteryInfo);
  EXPECT_EQ(PDABatteryPercent, 12);
  EXPECT_EQ(PDABatteryStatus, Battery::OFFLINE);
  EXPECT_EQ(PDABatteryFlag, Battery::LOW);
  EXPECT_EQ(PDABatteryTemperature, 0);
  Root(Fixture("no-such-root"));
  UpdateBatteryInfos();
  EXPECT_FALSE(HaveBatteryInfo);
  EXPECT_EQ(PDABatteryPercent, 12);  // the last reading stays
  HaveBatteryInfo = false;
  battInitialized = false;
}

}  // namespace
