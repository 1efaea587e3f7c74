// Closing the gap the compressed traces leave: the best course through the
// points of a trace (exact over those points), and a local search that moves
// each turnpoint of a course to the best logged fix near it. The logged fixes
// are every fix of the flight at full resolution; courses are indices into
// them, oldest first.
#pragma once

#include <cstddef>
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

// The longest course of up to `legs` legs through the candidates (ascending
// indices), ending at the last candidate. Empty when no candidate may start.
Course BestPath(const Fixes& fixes, const std::vector<size_t>& candidates, unsigned legs, const PathRules& rules);

// Moves each point of the course, one at a time and again while it gains,
// to the logged fix that makes the course longest, among those between its
// neighbours and within the stretch bracketed by the trace points around it
// (`bracket`: ascending indices of the trace's points). The finish may move
// no later than `last`.
void RefinePath(const Fixes& fixes, Course& course, const std::vector<size_t>& bracket, size_t last,
                const PathRules& rules);

// The same for a triangle a < b < c inside [lo, hi] under the FAI rule; a
// triangle just outside the rule is first brought inside it. False when it
// cannot be.
bool RefineTriangle(const Fixes& fixes, size_t& a, size_t& b, size_t& c, size_t lo, size_t hi,
                    const std::vector<size_t>& bracket);

struct Triangle {
  size_t a, b, c;
  unsigned distance;
};
// Where refining a triangle starts: at most count triangles among the
// candidates (ascending indices) whose shortest leg allows an FAI triangle
// longer than best, those allowing the longest first, and the longest that
// keeps the rule. `distance` is what the shortest leg allows.
std::vector<Triangle> TriangleSeeds(const Fixes& fixes, const std::vector<size_t>& candidates, unsigned best,
                                    size_t count);

unsigned PathDistance(const Fixes& fixes, const Course& course);

}  // namespace contest
