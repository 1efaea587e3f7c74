// The airspace layer: class borders thick and thin, the selected airspace
// blinking black, a disabled one grey, and the warning labels of a warned
// airspace at its border point and under the aircraft.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/Bitmaps.h"
#include "draw/TopologyTestSupport.h"
#include "lib/ZipFile.h"
#include "lib/math/Geodesy.h"
#include "navdb/airspace/AirspaceManager.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/TextCache.h"

namespace {

using MW = MapWindow;

CAirspaceManager& Manager() { return CAirspaceManager::Instance(); }

// Class C from 1000 to 3000 m over 46.0..46.2 N, 7.0..7.2 E; a class D
// circle west of it; a restricted square north-west.
const char* kAirspaces =
    "AC C\nAN ZONE\nAL 1000M\nAH 3000M\n"
    "DP 46:00:00 N 007:00:00 E\nDP 46:12:00 N 007:00:00 E\nDP 46:12:00 N 007:12:00 E\nDP 46:00:00 N 007:12:00 E\n"
    "AC D\nAN ROUND\nAL 500M\nAH 2500M\nV X=46:01:00 N 006:55:00 E\nDC 1.5\n"
    "AC R\nAN OFF\nAL 0M\nAH 4000M\n"
    "DP 46:07:00 N 006:53:00 E\nDP 46:10:00 N 006:53:00 E\nDP 46:10:00 N 006:57:00 E\nDP 46:07:00 N 006:57:00 E\n";

struct AirspaceLayer : zvtest::MapFixture {
  const PixelRect rc{0, 0, 120, 160};
  int savedModes[AIRSPACECLASSCOUNT];
  int savedFill = MW::AirspaceFillType;
  short savedMapBox = MapBox;
  int savedRunMode = RUN_MODE;
  NMEA_INFO basic;
  DERIVED_INFO calc;

  void SetUp() override {
    MapFixture::SetUp();
    FreeType::Initialise();
    Font::Initialise();
    TextCache::Flush();
    tagLOGFONT request;
    request.lfHeight = 9;
    request.lfWeight = 400;
    request.lfPitchAndFamily = 2;
    MapWaypointFont.Create(&request);
    request.lfWeight = 700;
    MapWaypointBoldFont.Create(&request);
    ZVLoadFixedBitmaps();
    Manager().CloseAirspaces();
    for (int i = 0; i < AIRSPACECLASSCOUNT; i++) {
      savedModes[i] = MW::iAirspaceMode[i];
      MW::iAirspaceMode[i] = 3;
    }
    MW::AirspaceFillType = MW::asp_fill_border_only;
    MapBox = 3;
    AltitudeMode = 0;
    MW::ResetLabelDeclutter();
    const std::string path = userData.file("test.txt");
    zvtest::WriteWholeFile(path, kAirspaces);
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    Manager().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
    ASSERT_EQ(Manager().NumberofAirspaces(), 3u);
    Manager().SetFarVisible({-180, -90, 180, 90});
  }
  void TearDown() override {
    Manager().CloseAirspaces();
    for (int i = 0; i < AIRSPACECLASSCOUNT; i++) MW::iAirspaceMode[i] = savedModes[i];
    MW::AirspaceFillType = savedFill;
    MapBox = savedMapBox;
    RUN_MODE = savedRunMode;
    MW::ResetLabelDeclutter();
    ZVUnloadFixedBitmaps();
    TextCache::Flush();
    MapWaypointFont.Release();
    MapWaypointBoldFont.Release();
    MapFixture::TearDown();
  }
  CAirspace* Named(const char* name) {
    for (CAirspace* a : Manager().GetAllAirspaces())
      if (std::string(a->Name()) == name) return a;
    return nullptr;
  }
  // The warning machine's two steps 1 km west of ZONE, flying east into it.
  void Warn() {
    double lat, lon;
    FindLatitudeLongitude(46.1, 7.0, 270, 1000, &lat, &lon);
    Warn(46.1, lon, 2000);
  }
  void Warn(double latitude, double lon, double altitude) {
    RUN_MODE = RUN_FLY;
    basic.NAVWarning = false;
    basic.Time = 1000;
    basic.Latitude = latitude;
    basic.Longitude = lon;
    basic.Speed = 30;
    basic.TrackBearing = 90;
    basic.Altitude = altitude;
    calc.Flying = true;
    calc.TakeOffTime = -10000;
    calc.AltitudeAGL = 1500;
    calc.Heading = 90;
    calc.NextAltitude = 2000;
    calc.NextAltitudeAGL = 1500;
    FindLatitudeLongitude(latitude, lon, 90, WarningTime * 30, &calc.NextLatitude, &calc.NextLongitude);
    Manager().AirspaceWarning(&basic, &calc);
    Manager().AirspaceWarning(&basic, &calc);
    AirspaceWarningMessage msg;
    while (Manager().PopWarningMessage(&msg)) {
    }
  }
  void Frame(zvtest::Pixels& p, bool labels) {
    const ScreenProjection projection = zvtest::SetMapView(46.08, 6.98, 0, 6, rc);
    MW::DrawAirSpace(p.surface, rc, projection);
    if (labels) {
      MW::ResetLabelDeclutter();
      MW::DrawAirspaceLabels(p.surface, rc, projection, projection.ToRasterPoint(basic.Latitude, basic.Longitude));
    }
  }
};

// A pilot must see the warned zone's border with its warning mark and its
// label (name and distance) below the mark, clear of the aircraft's place.
TEST_F(AirspaceLayer, SelectedDisabledAndWarned) {
  Warn();
  ASSERT_EQ(Named("ZONE")->WarningLevel(), awYellow);
  Manager().AirspaceSetSelect(*Named("ROUND"));
  Manager().AirspaceDisable(*Named("OFF"));
  zvtest::Pixels first(120, 160), second(120, 160);
  Frame(first, true);
  Frame(second, false);
  zvtest::ExpectMatchesReference(first, "airspace-layer.png");
  // The selected airspace blinks: black on every other frame.
  EXPECT_NE(first.Count(0), second.Count(0));
}

TEST_F(AirspaceLayer, OverlappingLabelsTakeTurns) {
  // Two layers over the same square: both warned, their labels at one point.
  Manager().CloseAirspaces();
  const std::string path = userData.file("layers.txt");
  zvtest::WriteWholeFile(path,
                         "AC C\nAN LOWER\nAL 1000M\nAH 3000M\n"
                         "DP 46:00:00 N 007:00:00 E\nDP 46:12:00 N 007:00:00 E\nDP 46:12:00 N 007:12:00 E\n"
                         "DP 46:00:00 N 007:12:00 E\n"
                         "AC C\nAN UPPER\nAL 1500M\nAH 3500M\n"
                         "DP 46:00:00 N 007:00:00 E\nDP 46:12:00 N 007:00:00 E\nDP 46:12:00 N 007:12:00 E\n"
                         "DP 46:00:00 N 007:12:00 E\n");
  ZZIP_FILE* fp = openzip(path.c_str(), "rt");
  ASSERT_NE(fp, nullptr);
  Manager().FillAirspacesFromOpenAir(fp);
  ZipClose(fp);
  Manager().SetFarVisible({-180, -90, 180, 90});
  Warn();
  CAirspace* lower = Named("LOWER");
  CAirspace* upper = Named("UPPER");
  ASSERT_GT(lower->WarningLevel(), awNone);
  ASSERT_GT(upper->WarningLevel(), awNone);
  // The labels report every third frame: within three frames one label was
  // refused and its airspace's priority rose.
  auto untilReport = [&] {
    const int before = lower->LabelPriority() + upper->LabelPriority() * 100;
    for (int i = 0; i < 3; ++i) {
      zvtest::Pixels p(120, 160);
      Frame(p, true);
      if (lower->LabelPriority() + upper->LabelPriority() * 100 != before) return;
    }
  };
  untilReport();
  ASSERT_NE(lower->LabelPriority(), upper->LabelPriority());
  CAirspace* refused = lower->LabelPriority() > upper->LabelPriority() ? lower : upper;
  CAirspace* shown = refused == lower ? upper : lower;
  EXPECT_EQ(shown->LabelPriority(), 0);
  // At the next report the refused one is drawn first and wins.
  untilReport();
  EXPECT_EQ(refused->LabelPriority(), 0);
  EXPECT_GT(shown->LabelPriority(), 0);
}

// The aircraft is drawn over the labels: a pilot must read the warned
// zone's name and distance beside the aircraft, not under it, whether the
// label stands under the aircraft (below a zone's floor) or at a border
// point right beside it.
TEST_F(AirspaceLayer, LabelsKeepOffTheAircraft) {
  double west;
  FindLatitudeLongitude(46.1, 7.0, 270, 60, &west, &west);
  struct Case {
    const char* what;
    double lat, lon, alt;
  } const cases[] = {{"below the floor", 46.1, 7.1, 900}, {"at the border", 46.1, west, 2000}};
  for (const Case& c : cases) {
    Manager().CloseAirspaces();
    const std::string path = userData.file("test.txt");
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    Manager().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
    Manager().SetFarVisible({-180, -90, 180, 90});
    Warn(c.lat, c.lon, c.alt);
    ASSERT_GT(Named("ZONE")->WarningLevel(), awNone) << c.what;
    const ScreenProjection projection = zvtest::SetMapView(c.lat, c.lon, 0, 2, rc);
    const RasterPoint aircraft = projection.ToRasterPoint(c.lat, c.lon);
    MW::DrawInfo = basic;
    MW::DerivedDrawInfo = calc;
    zvtest::Pixels symbol(120, 160), labels(120, 160);
    MW::DrawAircraft(symbol.surface, aircraft);
    MW::ResetLabelDeclutter();
    MW::DrawAirspaceLabels(labels.surface, rc, projection, aircraft);
    // The warning mark at the border point marks that point, not a label.
    double plon = 0, plat = 0;
    AirspaceWarningDrawStyle_t hs = awsHidden, vs = awsHidden;
    int vd = 0;
    ASSERT_TRUE(Named("ZONE")->GetWarningPoint(plon, plat, hs, vd, vs));
    const RasterPoint mark = projection.ToRasterPoint(plat, plon);
    const int half = (5 * ScreenScale::screen_scale_int) / 1024 + 1;
    int inked = 0, under = 0;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 120; ++x) {
        if (labels.at(x, y) == 255) continue;
        if (hs > awsHidden && std::abs(x - mark.x) <= half && std::abs(y - mark.y) <= half) continue;
        ++inked;
        // The symbol's pixels and their neighbours.
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int sx = std::clamp(x + dx, 0, 119), sy = std::clamp(y + dy, 0, 159);
            if (symbol.at(sx, sy) != 255) {
              ++under;
              dx = dy = 2;
            }
          }
      }
    EXPECT_GT(inked, 50) << c.what << ": no label";
    EXPECT_EQ(under, 0) << c.what;
  }
}

TEST_F(AirspaceLayer, OutlinesInEveryFillMode) {
  for (int fill : {0, 1, 2}) {
    MW::AirspaceFillType = fill;
    zvtest::Pixels p(120, 160);
    Frame(p, false);
    EXPECT_GT(p.Count(255), 0);
    EXPECT_LT(p.Count(255), 120 * 160) << fill;
  }
}

}  // namespace
