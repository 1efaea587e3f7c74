// Small fixed elements of the map: the aircraft symbol, the heading line, the
// north arrow and the pan cross-hair; an icon at a point and the multicoloured
// dashed line.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

#include "core/DoInit.h"
#include "core/Globals.h"
#include "core/RuntimeLog.h"
#include "draw/MapWindow.h"
#include "draw/Sideview.h"
#include "draw/Pens.h"
#include "lib/math/ScreenMath.h"
#include "lib/math/SineTable.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/TextRecord.h"

namespace {

// A screen_scale_int of 1024 means no scaling. The product is divided last to keep the fraction of
// the scale: size 20 at 1536 gives 30.
int Scaled(int size) { return (size * ScreenScale::screen_scale_int) / 1024; }

const ZVColor grey = ZVColor::Grey(128);
const ZVColor lightCyan = ZVColor(0xE0, 0xFF, 0xFF);

// Points in reference-screen units, nose up; each list closes on its first point.
constexpr RasterPoint kTriangleOuter[] = {{0, -6}, {6, 10}, {-6, 10}, {0, -6}};
// Lies inside the outer triangle and is painted after it, so a rim of the outer colour stays
// visible around it.
constexpr RasterPoint kTriangleInner[] = {{0, -5}, {5, 9}, {-5, 9}, {0, -5}};
constexpr RasterPoint kKind2[] = {{-5, 3}, {-11, 2}, {-14, 1}, {-14, -1}, {-11, -2}, {-5, -3}, {5, -3},
                                  {11, -2}, {14, -1}, {14, 1},  {11, 2},  {5, 3},   {-5, 3}};
constexpr RasterPoint kKind3[] = {{1, -3}, {7, 0},   {13, 4}, {13, 6},  {6, 3},  {1, 2},  {-1, 2},
                                  {-6, 3}, {-13, 6}, {-13, 4}, {-7, 0}, {-1, -3}, {1, -3}};
constexpr RasterPoint kGliderOuter[] = {{2, -6},  {3, -3},  {3, -1},  {11, -1}, {17, 0},  {17, 3},
                                        {3, 3},   {2, 7},   {2, 12},  {6, 12},  {6, 15},  {-5, 15},
                                        {-5, 12}, {-1, 12}, {-1, 7},  {-2, 3},  {-16, 3}, {-16, 0},
                                        {-8, -1}, {-2, -1}, {-2, -3}, {-1, -6}, {2, -6}};
constexpr RasterPoint kGliderInner[] = {{1, -5},  {2, -2}, {2, 0},   {10, 0},  {16, 1},  {16, 2},
                                        {2, 2},   {1, 6},  {1, 13},  {5, 13},  {5, 14},  {-4, 14},
                                        {-4, 13}, {0, 13}, {0, 6},   {-1, 2},  {-15, 2}, {-15, 1},
                                        {-9, 0},  {-1, 0}, {-1, -2}, {0, -5},  {1, -5}};
constexpr RasterPoint kAircraftOuter[] = {{2, -7},  {3, -2},  {16, -1}, {16, 3},   {2, 3},  {1, 9},
                                          {5, 10},  {5, 13},  {-5, 13}, {-5, 10},  {-1, 9}, {-2, 3},
                                          {-16, 3}, {-16, -1}, {-3, -2}, {-2, -7}, {2, -7}};
constexpr RasterPoint kAircraftInner[] = {{1, -6},  {2, -1},  {15, 0},  {15, 2},  {1, 2},  {0, 10},
                                          {4, 11},  {4, 12},  {-4, 12}, {-4, 11}, {0, 10}, {-1, 2},
                                          {-15, 2}, {-15, 0}, {-2, -1}, {-1, -6}, {1, -6}};
constexpr RasterPoint kCrossOuter[] = {{2, -6},  {2, -1},  {15, -1}, {15, 2},  {2, 2},   {2, 7},
                                       {5, 7},   {5, 10},  {-4, 10}, {-4, 7},  {-1, 7},  {-1, 2},
                                       {-14, 2}, {-14, -1}, {-1, -1}, {-1, -6}, {2, -6}};
constexpr RasterPoint kCrossInner[] = {{1, -5},  {1, 0},  {14, 0}, {14, 1}, {1, 1},  {1, 8},
                                       {4, 8},   {4, 9},  {-3, 9}, {-3, 8}, {0, 8},  {0, 1},
                                       {-13, 1}, {-13, 0}, {0, 0},  {0, -5}, {1, -5}};
constexpr RasterPoint kKind7Outer[] = {{0, -16}, {10, 7}, {7, 12}, {0, 16}, {-7, 12}, {-10, 7}, {0, -16}};
constexpr RasterPoint kKind7Inner[] = {{0, -13}, {8, 7}, {5, 12}, {0, 14}, {-5, 12}, {-8, 7}, {0, -13}};

// Takes the list by array reference, so the number of points comes from the list itself and cannot
// disagree with it.
template <size_t N>
void FillPolygon(ZVSurface& surface, const RasterPoint (&shape)[N], const RasterPoint& orig, double angle,
                 const ZVColor& colour) {
  // The turn is made on a copy, because PolygonRotateShift changes the points in place and the
  // shape lists are constants.
  RasterPoint points[N];
  std::copy(std::begin(shape), std::end(shape), points);
  PolygonRotateShift(points, int(N), orig.x, orig.y, angle, ScreenScale::screen_scale_int);
  const ZVBrush brush(colour);
  surface.SelectObject(brush);
  surface.Polygon(points, int(N));
}

// A GliderSymbol other than 0 overrides the aircraft category and is returned without a range
// check, which is why DrawAircraft needs a default case.
int SymbolKind() {
  if (GliderSymbol != 0) return GliderSymbol;
  switch (AircraftCategory) {
    case 0: return 4;  // glider
    case 1:            // paraglider or hang-glider
    case 2: return 1;  // car
    case 3: return 5;  // general aviation
    default:
      StartupStore(". UNKNOWN AIRCRAFT STATUS\r\n");
      return 1;
  }
}

}  // namespace

// A square rather than a fitted box, so that it holds the symbol at whatever angle it is drawn. At
// a screen_scale_int of 2048 it reaches 36 pixels to each side of orig.
PixelRect MapWindow::AircraftSymbolBox(const RasterPoint& orig) {
  // The shapes reach at most 17.3 reference pixels from their centre (the
  // glider's wing tip).
  const int r = Scaled(18);
  return PixelRect{orig.x - r, orig.y - r, orig.x + r, orig.y + r};
}

void MapWindow::DrawAircraft(ZVSurface& surface, const RasterPoint& orig) {
  // The symbol is a picture no text may cover (for the legibility checks).
  std::optional<zv::PictureScope> picture;
  // The scope sits in an optional declared outside this block, so it lasts until the function
  // returns and covers all the drawing below. It is made only while texts are being recorded and a
  // canvas exists.
  if (const Canvas* canvas = surface.GetCanvas(); canvas != nullptr && zv::TextRecording()) {
    // This area follows the canvas size and not the symbol's scale: a canvas of 800 by 480 gives
    // 80 pixels to each side.
    const int r = int(canvas->buffer.width + canvas->buffer.height) / 16;
    picture.emplace(*canvas, PixelRect{orig.x - r, orig.y - r, orig.x + r, orig.y + r});
  }
  const int kind = SymbolKind();
  // Heading minus track is the angle between where the nose points and where the aircraft moves:
  // heading 100 on track 90 leaves 10, to which the display's own angle is added.
  const double angle = DerivedDrawInfo.Heading - DrawInfo.TrackBearing + DisplayAircraftAngle;
  const ZVPen whitePen(Pen::SOLID, 1, ZVColor::Grey(255));
  surface.SelectObject(ZV_BLACK_BRUSH);
  // With no pen selected, kinds 4 to 9 are pure fills and their rim comes from the larger grey
  // shape beneath. Kinds 1 to 3 select the white pen over this to get an outline.
  surface.SelectObject(ZV_NULL_PEN);
  const ZVColor black = ZVColor::Grey(0);
  switch (kind) {
    case 1:
      surface.SelectObject(whitePen);
      FillPolygon(surface, kTriangleOuter, orig, angle, ZVColor::Grey(255));
      // The black filling would vanish on a black screen, so it gives way to light cyan there.
      FillPolygon(surface, kTriangleInner, orig, angle, BlackScreen ? lightCyan : black);
      break;
    case 2:
      surface.SelectObject(whitePen);
      FillPolygon(surface, kKind2, orig, angle, black);
      break;
    case 3:
      surface.SelectObject(whitePen);
      FillPolygon(surface, kKind3, orig, angle, black);
      break;
    case 4:
      FillPolygon(surface, kGliderOuter, orig, angle, grey);
      FillPolygon(surface, kGliderInner, orig, angle, black);
      break;
    case 5:
      FillPolygon(surface, kAircraftOuter, orig, angle, grey);
      FillPolygon(surface, kAircraftInner, orig, angle, black);
      break;
    case 6:
      FillPolygon(surface, kCrossOuter, orig, angle, grey);
      FillPolygon(surface, kCrossInner, orig, angle, black);
      break;
    case 7:
      FillPolygon(surface, kKind7Outer, orig, angle, grey);
      FillPolygon(surface, kKind7Inner, orig, angle, black);
      break;
    // Kinds 8 and 9 reuse the outer shapes of kinds 6 and 4, filled in black alone and so without
    // a grey rim.
    case 8: FillPolygon(surface, kCrossOuter, orig, angle, black); break;
    case 9: FillPolygon(surface, kGliderOuter, orig, angle, black); break;
    // Reached by a GliderSymbol outside 1 to 9, since SymbolKind passes such a number on.
    default: break;  // no symbol
  }
}

void MapWindow::DrawHeading(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc) {
  if (DrawInfo.NAVWarning || mode.Is(Mode::MODE_CIRCLING)) return;
  const PixelRect clip{rc.left + 5, rc.top + 5, rc.right - 5, rc.bottom - 5};
  const double dw = clip.right - clip.left, dh = clip.bottom - clip.top;
  // The diagonal of the clip area is the longest distance inside it, so the line reaches the edge
  // from any point within, and the clip cuts the rest. An area of 300 by 400 gives 500.
  const int d = int(std::sqrt(dw * dw + dh * dh));
  RasterPoint end;
  // In orientations 0, 2 and 3 the line runs straight up the screen; in the others it follows the
  // track bearing. The cosine is subtracted below because y grows downward: a track of 90 ends d
  // pixels to the right of orig at about the same height.
  if (const int o = FrameDisplayOrientation(); o == 0 || o == 2 || o == 3) {
    end = RasterPoint{orig.x, orig.y - d};
  } else {
    const double t = DrawInfo.TrackBearing;
    end = RasterPoint{orig.x + int(d * fastsine(t)), orig.y - int(d * fastcosine(t))};
  }
  const ZVPen pen(Pen::SOLID, std::max(1, ScreenScale::screen_scale_int / 1024),
                  ZVColor::Grey(BlackScreen ? 238 : 0));
  surface.SelectObject(pen);
  surface.DrawSolidLine(orig, end, clip);
}

void MapWindow::DrawCompass(ZVSurface& surface, const PixelRect& rc, double angle) {
  static constexpr RasterPoint kArrow[] = {{0, -11}, {-5, 9}, {0, 3}, {5, 9}, {0, -11}};
  // Rebuilt only when the angle or the corner moved.
  static RasterPoint arrow[std::size(kArrow)];
  // No angle is expected to equal this start value, so the first call builds the arrow.
  static double lastAngle = 9999.9;
  static int lastRight = 0, lastTop = 0;
  // The comparison below looks only at the angle and the corner. Whatever else changes the shape,
  // such as the screen scale, shows up only after this flag has been set.
  if (DoInit[MDI_COMPASS]) {
    lastAngle = 9999.9;
    lastRight = lastTop = 0;
    DoInit[MDI_COMPASS] = false;
  }
  if (angle != lastAngle || rc.right != lastRight || rc.top != lastTop) {
    std::copy(std::begin(kArrow), std::end(kArrow), arrow);
    // The tip reaches 11 scaled pixels from the centre and the outline pen
    // half its width beyond: one more scaled pixel and one keep all of it
    // inside the corner.
    const int inset = Scaled(12) + 1;
    // The angle is negated, so the arrow turns against the angle passed in. With a
    // screen_scale_int of 2048 the centre lies 25 pixels in from both edges, and the tip reaches
    // 22 of them.
    PolygonRotateShift(arrow, int(std::size(arrow)), rc.right - inset, rc.top + inset, -angle,
                       ScreenScale::screen_scale_int);
    lastAngle = angle;
    lastRight = rc.right;
    lastTop = rc.top;
  }
  surface.SelectObject(ZV_WHITE_BRUSH);
  surface.SelectObject(ZVPen_Black_N2);
  surface.Polygon(arrow, int(std::size(arrow)));
  surface.SelectObject(ZVPen_Black_N1);
  surface.Polygon(arrow, int(std::size(arrow)));
}

void MapWindow::DrawCrossHairs(ZVSurface& surface, const RasterPoint& orig, const PixelRect& rc) {
  const int a = Scaled(20);
  const ZVPen pen(Pen::SOLID, unsigned(std::max(1, ScreenThinSize)), ZVColor::Grey(BlackScreen ? 238 : 50));
  surface.SelectObject(pen);
  const ZVColor ends = ZVColor::Grey(237);
  surface.DrawSolidLine({orig.x + a, orig.y}, {orig.x - a, orig.y}, rc);
  // The end pixels are set after their line, so the line cannot paint over them. The vertical arm
  // follows the same order.
  surface.SetPixel(orig.x + a, orig.y, ends);
  surface.SetPixel(orig.x - a, orig.y, ends);
  surface.DrawSolidLine({orig.x, orig.y + a}, {orig.x, orig.y - a}, rc);
  surface.SetPixel(orig.x, orig.y + a, ends);
  surface.SetPixel(orig.x, orig.y - a, ends);
}

void MapWindow::DrawBitmapIn(ZVSurface& surface, const RasterPoint& point, const ZVIcon& icon) {
  // An empty icon or a point outside the visible area draws nothing.
  if (!icon || !PointVisible(point)) return;
  // The size is a fixed 10 by 10 without screen scaling; the shift of 5 each way centres it on the
  // point.
  icon.Draw(surface, point.x - 5, point.y - 5, 10, 10);
}

// Builds a thick line out of parallel dashed lines one pixel wide, laid side by side, with cr1 on
// the even ones and cr2 on the odd ones.
void MapWindow::DrawMulticolorDashLine(ZVSurface& surface, int width, const RasterPoint& ptStart,
                                       const RasterPoint& ptEnd, const ZVColor& cr1, const ZVColor& cr2,
                                       const PixelRect& rc) {
  if (width <= 0) return;
  // The loop moves before it draws, so the start lies one pixel further back than the first line.
  // Width 3 gives an offset of 2 and lines at -1, 0 and 1; width 4 also gives 2, with lines from
  // -1 to 2.
  const int offset = (width - 1) / 2 + 1;
  RasterPoint a = ptStart, b = ptEnd;
  // The lines must be stacked across their direction: a mostly upright line moved along y would
  // only slide over itself. A line at exactly 45 degrees is stacked along y.
  const bool steep = std::abs(a.x - b.x) < std::abs(a.y - b.y);
  if (steep) {
    a.x -= offset;
    b.x -= offset;
  } else {
    a.y -= offset;
    b.y -= offset;
  }
  for (int i = 0; i < width; ++i) {
    if (steep) {
      ++a.x;
      ++b.x;
    } else {
      ++a.y;
      ++b.y;
    }
    surface.DrawDashLine(1, a, b, (i % 2) == 0 ? cr1 : cr2, rc);
  }
}
