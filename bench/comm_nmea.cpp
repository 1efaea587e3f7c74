// Line assembly plus the generic parser: recorded sentences pushed byte by
// byte through a port's character path into slot A's parser.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "comm/ComPort.h"
#include "comm/Device.h"
#include "core/Settings.h"

namespace {

std::string LoadSentences() {
  std::ifstream in(ZV_SHARED_DATA_DIR "/nmea/gpsd/ublox-zed-f9p_hpg1.11.log", std::ios::binary);
  std::string out;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '$') out += line + "\n";
  }
  if (out.empty()) {
    // Without the shared recordings: a fix of two sentences.
    for (int i = 0; i < 1000; ++i) {
      out += "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n";
      out += "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    }
  }
  return out;
}

void BM_LineAssemblyAndParser(benchmark::State& state) {
  static char dataDir[] = "/tmp/zv-bench-XXXXXX";
  static const bool ready = mkdtemp(dataDir) && setenv("ZEVARO_DATA", dataDir, 1) == 0;
  (void)ready;
  const std::string data = LoadSentences();
  size_t lines = 0;
  for (char c : data) lines += c == '\n';

  CheckSum = true;
  DeviceList[0].InitStruct(0);
  DeviceList[0].Disabled = false;
  NullComPort port(0, "internal");
  DeviceList[0].Com = &port;

  for (auto _ : state) {
    for (char c : data) port.ProcessChar(c);
    // Each pass replays the same times: let them count as new fixes.
    DeviceList[0].nmeaParser.LastTime = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * lines));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
  DeviceList[0].Com = nullptr;
}
BENCHMARK(BM_LineAssemblyAndParser)->Unit(benchmark::kMillisecond);

}  // namespace
