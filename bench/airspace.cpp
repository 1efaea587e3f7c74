// Load times of real airspace files, the time of one warning pass with all
// of them loaded, of the border distances of every airspace (the warning
// pass's work for each airspace near the flight) and of the far-visibility
// scan of a map 200 km across.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/ProfileDefaults.h"
#include "lib/ZipFile.h"
#include "navdb/airspace/AirspaceManager.h"

namespace {

const std::string kData = ZV_SHARED_DATA_DIR;

// Runs and logs go to a folder of their own.
void UseTemporaryDataFolder() {
  static std::string dir;
  if (!dir.empty()) return;
  std::string tmpl = (std::filesystem::temp_directory_path() / "zvbench-XXXXXX").string();
  if (mkdtemp(tmpl.data())) dir = tmpl;
  setenv("ZEVARO_DATA", dir.c_str(), 1);
  Globals_Init();
  ZVSetFactorySettings();
}

bool LoadOpenAir(const std::string& path) {
  ZZIP_FILE* fp = openzip(path.c_str(), "rt");
  if (!fp) return false;
  CAirspaceManager::Instance().FillAirspacesFromOpenAir(fp);
  ZipClose(fp);
  return true;
}

bool LoadAllOpenAIP() {
  for (const auto& entry : std::filesystem::directory_iterator(kData + "/openaip")) {
    ZZIP_FILE* fp = openzip(entry.path().c_str(), "rb");
    if (!fp) return false;
    CAirspaceManager::Instance().FillAirspacesFromOpenAIP(fp);
    ZipClose(fp);
  }
  return true;
}

// France (OpenAir) and the nine OpenAIP files, alone in the manager; false
// (the benchmark skipped) without the shared data.
bool LoadFranceAndOpenAIP(benchmark::State& state) {
  UseTemporaryDataFolder();
  CAirspaceManager::Instance().CloseAirspaces();
  if (!std::filesystem::exists(kData + "/openaip") || !LoadOpenAir(kData + "/openair/openairrs__France.txt") ||
      !LoadAllOpenAIP()) {
    state.SkipWithError("shared data absent");
    return false;
  }
  return true;
}

void BM_LoadFranceOpenAir(benchmark::State& state) {
  UseTemporaryDataFolder();
  const std::string path = kData + "/openair/openairrs__France.txt";
  for (auto _ : state) {
    if (!LoadOpenAir(path)) {
      state.SkipWithError("shared data absent");
      return;
    }
    state.PauseTiming();
    CAirspaceManager::Instance().CloseAirspaces();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadFranceOpenAir)->Unit(benchmark::kMillisecond);

void BM_LoadNineOpenAIP(benchmark::State& state) {
  UseTemporaryDataFolder();
  for (auto _ : state) {
    if (!std::filesystem::exists(kData + "/openaip") || !LoadAllOpenAIP()) {
      state.SkipWithError("shared data absent");
      return;
    }
    state.PauseTiming();
    CAirspaceManager::Instance().CloseAirspaces();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadNineOpenAIP)->Unit(benchmark::kMillisecond);

// Both steps of one pass over France (OpenAir) and the nine OpenAIP files,
// with the glider over Paris and every airspace in the map's list.
void BM_WarningPassAllLoaded(benchmark::State& state) {
  CAirspaceManager& mgr = CAirspaceManager::Instance();
  if (!LoadFranceAndOpenAIP(state)) return;
  mgr.SetFarVisible({-180, -90, 180, 90});
  NMEA_INFO basic;
  basic.Latitude = 48.85;
  basic.Longitude = 2.35;
  basic.Altitude = 1500;
  basic.Speed = 30;
  basic.TrackBearing = 90;
  DERIVED_INFO calc;
  calc.Flying = true;
  calc.TakeOffTime = -10000;
  calc.AltitudeAGL = 1400;
  calc.NextLatitude = 48.85;
  calc.NextLongitude = 2.38;
  calc.NextAltitude = 1500;
  double t = 1000;
  for (auto _ : state) {
    basic.Time = t++;
    mgr.AirspaceWarning(&basic, &calc);
    mgr.AirspaceWarning(&basic, &calc);
    AirspaceWarningMessage msg;
    while (mgr.PopWarningMessage(&msg)) {
    }
  }
  state.counters["airspaces"] = static_cast<double>(mgr.NumberofAirspaces());
  mgr.CloseAirspaces();
}
BENCHMARK(BM_WarningPassAllLoaded)->Unit(benchmark::kMicrosecond);

// The signed border distance and bearing of every airspace of France and
// the nine OpenAIP files from one position, as the warning pass computes
// them for each airspace round the glider.
void BM_BorderDistancesAllLoaded(benchmark::State& state) {
  CAirspaceManager& mgr = CAirspaceManager::Instance();
  if (!LoadFranceAndOpenAIP(state)) return;
  const CAirspaceList all = mgr.GetAllAirspaces();
  for (auto _ : state) {
    double sum = 0;
    for (CAirspace* a : all) {
      double bearing = 0;
      sum += a->Range(2.35, 48.85, bearing);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["airspaces"] = static_cast<double>(all.size());
  mgr.CloseAirspaces();
}
BENCHMARK(BM_BorderDistancesAllLoaded)->Unit(benchmark::kMillisecond);

void BM_FarVisibleScanAllLoaded(benchmark::State& state) {
  CAirspaceManager& mgr = CAirspaceManager::Instance();
  if (!LoadFranceAndOpenAIP(state)) return;
  const rectObj box = AirspaceBoxAround(48.85, 2.35, 100000);
  mgr.SetFarVisible(box);
  for (auto _ : state) mgr.SetFarVisible(box);
  state.counters["near"] = static_cast<double>(mgr.GetNearAirspacesRef().size());
  mgr.CloseAirspaces();
}
BENCHMARK(BM_FarVisibleScanAllLoaded)->Unit(benchmark::kMicrosecond);

}  // namespace
