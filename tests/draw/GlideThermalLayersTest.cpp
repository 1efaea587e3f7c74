// The glide footprint with its obstacle marks, the shading beyond it, and
// the thermal band and markers.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/ThermalHistory.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/LayersTestSupport.h"

namespace {

using MW = MapWindow;

// An ellipse of the 41 footprint points round (cx, cy).
void Ellipse(RasterPoint* points, int cx, int cy, int rx, int ry) {
  // The loop includes the end value, so the array needs NUMTERRAINSWEEPS + 1 points and the last
  // repeats the first to close the outline. Point 0 is at the top and the points run clockwise:
  // for (60, 80) with radii 45 and 60, point 0 is (60, 20) and point 10 is (105, 80).
  for (int i = 0; i <= NUMTERRAINSWEEPS; ++i) {
    const double a = 2 * M_PI * i / NUMTERRAINSWEEPS;
    points[i] = {cx + int(std::lround(rx * std::sin(a))), cy - int(std::lround(ry * std::cos(a)))};
  }
}

// The fixture sets up the conditions under which obstacles are marked. Obstacles() supplies the
// task point and the obstacle data, and each test then draws with the projection it returns.
struct GlideLayersTest : zvtest::RenderFixture {
  zvtest::TaskKept kept;
  short savedFGT = FinalGlideTerrain;
  short savedOvertarget = OvertargetMode;
  unsigned savedAltUnit = AltitudeUnit_Config;
  void SetUp() override {
    RenderFixture::SetUp();
    FinalGlideTerrain = 1;
    OvertargetMode = 0;
    AltitudeUnit_Config = 1;  // metres
    // The units have to be told after the setting changes. TearDown does the same once the old
    // unit is back.
    Units::NotifyUnitChanged();
  }
  void TearDown() override {
    FinalGlideTerrain = savedFGT;
    OvertargetMode = savedOvertarget;
    AltitudeUnit_Config = savedAltUnit;
    Units::NotifyUnitChanged();
    RenderFixture::TearDown();
  }
  // A task to a point with a positive arrival, and the obstacles at the
  // screen points given.
  ScreenProjection Obstacles(RasterPoint nearPt, double nearArrival, double nearDist, RasterPoint farPt,
                             double farArrival, double farDist) {
    // The draw call must use this same projection, because the obstacles are stored as positions
    // worked back from screen points.
    const ScreenProjection projection = zvtest::TestProjection();
    zvtest::SetTask({{zvtest::kMapLat + 0.3, zvtest::kMapLon}});
    // The arrival has to be above zero or no obstacle is marked, as the test without a reachable
    // task point shows.
    WayPointCalc[0].AltArriv[AltArrivMode] = 150;
    DERIVED_INFO& d = MW::DerivedDrawInfo;
    d.Flying = true;
    // Converting the pixel to a position lets a test choose where the mark lands, since the draw
    // call projects it back to the same place.
    projection.Screen2LonLat(nearPt, d.TerrainWarningLongitude, d.TerrainWarningLatitude);
    d.ObstacleAltArriv = nearArrival;
    d.ObstacleDistance = nearDist;
    // A negative x stands for no far obstacle and leaves its position as it was in the structure.
    if (farPt.x >= 0) projection.Screen2LonLat(farPt, d.FarObstacle_Lon, d.FarObstacle_Lat);
    d.FarObstacle_AltArriv = farArrival;
    d.FarObstacle_Dist = farDist;
    return projection;
  }
};

TEST_F(GlideLayersTest, FootprintsAndObstacleLabels) {
  zvtest::FontsLoaded fonts({&MapWaypointFont}, {&MapWaypointBoldFont});
  zvtest::BitmapsLoaded bitmaps;
  // The second footprint lies wholly inside the first, so the two outlines stay apart in the
  // picture.
  Ellipse(MW::Groundline, 60, 80, 45, 60);
  Ellipse(MW::Groundline2, 60, 80, 25, 35);
  MW::DerivedDrawInfo.GlideFootPrint_valid = true;
  MW::DerivedDrawInfo.GlideFootPrint2_valid = true;
  const ScreenProjection projection = Obstacles({30, 40}, -120, 3000, {80, 115}, -300, 8000);
  zvtest::Pixels p(120, 160, 200);
  MW::DrawGlideThroughTerrain(p.surface, MW::DrawRect, projection);
  zvtest::ExpectMatchesReference(p, "glide_footprint_obstacles.png");
}

TEST_F(GlideLayersTest, ObstacleLabelRules) {
  zvtest::FontsLoaded fonts({&MapWaypointFont}, {&MapWaypointBoldFont});
  zvtest::BitmapsLoaded bitmaps;
  struct Case {
    // The last field is what ObstacleAltArriv holds after drawing, because the draw call writes to
    // it. An arrival of 5 becomes -1 even at 6000 m, where no label appears, while 10 is left as
    // it is.
    double nearArrival, nearDist;
    bool far;
    double farArrival, farDist;
    bool farLabel, nearLabel;
    double storedArrival;
  };
  // Each rule is bracketed by a pair of cases. At -30 the near label is there at 4000 m and gone
  // at 6000 m, but -60 is labelled even at 9000 m. Beside a far arrival of -60, a near one of -200
  // is 140 m worse and labelled, while -100 is only 40 m worse and is not.
  const Case cases[] = {
      // Alone: clearing by under 10 m shows -1 within 5 km, nothing beyond.
      {5, 4000, false, 0, 0, false, true, -1},
      {5, 6000, false, 0, 0, false, false, -1},
      {-30, 4000, false, 0, 0, false, true, -30},
      {-30, 6000, false, 0, 0, false, false, -30},
      {-60, 9000, false, 0, 0, false, true, -60},
      {10, 1000, false, 0, 0, false, false, 10},
      // The far obstacle: labelled when well below or near.
      {200, 1000, true, 200, 3000, true, false, 200},
      {200, 1000, true, 200, 6000, false, false, 200},
      {200, 1000, true, -60, 9000, true, false, 200},
      // With the far label the near one needs to be elsewhere and much worse.
      {-200, 1000, true, -60, 9000, true, true, -200},
      {-100, 1000, true, -60, 9000, true, false, -100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nearArrival << " " << c.nearDist << " " << c.far << " " << c.farArrival);
    // A fresh structure for each case, since drawing changes the stored arrival and a case without
    // a far obstacle would otherwise keep the previous one's position.
    MW::DerivedDrawInfo = DERIVED_INFO{};
    const ScreenProjection projection =
        Obstacles({30, 40}, c.nearArrival, c.nearDist, c.far ? RasterPoint{60, 110} : RasterPoint{-1, -1},
                  c.farArrival, c.farDist);
    zvtest::Pixels p(120, 160, 200);
    MW::DrawGlideThroughTerrain(p.surface, MW::DrawRect, projection);
    // Labels are white boxes right of their icons.
    auto whiteIn = [&](int x0, int y0, int x1, int y1) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += p.at(x, y) == 255;
      return n;
    };
    // The search areas begin 12 pixels right of the obstacle points, 30 + 12 = 42 and 60 + 12 =
    // 72, so that white in the icons isn't taken for a label.
    EXPECT_EQ(whiteIn(42, 30, 100, 55) > 0, c.nearLabel);
    EXPECT_EQ(whiteIn(72, 100, 120, 125) > 0, c.farLabel);
    EXPECT_EQ(MW::DerivedDrawInfo.ObstacleAltArriv, c.storedArrival);
  }
}

// No marks without a reachable task point, and none (nor their labels)
// where the overlay's values will be written over them.
TEST_F(GlideLayersTest, NoObstacleMarksWithoutAReachableTaskPoint) {
  zvtest::BitmapsLoaded bitmaps;
  zvtest::FontsLoaded fonts({&MapWaypointFont}, {&MapWaypointBoldFont});
  for (int variant = 0; variant < 4; ++variant) {
    // Called anew for each variant because it restores the arrival of 150 and the flying flag that
    // variants 0 and 2 take away.
    const ScreenProjection projection = Obstacles({30, 40}, -200, 1000, {80, 115}, -300, 3000);
    if (variant == 0) WayPointCalc[0].AltArriv[AltArrivMode] = 0;
    if (variant == 1) OvertargetMode = 2;
    if (variant == 2) MW::DerivedDrawInfo.Flying = false;
    if (variant == 3) {
      // The two areas cover the obstacle points (30, 40) and (80, 115). The first ends at x 40,
      // left of where the near label is written, so that label has to go because its mark does.
      MW::KeepLabelsOff({0, 30, 40, 50});
      MW::KeepLabelsOff({70, 105, 120, 125});
    }
    zvtest::Pixels p(120, 160, 200);
    MW::DrawGlideThroughTerrain(p.surface, MW::DrawRect, projection);
    EXPECT_EQ(p.Count(200), 120 * 160) << variant;
    // Undone on each pass. Otherwise variant 2 would draw nothing because of variant 1's setting,
    // and its own condition would go untested.
    OvertargetMode = 0;
    MW::ForgetKeptClear();
  }
}

TEST_F(GlideLayersTest, ShadingDarkensOnlyOutsideTheFootprint) {
  // The ellipse spans x 20 to 100 and y 30 to 130, so the centre is inside it and the two corner
  // points checked below are well outside.
  Ellipse(MW::Groundline, 60, 80, 40, 50);
  MW::DerivedDrawInfo.GlideFootPrint_valid = true;
  zvtest::Pixels p(120, 160, 200);
  MW::DrawTerrainAbove(p.surface, MW::DrawRect);
  EXPECT_EQ(p.at(60, 80), 200);
  EXPECT_LT(p.at(3, 3), 200);
  EXPECT_LT(p.at(115, 155), 200);
  zvtest::ExpectMatchesReference(p, "terrain_above.png");
}

TEST_F(GlideLayersTest, AnInvalidFootprintShadesNothingEvenWhenFlying) {
  // The screen points are from an old frame or were never set.
  Ellipse(MW::Groundline, 60, 80, 40, 50);
  // The outline is the one that shades in the test before, so the flag alone must prevent the
  // shading, even at 800 m above ground.
  MW::DerivedDrawInfo.GlideFootPrint_valid = false;
  MW::DerivedDrawInfo.Flying = true;
  MW::DerivedDrawInfo.AltitudeAGL = 800;
  zvtest::Pixels p(120, 160, 200);
  MW::DrawTerrainAbove(p.surface, MW::DrawRect);
  EXPECT_EQ(p.Count(200), 120 * 160);
}

// The common case is a thermal band from the terrain base at 400 m up 1000 m to 1400 m, with the
// glider at 1000 m and ten tenths of recorded climb.
struct ThermalLayersTest : zvtest::RenderFixture {
  double savedMC = MACCREADY;
  int savedLocator = EnableThermalLocator;
  unsigned savedStartMax = StartMaxHeight;
  zvtest::TaskKept kept;
  void SetUp() override {
    RenderFixture::SetUp();
    MACCREADY = 1.0;
    ZVVarioBar = 0;
    // No start height limit by default, because a limit alone is enough to have the band drawn.
    StartMaxHeight = 0;
    zvtest::SetTask({{zvtest::kMapLat, zvtest::kMapLon}});
    DERIVED_INFO& d = MW::DerivedDrawInfo;
    d.MaxThermalHeight = 1000;
    d.TerrainBase = 400;
    d.NavAltitude = 1000;
    const double climbs[10] = {0.5, 1.0, 1.6, 2.2, 2.5, 2.8, 2.0, 1.4, 0.8, 0.3};
    for (int k = 0; k < 10; ++k) {
      d.ThermalProfileN[k] = 20;
      // The sum is the number of fixes times the climb, so dividing it by the count gives the
      // climb back: 20 fixes at 0.5 are stored as 10.
      d.ThermalProfileW[k] = 20 * climbs[k];
    }
  }
  void TearDown() override {
    MACCREADY = savedMC;
    EnableThermalLocator = savedLocator;
    StartMaxHeight = savedStartMax;
    RenderFixture::TearDown();
  }
};

TEST_F(ThermalLayersTest, BandWithGliderAndStartLine) {
  StartMaxHeight = 1300000;  // 1300 m above sea level
  StartHeightRef = 1;
  MW::DerivedDrawInfo.TerrainValid = true;
  zvtest::Pixels p(120, 160, 200);
  MW::DrawThermalBand(p.surface, MW::DrawRect);
  EXPECT_TRUE(MW::ThermalBarDrawn);
  zvtest::ExpectMatchesReference(p, "thermal_band.png");
}

TEST_F(ThermalLayersTest, WhatTheBandNeeds) {
  struct Case {
    int fixes;        // in every tenth
    bool startLimit;
    double maxHeight;
    bool drawn;
    bool emerald;
  };
  // Twenty fixes in each tenth give the band with its emerald fill, and five are too few. A start
  // height limit still brings up the band then, but without the fill. With a thermal height of 1
  // nothing is drawn, however many fixes there are.
  for (const Case c : {Case{20, false, 1000, true, true}, Case{5, false, 1000, false, false},
                       Case{5, true, 1000, true, false}, Case{20, false, 1, false, false}}) {
    DERIVED_INFO& d = MW::DerivedDrawInfo;
    for (int& n : d.ThermalProfileN) n = c.fixes;
    d.MaxThermalHeight = c.maxHeight;
    StartMaxHeight = c.startLimit ? 1300000 : 0;
    d.TerrainValid = true;
    zvtest::Pixels p(120, 160, 200);
    MW::DrawThermalBand(p.surface, MW::DrawRect);
    EXPECT_EQ(MW::ThermalBarDrawn, c.drawn) << c.fixes << c.startLimit;
    const uint8_t emerald = ZVBrush_Emerald.color.luminosity;
    // More than 20 pixels are asked for, so that a few of the same grey from something else don't
    // count as the fill.
    EXPECT_EQ(p.Count(emerald) > 20, c.emerald) << c.fixes << c.startLimit;
  }
}

TEST_F(ThermalLayersTest, GliderBelowTheTerrainBaseExtendsTheBandDown) {
  // The glider is the black part of the band, so the centre of the black pixels gives its row.
  auto gliderRow = [&](double navAltitude) {
    MW::DerivedDrawInfo.NavAltitude = navAltitude;
    zvtest::Pixels p(120, 160, 200);
    MW::DrawThermalBand(p.surface, MW::DrawRect);
    double x = 0, y = 0;
    EXPECT_TRUE(p.Centre(0, x, y));
    return y;
  };
  // The band starts at row 4 and is 160 / 2 - 30 = 50 rows high, so its bottom is at row 54.
  const double top = 4, bottom = 4 + 160 / 2 - 30;
  EXPECT_NEAR(gliderRow(1400), top, 3);     // at the band's top
  EXPECT_NEAR(gliderRow(400), bottom, 3);   // at the terrain base
  // At 200 m the glider is below the base of 400 m. The band is stretched down to it, so it stays
  // on the bottom row instead of falling off the band.
  EXPECT_NEAR(gliderRow(200), bottom, 3);   // the band's bottom follows it
}

TEST_F(ThermalLayersTest, MacCreadyZeroPutsTheTipFourUnitsRight) {
  MACCREADY = 0;
  // With no fixes there is no climb profile, and the start height limit is what gets the band
  // drawn. That leaves the tip's position to MacCready alone.
  for (int& n : MW::DerivedDrawInfo.ThermalProfileN) n = 0;
  StartMaxHeight = 1300000;
  MW::DerivedDrawInfo.TerrainValid = true;
  zvtest::Pixels p(120, 160, 200);
  MW::DrawThermalBand(p.surface, MW::DrawRect);
  // The whole canvas is searched for its rightmost black pixel, which is the tip of the band.
  int rightmost = -1;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 120; ++x)
      if (p.at(x, y) == 0) rightmost = std::max(rightmost, x);
  EXPECT_NEAR(rightmost, 4, 1);  // the fill stops short of its right edge
}

TEST_F(ThermalLayersTest, MarkersByFlightModeAndScale) {
  zvtest::BitmapsLoaded bitmaps;
  EnableThermalLocator = 1;
  const ScreenProjection projection = zvtest::TestProjection();
  DERIVED_INFO& d = MW::DerivedDrawInfo;
  d.ThermalEstimate_Latitude = zvtest::kMapLat;
  d.ThermalEstimate_Longitude = zvtest::kMapLon;
  d.ThermalEstimate_R = 50;
  // A visible source at (30, 30) is there to prove that circling hides it.
  d.ThermalSources[0].Visible = true;
  d.ThermalSources[0].Screen = {30, 30};
  MW::zoom._resScaleOverDistanceModify = 0.2;  // 20 pixels a 100 m
  // Circling as a paraglider: a 50 m circle of 10 pixels round the centre.
  MW::mode._mode = MW::Mode::MODE_FLY_CIRCLING;
  AircraftCategory = 1;
  {
    zvtest::Pixels p(120, 160, 200);
    MW::DrawThermalEstimate(p.surface, MW::DrawRect, projection);
    // The estimate is at the map's centre, pixel (60, 80), so 50 m at 0.2 pixels a metre puts the
    // circle at x 70.
    EXPECT_EQ(p.at(70, 80), 0);   // radius 10, black
    EXPECT_EQ(p.at(72, 80), 0);   // radius 12
    EXPECT_EQ(p.at(60, 60), 200);
    EXPECT_EQ(p.at(30, 30), 200);  // no sources while circling
  }
  AircraftCategory = 0;
  MW::mode._mode = MW::Mode::MODE_FLY_CRUISE;
  // The limit is inclusive: something is drawn at a scale of 4.0 and nothing at 5.0.
  for (double scale : {4.0, 5.0}) {
    MW::zoom._realscale = scale;
    zvtest::Pixels p(120, 160, 200);
    MW::DrawThermalEstimate(p.surface, MW::DrawRect, projection);
    EXPECT_EQ(p.Count(200) < 120 * 160, scale <= 4) << scale;
  }
}

TEST_F(ThermalLayersTest, MultitargetOnlyForAThermalOfTheHistory) {
  const ScreenProjection projection = zvtest::TestProjection();
  MW::zoom._realscale = 1;
  // At 0.1 pixels a metre the 200 m ring is 20 pixels from the centre, which is x 80. The check at
  // 82 is for the second ring, 2 pixels further out.
  MW::zoom._resScaleOverDistanceModify = 0.1;  // 200 m: 20 pixels
  const THERMAL_HISTORY saved = ThermalHistory[3];
  // Slot 3 gets the position of the map's centre before it is chosen as the target. Its old
  // content is put back at the end, since the history is shared with other tests.
  ThermalHistory[3].Latitude = zvtest::kMapLat;
  ThermalHistory[3].Longitude = zvtest::kMapLon;
  SetThermalMultitarget(3);
  {
    zvtest::Pixels p(120, 160, 0);
    MW::DrawThermalEstimateMultitarget(p.surface, MW::DrawRect, projection);
    EXPECT_EQ(p.at(80, 80), 255);
    EXPECT_EQ(p.at(82, 80), 255);
  }
  // The chosen thermal is still set, so the scale alone must keep the rings away.
  MW::zoom._realscale = 1.5;
  {
    zvtest::Pixels p(120, 160, 0);
    MW::DrawThermalEstimateMultitarget(p.surface, MW::DrawRect, projection);
    EXPECT_EQ(p.Count(0), 120 * 160);
  }
  ThermalHistory[3] = saved;
}

}  // namespace
