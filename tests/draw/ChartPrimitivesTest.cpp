// The analysis charts' scale and primitives: the 50 rule, zero ranges, the
// square scale in its finite form, grid bounds, tick texts, the primitives
// that need two points, and a reference image of the ten line styles with a
// bar chart.
#include <gtest/gtest.h>

#include <cmath>

#include "DrawTestSupport.h"
#include "calc/FlightStatistics.h"
#include "draw/ChartPrimitives.h"
#include "platform/ZVFonts.h"
#include "platform/ZVObjects.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "ui/ScreenSetup.h"
#include "ui/ScreenSetupTestSupport.h"

namespace {

using S = Statistics;

LeastSquares Series(std::initializer_list<std::pair<double, double>> points) {
  LeastSquares ls;
  for (const auto& [x, y] : points) ls.least_squares_update(x, y, 1);
  return ls;
}

struct ChartPrimitives : zvtest::MapFixture {
  void SetUp() override {
    MapFixture::SetUp();
    SetChartSignalPen();
    S::ResetScale();
  }
};

// A rectangle whose data area is 100 x 100 pixels.
const PixelRect kSquare{0, 0, 100 + S::LEFT_MARGIN, 100 + S::BOTTOM_MARGIN};

TEST_F(ChartPrimitives, ScaleFromDataAndValues) {
  struct Case {
    const char* what;
    LeastSquares y;
    double yscale;
  };
  const Case cases[] = {
      // A range of exactly 50 takes the fixed factor; above it fits the rectangle.
      {"range 50", Series({{0, 0}, {1, 50}}), 2000},
      {"range 50.1", Series({{0, 0}, {1, 50.1}}), 100 / 50.1},
      {"one point", Series({{3, 7}}), 2000},
  };
  for (const Case& c : cases) {
    S::ResetScale();
    S::ScaleYFromData(kSquare, c.y);
    EXPECT_FALSE(S::unscaled_y) << c.what;
    EXPECT_DOUBLE_EQ(S::yscale, c.yscale) << c.what;
  }
  // An empty series leaves the axis unscaled.
  S::ResetScale();
  S::ScaleYFromData(kSquare, LeastSquares{});
  S::ScaleXFromData(kSquare, LeastSquares{});
  EXPECT_TRUE(S::unscaled_x && S::unscaled_y);
  // One value gives a zero range and a zero scale, the next one the fit.
  S::ScaleXFromValue(kSquare, 4);
  EXPECT_EQ(S::xscale, 0);
  S::ScaleXFromValue(kSquare, 6);
  EXPECT_DOUBLE_EQ(S::xscale, 50);
  EXPECT_EQ(S::ScaleX(kSquare, 5), S::LEFT_MARGIN + 50);
  S::ScaleYFromValue(kSquare, -1);
  S::ScaleYFromValue(kSquare, 1);
  EXPECT_EQ(S::ScaleY(kSquare, 1), 0);
  EXPECT_EQ(S::ScaleY(kSquare, -1), 100);
}

TEST_F(ChartPrimitives, MakeSquareStaysFinite) {
  struct Case {
    const char* what;
    PixelRect rc;
    double x0, x1, y0, y1;
    double xrange, yrange;  // after, 0: unchanged
  };
  const Case cases[] = {
      // Wider in proportion: only the y ends move apart, then both widen 10 %.
      {"wide", kSquare, 0, 10, 0, 1, 11, 11},
      {"tall", kSquare, 0, 1, 0, 10, 11, 11},
      // No x range at all: the x ends move by the y range.
      {"zero width", kSquare, 5, 5, 0, 10, 11, 11},
      // A rectangle of the width of its margin, or of no height, is left alone.
      {"no data width", PixelRect{0, 0, S::LEFT_MARGIN, 119}, 0, 10, 0, 1, 10, 1},
      {"no data height", PixelRect{0, 0, 115, S::BOTTOM_MARGIN}, 0, 10, 0, 1, 10, 1},
      // No y range (a leg due east): the y ends move by the x range.
      {"no y range", kSquare, 0, 10, 3, 3, 11, 11},
      // One point: a unit square round it, widened 10 %.
      {"one point", kSquare, 5, 5, 3, 3, 1.1, 1.1},
  };
  for (const Case& c : cases) {
    S::ResetScale();
    S::ScaleXFromValue(c.rc, c.x0);
    S::ScaleXFromValue(c.rc, c.x1);
    S::ScaleYFromValue(c.rc, c.y0);
    S::ScaleYFromValue(c.rc, c.y1);
    S::ScaleMakeSquare(c.rc);
    EXPECT_NEAR(S::x_max - S::x_min, c.xrange, 1e-9) << c.what;
    EXPECT_NEAR(S::y_max - S::y_min, c.yrange, 1e-9) << c.what;
    EXPECT_TRUE(std::isfinite(S::xscale) && std::isfinite(S::yscale)) << c.what;
  }
  // The wide case keeps its x centre and puts the y range around its own.
  S::ResetScale();
  S::ScaleXFromValue(kSquare, 0);
  S::ScaleXFromValue(kSquare, 10);
  S::ScaleYFromValue(kSquare, 0);
  S::ScaleYFromValue(kSquare, 1);
  S::ScaleMakeSquare(kSquare);
  EXPECT_NEAR(S::x_min, -0.5, 1e-9);
  EXPECT_NEAR(S::y_min, -5.0, 1e-9);
  EXPECT_DOUBLE_EQ(S::xscale, S::yscale);
  // One point, the glider alone, lands in the middle of the data area, not
  // in its corner where its mark is cut.
  S::ResetScale();
  S::ScaleXFromValue(kSquare, 6.1);
  S::ScaleYFromValue(kSquare, 50.8);
  S::ScaleMakeSquare(kSquare);
  EXPECT_EQ(S::ScaleX(kSquare, 6.1), S::LEFT_MARGIN + 50);
  EXPECT_EQ(S::ScaleY(kSquare, 50.8), 50);
}

TEST_F(ChartPrimitives, TickTexts) {
  const struct {
    double value, step;
    const char* text;
  } cases[] = {{0.5, 0.5, "0.5"}, {1000, 1000, "1000"}, {2.25, 0.99, "2.2"}, {2.5, 1, "2"}, {-1.5, 0.5, "-1.5"}};
  for (const auto& c : cases) {
    char text[32];
    S::FormatTicText(text, c.value, c.step);
    EXPECT_STREQ(text, c.text) << c.value << " step " << c.step;
  }
}

// Runs of columns of one row that hold a line's pixels.
int LineRuns(const zvtest::Pixels& p, int row, int& first) {
  int runs = 0;
  first = -1;
  bool in = false;
  for (unsigned x = 0; x < p.width(); ++x) {
    const bool dark = p.at(int(x), row) != 255;
    if (dark && !in) {
      ++runs;
      if (first < 0) first = int(x);
    }
    in = dark;
  }
  return runs;
}

TEST_F(ChartPrimitives, GridLinesStrictlyInsideTheRange) {
  zvtest::Pixels p(140, 119);
  const PixelRect rc{0, 0, 115, 119};
  S::ScaleXFromValue(rc, 0);
  S::ScaleXFromValue(rc, 2);
  S::ScaleYFromValue(rc, 0);
  S::ScaleYFromValue(rc, 1);
  // Lines at 0.5, 1 and 1.5: none at x_min (column 15) nor at x_max.
  S::DrawXGrid(p.surface, rc, 0.5, 0, 5, 0.5, false);
  int first = 0;
  EXPECT_EQ(LineRuns(p, 50, first), 3);
  EXPECT_GT(first, S::ScaleX(rc, 0.25));
  // A zero, negative or endless step draws nothing, and so does a range the
  // step would need millions of lines for.
  zvtest::Pixels q(140, 119);
  for (double step : {0.0, -1.0, double(NAN), double(INFINITY)}) S::DrawXGrid(q.surface, rc, step, 0, 5, 1, false);
  S::ScaleXFromValue(rc, 1e12);
  S::DrawXGrid(q.surface, rc, 0.5, 0, 5, 0.5, false);
  S::DrawYGrid(q.surface, rc, 0, 0, 5, 1, false);
  EXPECT_EQ(q.Count(255), 140 * 119);
}

TEST_F(ChartPrimitives, PrimitivesThatNeedTwoPointsOrAScale) {
  zvtest::Pixels p(115, 119);
  const PixelRect rc{0, 0, 115, 119};
  const LeastSquares one = Series({{0.5, 0.5}});
  // Before any scale nothing is drawn.
  S::DrawLine(p.surface, rc, 0, 0, 1, 1, 5);
  S::DrawBarChart(p.surface, rc, one);
  S::ScaleXFromValue(rc, 0);
  S::ScaleXFromValue(rc, 1);
  S::ScaleYFromValue(rc, 0);
  S::ScaleYFromValue(rc, 1);
  S::DrawTrend(p.surface, rc, one, 5);
  S::DrawTrendN(p.surface, rc, one, 5);
  S::DrawLineGraph(p.surface, rc, one, 5);
  p.surface.SelectObject(ZV_BLACK_PEN);
  p.surface.SelectObject(ZV_BLACK_BRUSH);
  S::DrawFilledLineGraph(p.surface, rc, one, ZVColor::Grey(0));
  S::DrawFilledLineGraph(p.surface, rc, LeastSquares{}, ZVColor::Grey(0));
  S::StyleLine(p.surface, {20, 20}, {90, 20}, 10, rc);
  S::StyleLine(p.surface, {20, 20}, {90, 20}, -1, rc);
  EXPECT_EQ(p.Count(255), 115 * 119);
  // Two points fill down to the data area's bottom.
  S::DrawFilledLineGraph(p.surface, rc, Series({{0, 1}, {1, 1}}), ZVColor::Grey(0));
  EXPECT_EQ(p.at(60, 50), 0);
  EXPECT_EQ(p.at(60, 110), 255);
}

// Styles 0 to 9 from top to bottom (the eighth, the charts' own line, in
// black), a bar chart with its trend and a filled graph on the right.
TEST_F(ChartPrimitives, StylesAndBarsReference) {
  zvtest::Pixels p(240, 160);
  const PixelRect left{0, 0, 110, 160};
  for (int style = 0; style < 10; ++style) {
    const int y = 8 + style * 15;
    S::StyleLine(p.surface, {10, y}, {100, y + 4}, style, left);
  }
  const PixelRect right{120, 0, 240, 160};
  LeastSquares heights;
  for (double y : {1.5, 0.5, 2.5, 2.0}) heights.least_squares_update(y);
  S::ResetScale();
  S::ScaleYFromData(right, heights);
  S::ScaleYFromValue(right, 0);
  S::ScaleYFromValue(right, 3);
  S::ScaleXFromValue(right, -1);
  S::ScaleXFromValue(right, 4);
  const PixelRect lowered{right.left, right.top + S::BOTTOM_MARGIN, right.right, right.bottom};
  S::DrawYGrid(p.surface, lowered, 1, 0, 8, 1, false);
  S::DrawBarChart(p.surface, right, heights);
  S::DrawTrendN(p.surface, right, heights, 0);
  S::DrawLine(p.surface, right, 0, 2.2, 4, 2.2, 1);
  p.surface.SelectObject(ZVPen(Pen::SOLID, 1, ZVColor::Grey(158)));
  p.surface.SelectObject(ZVBrush(ZVColor::Grey(200)));
  S::DrawFilledLineGraph(p.surface, right, Series({{-1, 0.2}, {0.5, 0.8}, {4, 0.3}}), ZVColor::Grey(200));
  zvtest::ExpectMatchesReference(p, "chart_styles.png");
}

// Axis numbers and captions on a small, a tall and a crowded chart of the
// screen sizes that matter: a pilot sees every number whole inside the chart, black on
// white, none touching another, the captions where no number is, and more
// than one number on each axis.
TEST_F(ChartPrimitives, AxisTextsKeepClearOfEachOther) {
  zvtest::ScreenValuesKept kept;
  FreeType::Initialise();
  Font::Initialise();
  TextCache::Flush();
  const struct {
    const char* name;
    int width, height;
    PixelRect rc;
    double xmax, xstep, ymax, ystep;
  } cases[] = {
      {"small", 240, 320, {0, 0, 240, 150}, 5, 0.5, 3000, 500},
      {"tall", 600, 800, {0, 0, 600, 475}, 2, 0.5, 2000, 100},
      {"crowded", 800, 600, {0, 0, 500, 200}, 100, 1, 10, 0.5},
      {"large screen", 1072, 1448, {0, 0, 1072, 850}, 8, 0.5, 4000, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InitZVScreen(c.width, c.height, 0);
    InitZVFonts();
    ZVObjects_Create();
    zvtest::Pixels p(unsigned(c.rc.right), unsigned(c.rc.bottom));
    p.surface.SelectObject(ZVXPanelUnitFont);
    {
      const ChartTextPass texts(p.surface);
      S::ResetScale();
      S::ScaleXFromValue(c.rc, 0);
      S::ScaleXFromValue(c.rc, c.xmax);
      S::ScaleYFromValue(c.rc, 0);
      S::ScaleYFromValue(c.rc, c.ymax);
      S::DrawXGrid(p.surface, c.rc, c.xstep, 0, 8, c.xstep, true);
      S::DrawYGrid(p.surface, c.rc, c.ystep, 0, 8, c.ystep, true);
      S::DrawXLabel(p.surface, c.rc, " t/h ");
      S::DrawYLabel(p.surface, c.rc, " h/m ");
    }
    const std::vector<PixelRect> boxes = DrawnChartTexts();
    ASSERT_GE(boxes.size(), 6u);
    int columns = 0, rows = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
      const PixelRect& a = boxes[i];
      EXPECT_TRUE(a.left >= 0 && a.top >= 0 && a.right <= c.rc.right && a.bottom <= c.rc.bottom) << i;
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const PixelRect& b = boxes[j];
        EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) << i << " " << j;
      }
      // The axis numbers: a row along the bottom, a column at the left.
      if (a.bottom == c.rc.bottom) ++rows;
      if (a.left == 0 && a.top > 0) ++columns;
      // Black ink on white: no grey stays inside a text.
      int black = 0;
      for (int y = a.top; y < a.bottom; ++y)
        for (int x = a.left; x < a.right; ++x) {
          const int v = p.at(x, y);
          black += v < 64;
          EXPECT_TRUE(v < 64 || v > 192) << "grey " << v << " at " << x << "," << y;
          if (v >= 64 && v <= 192) y = a.bottom, x = a.right;
        }
      EXPECT_GT(black, 0) << i;
    }
    EXPECT_GE(rows, 2);
    EXPECT_GE(columns, 2);
    DeInitZVFonts();
  }
  TextCache::Flush();
}

}  // namespace
