// The real program on the emulated screen and a touch FIFO, with temporary
// data folders: exit paths, a simulator flight ended by SIGTERM.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <linux/input.h>
#undef KEY_UP
#undef KEY_DOWN

#include <gtest/gtest.h>
#include <png.h>

#include "comm/NMEAChecksum.h"
#include "support/TestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

namespace fs = std::filesystem;

std::string ProgramPath() { return (fs::path(ZV_SYSTEM_DATA_DIR).parent_path() / "zevaro").string(); }

class ProgramRun : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists(ProgramPath())) GTEST_SKIP() << "program not built";
    fs::create_directories(tmp_.file("data/_Configuration"));
    // The information page of a new version was seen: the runs start on the map.
    zvtest::WriteWholeFile(tmp_.file("data/_Configuration/LASTINFO.TXT"),
                           zvtest::ReadWholeFile(std::string(ZV_SYSTEM_DATA_DIR) + "/_System/CREDITS.TXT").substr(0, 4));
    touch_ = tmp_.file("touch");
    ASSERT_EQ(mkfifo(touch_.c_str(), 0600), 0);
    // Held open for writing so the program never reads an end.
    fifo_ = open(touch_.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fifo_, 0);
    keys_path_ = tmp_.file("keys");
    ASSERT_EQ(mkfifo(keys_path_.c_str(), 0600), 0);
    keys_ = open(keys_path_.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(keys_, 0);
  }
  void TearDown() override {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fifo_ >= 0) close(fifo_);
    if (keys_ >= 0) close(keys_);
  }

  void Start(const std::vector<std::string>& args) {
    pid_ = fork();
    ASSERT_GE(pid_, 0);
    if (pid_ == 0) {
      setenv("ZEVARO_DATA", tmp_.file("data").c_str(), 1);
      setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR, 1);
      setenv("ZEVARO_SCREEN", "emulated", 1);
      setenv("ZEVARO_SCREEN_DIR", tmp_.file("screen").c_str(), 1);
      setenv("ZEVARO_KEY_DEVICE", use_keys_ ? keys_path_.c_str() : "", 1);
      setenv("ZEVARO_TOUCH_DEVICE", touch_.c_str(), 1);
      setenv("ZEVARO_SIM_SPEED", "40", 1);
      setenv("ZEVARO_SIM_TURN", "3", 1);
      std::vector<char*> argv;
      const std::string program = ProgramPath();
      argv.push_back(const_cast<char*>(program.c_str()));
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      const int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }

  // Exit status as main returned it (-2 reads as 254).
  int Wait() {
    int status = 0;
    for (int i = 0; i < 600; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return -1001;
  }

  std::string Log() { return zvtest::ReadWholeFile(tmp_.file("data/RUNTIME.log")); }

  bool WaitForLog(const char* text) {
    for (int i = 0; i < 300; ++i) {
      if (Log().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  void Record(unsigned short type, unsigned short code, int value) {
    input_event e{};
    e.type = type;
    e.code = code;
    e.value = value;
    ASSERT_EQ(write(fifo_, &e, sizeof e), ssize_t(sizeof e));
  }

  // A tap at screen pixel (x, y) of the 600x800 portrait screen: the panel's
  // frame has the axes swapped and x mirrored.
  void Tap(int x, int y) {
    Record(EV_ABS, ABS_X, y);
    Record(EV_ABS, ABS_Y, 600 - x);
    Record(EV_SYN, SYN_REPORT, 0);
    Record(EV_KEY, BTN_TOUCH, 1);
    Record(EV_SYN, SYN_REPORT, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Record(EV_KEY, BTN_TOUCH, 0);
    Record(EV_SYN, SYN_REPORT, 0);
  }

  // A touch held at (x, y) for ms milliseconds.
  void Hold(int x, int y, int ms) {
    Record(EV_ABS, ABS_X, y);
    Record(EV_ABS, ABS_Y, 600 - x);
    Record(EV_SYN, SYN_REPORT, 0);
    Record(EV_KEY, BTN_TOUCH, 1);
    Record(EV_SYN, SYN_REPORT, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    Record(EV_KEY, BTN_TOUCH, 0);
    Record(EV_SYN, SYN_REPORT, 0);
  }

  // A key of the key FIFO, pressed and released (Linux key code).
  void Key(unsigned short code) {
    for (int value : {1, 0}) {
      input_event e{};
      e.type = EV_KEY;
      e.code = code;
      e.value = value;
      ASSERT_EQ(write(keys_, &e, sizeof e), ssize_t(sizeof e));
      input_event syn{};
      syn.type = EV_SYN;
      ASSERT_EQ(write(keys_, &syn, sizeof syn), ssize_t(sizeof syn));
    }
  }

  // Start-up screen, then the simulator until the map runs.
  void StartSimulator() {
    Start({});
    ASSERT_TRUE(WaitForLog("Language load file"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Tap(450, 775);  // Simulator
    ASSERT_TRUE(WaitForLog("GCE_STARTUP_SIMULATOR"));
    ASSERT_TRUE(WaitForLog("ProgramStarted=NormalOp"));
  }

  size_t Frames() {
    size_t n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tmp_.file("screen"), ec))
      if (e.path().extension() == ".png") ++n;
    return n;
  }

  zvtest::TempDir tmp_;
  std::string touch_;
  std::string keys_path_;
  bool use_keys_ = false;
  int keys_ = -1;
  int fifo_ = -1;
  pid_t pid_ = -1;
};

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
  ASSERT_TRUE(WaitForLog("Language load file"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const size_t before = Frames();
  Tap(500, 625);  // Exit
  for (int i = 0; i < 100 && Frames() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Tap(155, 428);  // Yes, in the question box
  EXPECT_EQ(Wait(), 222);
  const std::string log = Log();
  EXPECT_NE(log.find("Quick shutdown requested"), std::string::npos);
  EXPECT_NE(log.find("command not run: /sbin/poweroff"), std::string::npos);
  EXPECT_EQ(log.find("/sbin/reboot"), std::string::npos);
}

TEST_F(ProgramRun, SimulatorFliesUntilSigtermThenHandsOver) {
  Start({});
  ASSERT_TRUE(WaitForLog("Language load file"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Tap(450, 775);  // Simulator
  ASSERT_TRUE(WaitForLog("GCE_STARTUP_SIMULATOR"));
  const size_t before = Frames();
  for (int i = 0; i < 100 && Frames() <= before + 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
  ASSERT_TRUE(WaitForLog("Language load file"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  size_t frames = Frames();
  auto tapAndWait = [&](int x, int y) {
    Tap(x, y);
    for (int i = 0; i < 100 && Frames() == frames; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    frames = Frames();
  };
  tapAndWait(300, 625);  // Dual profile
  tapAndWait(500, 775);  // Close: back to the start screen
  Tap(450, 775);         // Simulator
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
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(server, 1), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  fs::create_directories(tmp_.file("data/_Configuration"));
  zvtest::WriteWholeFile(tmp_.file("data/_Configuration/DEFAULT_DEVICE.dvc"),
                         "DeviceA=\"Generic\"\r\nPort1Name=\"TCPClient\"\r\nIpAddress1=\"127.0.0.1\"\r\nIpPort1=" +
                             std::to_string(ntohs(addr.sin_port)) + "\r\n");
  Start({});
  ASSERT_TRUE(WaitForLog("Language load file"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Tap(150, 775);  // Fly
  ASSERT_TRUE(WaitForLog("GCE_STARTUP_REAL"));
  const int client = accept(server, nullptr, nullptr);
  ASSERT_GE(client, 0);
  const size_t before = Frames();
  for (int i = 0; i < 40; ++i) {
    const int s = 10 + i;
    char body[120], line[128];
    std::snprintf(body, sizeof body, "$GPRMC,1200%02d,A,4530.000,N,006%02d.%03d,E,060.0,090.0,211226,,", s, 10 + i / 20,
                  (i % 20) * 50);
    std::snprintf(line, sizeof line, "%s", body);
    NMEAAppendChecksum(line, sizeof line);
    std::string out = std::string(line) + "\r\n";
    std::snprintf(body, sizeof body, "$GPGGA,1200%02d,4530.000,N,006%02d.%03d,E,1,08,1.0,1200.0,M,48.0,M,,", s,
                  10 + i / 20, (i % 20) * 50);
    std::snprintf(line, sizeof line, "%s", body);
    NMEAAppendChecksum(line, sizeof line);
    out += std::string(line) + "\r\n";
    ASSERT_EQ(send(client, out.data(), out.size(), MSG_NOSIGNAL), ssize_t(out.size()));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_GT(Frames(), before + 1);
  ASSERT_EQ(kill(pid_, SIGTERM), 0);
  EXPECT_EQ(Wait(), 111);
  close(client);
  close(server);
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

// The share of white pixels of a screen PNG (-1 when unreadable).
double WhiteShare(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return -1;
  image.format = PNG_FORMAT_GRAY;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!ok || pixels.empty()) return -1;
  size_t white = 0;
  for (unsigned char p : pixels) white += p >= 0xC0;
  return static_cast<double>(white) / static_cast<double>(pixels.size());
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
  ASSERT_TRUE(WaitForLog("Language load file"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
  for (int i = 0; i < 100 && !map; ++i) {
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
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  size_t frames = Frames();
  Tap(595, 795);  // the menu corner at the bottom right
  for (int i = 0; i < 100 && Frames() == frames; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  frames = Frames();
  Tap(75, 399);  // button 16 of the portrait grid: Exit
  for (int i = 0; i < 100 && Frames() == frames; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  Tap(155, 428);  // Yes, in the question box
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
  ASSERT_TRUE(WaitForLog("FEEL THE THERMAL"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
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
