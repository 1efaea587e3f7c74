#include "calc/contest/Refine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "calc/contest/ContestMgr.h"

namespace contest {

namespace {

// A point moves at most this many rounds: each round only gains, and a few
// settle every course met in flight.
constexpr int kMaxRounds = 8;

unsigned D(const Fixes& f, size_t i, size_t j) { return ChordDistance(*f[i], *f[j]); }

// The stretch of logged fixes the trace points around x bracket.
void Bracket(const std::vector<size_t>& bracket, size_t x, size_t last, size_t& lo, size_t& hi) {
  auto it = std::lower_bound(bracket.begin(), bracket.end(), x);
  lo = it == bracket.begin() ? 0 : *(it - 1);
  if (it != bracket.end() && *it == x) ++it;
  hi = it == bracket.end() ? last : std::min(*it, last);
}

// The first logged fix at or after a time (fixes.size(): none).
size_t FirstAfter(const Fixes& fixes, int64_t time) {
  if (time <= 0) return 0;
  return size_t(std::lower_bound(fixes.begin(), fixes.end(), time,
                                 [](const CPointGPSSmart& p, int64_t t) { return p->Time() < t; }) -
                fixes.begin());
}

bool Allowed(const Fixes& f, size_t start, size_t finish, const PathRules& rules) {
  if (f[start]->Altitude() > f[finish]->Altitude() + rules.altMargin) return false;
  return rules.window == 0 || f[finish]->Time() - f[start]->Time() <= rules.window;
}

}  // namespace

bool PathAllowed(const Fixes& fixes, size_t start, size_t finish, const PathRules& rules) {
  return Allowed(fixes, start, finish, rules);
}

size_t IndexOfTime(const Fixes& fixes, unsigned time) {
  auto it = std::lower_bound(fixes.begin(), fixes.end(), time,
                             [](const CPointGPSSmart& p, unsigned t) { return p->Time() < t; });
  return it != fixes.end() && (*it)->Time() == time ? size_t(it - fixes.begin()) : fixes.size();
}

unsigned PathDistance(const Fixes& fixes, const Course& course) {
  unsigned d = 0;
  for (size_t k = 1; k < course.size(); ++k) d += D(fixes, course[k - 1], course[k]);
  return d;
}

Course BestPath(const Fixes& fixes, const std::vector<size_t>& candidates, unsigned legs, const PathRules& rules) {
  const size_t n = candidates.size();
  if (n == 0 || legs == 0) return {};
  const size_t finish = candidates.back();
  // best[m][j]: the longest path of m legs from an allowed start to
  // candidate j; below 0 where there is none. Courses stay far below 2^30 m,
  // so the sums never wrap, and the maxima need no branch.
  constexpr int32_t kNone = -(1 << 30);
  std::vector<int32_t> best((legs + 1) * n, kNone);
  for (size_t j = 0; j < n; ++j)
    if (Allowed(fixes, candidates[j], finish, rules)) best[j] = 0;
  // Plain pointers and points: the table is most of the work, in every
  // build.
  std::vector<int32_t> legsTo(n);
  std::vector<const CPointGPS*> at(n);
  for (size_t i = 0; i < n; ++i) at[i] = fixes[candidates[i]].get();
  int32_t* d = legsTo.data();
  int32_t* table = best.data();
  for (size_t j = 1; j < n; ++j) {
    const CPointGPS& to = *at[j];
    for (size_t i = 0; i < j; ++i) d[i] = int32_t(ChordDistance(*at[i], to));
    for (unsigned m = 1; m <= legs; ++m) {
      const int32_t* prev = table + (m - 1) * n;
      int32_t top = kNone;
      for (size_t i = 0; i < j; ++i) {
        const int32_t v = prev[i] + d[i];
        top = v > top ? v : top;
      }
      table[m * n + j] = top < 0 ? kNone : top;
    }
  }
  // Fewer legs when the candidates are too few.
  unsigned m = legs;
  while (m > 0 && best[m * n + n - 1] < 0) --m;
  if (best[m * n + n - 1] < 0) return {};
  // Back from the finish: the predecessor whose path and leg make the length.
  Course course(m + 1);
  size_t j = n - 1;
  for (unsigned k = m;; --k) {
    course[k] = candidates[j];
    if (k == 0) break;
    const int32_t* prev = &best[(k - 1) * n];
    size_t i = 0;
    while (i < j && (prev[i] < 0 || prev[i] + int32_t(D(fixes, candidates[i], candidates[j])) != best[k * n + j])) ++i;
    j = i;
  }
  return course;
}

namespace {

// Fixes tried before and after the start and the finish when they move together.
constexpr size_t kPairReach = 256;

// Within a time window, a start that would gain by moving earlier is held
// by the finish, and the finish by the start: moves both at once, the
// finish within its bracket, each within kPairReach fixes of where it is.
// True when the course gained.
bool MoveStartAndFinish(const Fixes& fixes, Course& course, const std::vector<size_t>& bracket, size_t last,
                        const PathRules& rules) {
  const size_t L = course.size();
  if (rules.window == 0 || L < 3) return false;
  const size_t s = course[0], a = course[1], b = course[L - 2], f = course[L - 1];
  size_t loF, hiF;
  Bracket(bracket, f, last, loF, hiF);
  loF = std::max({loF, b + 1, f > kPairReach ? f - kPairReach : 0});
  hiF = std::min(hiF, f + kPairReach);
  const size_t loS = s > kPairReach ? s - kPairReach : 0, hiS = std::min(a, s + kPairReach);
  if (loF > hiF || loS >= hiS) return false;
  // Longest legs first on both sides: the first pair the rules allow is
  // the best for its finish, and finishes that cannot gain are passed.
  std::vector<std::pair<int64_t, size_t>> starts, finishes;
  for (size_t x = loS; x < hiS; ++x) starts.emplace_back(D(fixes, x, a), x);
  for (size_t y = loF; y <= hiF; ++y) finishes.emplace_back(D(fixes, b, y), y);
  std::sort(starts.rbegin(), starts.rend());
  std::sort(finishes.rbegin(), finishes.rend());
  const int64_t now = D(fixes, s, a) + D(fixes, b, f);
  int64_t bestG = now;
  size_t bestS = s, bestF = f;
  for (const auto& [fromB, y] : finishes) {
    if (starts.front().first + fromB <= bestG) break;
    for (const auto& [toA, x] : starts) {
      if (toA + fromB <= bestG) break;
      if (Allowed(fixes, x, y, rules)) {
        bestG = toA + fromB, bestS = x, bestF = y;
        break;
      }
    }
  }
  if (bestG <= now) return false;
  course[0] = bestS, course[L - 1] = bestF;
  return true;
}

}  // namespace

void RefinePath(const Fixes& fixes, Course& course, const std::vector<size_t>& bracket, size_t last,
                const PathRules& rules) {
  const size_t L = course.size();
  if (L < 2) return;
  // Point by point until settled; then start and finish together once,
  // and point by point again when that gained.
  for (int round = 0, pair = 0; round < kMaxRounds; ++round) {
    bool moved = false;
    for (size_t k = 0; k < L; ++k) {
      size_t lo, hi;
      Bracket(bracket, course[k], last, lo, hi);
      if (k > 0) lo = std::max(lo, course[k - 1]);
      if (k + 1 < L) hi = std::min(hi, course[k + 1]);
      // Within the window of the other end.
      if (rules.window != 0 && k == 0) lo = std::max(lo, FirstAfter(fixes, int64_t(fixes[course[L - 1]]->Time()) - rules.window));
      if (rules.window != 0 && k + 1 == L && hi > lo)
        hi = std::min(hi, FirstAfter(fixes, int64_t(fixes[course[0]]->Time()) + rules.window + 1) - 1);
      auto gain = [&](size_t x) {
        int64_t g = 0;
        if (k > 0) g += D(fixes, course[k - 1], x);
        if (k + 1 < L) g += D(fixes, x, course[k + 1]);
        return g;
      };
      size_t bestX = course[k];
      int64_t bestG = gain(bestX);
      for (size_t x = lo; x <= hi; ++x) {
        if (x == course[k]) continue;
        const size_t s = k == 0 ? x : course[0], f = k + 1 == L ? x : course[L - 1];
        if (!Allowed(fixes, s, f, rules)) continue;
        const int64_t g = gain(x);
        if (g > bestG) bestG = g, bestX = x;
      }
      if (bestX != course[k]) course[k] = bestX, moved = true;
    }
    if (moved) continue;
    if (pair++ > 0 || !MoveStartAndFinish(fixes, course, bracket, last, rules)) break;
    round = 0;
  }
}

namespace {

struct Direction {
  double c, s;
};
// The unit vectors of the directions, every 22.5 degrees: the furthest fix
// in the nearest of them lies at most 2 % of a run's size short of the
// furthest in any direction.
const std::array<Direction, RunExtremes::kDirections>& Directions() {
  static const std::array<Direction, RunExtremes::kDirections> all = [] {
    std::array<Direction, RunExtremes::kDirections> d;
    for (int k = 0; k < RunExtremes::kDirections; ++k) {
      const double a = 2 * M_PI * k / RunExtremes::kDirections;
      d[k] = {std::cos(a), std::sin(a)};
    }
    return d;
  }();
  return all;
}

}  // namespace

void RunExtremes::Plane(const CPoint2D& p, double& east, double& north) const {
  east = p._x * _east[0] + p._y * _east[1] + p._z * _east[2];
  north = p._x * _north[0] + p._y * _north[1] + p._z * _north[2];
}

void RunExtremes::Add(const Fixes& fixes) {
  const size_t i = fixes.size() - 1;
  const CPointGPS& p = *fixes[i];
  if (i == 0) {
    // The ground plane of the first fix: east and north as the
    // earth-centred coordinates turn with longitude and latitude (their
    // signs do not matter, the directions go all round).
    const double lat = p.Latitude() * M_PI / 180, lon = p.Longitude() * M_PI / 180;
    _east[0] = std::sin(lon), _east[1] = std::cos(lon), _east[2] = 0;
    _north[0] = std::sin(lat) * std::cos(lon), _north[1] = -std::sin(lat) * std::sin(lon), _north[2] = std::cos(lat);
  }
  double e, n;
  Plane(p, e, n);
  const auto& dir = Directions();
  if (i / kRun == _runs.size()) {
    Run& run = _runs.emplace_back();
    run.east = e, run.north = n;
    for (int k = 0; k < kDirections; ++k) run.top[k] = dir[k].c * e + dir[k].s * n, run.at[k] = i;
    return;
  }
  Run& run = _runs[i / kRun];
  for (int k = 0; k < kDirections; ++k) {
    const double v = dir[k].c * e + dir[k].s * n;
    if (v > run.top[k]) run.top[k] = v, run.at[k] = i;
  }
}

std::vector<size_t> RunExtremes::Farthest(const Fixes& fixes, const std::vector<size_t>& refs, size_t lo, size_t hi,
                                          size_t count) const {
  if (refs.empty() || count == 0 || hi >= fixes.size()) return {};
  std::vector<std::pair<double, double>> at;
  for (size_t c : refs) {
    double e, n;
    Plane(*fixes[c], e, n);
    at.emplace_back(e, n);
  }
  const auto& dir = Directions();
  std::vector<std::pair<double, size_t>> ranked;
  for (size_t r = lo / kRun; r < _runs.size() && r * kRun <= hi; ++r) {
    const Run& run = _runs[r];
    double ce = 0, cn = 0, farthest = -1;
    for (const auto& [e, n] : at) {
      const double d = (run.east - e) * (run.east - e) + (run.north - n) * (run.north - n);
      if (d > farthest) farthest = d, ce = e, cn = n;
    }
    int best = 0;
    double along = -1e300;
    for (int k = 0; k < kDirections; ++k) {
      const double v = dir[k].c * (run.east - ce) + dir[k].s * (run.north - cn);
      if (v > along) along = v, best = k;
    }
    const size_t x = run.at[best];
    if (x < lo || x > hi) continue;
    ranked.emplace_back(run.top[best] - (dir[best].c * ce + dir[best].s * cn), x);
  }
  count = std::min(count, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + count, ranked.end(), std::greater<>());
  std::vector<size_t> out;
  for (size_t k = 0; k < count; ++k) out.push_back(ranked[k].second);
  return out;
}

namespace {

// A triangle's perimeter when it keeps the FAI rule; otherwise minus how far
// it is from keeping it, so a search from a triangle just outside the rule
// first brings it inside.
int64_t TriangleScore(int64_t d1, int64_t d2, int64_t d3) {
  const int64_t total = d1 + d2 + d3;
  if (CContestMgr::FAITriangleEdgeCheck(unsigned(d1), unsigned(d2), unsigned(d3))) return total;
  const int64_t shortest = std::min({d1, d2, d3}), longest = std::max({d1, d2, d3});
  if (total > 499999) return -(std::max<int64_t>(0, total - 4 * shortest + 1) + std::max<int64_t>(0, 20 * longest - 9 * total + 1));
  return -std::max<int64_t>(1, 7 * total - 25 * shortest + 1);
}

int64_t TriangleScore(const Fixes& fixes, const size_t* q) {
  return TriangleScore(D(fixes, q[0], q[1]), D(fixes, q[1], q[2]), D(fixes, q[2], q[0]));
}

}  // namespace

void Loops::Add(size_t start, size_t end) {
  if (end <= start) return;
  const Loop holding = Holding(end);
  if (holding.end != 0 && holding.start <= start) return;
  // Those inside it: starting no earlier (a tail) and ending no later (a head).
  auto from = std::lower_bound(_loops.begin(), _loops.end(), start, [](const Loop& l, size_t s) { return l.start < s; });
  auto to = std::upper_bound(_loops.begin(), _loops.end(), end, [](size_t e, const Loop& l) { return e < l.end; });
  if (from < to) from = _loops.erase(from, to);
  _loops.insert(from, Loop{start, end});
  ++_version;
}

Loops::Loop Loops::Holding(size_t c) const {
  // Ends and starts grow together: the first loop ending at or after c
  // starts earliest.
  auto at = std::lower_bound(_loops.begin(), _loops.end(), c, [](const Loop& l, size_t e) { return l.end < e; });
  return at == _loops.end() ? Loop{} : *at;
}

size_t Loops::EndFor(size_t a) const {
  auto at = std::upper_bound(_loops.begin(), _loops.end(), a, [](size_t s, const Loop& l) { return s < l.start; });
  return at == _loops.begin() ? 0 : (at - 1)->end;
}

void TriangleSearch::Clear() {
  _phase = Phase::Idle;
  _candidates.clear();
  _bracket.clear();
  _startFor.clear();
  _loops.Clear();
  _d.clear();
  _seeds.clear();
  _found = Triangle();
}

void TriangleSearch::Start(std::vector<size_t> candidates, const Loops& loops, std::vector<size_t> bracket,
                           unsigned best, const Triangle& start) {
  Clear();
  if (loops.Empty()) return;
  _loops = loops;
  _lo = loops.Start();
  _hi = loops.End();
  std::erase_if(candidates, [&](size_t i) { return i < _lo || i > _hi; });
  _candidates = std::move(candidates);
  _bracket = std::move(bracket);
  for (size_t c : _candidates) {
    const Loops::Loop l = _loops.Holding(c);
    _startFor.push_back(l.end != 0 ? l.start : SIZE_MAX);
  }
  _best = best;
  _floor = best;
  _fai = Triangle{0, 0, 0, best};
  _start = start.distance != 0 && start.a < start.b && start.b < start.c && _loops.Holds(start.a, start.c)
               ? start
               : Triangle{};
  const size_t n = _candidates.size();
  _d.assign(n * n, 0);
  _row = 0;
  _phase = Phase::Distances;
}

namespace {

// The seeds kept by what they allow, fewest first on top of the heap.
bool Allows(const Triangle& x, const Triangle& y) { return x.distance > y.distance; }
constexpr size_t kSeeds = 12;

}  // namespace

bool TriangleSearch::Run(const Fixes& fixes, unsigned budget) {
  const size_t n = _candidates.size();
  unsigned spent = 0;
  while (spent < budget) {
    switch (_phase) {
      case Phase::Idle:
      case Phase::Done: return _phase == Phase::Done;
      case Phase::Distances:
        if (_row >= n) {
          _row = 0;
          _phase = Phase::Ranking;
          break;
        }
        for (size_t j = _row + 1; j < n; ++j)
          _d[_row * n + j] = _d[j * n + _row] = D(fixes, _candidates[_row], _candidates[j]);
        spent += unsigned(n - _row);
        ++_row;
        break;
      case Phase::Ranking: {
        if (n < 3 || _row + 2 >= n) {
          // The stored triangle, the rule's longest, then the seeds by what
          // they allow.
          std::sort(_seeds.begin(), _seeds.end(), Allows);
          if (_fai.distance > _best) _seeds.insert(_seeds.begin(), _fai);
          if (_start.distance != 0) _seeds.insert(_seeds.begin(), _start);
          _seed = 0;
          _phase = Phase::Refining;
          _round = -1;
          break;
        }
        const size_t i = _row++;
        const unsigned* di = &_d[i * n];
        // Only triangles a loop holds: the earliest start allowed grows
        // with the third corner.
        const size_t a = _candidates[i];
        for (size_t j = i + 1; j + 1 < n && _startFor[j + 1] <= a; ++j) {
          const uint64_t d1 = di[j];
          if (4 * d1 <= _floor && !CContestMgr::FAITriangleEdgeCheck(unsigned(d1), _fai.distance)) continue;
          const unsigned* dj = &_d[j * n];
          for (size_t k = j + 1; k < n && _startFor[k] <= a; ++k) {
            const uint64_t d2 = dj[k], d3 = di[k];
            const uint64_t total = d1 + d2 + d3, shortest = std::min({d1, d2, d3});
            if (total > _fai.distance && CContestMgr::FAITriangleEdgeCheck(unsigned(d1), unsigned(d2), unsigned(d3)))
              _fai = Triangle{_candidates[i], _candidates[j], _candidates[k], unsigned(total)};
            const uint64_t allows = std::min(total, 4 * shortest > 499999 ? 4 * shortest : 25 * shortest / 7);
            if (allows <= _floor) continue;
            _seeds.push_back({_candidates[i], _candidates[j], _candidates[k], unsigned(allows)});
            std::push_heap(_seeds.begin(), _seeds.end(), Allows);
            if (_seeds.size() > kSeeds) {
              std::pop_heap(_seeds.begin(), _seeds.end(), Allows);
              _seeds.pop_back();
            }
            if (_seeds.size() == kSeeds) _floor = std::max<uint64_t>(_floor, _seeds.front().distance);
          }
          spent += unsigned((n - j) / 8 + 1);
        }
        break;
      }
      case Phase::Refining:
        if (_round < 0) {
          if (_seed >= _seeds.size()) {
            _d.clear();
            _d.shrink_to_fit();
            _phase = Phase::Done;
            break;
          }
          const Triangle& t = _seeds[_seed];
          _p[0] = t.a, _p[1] = t.b, _p[2] = t.c;
          _score = TriangleScore(fixes, _p);
          spent += 3;
          _round = 0, _corner = 0, _moved = false;
        }
        if (RefineCorner(fixes, spent)) {
          if (_score > int64_t(std::max(_best, _found.distance))) _found = Triangle{_p[0], _p[1], _p[2], unsigned(_score)};
          ++_seed;
          _round = -1;
        }
        break;
    }
  }
  return _phase == Phase::Done;
}

bool TriangleSearch::RefineCorner(const Fixes& fixes, unsigned& spent) {
  const int k = _corner;
  size_t from, to, unused;
  Bracket(_bracket, _p[k], _hi, from, to);
  // One more trace point each side: a corner's best fix may lie past the
  // nearest trace point.
  Bracket(_bracket, from, _hi, from, unused);
  Bracket(_bracket, to, _hi, unused, to);
  // The first corner no earlier, the last no later than a loop holding them allows.
  from = std::max(from, k == 0 ? _loops.Holding(_p[2]).start : _p[k - 1] + 1);
  to = std::min(to, k == 2 ? _loops.EndFor(_p[0]) : _p[k + 1] - 1);
  // The leg opposite the corner stays.
  const CPointGPS& u = *fixes[_p[(k + 1) % 3]];
  const CPointGPS& w = *fixes[_p[(k + 2) % 3]];
  const int64_t opposite = ChordDistance(u, w);
  const size_t keep = _p[k];
  size_t bestX = keep;
  for (size_t x = from; x <= to; ++x) {
    const CPointGPS& q = *fixes[x];
    const int64_t v = TriangleScore(ChordDistance(w, q), ChordDistance(q, u), opposite);
    if (v > _score) _score = v, bestX = x;
  }
  spent += unsigned(2 * (to >= from ? to - from + 1 : 0) + 1);
  _p[k] = bestX;
  if (bestX != keep) _moved = true;
  if (++_corner < 3) return false;
  _corner = 0;
  if (!_moved || ++_round >= 2 * kMaxRounds) return true;
  _moved = false;
  return false;
}

}  // namespace contest
