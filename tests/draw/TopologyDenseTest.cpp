// Topology at a real map set's density (a generated set of roads, named
// lakes and towns): the picture of a dense view, and the same picture from
// caches kept over a pan and a change of font as from a cold start.
#include <gtest/gtest.h>

#include "draw/DenseMapSet.h"
#include "draw/TopologyTestSupport.h"
#include "draw/Multimap.h"
#include "lib/UTF8.h"
#include "platform/screen/TextRecord.h"

namespace {

using MW = MapWindow;

unsigned PlentyOfRam() { return 0xFFFFFFFEu; }

struct DenseTopologyTest : zvtest::MapFixture {
  const PixelRect rc{0, 0, 240, 320};

  void SetUp() override {
    MapFixture::SetUp();
    ScreenSizeX = 240;
    ScreenSizeY = 320;
    zvtest::DenseMapCounts counts;
    counts.roads = 1500;
    counts.lakes = 450;
    counts.towns = 220;
    ASSERT_TRUE(zvtest::WriteDenseMapSet(userData.file("_Maps/DENSE"), counts,
                                         zvtest::DenseMapRegion{50.6, 6.0, 0.6, 0.9}));
    CopyTruncateString(szMapFile, "DENSE");
    TopologyFreeRam = PlentyOfRam;
    Reset_Multimap_Flags();
    DeclutterMode = 1;  // labels declutter one another
    ZVMaxLabels = 70;
    Open();
  }
  void TearDown() override {
    CloseTopology();
    ResetTopologyBounds();
    ZVTopo = 0;
    szMapFile[0] = '\0';
    DeclutterMode = 0;
    ZVMaxLabels = 0;
    MapFixture::TearDown();
  }
  static void Open() {
    OpenTopology();
    ResetTopologyBounds();
    for (Topology* t : TopoStore)
      if (t != nullptr) t->scaleThreshold = t->scaleDefaultThreshold = 1000;
  }
  // One frame as the map draws it: caches (kept unless force), the labels'
  // blocks cleared, then the layers and their labels.
  void Draw(zvtest::Pixels& p, const ScreenProjection& projection, bool force) {
    rectObj area;
    SetTopologyBounds(rc, projection, force, &area);
    MW::ResetLabelDeclutter();
    MW::ForgetKeptClear();
    p.surface.FillRect(&rc, &ZV_WHITE_BRUSH);
    MW::DrawTopology(p.surface, rc, projection, false);
  }
  // The view drawn from a map set opened anew.
  std::vector<uint8_t> Cold(double lat, double lon, double angle, double km) {
    CloseTopology();
    TextCache::Flush();
    Open();
    zvtest::Pixels p(240, 320);
    Draw(p, zvtest::SetMapView(lat, lon, angle, km, rc), true);
    return p.px;
  }
};

// The pilot sees every road as a dark line, the lakes filled blue-grey with
// "Lake n" beside some, the towns as "Town n" labels that never overlap,
// every label black in a white halo over the roads under it.
TEST_F(DenseTopologyTest, ADenseViewDrawsItsRoadsLakesAndTowns) {
  zvtest::TopologyFontLoaded font;
  struct View {
    const char* reference;
    double lat, lon, angle, km;
  };
  for (const View v : {View{"topology-dense-north-up.png", 50.9, 6.45, 0, 4},
                       View{"topology-dense-track-up.png", 50.9, 6.45, 120, 2}}) {
    zvtest::Pixels p(240, 320);
    Draw(p, zvtest::SetMapView(v.lat, v.lon, v.angle, v.km, rc), true);
    zvtest::ExpectMatchesReference(p, v.reference);
  }
}

// The roads are drawn in bands of rows, not in the file's order; a recorded
// frame keeps the file's order. Both set the same pixels, in views whose
// roads cross every band and the screen's edges.
TEST_F(DenseTopologyTest, RoadsDrawnInBandsSetThePixelsOfTheFilesOrder) {
  zvtest::TopologyFontLoaded font;
  struct View {
    double angle, km;
  };
  for (const View v : {View{0, 4}, View{120, 2}, View{33, 8}, View{271, 12}}) {
    SCOPED_TRACE(testing::Message() << "angle " << v.angle << ", " << v.km << " km");
    zvtest::Pixels banded(240, 320), in_order(240, 320);
    Draw(banded, zvtest::SetMapView(50.9, 6.45, v.angle, v.km, rc), true);
    zv::StartTextRecording();
    Draw(in_order, zvtest::SetMapView(50.9, 6.45, v.angle, v.km, rc), true);
    zv::StopTextRecording();
    EXPECT_TRUE(banded.px == in_order.px);
  }
}

TEST_F(DenseTopologyTest, KeptCachesDrawAsAColdStartDoes) {
  zvtest::TopologyFontLoaded font;
  zvtest::Pixels p(240, 320);
  Draw(p, zvtest::SetMapView(50.9, 6.45, 120, 4, rc), true);
  // A pan of a few kilometres: some shapes leave the cache, others come in.
  for (double lon = 6.46; lon < 6.55; lon += 0.02) Draw(p, zvtest::SetMapView(50.92, lon, 120, 4, rc), false);
  // A layer's update may wait for a later frame: the map stays a few.
  for (int frame = 0; frame < 4; ++frame) Draw(p, zvtest::SetMapView(50.92, 6.54, 120, 4, rc), false);
  EXPECT_TRUE(p.px == Cold(50.92, 6.54, 120, 4)) << "the kept caches drew another picture";

  // The topology font made again larger in the same object: the labels are
  // measured anew, not taken from the frame before.
  Draw(p, zvtest::SetMapView(50.92, 6.54, 120, 4, rc), false);
  tagLOGFONT request;
  request.lfHeight = 10;
  request.lfWeight = 400;
  request.lfPitchAndFamily = 2;
  MapTopologyFont.Release();
  MapTopologyFont.Create(&request);
  TextCache::Flush();
  Draw(p, zvtest::SetMapView(50.92, 6.54, 120, 4, rc), false);
  EXPECT_TRUE(p.px == Cold(50.92, 6.54, 120, 4)) << "labels kept the size of the smaller font";
}

}  // namespace
