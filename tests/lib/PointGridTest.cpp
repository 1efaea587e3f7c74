// The bucket grid's candidates hold every point of the rectangle a walk over
// all points finds: random sets and rectangles, points on cell borders and
// on the rectangle's borders, all points in one place or on one line,
// damaged coordinates, and no points at all.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "lib/PointGrid.h"

namespace {

struct Pt {
  double x, y;
};

PointGrid Build(const std::vector<Pt>& pts, double perCell = 4) {
  PointGrid grid;
  grid.Build(
      uint32_t(pts.size()), [&](uint32_t i, double& x, double& y) { x = pts[i].x, y = pts[i].y; }, -1000, -1000,
      1000, 1000, perCell);
  return grid;
}

// The points a walk finds, ascending.
std::vector<uint32_t> Walk(const std::vector<Pt>& pts, double x0, double y0, double x1, double y1) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < pts.size(); ++i)
    if (pts[i].x >= x0 && pts[i].x <= x1 && pts[i].y >= y0 && pts[i].y <= y1) out.push_back(i);
  return out;
}

// The candidates narrowed by the same exact test.
std::vector<uint32_t> Query(const PointGrid& grid, const std::vector<Pt>& pts, double x0, double y0, double x1,
                            double y1) {
  std::vector<uint32_t> c;
  grid.Candidates(x0, y0, x1, y1, c);
  PointGrid::SortUnique(c);
  std::vector<uint32_t> out;
  for (uint32_t i : c)
    if (pts[i].x >= x0 && pts[i].x <= x1 && pts[i].y >= y0 && pts[i].y <= y1) out.push_back(i);
  return out;
}

TEST(PointGrid, CandidatesHoldEveryPointOfRandomRectangles) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-50, 50);
  for (const size_t n : {1u, 2u, 10u, 1000u, 20000u}) {
    std::vector<Pt> pts(n);
    for (Pt& p : pts) p = {u(rng), u(rng) * 0.3};
    for (const double perCell : {1.0, 4.0, 64.0}) {
      const PointGrid grid = Build(pts, perCell);
      for (int q = 0; q < 200; ++q) {
        double x0 = u(rng), x1 = u(rng), y0 = u(rng) * 0.3, y1 = u(rng) * 0.3;
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        ASSERT_EQ(Query(grid, pts, x0, y0, x1, y1), Walk(pts, x0, y0, x1, y1)) << n << " " << perCell << " " << q;
      }
      // Beyond the points on every side, and all of them.
      EXPECT_EQ(Query(grid, pts, 60, -100, 70, 100), std::vector<uint32_t>{});
      EXPECT_EQ(Query(grid, pts, -100, -100, 100, 100).size(), n);
    }
  }
}

TEST(PointGrid, PointsOnCellAndRectangleBorders) {
  // A lattice: cell borders fall on points, rectangles end on points.
  std::vector<Pt> pts;
  for (int x = 0; x <= 40; ++x)
    for (int y = 0; y <= 20; ++y) pts.push_back({double(x), double(y)});
  const PointGrid grid = Build(pts, 3);
  for (int x0 = 0; x0 <= 40; x0 += 3)
    for (int x1 = x0; x1 <= 40; x1 += 7)
      for (int y0 = 0; y0 <= 20; y0 += 4)
        for (int y1 = y0; y1 <= 20; y1 += 5)
          ASSERT_EQ(Query(grid, pts, x0, y0, x1, y1), Walk(pts, x0, y0, x1, y1)) << x0 << " " << x1 << " " << y0;
  // A rectangle that is a single point of the lattice.
  EXPECT_EQ(Query(grid, pts, 40, 20, 40, 20), Walk(pts, 40, 20, 40, 20));
  EXPECT_EQ(Query(grid, pts, 40, 20, 40, 20).size(), 1u);
}

TEST(PointGrid, OnePlaceOneLineDamagedAndNone) {
  const std::vector<Pt> same(50, Pt{3, 4});
  EXPECT_EQ(Query(Build(same), same, 3, 4, 3, 4).size(), 50u);
  EXPECT_TRUE(Query(Build(same), same, 3.5, 4, 5, 5).empty());

  std::vector<Pt> line;
  for (int i = 0; i < 100; ++i) line.push_back({double(i), 7});
  EXPECT_EQ(Query(Build(line), line, 10, 7, 19, 7), Walk(line, 10, 7, 19, 7));

  // Coordinates that are no number or out of the domain are candidates of
  // every query; a query bound that is no number asks for all.
  std::vector<Pt> damaged{{1, 1}, {NAN, 2}, {2, INFINITY}, {5000, 1}, {2, 2}};
  const PointGrid grid = Build(damaged);
  std::vector<uint32_t> c;
  grid.Candidates(100, 100, 200, 200, c);
  PointGrid::SortUnique(c);
  EXPECT_EQ(c, (std::vector<uint32_t>{1, 2, 3}));
  c.clear();
  grid.Candidates(NAN, 0, 1, 1, c);
  PointGrid::SortUnique(c);
  EXPECT_EQ(c.size(), damaged.size());

  const PointGrid empty = Build({});
  c.clear();
  empty.Candidates(-1e9, -1e9, 1e9, 1e9, c);
  EXPECT_TRUE(c.empty());
  EXPECT_EQ(empty.Size(), 0u);
}

}  // namespace
