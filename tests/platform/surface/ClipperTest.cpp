/*
 * Cuts points, segments and polygons to a rectangle whose edges count as inside. The tests go from
 * the region code of a single point to segments, whose ends are moved in place, and then to
 * polygons, which go to a separate vector with rectangle corners added where the outline passes
 * round outside.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lib/PixelTypes.h"
#include "platform/surface/Clipper.h"

namespace {

using Clipper = ZVGeom::clipper<RasterPoint>;
const PixelRect kRect{0, 0, 100, 100};

// Right, below, left and above give 1, 2, 4 and 8. A point past two sides has both bits plus
// 0x100, so (101, 101) gives 1 | 2 | 0x100 = 0x103.
TEST(Clipper, RegionCodesTreatEdgesAsInside) {
  Clipper c({0, 0}, {100, 100});
  struct Case { RasterPoint p; unsigned code; };
  for (const Case& k : {Case{{100, 100}, 0u}, Case{{0, 0}, 0u}, Case{{101, 50}, 1u}, Case{{50, 101}, 2u},
                        Case{{-1, 50}, 4u}, Case{{50, -1}, 8u}, Case{{101, 101}, 0x103u},
                        Case{{-1, 101}, 0x106u}, Case{{101, -1}, 0x109u}, Case{{-1, -1}, 0x10Cu}})
    EXPECT_EQ(c.CP_space_code(&k.p), k.code) << k.p.x << "," << k.p.y;
}

TEST(Clipper, ClipLineMovesEndsOntoTheEdges) {
  RasterPoint a{-50, 50}, b{150, 50};
  EXPECT_EQ(ZVGeom::ClipLine(kRect, a, b), Clipper::_SEGM | Clipper::_CLIP);
  EXPECT_EQ(a, (RasterPoint{0, 50}));
  EXPECT_EQ(b, (RasterPoint{100, 50}));
  // Both ends lie left of x = 0, so nothing is kept and the ends must stay as given.
  RasterPoint c{-10, -10}, d{-5, 20};
  EXPECT_EQ(ZVGeom::ClipLine(kRect, c, d), Clipper::_NOSEGM);
  EXPECT_EQ(c, (RasterPoint{-10, -10}));
  RasterPoint e{10, 10}, f{20, 30};
  EXPECT_EQ(ZVGeom::ClipLine(kRect, e, f), Clipper::_SEGM);
  // Coordinates at the ends of the int range neither overflow nor wrap.
  RasterPoint g{-2147483647, -2147483647}, h{2147483647, 2147483647};
  // The span on either axis is 4294967294, too large for a 32-bit int. As x equals y all along,
  // the cuts fall exactly on two corners.
  EXPECT_EQ(ZVGeom::ClipLine(kRect, g, h), Clipper::_SEGM | Clipper::_CLIP);
  EXPECT_EQ(g, (RasterPoint{0, 0}));
  EXPECT_EQ(h, (RasterPoint{100, 100}));
}

TEST(Clipper, ClosedTriangleAroundTheRectangleGivesItsCorners) {
  const std::vector<RasterPoint> in{{-1000, -1000}, {1000, -1000}, {0, 2000}, {-1000, -1000}};
  std::vector<RasterPoint> out;
  ZVGeom::ClipPolygon(kRect, in, out);
  EXPECT_EQ(out, (std::vector<RasterPoint>{{100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}}));
  // Without the repeated first point, the edge from (0, 2000) back to the start is not walked, so
  // (0, 100) and (0, 0) are missing. The result is closed all the same, and the old contents of
  // out are gone.
  const std::vector<RasterPoint> open{{-1000, -1000}, {1000, -1000}, {0, 2000}};
  ZVGeom::ClipPolygon(kRect, open, out);
  EXPECT_EQ(out, (std::vector<RasterPoint>{{100, 0}, {100, 100}, {100, 0}}));
}

TEST(Clipper, PolygonsInsideOutsideAndAcross) {
  std::vector<RasterPoint> out;
  const std::vector<RasterPoint> inside{{10, 10}, {50, 10}, {50, 50}, {10, 10}};
  ZVGeom::ClipPolygon(kRect, inside, out);
  EXPECT_EQ(out, inside);
  const std::vector<RasterPoint> left{{-50, 10}, {-10, 10}, {-10, 90}, {-50, 10}};
  ZVGeom::ClipPolygon(kRect, left, out);
  EXPECT_TRUE(out.empty());
  // A square larger than the rectangle on every side becomes the rectangle.
  const std::vector<RasterPoint> big{{-50, -50}, {150, -50}, {150, 150}, {-50, 150}, {-50, -50}};
  ZVGeom::ClipPolygon(kRect, big, out);
  ASSERT_GE(out.size(), 5u);
  for (const RasterPoint& p : out) {
    EXPECT_TRUE(p.x == 0 || p.x == 100) << p.x;
    EXPECT_TRUE(p.y == 0 || p.y == 100) << p.y;
  }
  // A diagonal between opposite corner regions passes the corner found by halving.
  const std::vector<RasterPoint> diag{{50, 50}, {-1000, 500}, {500, -1000}, {50, 50}};
  // The far edge runs from (-1000, 500) to (500, -1000). Its midpoint (-250, -250) is past both
  // the left and the top side, which leads to corner (0, 0).
  ZVGeom::ClipPolygon(kRect, diag, out);
  EXPECT_NE(std::find(out.begin(), out.end(), RasterPoint{0, 0}), out.end());
  EXPECT_EQ(out.front(), out.back());
}

TEST(Clipper, ClippedPolygonMayHaveMorePointsThanTheInput) {
  // A thin star whose spikes cross every side: far more output points than input.
  const std::vector<RasterPoint> star{{50, -400}, {60, 40}, {500, 50}, {60, 60}, {50, 500},
                                      {40, 60}, {-400, 50}, {40, 40}, {50, -400}};
  std::vector<RasterPoint> out;
  ZVGeom::ClipPolygon(kRect, star, out);
  EXPECT_GT(out.size(), star.size());
  for (const RasterPoint& p : out) EXPECT_TRUE(p.x >= 0 && p.x <= 100 && p.y >= 0 && p.y <= 100);
}

}  // namespace
