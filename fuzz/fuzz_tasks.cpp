// A task file, CUP (reader 0), GPX (1) or the program's own XML (2),
// over a small waypoint list: loaded, saved and loaded again, the same task
// points, at the same places, by the same names.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "FuzzSupport.h"
#include "calc/task/CupTask.h"
#include "calc/task/GpxTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskFile.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

const char kWaypoints[] =
    "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n"
    "\"Aalen\",AAL,,4807.500N,00900.000E,500m,5,,,,\r\n"
    "\"Tower\",TWR,,4811.500N,00900.000E,500m,1,,,,\r\n"
    "\"Hill\",HIL,,4751.000N,00830.000E,900m,1,,,,\r\n";

struct Point {
  std::string name;
  double lat, lon;
};

std::vector<Point> TaskPoints() {
  std::vector<Point> points;
  CScopeLock lock(LockTaskData, UnlockTaskData);
  for (int i = 0; i < MAXTASKPOINTS && Task[i].Index >= 0; ++i) {
    FUZZ_CHECK(Task[i].Index < static_cast<int>(WayPointList.size()));
    const WAYPOINT& wp = WayPointList[Task[i].Index];
    FUZZ_CHECK(zvfuzz::ValidUtf8(wp.Name));
    points.push_back({wp.Name, wp.Latitude, wp.Longitude});
  }
  return points;
}

// The same point again: at the same place, with its name or, where two
// points had one name, the name the save gave it ("P01 (2)", the name cut
// so that the suffix fits whole).
bool Same(const Point& before, const Point& after) {
  const size_t open = after.name.rfind(" (");
  const bool suffixed = open != std::string::npos && after.name.back() == ')' &&
                        before.name.compare(0, open, after.name, 0, open) == 0;
  const bool named = after.name == before.name || suffixed;
  return named && std::fabs(after.lat - before.lat) < 1e-6 && std::fabs(after.lon - before.lon) < 1e-6;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int kind;
  if (!zvfuzz::PickReader(3, data, size, kind)) return 0;
  // A task load adds its own waypoints: each input starts from the same list.
  zvfuzz::LoadWaypoints(kWaypoints);
  const char* names[] = {"task.cup", "task.gpx", "task.lkt"};
  zvfuzz::MemoryFile f(std::string("/nonexistent-zevaro-fuzz/input/") + names[kind], data, size);
  bool loaded = false;
  if (kind == 0) {
    loaded = LoadCupTask(f.path());
  } else if (kind == 1) {
    loaded = LoadGpxTask(f.path());
  } else {
    CTaskFileHelper helper;
    loaded = helper.Load(f.path());
  }
  const std::vector<Point> before = TaskPoints();
  if (loaded && !before.empty()) {
    // The save goes to memory-backed storage of this process alone.
    static const std::string saved = "/dev/shm/zevaro-fuzz-task-" + std::to_string(getpid()) + ".lkt";
    CTaskFileHelper writer;
    if (writer.Save(saved.c_str())) {
      CTaskFileHelper reader;
      FUZZ_CHECK(reader.Load(saved.c_str()));
      const std::vector<Point> after = TaskPoints();
      FUZZ_CHECK(after.size() == before.size());
      for (size_t k = 0; k < before.size(); ++k) {
        if (!Same(before[k], after[k])) {
          std::fprintf(stderr, "task point %zu <%s> %.7f %.7f saved and loaded as <%s> %.7f %.7f\n", k,
                       before[k].name.c_str(), before[k].lat, before[k].lon, after[k].name.c_str(), after[k].lat,
                       after[k].lon);
        }
        FUZZ_CHECK(Same(before[k], after[k]));
      }
      std::remove(saved.c_str());
    }
  }
  CloseWayPoints();
  return 0;
}
