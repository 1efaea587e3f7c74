#include "calc/contest/Refine.h"

#include <algorithm>
#include <cstdint>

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

bool Allowed(const Fixes& f, size_t start, size_t finish, const PathRules& rules) {
  if (f[start]->Altitude() > f[finish]->Altitude() + rules.altMargin) return false;
  return rules.window == 0 || f[finish]->Time() - f[start]->Time() <= rules.window;
}

}  // namespace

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
  // candidate j; -1 where there is none.
  std::vector<int64_t> best((legs + 1) * n, -1);
  std::vector<uint32_t> from((legs + 1) * n, 0);
  for (size_t j = 0; j < n; ++j)
    if (Allowed(fixes, candidates[j], finish, rules)) best[j] = 0;
  std::vector<unsigned> d(n);
  for (size_t j = 1; j < n; ++j) {
    for (size_t i = 0; i < j; ++i) d[i] = D(fixes, candidates[i], candidates[j]);
    for (unsigned m = 1; m <= legs; ++m) {
      const int64_t* prev = &best[(m - 1) * n];
      int64_t top = -1;
      uint32_t arg = 0;
      for (size_t i = 0; i < j; ++i) {
        if (prev[i] < 0) continue;
        const int64_t v = prev[i] + d[i];
        if (v > top) top = v, arg = uint32_t(i);
      }
      best[m * n + j] = top;
      from[m * n + j] = arg;
    }
  }
  // Fewer legs when the candidates are too few.
  unsigned m = legs;
  while (m > 0 && best[m * n + n - 1] < 0) --m;
  if (best[m * n + n - 1] < 0) return {};
  Course course(m + 1);
  size_t j = n - 1;
  for (unsigned k = m;; --k) {
    course[k] = candidates[j];
    if (k == 0) break;
    j = from[k * n + j];
  }
  return course;
}

void RefinePath(const Fixes& fixes, Course& course, const std::vector<size_t>& bracket, size_t last,
                const PathRules& rules) {
  const size_t L = course.size();
  if (L < 2) return;
  for (int round = 0; round < kMaxRounds; ++round) {
    bool moved = false;
    for (size_t k = 0; k < L; ++k) {
      size_t lo, hi;
      Bracket(bracket, course[k], last, lo, hi);
      if (k > 0) lo = std::max(lo, course[k - 1]);
      if (k + 1 < L) hi = std::min(hi, course[k + 1]);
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
    if (!moved) break;
  }
}

namespace {

// A triangle's perimeter when it keeps the FAI rule; otherwise minus how far
// it is from keeping it, so a search from a triangle just outside the rule
// first brings it inside.
int64_t TriangleScore(const Fixes& fixes, const size_t* q) {
  const int64_t d1 = D(fixes, q[0], q[1]), d2 = D(fixes, q[1], q[2]), d3 = D(fixes, q[2], q[0]);
  const int64_t total = d1 + d2 + d3;
  if (CContestMgr::FAITriangleEdgeCheck(unsigned(d1), unsigned(d2), unsigned(d3))) return total;
  const int64_t shortest = std::min({d1, d2, d3}), longest = std::max({d1, d2, d3});
  if (total > 499999) return -(std::max<int64_t>(0, total - 4 * shortest + 1) + std::max<int64_t>(0, 20 * longest - 9 * total + 1));
  return -std::max<int64_t>(1, 7 * total - 25 * shortest + 1);
}

}  // namespace

bool RefineTriangle(const Fixes& fixes, size_t& a, size_t& b, size_t& c, size_t lo, size_t hi,
                    const std::vector<size_t>& bracket) {
  size_t p[3] = {a, b, c};
  int64_t best = TriangleScore(fixes, p);
  for (int round = 0; round < 2 * kMaxRounds; ++round) {
    bool moved = false;
    for (int k = 0; k < 3; ++k) {
      size_t from, to, unused;
      Bracket(bracket, p[k], hi, from, to);
      // One more trace point each side: a corner's best fix may lie past
      // the nearest trace point.
      Bracket(bracket, from, hi, from, unused);
      Bracket(bracket, to, hi, unused, to);
      from = std::max(from, k == 0 ? lo : p[k - 1] + 1);
      to = std::min(to, k == 2 ? hi : p[k + 1] - 1);
      const size_t keep = p[k];
      size_t bestX = keep;
      for (size_t x = from; x <= to; ++x) {
        p[k] = x;
        const int64_t v = TriangleScore(fixes, p);
        if (v > best) best = v, bestX = x;
      }
      p[k] = bestX;
      if (bestX != keep) moved = true;
    }
    if (!moved) break;
  }
  if (best < 0) return false;
  a = p[0], b = p[1], c = p[2];
  return true;
}

std::vector<Triangle> TriangleSeeds(const Fixes& fixes, const std::vector<size_t>& candidates, unsigned best,
                                    size_t count) {
  const size_t n = candidates.size();
  std::vector<Triangle> seeds;
  if (n < 3 || count == 0) return seeds;
  std::vector<unsigned> d(n * n);
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) d[i * n + j] = d[j * n + i] = D(fixes, candidates[i], candidates[j]);
  // Ranked by the longest FAI triangle their shortest leg allows (a leg
  // above 28 % of it, or a quarter for large ones): the long flat triangles
  // that cannot become FAI ones rank low. The lowest kept bounds what may
  // still enter.
  auto longer = [](const Triangle& x, const Triangle& y) { return x.distance > y.distance; };
  uint64_t floor = best;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      const uint64_t d1 = d[i * n + j];
      if (4 * d1 <= floor) continue;
      for (size_t k = j + 1; k < n; ++k) {
        const uint64_t d2 = d[j * n + k], d3 = d[k * n + i];
        const uint64_t total = d1 + d2 + d3, shortest = std::min({d1, d2, d3});
        const uint64_t potential = std::min(total, 4 * shortest > 499999 ? 4 * shortest : 25 * shortest / 7);
        if (potential <= floor) continue;
        seeds.push_back({candidates[i], candidates[j], candidates[k], unsigned(potential)});
        std::push_heap(seeds.begin(), seeds.end(), longer);
        if (seeds.size() > count) {
          std::pop_heap(seeds.begin(), seeds.end(), longer);
          seeds.pop_back();
        }
        if (seeds.size() == count) floor = std::max<uint64_t>(floor, seeds.front().distance);
      }
    }
  }
  std::sort(seeds.begin(), seeds.end(), longer);
  // And the longest that keeps the rule, wherever it ranks.
  Triangle fai{0, 0, 0, best};
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      const unsigned d1 = d[i * n + j];
      if (!CContestMgr::FAITriangleEdgeCheck(d1, fai.distance)) continue;
      for (size_t k = j + 1; k < n; ++k) {
        const unsigned d2 = d[j * n + k], d3 = d[k * n + i];
        if (uint64_t(d1) + d2 + d3 > fai.distance && CContestMgr::FAITriangleEdgeCheck(d1, d2, d3))
          fai = {candidates[i], candidates[j], candidates[k], d1 + d2 + d3};
      }
    }
  if (fai.distance > best) seeds.push_back(fai);
  return seeds;
}

}  // namespace contest
