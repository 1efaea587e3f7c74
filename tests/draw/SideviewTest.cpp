// The side views: diagram coordinates, the small drawing operations, the page
// state and the visual-glide choice.
#include "draw/SideviewSupport.h"

using namespace sideview;

namespace {

// ---- coordinates and primitives

TEST(SideviewDiagram, DistanceAndHeightCoordinates) {
  struct Case {
    double xmin, xmax, dist;
    PixelRect rc;
    int x;
  } cases[] = {
      {0, 1000, 500, {0, 0, 200, 100}, 100},
      {-100, 900, 0, {0, 0, 200, 100}, 20},
      // The scale is the right edge over the span: a rectangle not at column 0.
      {0, 1000, 500, {50, 0, 250, 100}, 50 + 125},
      {0, 1000, 2000, {0, 0, 200, 100}, 400},  // beyond the range: not held
  };
  for (const Case& c : cases) {
    DiagrammStruct d;
    d.fXMin = c.xmin;
    d.fXMax = c.xmax;
    d.rc = c.rc;
    EXPECT_EQ(CalcDistanceCoordinat(c.dist, &d), c.x) << c.dist;
  }
  DiagrammStruct equal;
  equal.fXMin = equal.fXMax = 300;
  equal.rc = {0, 0, 200, 100};
  EXPECT_EQ(CalcDistanceCoordinat(300, &equal), 0);
  EXPECT_EQ(equal.fXMax, 301);
  EXPECT_EQ(CalcDistanceCoordinat(1e300, &equal), int(1e8));

  DiagrammStruct h;
  h.fYMin = 0;
  h.fYMax = 1000;
  h.rc = {0, 100, 200, 300};
  struct HCase {
    double alt;
    int held, outbound;
  } hc[] = {{0, 299, 299}, {500, 199, 199}, {1000, 100, 99}, {2000, 100, -101}, {-1000, 300, 499}};
  for (const HCase& c : hc) {
    EXPECT_EQ(CalcHeightCoordinat(c.alt, &h), c.held) << c.alt;
    EXPECT_EQ(CalcHeightCoordinatOutbound(c.alt, &h), c.outbound) << c.alt;
  }
  h.fYMax = h.fYMin;  // no span: one metre, not stored
  EXPECT_EQ(CalcHeightCoordinatOutbound(0, &h), 299);
  EXPECT_EQ(h.fYMax, 0);
}

TEST(SideviewDiagram, WindRoseSplitAndPages) {
  struct Case {
    double angle;
    int index;
  } cases[] = {{22.9, 0}, {23, 1}, {-22, 0}, {-23, 7}, {337.9, 7}, {338, 0}, {720 + 90, 2}, {NAN, 0}, {1e300, 0},
               {-1e12, 0}};
  for (const Case& c : cases) {
    const int i = WindRoseIndex(c.angle);
    EXPECT_GE(i, 0);
    EXPECT_LE(i, 7);
    if (std::isfinite(c.angle) && std::fabs(c.angle) < 1e6) {
      EXPECT_EQ(i, c.index) << c.angle;
    }
  }

  struct Split {
    int percent;
    double fact;
  } splits[] = {{100, 1.0}, {130, 0.3}, {70, 0.7}, {0, 0.0}, {-30, 0.0}};
  for (const Split& s : splits) {
    SetSplitScreenSize(s.percent);
    EXPECT_DOUBLE_EQ(fSplitFact, s.fact) << s.percent;
  }
  SetSplitScreenSize(50);
  EXPECT_EQ(SetSplitScreenSize(30), 50);

  SetSideviewPage(0);
  EXPECT_EQ(DecSideviewPage(), 3);
  EXPECT_EQ(IncSideviewPage(), 0);
  EXPECT_EQ(SetSideviewPage(9), 0);
  EXPECT_EQ(GetSideviewPage(), 3);
  SetSideviewPage(0);

  Multimap_SizeY[2] = 250;
  EXPECT_EQ(SideviewSizeY(2), 100);
  Multimap_SizeY[2] = -4;
  EXPECT_EQ(SideviewSizeY(2), 0);
  Multimap_SizeY[2] = 50;
}

TEST(SideviewDiagram, ClipLine) {
  const PixelRect clip{0, 0, 100, 100};
  struct Case {
    RasterPoint a, b;
    bool inside;
    RasterPoint ca, cb;
  } cases[] = {
      {{-50, 10}, {-10, 90}, false, {-50, 10}, {-10, 90}},  // wholly left: unchanged
      {{10, 10}, {90, 90}, true, {10, 10}, {90, 90}},
      {{-100, 50}, {200, 50}, true, {0, 50}, {100, 50}},
      {{50, -50}, {50, 150}, true, {50, 0}, {50, 100}},
      {{-10, 120}, {120, -10}, true, {10, 100}, {100, 10}},
      {{-2000000000, 50}, {2000000000, 50}, true, {0, 50}, {100, 50}},  // 64-bit products
      {{150, 150}, {300, 120}, false, {150, 150}, {300, 120}},
  };
  for (const Case& c : cases) {
    RasterPoint a = c.a, b = c.b;
    EXPECT_EQ(ZVGeom::ClipLine(clip, a, b), c.inside) << c.a.x << "," << c.a.y;
    EXPECT_EQ(a.x, c.ca.x);
    EXPECT_EQ(a.y, c.ca.y);
    EXPECT_EQ(b.x, c.cb.x);
    EXPECT_EQ(b.y, c.cb.y);
  }
}

TEST(SideviewRanges, TrackAndTargetPages) {
  AircraftCategory = umGlider;
  Current_Multimap_SizeY = 50;
  MapSpaceMode = SV_MODE_TRACK;
  const bool text = Multimap_Flags_Overlays_Text[2];
  Multimap_Flags_Overlays_Text[2] = false;
  for (double& z : fZOOMScale) z = 1.0;
  DiagrammStruct d;
  // The start height scale (500 m) is used as 1200 m.
  SideviewTrackRanges(&d, 0, 500, false, 0);
  EXPECT_DOUBLE_EQ(d.fYMin, 0);
  EXPECT_DOUBLE_EQ(d.fYMax, 1700);
  EXPECT_DOUBLE_EQ(d.fXMax, 55000);
  EXPECT_NEAR(d.fXMin, -0.12 * 55000, 0.01);
  struct Case {
    double distance, range;
  } targets[] = {{3000, 5000}, {10000, 13100}, {0, 5000}};
  for (const Case& c : targets) {
    SideviewTrackRanges(&d, 1, 1000, true, c.distance);
    EXPECT_NEAR(d.fXMax, c.range, 1e-6) << c.distance;
  }
  // A zoom beyond 750 km steps back once and is stored.
  fZOOMScale[0] = 20;
  SideviewTrackRanges(&d, 0, 1000, false, 0);
  EXPECT_NEAR(fZOOMScale[0], 20 / 1.3, 1e-9);
  EXPECT_NEAR(d.fXMax, 55000 * 20 / 1.3, 1e-6);
  fZOOMScale[0] = 1.0;
  // With the text overlays the range reaches further behind.
  Multimap_Flags_Overlays_Text[2] = true;
  SideviewTrackRanges(&d, 0, 1000, false, 0);
  EXPECT_NEAR(d.fXMin, -0.31 * 55000, 0.01);
  Multimap_Flags_Overlays_Text[2] = text;
  MapSpaceMode = MSM_MAP;
}

// The overlay's left values over the top view's aircraft push distance 0
// (the aircraft of the top view and of the profile) right of them; with
// nothing in the way, or no room before the middle, the range stays.
TEST(SideviewRanges, TheTopViewsAircraftClearsTheOverlaysLeftValues) {
  const int scale = ScreenScale::screen_scale_int;
  ScreenScale::screen_scale_int = 1024;
  const PixelRect top{0, 0, 600, 401};  // the aircraft at y 200
  const int r = MW::AircraftSymbolBox({0, 0}).right;
  struct Case {
    const char* what;
    PixelRect value;  // kept clear
    int zeroAt;       // where distance 0 ends up, or -1 where it stays
  } cases[] = {
      {"a value on the aircraft", {0, 180, 160, 240}, 160 + r + 1},
      {"a value above it", {0, 60, 160, 120}, -1},
      {"a value past the middle", {0, 180, 330, 240}, -1},
  };
  for (const Case& c : cases) {
    MW::ForgetKeptClear();
    MW::KeepLabelsOff(c.value);
    DiagrammStruct d;
    d.fXMax = 55000;
    d.fXMin = -0.31 * 55000;
    d.rc = top;
    const int before = CalcDistanceCoordinat(0, &d);
    SideviewAircraftClear(&d, top);
    const int after = CalcDistanceCoordinat(0, &d);
    EXPECT_DOUBLE_EQ(d.fXMax, 55000) << c.what;
    if (c.zeroAt < 0)
      EXPECT_EQ(after, before) << c.what;
    else
      EXPECT_NEAR(after, c.zeroAt, 1) << c.what;
  }
  MW::ForgetKeptClear();
  ScreenScale::screen_scale_int = scale;
}

TEST(SideviewRanges, NearestAirspacePage) {
  fZOOMScale[2] = 1.0;
  DiagrammStruct d;
  // 10 km away: 15 km.
  SideviewNearRanges(&d, true, 10000, 1000, 3000, 1500);
  EXPECT_DOUBLE_EQ(d.fXMax, 15000);
  EXPECT_DOUBLE_EQ(d.fXMin, -3000);
  // 200 m away: 333 m, and the zoom grows by 1.3 every frame until 500 m.
  SideviewNearRanges(&d, true, 200, 1000, 3000, 1500);
  EXPECT_NEAR(fZOOMScale[2], 1.3, 1e-12);
  for (int i = 0; i < 5; ++i) SideviewNearRanges(&d, true, 200, 1000, 3000, 1500);
  EXPECT_GE(d.fXMax, 500);
  EXPECT_LT(d.fXMax, 500 * 1.3);
  fZOOMScale[2] = 1.0;
  // At 1500 m with the base 100 m below: 400 m steps, 0 to 2400 m.
  SideviewNearRanges(&d, true, 3000, -100, 1400, 1500);
  EXPECT_DOUBLE_EQ(d.fYMin, 0);
  EXPECT_DOUBLE_EQ(d.fYMax, 2400);
  // No airspace: 5 km.
  SideviewNearRanges(&d, false, 0, 0, 0, 1500);
  EXPECT_DOUBLE_EQ(d.fXMax, 5000);
}

struct SideviewDraw : zvtest::MapFixture {};

TEST_F(SideviewDraw, RenderSkyFillsEveryRowWithBandsUnderAPixel) {
  zvtest::Pixels p(20, 10, 7);
  // 40 steps over 10 rows: most bands are under a pixel.
  RenderSky(p.surface, PixelRect{0, 0, 20, 10}, ZVColor::Grey(0), ZVColor::Grey(200), 40);
  EXPECT_EQ(p.Count(7), 0);
  zvtest::Pixels q(20, 10, 7);
  RenderSky(q.surface, PixelRect{0, 0, 20, 10}, ZVColor::Grey(0), ZVColor::Grey(200), 0);
  EXPECT_EQ(q.Count(7), 200);
  RenderSky(q.surface, PixelRect{0, 0, 20, 10}, ZVColor::Grey(0), ZVColor::Grey(200), 1);
  EXPECT_EQ(q.Count(7), 0);
}

TEST_F(SideviewDraw, PageEventAndTapPointTravelTogether) {
  PostSideviewEvent(11, RasterPoint{5, 6});
  PostSideviewEvent(4, RasterPoint{0, 0});  // a key never replaces an untaken tap
  RasterPoint at{};
  EXPECT_EQ(TakeSideviewEvent(&at), 11);
  EXPECT_EQ(at.x, 5);
  EXPECT_EQ(at.y, 6);
  EXPECT_EQ(TakeSideviewEvent(&at), 0);
  // A page change voids a tap made on the page left.
  PostSideviewEvent(11, RasterPoint{5, 6});
  PostSideviewEvent(9, RasterPoint{0, 0});
  EXPECT_EQ(TakeSideviewEvent(&at), 9);
  // Received at the start of a page's frame, the event stays for the page.
  PostSideviewEvent(12, RasterPoint{7, 8});
  ReceivePageEvent();
  EXPECT_EQ(ZVevent, 12);
  EXPECT_EQ(ZVeventPoint, (RasterPoint{7, 8}));
  ReceivePageEvent();
  EXPECT_EQ(ZVevent, 12);
  ZVevent = 0;
}

// ---- the visual-glide choice from a hand-made nearest list

struct VisualGlideTest : zvtest::MapFixture {
  double bestld_ = GlidePolar::bestld;
  short category_ = AircraftCategory, arrivMode_ = AltArrivMode;
  void SetUp() override {
    MapFixture::SetUp();
    GlidePolar::bestld = 40;
    AircraftCategory = umGlider;
    AltArrivMode = 0;
    WayPointList.assign(12, WAYPOINT{});
    WayPointCalc.assign(12, WAYPOINT_CALCULATED{});
    MW::DrawInfo.TrackBearing = 0;
  }
  void TearDown() override {
    WayPointList.clear();
    WayPointCalc.clear();
    SortedNumber = 0;
    NearestDataReady = false;
    GlidePolar::bestld = bestld_;
    AircraftCategory = category_;
    AltArrivMode = arrivMode_;
    MapFixture::TearDown();
  }
  void Point(int i, double dist, double brg, double arrival, double gr, short style = 1) {
    WayPointCalc[i].Distance = dist;
    WayPointCalc[i].Bearing = brg;
    WayPointCalc[i].AltArriv[0] = arrival;
    WayPointCalc[i].GR = gr;
    WayPointList[i].Style = style;
    snprintf(WayPointList[i].Name, sizeof WayPointList[i].Name, "WP%d", i);
  }
  void Nearest(std::initializer_list<int> list) {
    int n = 0;
    for (int i : list) SortedTurnpointIndex[n++] = i;
    SortedNumber = n;
    NearestDataReady = true;
  }
};

TEST_F(VisualGlideTest, ChoosesInFrontFirstAndOrdersByBearing) {
  Point(1, 5000, 30, 200, 20);
  Point(2, 5000, 315, 200, 20);  // -45: still in front
  Point(3, 5000, 314, 200, 20);  // -46: behind for passes 1 to 3
  Point(4, 200, 0, 200, 20);     // too near
  Point(5, 8000, 10, -500, 80, 6);
  Nearest({4, 3, 1, 5, 2});
  ASSERT_EQ(MW::GetVisualGlidePoints(3), 3);
  // Left to right: -45 (2), 10 (5), 30 (1).
  EXPECT_EQ(slotWpIndex[0], 2);
  EXPECT_EQ(slotWpIndex[1], 5);
  EXPECT_EQ(slotWpIndex[2], 1);
  EXPECT_EQ(slotWpIndex[3], -1);
  // No new list: the choice stands.
  EXPECT_EQ(MW::GetVisualGlidePoints(3), 3);
  // With every slot free the fourth pass takes the rest.
  Nearest({4, 3, 1, 5, 2});
  EXPECT_EQ(MW::GetVisualGlidePoints(10), 5);
  EXPECT_EQ(slotWpIndex[0], 3);  // -46
  // A reset clears every box, the eleventh too.
  Sideview_VGWpt[10] = 7;
  Sideview_VGBox[10] = PixelRect{1, 2, 3, 4};
  EXPECT_EQ(MW::GetVisualGlidePoints(0), -1);
  EXPECT_EQ(Sideview_VGWpt[10], -1);
  EXPECT_EQ(Sideview_VGBox[10].right, 0);
  EXPECT_EQ(currentFilledNumber, -1);
}

}  // namespace
