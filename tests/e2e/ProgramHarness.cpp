/*
 * Runs the built program as a child process and drives it from outside, with touch and key records
 * written to FIFOs and NMEA text sent over a loopback socket. What the child does is read back
 * from its run-time log, the PNG frames in its screen folder and its exit status, mostly by
 * polling with a bound. SetUp makes the folders and FIFOs that Start hands over through the
 * environment, so files a test adds for the program belong between the two. The log offset and the
 * fix counters run on through a whole test, as Start does not reset them.
 */
#include "ProgramHarness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include <linux/input.h>
#undef KEY_UP
#undef KEY_DOWN

#include <png.h>

#include "comm/NMEAChecksum.h"

namespace zvtest {

namespace fs = std::filesystem;

std::string ProgramPath() { return (fs::path(ZV_SYSTEM_DATA_DIR).parent_path() / "zevaro").string(); }

std::string PackageProgram() {
  const char* program = getenv("ZV_PACKAGE_PROGRAM");
  return program != nullptr ? program : "";
}

bool ReadGreyPng(const std::string& path, std::vector<unsigned char>* pixels, unsigned* width, unsigned* height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // A file that cannot be opened leaves pixels, width and height as the caller set them.
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  // The format must be set before this line, as the size is worked out from it: one byte per pixel
  // in grey, so 600x800 takes 480,000 bytes.
  pixels->assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, pixels->data(), 0, nullptr) != 0;
  *width = image.width;
  *height = image.height;
  png_image_free(&image);
  return ok && !pixels->empty();
}

double WhiteShare(const std::string& path) {
  std::vector<unsigned char> pixels;
  unsigned w = 0, h = 0;
  if (!ReadGreyPng(path, &pixels, &w, &h)) return -1;
  size_t white = 0;
  // Light greys count as white too, from 192 of 255 upwards.
  for (unsigned char p : pixels) white += p >= 0xC0;
  return static_cast<double>(white) / static_cast<double>(pixels.size());
}

double DifferentShare(const std::string& a, const std::string& b) {
  std::vector<unsigned char> pa, pb;
  unsigned wa = 0, ha = 0, wb = 0, hb = 0;
  if (!ReadGreyPng(a, &pa, &wa, &ha) || !ReadGreyPng(b, &pb, &wb, &hb) || wa != wb || ha != hb) return -1;
  size_t different = 0;
  // The limit itself still counts as equal: 100 against 164 is the same, 100 against 165 differs.
  // One index means the same pixel in both only because the sizes were compared above.
  for (size_t i = 0; i < pa.size(); ++i) different += std::abs(int(pa[i]) - int(pb[i])) > 64;
  return static_cast<double>(different) / static_cast<double>(pa.size());
}

std::string NmeaLine(const std::string& body) {
  char line[256];
  std::snprintf(line, sizeof line, "$%s", body.c_str());
  if (!NMEAAppendChecksum(line, sizeof line)) return {};
  return std::string(line) + "\r\n";
}

void ProgramHarness::SetUp() {
  // TearDown runs after a skip too; pid_ and the descriptors are still -1 then, and it passes over
  // them.
  if (!fs::exists(ProgramPath())) GTEST_SKIP() << "program not built";
  fs::create_directories(tmp_.file("data/_Configuration"));
  // The information page of a new version was seen: the runs start on the map.
  zvtest::MarkInformationSeen(tmp_.file("data"));
  touch_ = tmp_.file("touch");
  ASSERT_EQ(mkfifo(touch_.c_str(), 0600), 0);
  // Held open for writing so the program never reads an end.
  fifo_ = open(touch_.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fifo_, 0);
  keys_path_ = tmp_.file("keys");
  ASSERT_EQ(mkfifo(keys_path_.c_str(), 0600), 0);
  // Opening a FIFO for reading and writing succeeds on Linux with no other end open, where a
  // non-blocking write-only open would fail. It is made even for tests that leave use_keys_ false.
  keys_ = open(keys_path_.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(keys_, 0);
}

void ProgramHarness::TearDown() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    // Killed and reaped before the log is read below, so the child adds nothing more to it.
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {fifo_, keys_, client_, server_})
    if (fd >= 0) close(fd);
  // What the program last did, for a failure seen only in CI's output.
  if (HasFailure()) {
    const std::string log = Log();
    size_t from = log.size();
    // Walks back to the 31st newline from the end. As the last one closes the last line, a log
    // ending in a newline prints 30 lines after an empty one; a shorter log is printed whole.
    for (int lines = 0; from > 0 && lines < 31; --from) lines += log[from - 1] == '\n';
    std::printf("The run-time log's last lines:\n%s\n", log.c_str() + from);
  }
}

void ProgramHarness::Start(const std::vector<std::string>& args, const std::string& name) {
  pid_ = fork();
  ASSERT_GE(pid_, 0);
  // The environment is changed in the child alone, so the test process keeps its own for the next
  // test.
  if (pid_ == 0) {
    setenv("ZEVARO_DATA", tmp_.file("data").c_str(), 1);
    const std::string package = PackageProgram();
    if (package.empty()) setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR, 1);
    else unsetenv("ZEVARO_SHARE");
    setenv("ZEVARO_SCREEN", "emulated", 1);
    setenv("ZEVARO_SCREEN_DIR", tmp_.file("screen").c_str(), 1);
    setenv("ZEVARO_KEY_DEVICE", use_keys_ ? keys_path_.c_str() : "", 1);
    setenv("ZEVARO_TOUCH_DEVICE", touch_.c_str(), 1);
    setenv("ZEVARO_SIM_SPEED", "40", 1);
    setenv("ZEVARO_SIM_TURN", "3", 1);
    // Each fix the calculation thread takes is logged: the feeds wait on it.
    setenv("ZEVARO_FIX_LOG", "1", 1);
    std::vector<std::string> words = TargetCommand(ProgramPath());
    if (!package.empty()) words = {words.front(), package};  // the emulator, without the build's root
    // The program must still be the last word here, so this comes before the arguments are
    // appended. Only the file name changes: /x/zevaro with the name PowerOff becomes /x/PowerOff.
    if (!name.empty()) words.back() = (fs::path(words.back()).parent_path() / name).string();
    for (const std::string& a : args) words.push_back(a);
    std::vector<char*> argv;
    // These pointers lead into the strings of words, which must not grow or change from here to
    // execv.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and stream buffers copied
    // from the test process, and Wait then returns 127.
    _exit(127);
  }
}

int ProgramHarness::Wait() {
  int status = 0;
  for (int i = 0; i < 1200; ++i) {
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The process is reaped and its number may be reused, so TearDown must not signal it.
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // pid_ stays set, so TearDown still kills the program.
  return -1001;
}

std::string ProgramHarness::Log() { return ReadWholeFile(tmp_.file("data/RUNTIME.log")); }

bool ProgramHarness::WaitForLog(const char* text) {
  for (int i = 0; i < 1200; ++i) {
    // The whole log is searched each time, so a text logged before the call is found at once; this
    // cannot wait for a second occurrence.
    if (Log().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool ProgramHarness::WaitForStartScreen(int mode, size_t nth) {
  const std::string line = ". Start-up screen of run mode " + std::to_string(mode);
  for (int i = 0; i < 1200; ++i) {
    const std::string log = Log();
    size_t n = 0;
    // A match followed by a digit belongs to a longer mode number, as 1 within 10, and is not
    // counted. When the log ends right after the match, the character looked at is the mode's own
    // last digit, so the line counts only once more of it is written.
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
      n += !std::isdigit(static_cast<unsigned char>(log[std::min(at + line.size(), log.size() - 1)]));
    // The form drawn and resting: its loop takes taps (not those before it).
    if (n >= nth) return !SettledScreen().empty();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool ProgramHarness::WaitForFixesTaken(unsigned n) {
  static constexpr char kTaken[] = ". Fix ";
  // The limit is on the time without progress: each new fix restarts it, so a long run of fixes
  // may take longer in all.
  const auto guard = std::chrono::seconds(120);
  auto since = std::chrono::steady_clock::now();
  while (fixes_taken_ < n) {
    // Only the lines added since the last look, and only whole ones.
    std::ifstream in(tmp_.file("data/RUNTIME.log"), std::ios::binary);
    in.seekg(std::streamoff(log_read_));
    std::string added((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = added.rfind('\n');
    if (end != std::string::npos) {
      // Moves past the last newline only; a line still being written is read again next time. With
      // log_read_ at 1000 and the last newline at 59 of 80 added bytes, it becomes 1060 and 20
      // bytes are left.
      log_read_ += end + 1;
      for (size_t at = added.find(kTaken); at != std::string::npos && at < end; at = added.find(kTaken, at + 1)) {
        unsigned k = 0;
        if (std::sscanf(added.c_str() + at, ". Fix %u taken", &k) == 1 && k > fixes_taken_) {
          fixes_taken_ = k;
          since = std::chrono::steady_clock::now();
        }
      }
    }
    if (fixes_taken_ >= n) break;
    if (std::chrono::steady_clock::now() - since > guard) return false;
    // A short sleep, since SendFix comes through here for every fix.
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

bool ProgramHarness::SendFix(const std::string& fix) {
  // The text counts as one fix even when it holds both an RMC and a GGA sentence. A failed send
  // leaves fixes_sent_ as it was.
  return Send(fix) && WaitForFixesTaken(++fixes_sent_);
}

void ProgramHarness::Record(unsigned short type, unsigned short code, int value) {
  input_event e{};
  e.type = type;
  e.code = code;
  e.value = value;
  // The FIFO is non-blocking, so a full one fails here instead of hanging the test. The assertion
  // leaves only Record; Tap and Hold go on with their next records.
  ASSERT_EQ(write(fifo_, &e, sizeof e), ssize_t(sizeof e));
}

// The panel's frame has the axes swapped and x mirrored.
void ProgramHarness::Tap(int x, int y) {
  // A tap at (150, 775) is sent as ABS_X 775 and ABS_Y 450.
  Record(EV_ABS, ABS_X, y);
  Record(EV_ABS, ABS_Y, 600 - x);
  // Closes the position as a report of its own, so it is known before the touch begins.
  Record(EV_SYN, SYN_REPORT, 0);
  Record(EV_KEY, BTN_TOUCH, 1);
  Record(EV_SYN, SYN_REPORT, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Record(EV_KEY, BTN_TOUCH, 0);
  Record(EV_SYN, SYN_REPORT, 0);
}

// The records are those of Tap with a chosen time between press and release; the call returns only
// after the release.
void ProgramHarness::Hold(int x, int y, int ms) {
  Record(EV_ABS, ABS_X, y);
  Record(EV_ABS, ABS_Y, 600 - x);
  Record(EV_SYN, SYN_REPORT, 0);
  Record(EV_KEY, BTN_TOUCH, 1);
  Record(EV_SYN, SYN_REPORT, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  Record(EV_KEY, BTN_TOUCH, 0);
  Record(EV_SYN, SYN_REPORT, 0);
}

// The program reads these only if use_keys_ was set before Start. Press (1) and release (0) each
// end with their own report.
void ProgramHarness::Key(unsigned short code) {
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

void ProgramHarness::ExitOnTheStartScreen() {
  Tap(500, 625);  // Exit
  // The question box drawn and resting over the start screen.
  const size_t before = Frames();
  for (int i = 0; i < 1200 && Frames() == before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  SettledScreen();
  Tap(155, 428);  // Yes, in the question box
}

void ProgramHarness::SendFixes(int count) {
  for (int i = 0; i < count; ++i) {
    // Seconds run from 10, so a count above 50 would pass 59. Each call starts again at the same
    // time, while SendFix needs a new one.
    const int s = 10 + i;
    char rmc[120], gga[120];
    // The longitude grows by 0.050 minutes a fix and carries after 20: fix 25 has 11 minutes and 5
    // * 50 thousandths, 00611.250.
    std::snprintf(rmc, sizeof rmc, "GPRMC,1200%02d,A,4530.000,N,006%02d.%03d,E,060.0,090.0,211226,,", s, 10 + i / 20,
                  (i % 20) * 50);
    // Same time and position as the RMC, so the two describe one fix.
    std::snprintf(gga, sizeof gga, "GPGGA,1200%02d,4530.000,N,006%02d.%03d,E,1,08,1.0,1200.0,M,48.0,M,,", s,
                  10 + i / 20, (i % 20) * 50);
    ASSERT_TRUE(SendFix(NmeaLine(rmc) + NmeaLine(gga))) << "fix " << i << " not taken";
  }
}

void ProgramHarness::TapAndWait(int x, int y, int settleMs) {
  // Counted before the tap, so a frame drawn while the finger is still down is noticed as well.
  const size_t frames = Frames();
  Tap(x, y);
  // Gives up after about a minute without reporting it; the caller's next check has to show that
  // nothing was drawn.
  for (int i = 0; i < 1200 && Frames() == frames; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
}

std::string ProgramHarness::SettledScreen() {
  std::string newest;
  uintmax_t size = 0;
  for (int i = 0; i < 240; ++i) {
    std::string now;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tmp_.file("screen"), ec))
      if (e.path().extension() == ".png" && e.path().string() > now) now = e.path().string();
    const uintmax_t bytes = now.empty() ? 0 : fs::file_size(now, ec);
    // Settled means two looks 250 ms apart found the same newest name and the same size above
    // zero, so a frame still growing is not returned. Newest is by name, which needs names that
    // sort in drawing order.
    if (!now.empty() && now == newest && bytes == size && bytes > 0) return now;
    newest = now;
    size = bytes;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  return "";
}

void ProgramHarness::StartSimulator() {
  Start({});
  // A failed assertion here returns to the test without ending it.
  ASSERT_TRUE(WaitForStartScreen());
  Tap(450, 775);  // Simulator
  ASSERT_TRUE(WaitForLog("GCE_STARTUP_SIMULATOR"));
  ASSERT_TRUE(WaitForLog("ProgramStarted=NormalOp"));
}

void ProgramHarness::StartFlying() {
  Start({});
  ASSERT_TRUE(WaitForStartScreen());
  Tap(150, 775);  // Fly
  ASSERT_TRUE(WaitForLog("GCE_STARTUP_REAL"));
}

void ProgramHarness::ListenForDevice() {
  // Call this before Start, so that the device profile and the listening socket are there when the
  // program looks for them.
  server_ = zvtest::GenericDeviceOnLoopback(tmp_.file("data"));
  ASSERT_GE(server_, 0);
}

int ProgramHarness::AcceptDevice() {
  // Sets no time limit of its own on the wait for a connection.
  client_ = accept(server_, nullptr, nullptr);
  return client_;
}

bool ProgramHarness::Send(const std::string& text) {
  // MSG_NOSIGNAL turns a connection closed by the program into a false result; SIGPIPE would end
  // the whole test process.
  return send(client_, text.data(), text.size(), MSG_NOSIGNAL) == ssize_t(text.size());
}

size_t ProgramHarness::Frames() {
  size_t n = 0;
  std::error_code ec;
  // With the error code, a screen folder not yet made counts as no frames instead of throwing.
  for (const auto& e : fs::directory_iterator(tmp_.file("screen"), ec))
    if (e.path().extension() == ".png") ++n;
  return n;
}

std::string ProgramHarness::NewestWholeFrame() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(tmp_.file("screen"), ec))
    if (e.path().extension() == ".png") names.push_back(e.path().string());
  if (names.size() < 2) return {};
  std::sort(names.begin(), names.end());
  return names[names.size() - 2];  // the newest may still be written
}

bool ProgramHarness::WaitForNoMessage() {
  for (int i = 0; i < 1200; ++i) {
    // The messages of the run-time log not yet over nor acknowledged.
    std::vector<std::pair<int, std::string>> open;
    // The list is rebuilt from the whole log at each look, so nothing carries over between polls.
    std::istringstream log(Log());
    for (std::string line; std::getline(log, line);) {
      size_t at;
      int type = 0;
      char text[256] = "";
      if ((at = line.find(". Message (")) != std::string::npos &&
          std::sscanf(line.c_str() + at, ". Message (%*u ms, type %d): %255[^\r\n]", &type, text) >= 1) {
        open.emplace_back(type, text);
      } else if ((at = line.find(". Message over, type ")) != std::string::npos &&
                 std::sscanf(line.c_str() + at, ". Message over, type %d: %255[^\r\n]", &type, text) >= 1) {
        const auto it = std::find(open.begin(), open.end(), std::pair<int, std::string>(type, text));
        // Takes out one entry only: the same message shown twice needs two endings.
        if (it != open.end()) open.erase(it);
      } else if ((at = line.find(". Messages acknowledged (type ")) != std::string::npos &&
                 std::sscanf(line.c_str() + at, ". Messages acknowledged (type %d)", &type) == 1) {
        // Type 0 acknowledges messages of all types, another number only its own.
        std::erase_if(open, [type](const auto& m) { return type == 0 || m.first == type; });
      }
    }
    if (open.empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

void ProgramHarness::ExitThroughTheMenu() {
  // A status message up takes the tap (it is acknowledged by it): the
  // take-off's, or a port reset's.
  EXPECT_TRUE(WaitForNoMessage()) << "a status message stays up";
  TapAndWait(595, 795, 700);  // the menu corner at the bottom right
  TapAndWait(75, 399, 500);   // button 16 of the portrait grid: Exit
  // A plain tap, as the program ends on it and may draw no further frame; the caller goes on to
  // Wait.
  Tap(155, 428);              // Yes, in the question box
}

}  // namespace zvtest
