// One session of the e-reader package as it ships: unpacked, mounted at
// /opt/ZEVARO and run under qemu-user on its own loader and libraries alone
// (scripts/test.sh sets ZV_PACKAGE_PROGRAM, masks the machine's system
// programs and refuses every call newer than ARM Linux 2.6.35). Fly with
// NMEA over TCP, taps through the 32-bit input records, Exit; then the start
// screen's Exit, which hands over to the PowerOff helper beside the program.
// The device commands are recorded in the run-time log, never run.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class PackageSession : public zvtest::ProgramHarness {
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
  // The device commands of the run, in order: the lines of commands the
  // e-reader build refused off the e-reader.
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
  ExitThroughTheMenu();
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find("Not on a known e-reader"), std::string::npos);
  EXPECT_NE(log.find(". Finished shutdown"), std::string::npos);
  // The Wi-Fi counts as up (INTERFACE): the exit's power-off is the only one.
  EXPECT_EQ(Commands(), std::vector<std::string>{"/sbin/poweroff"});
}

TEST_F(PackageSession, ExitOnTheStartScreenFindsThePowerOffHelper) {
  const std::string helper = (fs::path(zvtest::PackageProgram()).parent_path() / "PowerOff").string();
  zvtest::WriteWholeFile(helper, "");  // looked for, never run off the e-reader
  fs::permissions(helper, fs::perms::owner_all);
  Start({});
  ASSERT_TRUE(WaitForLog("Language load file"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ExitOnTheStartScreen();
  EXPECT_EQ(Wait(), 222);
  fs::remove(helper);
  // The helper beside the program first (found through /proc/self/exe, the
  // program itself); refused off the e-reader, the system's power-off next.
  EXPECT_EQ(Commands(), (std::vector<std::string>{helper, "/sbin/poweroff"}));
  EXPECT_NE(Log().find("Quick shutdown requested"), std::string::npos);
}

}  // namespace
