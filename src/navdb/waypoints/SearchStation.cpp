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

// Below every radius of curvature of the WGS84 ellipsoid and the sphere:
// a waypoint lies at least its latitude's difference times this away.
constexpr double kLeastRadius = 6.3e6;
constexpr double kDegPerRad = 57.29577951308232;

// The file waypoints whose frequency text reads above 0, by that frequency
// in whole kHz (rounded down), then by latitude: a search reads the few
// whose key lies near the one asked, from the aircraft's latitude outwards
// until the latitude alone puts them beyond the nearest found. Built on the
// first search after the list changed, under LockTaskData.
struct Station {
  int32_t key;
  uint32_t index;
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

double LatitudeOf(const Station& s) { return WayPointList[s.index].Latitude; }

// A position distances can be measured from (and bounded by latitude).
bool Measurable(double lat, double lon) { return std::fabs(lat) <= 90 && std::isfinite(lon); }

const std::vector<Station>& CurrentStations() {
  const size_t size = WayPointList.size();
  const unsigned g = WaypointIndexGeneration();
  if (stations.generation == g && stations.size == size) return stations.list;
  stations.generation = g;
  stations.size = size;
  stations.list.clear();
  for (size_t i = NUMRESWP; i < size; ++i) {
    const WAYPOINT& w = WayPointList[i];
    // No distance to a damaged position: no station there.
    if (!Measurable(w.Latitude, w.Longitude)) continue;
    const double f = StrToDouble(w.Freq);
    if (f > 0) stations.list.push_back({Key(f), uint32_t(i)});
  }
  std::sort(stations.list.begin(), stations.list.end(), [](const Station& a, const Station& b) {
    if (a.key != b.key) return a.key < b.key;
    const double la = LatitudeOf(a), lb = LatitudeOf(b);
    return la != lb ? la < lb : a.index < b.index;
  });
  if (stations.list.empty()) stations.list.shrink_to_fit();
  return stations.list;
}

// The nearest so far of the waypoints that carry the frequency; of equal
// distances the first in the list, whatever order they are read in.
struct Best {
  double freq, lat, lon;
  int index = 0;  // slot 0 cannot be answered (0 is "none")
  double distance = 0;

  void Consider(uint32_t i) {
    const WAYPOINT& w = WayPointList[i];
    if (w.Latitude == RESWP_INVALIDNUMBER) return;
    // An empty frequency text reads as 0: no station there.
    const double f = StrToDouble(w.Freq);
    if (!(f > 0) || !(std::fabs(f - freq) < kTolerance)) return;
    double d = 0;
    DistanceBearing(lat, lon, w.Latitude, w.Longitude, &d, nullptr);
    if (index == 0 || d < distance || (d == distance && int(i) < index)) {
      index = int(i);
      distance = d;
    }
  }

  // Whether its position alone puts waypoint w beyond the nearest found: a
  // path that long stays within dlat of the aircraft's latitude, and moves
  // the longitude at most dlon at the highest of those latitudes.
  bool Beyond(const WAYPOINT& w) const {
    if (index == 0 || !(distance >= 0)) return false;
    const double dlat = distance / kLeastRadius * kDegPerRad * 1.001 + 1e-9;
    if (std::fabs(w.Latitude - lat) > dlat) return true;
    const double highest = std::max(std::fabs(lat - dlat), std::fabs(lat + dlat));
    if (!(highest < 90)) return false;
    const double dlon = distance / (kLeastRadius * std::cos(highest / kDegPerRad)) * kDegPerRad * 1.001 + 1e-9;
    return std::fabs(std::remainder(w.Longitude - lon, 360.0)) > dlon;
  }
};

// One key's stations on one side of the aircraft's latitude, read outwards.
struct Side {
  ptrdiff_t at, stop, step;
};

// Under LockTaskData.
int Nearest(double Freq, double lat, double lon) {
  Best best{Freq, lat, lon};
  const size_t count = WayPointList.size();
  // The reserved slots change on their own: each is read every time.
  for (uint32_t i = 1; i < count && i < uint32_t(NUMRESWP); ++i) best.Consider(i);
  // Every frequency within the tolerance has a key in this range (a key
  // either side for the rounding of the bounds); Consider tests it exactly.
  const std::vector<Station>& list = CurrentStations();
  const int64_t low = int64_t(Key(Freq - kTolerance)) - 1, high = int64_t(Key(Freq + kTolerance)) + 1;
  auto keyBelow = [](const Station& s, int64_t k) { return s.key < k; };
  auto it = std::lower_bound(list.begin(), list.end(), low, keyBelow);
  if (!Measurable(lat, lon)) {
    // No bound by latitude, and distances that may be no number: all of
    // them, in list order.
    thread_local std::vector<uint32_t> all;
    all.clear();
    for (; it != list.end() && it->key <= high; ++it) all.push_back(it->index);
    std::sort(all.begin(), all.end());
    for (const uint32_t i : all) best.Consider(i);
    return best.index;
  }
  thread_local std::vector<Side> sides;
  sides.clear();
  while (it != list.end() && it->key <= high) {
    const auto end = std::lower_bound(it, list.end(), int64_t(it->key) + 1, keyBelow);
    const auto split = std::partition_point(it, end, [lat](const Station& s) { return LatitudeOf(s) < lat; });
    const ptrdiff_t b = it - list.begin(), m = split - list.begin(), e = end - list.begin();
    sides.push_back({m - 1, b - 1, -1});
    sides.push_back({m, e, 1});
    it = end;
  }
  constexpr double kMetresPerDegree = kLeastRadius / kDegPerRad;
  for (;;) {
    Side* next = nullptr;
    double nearest = 0;
    for (Side& side : sides) {
      if (side.at == side.stop) continue;
      const double dlat = std::fabs(LatitudeOf(list[size_t(side.at)]) - lat);
      if (next == nullptr || dlat < nearest) {
        next = &side;
        nearest = dlat;
      }
    }
    if (next == nullptr || (best.index != 0 && nearest * kMetresPerDegree > best.distance)) break;
    const uint32_t i = list[size_t(next->at)].index;
    if (!best.Beyond(WayPointList[i])) best.Consider(i);
    next->at += next->step;
  }
  return best.index;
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
