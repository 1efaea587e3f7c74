#include "navdb/waypoints/SearchStation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointIndex.h"

namespace {

constexpr double kTolerance = 0.001;  // MHz

// The file waypoints whose frequency text reads above 0, by that frequency
// in whole kHz (rounded down): a search reads the texts of the few whose key
// lies near the one asked, not of the whole list. Built on the first search
// after the list changed, under LockTaskData.
struct Station {
  int32_t key;
  uint32_t index;
  bool operator<(const Station& o) const { return key != o.key ? key < o.key : index < o.index; }
};

struct Stations {
  unsigned generation = 0;
  size_t size = 0;
  std::vector<Station> list;
} stations;

int32_t Key(double mhz) {
  const double khz = std::floor(mhz * 1000);
  return khz < 2147483647.0 ? int32_t(khz) : INT32_MAX;
}

const std::vector<Station>& CurrentStations() {
  const size_t size = WayPointList.size();
  const unsigned g = WaypointIndexGeneration();
  if (stations.generation == g && stations.size == size) return stations.list;
  stations.generation = g;
  stations.size = size;
  stations.list.clear();
  for (size_t i = NUMRESWP; i < size; ++i) {
    const double f = StrToDouble(WayPointList[i].Freq);
    if (f > 0) stations.list.push_back({Key(f), uint32_t(i)});
  }
  std::sort(stations.list.begin(), stations.list.end());
  if (stations.list.empty()) stations.list.shrink_to_fit();
  return stations.list;
}

// Under LockTaskData. Slot 0 cannot be answered (0 is "none").
int Nearest(double Freq, double lat, double lon) {
  thread_local std::vector<uint32_t> candidates;
  candidates.clear();
  const uint32_t count = uint32_t(WayPointList.size());
  // The reserved slots change on their own: each is read every time.
  for (uint32_t i = 1; i < count && i < uint32_t(NUMRESWP); ++i) candidates.push_back(i);
  const size_t reserved = candidates.size();
  // Every frequency within the tolerance has a key in this range (a key
  // either side for the rounding of the bounds); the exact test follows.
  const std::vector<Station>& list = CurrentStations();
  const int64_t low = int64_t(Key(Freq - kTolerance)) - 1, high = int64_t(Key(Freq + kTolerance)) + 1;
  auto it = std::lower_bound(list.begin(), list.end(), low, [](const Station& s, int64_t k) { return s.key < k; });
  for (; it != list.end() && it->key <= high; ++it) candidates.push_back(it->index);
  // In list order, so that of equal distances the first in the list wins.
  std::sort(candidates.begin() + std::ptrdiff_t(reserved), candidates.end());

  int best = 0;
  double bestDistance = 0;
  for (const uint32_t i : candidates) {
    const WAYPOINT& w = WayPointList[i];
    if (w.Latitude == RESWP_INVALIDNUMBER) continue;
    // An empty frequency text reads as 0: no station there.
    const double f = StrToDouble(w.Freq);
    if (!(f > 0) || !(std::fabs(f - Freq) < kTolerance)) continue;
    double distance = 0;
    DistanceBearing(lat, lon, w.Latitude, w.Longitude, &distance, nullptr);
    if (best == 0 || distance < bestDistance) {
      best = int(i);
      bestDistance = distance;
    }
  }
  return best;
}

void Position(double* lat, double* lon) {
  ScopeLock lock(CritSec_FlightData);
  *lat = GPS_INFO.Latitude;
  *lon = GPS_INFO.Longitude;
}

}  // namespace

int SearchStation(double Freq) {
  if (!(Freq > 0)) return 0;
  double lat = 0, lon = 0;
  Position(&lat, &lon);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  return Nearest(Freq, lat, lon);
}

bool SearchStationName(double Freq, char* name, size_t size) {
  if (!(Freq > 0) || name == nullptr || size == 0) return false;
  double lat = 0, lon = 0;
  Position(&lat, &lon);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  const int index = Nearest(Freq, lat, lon);
  if (index <= 0) return false;
  CopyTruncateString(name, size, WayPointList[index].Name);
  return true;
}
