// Loading a 20,000-waypoint CUP file built from the WELT2000 list: time, and
// the memory the load adds at its peak. Argument 1 writes the file in the
// newer layout, whose lines are kept for writing back.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/Globals.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

constexpr int kWaypoints = 20000;

// A memory figure of the process from /proc/self/status, kB.
long StatusKB(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
  }
  return 0;
}

// Resets the peak to the current size, so the next peak is the load's.
void ResetPeakRss() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// WELT2000 lines: id, name, elevation in metres before the position
// NDDMMSS EDDDMMSS, country after it.
std::string BuildCupFile(const std::string& dir, bool newer) {
  const std::string welt = std::string(ZV_SHARED_DATA_DIR) + "/waypoints/aerofiles__WELT2000.TXT";
  std::ifstream in(welt);
  if (!in) return {};
  std::filesystem::create_directories(dir + "/_Waypoints");
  const std::string name = "welt20000.cup";
  std::ofstream out(dir + "/_Waypoints/" + name, std::ios::binary);
  out << (newer ? "name,code,country,lat,lon,elev,style,rwdir,rwlen,rwwidth,freq,desc,userdata,pics\r\n" : CUP_HEADER);
  const std::regex position("([ 0-9-]{4})([NS])(\\d{2})(\\d{2})(\\d{2})([EW])(\\d{3})(\\d{2})(\\d{2})([A-Z]{2})");
  std::string line;
  int n = 0;
  while (n < kWaypoints && std::getline(in, line)) {
    if (line.empty() || line[0] == '$' || line.size() < 40) continue;
    std::smatch m;
    if (!std::regex_search(line, m, position)) continue;
    std::string wpName = line.substr(7, 16);
    while (!wpName.empty() && wpName.back() == ' ') wpName.pop_back();
    const double lat = std::stoi(m[3]) + (std::stoi(m[4]) + std::stoi(m[5]) / 60.0) / 60.0;
    const double lon = std::stoi(m[7]) + (std::stoi(m[8]) + std::stoi(m[9]) / 60.0) / 60.0;
    char la[16], lo[16];
    LatitudeToCUPString(m[2] == "S" ? -lat : lat, la);
    LongitudeToCUPString(m[6] == "W" ? -lon : lon, lo);
    char row[256];
    std::snprintf(row, sizeof(row), "\"%s\",\"%s\",%s,%s,%s,%dm,%d,,,%s,\"%s\"%s\r\n", wpName.c_str(),
                  line.substr(0, 6).c_str(), m[10].str().c_str(), la, lo, std::atoi(m[1].str().c_str()),
                  line.find('#') != std::string::npos ? 5 : 1, newer ? "," : "", line.substr(0, 23).c_str(),
                  newer ? ",,\"photo.jpg\"" : "");
    out << row;
    ++n;
  }
  return n == kWaypoints ? name : std::string();
}

void BM_LoadCup20000(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() / "zvbench-waypoints").string();
  std::filesystem::remove_all(dir);
  const bool newer = state.range(0) != 0;
  const std::string file = BuildCupFile(dir, newer);
  if (file.empty()) {
    state.SkipWithError("WELT2000 list absent or too short");
    return;
  }
  setenv("ZEVARO_DATA", dir.c_str(), 1);
  std::strcpy(szWaypointFile, file.c_str());
  WaypointsOutOfRange = 1;
  // The first load's peak (the benchmark runs this function more than once):
  // later loads reuse the memory the allocator kept.
  static long peakGrowths[2] = {-1, -1};
  long& peakGrowth = peakGrowths[newer ? 1 : 0];
  if (peakGrowth < 0) {
    CloseWayPoints();
    ResetPeakRss();
    const long before = StatusKB("VmRSS:");
    ReadWayPoints();
    peakGrowth = StatusKB("VmHWM:") - before;
  }
  for (auto _ : state) {
    state.PauseTiming();
    CloseWayPoints();
    state.ResumeTiming();
    ReadWayPoints();
  }
  state.counters["waypoints"] = static_cast<double>(WayPointList.size() - NUMRESWP);
  state.counters["peak_rss_growth_kB"] = static_cast<double>(peakGrowth);
  state.counters["list_kB"] =
      static_cast<double>(WayPointList.capacity() * sizeof(WAYPOINT) + WayPointCalc.capacity() * sizeof(WAYPOINT_CALCULATED)) /
      1024;
  state.SetItemsProcessed(state.iterations() * kWaypoints);
  CloseWayPoints();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadCup20000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
