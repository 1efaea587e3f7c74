// Airspaces on the map: a polygon and a circle of the OpenAir fixtures
// projected, styled, clipped and drawn, and their pictograms.
#include <gtest/gtest.h>

#include "draw/AirspaceRenderer.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/TopologyTestSupport.h"
#include "lib/ZipFile.h"
#include "navdb/airspace/AirspaceManager.h"

namespace {

using MW = MapWindow;

CAirspaceManager& Manager() { return CAirspaceManager::Instance(); }

// The mode and brush arrays are the fixture's own and go into the renderer as arguments. The
// global MW::iAirspaceMode, the altitude mode and the manager's airspace list outlive a test, so
// SetUp sets them and TearDown puts them back.
struct AirspaceScreenTest : zvtest::MapFixture {
  const PixelRect rc{0, 0, 120, 160};
  int modes[AIRSPACECLASSCOUNT];
  int brushes[AIRSPACECLASSCOUNT] = {};
  int savedModes[AIRSPACECLASSCOUNT];

  void SetUp() override {
    MapFixture::SetUp();
    // The manager is one instance for the whole process. The tests count airspaces and pick them
    // by index, so each starts from an empty list.
    Manager().CloseAirspaces();
    for (int i = 0; i < AIRSPACECLASSCOUNT; i++) {
      modes[i] = 1;
      savedModes[i] = MW::iAirspaceMode[i];
      MW::iAirspaceMode[i] = 1;
    }
    MW::InitAirSpaceSldBrushes(MW::Colours);
    AltitudeMode = 0;
  }
  void TearDown() override {
    Manager().CloseAirspaces();
    for (int i = 0; i < AIRSPACECLASSCOUNT; i++) MW::iAirspaceMode[i] = savedModes[i];
    AltitudeMode = 0;
    MapFixture::TearDown();
  }
  // Adds the file's airspaces to those already held, so two calls in a row build one list. False
  // means only that the file could not be opened; what was parsed shows in the airspace count the
  // tests assert next.
  bool Load(const std::string& path) {
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    if (fp == nullptr) return false;
    Manager().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
    return true;
  }
  void LoadText(const std::string& text) {
    const std::string path = userData.file("test.txt");
    zvtest::WriteWholeFile(path, text);
    ASSERT_TRUE(Load(path));
  }
  // The fixtures' polygon (ED-R10B) and circle (ED-R3), in that order.
  bool LoadFixtures() {
    const std::string polygon = zvtest::SharedDataPath("openair/openaip-parser-fixtures/polygon.txt");
    const std::string circle = zvtest::SharedDataPath("openair/openaip-parser-fixtures/circular.txt");
    return !polygon.empty() && !circle.empty() && Load(polygon) && Load(circle);
  }
  // Gives nullptr past the end. The tests dereference the result directly, so they assert the
  // number of airspaces first.
  CAirspace* At(size_t i) {
    CAirspaceList all = Manager().GetAllAirspaces();
    return i < all.size() ? all[i] : nullptr;
  }
  // One frame: the near list for the view, screen positions and styles.
  ScreenProjection Frame(double lat, double lon, double km) {
    // The view must be set before the two calls below, which read its bounds from
    // MW::screenbounds_latlon.
    const ScreenProjection projection = zvtest::SetMapView(lat, lon, 0, km, rc);
    Manager().SetFarVisible(MW::screenbounds_latlon);
    AirspaceRenderer::ScreenPositions(MW::screenbounds_latlon, modes, brushes, rc, projection);
    return projection;
  }
  // The map's part: each airspace in its colour, filled or as a line.
  void DrawAll(zvtest::Pixels& p) {
    ScopeLock lock(Manager().MutexRef());
    for (CAirspace* a : Manager().GetNearAirspacesRef()) {
      // A hidden airspace still holds the screen points of an earlier frame, so drawing it would
      // show a stale shape.
      if (a->DrawStyle() == adsHidden) continue;
      p.surface.SelectObject(ZVPen(Pen::SOLID, 2, AirspaceRenderer::TypeColor(*a)));
      p.surface.SelectObject(AirspaceRenderer::TypeBrush(*a));
      // Only adsFilled fills; adsOutline and adsDisabled both come out as a line.
      AirspaceRenderer::Draw(*a, p.surface, a->DrawStyle() == adsFilled);
    }
  }
};

// A macro and not a function, because GTEST_SKIP and the ASSERT macros return from the function
// they stand in: here they have to leave the test body itself.
#define ZV_REQUIRE_FIXTURES()                                                     \
  do {                                                                            \
    if (zvtest::SharedDataPath("openair/openaip-parser-fixtures/polygon.txt").empty()) \
      GTEST_SKIP() << "shared data absent: openair fixtures";                     \
    ASSERT_TRUE(LoadFixtures());                                                  \
    ASSERT_EQ(Manager().NumberofAirspaces(), 2u);                                 \
  } while (0)

TEST_F(AirspaceScreenTest, ReferenceImageOfAPolygonAndACircle) {
  ZV_REQUIRE_FIXTURES();
  At(1)->Enabled(false);  // the circle: drawn as its outline
  brushes[RESTRICT] = 0;
  Frame(53.95, 10.6, 25);
  EXPECT_EQ(At(0)->DrawStyle(), adsFilled);
  EXPECT_EQ(At(1)->DrawStyle(), adsDisabled);
  zvtest::Pixels p(120, 160);
  DrawAll(p);
  zvtest::ExpectMatchesReference(p, "airspace-polygon-circle.png");
}

TEST_F(AirspaceScreenTest, PictogramsFillTheirRectangle) {
  ZV_REQUIRE_FIXTURES();
  At(1)->Enabled(false);
  zvtest::Pixels p(80, 40);
  // The polygon takes the left 40 pixels and the circle the right 40, so one image shows an
  // enabled and a disabled pictogram.
  AirspaceRenderer::DrawPicto(*At(0), p.surface, PixelRect{0, 0, 40, 40});
  AirspaceRenderer::DrawPicto(*At(1), p.surface, PixelRect{40, 0, 80, 40});
  zvtest::ExpectMatchesReference(p, "airspace-pictograms.png");
  // The circle is 0.9 of the rectangle wide: 36 pixels about its centre.
  const uint8_t ink = AirspaceRenderer::TypeColor(*At(1)).luminosity;
  // The right rectangle runs from x 40 to 80, so its centre is x 60 and the circle's left edge
  // lies at 60 - 18 = 42, on the middle row 20.
  EXPECT_EQ(p.at(60 - 18, 20), ink);
  EXPECT_EQ(p.at(60, 20), 255);  // disabled: not filled
  EXPECT_EQ(p.at(20, 20), ink);  // enabled: filled

  // An area that is one north-south line has no pictogram.
  CPoint2DArray line{CPoint2D(46, 8), CPoint2D(46.5, 8), CPoint2D(47, 8)};
  // All three longitudes are 8, so the outline has no width to scale to the rectangle. The canvas
  // must keep all its 1,600 white pixels.
  CAirspace_Area flat(std::move(line));
  zvtest::Pixels q(40, 40);
  AirspaceRenderer::DrawPicto(flat, q.surface, PixelRect{0, 0, 40, 40});
  EXPECT_EQ(q.Count(255), 40 * 40);
}

// Low is a square from the ground to 3,000 ft, High a triangle from FL100 to FL200 in another
// class. Each case changes the settings of Low or the altitude mode; High shows whether the change
// reaches further than it should.
TEST_F(AirspaceScreenTest, StylesAndHiddenAirspaces) {
  LoadText(
      "AC R\nAN Low\nAL GND\nAH 3000ft AMSL\n"
      "DP 46:00:00 N 008:00:00 E\nDP 46:06:00 N 008:00:00 E\nDP 46:06:00 N 008:06:00 E\nDP 46:00:00 N 008:06:00 E\n"
      "AC Q\nAN High\nAL FL100\nAH FL200\n"
      "DP 46:00:00 N 008:00:00 E\nDP 46:06:00 N 008:00:00 E\nDP 46:06:00 N 008:06:00 E\n");
  ASSERT_EQ(Manager().NumberofAirspaces(), 2u);
  CAirspace& low = *At(0);
  CAirspace& high = *At(1);
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas can capture nothing: the airspace and arrays come
    // in as arguments, while AltitudeMode and ClipAltitude are globals.
    void (*set)(CAirspace& a, int* modes, int* brushes);
    AirspaceDrawStyle_t low, high;
  };
  const Case cases[] = {
      {"plain", [](CAirspace&, int*, int*) {}, adsFilled, adsFilled},
      {"no fill brush", [](CAirspace&, int*, int* b) { b[RESTRICT] = 16; }, adsOutline, adsFilled},
      {"yellow acknowledged", [](CAirspace& a, int*, int*) {
         // A warning no higher than its acknowledgement takes the fill away.
         a.WarningLevel(awYellow);
         a.WarningAckLevel(awYellow);
       }, adsOutline, adsFilled},
      {"red above the acknowledgement", [](CAirspace& a, int*, int*) {
         a.WarningLevel(awRed);
         a.WarningAckLevel(awYellow);
       }, adsFilled, adsFilled},
      {"disabled with no fill brush", [](CAirspace& a, int*, int* b) {
         // Both conditions hold here, and being disabled wins over the missing fill brush: the
         // style is adsDisabled, not adsOutline.
         a.Enabled(false);
         b[RESTRICT] = 16;
       }, adsDisabled, adsFilled},
      {"display bit off", [](CAirspace&, int* m, int*) { m[RESTRICT] = 2; }, adsHidden, adsFilled},
      {"altitude mode 5", [](CAirspace&, int*, int*) { AltitudeMode = 5; }, adsHidden, adsHidden},
      {"below the clip altitude", [](CAirspace&, int*, int*) {
         AltitudeMode = 1;
         // FL100 is about 3,050 m, above the 2,000 m clip, so High is hidden. Low starts at the
         // ground and stays.
         ClipAltitude = 20000;  // 2,000 m in tenths
       }, adsFilled, adsHidden},
  };
  for (const Case& c : cases) {
    // Every case starts from the plain state, or the settings of the one before would leak in.
    // ClipAltitude needs no reset, as only the last case sets it.
    for (int i = 0; i < AIRSPACECLASSCOUNT; i++) modes[i] = 1, brushes[i] = 0;
    low.Enabled(true);
    low.WarningLevel(awNone);
    low.WarningAckLevel(awNone);
    AltitudeMode = 0;
    c.set(low, modes, brushes);
    Frame(46.05, 8.05, 3);
    EXPECT_EQ(low.DrawStyle(), c.low) << c.what;
    EXPECT_EQ(high.DrawStyle(), c.high) << c.what;
  }
  // The last case leaves mode 1 behind, which would still clip the frames below.
  AltitudeMode = 0;

  // A hidden airspace keeps the screen points of the last frame it passed.
  const ScreenProjection projection = Frame(46.05, 8.05, 3);
  // A copy, so that the sizes below are compared with this frame and not with the airspace's
  // current points.
  const std::vector<RasterPoint> shown = low.ScreenPointsClipped();
  ASSERT_GE(shown.size(), 4u);
  const AirspaceFilterInput filter{0, 0};
  modes[RESTRICT] = 0;
  AirspaceRenderer::ScreenPosition(low, MW::screenbounds_latlon, modes, brushes, rc, projection, filter);
  EXPECT_EQ(low.DrawStyle(), adsHidden);
  EXPECT_EQ(low.ScreenPointsClipped().size(), shown.size());
  modes[RESTRICT] = 1;
  // Longitude comes first: 9 to 9.1 east, while Low lies between 8 and 8.1. This time the view
  // hides it, not the mode.
  const rectObj elsewhere{9, 46, 9.1, 46.1};
  AirspaceRenderer::ScreenPosition(low, elsewhere, modes, brushes, rc, projection, filter);
  EXPECT_EQ(low.DrawStyle(), adsHidden);
  EXPECT_EQ(low.ScreenPointsClipped().size(), shown.size());
  // With mode and bounds restored the same airspace is filled again, so being hidden does not
  // stick.
  AirspaceRenderer::ScreenPosition(low, MW::screenbounds_latlon, modes, brushes, rc, projection, filter);
  EXPECT_EQ(low.DrawStyle(), adsFilled);
}

TEST_F(AirspaceScreenTest, APolygonFarBeyondTheEdgesIsClipped300PixelsOut) {
  ZV_REQUIRE_FIXTURES();
  // Inside ED-R10B, zoomed in far: its border lies thousands of pixels out.
  Frame(54.33, 10.75, 0.1);
  CAirspace& polygon = *At(0);
  ASSERT_EQ(polygon.DrawStyle(), adsFilled);
  const std::vector<RasterPoint>& full = polygon.ScreenPoints();
  // Every border point, closed.
  ASSERT_GE(full.size(), polygon.GeoPoints().size());
  EXPECT_EQ(full.front().x, full.back().x);
  EXPECT_EQ(full.front().y, full.back().y);
  bool far = false;
  // The map is 120 by 160 pixels, so 1120 and 1160 are 1,000 pixels beyond the right and bottom
  // edges. One such point proves that the unclipped list really reaches far out.
  for (const RasterPoint& p : full) far = far || p.x < -1000 || p.x > 1120 || p.y < -1000 || p.y > 1160;
  EXPECT_TRUE(far);
  for (const RasterPoint& p : polygon.ScreenPointsClipped()) {
    // 300 pixels beyond each edge of the map: -300 to 120 + 300 = 420 across and -300 to 160 + 300
    // = 460 down.
    EXPECT_GE(p.x, -300);
    EXPECT_LE(p.x, 420);
    EXPECT_GE(p.y, -300);
    EXPECT_LE(p.y, 460);
  }
  // The fill covers the whole map.
  zvtest::Pixels p(120, 160);
  DrawAll(p);
  // The view lies inside the polygon and the clipped border stays off the map, so every one of the
  // 19,200 pixels has the fill colour.
  EXPECT_EQ(p.Count(AirspaceRenderer::TypeColor(polygon).luminosity), 120 * 160);
  // A view that holds the whole airspace takes its points unclipped.
  Frame(54.33, 10.75, 25);
  // Without clipping the points go only into the clipped list, and the full list is left empty.
  // Code that needs the outline has to read ScreenPointsClipped, which is closed here too.
  EXPECT_TRUE(polygon.ScreenPoints().empty());
  EXPECT_EQ(polygon.ScreenPointsClipped().front().x, polygon.ScreenPointsClipped().back().x);
  EXPECT_EQ(polygon.ScreenPointsClipped().front().y, polygon.ScreenPointsClipped().back().y);
}

}  // namespace
