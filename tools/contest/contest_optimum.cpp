// The exact optimum of the contest kinds on the raw fixes of recorded
// flights, written as the fixture the optimiser's test compares with:
//   contest_optimum <igc folder> > tests/data/calc/contest_optima.txt
// Rules and distances are the optimiser's own (chords of the earth-centred
// coordinates, truncated to whole metres, on the WGS84 model):
// - free distance of up to 6 legs (Classic) or 4 (FAI 3 TPs), the start at
//   most 1000 m above the finish: a longest-path table over all fixes for a
//   start height limit, branch and bound over the finishes' limits;
// - the League, 4 legs within 9000 s, the start not above the finish:
//   branch and bound over ranges of starts, each bounded by the same table
//   with the rules relaxed over the range, exact for one start;
// - the FAI triangle inside a closed loop (a later fix within 1000 m of the
//   track at its start, at least 300 s later and the start at most 1000 m
//   higher): branch and bound over three ranges of fixes, bounded by the
//   longest chords between their boxes and by the shortest leg being above
//   a quarter of the triangle, exhaustive on small ranges.
// A few flights are solved again as written by a logger that repeats its
// fixes. Each flight is followed by five minutes on the ground at its last
// fix, as the test feeds it. It takes seconds to a minute per flight; the
// test reads its output.
// CONTEST_OPTIMUM_TRIANGLE_ONLY=1 solves the triangle alone,
// CONTEST_OPTIMUM_VERBOSE=1 tells its corners on stderr.
#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <string>
#include <vector>

#include "../../tests/calc/IgcFixes.h"
#include "calc/contest/ContestMgr.h"
#include "core/Settings.h"

namespace {

constexpr unsigned kGroundSeconds = 300;

// Flights also solved as a logger that repeats its fixes writes them
// (zvtest::RepeatedFixes), on lines "<flight>:repeated".
const char* const kRepeatedFlights[] = {"gpsbabel__92HV66G1.igc", "igcparser__20180427.igc"};

// A fix at the time of the one before is ignored, as the optimiser does.
std::vector<CPointGPS> ReadFlight(const std::string& path, bool repeated) {
  std::vector<zvtest::LoggedFix> logged = zvtest::ReadLoggedFixes(path);
  if (repeated) logged = zvtest::RepeatedFixes(logged);
  std::vector<CPointGPS> fixes;
  for (const zvtest::LoggedFix& x : logged)
    if (fixes.empty() || unsigned(x.time) > fixes.back().Time())
      fixes.emplace_back(unsigned(x.time), x.lat, x.lon, int(x.alt));
  return fixes;
}

using Fx = std::vector<CPointGPS>;
inline int64_t D(const Fx& f, size_t i, size_t j) { return ChordDistance(f[i], f[j]); }

// Longest paths of up to `legs` legs among fixes [from, to], starting at a
// fix in [s0, s1] no higher than startAlt; out[j] for every j in [from, to]
// (-1: none).
std::vector<int64_t> Paths(const Fx& f, size_t from, size_t to, size_t s0, size_t s1, int startAlt, int legs) {
  const size_t n = to - from + 1;
  std::vector<int64_t> best((legs + 1) * n, -1);
  for (size_t j = s0; j <= s1; ++j)
    if (f[j].Altitude() <= startAlt) best[j - from] = 0;
  for (size_t j = 0; j < n; ++j) {
    for (int m = 1; m <= legs; ++m) {
      const int64_t* prev = &best[(m - 1) * n];
      int64_t top = prev[j];
      for (size_t i = 0; i < j; ++i)
        if (prev[i] >= 0) top = std::max(top, prev[i] + D(f, from + i, from + j));
      best[m * n + j] = top;
    }
  }
  return std::vector<int64_t>(best.begin() + legs * n, best.end());
}

// Free distance with the start at most margin above the finish.
int64_t FreeDistance(const Fx& f, int legs, int margin) {
  const size_t n = f.size();
  std::vector<int64_t> ub(n, INT64_MAX);
  std::vector<bool> done(n, false);
  int64_t best = 0;
  int top = INT32_MIN;
  for (const CPointGPS& p : f) top = std::max(top, p.Altitude());
  std::vector<int64_t> all = Paths(f, 0, n - 1, 0, n - 1, top, legs);
  for (size_t g = 0; g < n; ++g) ub[g] = all[g];
  for (;;) {
    size_t pick = n;
    for (size_t g = 0; g < n; ++g)
      if (!done[g] && ub[g] > best && (pick == n || ub[g] > ub[pick])) pick = g;
    if (pick == n) return best;
    const int limit = f[pick].Altitude() + margin;
    std::vector<int64_t> r = Paths(f, 0, n - 1, 0, n - 1, limit, legs);
    for (size_t g = 0; g < n; ++g) {
      const int lg = f[g].Altitude() + margin;
      if (lg >= limit) best = std::max(best, r[g]);
      if (lg <= limit) ub[g] = std::min(ub[g], r[g]);
      if (lg == limit) done[g] = true;
    }
  }
}

// The League: 4 legs within window seconds, start not above the finish.
int64_t Sprint(const Fx& f, int legs, unsigned window) {
  const size_t n = f.size();
  auto end = [&](size_t s) {
    size_t e = s;
    while (e + 1 < n && f[e + 1].Time() - f[s].Time() <= window) ++e;
    return e;
  };
  // A bound for starts s0..s1; exact for one start.
  auto bound = [&](size_t s0, size_t s1) {
    int lowest = INT32_MAX, highest = INT32_MIN;
    for (size_t s = s0; s <= s1; ++s) lowest = std::min(lowest, f[s].Altitude()), highest = std::max(highest, f[s].Altitude());
    const size_t e = end(s1);
    std::vector<int64_t> r = Paths(f, s0, e, s0, s1, highest, legs);
    int64_t b = 0;
    for (size_t j = s0; j <= e; ++j)
      if (f[j].Altitude() >= lowest && (s0 != s1 || f[j].Time() - f[s0].Time() <= window)) b = std::max(b, r[j - s0]);
    return b;
  };
  struct Range {
    int64_t ub;
    size_t s0, s1;
    bool operator<(const Range& o) const { return ub < o.ub; }
  };
  std::priority_queue<Range> queue;
  for (size_t s = 0; s < n; s += 256) {
    const size_t s1 = std::min(n - 1, s + 255);
    queue.push({bound(s, s1), s, s1});
  }
  int64_t best = 0;
  while (!queue.empty()) {
    const Range r = queue.top();
    queue.pop();
    if (r.ub <= best) break;
    if (r.s0 == r.s1) {
      if (r.ub > best && getenv("CONTEST_OPTIMUM_VERBOSE"))
        std::fprintf(stderr, "league %lld from %u (%d m)\n", (long long)r.ub, f[r.s0].Time(), f[r.s0].Altitude());
      best = std::max(best, r.ub);
      continue;
    }
    const size_t mid = (r.s0 + r.s1) / 2;
    queue.push({bound(r.s0, mid), r.s0, mid});
    queue.push({bound(mid + 1, r.s1), mid + 1, r.s1});
  }
  return best;
}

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

struct Triangles {
  const Fx& f;
  std::vector<size_t> reach;  // the latest fix a triangle starting here may end at (0: none)
  std::vector<std::vector<int>> lo[3], hi[3];  // boxes of ranges of 2^k fixes
  int64_t best = 0;
  size_t at[3] = {0, 0, 0};
  uint64_t leaves = 0;

  explicit Triangles(const Fx& fixes) : f(fixes) {
    const size_t n = f.size();
    reach.assign(n, 0);
    for (size_t c = 1; c < n; ++c) {
      size_t latest = 0;
      for (size_t e = n - 1; e > c; --e) {
        if (f[e].Time() < f[c].Time() + CContestMgr::TRACE_TRIANGLE_MIN_TIME) break;
        if (f[e].Altitude() + int(CContestMgr::TRACE_START_FINISH_ALT_DIFF) < f[c].Altitude()) continue;
        if (SegmentDistance(f[e], f[c - 1], f[c]) < CContestMgr::TRACE_CLOSED_MAX_DIST) {
          latest = e;
          break;
        }
      }
      reach[c] = std::max(reach[c - 1], latest);
    }
    for (int a = 0; a < 3; ++a) {
      lo[a].push_back({});
      hi[a].push_back({});
      for (size_t i = 0; i < n; ++i) {
        const int v = a == 0 ? f[i]._x : a == 1 ? f[i]._y : f[i]._z;
        lo[a][0].push_back(v);
        hi[a][0].push_back(v);
      }
      for (size_t k = 1; (size_t(1) << k) <= n; ++k) {
        const size_t h = size_t(1) << (k - 1);
        lo[a].push_back({});
        hi[a].push_back({});
        for (size_t i = 0; i + 2 * h <= n; ++i) {
          lo[a][k].push_back(std::min(lo[a][k - 1][i], lo[a][k - 1][i + h]));
          hi[a][k].push_back(std::max(hi[a][k - 1][i], hi[a][k - 1][i + h]));
        }
      }
    }
  }
  void Box(size_t i0, size_t i1, int* l, int* h) const {
    size_t k = 0;
    while ((size_t(2) << k) <= i1 - i0 + 1) ++k;
    for (int a = 0; a < 3; ++a) {
      l[a] = std::min(lo[a][k][i0], lo[a][k][i1 + 1 - (size_t(1) << k)]);
      h[a] = std::max(hi[a][k][i0], hi[a][k][i1 + 1 - (size_t(1) << k)]);
    }
  }
  static double Far(const int* l1, const int* h1, const int* l2, const int* h2) {
    double s = 0;
    for (int a = 0; a < 3; ++a) {
      const double e = std::max(double(h1[a]) - l2[a], double(h2[a]) - l1[a]);
      s += e * e;
    }
    return std::sqrt(s) + 1;
  }
  struct R {
    size_t a0, a1, b0, b1, c0, c1;
  };
  double Bound(const R& r) const {
    if (r.a0 >= r.b1 || r.b0 >= r.c1 || r.c0 > reach[r.a1]) return -1;
    int la[3], ha[3], lb[3], hb[3], lc[3], hc[3];
    Box(r.a0, r.a1, la, ha);
    Box(r.b0, r.b1, lb, hb);
    Box(r.c0, r.c1, lc, hc);
    const double d1 = Far(la, ha, lb, hb), d2 = Far(lb, hb, lc, hc), d3 = Far(lc, hc, la, ha);
    // The shortest leg bounds the triangle: above a quarter of it, and
    // above 28 % of it unless it is 500 km or more.
    const double s = std::min({d1, d2, d3});
    return std::min(d1 + d2 + d3, 4 * s > 499999 ? 4 * s : 25 * s / 7 + 1);
  }
  void Leaf(const R& r) {
    for (size_t a = r.a0; a <= r.a1; ++a) {
      const size_t cmax = std::min(r.c1, reach[a]);
      for (size_t b = std::max(r.b0, a + 1); b <= r.b1; ++b) {
        const int64_t d1 = D(f, a, b);
        for (size_t c = std::max(r.c0, b + 1); c <= cmax; ++c) {
          ++leaves;
          const int64_t d2 = D(f, b, c), d3 = D(f, c, a);
          if (d1 + d2 + d3 > best && CContestMgr::FAITriangleEdgeCheck(unsigned(d1), unsigned(d2), unsigned(d3)))
            best = d1 + d2 + d3, at[0] = a, at[1] = b, at[2] = c;
        }
      }
    }
  }
  void Search(const R& r) {
    if (Bound(r) <= double(best)) return;
    const size_t na = r.a1 - r.a0 + 1, nb = r.b1 - r.b0 + 1, nc = r.c1 - r.c0 + 1;
    if (na * nb * nc <= 512) return Leaf(r);
    R x = r, y = r;
    if (na >= nb && na >= nc) {
      x.a1 = (r.a0 + r.a1) / 2, y.a0 = x.a1 + 1;
    } else if (nb >= nc) {
      x.b1 = (r.b0 + r.b1) / 2, y.b0 = x.b1 + 1;
    } else {
      x.c1 = (r.c0 + r.c1) / 2, y.c0 = x.c1 + 1;
    }
    // The more promising half first: best grows early.
    if (Bound(y) > Bound(x)) std::swap(x, y);
    Search(x);
    Search(y);
  }
  int64_t Solve() {
    const size_t n = f.size();
    if (n < 3) return 0;
    // A first triangle from a thinned set makes the bounds bite early.
    const size_t step = std::max<size_t>(1, n / 200);
    for (size_t a = 0; a < n; a += step)
      for (size_t b = a + step; b < n; b += step)
        for (size_t c = b + step; c <= reach[a] && c < n; c += step) {
          const int64_t d1 = D(f, a, b), d2 = D(f, b, c), d3 = D(f, c, a);
          if (d1 + d2 + d3 > best && CContestMgr::FAITriangleEdgeCheck(unsigned(d1), unsigned(d2), unsigned(d3)))
            best = d1 + d2 + d3;
        }
    Search({0, n - 1, 0, n - 1, 0, n - 1});
    return best;
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: contest_optimum <igc folder>\n");
    return 2;
  }
  earth_model_wgs84 = true;
  std::vector<std::string> names;
  if (DIR* d = opendir(argv[1])) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  std::printf("# flight classic fai3tps league faiolc: optimal distances (m) on the raw fixes and 300 s on the ground\n");
  std::vector<std::pair<std::string, bool>> flights;
  for (const std::string& name : names) {
    flights.emplace_back(name, false);
    for (const char* r : kRepeatedFlights)
      if (name == r) flights.emplace_back(name, true);
  }
  for (const auto& [name, repeated] : flights) {
    Fx f = ReadFlight(std::string(argv[1]) + "/" + name, repeated);
    if (f.size() < 100) continue;  // the format's examples of a few fixes
    // Five minutes on the ground where the flight ended, a fix a second, as
    // a logger records after landing and as the test feeds it.
    const CPointGPS end = f.back();
    for (unsigned i = 1; i <= kGroundSeconds; ++i) f.emplace_back(end.Time() + i, end.Latitude(), end.Longitude(), end.Altitude());
    const bool all = getenv("CONTEST_OPTIMUM_TRIANGLE_ONLY") == nullptr;
    const int64_t classic = all ? FreeDistance(f, 6, int(CContestMgr::TRACE_START_FINISH_ALT_DIFF)) : 0;
    const int64_t three = all ? FreeDistance(f, 4, int(CContestMgr::TRACE_START_FINISH_ALT_DIFF)) : 0;
    const int64_t league = all ? Sprint(f, 4, CContestMgr::TRACE_SPRINT_TIME_LIMIT) : 0;
    Triangles t(f);
    const int64_t fai = t.Solve();
    const std::string label = repeated ? name + ":repeated" : name;
    std::printf("%s %lld %lld %lld %lld\n", label.c_str(), (long long)classic, (long long)three, (long long)league,
                (long long)fai);
    if (getenv("CONTEST_OPTIMUM_VERBOSE"))
      std::fprintf(stderr, "%s triangle at %u %u %u closed by %u, flight %u-%u\n", label.c_str(), f[t.at[0]].Time(),
                   f[t.at[1]].Time(), f[t.at[2]].Time(), f[t.reach[t.at[0]]].Time(), f.front().Time(), f.back().Time());
    std::fflush(stdout);
  }
  return 0;
}
