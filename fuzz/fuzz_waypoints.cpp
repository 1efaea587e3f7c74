// A waypoint file in any of the four formats (the first byte picks the
// file's extension), read, written back in its format and read again: the
// same waypoints within what the format keeps. Names and comments kept are
// valid UTF-8.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Globals.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"
#include "navdb/waypoints/WaypointWriter.h"

namespace {

struct Kept {
  std::string name;
  double lat, lon;
};

std::vector<Kept> Snapshot() {
  std::vector<Kept> out;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    const WAYPOINT& wp = WayPointList[i];
    FUZZ_CHECK(zvfuzz::ValidUtf8(wp.Name));
    FUZZ_CHECK(zvfuzz::ValidUtf8(wp.Comment));
    out.push_back({wp.Name, wp.Latitude, wp.Longitude});
  }
  return out;
}

const char* kNames[] = {"w.cup", "w.dat", "w.wpt", "w.txt", "w.aip"};

void Read(const std::string& bytes, const char* name) {
  zvfuzz::MemoryFile f(zvfuzz::LocalFile("_Waypoints", name), bytes);
  std::strcpy(szWaypointFile, name);
  szAdditionalWaypointFile[0] = '\0';
  ReadWayPoints();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zvfuzz::Init();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* name = kNames[data[0] % 5];
  Read(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), name);
  const std::vector<Kept> before = Snapshot();
  const int format = WpFileType[1];
  if (format > 0 && format != LKW_OPENAIP && !before.empty()) {
    char* written = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&written, &length);
    globalFileNum = 0;
    WriteWayPointFile(out);
    std::fclose(out);
    const std::string again(written, length);
    std::free(written);
    Read(again, name);
    const std::vector<Kept> after = Snapshot();
    FUZZ_CHECK(after.size() == before.size());
    for (size_t k = 0; k < before.size(); ++k) {
      if (after[k].name != before[k].name) {
        std::fprintf(stderr, "waypoint %zu read as <%s>, again as <%s>; written:\n%s\n", k, before[k].name.c_str(),
                     after[k].name.c_str(), again.c_str());
      }
      FUZZ_CHECK(after[k].name == before[k].name);
      FUZZ_CHECK(std::fabs(after[k].lat - before[k].lat) < 1e-3);
      FUZZ_CHECK(std::fabs(after[k].lon - before[k].lon) < 1e-3);
    }
  }
  CloseWayPoints();
  return 0;
}
