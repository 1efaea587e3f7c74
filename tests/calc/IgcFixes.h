// The fixes of an IGC file (its B records alone; IgcFlight.h also reads the
// recorder's extensions and winds), for the tests, the benchmarks and the offline
// tools that feed recorded flights.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zvtest {

// One fix of a recording: seconds of the day, degrees, metres.
struct LoggedFix {
  double time, lat, lon, alt;
};

// The valid B records of an IGC file, each later than the one before: GPS
// altitude, else pressure altitude. Empty when the file cannot be read.
inline std::vector<LoggedFix> ReadLoggedFixes(const std::string& path) {
  std::vector<LoggedFix> fixes;
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return fixes;
  char line[256];
  while (std::fgets(line, sizeof(line), f)) {
    int h, m, s, latd, latm, lond, lonm, pa, ga;
    char ns, ew, v;
    if (std::sscanf(line, "B%2d%2d%2d%2d%5d%c%3d%5d%c%c%5d%5d", &h, &m, &s, &latd, &latm, &ns, &lond, &lonm,
                    &ew, &v, &pa, &ga) != 12 || v != 'A')
      continue;
    LoggedFix x;
    x.time = h * 3600 + m * 60 + s;
    x.lat = (latd + latm / 60000.0) * (ns == 'S' ? -1 : 1);
    x.lon = (lond + lonm / 60000.0) * (ew == 'W' ? -1 : 1);
    x.alt = ga != 0 ? ga : pa;
    if (!fixes.empty() && x.time <= fixes.back().time) continue;
    fixes.push_back(x);
  }
  std::fclose(f);
  return fixes;
}

// The fixes as some loggers write them: every fix twice, with the same
// time and position, and the position and height of every twentieth fix
// held for the three fixes after it, each at its own time (a logger
// repeating its last position while the receiver gives none).
inline std::vector<LoggedFix> RepeatedFixes(const std::vector<LoggedFix>& fixes) {
  std::vector<LoggedFix> out;
  out.reserve(2 * fixes.size());
  for (size_t i = 0; i < fixes.size(); ++i) {
    LoggedFix x = fixes[i];
    if (i % 20 > 16) {
      const LoggedFix& held = fixes[i - i % 20 + 16];
      x.lat = held.lat, x.lon = held.lon, x.alt = held.alt;
    }
    out.push_back(x);
    out.push_back(x);
  }
  return out;
}

}  // namespace zvtest
