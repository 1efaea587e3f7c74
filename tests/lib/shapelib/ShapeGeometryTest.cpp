/*
 * Checks the geometry routines of mapshape.h on small shapes whose results can be worked out by
 * hand. Shape builds a shapeObj from point lists and frees it at the end of the test, while the
 * tests hand its inner s to the routines. Clipping and pixel conversion change that shape in
 * place, so later checks in a test see the changed points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lib/shapelib/mapshape.h"

namespace {

// A shape of one or more rings or lines given as point lists.
struct Shape {
  shapeObj s;
  Shape(int type, const std::vector<std::vector<pointObj>>& lines) {
    msInitShape(&s);
    for (const auto& pts : lines) {
      // This copy dies at the end of each pass, so the tests rely on msAddLine keeping no pointer
      // into it.
      std::vector<pointObj> copy = pts;
      lineObj l = {static_cast<int>(copy.size()), copy.data()};
      msAddLine(&s, &l);
    }
    s.type = type;
    // The bounds can only be computed once all lines are in.
    msComputeBounds(&s);
  }
  ~Shape() { msFreeShape(&s); }
};

const std::vector<pointObj> kSquare = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}};
// Runs in the same direction as kSquare, so the hole has to be found by nesting and not by
// winding.
const std::vector<pointObj> kHole = {{4, 4, 0}, {4, 6, 0}, {6, 6, 0}, {6, 4, 0}, {4, 4, 0}};

}  // namespace

TEST(ShapeGeometry, PointInPolygonWithHole) {
  Shape poly(MS_SHAPE_POLYGON, {kSquare, kHole});
  pointObj in{2, 2, 0}, hole{5, 5, 0}, out{12, 5, 0};
  EXPECT_EQ(msIntersectPointPolygon(&in, &poly.s), 1);
  EXPECT_EQ(msIntersectPointPolygon(&hole, &poly.s), 0);
  EXPECT_EQ(msIntersectPointPolygon(&out, &poly.s), 0);
  EXPECT_EQ(msDistancePointToShape(&in, &poly.s), 0);
  // From (12, 5) the nearest edge is x = 10. The point in the hole counts as outside and is 1 from
  // the hole's edge, while a point inside is at distance 0.
  EXPECT_DOUBLE_EQ(msDistancePointToShape(&out, &poly.s), 2);
  EXPECT_DOUBLE_EQ(msDistancePointToShape(&hole, &poly.s), 1);
}

TEST(ShapeGeometry, SegmentsAndDistances) {
  pointObj a{0, 0, 0}, b{10, 0, 0}, c{5, -5, 0}, d{5, 5, 0}, e{11, 0, 0}, f{12, 0, 0}, g{10, 0, 0};
  EXPECT_EQ(msIntersectSegments(&a, &b, &c, &d), 1);
  EXPECT_EQ(msIntersectSegments(&a, &b, &e, &f), 0);  // collinear, apart
  EXPECT_EQ(msIntersectSegments(&a, &b, &g, &f), 1);  // collinear, touching
  pointObj p{5, 3, 0};
  EXPECT_DOUBLE_EQ(msDistancePointToSegment(&p, &a, &b), 3);
  // f lies past the end b, so the distance is to b itself, 12 - 10, and not to the endless line,
  // which would give 0.
  EXPECT_DOUBLE_EQ(msDistancePointToSegment(&f, &a, &b), 2);
  EXPECT_DOUBLE_EQ(msDistanceSegmentToSegment(&a, &b, &e, &f), 1);
  EXPECT_DOUBLE_EQ(msDistanceSegmentToSegment(&a, &b, &c, &d), 0);
}

TEST(ShapeGeometry, LabelPoints) {
  Shape line(MS_SHAPE_LINE, {{{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {0, 2, 0}, {0, 10, 0}}});
  pointObj lp;
  double angle = 0, length = 0;
  ASSERT_EQ(msPolylineLabelPoint(&line.s, &lp, 0, &angle, &length), 0);
  // The length is that of the whole second line, 2 + 8, not of its longest segment.
  EXPECT_DOUBLE_EQ(length, 10);
  EXPECT_DOUBLE_EQ(lp.y, 6);  // middle of the longest segment, 2..10
  EXPECT_DOUBLE_EQ(std::fabs(angle), 90);
  // The smallest length asked for, 20, is more than the line's 10, so no label point is given.
  EXPECT_EQ(msPolylineLabelPoint(&line.s, &lp, 20, &angle, &length), -1);

  Shape square(MS_SHAPE_POLYGON, {kSquare});
  ASSERT_EQ(msPolygonLabelPoint(&square.s, &lp, 0), 0);
  EXPECT_DOUBLE_EQ(lp.x, 5);
  // A U shape whose box centre lies outside it.
  Shape u(MS_SHAPE_POLYGON, {{{0, 0, 0}, {0, 10, 0}, {2, 10, 0}, {2, 2, 0}, {8, 2, 0}, {8, 10, 0}, {10, 10, 0},
                              {10, 0, 0}, {0, 0, 0}}});
  // The box centre (5, 5) falls in the notch between x = 2 and x = 8, so the label point has to be
  // sought elsewhere.
  ASSERT_EQ(msPolygonLabelPoint(&u.s, &lp, 0), 0);
  EXPECT_EQ(msIntersectPointPolygon(&lp, &u.s), 1);
  EXPECT_EQ(msPolygonLabelPoint(&u.s, &lp, 20), -1);
}

TEST(ShapeGeometry, ClippingToARectangle) {
  double x1 = -5, y1 = 5, x2 = 15, y2 = 5;
  ASSERT_TRUE(clipLine(&x1, &y1, &x2, &y2, {0, 0, 10, 10}));
  EXPECT_DOUBLE_EQ(x1, 0);
  EXPECT_DOUBLE_EQ(x2, 10);
  x1 = -5, y1 = 15, x2 = 15, y2 = 15;
  EXPECT_FALSE(clipLine(&x1, &y1, &x2, &y2, {0, 0, 10, 10}));

  // A line in and out of the rectangle twice becomes two pieces.
  Shape line(MS_SHAPE_LINE, {{{-5, 2, 0}, {5, 2, 0}, {5, 20, 0}, {7, 20, 0}, {7, 5, 0}, {15, 5, 0}}});
  msClipPolylineRect(&line.s, {0, 0, 10, 10});
  // The first piece enters at x = 0 and leaves through the top at (5, 10); the second comes down x
  // = 7 and leaves at (10, 5).
  ASSERT_EQ(line.s.numlines, 2);
  EXPECT_DOUBLE_EQ(line.s.line[0].point[0].x, 0);
  EXPECT_DOUBLE_EQ(line.s.line[0].point[line.s.line[0].numpoints - 1].y, 10);
  EXPECT_DOUBLE_EQ(line.s.line[1].point[line.s.line[1].numpoints - 1].x, 10);
  EXPECT_LE(line.s.bounds.maxx, 10);

  Shape poly(MS_SHAPE_POLYGON, {kSquare});
  // The overlap of 0..10 and 5..20 is the square 5..10.
  msClipPolygonRect(&poly.s, {5, 5, 20, 20});
  ASSERT_EQ(poly.s.numlines, 1);
  EXPECT_DOUBLE_EQ(poly.s.bounds.minx, 5);
  EXPECT_DOUBLE_EQ(poly.s.bounds.maxx, 10);
  pointObj in{7, 7, 0}, out{3, 3, 0};
  EXPECT_EQ(msIntersectPointPolygon(&in, &poly.s), 1);
  EXPECT_EQ(msIntersectPointPolygon(&out, &poly.s), 0);

  Shape away(MS_SHAPE_POLYGON, {kSquare});
  msClipPolygonRect(&away.s, {20, 20, 30, 30});
  EXPECT_EQ(away.s.numlines, 0);
}

TEST(ShapeGeometry, PixelsAndBack) {
  // A straight run of three points, a repeated one and a corner.
  Shape line(MS_SHAPE_LINE, {{{0, 10, 0}, {1, 10, 0}, {2, 10, 0}, {2.01, 10, 0}, {2, 8, 0}}});
  msTransformShapeToPixel(&line.s, {0, 0, 10, 10}, 1);
  // (1, 10) lies on the straight run and (2.01, 10) falls on the pixel of (2, 10), so both go and
  // the start, the corner and the end stay.
  ASSERT_EQ(line.s.line[0].numpoints, 3);
  EXPECT_DOUBLE_EQ(line.s.line[0].point[1].x, 2);
  // Pixel rows count down from the top of the rectangle: 10 - 8 = 2. The way back gives 8 again,
  // but dropped points do not return.
  EXPECT_DOUBLE_EQ(line.s.line[0].point[2].y, 2);
  msTransformPixelToShape(&line.s, {0, 0, 10, 10}, 1);
  EXPECT_DOUBLE_EQ(line.s.line[0].point[2].y, 8);
}

TEST(ShapeGeometry, BufferAroundALine) {
  Shape line(MS_SHAPE_LINE, {{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}});
  shapeObj band;
  // band is not wrapped in Shape, so it needs its own init here and its own free below.
  msInitShape(&band);
  bufferPolyline(&line.s, &band, 2);
  ASSERT_EQ(band.numlines, 1);
  EXPECT_EQ(band.type, MS_SHAPE_POLYGON);
  pointObj on{5, 0.5, 0}, off{5, 2, 0}, corner{10.5, 5, 0};
  EXPECT_EQ(msIntersectPointPolygon(&on, &band), 1);
  EXPECT_EQ(msIntersectPointPolygon(&off, &band), 0);
  EXPECT_EQ(msIntersectPointPolygon(&corner, &band), 1);
  msFreeShape(&band);
  pointObj a{0, 0, 0}, b{1, 1, 0}, c{0, 1, 0}, d{1, 0, 0}, x;
  ASSERT_TRUE(generateLineIntersection(&a, &b, &c, &d, &x));
  EXPECT_DOUBLE_EQ(x.x, 0.5);
  // A line against itself has no single crossing point.
  EXPECT_FALSE(generateLineIntersection(&a, &b, &a, &b, &x));
}
