// The real program on the emulated screen and a touch FIFO, with temporary
// data folders: exit paths, a simulator flight ended by SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The fixture of tests/e2e/ProgramHarness.h.
class ProgramRun : public zvtest::ProgramHarness {};

using zvtest::WhiteShare;

TEST_F(ProgramRun, HelpHandsTheDeviceOverAndEndsWith111) {
  Start({"-help"});
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find("command not run: /sbin/reboot"), std::string::npos);
  EXPECT_TRUE(fs::exists(tmp_.file("data/kobo/start_nickel")));
}

TEST_F(ProgramRun, SecondInstanceEndsWithMinusTwo) {
  const int fd = open(tmp_.file("data/LOCKZEVA").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  Start({});
  EXPECT_EQ(Wait(), 254);
  EXPECT_FALSE(fs::exists(tmp_.file("data/RUNTIME.log")));  // nothing initialised, nothing logged
  close(fd);
}

TEST_F(ProgramRun, ExitOnTheStartScreenPowersOffWith222) {
  Start({});
  ASSERT_TRUE(WaitForStartScreen());
  ExitOnTheStartScreen();
  EXPECT_EQ(Wait(), 222);
  const std::string log = Log();
  EXPECT_NE(log.find("Quick shutdown requested"), std::string::npos);
  EXPECT_NE(log.find("command not run: /sbin/poweroff"), std::string::npos);
  EXPECT_EQ(log.find("/sbin/reboot"), std::string::npos);
}

TEST_F(ProgramRun, SimulatorFliesUntilSigtermThenHandsOver) {
  Start({});
  ASSERT_TRUE(WaitForStartScreen());
  Tap(450, 775);  // Simulator
  ASSERT_TRUE(WaitForLog("GCE_STARTUP_SIMULATOR"));
  const size_t before = Frames();
  for (int i = 0; i < 600 && Frames() <= before + 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_GT(Frames(), before + 1);
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find("Termination signal: stopping the threads"), std::string::npos);
  EXPECT_NE(log.find("command not run: /sbin/reboot"), std::string::npos);
  // The emulated panel's size is a listed class: the fonts know their row.
  EXPECT_NE(log.find(". InitZVScreen: 600x800"), std::string::npos);
  EXPECT_EQ(log.find("Unknown unsupported screen geometry"), std::string::npos);
}

TEST_F(ProgramRun, SigtermOnTheStartScreenEndsAsASignal) {
  Start({});
  ASSERT_TRUE(WaitForLog("Start-up screen of run mode 0"));
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find("Quick shutdown requested"), std::string::npos);
  EXPECT_NE(log.find("command not run: /sbin/reboot"), std::string::npos);
}

TEST_F(ProgramRun, UntouchedFirstStartScreenFliesAfterTenSeconds) {
  Start({});
  ASSERT_TRUE(WaitForLog("Language load file"));
  ASSERT_TRUE(WaitForLog("GCE_STARTUP_REAL"));  // no tap: the time-out chose Fly
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
}

TEST_F(ProgramRun, ProfileScreenAndBackThenSimulator) {
  Start({});
  ASSERT_TRUE(WaitForStartScreen());
  Tap(300, 625);  // Dual profile
  ASSERT_TRUE(WaitForStartScreen(1));
  Tap(500, 775);  // Close: back to the start screen
  ASSERT_TRUE(WaitForStartScreen(0, 2));
  Tap(450, 775);  // Simulator
  ASSERT_TRUE(WaitForLog("GCE_STARTUP_SIMULATOR"));
  const std::string log = Log();
  EXPECT_EQ(log.find("GCE_STARTUP_REAL"), std::string::npos);
  const size_t first = log.find("Start-up screen of run mode 0");
  const size_t dual = log.find("Start-up screen of run mode 1");
  ASSERT_NE(dual, std::string::npos);
  EXPECT_LT(first, dual);
  EXPECT_NE(log.find("Start-up screen of run mode 0", dual), std::string::npos);
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
}

// A fly-mode run: a device slot as TCP client of a local server that sends a
// recorded-style NMEA stream; the map follows the fixes.
TEST_F(ProgramRun, FlyModeFollowsNmeaOverTcp) {
  ListenForDevice();
  StartFlying();
  ASSERT_GE(AcceptDevice(), 0);
  const size_t before = Frames();
  SendFixes(40);
  EXPECT_GT(Frames(), before + 1);
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find("TCPClientPort"), std::string::npos);
  EXPECT_NE(log.find("command not run: /sbin/reboot"), std::string::npos);
}

// A CUP file of the first count waypoints of the WELT2000 list (fixed
// columns: name 7-22, elevation in metres 41-44, NDDMMSS at 45, EDDDMMSS at
// 52, country at 60). False when the list is absent or too short.
bool WriteWelt2000Cup(const std::string& welt, const std::string& cup, int count) {
  std::ifstream in(welt, std::ios::binary);
  if (!in) return false;
  std::ofstream out(cup, std::ios::binary);
  out << "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
  auto digits = [](const std::string& line, size_t at, size_t n) { return std::atoi(line.substr(at, n).c_str()); };
  std::string line;
  int written = 0;
  while (written < count && std::getline(in, line)) {
    if (line.size() < 62 || line[0] == '$') continue;
    if ((line[45] != 'N' && line[45] != 'S') || (line[52] != 'E' && line[52] != 'W')) continue;
    std::string name = line.substr(7, 16);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    for (char& c : name)
      if (c == '"' || static_cast<unsigned char>(c) >= 0x80) c = ' ';
    char row[200];
    std::snprintf(row, sizeof row, "\"%s\",\"%s\",%s,%02d%02d.%03d%c,%03d%02d.%03d%c,%dm,%d,,,,\r\n", name.c_str(),
                  line.substr(0, 6).c_str(), line.substr(60, 2).c_str(), digits(line, 46, 2), digits(line, 48, 2),
                  digits(line, 50, 2) * 1000 / 60, line[45], digits(line, 53, 3), digits(line, 56, 2),
                  digits(line, 58, 2) * 1000 / 60, line[52], digits(line, 41, 4),
                  line.find('#') != std::string::npos ? 5 : 1);
    out << row;
    ++written;
  }
  return written == count;
}

// A pilot's real data: 20,000 waypoints and the published France airspace
// file (extended OpenAir). The simulator reaches the map without a question:
// a message box would hold the start-up until answered.
TEST_F(ProgramRun, LargeWaypointAndAirspaceFilesReachTheMapWithoutAQuestion) {
  ZV_REQUIRE_SHARED_DATA(welt, "waypoints/aerofiles__WELT2000.TXT");
  ZV_REQUIRE_SHARED_DATA(france, "openair/openairrs__France.txt");
  for (const char* dir : {"data/_Configuration", "data/_Waypoints", "data/_Airspaces"})
    fs::create_directories(tmp_.file(dir));
  ASSERT_TRUE(WriteWelt2000Cup(welt, tmp_.file("data/_Waypoints/welt20000.cup"), 20000));
  fs::copy_file(france, tmp_.file("data/_Airspaces/France.txt"));
  zvtest::WriteWholeFile(tmp_.file("data/_Configuration/DEFAULT_PROFILE.prf"),
                         "WPFile=\"welt20000.cup\"\r\nAirspaceFile=\"France.txt\"\r\n");
  Start({});
  ASSERT_TRUE(WaitForStartScreen());
  Tap(450, 775);  // Simulator
  bool started = false;
  for (int i = 0; i < 600 && !started; ++i) {
    started = Log().find("GCE_STARTUP_SIMULATOR") != std::string::npos;
    if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  const std::string log = Log();
  EXPECT_NE(log.find("LOADED 20000 WAYPOINTS"), std::string::npos);
  EXPECT_NE(log.find("Now we have 1646 airspaces"), std::string::npos);
  ASSERT_TRUE(started) << "start-up held (by a message box?)\n" << log;
  // The map (white paper) follows, after the flash of the change of screen;
  // a box over the start screen would leave it black.
  bool map = false;
  for (int i = 0; i < 600 && !map; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t frames = Frames();
    if (frames < 2) continue;
    char name[48];  // the newest one written whole
    std::snprintf(name, sizeof name, "screen/update-%06zu.png", frames - 1);
    map = WhiteShare(tmp_.file(name)) > 0.5;
  }
  EXPECT_TRUE(map);
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
}

// The menu by touch: the menu corner opens it, its Exit asks, Yes ends the
// program and powers the device off (Exit clears the hand-back).
TEST_F(ProgramRun, MenuCornerExitAndYesEndTheProgram) {
  StartSimulator();
  ExitThroughTheMenu();
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find(". Finished shutdown"), std::string::npos) << log;
  EXPECT_NE(log.find("command not run: /sbin/poweroff"), std::string::npos);
}

// Keyboard A: a digit runs its custom menu, and the space bar is no digit 9.
TEST_F(ProgramRun, KeyboardADigitRunsItsCustomMenuAndSpaceIsNotNine) {
  fs::create_directories(tmp_.file("data/_Configuration"));
  zvtest::WriteWholeFile(tmp_.file("data/_Configuration/DEFAULT_DEVICE.dvc"), "AppInfoBoxModel=10011\r\n");
  zvtest::WriteWholeFile(tmp_.file("data/_Configuration/DEFAULT_PROFILE.prf"),
                         "CustomMenu6a=17\r\nCustomMenu9a=56\r\n");
  use_keys_ = true;
  StartSimulator();
  Key(57);  // space
  Key(7);   // digit 6
  // The keys go in order: the space bar's message would come first.
  ASSERT_TRUE(WaitForLog("FEEL THE THERMAL"));
  const std::string log = Log();
  // Custom menu 9 would have toggled the sonar and said so first.
  const size_t thermal = log.find("FEEL THE THERMAL");
  const size_t before = log.rfind(". Message (", thermal);
  ASSERT_NE(before, std::string::npos);
  EXPECT_EQ(log.find(". Message (", log.find("ProgramStarted=NormalOp")), before) << log;
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
}

}  // namespace
