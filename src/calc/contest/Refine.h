// Closing the gap the compressed traces leave: the best course through the
// points of a trace (exact over those points), and a local search that moves
// each turnpoint of a course to the best logged fix near it. The logged fixes
// are every fix of the flight at full resolution; courses are indices into
// them, oldest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/contest/PointGPS.h"

namespace contest {

using Fixes = std::vector<CPointGPSSmart>;
using Course = std::vector<size_t>;

// Where a fix of this time sits among the logged fixes (times grow
// strictly); fixes.size() when it is not there.
size_t IndexOfTime(const Fixes& fixes, unsigned time);

// The rules a free-distance course obeys: its start at most altMargin
// metres above its finish, and, when window is not 0, flown within window
// seconds.
struct PathRules {
  int altMargin = 0;
  unsigned window = 0;
};

bool PathAllowed(const Fixes& fixes, size_t start, size_t finish, const PathRules& rules);

// The longest course of up to `legs` legs through the candidates (ascending
// indices), ending at the last candidate. Empty when no candidate may start.
Course BestPath(const Fixes& fixes, const std::vector<size_t>& candidates, unsigned legs, const PathRules& rules);

// Moves each point of the course, one at a time and again while it gains,
// to the logged fix that makes the course longest, among those between its
// neighbours and within the stretch bracketed by the trace points around it
// (`bracket`: ascending indices of the trace's points). The finish may move
// no later than `last`. Within a time window, start and finish also move
// together.
void RefinePath(const Fixes& fixes, Course& course, const std::vector<size_t>& bracket, size_t last,
                const PathRules& rules);

// The fixes furthest out of each run of logged fixes, in 16 directions of
// the ground plane where the flight began. A course's turnpoints lie
// furthest out of their part of the flight, away from the other
// turnpoints; the compressed traces, which space their points over time,
// may keep none of them (a ridge flown to and fro in short beats).
class RunExtremes {
public:
  static constexpr size_t kRun = 64;
  static constexpr int kDirections = 16;
  void Clear() { _runs.clear(); }
  // Takes in the newest logged fix, fixes.back().
  void Add(const Fixes& fixes);
  // Up to `count` logged fixes within [lo, hi], best first: of each run, the
  // one furthest out on the side away from the reference fix farthest from
  // the run, the runs ranked by how far beyond that reference it lies.
  std::vector<size_t> Farthest(const Fixes& fixes, const std::vector<size_t>& refs, size_t lo, size_t hi,
                               size_t count) const;

private:
  void Plane(const CPoint2D& p, double& east, double& north) const;
  double _east[3] = {}, _north[3] = {};
  // Where the run starts on the ground plane, and its furthest fix in each
  // direction with how far out it lies: ranked without reading the fixes.
  struct Run {
    double east, north;
    double top[kDirections];
    size_t at[kDirections];
  };
  std::vector<Run> _runs;
};

struct Triangle {
  size_t a = 0, b = 0, c = 0;
  unsigned distance = 0;
};

// The closed loops met so far, [start, end] in logged fixes, none inside
// another: kept by growing starts and ends. A triangle a < b < c may be
// claimed when one loop holds it; a loop may close at a single fix, so the
// loops of fixes between two searches are kept too.
class Loops {
public:
  struct Loop {
    size_t start = 0, end = 0;
  };
  void Clear() { _loops.clear(), ++_version; }
  // A loop inside one kept is dropped; loops inside it go.
  void Add(size_t start, size_t end);
  bool Empty() const { return _loops.empty(); }
  size_t Start() const { return _loops.front().start; }
  size_t End() const { return _loops.back().end; }
  // Changes with every loop kept.
  unsigned Version() const { return _version; }
  // The loop ending at or after c that starts earliest (an end of 0 when
  // none does).
  Loop Holding(size_t c) const;
  // The latest end of a loop starting at or before a (0: none).
  size_t EndFor(size_t a) const;
  bool Holds(size_t a, size_t c) const {
    const Loop l = Holding(c);
    return l.end != 0 && l.start <= a;
  }

private:
  std::vector<Loop> _loops;
  unsigned _version = 0;
};

// The longest FAI triangle a < b < c among the logged fixes that a loop
// holds, searched a slice at a time so that no fix pays for all of it:
// first the distances between candidate fixes, then the triangles among
// them ranked by what their shortest leg allows (a leg above 28 % of the
// triangle, a quarter for large ones), then the best few of those and the
// longest that keeps the rule each moved corner by corner to the best
// logged fix near it, a triangle just outside the rule first brought
// inside it.
class TriangleSearch {
public:
  // A new search to beat `best`; `start` (when its distance is not 0) is
  // refined as well. `bracket`: ascending indices of the trace points that
  // bound where a corner may move.
  void Start(std::vector<size_t> candidates, const Loops& loops, std::vector<size_t> bracket, unsigned best,
             const Triangle& start);
  // Works until about `budget` units are spent (a distance is one unit,
  // eight ranked triangles one more); true once the search is done.
  bool Run(const Fixes& fixes, unsigned budget);
  bool Busy() const { return _phase != Phase::Idle && _phase != Phase::Done; }
  bool Done() const { return _phase == Phase::Done; }
  void Clear();
  // The longest FAI triangle found beyond best (distance 0: none), and the
  // loops it was searched in.
  const Triangle& Found() const { return _found; }
  const Loops& Searched() const { return _loops; }

private:
  enum class Phase { Idle, Distances, Ranking, Refining, Done };
  // Moves one corner of the triangle being refined; true when it settled.
  bool RefineCorner(const Fixes& fixes, unsigned& spent);

  Phase _phase = Phase::Idle;
  std::vector<size_t> _candidates, _bracket;
  std::vector<size_t> _startFor;  // earliest corner a for a candidate as corner c
  Loops _loops;
  size_t _lo = 0, _hi = 0;
  unsigned _best = 0;
  std::vector<unsigned> _d;  // candidate distances, n x n
  size_t _row = 0;
  std::vector<Triangle> _seeds;
  uint64_t _floor = 0;
  Triangle _fai, _start;
  size_t _seed = 0;
  size_t _p[3] = {0, 0, 0};
  int64_t _score = 0;
  int _round = 0, _corner = 0;
  bool _moved = false;
  Triangle _found;
};

unsigned PathDistance(const Fixes& fixes, const Course& course);

}  // namespace contest
