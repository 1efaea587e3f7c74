// A waypoint file in any of the four formats or OpenAIP (the first byte
// picks the file's extension), read, written back in its format and read
// again: the same waypoints, at the same places, by the same names where
// the format keeps them whole (CUP), and unchanged by a second round in any
// format. Names and comments kept are valid UTF-8.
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
#include "core/TaskUtils.h"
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

// The waypoints written back in the file's format and read again.
std::vector<Kept> RoundTrip(const char* name) {
  char* written = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&written, &length);
  globalFileNum = 0;
  WriteWayPointFile(out);
  std::fclose(out);
  const std::string again(written, length);
  std::free(written);
  // Reproducing a finding, ZV_FUZZ_SHOW=1 shows what was written.
  if (std::getenv("ZV_FUZZ_SHOW") != nullptr) std::fprintf(stderr, "written:\n%s\n", again.c_str());
  zvfuzz::LoadWaypoints(again, name);
  return Snapshot();
}

void Compare(const std::vector<Kept>& before, const std::vector<Kept>& after, bool names) {
  if (after.size() != before.size()) {
    for (const Kept& k : before) std::fprintf(stderr, "read <%s> %.6f %.6f\n", k.name.c_str(), k.lat, k.lon);
    for (const Kept& k : after) std::fprintf(stderr, "again <%s> %.6f %.6f\n", k.name.c_str(), k.lat, k.lon);
  }
  FUZZ_CHECK(after.size() == before.size());
  for (size_t k = 0; k < before.size(); ++k) {
    if (names && after[k].name != before[k].name) {
      std::fprintf(stderr, "waypoint %zu <%s> read again as <%s>\n", k, before[k].name.c_str(), after[k].name.c_str());
      FUZZ_CHECK(after[k].name == before[k].name);
    }
    FUZZ_CHECK(std::fabs(after[k].lat - before[k].lat) < 1e-3);
    FUZZ_CHECK(std::fabs(after[k].lon - before[k].lon) < 1e-3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* name = kNames[data[0] % 5];
  zvfuzz::LoadWaypoints(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), name);
  const std::vector<Kept> before = Snapshot();
  const int format = WpFileType[1];
  // A file is known by its first lines or by its name's extension. The
  // CompeGPS and OziExplorer writers write the lines that name the format;
  // a WinPilot file written with its own numbers, or a CUP file with the
  // header of its records' layout, may be known only by the name, so those
  // go round only under the name of their format.
  const bool named = format == LKW_COMPE || format == LKW_OZI || format == GetWaypointFileFormatType(name);
  const bool roundTrip = format > 0 && format != LKW_OPENAIP && named;
  if (roundTrip && !before.empty()) {
    // CUP keeps every name as it is; the others keep what their fields and
    // code page hold, so a second round must change nothing more.
    const std::vector<Kept> once = RoundTrip(name);
    Compare(before, once, format == LKW_CUP);
    if (format != LKW_CUP) Compare(once, RoundTrip(name), true);
  }
  CloseWayPoints();
  return 0;
}
