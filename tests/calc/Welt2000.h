// Waypoints of the WELT2000 list (../shared/data/waypoints), read from its
// fixed columns, and a CUP file written from them; used by the waypoint list
// tests and benchmarks.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "navdb/waypoints/CupFormat.h"

namespace zvtest {

struct WeltPoint {
  std::string id, name, country;
  double lat = 0, lon = 0;
  int elevation = 0;
  char kind = ' ';  // '#' airfield, '*' outlanding, anything else a turnpoint
};

// Id, name and the landing mark in the first 24 columns; elevation in metres
// before the position NDDMMSS EDDDMMSS; the country after it.
inline std::vector<WeltPoint> ReadWelt2000(const std::string& path) {
  std::vector<WeltPoint> points;
  std::ifstream in(path);
  const std::regex position("([ 0-9-]{4})([NS])(\\d{2})(\\d{2})(\\d{2})([EW])(\\d{3})(\\d{2})(\\d{2})([A-Z]{2})");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '$' || line.size() < 40) continue;
    std::smatch m;
    if (!std::regex_search(line, m, position)) continue;
    WeltPoint p;
    p.id = line.substr(0, 6);
    p.name = line.substr(7, 16);
    while (!p.name.empty() && p.name.back() == ' ') p.name.pop_back();
    p.kind = line[23];
    p.lat = std::stoi(m[3]) + (std::stoi(m[4]) + std::stoi(m[5]) / 60.0) / 60.0;
    p.lon = std::stoi(m[7]) + (std::stoi(m[8]) + std::stoi(m[9]) / 60.0) / 60.0;
    if (m[2] == "S") p.lat = -p.lat;
    if (m[6] == "W") p.lon = -p.lon;
    p.elevation = std::atoi(m[1].str().c_str());
    p.country = m[10];
    points.push_back(p);
  }
  return points;
}

// A CUP file of the points: airfields style 5, outlandings 3, turnpoints 1;
// style, when not 0, for every point.
inline bool WriteCupFile(const std::string& path, const std::vector<WeltPoint>& points, int style = 0) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << CUP_HEADER;
  for (const WeltPoint& p : points) {
    char la[16], lo[16], row[256];
    LatitudeToCUPString(p.lat, la);
    LongitudeToCUPString(p.lon, lo);
    const int s = style ? style : p.kind == '#' ? 5 : p.kind == '*' ? 3 : 1;
    std::snprintf(row, sizeof(row), "\"%s\",\"%s\",%s,%s,%s,%dm,%d,,,,\r\n", p.name.c_str(), p.id.c_str(),
                  p.country.c_str(), la, lo, p.elevation, s);
    out << row;
  }
  return static_cast<bool>(out);
}

}  // namespace zvtest
