// The side view's profile over the real terrain tile with OpenAir fixtures,
// the pages' answers to presses, and the settings a frame must not write.
#include "draw/SideviewSupport.h"

using namespace sideview;

namespace {

// ---- the profile over the real tile with OpenAir fixtures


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

}  // namespace
