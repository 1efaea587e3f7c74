/*
 * Draws on small grey canvases held in plain vectors and compares single pixels or pixel counts
 * with values worked out by hand or by a second drawing path. The first tests cover colours,
 * brushes and the attaching of canvases, the next ones copying, masks, icons and bitmaps, and the
 * last ones shapes cut to a clip rectangle. Tests that draw arcs or segments call InitSineTable
 * first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lib/math/SineTable.h"
#include "platform/screen/Canvas.h"
#include "platform/surface/ZVSurface.h"

namespace {

// A surface drawing into px. The canvas points at the vector's memory and the surface at the
// canvas member, so a copied or moved Pixels would still refer to the old object. Rows have no
// padding, which is what lets at() step by the canvas width.
struct Pixels {
  std::vector<uint8_t> px;
  Canvas canvas;
  ZVSurface surface;
  Pixels(unsigned w, unsigned h, uint8_t fill = 255) : px(size_t(w) * h, fill) {
    canvas = Canvas(WritableImageBuffer{px.data(), w, w, h});
    surface.Attach(&canvas);
  }
  uint8_t at(int x, int y) const { return px[size_t(y) * canvas.GetWidth() + x]; }
  int Count(uint8_t v) const { return int(std::count(px.begin(), px.end(), v)); }
};

TEST(ZVColorTest, LuminosityBrightnessAndMixing) {
  EXPECT_EQ(ZVColor(255, 255, 255).luminosity, 255);
  // The results follow the usual weights of about 0.2126, 0.7152 and 0.0722: 255 * 0.2126 = 54.2
  // gives 54. The three single colours add up to 254, so the 255 for white means the channels are
  // not rounded down one by one.
  EXPECT_EQ(ZVColor(255, 0, 0).luminosity, 54);
  EXPECT_EQ(ZVColor(0, 255, 0).luminosity, 182);
  EXPECT_EQ(ZVColor(0, 0, 255).luminosity, 18);
  EXPECT_EQ(ZVColor(128, 128, 128).luminosity, 128);
  // 18 * 0.4 = 7.2 is cut to 7, and 200 * 1.5 = 300 is held at 255 instead of wrapping to 44.
  EXPECT_EQ(ZVColor::Grey(18).ChangeBrightness(0.4).luminosity, 7);
  EXPECT_EQ(ZVColor::Grey(200).ChangeBrightness(1.5).luminosity, 255);
  const ZVColor a = ZVColor::Grey(100, 77), b = ZVColor::Grey(220);
  // The factor is the share of the colour the method is called on: 1.0 keeps 100, 0.0 takes 220
  // from b. Alpha stays that of a in the mix.
  EXPECT_EQ(a.MixColors(b, 1.0).luminosity, 100);
  EXPECT_EQ(a.MixColors(b, 0.0).luminosity, 220);
  EXPECT_EQ(a.MixColors(b, 0.0).alpha, 77);
  // Black text starts at grey 128; one step darker, 127, gets white text.
  EXPECT_EQ(ZVColor::Grey(128).ContrastTextColor().luminosity, 0);
  EXPECT_EQ(ZVColor::Grey(127).ContrastTextColor().luminosity, 255);
}

TEST(ZVColorTest, BrushMoveSwapsAndReleaseMakesHollow) {
  ZVBrush a(ZVColor::Grey(10)), b(ZVColor::Grey(20));
  // Move assignment exchanges the two brushes, so b is left with the old 10 of a and not with an
  // empty brush.
  a = std::move(b);
  EXPECT_EQ(a.color.luminosity, 20);
  EXPECT_EQ(b.color.luminosity, 10);
  a.Release();
  EXPECT_FALSE(bool(a));
  EXPECT_TRUE(ZV_HOLLOW_BRUSH.IsHollow());
  EXPECT_EQ(ZV_BLACK_PEN.width, 1);
  EXPECT_EQ(ZV_NULL_PEN.style, 0);
}

TEST(ZVSurfaceTest, NoCanvasDrawsNothingAndAttachKeepsAPixelCanvas) {
  ZVSurface none;
  EXPECT_FALSE(none.IsDefined());
  EXPECT_FALSE(none.Copy(0, 0, 1, 1, none, 0, 0));
  EXPECT_EQ(none.GetTextWidth("x"), 0);
  none.Rectangle(0, 0, 5, 5);
  // With no canvas there is no previous colour to hand back, so the returned one has alpha 0.
  EXPECT_EQ(none.SetTextColor(ZVColor::Grey(9)).alpha, 0);
  Canvas empty;
  // The result tells whether the surface has a usable canvas after the call, not whether this one
  // was taken. Here there is none to fall back on, so it is false; below, the same empty canvas
  // gives true because the old one stays.
  EXPECT_FALSE(none.Attach(&empty));
  Pixels p(4, 4);
  EXPECT_TRUE(p.surface.Attach(&empty));  // a canvas without pixels is refused, the old one stays
  EXPECT_EQ(p.surface.GetCanvas(), &p.canvas);
}

TEST(ZVSurfaceTest, TextAndBackgroundColoursReturnThePreviousOnes) {
  Pixels p(2, 2);
  p.surface.SetTextColor(ZVColor::Grey(40));
  EXPECT_EQ(p.surface.SetTextColor(ZVColor::Grey(90)).luminosity, 40);
  p.surface.SetBkColor(ZVColor::Grey(12));
  EXPECT_EQ(p.surface.SetBkColor(ZVColor::Grey(0)).luminosity, 12);
  EXPECT_EQ(p.canvas.background_color.luminosity, 0);
}

TEST(ZVSurfaceTest, RectangleFillAndOutlineRules) {
  struct Case { ZVBrush brush; ZVPen pen; int fill; int outline; };
  const Case cases[] = {
      {ZVBrush(ZVColor::Grey(255)), ZVPen(Pen::SOLID, 1, ZVColor::Grey(255)), 255, 255},
      {ZVBrush(ZVColor::Grey(255)), ZVPen(Pen::SOLID, 1, ZVColor::Grey(0)), 255, 0},
      {ZVBrush(ZVColor::Grey(0, 0)), ZVPen(Pen::SOLID, 0, ZVColor::Grey(0)), 128, 128},
  };
  for (const Case& c : cases) {
    Pixels p(10, 10, 128);
    p.surface.SelectObject(c.brush);
    p.surface.SelectObject(c.pen);
    p.surface.Rectangle(0, 0, 10, 10);
    EXPECT_EQ(p.at(5, 5), c.fill);
    // (0, 5) lies on the outline and (5, 5) well inside, so the two pixels tell pen and brush
    // apart. In the last case a brush with alpha 0 and a pen of width 0 leave the 128 underneath.
    EXPECT_EQ(p.at(0, 5), c.outline);
  }
}

TEST(ZVSurfaceTest, BlacknessCoversTheWholeSurface) {
  Pixels p(100, 100);
  // The rectangle passed in has no effect: 100 * 100 = 10000 pixels turn black, not 25.
  p.surface.Blackness(10, 10, 5, 5);
  EXPECT_EQ(p.Count(0), 10000);
}

TEST(ZVSurfaceTest, BitmapSurfaceCreateReplacesAndResizeKeepsEqualSizes) {
  Pixels ref(2, 2);
  ZVBitmapSurface s(ref.surface, 8, 6);
  ASSERT_TRUE(s.IsDefined());
  s.Create(ref.surface, 4, 3);  // the old canvas is released
  EXPECT_EQ(s.GetCanvas()->GetWidth(), 4u);
  s.Whiteness(0, 0, 0, 0);
  // The buffer address shows whether Resize allocated again. For an equal size it must be the same
  // memory, with the white last pixel (3, 2) still in it.
  uint8_t* before = s.GetCanvas()->buffer.data;
  s.Resize(4, 3);
  EXPECT_EQ(s.GetCanvas()->buffer.data, before);
  EXPECT_EQ(s.GetCanvas()->GetPixel(3, 2), 255);
  s.Resize(5, 3);
  EXPECT_EQ(s.GetCanvas()->GetWidth(), 5u);
  s.Release();
  EXPECT_FALSE(s.IsDefined());
}

TEST(ZVSurfaceTest, CopyWithMaskReadsTheMaskAtTheCopiedSourceRectangle) {
  Pixels dest(4, 1, 50);
  Pixels ref(1, 1);
  ZVBitmapSurface source(ref.surface, 8, 1), mask(ref.surface, 2, 1);
  // A source pixel holds 10 plus its column, so a value found in dest tells where it was read
  // from.
  for (unsigned x = 0; x < 8; ++x) *source.GetCanvas()->buffer.At(x, 0) = uint8_t(10 + x);
  *mask.GetCanvas()->buffer.At(0, 0) = 0;    // black: whiten
  *mask.GetCanvas()->buffer.At(1, 0) = 255;  // white: keep
  // Columns 5 and 6 of the source go to columns 1 and 2, while the mask is read from its own
  // origin 0. The black mask pixel gives 255, the white one lets 10 + 6 = 16 through.
  ASSERT_TRUE(dest.surface.CopyWithMask(1, 0, 2, 1, source, 5, 0, mask, 0, 0));
  EXPECT_EQ(dest.at(0, 0), 50);
  EXPECT_EQ(dest.at(1, 0), 255);
  EXPECT_EQ(dest.at(2, 0), 16);
  EXPECT_EQ(dest.at(3, 0), 50);
  // Source pixels outside the copied rectangle are untouched.
  EXPECT_EQ(source.GetCanvas()->GetPixel(1, 0), 11);
}

// The translucent airspace band's one pass leaves on the map what the mask
// copy and the blend through the scratch image leave: every pair of source
// and mask value (greys of the mask too) over every map grey a few times,
// at rectangles inside, across the edges and outside, at several opacities.
TEST(ZVSurfaceTest, BlendThroughMaskIsTheMaskCopyAndTheBlend) {
  const unsigned w = 61, h = 37;
  Pixels ref(1, 1);
  ZVBitmapSurface fill(ref.surface, w, h), mask(ref.surface, w, h), scratch(ref.surface, w, h);
  Pixels map(w, h), plain(w, h);
  // Fills both maps with the same greys, so any later difference comes from the drawing. The
  // factors are odd, so multiplication modulo 256 reaches all values; over 61 * 37 = 2257 pixels a
  // map grey comes up about nine times. A negative seed wraps as unsigned, which is well defined.
  const auto draw = [&](unsigned seed) {
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        const unsigned k = y * w + x + seed;
        *fill.GetCanvas()->buffer.At(x, y) = uint8_t(k * 7);
        // The kind of mask changes every three pixels: black, white, then a grey.
        const uint8_t masks[] = {0, 255, uint8_t(k * 13)};
        *mask.GetCanvas()->buffer.At(x, y) = masks[(k / 3) % 3];
        map.px[size_t(y) * w + x] = plain.px[size_t(y) * w + x] = uint8_t(k * 29 + 3);
      }
    }
  };
  // In order: the whole surface, one inside, one past the left, top and bottom, one past the right
  // and bottom, one fully outside and one of zero width. The call must return true for the last
  // two as well.
  const PixelRect rects[] = {{0, 0, int(w), int(h)}, {5, 3, 40, 30}, {-8, -4, 20, 50}, {50, 30, 90, 60},
                             {70, 0, 80, 10}, {10, 10, 10, 20}};
  for (uint8_t opacity : {uint8_t(0), uint8_t(76), uint8_t(127), uint8_t(255)}) {
    for (const PixelRect& rc : rects) {
      SCOPED_TRACE(testing::Message() << "opacity " << int(opacity) << ", rectangle " << rc.left << ","
                                      << rc.top << " - " << rc.right << "," << rc.bottom);
      draw(rc.left * 31 + opacity);
      // The single pass reads fill directly, without a scratch copy, so it must not write its
      // whitened pixels back into it.
      std::vector<uint8_t> fillBefore(fill.GetCanvas()->buffer.data, fill.GetCanvas()->buffer.data + w * h);
      ASSERT_TRUE(map.surface.BlendThroughMask(rc, fill, mask, opacity));
      EXPECT_TRUE(std::equal(fillBefore.begin(), fillBefore.end(), fill.GetCanvas()->buffer.data));
      // The reference path in two steps: scratch takes the fill whitened where the mask is black,
      // then is blended into plain with the same rectangle and opacity.
      scratch.CopyWithMask(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, fill, rc.left, rc.top, mask,
                           rc.left, rc.top);
      plain.surface.AlphaBlendNotWhite(rc, scratch, rc, opacity);
      ASSERT_EQ(map.px, plain.px);
    }
  }
}

TEST(ZVSurfaceTest, IconOrsTheLeftHalfAndAndsTheRightHalf) {
  ZVBitmap bmp;
  UncompressedImage img;
  img.format = UncompressedImage::GRAY;
  img.width = 5;  // odd width: the icon is 2 wide
  img.height = 1;
  img.pitch = 5;
  img.data.reset(new uint8_t[5]{255, 0, 0, 255, 9});
  ASSERT_TRUE(bmp.Load(img));
  ZVIcon icon;
  icon = std::move(bmp);
  EXPECT_EQ(icon.GetSize(), (PixelSize{2, 1}));
  Pixels p(3, 1, 100);
  // The left half is ORed in, then the right half ANDed. Pixel 0 goes 100 | 255 = 255, then 255 &
  // 0 = 0; pixel 1 goes 100 | 0 = 100, then 100 & 255 = 100. The fifth column, 9, belongs to
  // neither half.
  icon.Draw(p.surface, 0, 0, 2, 1);
  EXPECT_EQ(p.at(0, 0), 0);    // cleared to white, then inked black
  EXPECT_EQ(p.at(1, 0), 100);  // transparent
  EXPECT_EQ(p.at(2, 0), 100);
  ZVBitmap none;
  // A small integer in place of the name pointer must be refused without being read as text, since
  // there is no string at address 151.
  EXPECT_FALSE(none.LoadFromResource(reinterpret_cast<const char*>(uintptr_t(151))));
  EXPECT_FALSE(none.LoadFromResource(nullptr));
}

TEST(ZVSurfaceTest, BitmapsOrWhenEqualAndStretchOtherwise) {
  ZVBitmap bmp;
  UncompressedImage img;
  img.format = UncompressedImage::RGB;
  img.width = 2;
  img.height = 1;
  img.pitch = 6;
  img.data.reset(new uint8_t[6]{255, 0, 0, 0, 0, 255});
  ASSERT_TRUE(bmp.Load(img));
  EXPECT_EQ(*bmp.buffer.At(0, 0), 54);
  EXPECT_EQ(*bmp.buffer.At(1, 0), 18);
  Pixels p(4, 1, 1);
  p.surface.DrawBitmap(0, 0, 2, 1, bmp, 2, 1);
  // Equal sizes OR the bitmap onto the canvas. The background 1 makes this visible: 54 | 1 = 55,
  // where a plain copy would give 54.
  EXPECT_EQ(p.at(0, 0), 54 | 1);
  p.surface.DrawBitmapCopy(0, 0, 4, 1, bmp, 2, 1);
  // Stretched from 2 to 4 columns, a source pixel covers two. The result is 54 and not 55, so this
  // path replaces what was there.
  EXPECT_EQ(p.at(1, 0), 54);
  EXPECT_EQ(p.at(2, 0), 18);
}

TEST(ZVSurfaceClip, CirclePointCounts) {
  std::vector<RasterPoint> list;
  ZVSurface::buildCircle({50, 50}, 19, list);
  // 32 steps plus the repeated first point; from radius 20 on it is 64 steps plus one. The list
  // starts straight below the centre, at y = 50 + 19.
  EXPECT_EQ(list.size(), 33u);
  EXPECT_EQ(list.front(), (RasterPoint{50, 69}));
  EXPECT_EQ(list.back(), list.front());
  ZVSurface::buildCircle({50, 50}, 20, list);
  EXPECT_EQ(list.size(), 65u);
  EXPECT_EQ(list.front(), (RasterPoint{50, 70}));
  EXPECT_EQ(list.back(), list.front());
}

TEST(ZVSurfaceClip, ClippedShapesStayInsideTheClipRectangle) {
  InitSineTable();
  const PixelRect clip{10, 10, 30, 30};
  Pixels p(40, 40);
  p.surface.SelectObject(ZV_BLACK_PEN);
  p.surface.SelectObject(ZV_BLACK_BRUSH);
  const RasterPoint line[] = {{-100, 20}, {15, 20}, {25, 20}, {200, 20}};
  p.surface.Polyline(line, 4, clip);
  p.surface.DrawCircle(20, 20, 50, clip, false);  // the ring lies outside the clip
  p.surface.Segment(20, 20, 100, clip, 0, 360);
  p.surface.DrawArc(20, 20, 8, clip, 1, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      // Column and row 30 may carry ink: for the clip of these shapes the right and bottom edges
      // count as inside.
      if (x < 10 || x > 30 || y < 10 || y > 30) {
        EXPECT_EQ(p.at(x, y), 255) << x << "," << y;
      }
    }
  // Shows that something was drawn at all; an empty canvas would pass the loop above.
  EXPECT_EQ(p.at(20, 20), 0);
}

TEST(ZVSurfaceClip, ShapesFarOutsideTheIntRangeStayDefined) {
  // Points of a circle, arc or segment beyond the int range stop at its edge
  // instead of wrapping round onto the screen.
  InitSineTable();
  const PixelRect clip{0, 0, 40, 40};
  Pixels p(40, 40);
  p.surface.SelectObject(ZV_BLACK_PEN);
  p.surface.SelectObject(ZV_BLACK_BRUSH);
  // Rings and a sector whose edges pass far from the screen.
  p.surface.DrawCircle(-2000000000L, 20, 2100000000, clip, false);
  p.surface.DrawArc(20, -2000000000L, 2100000000, clip, 0, 359);
  // Angles run clockwise from north. The screen lies due north of this centre, inside the 20
  // degree gap between 350 and 10, so the sector leaves it white although it reaches up to y =
  // -100000000.
  p.surface.Segment(20, 2000000000L, 2100000000, clip, 10, 350);
  EXPECT_EQ(p.Count(255), 40 * 40);
  // A disc that holds the whole screen covers it.
  p.surface.DrawCircle(2000000000L, 20, 2100000000, clip, true);
  // The disc spans x from -100000000 to 4100000000. Its right side is beyond the int range and has
  // to stop at the edge for the screen to stay inside the outline.
  EXPECT_EQ(p.Count(0), 40 * 40);
}

TEST(ZVSurfaceClip, ArcFromOneToZeroDegreesIsTheLongWayRound) {
  InitSineTable();
  const PixelRect clip{0, 0, 100, 100};
  Pixels p(100, 100);
  p.surface.SelectObject(ZV_BLACK_PEN);
  // The end is smaller than the start, so the arc runs on through 360: from 1 clockwise to 0 is
  // 359 degrees, not one degree backwards.
  EXPECT_TRUE(p.surface.DrawArc(50, 50, 30, clip, 1, 0));
  EXPECT_EQ(p.at(80, 50), 0);  // east
  EXPECT_EQ(p.at(50, 80), 0);  // south
  EXPECT_EQ(p.at(20, 50), 0);  // west
  Pixels q(100, 100);
  q.surface.SelectObject(ZV_BLACK_PEN);
  q.surface.DrawArc(50, 50, 30, clip, 350, 10);  // through north only
  EXPECT_EQ(q.at(50, 20), 0);
  EXPECT_EQ(q.at(80, 50), 255);
  // The circle reaches no further left than 500 - 30 = 470, outside the clip, and the call reports
  // that with false.
  EXPECT_FALSE(q.surface.DrawArc(500, 500, 30, clip, 0, 90));
}

TEST(ZVSurfaceClip, SegmentWithEqualAnglesIsOneRadius) {
  InitSineTable();
  const PixelRect clip{0, 0, 100, 100};
  Pixels p(100, 100);
  p.surface.SelectObject(ZV_BLACK_PEN);
  p.surface.SelectObject(ZV_BLACK_BRUSH);
  p.surface.Segment(50, 50, 20, clip, 90, 90);
  // From the centre (50, 50) to (70, 50) with both ends is 21 pixels.
  EXPECT_EQ(p.Count(0), 21);
  EXPECT_EQ(p.at(70, 50), 0);
}

TEST(ZVSurfaceClip, DashLineBandsAroundTheLine) {
  // The clip is larger than both canvases, so it cuts nothing off and the dash pattern starts at
  // the line's own end.
  const PixelRect clip{-50, -50, 200, 200};
  Pixels h(120, 4), v(4, 120);
  // Shift the drawing by a row and column so that y = -1 is visible.
  const RasterPoint a{0, 1}, b{100, 1};
  h.surface.DrawDashLine(3, a, b, ZVColor::Grey(0), clip);
  for (int y : {0, 1, 2}) EXPECT_EQ(h.at(8, y), 0) << y;
  EXPECT_EQ(h.at(8, 3), 255);
  EXPECT_EQ(h.at(3, 1), 255);  // the first dash gap
  // The dash pen stays selected on the canvas after the call, so code drawing next has to select
  // its own.
  EXPECT_EQ(h.canvas.pen.style, Pen::DASH);
  v.surface.DrawDashLine(3, {1, 0}, {1, 100}, ZVColor::Grey(0), clip);
  for (int x : {0, 1, 2}) EXPECT_EQ(v.at(x, 9), 0) << x;
}

TEST(ZVSurfaceClip, ClippedPolylineDrawsWhatTheCanvasWouldInsideTheClip) {
  const PixelRect clip{10, 10, 50, 50};
  const RasterPoint zigzag[] = {{15, 15}, {40, 20}, {30, 45}, {80, 30}, {45, 12}, {20, 40}, {-30, 5}};
  Pixels clipped(60, 60), whole(60, 60);
  clipped.surface.SelectObject(ZV_BLACK_PEN);
  whole.surface.SelectObject(ZV_BLACK_PEN);
  clipped.surface.Polyline(zigzag, 7, clip);
  whole.surface.Polyline(zigzag, 7);
  int inside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      const bool in = x >= 10 && x <= 50 && y >= 10 && y <= 50;
      if (!in) {
        EXPECT_EQ(clipped.at(x, y), 255) << x << "," << y;
      } else if (whole.at(x, y) == 0) {
        // Clipped ends are rounded differently by a pixel at most.
        bool near = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            near |= clipped.at(std::clamp(x + dx, 0, 59), std::clamp(y + dy, 0, 59)) == 0;
        EXPECT_TRUE(near) << x << "," << y;
        ++inside;
      }
    }
  // Guards against a pass with hardly any ink to compare.
  EXPECT_GT(inside, 100);
}

TEST(ZVSurfaceClip, ClippedPolygonFillsOnlyInsideTheClip) {
  const PixelRect clip{5, 5, 20, 20};
  const RasterPoint tri[] = {{-1000, -1000}, {1000, -1000}, {0, 2000}, {-1000, -1000}};
  Pixels p(30, 30);
  p.surface.SelectObject(ZV_BLACK_BRUSH);
  p.surface.SelectObject(ZV_NULL_PEN);
  p.surface.Polygon(tri, 4, clip);
  // A fill leaves out the right and bottom edge, unlike the lines above: columns and rows 5 to 19
  // are black, 15 * 15 = 225 pixels. The null pen keeps an outline from hiding this.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x)
      EXPECT_EQ(p.at(x, y) == 0, x >= 5 && x < 20 && y >= 5 && y < 20) << x << "," << y;
}

}  // namespace

