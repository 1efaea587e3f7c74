#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <png.h>

#include <cstdlib>

#include "lib/math/MulDiv.h"
#include "lib/math/SineTable.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/CanvasLine.h"
#include "platform/screen/PngWriter.h"

namespace {

// A small canvas over its own pixels, every pixel starting at a fill value.
struct TestCanvas {
  std::vector<uint8_t> pixels;
  Canvas canvas;
  TestCanvas(unsigned w, unsigned h, uint8_t fill = 255) : pixels(size_t(w) * h, fill) {
    canvas = Canvas(WritableImageBuffer{pixels.data(), w, w, h});
  }
  uint8_t at(int x, int y) const { return pixels[size_t(y) * canvas.GetWidth() + x]; }
  // The picture as rows of '#' (black) and '.' (anything else).
  std::string Picture() const {
    std::string s;
    for (unsigned y = 0; y < canvas.GetHeight(); ++y) {
      for (unsigned x = 0; x < canvas.GetWidth(); ++x) s += at(int(x), int(y)) == 0 ? '#' : '.';
      s += '\n';
    }
    return s;
  }
  std::vector<RasterPoint> Black() const {
    std::vector<RasterPoint> v;
    for (unsigned y = 0; y < canvas.GetHeight(); ++y)
      for (unsigned x = 0; x < canvas.GetWidth(); ++x)
        if (at(int(x), int(y)) == 0) v.push_back({int(x), int(y)});
    return v;
  }
};

const Color kBlack(0, Color::OPAQUE);
const Color kWhite(255, Color::OPAQUE);

TEST(CanvasLine, OnePixelLineSetsExactlyTheStepPixels) {
  TestCanvas t(16, 8);
  t.canvas.pen = Pen(Pen::SOLID, 1, kBlack);
  t.canvas.DrawLine(0, 0, 10, 5);
  const std::vector<RasterPoint> expect{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2},  {5, 2},
                                        {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 5}};
  std::vector<RasterPoint> got = t.Black();
  std::sort(got.begin(), got.end(), [](auto a, auto b) { return a.x < b.x; });
  EXPECT_EQ(got, expect);
}

TEST(CanvasLine, DashedLineDrawsEverySecondRunOfEight) {
  TestCanvas t(40, 2);
  t.canvas.pen = Pen(Pen::DASH, 1, kBlack);
  t.canvas.DrawLine(0, 0, 31, 0);
  for (int x = 0; x < 40; ++x) {
    const bool drawn = (x >= 8 && x <= 15) || (x >= 24 && x <= 31);
    EXPECT_EQ(t.at(x, 0) == 0, drawn) << x;
  }
}

TEST(CanvasLine, ClippedLineCountsDashesFromTheCanvasEdge) {
  TestCanvas solid(16, 8), dashed(16, 8);
  solid.canvas.pen = Pen(Pen::SOLID, 1, kBlack);
  solid.canvas.DrawLine(-10, 5, 20, 5);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(solid.at(x, 5), 0) << x;
  dashed.canvas.pen = Pen(Pen::DASH, 1, kBlack);
  dashed.canvas.DrawLine(-10, 5, 20, 5);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(dashed.at(x, 5) == 0, x >= 8) << x;
}

TEST(CanvasLine, LinesFarOutsideDrawNothingAndWriteNoStrayPixel) {
  TestCanvas t(16, 16);
  for (int w : {1, 3, 9}) {
    t.canvas.pen = Pen(Pen::SOLID, uint8_t(w), kBlack);
    t.canvas.DrawLine(-2000000000, -5, -1000000000, 2000000000);
    t.canvas.DrawLine(100, 100, 2000000000, 2000000000);
    // Through the corner of the canvas widened by a 3-pixel pen alone: cut
    // down to a point, a line of no length.
    t.canvas.DrawLine(-8, 17, -2, 23);
  }
  EXPECT_TRUE(t.Black().empty());
  // A thick line with both ends far away still crosses the canvas.
  t.canvas.pen = Pen(Pen::SOLID, 3, kBlack);
  t.canvas.DrawLine(-1000000000, 8, 1000000000, 8);
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) EXPECT_EQ(t.at(x, y) == 0, y >= 7 && y <= 9) << x << "," << y;
}

TEST(CanvasLine, ThickLinesCoverTheirWidthWithoutHoles) {
  struct Case { int ax, ay, bx, by, width; };
  for (const Case& c : {Case{5, 20, 35, 20, 5}, Case{20, 5, 20, 35, 4}, Case{5, 5, 35, 30, 6},
                        Case{35, 5, 8, 33, 3}, Case{5, 30, 33, 12, 7}}) {
    TestCanvas t(40, 40);
    t.canvas.pen = Pen(Pen::SOLID, uint8_t(c.width), kBlack);
    t.canvas.DrawLine(c.ax, c.ay, c.bx, c.by);
    // Every pixel whose centre lies well inside the band, away from the
    // ends, is set; nothing lies farther than the half width plus a pixel.
    const double dx = c.bx - c.ax, dy = c.by - c.ay, len = std::hypot(dx, dy);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const double along = ((x - c.ax) * dx + (y - c.ay) * dy) / len;
        const double across = std::fabs((x - c.ax) * dy - (y - c.ay) * dx) / len;
        if (along > 1.5 && along < len - 1.5 && across < c.width / 2.0 - 1.0) {
          EXPECT_EQ(t.at(x, y), 0) << c.width << " at " << x << "," << y << "\n" << t.Picture();
        }
        if (across > c.width / 2.0 + 1.5) {
          EXPECT_NE(t.at(x, y), 0) << x << "," << y;
        }
      }
  }
}

TEST(CanvasLine, ThickLinesAreAsWideAsThePenAtAnyAngle) {
  // The pixels set per unit of length, away from the ends, are the width
  // across the line.
  struct Case { int bx, by, width; };
  for (const Case& c : {Case{150, 0, 3}, Case{150, 150, 3}, Case{150, 75, 3}, Case{150, 150, 5},
                        Case{90, 150, 4}, Case{150, 40, 6}, Case{150, 150, 8}}) {
    TestCanvas t(200, 200);
    t.canvas.pen = Pen(Pen::SOLID, uint8_t(c.width), kBlack);
    const int ax = 20, ay = 20;
    t.canvas.DrawLine(ax, ay, ax + c.bx, ay + c.by);
    const double len = std::hypot(double(c.bx), double(c.by));
    const double from = 10, to = len - 10;
    int count = 0;
    for (const RasterPoint& p : t.Black()) {
      const double along = ((p.x - ax) * c.bx + (p.y - ay) * c.by) / len;
      if (along >= from && along < to) ++count;
    }
    EXPECT_NEAR(count / (to - from), c.width, 0.3) << c.bx << "," << c.by << " width " << c.width;
  }
}

TEST(CanvasLine, ThickLinesAtTheCanvasEdgeDrawWhatALargerCanvasShowsThere) {
  // Lines with ends near and beyond every edge (within the pen's margin, so
  // the centre line is not cut), solid and dashed: the small canvas shows the
  // pixels the same line sets on a larger canvas under it.
  constexpr int kSize = 48, kBorder = 40;
  uint32_t seed = 7;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(n));
  };
  for (int w : {2, 3, 5, 9, 17}) {
    for (uint8_t style : {Pen::SOLID, Pen::DASH}) {
      for (int i = 0; i < 60; ++i) {
        const int m = w + 2, span = kSize + 2 * m;
        const int ax = next(span) - m, ay = next(span) - m, bx = next(span) - m, by = next(span) - m;
        TestCanvas small(kSize, kSize), large(kSize + 2 * kBorder, kSize + 2 * kBorder);
        small.canvas.pen = large.canvas.pen = Pen(style, uint8_t(w), kBlack);
        small.canvas.DrawLine(ax, ay, bx, by);
        large.canvas.DrawLine(ax + kBorder, ay + kBorder, bx + kBorder, by + kBorder);
        for (int y = 0; y < kSize; ++y)
          for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(small.at(x, y), large.at(x + kBorder, y + kBorder))
                << "width " << w << " style " << int(style) << " line " << ax << "," << ay << " " << bx << ","
                << by << " at " << x << "," << y;
      }
    }
  }
}

TEST(CanvasLine, ThickLinesWhollyOnTheCanvasDrawWhatACanvasOfTheirOwnSizeShows) {
  // A solid line far from every edge (walked without cutting its parallels
  // to the canvas) sets the pixels the same line sets on a canvas no larger
  // than what it covers, where every parallel is cut.
  constexpr int kSize = 160;
  uint32_t seed = 11;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(n));
  };
  for (int w : {2, 3, 4, 7, 10, 18, 31}) {
    for (int i = 0; i < 80; ++i) {
      const int lo = w + 3, span = kSize - 2 * lo;
      // Short segments as airspace circles have them, and long ones.
      const int ax = lo + next(span), ay = lo + next(span);
      const int reach = i % 2 == 0 ? 12 : span;
      const int bx = std::clamp(ax + next(2 * reach + 1) - reach, lo, kSize - lo - 1);
      const int by = std::clamp(ay + next(2 * reach + 1) - reach, lo, kSize - lo - 1);
      TestCanvas large(kSize, kSize);
      large.canvas.pen = Pen(Pen::SOLID, uint8_t(w), kBlack);
      large.canvas.DrawLine(ax, ay, bx, by);
      const std::vector<RasterPoint> black = large.Black();
      ASSERT_FALSE(black.empty());
      int x0 = kSize, y0 = kSize, x1 = 0, y1 = 0;
      for (const RasterPoint& p : black) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      TestCanvas own(unsigned(x1 - x0 + 1), unsigned(y1 - y0 + 1));
      own.canvas.pen = large.canvas.pen;
      own.canvas.DrawLine(ax - x0, ay - y0, bx - x0, by - y0);
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          ASSERT_EQ(own.at(x - x0, y - y0), large.at(x, y))
              << "width " << w << " line " << ax << "," << ay << " " << bx << "," << by << " at " << x << "," << y;
    }
  }
}

// Murphy's thick line as plainly as it is described: the offsets from
// hypot and lround, parallels of the full length drawn by the one-pixel
// stepping, every pixel cut to the canvas on its own.
void PlainThickLine(TestCanvas& t, int ax, int ay, int bx, int by, const Pen& pen) {
  const int w = pen.width;
  const uint8_t lum = pen.color.luminosity;
  const int cw = int(t.canvas.GetWidth()), ch = int(t.canvas.GetHeight());
  const auto set = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < cw && y < ch) t.pixels[size_t(y) * size_t(cw) + size_t(x)] = lum;
  };
  const int margin = w + 2;
  if (!zvscreen::ClipSegment(ax, ay, bx, by, -margin, -margin, cw - 1 + margin, ch - 1 + margin)) return;
  if (ax > bx) { std::swap(ax, bx); std::swap(ay, by); }
  const int dx = bx - ax, dy = by - ay;
  if (dx == 0 && dy == 0) return;
  const bool y_major = std::abs(dy) > dx;
  const int u = y_major ? std::abs(dy) : dx, v = y_major ? dx : std::abs(dy);
  const int sy = dy < 0 ? -1 : 1;
  const int mx = y_major ? 0 : 1, my = y_major ? sy : 0, nx = y_major ? 1 : 0, ny = y_major ? 0 : sy;
  const double length = std::hypot(double(dx), double(dy));
  const int half = w / 2;
  const int off_major = int(std::lround(half * v / length)), off_minor = int(std::lround(half * u / length));
  int px = ax + off_major * mx - off_minor * nx, py = ay + off_major * my - off_minor * ny;
  const auto parallel = [&](int x, int y) {
    zvscreen::StepLine(x, y, x + dx, y + dy, [&](int sx, int sy2, unsigned k) {
      if (pen.DashDraws(k)) set(sx, sy2);
    });
  };
  const double thickness = 2.0 * w * length;
  double dd = 0;
  int64_t e = 0;
  while (dd + u < thickness) {
    parallel(px, py);
    e += 2 * int64_t(v);
    px += nx;
    py += ny;
    dd += 2.0 * u;
    if (e > u) {
      if (dd + v < thickness) parallel(px, py);
      px -= mx;
      py -= my;
      e -= 2 * int64_t(u);
      dd += 2.0 * v;
    }
  }
}

TEST(CanvasLine, ThickLinesSetThePixelsOfTheirParallels) {
  // Random lines of every kind the map draws (short steps of airspace
  // circles, roads, long borders; ends on, near and beyond the edges; solid
  // and a quarter dashed), on a small canvas and on a wide one where lines
  // run longer than a thousand steps: each leaves the canvas as the plain
  // parallels leave it.
  uint32_t seed = 2026;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(n));
  };
  struct Size { unsigned w, h; int lines; };
  for (const Size size : {Size{160, 120, 4000}, Size{1300, 48, 300}}) {
    TestCanvas fast(size.w, size.h), plain(size.w, size.h);
    for (int i = 0; i < size.lines; ++i) {
      static constexpr int kWidths[] = {2, 3, 4, 5, 7, 8, 10, 13, 16, 25, 44, 61, 255};
      const int w = kWidths[next(int(std::size(kWidths)))];
      const int spread = w + 40;
      const int ax = next(int(size.w) + 2 * spread) - spread, ay = next(int(size.h) + 2 * spread) - spread;
      int bx, by;
      if (i % 3 == 0) {  // a short step
        bx = ax + next(25) - 12;
        by = ay + next(25) - 12;
      } else {
        bx = next(int(size.w) + 2 * spread) - spread;
        by = next(int(size.h) + 2 * spread) - spread;
      }
      const uint8_t lum = uint8_t(next(256));
      const Pen pen(i % 4 == 1 ? Pen::DASH : Pen::SOLID, uint8_t(w), Color(lum, Color::OPAQUE));
      fast.canvas.pen = pen;
      fast.canvas.DrawLine(ax, ay, bx, by);
      if (ax == bx && ay == by) {
        const int half = w / 2;
        plain.canvas.DrawFilledRectangle(ax - half, ay - half, ax + half, ay + half, Color(lum, Color::OPAQUE));
      } else {
        PlainThickLine(plain, ax, ay, bx, by, pen);
      }
      ASSERT_EQ(fast.pixels, plain.pixels)
          << "width " << w << " style " << int(pen.style) << " line " << ax << "," << ay << " " << bx << "," << by
          << " on " << size.w << "x" << size.h;
    }
  }
}

TEST(CanvasLine, ThickPointIsASquare) {
  TestCanvas t(10, 10);
  t.canvas.pen = Pen(Pen::SOLID, 4, kBlack);
  t.canvas.DrawLine(5, 5, 5, 5);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(t.at(x, y) == 0, x >= 3 && x < 7 && y >= 3 && y < 7);
}

TEST(CanvasRect, FilledRectangleOpaqueAndBlendedAndClipped) {
  TestCanvas t(8, 8, 0);
  t.canvas.DrawFilledRectangle(-100, -100, 4, 4, Color::FromWord(0x80FF));
  EXPECT_EQ(t.at(0, 0), 127);
  EXPECT_EQ(t.at(3, 3), 127);
  EXPECT_EQ(t.at(4, 3), 0);
  t.canvas.DrawFilledRectangle(6, 6, 2000000000, 2000000000, kWhite);
  EXPECT_EQ(t.at(7, 7), 255);
  EXPECT_EQ(t.at(5, 7), 0);
  t.canvas.DrawFilledRectangle(3, 3, 3, 8, kWhite);  // empty
  EXPECT_EQ(t.at(3, 5), 0);
  // Blending toward black over white.
  TestCanvas w(2, 1, 255);
  w.canvas.DrawFilledRectangle(0, 0, 2, 1, Color(0, 64));
  EXPECT_EQ(w.at(0, 0), 255 + ((64 * -255) >> 8));
}

TEST(CanvasRect, OutlineWithColourAndWithPen) {
  TestCanvas t(6, 5);
  t.canvas.DrawOutlineRectangle(0, 0, 6, 5, Color(0, 10));  // alpha ignored
  EXPECT_EQ(t.Picture(), "######\n#....#\n#....#\n#....#\n######\n");
  TestCanvas p(12, 12);
  p.canvas.DrawOutlineRectangle(0, 0, 10, 10, Pen(Pen::SOLID, 3, kBlack));
  // Pen centre lines at 1 and 8: the band spans 0..2 and 7..9.
  for (int i = 0; i < 12; ++i) {
    const bool in_band = i <= 2 || (i >= 7 && i <= 9);
    EXPECT_EQ(p.at(5, i) == 0, in_band) << i;
    EXPECT_EQ(p.at(i, 5) == 0, in_band) << i;
  }
  TestCanvas none(4, 4);
  none.canvas.DrawOutlineRectangle(0, 0, 4, 4, Pen(Pen::SOLID, 0, kBlack));
  EXPECT_TRUE(none.Black().empty());
}

TEST(CanvasPolygon, OpaqueSquareFillsItsInteriorRows) {
  TestCanvas t(14, 14);
  t.canvas.pen = Pen(Pen::SOLID, 0, kBlack);
  t.canvas.brush = Brush(kBlack);
  const RasterPoint sq[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  t.canvas.DrawPolygon(sq, 4);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 14; ++x) EXPECT_EQ(t.at(x, y) == 0, x < 10 && y < 10) << x << "," << y;
}

TEST(CanvasPolygon, TranslucentFillCoversTheSameRowsAsTheOpaqueOne) {
  const RasterPoint tri[] = {{1, 1}, {12, 3}, {4, 11}};
  TestCanvas opaque(14, 14), blended(14, 14);
  opaque.canvas.brush = Brush(kBlack);
  opaque.canvas.DrawPolygon(tri, 3);
  blended.canvas.brush = Brush(Color(0, 128));
  blended.canvas.DrawPolygon(tri, 3);
  for (int y = 0; y < 14; ++y) {
    bool o = false, b = false;
    for (int x = 0; x < 14; ++x) {
      o |= opaque.at(x, y) != 255;
      b |= blended.at(x, y) != 255;
    }
    EXPECT_EQ(o, b) << "row " << y;
  }
  EXPECT_EQ(blended.at(5, 5), 255 + ((128 * -255) >> 8));
}

TEST(CanvasPolygon, HugeTranslucentPolygonDoesNotOverflow) {
  TestCanvas t(8, 8);
  t.canvas.brush = Brush(Color(0, 128));
  const RasterPoint big[] = {{-2000000000, -2000000000}, {2000000000, -2000000000},
                             {2000000000, 2000000000}, {-2000000000, 2000000000}};
  t.canvas.DrawPolygon(big, 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(t.at(x, y), 127);
  // Slanted edges from one end of the int range to the other, both fills.
  const RasterPoint wedge[] = {{-2147483647, -2147483647}, {2147483647, -2147483647},
                               {2147483647, 2147483647}};
  for (uint8_t alpha : {uint8_t(128), uint8_t(255)}) {
    TestCanvas w(8, 8);
    w.canvas.brush = Brush(Color(0, alpha));
    w.canvas.DrawPolygon(wedge, 3);
    EXPECT_NE(w.at(6, 0), 255);  // right of the diagonal: inside
    EXPECT_NE(w.at(7, 5), 255);
    EXPECT_EQ(w.at(0, 6), 255);  // left of it: outside
    EXPECT_EQ(w.at(2, 7), 255);
  }
}

TEST(CanvasPolygon, OutlineLeftOutWhenBrushMatchesPen) {
  const RasterPoint sq[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  TestCanvas same(12, 12, 128), other(12, 12, 128);
  same.canvas.brush = Brush(kWhite);
  same.canvas.pen = Pen(Pen::SOLID, 1, kWhite);
  same.canvas.DrawPolygon(sq, 4);
  EXPECT_EQ(same.at(8, 5), 128);  // the right edge column is outside the fill
  other.canvas.brush = Brush(kWhite);
  other.canvas.pen = Pen(Pen::SOLID, 1, kBlack);
  other.canvas.DrawPolygon(sq, 4);
  EXPECT_EQ(other.at(8, 5), 0);
  EXPECT_EQ(other.at(2, 5), 0);
  EXPECT_EQ(other.at(5, 5), 255);
}

// The even-odd fill row by row as plainly as it can be said: each row from
// the top vertex to the one above the bottom vertex, every edge crossing it
// at the x its line stepping (opaque) or its rounded slope (blended) gives,
// the crossings sorted and filled in pairs.
void PlainFill(TestCanvas& t, const std::vector<RasterPoint>& ring, Color color) {
  const int w = int(t.canvas.GetWidth()), h = int(t.canvas.GetHeight());
  int ymin = ring[0].y, ymax = ring[0].y;
  for (const RasterPoint& p : ring) ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
  for (int y = std::max(ymin, 0); y < std::min(ymax, h); ++y) {
    std::vector<int64_t> xs;
    for (size_t i = 0; i < ring.size(); ++i) {
      RasterPoint a = ring[i], b = ring[(i + 1) % ring.size()];
      if (a.y == b.y) continue;
      if (a.y > b.y) std::swap(a, b);
      if (y < a.y || y >= b.y) continue;
      const int64_t dx = int64_t(b.x) - a.x, adx = std::llabs(dx), ady = int64_t(b.y) - a.y;
      const uint64_t k = uint64_t(int64_t(y) - a.y);
      if (color.alpha != Color::OPAQUE) {
        xs.push_back((int64_t(a.x) * 65536 + MulDivTrunc16(int64_t(y) - a.y, dx, ady) + 0x8000) >> 16);
        continue;
      }
      const int64_t sx = dx < 0 ? -1 : 1;
      const uint64_t major = uint64_t(std::max(adx, ady)) + 1, minor = uint64_t(std::min(adx, ady)) + 1;
      const uint64_t step = ady >= adx ? k * minor / major : (k * major + minor - 1) / minor;
      xs.push_back(a.x + sx * int64_t(step));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t i = 0; i + 1 < xs.size(); i += 2)
      for (int64_t x = std::max<int64_t>(xs[i], 0); x < std::min<int64_t>(xs[i + 1], w); ++x) {
        uint8_t& p = t.pixels[size_t(y) * size_t(w) + size_t(x)];
        p = color.alpha == Color::OPAQUE
                ? color.luminosity
                : uint8_t(p + ((int(color.alpha) * (int(color.luminosity) - int(p))) >> 8));
      }
  }
}

TEST(CanvasPolygon, FillsSetThePixelsOfThePlainRowByRowFill) {
  // Random rings as the map fills them: small lakes, rings round the
  // canvas, airspace circles of many points reaching far beyond it,
  // self-crossing ones whose rows cross them dozens of times; opaque and
  // blended, each held to the plain fill after every ring.
  uint32_t seed = 1228;
  const auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(n));
  };
  TestCanvas fast(90, 70), plain(90, 70);
  for (int i = 0; i < 3000; ++i) {
    std::vector<RasterPoint> ring(size_t(3 + next(i % 5 == 0 ? 80 : 12)));
    const int reach = i % 7 == 0 ? 3000000 : i % 3 == 0 ? 200 : 60;
    const int cx = next(90), cy = next(70);
    for (RasterPoint& p : ring) p = {cx + next(2 * reach + 1) - reach, cy + next(2 * reach + 1) - reach};
    const Color color(uint8_t(next(256)), i % 2 == 0 ? Color::OPAQUE : uint8_t(1 + next(254)));
    fast.canvas.brush = Brush(color);
    fast.canvas.pen = Pen(Pen::SOLID, 0, color);
    fast.canvas.DrawPolygon(ring.data(), unsigned(ring.size()));
    PlainFill(plain, ring, color);
    ASSERT_EQ(fast.pixels, plain.pixels) << "ring " << i << " of " << ring.size() << " points, alpha "
                                         << int(color.alpha);
  }
}

TEST(CanvasPolygon, StarLeavesItsCentreUnfilled) {
  TestCanvas t(40, 40);
  t.canvas.brush = Brush(kBlack);
  const RasterPoint star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
  t.canvas.DrawPolygon(star, 5);
  EXPECT_EQ(t.at(20, 20), 255);
  EXPECT_EQ(t.at(20, 6), 0);
  EXPECT_EQ(t.at(5, 15), 0);
}

TEST(CanvasShapes, RoundRectangleAndInvertAndButton) {
  InitSineTable();
  TestCanvas t(30, 30);
  t.canvas.brush = Brush(kBlack);
  t.canvas.pen = Pen(Pen::SOLID, 0, kBlack);
  t.canvas.DrawRoundRectangle(0, 0, 30, 30, 20, 10);
  EXPECT_EQ(t.at(15, 15), 0);
  EXPECT_EQ(t.at(0, 0), 255);  // the corner is cut off
  EXPECT_EQ(t.at(15, 1), 0);

  TestCanvas inv(4, 4, 10);
  inv.canvas.InvertRectangle(1, 1, 100, 3);
  EXPECT_EQ(inv.at(0, 1), 10);
  EXPECT_EQ(inv.at(1, 1), 245);
  EXPECT_EQ(inv.at(3, 2), 245);
  EXPECT_EQ(inv.at(3, 3), 10);

  TestCanvas b(8, 6, 128);
  b.canvas.pen = Pen(Pen::SOLID, 5, Color(77, 255));
  b.canvas.DrawButton({0, 0, 8, 6}, false);
  EXPECT_EQ(b.Picture(), "#######.\n######.#\n##....##\n##....##\n#.######\n.#######\n");
  EXPECT_EQ(b.canvas.pen, Pen(Pen::SOLID, 5, Color(77, 255)));
}

TEST(CanvasShapes, SegmentPolyWalksSixtyFourIndicesAStep) {
  InitSineTable();
  RasterPoint pts[80];
  const unsigned n = Canvas::SegmentPoly(pts, 100, 100, 1000, 0, 1024, true);
  ASSERT_EQ(n, 17u);
  EXPECT_EQ(pts[0], (RasterPoint{100, -900}));
  EXPECT_EQ(pts[16], (RasterPoint{1100, 100}));
  // Wrapping forward past 4096.
  const unsigned w = Canvas::SegmentPoly(pts, 0, 0, 1000, 4032, 64, true);
  ASSERT_EQ(w, 3u);
  EXPECT_EQ(pts[1], (RasterPoint{0, -1000}));
}

// Arc angles: 4096 a turn, clockwise from up; 1024 is a quarter.
TEST(CanvasShapes, SegmentAnnulusAndKeyholeFillTheirArcs) {
  InitSineTable();
  struct Probe {
    int dx, dy;
    bool black;
  };
  struct Case {
    const char* what;
    void (*draw)(Canvas&);
    std::vector<Probe> probes;  // relative to the centre (20, 20)
  } cases[] = {
      {"pie up to right", [](Canvas& c) { c.DrawSegment(20, 20, 16, 0, 1024); },
       {{6, -6, true}, {-6, 6, false}, {6, 6, false}, {-6, -6, false}}},
      {"pie the long way", [](Canvas& c) { c.DrawSegment(20, 20, 16, 1024, 0); },
       {{6, -6, false}, {-6, 6, true}, {6, 6, true}, {-6, -6, true}}},
      {"chord of a half", [](Canvas& c) { c.DrawSegment(20, 20, 16, 3072, 1024, true); },
       {{0, -10, true}, {0, 4, false}, {0, 10, false}}},
      {"chord of a quarter leaves the centre", [](Canvas& c) { c.DrawSegment(20, 20, 16, 0, 1024, true); },
       {{0, 0, false}, {9, -9, true}}},
      {"whole ring", [](Canvas& c) { c.DrawAnnulus(20, 20, 8, 16, 0, 0); },
       {{0, 0, false}, {0, -12, true}, {12, 0, true}, {0, 12, true}, {-12, 0, true}, {3, 3, false}}},
      {"ring sector", [](Canvas& c) { c.DrawAnnulus(20, 20, 8, 16, 1024, 2048); },
       {{12, -3, false}, {8, 8, true}, {-3, 12, false}, {3, 3, false}, {-8, 8, false}}},
      {"keyhole", [](Canvas& c) { c.DrawKeyhole(20, 20, 6, 16, 3584, 512); },
       {{0, 0, true}, {0, -13, true}, {0, 4, true}, {0, 13, false}, {-13, 0, false}}},
  };
  for (const Case& c : cases) {
    TestCanvas t(41, 41);
    t.canvas.brush = Brush(kBlack);
    t.canvas.pen = Pen(Pen::SOLID, 0, kBlack);
    c.draw(t.canvas);
    for (const Probe& p : c.probes)
      EXPECT_EQ(t.at(20 + p.dx, 20 + p.dy) == 0, p.black) << c.what << " at " << p.dx << "," << p.dy;
  }
}

// The three shapes outlined over a grey fill, against their reference image
// (ZV_UPDATE_DRAW_REFERENCES=1 writes it instead).
TEST(CanvasShapes, ArcShapesMatchTheirReference) {
  InitSineTable();
  TestCanvas t(120, 40);
  t.canvas.brush = Brush(Color(160, Color::OPAQUE));
  t.canvas.pen = Pen(Pen::SOLID, 1, kBlack);
  t.canvas.DrawSegment(20, 20, 17, 512, 3584);
  t.canvas.DrawAnnulus(60, 20, 8, 17, 3072, 1024);
  t.canvas.DrawKeyhole(100, 20, 6, 17, 3584, 512);
  const std::string path = std::string(ZV_TEST_DATA_DIR) + "/platform/arc_shapes.png";
  const ConstImageBuffer image(t.pixels.data(), 120, 120, 40);
  const char* update = std::getenv("ZV_UPDATE_DRAW_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(WriteGreyPNG(path, image));
    return;
  }
  png_image ref{};
  ref.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&ref, path.c_str())) << path;
  ref.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> want(PNG_IMAGE_SIZE(ref));
  ASSERT_TRUE(png_image_finish_read(&ref, nullptr, want.data(), 0, nullptr));
  ASSERT_EQ(ref.width, 120u);
  ASSERT_EQ(ref.height, 40u);
  EXPECT_EQ(want, t.pixels);
}

TEST(CanvasCopy, CopiesClipAndCombine) {
  std::vector<uint8_t> src_px(10 * 2);
  for (int i = 0; i < 20; ++i) src_px[i] = uint8_t(i * 10);
  const ConstImageBuffer src(src_px.data(), 10, 10, 2);
  TestCanvas t(10, 2, 0);
  t.canvas.Copy(-3, 0, 10, 1, src, 0, 0);
  for (int x = 0; x < 7; ++x) EXPECT_EQ(t.at(x, 0), (x + 3) * 10);
  EXPECT_EQ(t.at(7, 0), 0);

  TestCanvas o(2, 1, 0x0F);
  const uint8_t s2[] = {0xF0, 0x00};
  o.canvas.CopyOr(0, 0, 2, 1, ConstImageBuffer(s2, 2, 2, 1), 0, 0);
  EXPECT_EQ(o.at(0, 0), 0xFF);
  EXPECT_EQ(o.at(1, 0), 0x0F);
  o.canvas.CopyAnd(0, 0, 2, 1, ConstImageBuffer(s2, 2, 2, 1), 0, 0);
  EXPECT_EQ(o.at(0, 0), 0xF0);
  o.canvas.CopyNotOr(0, 0, 2, 1, ConstImageBuffer(s2, 2, 2, 1), 0, 0);
  EXPECT_EQ(o.at(1, 0), 0xFF);

  const uint8_t white[] = {255, 255};
  TestCanvas tw(2, 1, 9);
  tw.canvas.CopyTransparentWhite(0, 0, 2, 1, ConstImageBuffer(white, 2, 2, 1), 0, 0);
  EXPECT_EQ(tw.at(0, 0), 9);
}

TEST(CanvasCopy, StretchRepeatsNearestPixels) {
  const uint8_t s[] = {10, 20, 30, 40};
  const ConstImageBuffer src(s, 2, 2, 2);
  TestCanvas t4(4, 4, 0), t3(3, 3, 0);
  t4.canvas.Stretch(0, 0, 4, 4, src, 0, 0, 2, 2);
  EXPECT_EQ(t4.at(1, 1), 10);
  EXPECT_EQ(t4.at(2, 1), 20);
  EXPECT_EQ(t4.at(3, 3), 40);
  t3.canvas.Stretch(0, 0, 3, 3, src, 0, 0, 2, 2);
  EXPECT_EQ(t3.at(1, 1), 10);
  EXPECT_EQ(t3.at(2, 1), 20);
  EXPECT_EQ(t3.at(1, 2), 30);
}

// Every target pixel shows the source pixel at its place scaled down
// (rounded down), whichever way the stretch is worked out: twice, four
// times, a repeated row, an uneven enlargement or a reduction; and the
// combining stretches keep what was there.
TEST(CanvasCopy, StretchShowsTheNearestSourcePixelAtEveryRatio) {
  struct Ratio {
    int sw, sh, dw, dh;
  };
  const Ratio ratios[] = {{5, 4, 10, 8}, {5, 3, 20, 12}, {5, 4, 7, 9}, {7, 6, 5, 4}, {3, 5, 12, 5}, {4, 4, 4, 8}};
  std::vector<uint8_t> source(8 * 8);
  for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(1 + i * 3);
  const ConstImageBuffer src(source.data(), 8, 8, 8);
  for (const Ratio& r : ratios) {
    TestCanvas t(24, 16, 0), o(24, 16, 0x80);
    t.canvas.Stretch(2, 1, r.dw, r.dh, src, 1, 2, r.sw, r.sh);
    o.canvas.StretchOr(2, 1, r.dw, r.dh, src, 1, 2, r.sw, r.sh);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        const bool inside = x >= 2 && x < 2 + r.dw && y >= 1 && y < 1 + r.dh;
        const uint8_t s = inside ? source[size_t(2 + (y - 1) * r.sh / r.dh) * 8 + size_t(1 + (x - 2) * r.sw / r.dw)] : 0;
        ASSERT_EQ(t.at(x, y), s) << r.sw << "x" << r.sh << " to " << r.dw << "x" << r.dh << " at " << x << "," << y;
        ASSERT_EQ(o.at(x, y), inside ? uint8_t(s | 0x80) : 0x80) << r.dw << "x" << r.dh << " at " << x << "," << y;
      }
  }
}

TEST(CanvasCopy, SubCanvasDrawsOnlyInsideItsArea) {
  TestCanvas t(10, 10);
  SubCanvas sub(t.canvas, {2, 3}, {4, 100});
  EXPECT_EQ(sub.GetWidth(), 4u);
  EXPECT_EQ(sub.GetHeight(), 7u);
  sub.DrawFilledRectangle(-5, -5, 100, 1, kBlack);
  EXPECT_EQ(t.at(2, 3), 0);
  EXPECT_EQ(t.at(5, 3), 0);
  EXPECT_EQ(t.at(6, 3), 255);
  EXPECT_EQ(t.at(2, 2), 255);
  SubCanvas off(t.canvas, {-3, -3}, {5, 5});
  EXPECT_EQ(off.GetWidth(), 2u);
  SubCanvas gone(t.canvas, {20, 0}, {5, 5});
  EXPECT_EQ(gone.GetWidth(), 0u);
  gone.DrawFilledRectangle(0, 0, 5, 5, kBlack);
}

TEST(CanvasCopy, SourceRectanglesBeyondTheImageAreNeverRead) {
  // A 2 x 2 picture drawn by a caller that expects 4 x 4.
  const uint8_t s[] = {10, 20, 30, 40};
  const ConstImageBuffer src(s, 2, 2, 2);
  TestCanvas t(6, 6, 0);
  t.canvas.Copy(1, 1, 4, 4, src, 0, 0);
  EXPECT_EQ(t.at(1, 1), 10);
  EXPECT_EQ(t.at(2, 2), 40);
  EXPECT_EQ(t.at(3, 1), 0);
  t.canvas.CopyOr(0, 0, 3, 3, src, -1, -1);  // the image lands one pixel in
  EXPECT_EQ(t.at(1, 1), 10);
  EXPECT_EQ(t.at(0, 0), 0);
  TestCanvas u(6, 6, 0);
  u.canvas.Stretch(0, 0, 6, 6, src, 0, 0, 4, 4);
  u.canvas.StretchOr(0, 0, 6, 6, src, 1, 1, 2, 2);
  EXPECT_EQ(u.at(5, 5), 0);
}

}  // namespace

