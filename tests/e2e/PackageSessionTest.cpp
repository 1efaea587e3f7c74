// One session of the e-reader package as it ships: unpacked, mounted at
// /opt/ZEVARO and run under qemu-user on its own loader and libraries alone
// (scripts/test.sh sets ZV_PACKAGE_PROGRAM, masks the machine's system
// programs and refuses every call newer than ARM Linux 2.6.35). Fly with
// NMEA over TCP, taps through the 32-bit input records, Exit; then the start
// screen's Exit, which hands over to the PowerOff program beside it, run
// after it as the device would. The device commands are recorded in the
// run-time log, never run. The PowerOff program of the build runs here too,
// natively where the build is.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class PowerOffRun : public zvtest::ProgramHarness {
protected:
  // The device commands of the runs, in order: the lines of commands the
  // e-reader build refused off the e-reader, or any other build logged.
  std::vector<std::string> Commands() {
    std::vector<std::string> out;
    const std::string log = Log();
    size_t at = 0;
    while ((at = log.find("... command not ", at)) != std::string::npos) {
      const size_t colon = log.find(": ", at);
      const size_t end = log.find_first_of("\r\n", colon);
      out.push_back(log.substr(colon + 2, end - colon - 2));
      at = end;
    }
    return out;
  }
  // The PowerOff program beside the program, run after whatever ran on
  // this panel: it ends with status 1 (its power-off was not run), and the
  // last picture is tests/data/platform/switched-off.png, the name and
  // "The device is switched off" on white (the armhf build's FreeType may
  // place a pixel otherwise).
  void RunPowerOff() {
    const size_t before = Frames();
    Start({}, "PowerOff");
    EXPECT_EQ(Wait(), 1);
    ASSERT_EQ(Frames(), before + 1);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp_.file("screen")))
      if (e.path().extension() == ".png") names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    const double different =
        zvtest::DifferentShare(names.back(), std::string(ZV_TEST_DATA_DIR) + "/platform/switched-off.png");
    EXPECT_GE(different, 0) << names.back();
    EXPECT_LT(different, 0.001) << names.back();
    EXPECT_NE(Log().find(". The screen shows the device switched off"), std::string::npos) << Log();
  }
};

TEST_F(PowerOffRun, TheBuildsOwnShowsTheDeviceOffAndLeavesThePowerOn) {
  if (!fs::exists(fs::path(zvtest::ProgramPath()).parent_path() / "PowerOff")) GTEST_SKIP() << "PowerOff not built";
  RunPowerOff();
  EXPECT_EQ(Commands(), std::vector<std::string>{"/sbin/poweroff"});
}

class PackageSession : public PowerOffRun {
protected:
  void SetUp() override {
    if (zvtest::PackageProgram().empty()) GTEST_SKIP() << "no unpacked package (scripts/test.sh)";
    // The loopback interface stands for a Wi-Fi already up.
    setenv("INTERFACE", "lo", 1);
    ProgramHarness::SetUp();
  }
  void TearDown() override {
    ProgramHarness::TearDown();
    unsetenv("INTERFACE");
  }
  std::string Helper() { return (fs::path(zvtest::PackageProgram()).parent_path() / "PowerOff").string(); }
};

TEST_F(PackageSession, FliesOnNmeaOverTcpAndHandsTheDeviceBack) {
  ListenForDevice();
  StartFlying();
  ASSERT_GE(AcceptDevice(), 0);
  const size_t before = Frames();
  SendFixes(40);
  // Fixes at 60 kt: the flight computer takes off on them.
  ASSERT_TRUE(WaitForLog(". TAKEOFF @")) << Log();
  EXPECT_GT(Frames(), before + 1);
  const std::string frame = NewestWholeFrame();
  const double white = zvtest::WhiteShare(frame);
  EXPECT_GT(white, 0.2) << frame;  // the moving map, neither blank nor black
  EXPECT_LT(white, 0.995) << frame;
  // The take-off's status message comes after its log line; until it is
  // over it takes the menu's tap.
  ASSERT_TRUE(WaitForLog("): Take-off")) << Log();
  ExitThroughTheMenu();
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find("Not on a known e-reader"), std::string::npos);
  EXPECT_NE(log.find(". Finished shutdown"), std::string::npos);
  // The Wi-Fi counts as up (INTERFACE): the exit's power-off is the only
  // one, the PowerOff program first, refused off the e-reader.
  EXPECT_EQ(Commands(), (std::vector<std::string>{Helper(), "/sbin/poweroff"}));
}

TEST_F(PackageSession, ExitOnTheStartScreenEndsInThePowerOffProgram) {
  Start({});
  // A tap before the start screen rests is lost.
  ASSERT_TRUE(WaitForStartScreen());
  ExitOnTheStartScreen();
  EXPECT_EQ(Wait(), 222);
  EXPECT_NE(Log().find("Quick shutdown requested"), std::string::npos);
  // The PowerOff program beside the program first (found through
  // /proc/self/exe, the program itself); refused off the e-reader, the
  // system's power-off next. Then that program as the device would run it,
  // on the package's loader and libraries, the panel still the program's.
  RunPowerOff();
  EXPECT_EQ(Commands(), (std::vector<std::string>{Helper(), "/sbin/poweroff", "/sbin/poweroff"}));
}

// What the device's start-up calls ships beside the program.
TEST_F(PackageSession, ShipsTheStartHook) {
  const fs::path hook = fs::path(zvtest::PackageProgram()).parent_path().parent_path() / "start-hook.sh";
  ASSERT_TRUE(fs::is_regular_file(hook)) << hook;
  EXPECT_NE(fs::status(hook).permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(zvtest::ReadWholeFile(hook.string()),
            zvtest::ReadWholeFile(std::string(ZV_TEST_DATA_DIR) + "/../../scripts/ereader-start-hook.sh"));
}

}  // namespace
