// The side views: diagram coordinates, the small drawing operations, the page
// state, the visual-glide choice, the profile over the real terrain tile with
// OpenAir fixtures, the pages' answers to presses, the settings a frame must
// not write, and reference images of the four pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "calc/GlidePolar.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "draw/DrawTestSupport.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Sideview.h"
#include "lib/ZipFile.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/terrain/TerrainTestSupport.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/ZVFonts.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/TextCache.h"
#include "ui/DialogHooks.h"
#include "ui/InputEvents.h"
#include "ui/ScreenSetup.h"

namespace {

using MW = MapWindow;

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

// ---- the profile over the real tile with OpenAir fixtures

struct ProfileTest : zvtest::RenderFixture {
  zvtest::TempDir files;
  void SetUp() override {
    RenderFixture::SetUp();
    ScreenSizeX = 300;
    ScreenSizeY = 200;
    CAirspaceManager::Instance().CloseAirspaces();
    AltitudeMode = 0;
    for (int t = 0; t < MW::AIRSPACECLASSCOUNT; ++t) MW::iAirspaceMode[t] = 3;
    MapSpaceMode = SV_MODE_TRACK;
    Multimap_Flags_Airspace[2] = true;
  }
  void TearDown() override {
    CAirspaceManager::Instance().CloseAirspaces();
    RasterTerrain::CloseTerrain();
    MapSpaceMode = MSM_MAP;
    RenderFixture::TearDown();
  }
  bool LoadTile() {
    const std::string hgt = zvtest::SharedDataPath("terrain/N00E010.hgt");
    if (hgt.empty()) return false;
    const std::string dem = files.file("N00E010.DEM");
    return zvtest::ConvertHgtTile(hgt, 0, 10, dem) && RasterTerrain::CreateTerrainMap(dem.c_str());
  }
  void LoadOpenAir(const std::string& text) {
    const std::string path = files.file("fixture.txt");
    zvtest::WriteWholeFile(path, text);
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    CAirspaceManager::Instance().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
    CAirspaceManager::Instance().SetFarVisible({-180, -90, 180, 90});
  }
  DiagrammStruct Diagram(double xmin, double xmax) {
    DiagrammStruct d;
    d.fXMin = xmin;
    d.fXMax = xmax;
    d.fYMin = 0;
    d.fYMax = 3000;
    d.rc = PixelRect{0, 0, 300, 200};
    return d;
  }
};

// The samples the line crosses, from GeodSolve: first and last inside.
bool GeodCrossed(double lat, double lon, double brg, double len, double clat, double clon, double radius, int* first,
                 int* last) {
  *first = *last = -1;
  for (int k = 0; k < AIRSPACE_SCANSIZE_X; ++k) {
    char cmd[256];
    snprintf(cmd, sizeof cmd, "echo %.9f %.9f %.9f %.6f | GeodSolve -p 9", lat, lon, brg,
             len * k / (AIRSPACE_SCANSIZE_X - 1));
    FILE* f = popen(cmd, "r");
    if (!f) return false;
    double plat = 0, plon = 0, az = 0;
    const int got = fscanf(f, "%lf %lf %lf", &plat, &plon, &az);
    pclose(f);
    if (got != 3) return false;
    snprintf(cmd, sizeof cmd, "echo %.9f %.9f %.9f %.9f | GeodSolve -i -p 6", plat, plon, clat, clon);
    f = popen(cmd, "r");
    if (!f) return false;
    double a1 = 0, a2 = 0, s = 0;
    const int got2 = fscanf(f, "%lf %lf %lf", &a1, &a2, &s);
    pclose(f);
    if (got2 != 3) return false;
    if (s < radius) {
      if (*first < 0) *first = k;
      *last = k;
    }
  }
  return true;
}

TEST_F(ProfileTest, CircleAcrossTheLineAndTheBoxEdges) {
  if (!LoadTile()) GTEST_SKIP() << "shared data absent: terrain/N00E010.hgt";
  // A circle of 5 km at 0.5 N 10.5 E; the line runs east along 0.5 N.
  LoadOpenAir(
      "AC D\nAN CIRCLE\nAL 1000m\nAH 2500m\nV X=00:30:00 N 010:30:00 E\nDC 2.6998\n"
      "AC C\nAN WHOLE\nAL 2000m\nAH 2800m\nDP 00:00:00 N 010:00:00 E\nDP 01:00:00 N 010:00:00 E\n"
      "DP 01:00:00 N 011:00:00 E\nDP 00:00:00 N 011:00:00 E\n");
  zvtest::Pixels p(300, 200);
  DiagrammStruct d = Diagram(-10000, 30000);
  const double lat = 0.5, lon = 10.5 - 0.2;
  RenderAirspaceTerrain(p.surface, lat, lon, 90, &d);
  ASSERT_EQ(Sideview_iNoHandeldSpaces, 2);
  // Largest first: the area covering the whole line, its box beyond the right edge.
  const AirSpaceSideViewSTRUCT& whole = Sideview_pHandeled[0];
  EXPECT_STREQ(whole.szAS_Name, "WHOLE");
  EXPECT_EQ(whole.rc.left, -1);
  EXPECT_EQ(whole.rc.right, int(162 * 300 / 159.0) + 1);
  EXPECT_GT(whole.rc.right, d.rc.right);
  const AirSpaceSideViewSTRUCT& circle = Sideview_pHandeled[1];
  EXPECT_STREQ(circle.szAS_Name, "CIRCLE");
  EXPECT_EQ(circle.rc.bottom, CalcHeightCoordinat(1000, &d) + 1);
  EXPECT_EQ(circle.rc.top, CalcHeightCoordinat(2500, &d) - 1);

  // The crossed samples against GeodSolve: the box runs from the first
  // crossed sample to one past the last.
  if (std::system("GeodSolve --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "GeodSolve absent";
  double slat = 0, slon = 0;
  FindLatitudeLongitude(lat, lon, 90, -10000, &slat, &slon);
  int first = -1, last = -1;
  ASSERT_TRUE(GeodCrossed(slat, slon, 90, 40000, 0.5, 10.5, 2.6998 * 1852, &first, &last));
  ASSERT_GE(first, 0);
  const double s = 300 / 159.0;
  EXPECT_EQ(circle.rc.left, int(first * s) - 1);
  EXPECT_EQ(circle.rc.right, int((last + 1) * s) + 1);
}

TEST_F(ProfileTest, SamplesAgainstGeodSolveAndHeightsAgainstGdal) {
  if (!LoadTile()) GTEST_SKIP() << "shared data absent: terrain/N00E010.hgt";
  if (std::system("GeodSolve --version > /dev/null 2>&1") != 0 ||
      std::system("gdallocationinfo --version > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "GeodSolve or gdallocationinfo absent";
  DiagrammStruct d = Diagram(-8000, 42000);
  const double lat = 0.4, lon = 10.3, brg = 37;
  double lats[AIRSPACE_SCANSIZE_X], lons[AIRSPACE_SCANSIZE_X], heights[AIRSPACE_SCANSIZE_X];
  SideviewSampleLine(lat, lon, brg, d, lats, lons, heights);

  // The start 8 km behind, then k / 159 of 50 km along the line.
  char cmd[256];
  snprintf(cmd, sizeof cmd, "echo %.9f %.9f %.9f -8000 | GeodSolve -p 9", lat, lon, brg);
  FILE* f = popen(cmd, "r");
  ASSERT_NE(f, nullptr);
  double slat = 0, slon = 0, az = 0;
  ASSERT_EQ(fscanf(f, "%lf %lf %lf", &slat, &slon, &az), 3);
  pclose(f);
  const std::string points = files.file("points.txt");
  FILE* out = fopen(points.c_str(), "w");
  ASSERT_NE(out, nullptr);
  for (int k = 0; k < AIRSPACE_SCANSIZE_X; ++k) fprintf(out, "%.9f %.9f %.9f %.6f\n", slat, slon, brg, 50000.0 * k / 159);
  fclose(out);
  f = popen(("GeodSolve -p 9 < " + points).c_str(), "r");
  ASSERT_NE(f, nullptr);
  for (int k = 0; k < AIRSPACE_SCANSIZE_X; ++k) {
    double plat = 0, plon = 0, a = 0;
    ASSERT_EQ(fscanf(f, "%lf %lf %lf", &plat, &plon, &a), 3);
    EXPECT_NEAR(lats[k], plat, 1e-8) << k;
    EXPECT_NEAR(lons[k], plon, 1e-8) << k;
  }
  pclose(f);

  // Each height lies within the four grid samples around its point (the
  // grid's points are GDAL's pixels of the 1201 x 1201 tile).
  out = fopen(points.c_str(), "w");
  ASSERT_NE(out, nullptr);
  for (int k = 0; k < AIRSPACE_SCANSIZE_X; ++k) {
    const int x = int(std::floor((lons[k] - 10) * 1200)), y = int(std::floor((1 - lats[k]) * 1200));
    fprintf(out, "%d %d\n%d %d\n%d %d\n%d %d\n", x, y, x + 1, y, x, y + 1, x + 1, y + 1);
  }
  fclose(out);
  const std::string hgt = zvtest::SharedDataPath("terrain/N00E010.hgt");
  f = popen(("gdallocationinfo -valonly " + hgt + " < " + points).c_str(), "r");
  ASSERT_NE(f, nullptr);
  for (int k = 0; k < AIRSPACE_SCANSIZE_X; ++k) {
    double lo = 1e9, hi = -1e9;
    for (int c = 0; c < 4; ++c) {
      double v = 0;
      ASSERT_EQ(fscanf(f, "%lf", &v), 1);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_GE(heights[k], lo - 1.5) << k;
    EXPECT_LE(heights[k], hi + 1.5) << k;
  }
  pclose(f);
}

TEST_F(ProfileTest, SixtyOneSmallAreasKeepFiftyNineAndAirspaceOffKeepsNone) {
  std::string text;
  for (int i = 0; i < 61; ++i) {
    char area[256];
    const double lon = 10.05 + i * 0.012;
    snprintf(area, sizeof area,
             "AC D\nAN A%d\nAL %dm\nAH %dm\nDP 00:29:00 N %03d:%02d:%02d E\nDP 00:31:00 N %03d:%02d:%02d E\n"
             "DP 00:31:00 N %03d:%02d:%02d E\nDP 00:29:00 N %03d:%02d:%02d E\n",
             i, 500 + i * 10, 1000 + i * 20, int(lon), int(lon * 60) % 60, int(lon * 3600) % 60, int(lon),
             int(lon * 60) % 60, int(lon * 3600) % 60, int(lon + 0.008), int((lon + 0.008) * 60) % 60,
             int((lon + 0.008) * 3600) % 60, int(lon + 0.008), int((lon + 0.008) * 60) % 60,
             int((lon + 0.008) * 3600) % 60);
    text += area;
  }
  LoadOpenAir(text);
  zvtest::Pixels p(300, 200);
  DiagrammStruct d = Diagram(0, 100000);
  RenderAirspaceTerrain(p.surface, 0.5, 10.0, 90, &d);
  EXPECT_EQ(Sideview_iNoHandeldSpaces, 59);
  for (int i = 1; i < Sideview_iNoHandeldSpaces; ++i)
    EXPECT_GE(Sideview_pHandeled[i - 1].iAreaSize, Sideview_pHandeled[i].iAreaSize) << "drawing order";
  Multimap_Flags_Airspace[2] = false;
  RenderAirspaceTerrain(p.surface, 0.5, 10.0, 90, &d);
  EXPECT_EQ(Sideview_iNoHandeldSpaces, 0);
}

TEST_F(ProfileTest, NoTerrainDrawsAFlatGroundAtSeaLevel) {
  zvtest::Pixels p(300, 200);
  DiagrammStruct d = Diagram(0, 10000);
  d.fYMin = 200;  // no sea band
  RenderAirspaceTerrain(p.surface, 45, 7, 0, &d);
  // Altitude 0 lies under the diagram: no ground grey inside it.
  EXPECT_EQ(p.Count(158), 0);
}

// ---- the pages: presses and the settings a frame must not write

struct PageTest : ProfileTest {
  void SetUp() override {
    ProfileTest::SetUp();
    Multimap_SizeY[2] = 50;
    Multimap_SizeY[4] = 50;
    Current_Multimap_SizeY = -1;
    SetSideviewPage(0);
    MW::DrawInfo.Latitude = 0.5;
    MW::DrawInfo.Longitude = 10.3;
    MW::DrawInfo.TrackBearing = 90;
    MW::DerivedDrawInfo.NavAltitude = 1500;
    MW::DerivedDrawInfo.Heading = 80;
    MW::DerivedDrawInfo.Average30s = -1.2;
    MW::DrawInfo.Speed = 30;
  }
  void TearDown() override {
    SetSideviewPage(0);
    ProfileTest::TearDown();
  }
};

TEST_F(PageTest, ATapOnAnAirspaceReachesTheListElseTogglesTheHeightScale) {
  LoadOpenAir("AC C\nAN WHOLE\nAL 0m\nAH 2800m\nDP 00:00:00 N 010:00:00 E\nDP 01:00:00 N 010:00:00 E\n"
              "DP 01:00:00 N 011:00:00 E\nDP 00:00:00 N 011:00:00 E\n");
  zvtest::Pixels p(300, 200);
  const PixelRect rc{0, 0, 300, 200};
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  ASSERT_EQ(Sideview_iNoHandeldSpaces, 1);
  const int before = dlgGetNoElements();
  const AirSpaceSideViewSTRUCT& as = Sideview_pHandeled[0];
  PostSideviewEvent(11, RasterPoint{(as.rc.left + as.rc.right) / 2, (as.rc.top + as.rc.bottom) / 2});
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  EXPECT_EQ(dlgGetNoElements(), before + 1);
  EXPECT_FALSE(SideviewHeightScaleSelected(false));
  dlgMultiSelectListShowModal();

  // Below the airspace, inside the profile: the height scale toggles.
  PostSideviewEvent(11, RasterPoint{150, 198});
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  EXPECT_EQ(dlgGetNoElements(), 0);
  EXPECT_TRUE(SideviewHeightScaleSelected(false));
  // A tap in the top view clears it.
  PostSideviewEvent(11, RasterPoint{150, 10});
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  EXPECT_FALSE(SideviewHeightScaleSelected(false));
  // The top view shrinks a step and the stored size follows.
  PostSideviewEvent(2, RasterPoint{0, 0});
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  EXPECT_EQ(Multimap_SizeY[2], 30);
  EXPECT_EQ(Current_Multimap_TopRect.bottom, 60);
}

TEST_F(PageTest, FramesNeverWriteTheSettingsAnotherThreadChanges) {
  LoadOpenAir("AC C\nAN C\nAL 1000m\nAH 2800m\nV X=00:30:00 N 010:30:00 E\nDC 3\n");
  zvtest::Pixels p(300, 200);
  const PixelRect rc{0, 0, 300, 200};
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; !stop; ++i) {
      AltitudeMode = i % 5;
      EnableThermalLocator = i % 3;
      std::this_thread::yield();
    }
    AltitudeMode = 3;
    EnableThermalLocator = 2;
  });
  for (int page = 0; page < 4; ++page) {
    SetSideviewPage(page);
    MapSpaceMode = short(SV_MODE_TRACK + page);
    for (int i = 0; i < 5; ++i) MW::ZVDrawMultimap_Asp(p.surface, rc);
  }
  stop = true;
  writer.join();
  const short declutter = DeclutterMode;
  const int orientation = DisplayOrientation;
  SetSideviewPage(2);
  MapSpaceMode = SV_MODE_AIRSPACE;
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  SetSideviewPage(0);
  MapSpaceMode = SV_MODE_TRACK;
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  EXPECT_EQ(AltitudeMode, 3);
  EXPECT_EQ(EnableThermalLocator, 2);
  EXPECT_EQ(DeclutterMode, declutter);
  EXPECT_EQ(DisplayOrientation, orientation);
  EXPECT_EQ(SideviewChoices.altitudeMode, -1);
}

// ---- reference images of the four pages

struct PageImages : PageTest {
  void SetUp() override {
    PageTest::SetUp();
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
    FreeType::Initialise();
    Font::Initialise();
    TextCache::Flush();
  }
  void TearDown() override {
    WayPointList.clear();
    WayPointCalc.clear();
    SortedNumber = 0;
    DeInitZVFonts();
    TextCache::Flush();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    PageTest::TearDown();
  }
  // n glide candidates in their sort order, named the prefix and their
  // number, each given its values.
  template <class Values>
  void Candidates(int n, const std::string& prefix, Values values) {
    WayPointList.assign(n, WAYPOINT{});
    WayPointCalc.assign(n, WAYPOINT_CALCULATED{});
    for (int i = 0; i < n; ++i) {
      snprintf(WayPointList[i].Name, sizeof WayPointList[i].Name, "%s%d", prefix.c_str(), i);
      values(i, WayPointCalc[i]);
      SortedTurnpointIndex[i] = i;
    }
    SortedNumber = n;
  }
  void Screen(int w, int h) {
    InitZVScreen(w, h, 0);
    InitZVFonts();
    ZVObjects_Create();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    BottomSize = 0;
  }
  void Shoot(int w, int h, int page, int sizeY, const std::string& name) {
    Screen(w, h);
    for (int t = 2; t <= 5; ++t) Multimap_SizeY[t] = sizeY;
    Current_Multimap_SizeY = -1;
    SetSideviewPage(page);
    MapSpaceMode = short(SV_MODE_TRACK + page);
    DrawBottom = false;  // no bottom-bar mode in the scale's texts
    DoInit[MDI_DRAWMAPSCALE] = true;  // the scale's layout follows this screen's fonts
    zvtest::Pixels p{unsigned(w), unsigned(h)};
    MW::ForgetKeptClear();  // a new frame
    MW::ZVDrawMultimap_Asp(p.surface, PixelRect{0, 0, w, h});
    zvtest::ExpectMatchesReference(p, name);
  }
  // The visual-glide page at its 600x800 layout.
  void VisualGlidePage() {
    Multimap_SizeY[5] = 30;
    SetSideviewPage(3);
    MapSpaceMode = SV_MODE_VISUALGLIDE;
  }
  // No pixel of any visual-glide box differs between the two 600x800 frames.
  static void ExpectBoxesAlike(const zvtest::Pixels& page, const zvtest::Pixels& both) {
    for (int slot = 0; slot < 10; ++slot) {
      if (Sideview_VGWpt[slot] < 0) continue;
      const PixelRect& box = Sideview_VGBox[slot];
      int differing = 0;
      for (int y = std::max(0, box.top); y < std::min(800, box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(600, box.right); ++x)
          differing += page.at(x, y) != both.at(x, y);
      EXPECT_EQ(differing, 0) << "slot " << slot;
    }
  }
};

// A pilot must see the profile with white distance numbers on the sea band, altitude numbers (the top
// one with its unit) at the left and the whole north arrow; airspace names and the labels over the
// ground outlined, the target's safety label above the distance unit; the visual-glide boxes right of
// the overlay's left column, each white with its black name and values, the one the terrain hides in a
// dashed frame.
TEST_F(PageImages, TheFourPages) {
  if (!LoadTile()) GTEST_SKIP() << "shared data absent: terrain/N00E010.hgt";
  LoadOpenAir("AC D\nAN CIRCLE\nAL 1000m\nAH 2500m\nV X=00:30:00 N 010:30:00 E\nDC 2.7\n"
              "AC C\nAN WIDE\nAL 2000m\nAH 2800m\nDP 00:00:00 N 010:00:00 E\nDP 01:00:00 N 010:00:00 E\n"
              "DP 01:00:00 N 011:00:00 E\nDP 00:00:00 N 011:00:00 E\n");
  Candidates(3, "Field ", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 4000.0 + 3000 * i;
    c.Bearing = 70.0 + 20 * i;
    c.AltArriv[0] = 300.0 - 250 * i;
    c.GR = 20;
  });
  Shoot(600, 800, 0, 50, "sideview-track-600x800.png");
  Shoot(800, 480, 0, 30, "sideview-track-800x480.png");
  Shoot(600, 800, 1, 0, "sideview-target-600x800.png");
  Shoot(600, 800, 2, 50, "sideview-airspace-600x800.png");
  NearestDataReady = true;
  PostSideviewEvent(9, RasterPoint{0, 0});
  Shoot(600, 800, 3, 30, "sideview-visualglide-600x800.png");
  Shoot(600, 800, 0, 100, "sideview-track-topview100-600x800.png");
  Shoot(800, 480, 2, 70, "sideview-airspace-800x480.png");
  NearestDataReady = true;
  PostSideviewEvent(9, RasterPoint{0, 0});
  Shoot(800, 480, 3, 0, "sideview-visualglide-800x480.png");
  // Towards a landable target 25 km away (home as the target).
  const int savedMode = OvertargetMode, savedHome = HomeWaypoint;
  OvertargetMode = 5;
  HomeWaypoint = 1;
  WayPointList[1].Latitude = 0.55;
  WayPointList[1].Longitude = 10.52;
  WayPointList[1].Altitude = 300;
  WayPointCalc[1].IsLandable = true;
  Shoot(600, 800, 1, 30, "sideview-target-landable-600x800.png");
  Shoot(800, 480, 1, 50, "sideview-target-landable-800x480.png");
  OvertargetMode = savedMode;
  HomeWaypoint = savedHome;
}

// The track page and the nearest-airspace page at 600x800, flying at 1500 m
// without terrain: the range reaches down to sea level, so the distance
// labels are white on the black sea band, and the altitude grid carries
// labels at the left edge (text, not only the grid lines).
TEST_F(PageImages, BothGridsAreLabelledOverTheSeaBand) {
  for (int page : {0, 2}) {
    Screen(600, 800);
    for (int t = 2; t <= 5; ++t) Multimap_SizeY[t] = 50;
    Current_Multimap_SizeY = -1;
    SetSideviewPage(page);
    MapSpaceMode = short(SV_MODE_TRACK + page);
    DrawBottom = false;
    zvtest::Pixels p{600, 800};
    MW::ZVDrawMultimap_Asp(p.surface, PixelRect{0, 0, 600, 800});
    const int band = 800 - 10 * ScreenScale::screen_scale_int / 1024;
    int whiteOnBand = 0;
    for (int y = band; y < 800; ++y)
      for (int x = 0; x < 600; ++x) whiteOnBand += p.at(x, y) > 128;
    EXPECT_GT(whiteOnBand, 20) << "page " << page << ": distance labels on the band";
    // Rows of the profile's left strip that hold a few dark pixels but are
    // no grid line: the altitude labels' glyphs.
    int textRows = 0;
    for (int y = 410; y < band; ++y) {
      int dark = 0;
      for (int x = 0; x < 40; ++x) dark += p.at(x, y) < 128;
      textRows += dark >= 3 && dark < 36;
    }
    EXPECT_GT(textRows, 5) << "page " << page << ": altitude labels";
  }
}

// A box above the line is told by the glide over the terrain to it,
// whatever the waypoint's own reachable flag says: a point the ridge hides
// has a dashed frame, the others a solid one, and every box is white inside
// (a grey fill would dither to dots under its black name on e-paper).
TEST_F(PageImages, VisualGlideBoxesAreDashedWhereTheTerrainHidesThePoint) {
  if (!LoadTile()) GTEST_SKIP() << "shared data absent: terrain/N00E010.hgt";
  Screen(800, 480);
  // Glide 1 in 10: sink 0.0025 V^2 + 1 for 400 kg.
  double polar[3], weights[3];
  std::copy(std::begin(POLAR), std::end(POLAR), polar);
  std::copy(std::begin(WEIGHTS), std::end(WEIGHTS), weights);
  const double ballast = BALLAST, bugs = BUGS;
  POLAR[0] = -0.05, POLAR[1] = 0, POLAR[2] = -0.05;
  WEIGHTS[0] = 330, WEIGHTS[1] = 70, WEIGHTS[2] = 0;
  BALLAST = 0, BUGS = 1;
  GlidePolar::SetBallast();
  // North of 0.5 N 10.5 E a ridge of 746 m stands about a kilometre on.
  MW::DrawInfo.Latitude = 0.5;
  MW::DrawInfo.Longitude = 10.5;
  MW::DrawInfo.TrackBearing = 0;
  const double arrival[3] = {300, 30, -200};
  Candidates(3, "W", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 5000.0 + 100 * i;
    c.Bearing = 358.0 + 2 * i;
    c.AltArriv[0] = arrival[i];
    c.GR = 20;
  });
  Multimap_SizeY[5] = 70;  // one row: only the name, centred
  SetSideviewPage(3);
  MapSpaceMode = SV_MODE_VISUALGLIDE;
  struct Case {
    double navAltitude;
    bool flag;  // the waypoint's own flag, contrary to the terrain
    bool aboveDashed;  // the box of 300 m: the low one (30 m) and the one below the line never are
  } cases[] = {{900, true, true}, {5000, false, false}};
  for (const Case& c : cases) {
    MW::DerivedDrawInfo.NavAltitude = c.navAltitude;
    for (WAYPOINT& w : WayPointList) w.Reachable = c.flag;
    NearestDataReady = true;
    zvtest::Pixels p(800, 480);
    MW::ZVDrawMultimap_Asp(p.surface, PixelRect{0, 0, 800, 480});
    ASSERT_EQ(Sideview_VGBox_Number, 3) << c.navAltitude;
    for (int slot = 0; slot < 3; ++slot) {
      const int wp = Sideview_VGWpt[slot];
      ASSERT_GE(wp, 0);
      const PixelRect& box = Sideview_VGBox[slot];
      // The frame's left side, and the inside right of it.
      int light = 0;
      for (int y = box.top + 1; y < box.bottom - 2; ++y) light += p.at(box.left, y) > 128;
      EXPECT_EQ(light > 0, wp == 0 && c.aboveDashed) << c.navAltitude << " W" << wp << ": " << light;
      const int inside = box.left + int(ZVPen_Black_N1.width) + 1;
      for (int y = box.top + 2; y < box.bottom - 3; ++y)
        ASSERT_EQ(p.at(inside, y), 255) << c.navAltitude << " W" << wp << " row " << y;
    }
  }
  std::copy(std::begin(polar), std::end(polar), POLAR);
  std::copy(std::begin(weights), std::end(weights), WEIGHTS);
  BALLAST = ballast, BUGS = bugs;
  GlidePolar::SetBallast();
}

// The visual-glide page with the overlay's values on it, at 600x800: the
// overlay drawn over the page (as the page pass does) changes no pixel of
// any box, the leftmost one too.
TEST_F(PageImages, TheOverlayLeavesTheVisualGlideBoxesClear) {
  Screen(600, 800);
  Candidates(5, "W", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 3000.0 + 1000 * i;
    c.Bearing = 40.0 + 25 * i;  // the track is 90: left to right
    c.AltArriv[0] = 250.0 - 100 * i;
    c.GR = 20;
  });
  const bool savedText = Multimap_Flags_Overlays_Text[5];
  Multimap_Flags_Overlays_Text[5] = true;
  const short savedLeft[3] = {Overlay_LeftTop, Overlay_LeftMid, Overlay_LeftBottom};
  Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = 1;
  VisualGlidePage();
  const PixelRect rc{0, 0, 600, 800};
  NearestDataReady = true;
  zvtest::Pixels page(600, 800);
  MW::ZVDrawMultimap_Asp(page.surface, rc);
  zvtest::Pixels both(600, 800);
  std::copy(page.px.begin(), page.px.end(), both.px.begin());
  DoInit[MDI_DRAWZEVLOOK] = true;
  MW::DrawZevlook(both.surface, rc);
  ASSERT_GE(Sideview_VGBox_Number, 2);
  ExpectBoxesAlike(page, both);
  Multimap_Flags_Overlays_Text[5] = savedText;
  Overlay_LeftTop = savedLeft[0], Overlay_LeftMid = savedLeft[1], Overlay_LeftBottom = savedLeft[2];
}

// From the second frame on the boxes keep below what the overlay wrote in
// the frame before, its right column too, and use the page's whole width.
TEST_F(PageImages, TheVisualGlideBoxesKeepBelowTheOverlay) {
  Screen(600, 800);
  Candidates(5, "Niederaussem Kraftwerk ", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 3000.0 + 1000 * i;
    c.Bearing = 70.0 + 10 * i;
    c.AltArriv[0] = 600.0 - 100 * i;  // high: the upper half's top
    c.GR = 20;
  });
  const bool savedText = Multimap_Flags_Overlays_Text[5];
  Multimap_Flags_Overlays_Text[5] = true;
  const short saved[6] = {Overlay_LeftTop, Overlay_LeftMid, Overlay_LeftBottom,
                          Overlay_RightTop, Overlay_RightMid, Overlay_RightBottom};
  Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = 1;
  Overlay_RightTop = Overlay_RightMid = Overlay_RightBottom = 1;
  VisualGlidePage();
  const PixelRect rc{0, 0, 600, 800};
  DoInit[MDI_DRAWZEVLOOK] = true;
  zvtest::Pixels page(600, 800), both(600, 800);
  for (int frame = 0; frame < 2; ++frame) {
    // As the page pass does: where the overlay will write, the page, the overlay.
    MW::ForgetKeptClear();
    MW::KeepZevlookClear(page.surface, rc);
    NearestDataReady = true;
    MW::ZVDrawMultimap_Asp(page.surface, rc);
    std::copy(page.px.begin(), page.px.end(), both.px.begin());
    MW::DrawZevlook(both.surface, rc);
  }
  EXPECT_GE(Sideview_VGBox_Number, 4);  // the whole width: four boxes
  ExpectBoxesAlike(page, both);
  Multimap_Flags_Overlays_Text[5] = savedText;
  Overlay_LeftTop = saved[0], Overlay_LeftMid = saved[1], Overlay_LeftBottom = saved[2];
  Overlay_RightTop = saved[3], Overlay_RightMid = saved[4], Overlay_RightBottom = saved[5];
  MW::ResetLabelDeclutter();
}

TEST_F(PageImages, ATapOnAVisualGlideBoxQueuesItsDetails) {
  Screen(600, 800);
  Candidates(3, "W", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 3000.0 + 1000 * i;
    c.Bearing = 80.0 + 10 * i;
    c.AltArriv[0] = 200.0 - 200 * i;
  });
  NearestDataReady = true;
  Multimap_SizeY[5] = 30;
  SetSideviewPage(3);
  MapSpaceMode = SV_MODE_VISUALGLIDE;
  // Without the overlay's values the whole width holds three boxes.
  const bool savedText = Multimap_Flags_Overlays_Text[5];
  Multimap_Flags_Overlays_Text[5] = false;
  zvtest::Pixels p(600, 800);
  const PixelRect rc{0, 0, 600, 800};
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  Multimap_Flags_Overlays_Text[5] = savedText;
  ASSERT_EQ(Sideview_VGBox_Number, 3);
  int slot = -1;
  for (int i = 0; i < 10 && slot < 0; ++i)
    if (Sideview_VGWpt[i] == 2) slot = i;
  ASSERT_GE(slot, 0);
  const PixelRect box = Sideview_VGBox[slot];
  SelectedWaypoint = -1;
  PostSideviewEvent(11, RasterPoint{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  InputEvents::DoQueuedEvents();
  EXPECT_EQ(SelectedWaypoint, 2);
}

}  // namespace
