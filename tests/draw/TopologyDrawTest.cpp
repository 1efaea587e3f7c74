// Topology on the map from a map set of the shared shapefiles (Natural
// Earth countries and cities, North Carolina counties): the images, the
// places of the cities, the caches as the map moves, the nearest places.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "draw/ShapeSpecialRenderer.h"
#include "draw/TopologyRenderer.h"
#include "draw/TopologyTestSupport.h"
#include "navdb/topology/NearestTopology.h"
#include "lib/UTF8.h"
#include "draw/Multimap.h"

namespace {

using MW = MapWindow;

unsigned PlentyOfRam() { return 0xFFFFFFFEu; }
unsigned NoRam() { return 0; }

struct City {
  const char* name;
  double lat, lon;
};
const City kBrussels{"Brussels", 50.8352629, 4.3313707};
const City kAmsterdam{"Amsterdam", 52.3519145, 4.9146943};
const City kLuxembourg{"Luxembourg", 49.6116604, 6.1300028};

struct TopologyMapTest : zvtest::MapFixture {
  const PixelRect rc{0, 0, 120, 160};
  std::string set;
  bool qix = false;

  void SetUp() override {
    MapFixture::SetUp();
    if (zvtest::SharedDataPath("shapefiles/nc.shp").empty()) GTEST_SKIP() << "shared data absent: shapefiles";
    set = userData.file("_Maps/World");
    std::filesystem::create_directories(set);
    for (const char* layer : {"naturalearth_lowres", "naturalearth_cities", "nc"})
      ASSERT_TRUE(zvtest::CopySharedLayer(layer, set));
    // One quadtree index, as the common tool writes it (nc.qix).
    if (zvtest::HaveShptree())
      qix = std::system(("shptree " + set + "/nc.shp >/dev/null 2>&1").c_str()) == 0 &&
            std::filesystem::exists(set + "/nc.qix");
    zvtest::WriteWholeFile(set + "/topology.tpl",
                           "* countries, big cities, counties\n"
                           "naturalearth_lowres,5020,0,3,170,170,170\n"
                           "naturalearth_cities,5070,218,1,0,0,0\n"
                           "nc,5030,0,5,215,215,215\n");
    CopyTruncateString(szMapFile, "World");
    for (double* s : {&ZVTopoZoomCat20, &ZVTopoZoomCat30, &ZVTopoZoomCat70}) *s = 101;
    TopologyFreeRam = PlentyOfRam;
    Reset_Multimap_Flags();
    DeclutterMode = 0;
    OpenTopology();
    ResetTopologyBounds();
  }
  void TearDown() override {
    CloseTopology();
    ResetTopologyBounds();
    ZVTopo = 0;
    szMapFile[0] = '\0';
    TopologyFreeRam = PlentyOfRam;
    MapFixture::TearDown();
  }
  // Every layer shown up to the given range.
  static void Ranges(double km) {
    for (Topology* t : TopoStore)
      if (t != nullptr) t->scaleThreshold = t->scaleDefaultThreshold = km;
  }
  // One frame: caches, then the layers and their labels.
  void Draw(zvtest::Pixels& p, const ScreenProjection& projection, bool force = true) {
    rectObj area;
    SetTopologyBounds(rc, projection, force, &area);
    p.surface.FillRect(&rc, &ZV_WHITE_BRUSH);
    MW::DrawTopology(p.surface, rc, projection, false);
  }
  Topology& Cities() { return *TopoStore[1]; }
};

TEST_F(TopologyMapTest, TheMapSetOpens) {
  EXPECT_EQ(ZVTopo, 3);
  for (int i = 0; i < 3; i++) ASSERT_TRUE(TopoStore[i] && TopoStore[i]->IsOpen()) << i;
  EXPECT_EQ(TopoStore[1]->NumShapes(), 243);
  EXPECT_TRUE(static_cast<TopologyLabel*>(TopoStore[0])->bUTF8);  // naturalearth_*.cpg
  EXPECT_FALSE(static_cast<TopologyLabel*>(TopoStore[2])->bUTF8);
}

// A pilot sees the land grey, the sea white and each label (a city beside
// its mark, a county) black in a white halo, whole over the grey.
TEST_F(TopologyMapTest, ReferenceImagesNorthUpRotatedAndLabelled) {
  zvtest::TopologyFontLoaded font;
  Ranges(1000);
  struct View {
    const char* reference;
    double lat, lon, angle, km;
  };
  for (const View v : {View{"topology-north-up.png", 50.6, 4.2, 0, 150}, View{"topology-rotated.png", 50.6, 4.2, 30, 150},
                       View{"topology-counties.png", 35.6, -79.4, 0, 40}}) {
    zvtest::Pixels p(120, 160);
    Draw(p, zvtest::SetMapView(v.lat, v.lon, v.angle, v.km, rc));
    zvtest::ExpectMatchesReference(p, v.reference);
  }
}

TEST_F(TopologyMapTest, CitiesLandWhereTheProjectionPutsThem) {
  Ranges(1000);
  const ScreenProjection projection = zvtest::SetMapView(50.6, 4.2, 30, 150, rc);
  rectObj area;
  SetTopologyBounds(rc, projection, true, &area);
  zvtest::Pixels p(120, 160);
  ShapeSpecialRenderer labels;
  TopologyRenderer::Paint(Cities(), labels, p.surface, rc, projection);
  int found = 0;
  for (const City& c : {kBrussels, kAmsterdam, kLuxembourg}) {
    const RasterPoint at = projection.ToRasterPoint(c.lat, c.lon);
    ASSERT_TRUE(at.x > 5 && at.x < 115 && at.y > 5 && at.y < 155) << c.name;
    EXPECT_EQ(p.at(at.x, at.y), 0) << c.name << ": the symbol is centred on the point";
    for (const ShapeSpecialRenderer::_Label_t& l : labels.Labels()) {
      if (std::string(l.szLabel) != c.name) continue;
      EXPECT_EQ(l.pt.x, at.x + 2) << c.name;
      EXPECT_EQ(l.pt.y, at.y + 2) << c.name;
      found++;
    }
  }
  EXPECT_EQ(found, 3);
}

TEST_F(TopologyMapTest, CachesFollowPanAndComeBackAfterZoomingOutInBothModes) {
  // Every layer of a layer's area, no other, and nothing left to do.
  const auto expectAreaCached = [](const Topology& layer, const char* step) {
    const rectObj& area = layer.lastBounds;
    int expected = 0;
    for (int i = 0; i < layer.NumShapes(); i++) {
      rectObj b;
      ASSERT_EQ(msSHPReadBounds(layer.shpfile.hSHP, i, &b), 0);
      const bool in = msRectOverlap(&b, &area) != 0;
      EXPECT_EQ(layer.IsCached(i), in) << step << " record " << i;
      expected += in;
    }
    EXPECT_GT(expected, 2) << step;
    EXPECT_FALSE(layer.triggerUpdateCache) << step;
  };
  // A frame with time to load every layer.
  const auto frame = [&](double lat, double lon, double km) {
    MW::MapDirty = false;
    MW::timestamp_newdata.Update();
    rectObj area;
    SetTopologyBounds(rc, zvtest::SetMapView(lat, lon, 0, km, rc), false, &area);
  };
  for (unsigned (*ram)() : {NoRam, PlentyOfRam}) {
    CloseTopology();
    TopologyFreeRam = ram;
    OpenTopology();
    ResetTopologyBounds();
    Ranges(300);
    Topology& cities = Cities();
    ASSERT_EQ(cities.cache_mode, ram == PlentyOfRam ? 1 : 0);
    frame(50.6, 4.2, 150);
    expectAreaCached(cities, "start");
    frame(47.5, 12.0, 150);  // panned
    expectAreaCached(cities, "panned");
    // Out of range: nothing kept; back in: the area is loaded again.
    frame(47.5, 12.0, 400);
    EXPECT_EQ(cities.CachedCount(), 0);
    frame(47.5, 12.0, 120);
    expectAreaCached(cities, "back in range");
    // The counties, through their quadtree index when there is one.
    frame(35.6, -79.4, 40);
    expectAreaCached(*TopoStore[2], "counties");
  }
  if (!qix) GTEST_SKIP() << "shptree absent: the counties were selected without their index";
}

TEST_F(TopologyMapTest, NearestPlacesMeasuredAsGeodSolveDoes) {
  // GeodSolve -i, from the place to the aircraft: Brussels 19181.797 m at
  // 141.604 degrees; The Hague 26243.803 m, Amsterdam 27333.243 m.
  earth_model_wgs84 = true;
  LockFlightData();
  GPS_INFO.Latitude = 50.7;
  GPS_INFO.Longitude = 4.5;
  UnlockFlightData();
  SearchNearestTopology();
  ASSERT_TRUE(NearestBigCity.Valid);
  EXPECT_STREQ(NearestBigCity.Name, "Brussels");
  EXPECT_NEAR(NearestBigCity.Distance, 19181.797, 0.01);
  EXPECT_NEAR(NearestBigCity.Bearing, 141.604, 0.001);
  EXPECT_DOUBLE_EQ(NearestBigCity.Latitude, kBrussels.lat);
  EXPECT_FALSE(NearestCity.Valid);
  EXPECT_FALSE(NearestWaterArea.Valid);

  SearchNearestTopology(52.2, 4.6);
  ASSERT_TRUE(NearestBigCity.Valid);
  EXPECT_STREQ(NearestBigCity.Name, "The Hague");
  EXPECT_NEAR(NearestBigCity.Distance, 26243.803, 0.01);

  SearchNearestTopology(10.0, -30.0);  // the open Atlantic
  EXPECT_FALSE(NearestBigCity.Valid);
  LockFlightData();
  GPS_INFO = NMEA_INFO{};
  UnlockFlightData();
}

TEST_F(TopologyMapTest, LabelsFollowTheLabelModeAndTheCityIconsTheirLabels) {
  Ranges(1000);
  const ScreenProjection projection = zvtest::SetMapView(50.6, 4.2, 0, 150, rc);
  rectObj area;
  SetTopologyBounds(rc, projection, true, &area);
  struct Case {
    unsigned short mode;
    bool labels;
  };
  for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
    Multimap_Labels[1] = c.mode;
    zvtest::Pixels p(120, 160);
    ShapeSpecialRenderer labels;
    TopologyRenderer::Paint(Cities(), labels, p.surface, rc, projection);
    EXPECT_EQ(!labels.Labels().empty(), c.labels) << c.mode;
    // A big city's symbol is drawn only with its label.
    EXPECT_EQ(p.Count(0) > 0, c.labels) << c.mode;
  }
  Multimap_Labels[1] = 0;
}

TEST_F(TopologyMapTest, OnlyWaterLayersWhenAskedForWater) {
  Ranges(1000);
  TopoStore[0]->scaleCategory = 10;  // the countries stand for a lake layer
  const ScreenProjection projection = zvtest::SetMapView(50.6, 4.2, 0, 150, rc);
  rectObj area;
  SetTopologyBounds(rc, projection, true, &area);
  zvtest::Pixels all(120, 160), water(120, 160);
  MW::DrawTopology(all.surface, rc, projection, false);
  MW::DrawTopology(water.surface, rc, projection, true);
  EXPECT_GT(all.Count(0), 0);     // the city symbols
  EXPECT_EQ(water.Count(0), 0);   // not water
  EXPECT_GT(water.Count(170), 0);  // the countries' fill
}

TEST_F(TopologyMapTest, ALakeIsFilledInItsFileRangeButLabelledInThePilotsRange) {
  zvtest::TopologyFontLoaded font;
  Topology& lakes = *TopoStore[0];
  lakes.scaleCategory = 10;
  lakes.scaleDefaultThreshold = 1000;
  lakes.scaleThreshold = 100;
  const auto labelsAt = [&](double km) {
    const ScreenProjection projection = zvtest::SetMapView(50.6, 4.2, 0, km, rc);
    rectObj area;
    SetTopologyBounds(rc, projection, true, &area);
    zvtest::Pixels p(120, 160);
    ShapeSpecialRenderer labels;
    TopologyRenderer::Paint(lakes, labels, p.surface, rc, projection);
    EXPECT_GT(p.Count(170), 0) << km;
    return labels.Labels().size();
  };
  EXPECT_GT(labelsAt(90), 0u);
  EXPECT_EQ(labelsAt(150), 0u);
}

// ---- lines and labels of hand-made shapes

TEST(TopologyShapes, ScreenPointsOfLines) {
  InitSineTable();
  const ScreenProjection projection(0, 0, 100, 0, RasterPoint{0, 0});  // 100 pixels a degree
  std::vector<RasterPoint> points;
  struct Case {
    std::vector<pointObj> line;  // x longitude, y latitude
    int iskip;
    std::vector<RasterPoint> expected;
    RasterPoint anchor;
  };
  const Case cases[] = {
      {{}, 1, {}, {INT_MAX, INT_MAX}},
      {{{0.5, 0, 0}}, 1, {{50, 0}, {50, 0}}, {50, 0}},
      // The first point is the leftmost: the anchor is the leftmost of the rest.
      {{{0, 0, 0}, {0.3, 0, 0}, {0.1, 0.2, 0}, {0.5, 0, 0}}, 1, {{0, 0}, {30, 0}, {10, -20}, {50, 0}}, {10, -20}},
      // Points within 2 pixels of the last kept one are dropped (not the last).
      {{{0, 0, 0}, {0.01, 0.01, 0}, {0.02, 0, 0}, {0.021, 0, 0}}, 1, {{0, 0}, {2, 0}}, {1, -1}},
      // Every third point between the ends.
      {{{0, 0, 0}, {0.1, 0, 0}, {0.2, 0, 0}, {0.3, 0, 0}, {0.4, 0, 0}, {0.5, 0, 0}, {0.6, 0, 0}},
       3, {{0, 0}, {10, 0}, {40, 0}, {60, 0}}, {10, 0}},
  };
  for (const Case& c : cases) {
    std::vector<pointObj> pts = c.line;
    const lineObj line{int(pts.size()), pts.empty() ? nullptr : pts.data()};
    const RasterPoint anchor = shape2Screen(line, c.iskip, projection, points);
    ASSERT_EQ(points.size(), c.expected.size()) << c.line.size();
    for (size_t i = 0; i < points.size(); i++) {
      EXPECT_EQ(points[i].x, c.expected[i].x) << i;
      EXPECT_EQ(points[i].y, c.expected[i].y) << i;
    }
    EXPECT_EQ(anchor.x, c.anchor.x);
    EXPECT_EQ(anchor.y, c.anchor.y);
    // Never more than the first, the last and every iskip-th between.
    const size_t inner = pts.size() > 2 ? pts.size() - 2 : 0;
    EXPECT_LE(points.size(), inner / size_t(c.iskip) + 3);
  }
}

TEST(TopologyShapes, ALabelTouchingTheClipEdgeIsNotShown) {
  ScreenScale::screen_scale_int = 1024;
  zvtest::Pixels p(100, 100);
  DeclutterMode = 0;
  Multimap_Labels[1] = 0;
  XShapeLabel shape;
  shape.setlabel("Lake", false);
  // No font: the text has no size, so the box is the 3-pixel margin alone,
  // from (x - 1, y - 1) to (x + 2, y + 2).
  const PixelRect clip{10, 10, 90, 90};
  struct Case {
    int x, y;
    bool shown;
  };
  for (const Case c : {Case{50, 50, true}, Case{12, 50, true}, Case{11, 50, false}, Case{50, 87, true},
                       Case{50, 88, false}, Case{87, 50, true}, Case{88, 50, false}}) {
    ShapeSpecialRenderer labels;
    EXPECT_EQ(TopologyRenderer::QueueLabel(shape, labels, p.surface, c.x, c.y, clip), c.shown) << c.x << "," << c.y;
    EXPECT_EQ(labels.Labels().size(), c.shown ? 1u : 0u);
  }
  XShape plain;
  ShapeSpecialRenderer labels;
  EXPECT_FALSE(TopologyRenderer::QueueLabel(plain, labels, p.surface, 50, 50, clip));
}

}  // namespace
