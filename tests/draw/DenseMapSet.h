// A generated map set at the density of a real one: road lines, lakes with
// names and labelled towns scattered over a region, the same bytes on every
// run (its own random numbers), for the topology benchmarks and the tests
// that compare the drawing on it.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../lib/shapelib/ShapeFileWriter.h"

namespace zvtest {

struct DenseMapCounts {
  int roads = 20000;  // lines of 6 to 17 points, 1 to 8 km long
  int lakes = 3000;   // rings of 12 to 31 points, 150 to 1200 m across
  int towns = 1500;   // points
};

// The region, in degrees: its south-west corner and its size.
struct DenseMapRegion {
  double south = 49.4, west = 4.25, height = 3.0, width = 4.5;
};

namespace dense {

// A small generator of its own: std's distributions may differ between
// libraries, and the map set must not.
struct Random {
  uint64_t state;
  explicit Random(uint64_t seed) : state(seed) {}
  double Next() {  // [0, 1)
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(state >> 11) / double(1ULL << 53);
  }
  double Between(double a, double b) { return a + (b - a) * Next(); }
};

inline bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return bool(out);
}

inline bool WriteLayer(const std::string& base, int type, const std::vector<shptest::Record>& records,
                       const std::vector<std::vector<std::string>>& names) {
  const shptest::ShapeFiles files = shptest::WriteShapes(type, records);
  return WriteFile(base + ".shp", files.shp) && WriteFile(base + ".shx", files.shx) &&
         WriteFile(base + ".dbf", shptest::WriteDbf({{"NAME", 'C', 24, 0}}, names)) &&
         WriteFile(base + ".cpg", "UTF-8");
}

}  // namespace dense

// Writes roads (category 30), lakes (10, labelled) and towns (70, labelled)
// with topology.tpl into folder, which is made. False when a file cannot be
// written.
inline bool WriteDenseMapSet(const std::string& folder, const DenseMapCounts& counts = {},
                             const DenseMapRegion& region = {}) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return false;
  dense::Random rnd(20261228);
  const double kmLat = 1 / 111.2, kmLon = 1 / (111.2 * std::cos((region.south + region.height / 2) * M_PI / 180));
  const auto place = [&](shptest::Pt& p) {
    p.x = region.west + rnd.Next() * region.width;
    p.y = region.south + rnd.Next() * region.height;
  };

  std::vector<shptest::Record> roads(size_t(counts.roads));
  std::vector<std::vector<std::string>> noNames(size_t(counts.roads), {""});
  for (shptest::Record& r : roads) {
    r.type = 3;
    shptest::Pt p;
    place(p);
    const int n = 6 + int(rnd.Next() * 12);
    const double step = rnd.Between(1, 8) / (n - 1);
    double heading = rnd.Between(0, 2 * M_PI);
    std::vector<shptest::Pt> line;
    for (int i = 0; i < n; ++i) {
      line.push_back(p);
      heading += rnd.Between(-0.4, 0.4);
      p.x += std::sin(heading) * step * kmLon;
      p.y += std::cos(heading) * step * kmLat;
    }
    r.parts.push_back(line);
  }

  std::vector<shptest::Record> lakes(size_t(counts.lakes));
  std::vector<std::vector<std::string>> lakeNames;
  for (size_t k = 0; k < lakes.size(); ++k) {
    shptest::Record& r = lakes[k];
    r.type = 5;
    shptest::Pt c;
    place(c);
    const int n = 12 + int(rnd.Next() * 20);
    const double radius = rnd.Between(0.075, 0.6);
    std::vector<shptest::Pt> ring;
    for (int i = 0; i < n; ++i) {
      const double a = -2 * M_PI * i / n;  // clockwise: an outer ring
      const double d = radius * rnd.Between(0.7, 1.0);
      ring.push_back({c.x + std::sin(a) * d * kmLon, c.y + std::cos(a) * d * kmLat});
    }
    ring.push_back(ring.front());
    r.parts.push_back(ring);
    lakeNames.push_back({"Lake " + std::to_string(k + 1)});
  }

  std::vector<shptest::Record> towns(size_t(counts.towns));
  std::vector<std::vector<std::string>> townNames;
  for (size_t k = 0; k < towns.size(); ++k) {
    shptest::Pt p;
    place(p);
    towns[k].type = 1;
    towns[k].parts.push_back({p});
    townNames.push_back({"Town " + std::to_string(k + 1)});
  }

  return dense::WriteLayer(folder + "/roads", 3, roads, noNames) &&
         dense::WriteLayer(folder + "/lakes", 5, lakes, lakeNames) &&
         dense::WriteLayer(folder + "/towns", 1, towns, townNames) &&
         dense::WriteFile(folder + "/topology.tpl",
                          "* name,range,icon,label field,red,green,blue\n"
                          "lakes,5010,0,1,85,160,255\n"
                          "roads,5030,0,0,120,80,40\n"
                          "towns,5070,0,1,0,0,0\n");
}

}  // namespace zvtest
