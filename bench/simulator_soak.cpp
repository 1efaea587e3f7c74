// The simulator soak: simulated hours of flight with the four simulated
// targets and the NMEA parser fed each second, reporting the resident memory
// grown over the run (counter "rss_growth_kib"; it should stay near 0).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/DerivedInfo.h"
#include "comm/NMEAChecksum.h"
#include "core/NMEAInfo.h"
#include "comm/NMEAParser.h"
#include "core/Globals.h"
#include "lib/math/SineTable.h"
#include "logger/Simulator.h"

namespace {

// The second field of statm is the resident size in pages, turned into KiB by the page size: 1000
// pages of 4096 bytes give 4000. The result is 0 when the file can't be opened or read.
long ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_SimulatorHours(benchmark::State& state) {
  static char folder[] = "/tmp/zv-bench-sim-XXXXXX";
  if (mkdtemp(folder) != nullptr) setenv("ZEVARO_DATA", (std::string(folder) + "/").c_str(), 1);
  InitSineTable();
  EnableFLARMMap = 1;
  LiveTrackerRadar_config = false;
  ResetSimulator();
  GPS_INFO.Latitude = 45.5;
  GPS_INFO.Longitude = 6.2;
  GPS_INFO.Altitude = 1500;
  GPS_INFO.Speed = 30;
  SimTurn = 1;
  NMEAParser parser;
  // Taken after the set-up, so that its memory isn't counted as growth.
  const long start = ResidentKiB();
  long seconds = 0;
  for (auto _ : state) {
    // One iteration is an hour of one-second steps; seconds runs on across iterations.
    for (int i = 0; i < 3600; ++i, ++seconds) {
      ZVSimulator();
      char line[100];
      // The clock follows seconds, 3661 giving 010101, and wraps after 24 hours. The position
      // stays at 45 degrees 30 minutes north, 6 degrees 12 minutes east, the simulator's starting
      // point.
      std::snprintf(line, sizeof line, "$GPRMC,%02ld%02ld%02ld,A,4530.000,N,00612.000,E,060.0,090.0,211226,,",
                    (seconds / 3600) % 24, (seconds / 60) % 60, seconds % 60);
      NMEAAppendChecksum(line, sizeof line);
      // Parsed into a copy, so that the fixed position doesn't overwrite the simulated flight in
      // GPS_INFO.
      NMEA_INFO copy = GPS_INFO;
      parser.ParseNMEAString_Internal(line, &copy);
    }
  }
  state.counters["simulated_hours"] = double(seconds) / 3600;
  state.counters["rss_growth_kib"] = double(ResidentKiB() - start);
}
BENCHMARK(BM_SimulatorHours)->Iterations(6)->Unit(benchmark::kMillisecond);

}  // namespace
