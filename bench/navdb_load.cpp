// Loading the navigation data at the sizes pilots load, plain and from a
// zip archive: waypoints (1,000 to 100,000), OpenAir airspaces (France, and
// France ten times over: 16,460 airspaces, a continent), the per-airspace
// settings of both, and the airfield details of 20,000 waypoints. The read
// calls a load makes are counted ("reads", from /proc/self/io).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/GlobalsState.h"
#include "core/ProfileDefaults.h"
#include "core/Settings.h"
#include "lib/ZipFile.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/waypoints/AirfieldDetails.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "support/ZipArchive.h"

namespace {

const std::string kData = ZV_SHARED_DATA_DIR;

// The data folder of the run, made once.
const std::string& DataFolder() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zvbench-load-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return std::string();
    setenv("ZEVARO_DATA", tmpl.c_str(), 1);
    Globals_Init();
    ZVSetFactorySettings();
    std::filesystem::create_directories(tmpl + "/_Waypoints");
    std::filesystem::create_directories(tmpl + "/_Airspaces");
    std::atexit([] { std::filesystem::remove_all(DataFolder()); });
    return tmpl;
  }();
  return dir;
}

// Writes content as folder/name and as name inside folder/pack.zip; the
// file name to open for each (zipped: "pack/name").
void WriteBoth(const std::string& folder, const std::string& name, const std::string& content) {
  std::ofstream(folder + "/" + name, std::ios::binary) << content;
  std::ofstream(folder + "/pack.zip", std::ios::binary) << zvtest::ZipArchive({{name, content}});
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

long ReadCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value) {
    if (key == "syscr:") return value;
  }
  return 0;
}

// n waypoints of a CUP file, on a grid over the Alps, airfields among them.
std::string CupWaypoints(int n) {
  std::string cup = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
  for (int i = 0; i < n; ++i) {
    char row[200];
    std::snprintf(row, sizeof row, "\"Point %06d\",\"P%05d\",DE,%02d%02d.%03dN,%03d%02d.%03dE,%dm,%d,,,,\"waypoint %d\"\r\n", i,
                  i % 100000, 44 + i % 8, (i / 8) % 60, i % 1000, 5 + (i / 480) % 10, (i / 7) % 60, (i * 7) % 1000,
                  200 + i % 2000, i % 10 == 0 ? 5 : 1, i);
    cup += row;
  }
  return cup;
}

// France's OpenAir file, copies times over with the copies' names told
// apart (so each is an airspace of its own); CR line ends when cr.
std::string FranceTimes(int copies, bool cr) {
  const std::string france = ReadFile(kData + "/openair/openairrs__France.txt");
  if (france.empty()) return {};
  std::string out;
  for (int k = 0; k < copies; ++k) {
    std::istringstream in(france);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (k > 0 && line.rfind("AN ", 0) == 0) line += " " + std::to_string(k);
      out += line + (cr ? "\r" : "\r\n");
    }
  }
  return out;
}

// Arguments: waypoints; 0 plain, 1 zipped; 1 for a first load, whose lists
// grow from nothing as at start-up (0: a reload into the lists' room).
void BM_LoadWaypoints(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool zipped = state.range(1) != 0;
  const bool first = state.range(2) != 0;
  const std::string folder = DataFolder() + "/_Waypoints";
  WriteBoth(folder, "wp.cup", CupWaypoints(n));
  std::strcpy(szWaypointFile, zipped ? "pack/wp.cup" : "wp.cup");
  szAdditionalWaypointFile[0] = '\0';
  WaypointsOutOfRange = 1;
  long calls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CloseWayPoints();
    if (first) {
      std::vector<WAYPOINT>().swap(WayPointList);
      std::vector<WAYPOINT_CALCULATED>().swap(WayPointCalc);
    }
    const long before = ReadCalls();
    state.ResumeTiming();
    ReadWayPoints();
    calls = ReadCalls() - before;
  }
  state.counters["waypoints"] = static_cast<double>(WayPointList.size() - NUMRESWP);
  state.counters["reads"] = static_cast<double>(calls);
  if (WayPointList.size() - NUMRESWP != static_cast<size_t>(n)) state.SkipWithError("waypoints lost");
  CloseWayPoints();
}
BENCHMARK(BM_LoadWaypoints)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}, {0, 1}})
    ->ArgNames({"waypoints", "zipped", "first"})
    ->Unit(benchmark::kMillisecond);

// The airspace file setting's file, through the manager's own load.
void LoadAirspaces(const char* name) {
  std::strcpy(szAirspaceFile, name);
  szAdditionalAirspaceFile[0] = '\0';
  AspPermanentChanged = 0;
  CAirspaceManager::Instance().ReadAirspaces();
}

// Writes France copies times over as asp.txt, plain and zipped, and
// empties the manager; its size, or 0 (the benchmark skipped) without
// France's file.
size_t PrepareAirspaces(benchmark::State& state, int copies, bool cr) {
  const std::string content = FranceTimes(copies, cr);
  if (content.empty()) {
    state.SkipWithError("France's OpenAir file absent");
    return 0;
  }
  WriteBoth(DataFolder() + "/_Airspaces", "asp.txt", content);
  CAirspaceManager::Instance().CloseAirspaces();
  return content.size();
}

// Arguments: copies of France, zipped, CR line ends.
void BM_LoadOpenAir(benchmark::State& state) {
  const bool zipped = state.range(1) != 0;
  const size_t size = PrepareAirspaces(state, static_cast<int>(state.range(0)), state.range(2) != 0);
  if (size == 0) return;
  CAirspaceManager& mgr = CAirspaceManager::Instance();
  long calls = 0;
  for (auto _ : state) {
    const long before = ReadCalls();
    LoadAirspaces(zipped ? "pack/asp.txt" : "asp.txt");
    calls = ReadCalls() - before;
    state.PauseTiming();
    state.counters["airspaces"] = static_cast<double>(mgr.NumberofAirspaces());
    if (mgr.NumberofAirspaces() == 0) state.SkipWithError("no airspace loaded");
    mgr.CloseAirspaces();
    state.ResumeTiming();
  }
  state.counters["reads"] = static_cast<double>(calls);
  state.counters["MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(BM_LoadOpenAir)
    ->Args({1, 0, 0})
    ->Args({1, 1, 0})
    ->Args({1, 0, 1})
    ->Args({1, 1, 1})
    ->Args({10, 0, 0})
    ->Args({10, 1, 0})
    ->ArgNames({"france", "zipped", "cr"})
    ->Unit(benchmark::kMillisecond);

// The settings of every airspace, saved once and loaded again.
void BM_LoadAirspaceSettings(benchmark::State& state) {
  if (PrepareAirspaces(state, static_cast<int>(state.range(0)), false) == 0) return;
  CAirspaceManager& mgr = CAirspaceManager::Instance();
  LoadAirspaces("asp.txt");
  mgr.SaveSettings();
  for (auto _ : state) mgr.LoadSettings();
  state.counters["airspaces"] = static_cast<double>(mgr.NumberofAirspaces());
  mgr.CloseAirspaces();
}
BENCHMARK(BM_LoadAirspaceSettings)->Arg(1)->Arg(3)->Arg(10)->ArgName("france")->Unit(benchmark::kMillisecond);

// Sections for every twentieth of n waypoints, under the names' several
// spellings.
void BM_LoadAirfieldDetails(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string folder = DataFolder() + "/_Waypoints";
  WriteBoth(folder, "wp.cup", CupWaypoints(n));
  std::string details;
  for (int i = 0; i < n; i += 20) {
    char section[64];
    std::snprintf(section, sizeof section, i % 40 ? "[point %06d]\r\n" : "[POINT %06d=PREF]\r\n", i);
    details += std::string(section) + "Circuit left, 123.450\r\nFee 10 EUR\r\n\r\n";
  }
  WriteBoth(folder, "details.txt", details);
  std::strcpy(szWaypointFile, "wp.cup");
  szAdditionalWaypointFile[0] = '\0';
  std::strcpy(szAirfieldFile, "details.txt");
  WaypointsOutOfRange = 1;
  CloseWayPoints();
  ReadWayPoints();
  for (auto _ : state) ReadAirfieldFile();
  state.counters["sections"] = n / 20;
  szAirfieldFile[0] = '\0';
  CloseWayPoints();
}
BENCHMARK(BM_LoadAirfieldDetails)->Arg(2000)->Arg(20000)->ArgName("waypoints")->Unit(benchmark::kMillisecond);

}  // namespace
