// The contest optimiser's solvers: free distance through a few turnpoints by
// compressing a copy of a trace, the biggest closed loop, and the longest FAI
// triangle in it. All run on the calculation thread under _mainCS.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "calc/contest/ContestMgr.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

using CPoint = CTrace::CPoint;

// Time added to fly a distance back at a speed; none without a speed. Held
// to ten days, far beyond any flight.
unsigned ReturnSeconds(unsigned distance, float speed) {
  if (!(speed > 0)) return 0;
  const double s = distance / static_cast<double>(speed);
  return s < 864000.0 ? static_cast<unsigned>(s) : 864000u;
}

// Distance of point q from the segment a-b on the earth-centred coordinates,
// whole metres. Two equal ends make the segment a point.
double SegmentDistance(const CPoint2D& q, const CPoint2D& a, const CPoint2D& b) {
  const double dx = double(b._x) - a._x, dy = double(b._y) - a._y, dz = double(b._z) - a._z;
  const double dd = dx * dx + dy * dy + dz * dz;
  if (dd <= 0) return q.DistanceXYZ(a);
  const double t = ((double(q._x) - a._x) * dx + (double(q._y) - a._y) * dy + (double(q._z) - a._z) * dz) / dd;
  if (t < 0) return q.DistanceXYZ(a);
  if (t > 1) return q.DistanceXYZ(b);
  const double nx = std::round(a._x + t * dx), ny = std::round(a._y + t * dy), nz = std::round(a._z + t * dz);
  const double ex = q._x - nx, ey = q._y - ny, ez = q._z - nz;
  return std::sqrt(ex * ex + ey * ey + ez * ez);
}

// Surface distance on the earth model chosen, whole metres.
unsigned SurfaceDistance(const CPointGPS& a, const CPointGPS& b) {
  double d = 0;
  DistanceBearing(a.Latitude(), a.Longitude(), b.Latitude(), b.Longitude(), &d, nullptr);
  return d > 0 ? static_cast<unsigned>(d) : 0;
}

// Logged fixes added to a trace's points for the free-distance courses:
// evenly, and the furthest out of the runs of logged fixes.
constexpr size_t kCourseExtraFixes = 30;
constexpr size_t kCourseFarFixes = 30;
constexpr size_t kTriangleExtraFixes = 100;
// Newest logged fixes the League is solved over exactly at each round,
// with each finish since the round before.
constexpr size_t kLeagueWindowFixes = 96;
// Logged fixes in each box of the closing search.
constexpr size_t kFixBoxRun = 64;
// Rounds of the solvers between two searches for the best course.
constexpr unsigned kCourseSearchRounds = 2;

// Candidate legs, longest first (earlier point first among equal lengths).
using Legs = std::vector<std::pair<unsigned, const CPoint*>>;
void SortLongestFirst(Legs& legs) {
  std::sort(legs.begin(), legs.end(), [](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first > y.first;
    return x.second->GPS().Time() < y.second->GPS().Time();
  });
}

}  // namespace

bool CContestMgr::BiggestLoopFind(const CTrace& trace, const CPoint*& start, const CPoint*& end) {
  const CPoint* back = trace.Back();
  if (back == nullptr || trace.Front() == nullptr) return false;
  const CPointGPS& b = back->GPS();
  const CPoint* p = trace.Front();
  for (const CPoint* c = p->Next(); c != nullptr && c != back; p = c, c = c->Next()) {
    if (b.Time() < c->GPS().Time() + TRACE_TRIANGLE_MIN_TIME) return false;
    if (b.Altitude() + static_cast<int>(TRACE_START_FINISH_ALT_DIFF) < c->GPS().Altitude()) continue;
    if (SegmentDistance(b, p->GPS(), c->GPS()) < TRACE_CLOSED_MAX_DIST) {
      start = c;
      end = back;
      return true;
    }
  }
  return false;
}

bool CContestMgr::BiggestLoopFind(const CTrace& traceIn, CTrace& traceOut, bool predicted) {
  if (traceIn.Size() < 3) return false;
  if (traceIn.Back()->GPS().Time() < traceIn.Front()->GPS().Time() + TRACE_TRIANGLE_MIN_TIME) return false;
  const CPoint* start = traceIn.Front();
  const CPoint* end = traceIn.Back();
  if (!predicted && !BiggestLoopFind(traceIn, start, end)) return false;
  for (const CPoint* p = start; p != nullptr; p = p->Next()) {
    traceOut.Push(*p);
    if (p == end) break;
  }
  traceOut.Compress();
  return true;
}

bool CContestMgr::FAITriangleEdgeCheck(unsigned length, unsigned best) {
  const uint64_t l = length, b = best;
  if (4 * l > 499999) return 4 * l >= b;
  return 25 * l >= 7 * b;
}

bool CContestMgr::FAITriangleEdgeCheck(unsigned length1, unsigned length2, unsigned length3) {
  const uint64_t total = uint64_t(length1) + length2 + length3;
  const uint64_t shortest = std::min({length1, length2, length3});
  const uint64_t longest = std::max({length1, length2, length3});
  if (total > 499999) {
    if (total >= 4 * shortest) return false;
    return 20 * longest < 9 * total;
  }
  return 25 * shortest > 7 * total;
}

void CContestMgr::SolvePoints(const CTrace& trace, bool sprint, bool predicted) {
  ScopeLock guard(_mainCS);
  if (trace.Size() == 0) return;
  const CPoint* newest = trace.Back();
  // A start far above the finish is no start: the height given away would be distance.
  const int highest = newest->GPS().Altitude() + (sprint ? 0 : static_cast<int>(TRACE_START_FINISH_ALT_DIFF));
  const CPoint* start = trace.Front();
  while (start != nullptr && start->GPS().Altitude() > highest) start = start->Next();
  if (start == nullptr) return;

  CTrace& work = sprint ? _workSprint : _workPoints;
  work.Clear();
  for (const CPoint* p = start; p != nullptr; p = p->Next()) work.Push(*p);
  if (predicted) {
    // Back to the start at the speed of the Classic course. The time is not
    // folded at midnight: the return comes after the newest fix.
    const CPointGPS& first = work.Front()->GPS();
    const unsigned back = ReturnSeconds(ChordDistance(newest->GPS(), first), ClassicSpeed());
    work.Push(std::make_shared<const CPointGPS>(newest->GPS().Time() + back, first.Latitude(), first.Longitude(),
                                                first.Altitude()));
  }
  work.Compress(sprint ? 5 : 7);
  const TType kind = sprint ? TYPE_OLC_LEAGUE : (predicted ? TYPE_OLC_CLASSIC_PREDICTED : TYPE_OLC_CLASSIC);
  if (predicted) CopyResult(kind, TYPE_OLC_CLASSIC);
  PointsResult(kind, work);
  // The flown kinds also get the exact course through the trace's points,
  // refined over the logged fixes; the predicted ones start from them.
  const contest::PathRules rules{sprint ? 0 : static_cast<int>(TRACE_START_FINISH_ALT_DIFF),
                                 sprint ? TRACE_SPRINT_TIME_LIMIT : 0u};
  if (!predicted) ImproveCourse(kind, trace, sprint ? 4 : 6, rules);
  if (sprint) {
    SearchLeagueWindow(rules);
    return;
  }

  work.Compress(5);
  if (predicted) CopyResult(TYPE_FAI_3_TPS_PREDICTED, TYPE_FAI_3_TPS);
  PointsResult(predicted ? TYPE_FAI_3_TPS_PREDICTED : TYPE_FAI_3_TPS, work);
  // (The FAI 3 TPs course is improved at a lighter step, ImproveFAI3TPs.)

  const unsigned optimizerPoints = std::clamp(FAI_OptimizerMode, 3u, 5u);
  work.Compress(optimizerPoints);
  if (predicted) CopyResult(TYPE_FAI_TRIANGLE, TYPE_OLC_FAI_PREDICTED);
  PointsResult(TYPE_FAI_TRIANGLE, work);
  if (!predicted) {
    // With three turnpoints the optimiser's course is the FAI 3 TPs one.
    if (optimizerPoints == 5 && _fai3Course.size() >= 2)
      StoreCourse(TYPE_FAI_TRIANGLE, _fai3Course);
    else
      ImproveCourse(TYPE_FAI_TRIANGLE, trace, optimizerPoints - 1, rules);
  }

  UpdateFAIOptimizer(trace);
}

void CContestMgr::UpdateFAIOptimizer(const CTrace& trace) {
  const CResult triangle = Result(TYPE_FAI_TRIANGLE);
  const CPointGPSArray& points = triangle._pointArray;

  // The FAI rule on the turnpoints, with surface distances.
  bool fai = false;
  double total = 0;
  if (points.size() > 3) {
    const double a = SurfaceDistance(points[1], points[2]);
    const double b = SurfaceDistance(points[2], points[3]);
    const double c = SurfaceDistance(points[3], points[1]);
    total = a + b + c;
    if (total <= 0) total = 1;
    const bool big = total > FAI28_45Threshold;
    const double lowest = (big ? 0.25 : 0.28) * total;
    fai = a >= lowest && b >= lowest && c >= lowest;
    // Large triangles have a longest leg too.
    if (big && std::max({a, b, c}) > 0.45 * total) fai = false;
  }

  // The closing point: the trace's point before the first turnpoint
  // nearest to the glider.
  const CPoint* front = trace.Front();
  const CPoint2D glider(_gliderLatitude, _gliderLongitude);
  double togo = ChordDistance(glider, front->GPS());
  CPointGPS close = front->GPS();
  double faiDist = _uiFAIDist;
  double bestTogo = _fBestTogo;
  CPointGPS bestClose = _pgpsBestClosePoint, near = _pgpsNearPoint;
  const bool changed = std::llround(total * 100) != std::llround(_uiFAIDist * 100);
  if (changed) {
    faiDist = total;
    bestTogo = togo;
    bestClose = close;
    near = trace.Back()->GPS();
  }
  bool walked = false;
  if (points.size() > 1 && points[1].Time() >= front->GPS().Time() && trace.Size() > 1) {
    walked = true;
    for (const CPoint* p = front; p != nullptr && p != trace.Back() && p->GPS().Time() <= points[1].Time();
         p = p->Next()) {
      const double d = ChordDistance(glider, p->GPS());
      if (d < togo) {
        togo = d;
        close = p->GPS();
      }
    }
  }
  if ((!changed || walked) && togo < bestTogo) {
    bestTogo = togo;
    bestClose = close;
    near = trace.Back()->GPS();
  }

  CScopeLock task(LockTaskData, UnlockTaskData);
  _bFAI = fai;
  _uiFAIDist = faiDist;
  _fTogo = togo;
  _fBestTogo = bestTogo;
  _pgpsClosePoint = close;
  _pgpsBestClosePoint = bestClose;
  _pgpsNearPoint = near;

  if (WayPointList.size() <= static_cast<size_t>(RESWP_FAIOPTIMIZED)) return;
  WAYPOINT& wp = WayPointList[RESWP_FAIOPTIMIZED];
  if (fai) {
    wp.Latitude = close.Latitude();
    wp.Longitude = close.Longitude();
    wp.Altitude = close.Altitude() != 0 ? close.Altitude() : 0.001;
    wp.Reachable = wp.Visible = true;
    _needFillNoTriangle = true;
    if (_uiFAIDist != _oldFAIDist) {
      _oldFAIDist = _uiFAIDist;
      _needFillYesTriangle = true;
    }
    if (_needFillYesTriangle && wp.Comment != nullptr) {
      char text[COMMENT_SIZE];
      std::snprintf(text, sizeof(text), "%-.1f %s %s", _uiFAIDist * DISTANCEMODIFY, Units::GetDistanceName(),
                    MsgToken(1816));
      CopyTruncateString(wp.Comment, COMMENT_SIZE, text);
      _needFillYesTriangle = false;
    }
  } else {
    wp.Altitude = RESWP_INVALIDNUMBER;
    wp.Reachable = wp.Visible = false;
    if (_needFillNoTriangle && wp.Comment != nullptr) {
      CopyTruncateString(wp.Comment, COMMENT_SIZE, "no triangle closing point found!");
      _needFillNoTriangle = false;
    }
  }
}

void CContestMgr::SolveTriangle(const CTrace& trace, const CPointGPS* prevFront, const CPointGPS* prevBack,
                                bool predicted) {
  ScopeLock guard(_mainCS);
  if (trace.Size() < 3) return;
  const TType kind = predicted ? TYPE_OLC_FAI_PREDICTED : TYPE_OLC_FAI;
  CResult result, actual;
  {
    ScopeLock lock(_resultsCS);
    result = _resultArray[kind];
    actual = _resultArray[TYPE_OLC_FAI];
  }
  // A triangle already flown, at least as long, is the predicted one too.
  if (predicted && actual._type != TYPE_INVALID && actual._distance >= result._distance) {
    result = actual;
    result._type = kind;
  }
  unsigned best = result._distance;

  const bool havePrevious = prevFront != nullptr && prevBack != nullptr;
  auto inPrevious = [&](const CPoint* p) {
    return havePrevious && prevFront->Time() <= p->GPS().Time() && p->GPS().Time() <= prevBack->Time();
  };
  const CPoint* front = trace.Front();
  const CPoint* back = trace.Back();
  Legs legsB, legsC;
  legsB.reserve(trace.Size());
  legsC.reserve(trace.Size());
  for (const CPoint* a = front; a != nullptr; a = a->Next()) {
    const bool skipA = inPrevious(a);
    legsB.clear();
    for (const CPoint* b = a->Next(); b != nullptr; b = b->Next()) {
      const unsigned d1 = ChordDistance(a->GPS(), b->GPS());
      if (FAITriangleEdgeCheck(d1, best)) legsB.emplace_back(d1, b);
    }
    SortLongestFirst(legsB);
    for (const auto& [d1, b] : legsB) {
      if (!FAITriangleEdgeCheck(d1, best)) break;
      const bool skipB = skipA && inPrevious(b);
      legsC.clear();
      for (const CPoint* c = b->Next(); c != nullptr; c = c->Next()) {
        if (skipB && inPrevious(c)) continue;
        const unsigned d2 = ChordDistance(b->GPS(), c->GPS());
        // No FAI triangle has two legs further apart than 45 : 25.
        if (9ull * d1 >= 5ull * d2 && FAITriangleEdgeCheck(d2, best)) legsC.emplace_back(d2, c);
      }
      SortLongestFirst(legsC);
      for (const auto& [d2, c] : legsC) {
        if (!FAITriangleEdgeCheck(d2, best)) break;
        const unsigned d3 = ChordDistance(c->GPS(), a->GPS());
        const unsigned distance = d1 + d2 + d3;
        if (distance <= best || !FAITriangleEdgeCheck(d1, d2, d3)) continue;
        if (_handicap == 0) return;
        bool isPredicted = false;
        if (predicted) {
          isPredicted = true;
          if (actual._type != TYPE_INVALID && !actual._pointArray.empty())
            isPredicted = actual._pointArray.front().Time() > a->GPS().Time() ||
                          c->GPS().Time() > actual._pointArray.back().Time();
        }
        const unsigned duration = back->GPS().Time() - front->GPS().Time();
        result = CResult(kind, isPredicted, distance,
                         static_cast<float>(distance / 1000.0 * 0.3 * 100.0 / _handicap), duration,
                         duration > 0 ? static_cast<float>(static_cast<double>(distance) / duration) : 0,
                         {front->GPS(), a->GPS(), b->GPS(), c->GPS(), back->GPS()});
        best = distance;
      }
    }
  }

  if (predicted && result._predicted && !result._pointArray.empty()) {
    // The return to the start, at the Classic course's speed.
    const CPointGPS first = result._pointArray.front();
    const unsigned seconds = ReturnSeconds(ChordDistance(back->GPS(), first), ClassicSpeed());
    result._pointArray.back() =
        CPointGPS(back->GPS().Time() + seconds, first.Latitude(), first.Longitude(), first.Altitude());
    result._duration = result._pointArray.back().Time() - first.Time();
    result._speed = result._duration > 0 ? static_cast<float>(double(result._distance) / result._duration) : 0;
  }
  if (result._type == TYPE_INVALID) return;
  ScopeLock lock(_resultsCS);
  _resultArray[kind] = std::move(result);
}

std::vector<size_t> CContestMgr::TraceIndices(const CTrace& trace) const {
  std::vector<size_t> out;
  out.reserve(trace.Size());
  for (const CPoint* p = trace.Front(); p != nullptr; p = p->Next()) {
    const size_t i = contest::IndexOfTime(_fixes, p->GPS().Time());
    if (i < _fixes.size() && (out.empty() || i > out.back())) out.push_back(i);
  }
  return out;
}

void CContestMgr::StoreCourse(TType type, const contest::Course& course) {
  _workCourse.Clear();
  // A turnpoint used twice is shown once; the optimiser's course keeps its
  // number of points, its corners are the triangle's.
  for (size_t k = 0; k < course.size(); ++k)
    if (k == 0 || course[k] != course[k - 1] || type == TYPE_FAI_TRIANGLE) _workCourse.Push(_fixes[course[k]]);
  PointsResult(type, _workCourse);
}

void CContestMgr::ImproveFAI3TPs() {
  ScopeLock guard(_mainCS);
  if (_trace.Size() == 0) return;
  const contest::PathRules rules{static_cast<int>(TRACE_START_FINISH_ALT_DIFF), 0u};
  _fai3Course = ImproveCourse(TYPE_FAI_3_TPS, _trace, 4, rules);
}

contest::Course CContestMgr::ImproveCourse(TType type, const CTrace& trace, unsigned legs,
                                           const contest::PathRules& rules) {
  if (_fixes.empty() || legs == 0) return {};
  const std::vector<size_t> points = TraceIndices(trace);
  if (points.empty()) return {};
  const size_t last = points.back();
  // The stored course among the logged fixes (empty when it is not there).
  const CResult stored = Result(type);
  contest::Course again;
  if (stored._pointArray.size() >= 2 && stored._pointArray.size() <= legs + 1) {
    for (const CPointGPS& p : stored._pointArray) {
      const size_t i = contest::IndexOfTime(_fixes, p.Time());
      if (i >= _fixes.size()) break;
      again.push_back(i);
    }
    if (again.size() != stored._pointArray.size()) again.clear();
  }
  // The best course through the trace's points and the added fixes, refined,
  // every few rounds of the solvers (it is most of the cost); the stored
  // course is refined every round.
  contest::Course course;
  // (Counted from the flight's first fix, so that a flight scores the same
  // whenever it starts.)
  if (_fixes.size() / 7 % kCourseSearchRounds == 0) {
    std::vector<size_t> candidates = points;
    // The fixes furthest out of the flight's runs, away from the stored
    // course (the trace's ends before there is one); a window's course
    // spans too little of the flight for them and takes more fixes evenly.
    const bool far = rules.window == 0;
    const size_t span = last - points.front() + 1;
    const size_t extra = std::min(span, far ? kCourseExtraFixes : kCourseExtraFixes + kCourseFarFixes);
    for (size_t k = 0; k < extra; ++k) candidates.push_back(points.front() + k * span / extra);
    if (far) {
      const std::vector<size_t>& refs = again.empty() ? std::vector<size_t>{points.front(), last} : again;
      for (size_t i : _runExtremes.Farthest(_fixes, refs, points.front(), last, kCourseFarFixes)) candidates.push_back(i);
    }
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    course = contest::BestPath(_fixes, candidates, legs, rules);
    contest::RefinePath(_fixes, course, points, last, rules);
  }
  // The stored course, refined again around the trace as it is now.
  if (!again.empty()) {
    // A course wholly before the trace, already refined there, stays as it is.
    const bool settled = again == _refinedCourse[type] && again.back() < points.front();
    if (again != course && !settled) {
      contest::RefinePath(_fixes, again, points, last, rules);
      _refinedCourse[type] = again;
      if (course.empty() || contest::PathDistance(_fixes, again) > contest::PathDistance(_fixes, course)) course = again;
    }
  }
  if (course.size() >= 2) StoreCourse(type, course);
  // A predicted kind is never shorter than the flown one it starts from.
  const TType predicted = type == TYPE_OLC_CLASSIC ? TYPE_OLC_CLASSIC_PREDICTED
                          : type == TYPE_FAI_3_TPS ? TYPE_FAI_3_TPS_PREDICTED
                                                   : TYPE_INVALID;
  if (predicted != TYPE_INVALID && Result(predicted)._distance < Result(type)._distance) CopyResult(predicted, type);
  return course;
}

void CContestMgr::StartTriangleSearch() {
  if (_loops.Empty() || _loops.End() >= _fixes.size()) return;
  // Loops already searched are searched again only when they change.
  if (_loops.Version() == _searchedVersion) return;
  _searchedVersion = _loops.Version();
  const size_t lo = _loops.Start(), hi = _loops.End();
  // The whole-flight trace's points inside the loop (it keeps more corners
  // than the loop's own trace), the loop's, and logged fixes evenly through
  // it: the traces keep the corners of the whole flight, not those of every
  // triangle in it.
  const std::vector<size_t> bracket = TraceIndices(_trace);
  std::vector<size_t> candidates;
  for (size_t i : bracket)
    if (lo <= i && i <= hi) candidates.push_back(i);
  for (size_t i : _loopIndices) candidates.push_back(i);
  // Evenly through the newest loop found and through all of them.
  auto evenly = [&](size_t from, size_t to) {
    const size_t span = to - from + 1, extra = std::min(span, kTriangleExtraFixes);
    for (size_t k = 0; k < extra; ++k) candidates.push_back(from + k * span / extra);
  };
  if (_loopLo < _loopHi && _loopHi < _fixes.size()) evenly(_loopLo, _loopHi);
  evenly(lo, hi);
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  // The stored triangle is refined too when it lies in this loop.
  const CResult stored = Result(TYPE_OLC_FAI);
  contest::Triangle start;
  if (stored._pointArray.size() == 5) {
    size_t at[3];
    for (int k = 0; k < 3; ++k) at[k] = contest::IndexOfTime(_fixes, stored._pointArray[k + 1].Time());
    if (at[2] < _fixes.size()) start = {at[0], at[1], at[2], stored._distance};
  }
  _triangleSearch.Start(std::move(candidates), _loops, bracket, stored._distance, start);
}

void CContestMgr::RunTriangleSearch(unsigned budget) {
  if (_handicap == 0) return;
  if (!_triangleSearch.Busy() && !_triangleSearch.Done()) StartTriangleSearch();
  if (!_triangleSearch.Run(_fixes, budget)) return;
  const contest::Triangle found = _triangleSearch.Found();
  // The loop that holds the triangle.
  const contest::Loops::Loop loop = _triangleSearch.Searched().Holding(found.c);
  _triangleSearch.Clear();
  if (found.distance == 0 || found.distance <= Result(TYPE_OLC_FAI)._distance) return;
  const CPointGPS& front = *_fixes[loop.start];
  const CPointGPS& back = *_fixes[loop.end];
  const unsigned duration = back.Time() - front.Time();
  CResult result(TYPE_OLC_FAI, false, found.distance,
                 static_cast<float>(found.distance / 1000.0 * 0.3 * 100.0 / _handicap), duration,
                 duration > 0 ? static_cast<float>(static_cast<double>(found.distance) / duration) : 0,
                 {front, *_fixes[found.a], *_fixes[found.b], *_fixes[found.c], back});
  {
    ScopeLock lock(_resultsCS);
    _resultArray[TYPE_OLC_FAI] = std::move(result);
  }
  SolveOLCPlus(false);
  // A predicted kind is never shorter than the flown one it starts from.
  if (Result(TYPE_OLC_FAI_PREDICTED)._distance < found.distance) {
    CopyResult(TYPE_OLC_FAI_PREDICTED, TYPE_OLC_FAI);
    SolveOLCPlus(true);
  }
}

void CContestMgr::SearchLeagueWindow(const contest::PathRules& rules) {
  if (_fixes.size() < 2) return;
  const size_t last = _fixes.size() - 1;
  const size_t first = last + 1 > kLeagueWindowFixes ? last + 1 - kLeagueWindowFixes : 0;
  const size_t n = last - first + 1;
  // The chords between the window's fixes once; then, for each finish
  // since the last round, the longest path of up to four legs from a start
  // the finish allows.
  _leagueChords.resize(n * n);
  for (size_t j = 1; j < n; ++j)
    for (size_t i = 0; i < j; ++i) _leagueChords[i * n + j] = ChordDistance(*_fixes[first + i], *_fixes[first + j]);
  constexpr int32_t kNone = -(1 << 30);
  std::vector<int32_t> table(5 * n);
  int32_t bestLength = 0;
  contest::Course best;
  for (size_t f = n > 7 ? n - 7 : 1; f < n; ++f) {
    const size_t finish = first + f;
    std::fill(table.begin(), table.end(), kNone);
    for (size_t j = 0; j < f; ++j)
      if (contest::PathAllowed(_fixes, first + j, finish, rules)) table[j] = 0;
    for (unsigned m = 1; m <= 4; ++m) {
      const int32_t* prev = &table[(m - 1) * n];
      int32_t* row = &table[m * n];
      for (size_t j = 1; j <= f; ++j) {
        int32_t top = kNone;
        for (size_t i = 0; i < j; ++i) {
          const int32_t v = prev[i] + int32_t(_leagueChords[i * n + j]);
          top = v > top ? v : top;
        }
        row[j] = top < 0 ? kNone : top;
      }
    }
    for (unsigned m = 1; m <= 4; ++m) {
      if (table[m * n + f] <= bestLength) continue;
      bestLength = table[m * n + f];
      // Back from the finish: the predecessor whose path and leg make it.
      best.assign(m + 1, 0);
      size_t j = f;
      for (unsigned k = m;; --k) {
        best[k] = first + j;
        if (k == 0) break;
        const int32_t* prev = &table[(k - 1) * n];
        size_t i = 0;
        while (i < j && (prev[i] < 0 || prev[i] + int32_t(_leagueChords[i * n + j]) != table[k * n + j])) ++i;
        j = i;
      }
    }
  }
  if (best.size() >= 2) StoreCourse(TYPE_OLC_LEAGUE, best);
}


void CContestMgr::NoteClosing() {
  const size_t end = _fixes.size() - 1;
  const CPointGPS& back = *_fixes[end];
  // The newest fix and the one before it (the segment ending here) in the box of its run.
  const size_t box = end / kFixBoxRun;
  if (box == _fixBoxes.size()) _fixBoxes.push_back({{back._x, back._y, back._z}, {back._x, back._y, back._z}, back.Altitude()});
  FixBox& b = _fixBoxes[box];
  for (const CPointGPS* p : {&back, end > 0 ? _fixes[end - 1].get() : &back}) {
    const int xyz[3] = {p->_x, p->_y, p->_z};
    for (int k = 0; k < 3; ++k) b.lo[k] = std::min(b.lo[k], xyz[k]), b.hi[k] = std::max(b.hi[k], xyz[k]);
    b.lowest = std::min(b.lowest, p->Altitude());
  }

  _newestStart = _fixes.size();
  const int highest = back.Altitude() + static_cast<int>(TRACE_START_FINISH_ALT_DIFF);
  const int q[3] = {back._x, back._y, back._z};
  constexpr int kFar = TRACE_CLOSED_MAX_DIST + 1;
  for (size_t r = 0; r < _fixBoxes.size(); ++r) {
    const FixBox& run = _fixBoxes[r];
    const size_t first = std::max<size_t>(1, r * kFixBoxRun);
    if (first >= end || back.Time() < _fixes[first]->Time() + TRACE_TRIANGLE_MIN_TIME) return;
    if (run.lowest > highest) continue;
    bool far = false;
    for (int k = 0; k < 3; ++k) far = far || q[k] < run.lo[k] - kFar || q[k] > run.hi[k] + kFar;
    if (far) continue;
    for (size_t c = first; c < std::min(end, (r + 1) * kFixBoxRun); ++c) {
      const CPointGPS& x = *_fixes[c];
      if (back.Time() < x.Time() + TRACE_TRIANGLE_MIN_TIME) return;
      if (highest < x.Altitude()) continue;
      if (SegmentDistance(back, *_fixes[c - 1], x) < TRACE_CLOSED_MAX_DIST) {
        _newestStart = c;
        _loops.Add(c, end);
        return;
      }
    }
  }
}

void CContestMgr::WidenLoop() {
  if (_fixes.size() < 3) return;
  const size_t start = _newestStart;
  if (start >= _fixes.size()) return;
  const CPointGPSSmart& first = _fixes[start];
  if (_traceLoop.Size() > 0 && _traceLoop.Front()->GPS().Time() <= first->Time()) return;
  _traceLoop.Clear();
  _traceLoop.Push(first);
  for (const CPoint* p = _trace.Front(); p != nullptr; p = p->Next())
    if (p->GPS().Time() > first->Time()) _traceLoop.Push(p->GPSSmart());
  _traceLoop.Compress();
}
