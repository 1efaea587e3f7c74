// The map's long press with nothing near (the search widens to 160 km over
// every waypoint, then says so) and one key of the keyboard's waypoint-name
// help, over the waypoints of the WELT2000 list (about 57,000).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/Globals.h"
#include "draw/MapWindow.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "ui/dlgTextEntry.h"

namespace {

// WELT2000 lines: id, name, elevation before the position NDDMMSS EDDDMMSS;
// a '#' marks an airfield.
int LoadWelt2000() {
  std::ifstream in(std::string(ZV_SHARED_DATA_DIR) + "/waypoints/aerofiles__WELT2000.TXT");
  if (!in) return 0;
  CloseWayPoints();
  AddReservedWaypoints();
  const std::regex position("([NS])(\\d{2})(\\d{2})(\\d{2})([EW])(\\d{3})(\\d{2})(\\d{2})");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '$' || line.size() < 40) continue;
    std::smatch m;
    if (!std::regex_search(line, m, position)) continue;
    WAYPOINT wp{};
    std::string name = line.substr(7, 16);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    std::snprintf(wp.Name, sizeof(wp.Name), "%s", name.c_str());
    const double lat = std::stoi(m[2]) + (std::stoi(m[3]) + std::stoi(m[4]) / 60.0) / 60.0;
    const double lon = std::stoi(m[6]) + (std::stoi(m[7]) + std::stoi(m[8]) / 60.0) / 60.0;
    wp.Latitude = m[1] == "S" ? -lat : lat;
    wp.Longitude = m[5] == "W" ? -lon : lon;
    WAYPOINT_CALCULATED calc{};
    calc.WpType = line.find('#') != std::string::npos ? short(WPT_AIRPORT) : short(WPT_TURNPOINT);
    WayPointList.push_back(wp);
    WayPointCalc.push_back(calc);
  }
  return int(WayPointList.size()) - NUMRESWP;
}

struct Setup {
  Setup() {
    const std::string dir = (std::filesystem::temp_directory_path() / "zvbench-mapinput").string();
    std::filesystem::create_directories(dir);
    setenv("ZEVARO_DATA", (dir + "/").c_str(), 1);
    count = LoadWelt2000();
  }
  int count = 0;
};

Setup& Data() {
  static Setup setup;
  return setup;
}

void BM_LongPressNothingWithin160km(benchmark::State& state) {
  if (Data().count == 0) {
    state.SkipWithError("WELT2000 not found");
    return;
  }
  // The Southern Ocean: no waypoint within 160 km.
  for (auto _ : state) MapWindow::Event_NearestWaypointDetails(-150.0, -60.0);
  state.counters["waypoints"] = Data().count;
}
BENCHMARK(BM_LongPressNothingWithin160km)->Unit(benchmark::kMillisecond);

void BM_NameSearchKey(benchmark::State& state) {
  if (Data().count == 0) {
    state.SkipWithError("WELT2000 not found");
    return;
  }
  int found = 0;
  for (auto _ : state) {
    const WaypointNameSearch r = SearchWaypointNames("BER");
    found = r.count;
    benchmark::DoNotOptimize(r);
  }
  state.counters["matches"] = found;
}
BENCHMARK(BM_NameSearchKey)->Unit(benchmark::kMillisecond);

}  // namespace
