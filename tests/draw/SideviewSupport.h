// The side views over the real terrain tile with OpenAir fixtures: the
// fixtures that load them, and the pages' fixture, shared by the profile's
// and the pages' tests.
#pragma once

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

namespace sideview {

using MW = MapWindow;

// Puts the global state a side view draws from into a known condition and offers loaders for
// terrain and airspace. Airspace, terrain and map mode are process-wide, so SetUp starts from an
// empty airspace list and TearDown releases what a test loaded before the base fixture goes down.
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
  // False when the shared elevation tile is absent or cannot be converted or opened, so a test
  // must check it before relying on terrain. The 0 and 10 are the tile's latitude and longitude,
  // as in its name.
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
    // A fatal assertion leaves only this helper; the calling test runs on without airspaces.
    ASSERT_NE(fp, nullptr);
    CAirspaceManager::Instance().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
    // Bounds spanning the whole globe, so no fixture airspace falls outside them.
    CAirspaceManager::Instance().SetFarVisible({-180, -90, 180, 90});
  }
  // Heights run from 0 to 3000 over 200 rows, 15 per row: 1500 lands on row 99. With xmin 0 and
  // xmax 30000, distance 15000 lands on column 150.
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
struct PageTest : ProfileTest {
  void SetUp() override {
    ProfileTest::SetUp();
    Multimap_SizeY[2] = 50;
    Multimap_SizeY[4] = 50;
    Current_Multimap_SizeY = -1;
    SetSideviewPage(0);
    // Inside the tile LoadTile provides, which starts at latitude 0, longitude 10.
    MW::DrawInfo.Latitude = 0.5;
    MW::DrawInfo.Longitude = 10.3;
    MW::DrawInfo.TrackBearing = 90;
    MW::DerivedDrawInfo.NavAltitude = 1500;
    // Ten degrees off the track, so heading and track can be told apart.
    MW::DerivedDrawInfo.Heading = 80;
    MW::DerivedDrawInfo.Average30s = -1.2;
    MW::DrawInfo.Speed = 30;
  }
  void TearDown() override {
    // The page outlives the fixture, so it goes back to the first one.
    SetSideviewPage(0);
    ProfileTest::TearDown();
  }
};

}  // namespace sideview
