// The program's start-up as a pilot waits for it: the real program on the
// emulated screen, Simulator tapped on the start-up screen, timed from the
// polar's loading to the end of start-up (". ProgramStarted=NormalOp") by
// the run-time log's millisecond stamps. The data: the demo region with
// France's OpenAir airspace and generated waypoints over France and its
// neighbours, and the dense generated map set; at 1x 20,000 waypoints, one
// airspace file (1,878 airspaces) and the map set of 20,000 roads, at 10x
// ten times each. The counters split the time: loading (polar to the port
// check) and the rest (threads, first frame, end of start-up).
//
// ZV_BENCH_PROGRAM runs another build's program and ZV_BENCH_EMULATOR its
// emulator, its words separated by '|' (the e-reader's build under
// qemu-user: "qemu-arm-static|-L|build/armhf-root"); ZV_BENCH_SHARE its
// system data. ZV_BENCH_LOG=1 prints each run's log.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../tests/calc/Welt2000.h"
#include "../tests/draw/DenseMapSet.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemo = ZV_TEST_DATA_DIR "/../../data/demo";
const std::string kFrance = ZV_SHARED_DATA_DIR "/openair/openairrs__France.txt";

std::string Env(const char* name, const std::string& fallback) {
  const char* v = getenv(name);
  return v != nullptr && *v != '\0' ? v : fallback;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A data folder per scale, made once a run, removed at its end.
struct Folders {
  std::string root;
  ~Folders() {
    std::error_code error;
    if (!root.empty()) fs::remove_all(root, error);
  }
};

// The user data of the scale; empty when the demo or the airspace is absent.
std::string DataFolder(int scale) {
  static Folders folders;
  if (folders.root.empty()) {
    char name[] = "/tmp/zv-bench-startup-XXXXXX";
    if (mkdtemp(name) == nullptr) return "";
    folders.root = name;
  }
  const std::string folder = folders.root + "/data" + std::to_string(scale);
  if (fs::exists(folder + "/_Configuration/DEFAULT_PROFILE.prf")) return folder;
  if (!fs::exists(kDemo) || !fs::exists(kFrance)) return "";
  std::error_code error;
  fs::copy(kDemo, folder, fs::copy_options::recursive, error);
  if (error) return "";
  {
    const std::string france = ReadFile(kFrance);
    std::ofstream out(folder + "/_Airspaces/FRANCE.txt", std::ios::binary);
    for (int i = 0; i < scale; ++i) out << france << "\n";
  }
  // Points spread evenly over 43 to 51 N, 1 W to 8 E, named in turn.
  std::vector<zvtest::WeltPoint> points;
  const int count = 20000 * scale;
  const int side = int(std::ceil(std::sqrt(double(count))));
  for (int i = 0; i < count; ++i) {
    zvtest::WeltPoint p;
    p.id = "W" + std::to_string(i);
    p.name = "POINT " + std::to_string(i);
    p.country = "FR";
    p.lat = 43 + 8.0 * (i / side) / side;
    p.lon = -1 + 9.0 * (i % side) / side;
    p.elevation = (i * 37) % 2000;
    points.push_back(p);
  }
  zvtest::DenseMapCounts counts;
  counts.roads *= scale;
  counts.lakes *= scale;
  counts.towns *= scale;
  if (!zvtest::WriteCupFile(folder + "/_Waypoints/MANY.cup", points) ||
      !zvtest::WriteDenseMapSet(folder + "/_Maps/DENSE", counts))
    return "";
  std::ofstream profile(folder + "/_Configuration/DEFAULT_PROFILE.prf", std::ios::app | std::ios::binary);
  profile << "\r\nAdditionalWPFile=\"MANY.cup\"\r\nAdditionalAirspaceFile=\"FRANCE.txt\"\r\nMapFile=\"DENSE\"\r\n";
  // The information page of this version seen: the run starts on the map.
  const std::string share = Env("ZV_BENCH_SHARE", ZV_BUILD_DIR "/share");
  std::ofstream(folder + "/_Configuration/LASTINFO.TXT") << ReadFile(share + "/_System/CREDITS.TXT").substr(0, 4);
  return profile ? folder : "";
}

// The milliseconds stamp of the log line holding text, or -1.
long Stamp(const std::string& log, const char* text) {
  const size_t at = log.find(text);
  if (at == std::string::npos) return -1;
  const size_t open = log.rfind('[', at);
  return open == std::string::npos ? -1 : std::strtol(log.c_str() + open + 1, nullptr, 10);
}

// One start-up: the program started, Simulator tapped once the start-up
// screen is up, waited for the end of start-up. False when it did not come.
bool RunOnce(const std::string& data, double& total, double& loading) {
  const std::string run = data + "-run";
  std::error_code error;
  fs::remove_all(run, error);
  fs::create_directories(run + "/screen", error);
  if (!error) fs::copy(data, run + "/data", fs::copy_options::recursive, error);
  const std::string touch = run + "/touch";
  if (error || mkfifo(touch.c_str(), 0600) != 0) return false;
  const int fifo = open(touch.c_str(), O_RDWR | O_NONBLOCK);
  std::vector<std::string> words;
  const std::string emulator = Env("ZV_BENCH_EMULATOR", "");
  for (size_t start = 0; start < emulator.size();) {
    const size_t end = std::min(emulator.find('|', start), emulator.size());
    if (end > start) words.push_back(emulator.substr(start, end - start));
    start = end + 1;
  }
  words.push_back(Env("ZV_BENCH_PROGRAM", ZV_BUILD_DIR "/zevaro"));
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("ZEVARO_DATA", (run + "/data").c_str(), 1);
    setenv("ZEVARO_SHARE", Env("ZV_BENCH_SHARE", ZV_BUILD_DIR "/share").c_str(), 1);
    setenv("ZEVARO_SCREEN", "emulated", 1);
    setenv("ZEVARO_SCREEN_DIR", (run + "/screen").c_str(), 1);
    setenv("ZEVARO_SCREEN_PNG", "0", 1);
    setenv("ZEVARO_KEY_DEVICE", "", 1);
    setenv("ZEVARO_TOUCH_DEVICE", touch.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execvp(argv[0], argv.data());  // an emulator named without its folder is looked for on PATH
    _exit(127);
  }
  const std::string log = run + "/data/RUNTIME.log";
  const auto waitFor = [&](const char* text, int seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
      if (ReadFile(log).find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  };
  // The touch events in the layout of the program's machine: an emulated
  // 32-bit program reads a 32-bit time.
  const bool narrow = !emulator.empty();
  const auto event = [&](uint16_t type, uint16_t code, int32_t value) {
    unsigned char e[24] = {};
    const size_t at = narrow ? 8 : 16;
    std::memcpy(e + at, &type, 2);
    std::memcpy(e + at + 2, &code, 2);
    std::memcpy(e + at + 4, &value, 4);
    return write(fifo, e, at + 8) == ssize_t(at + 8);
  };
  bool ok = waitFor("Start-up screen of run mode", 60);
  if (ok) {
    // The screen's buttons take touches once it is drawn.
    std::this_thread::sleep_for(std::chrono::milliseconds(narrow ? 1500 : 500));
    const int x = 450, y = 775;  // Simulator
    ok = event(3, 0, y) && event(3, 1, 600 - x) && event(0, 0, 0) && event(1, 330, 1) && event(0, 0, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ok = ok && event(1, 330, 0) && event(0, 0, 0) && waitFor("ProgramStarted=NormalOp", 120);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(fifo);
  const std::string text = ReadFile(log);
  const long polar = Stamp(text, "Loading polar file"), ports = Stamp(text, "ComCheck Init"),
             done = Stamp(text, "ProgramStarted=NormalOp");
  if (getenv("ZV_BENCH_LOG") != nullptr) std::fprintf(stderr, "%s\n", text.c_str());
  fs::remove_all(run, error);
  if (!ok || text.find("GCE_STARTUP_SIMULATOR") == std::string::npos || polar < 0 || ports < 0 || done < 0)
    return false;
  total = double(done - polar);
  loading = double(ports - polar);
  return true;
}

// Argument: the scale of the data (1 or 10).
void BM_Startup(benchmark::State& state) {
  const std::string data = DataFolder(int(state.range(0)));
  if (data.empty()) {
    state.SkipWithError("demo region or shared data absent");
    return;
  }
  double loading = 0, rest = 0;
  for (auto _ : state) {
    double total = 0, load = 0;
    if (!RunOnce(data, total, load)) {
      state.SkipWithError("the program did not reach the map in the simulator");
      return;
    }
    state.SetIterationTime(total / 1000);
    loading += load;
    rest += total - load;
  }
  const double runs = double(state.iterations());
  state.counters["loading_ms"] = loading / runs;
  state.counters["threads_first_frame_ms"] = rest / runs;
}
BENCHMARK(BM_Startup)->ArgName("scale")->Arg(1)->Arg(10)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
