// Spatial indexes of the file waypoints (slots from NUMRESWP on), so that a
// map frame, the range lists and the nearest searches touch the waypoints
// near their point, not the whole list. Built on the first query after the
// list changed (a load, an append, an edit that moved a waypoint: those call
// WaypointIndexChanged), under LockTaskData, which every query takes as the
// lists' readers do. The reserved slots move on their own and are never in
// the index: callers test them every time.
//
// The queries give candidates in ascending index order: every file waypoint
// that passes the caller's exact test and some that do not, so results stay
// those of a walk over the whole list. About 10 bytes a waypoint (two grids
// of a 4-byte id each, a cell table of a byte or so), plus the flags' lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lib/shapelib/mapshape.h"
#include "navdb/waypoints/Waypoint.h"

// The positions or frequencies of file waypoints changed, or waypoints came
// or went (the radio stations' index keys on the generation too).
void WaypointIndexChanged();
// A number that changes with every WaypointIndexChanged.
unsigned WaypointIndexGeneration();

// File waypoints that may lie in a longitude/latitude box as the map takes
// it: a box across the 180th meridian runs past 180 or -180, and a point
// lies in it when its longitude, or one a turn east or west, does.
void WaypointsInBox(const rectObj& box, std::vector<uint32_t>& out);
// File waypoints that may lie within range metres of the position (any
// earth model of DistanceBearing).
void WaypointsNear(double latitude, double longitude, double range, std::vector<uint32_t>& out);
// File waypoints whose flat distance from (scx, scy) (LatLon2Flat's, as
// CalculateWaypointApproxDistance computes it) may be range or less.
void WaypointsNearFlat(int scx, int scy, int range, std::vector<uint32_t>& out);
// Heap bytes of the indexes (built on the way if due).
size_t WaypointIndexBytes();

// The waypoints (reserved slots included) that may have a property no index
// sees (an arrival altitude of 0 or more, the in-task mark), kept by the
// property's writers: each calls Note after it gave a waypoint the property,
// so that every waypoint that has it is among Noted. After a change of the
// list the whole list is walked once. Under LockTaskData.
class WaypointNotes {
public:
  using Has = bool (*)(size_t i);
  explicit constexpr WaypointNotes(Has has) : has_(has) {}
  void Note(size_t i);
  // In no order; drops the ones that lost the property.
  const std::vector<uint32_t>& Noted();

private:
  void Refresh();
  Has has_;
  unsigned generation_ = 0;
  size_t size_ = 0;
  std::vector<uint32_t> noted_;
  std::vector<bool> in_;
};

// One per-waypoint flag (Visible, FarVisible) kept equal to "inside the
// box" for every waypoint, touching only the waypoints inside the old and
// the new box; the whole list after a change of the list. Each keeper
// belongs to one thread, which holds LockTaskData for Update and for as long
// as it reads Marked.
class WaypointBoxFlag {
public:
  explicit WaypointBoxFlag(bool WAYPOINT::*flag) : flag_(flag) {}
  // inside(lon, lat): the exact test of the box.
  template <class Inside>
  void Update(const rectObj& box, Inside inside);
  // The waypoints (reserved slots included) whose flag the last Update set,
  // in ascending order; valid while Current.
  const std::vector<uint32_t>& Marked() const { return marked_; }
  // Whether the list has not changed since the last Update.
  bool Current() const { return generation_ == WaypointIndexGeneration() && size_ == WayPointList.size(); }

private:
  bool WAYPOINT::*flag_;
  unsigned generation_ = 0;
  size_t size_ = 0;
  bool built_ = false;
  std::vector<uint32_t> marked_;
  std::vector<uint32_t> candidates_;
};

template <class Inside>
void WaypointBoxFlag::Update(const rectObj& box, Inside inside) {
  const size_t n = WayPointList.size();
  const bool whole = !built_ || !Current();
  if (whole) {
    for (WAYPOINT& wp : WayPointList) wp.*flag_ = false;
  } else {
    for (uint32_t i : marked_) WayPointList[i].*flag_ = false;
  }
  built_ = true;
  generation_ = WaypointIndexGeneration();
  size_ = n;
  marked_.clear();
  candidates_.clear();
  for (uint32_t i = 0; i < n && i < uint32_t(NUMRESWP); ++i) candidates_.push_back(i);
  WaypointsInBox(box, candidates_);
  // Each candidate's flag set either way: the reserved slots' flags are also
  // set elsewhere (a new marker is far-visible wherever it lies).
  for (uint32_t i : candidates_) {
    WAYPOINT& wp = WayPointList[i];
    const bool in = inside(wp.Longitude, wp.Latitude);
    wp.*flag_ = in;
    if (in) marked_.push_back(i);
  }
}
