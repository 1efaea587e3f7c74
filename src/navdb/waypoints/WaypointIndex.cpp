#include "navdb/waypoints/WaypointIndex.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/Locks.h"
#include "lib/PointGrid.h"
#include "lib/math/SineTable.h"

namespace {

// Below every radius of curvature of the WGS84 ellipsoid and the sphere
// of 6371 km: a path of some length moves a latitude at most that length
// over it, and a longitude at most that length over it times the cosine of
// the path's highest latitude.
constexpr double kLeastRadius = 6.3e6;
constexpr double kDegPerRad = 57.29577951308232;

std::atomic<unsigned> generation{1};

struct Indexes {
  unsigned generation = 0;
  size_t size = 0;
  PointGrid geographic;  // longitude, latitude
  PointGrid flat;        // LatLon2Flat
} indexes;

// Under LockTaskData.
Indexes& Current() {
  const size_t size = WayPointList.size();
  const unsigned g = generation.load();
  if (indexes.generation == g && indexes.size == size) return indexes;
  indexes.generation = g;
  indexes.size = size;
  const uint32_t n = size > size_t(NUMRESWP) ? uint32_t(size - NUMRESWP) : 0;
  // About 4 waypoints a cell: a cell's walk costs less than the cells'.
  indexes.geographic.Build(
      n,
      [](uint32_t id, double& x, double& y) {
        const WAYPOINT& wp = WayPointList[id + NUMRESWP];
        x = wp.Longitude;
        y = wp.Latitude;
      },
      -180, -90, 180, 90);
  indexes.flat.Build(
      n,
      [](uint32_t id, double& x, double& y) {
        const WAYPOINT& wp = WayPointList[id + NUMRESWP];
        // The flat position only of a real one: a damaged number is no int.
        if (!(std::fabs(wp.Longitude) <= 360 && std::fabs(wp.Latitude) <= 90)) {
          x = y = NAN;
          return;
        }
        int fx, fy;
        LatLon2Flat(wp.Longitude, wp.Latitude, &fx, &fy);
        x = fx;
        y = fy;
      },
      -1e9, -1e9, 1e9, 1e9);
  return indexes;
}

// The grid's ids as list indices, in order, appended to out.
void AppendSorted(std::vector<uint32_t>& ids, const PointGrid& grid, std::vector<uint32_t>& out) {
  if (ids.size() >= grid.Size() / 2) {
    // Most of the list: all of it in order costs less than a sort.
    for (uint32_t id = 0; id < grid.Size(); ++id) out.push_back(id + NUMRESWP);
    return;
  }
  PointGrid::SortUnique(ids);
  for (uint32_t id : ids) out.push_back(id + NUMRESWP);
}

thread_local std::vector<uint32_t> scratch;

}  // namespace

void WaypointIndexChanged() { generation.fetch_add(1); }

unsigned WaypointIndexGeneration() { return generation.load(); }

void WaypointsInBox(const rectObj& box, std::vector<uint32_t>& out) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const PointGrid& grid = Current().geographic;
  scratch.clear();
  // A point is inside when its longitude, or one a turn east or west, is.
  for (const double turn : {0.0, 360.0, -360.0}) {
    if (box.maxx - turn < -180 || box.minx - turn > 180) continue;
    grid.Candidates(box.minx - turn, box.miny, box.maxx - turn, box.maxy, scratch);
  }
  AppendSorted(scratch, grid, out);
}

void WaypointsNear(double latitude, double longitude, double range, std::vector<uint32_t>& out) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const PointGrid& grid = Current().geographic;
  scratch.clear();
  const double dlat = range / kLeastRadius * kDegPerRad * 1.001 + 1e-9;
  const double highest = std::max(std::fabs(latitude - dlat), std::fabs(latitude + dlat));
  const double cosine = highest < 90 ? std::cos(highest / kDegPerRad) : 0;
  const double dlon = cosine > 0 ? range / (kLeastRadius * cosine) * kDegPerRad * 1.001 + 1e-9 : 1e9;
  if (!(dlon < 180) || !std::isfinite(longitude)) {
    grid.Candidates(-1e9, latitude - dlat, 1e9, latitude + dlat, scratch);
  } else {
    // Distances do not see whole turns of longitude.
    const double lon = std::remainder(longitude, 360.0);
    for (const double turn : {0.0, 360.0, -360.0}) {
      if (lon + dlon + turn < -180 || lon - dlon + turn > 180) continue;
      grid.Candidates(lon - dlon + turn, latitude - dlat, lon + dlon + turn, latitude + dlat, scratch);
    }
  }
  AppendSorted(scratch, grid, out);
}

void WaypointsNearFlat(int scx, int scy, int range, std::vector<uint32_t>& out) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const PointGrid& grid = Current().flat;
  scratch.clear();
  // The flat distance is a float square root cut to an int: a waypoint 3
  // or more away along an axis is farther than range.
  const double r = double(range) + 3;
  grid.Candidates(scx - r, scy - r, scx + r, scy + r, scratch);
  AppendSorted(scratch, grid, out);
}

size_t WaypointIndexBytes() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  const Indexes& i = Current();
  return i.geographic.Bytes() + i.flat.Bytes();
}

void WaypointNotes::Refresh() {
  const size_t n = WayPointList.size();
  if (generation_ == WaypointIndexGeneration() && size_ == n) return;
  generation_ = WaypointIndexGeneration();
  size_ = n;
  noted_.clear();
  in_.assign(n, false);
  for (size_t i = 0; i < n; ++i) {
    if (!has_(i)) continue;
    noted_.push_back(uint32_t(i));
    in_[i] = true;
  }
}

void WaypointNotes::Note(size_t i) {
  Refresh();
  if (i >= in_.size() || in_[i]) return;
  in_[i] = true;
  noted_.push_back(uint32_t(i));
}

const std::vector<uint32_t>& WaypointNotes::Noted() {
  Refresh();
  size_t kept = 0;
  for (const uint32_t i : noted_) {
    if (has_(i)) {
      noted_[kept++] = i;
    } else {
      in_[i] = false;
    }
  }
  noted_.resize(kept);
  return noted_;
}
