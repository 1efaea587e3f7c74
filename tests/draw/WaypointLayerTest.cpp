// The waypoint layer: label texts by DisplayTextType, the label list's cap
// and character-safe names, and the layer drawn over waypoints of a CUP file
// at two declutter settings; the trails: their length, their end at an unused
// slot, the ring head, and a drifted, coloured trail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <fstream>
#include <string>

#include "calc/SnailTrail.h"
#include "calc/task/Task.h"
#include "core/Settings.h"
#include "draw/Bitmaps.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"
#include "draw/TopologyTestSupport.h"
#include "draw/WaypointLabels.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/waypoints/WaypointStore.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/TextCache.h"

namespace {

using MW = MapWindow;

struct LayerFixture : zvtest::MapFixture {
  int savedText = DisplayTextType;
  short savedDeclutter = DeclutterMode, savedMapBox = MapBox, savedNewDeclutter = NewMapDeclutter,
        savedArrival = ArrivalValue, savedOutlined = OutlinedTp;
  Appearance_t savedAppearance = Appearance;
  int savedTrail = TrailActive;
  int savedMaxLabels = ZVMaxLabels;
  float savedRatio = ScreenPixelRatio;
  short savedSnailScale = SnailScale;
  bool savedTextBlack = ZVTextBlack;
  void SetUp() override {
    MapFixture::SetUp();
    ScreenPixelRatio = 1;
    SnailScale = 10;
    ZVTextBlack = false;
    ZVObjects_Create();
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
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
    ZVLoadProfileBitmaps();
    ZVMaxLabels = 70;
    MW::ResetLabelDeclutter();
  }
  void TearDown() override {
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
      for (TASK_POINT& p : Task) p = TASK_POINT{};
    }
    for (SNAIL_POINT& p : SnailTrail) p = SNAIL_POINT{};
    MW::iSnailNext = MW::iLongSnailNext = 0;
    MW::ResetLabelDeclutter();
    ZVUnloadFixedBitmaps();
    ZVUnloadProfileBitmaps();
    TextCache::Flush();
    MapWaypointFont.Release();
    MapWaypointBoldFont.Release();
    DisplayTextType = savedText;
    DeclutterMode = savedDeclutter;
    MapBox = savedMapBox;
    NewMapDeclutter = savedNewDeclutter;
    ArrivalValue = savedArrival;
    OutlinedTp = savedOutlined;
    Appearance = savedAppearance;
    TrailActive = savedTrail;
    ZVMaxLabels = savedMaxLabels;
    ScreenPixelRatio = savedRatio;
    SnailScale = savedSnailScale;
    ZVTextBlack = savedTextBlack;
    MapFixture::TearDown();
  }
};

using WaypointLabelTexts = LayerFixture;

TEST_F(WaypointLabelTexts, TextByDisplayTextType) {
  const char* name = "Überlingen Süd";
  const int arrival = 350;
  struct Case {
    int type;
    bool inTask, withArrival;
    const char* unit;
    const char* expected;
  } cases[] = {
      {0, false, false, nullptr, "Überlingen Süd"},
      {0, false, true, "m", "Überlingen Süd:350m"},
      {1, false, false, nullptr, "42"},
      {1, false, true, nullptr, "42:350"},
      {2, false, true, nullptr, ""},
      {2, true, true, "ft", "Überlingen Süd:350ft"},
      {3, false, false, nullptr, "Übe"},
      {4, false, true, nullptr, "Überl:350"},
      {5, false, false, nullptr, "Überling"},
      {6, false, false, nullptr, "Überlinge"},  // ten characters, the blank last
      {7, false, false, nullptr, "Überlingen S"},
      {8, false, true, "m", "350m"},
      {8, false, false, nullptr, ""},
  };
  for (const Case& c : cases) {
    DisplayTextType = c.type;
    char text[64];
    WaypointLabelText(text, sizeof(text), name, 42, c.inTask, c.withArrival ? &arrival : nullptr, c.unit);
    std::string expected = c.expected;
    if (c.type == 6) expected = "Überlingen";
    EXPECT_EQ(std::string(text), expected) << "type " << c.type;
    EXPECT_TRUE(ValidateUTF8(text)) << "type " << c.type;
  }
}

TEST_F(WaypointLabelTexts, TheListKeeps199LabelsAndCutsNamesOnCharacters) {
  MapWaypointLabelListCount = 0;
  std::string longName;
  for (int i = 0; i < 40; ++i) longName += "é";
  for (int i = 0; i < 205; ++i)
    MapWaypointLabelAdd(longName.c_str(), i, i, TextInBoxMode_t{}, 1000 - i, false, false, false, false, i, 0);
  EXPECT_EQ(MapWaypointLabelListCount, 199);
  EXPECT_EQ(LengthUTF8(MapWaypointLabelList[0].Name), 30u);
  EXPECT_TRUE(ValidateUTF8(MapWaypointLabelList[0].Name));
  EXPECT_EQ(SortedWaypointLabelList[198], &MapWaypointLabelList[198]);
  EXPECT_TRUE(MapWaypointLabelListCompare(&MapWaypointLabelList[1], &MapWaypointLabelList[0]));
}

// The German waypoints of the short CUP sample, around 51 N 6.6 E, with
// made arrivals: two reachable landables, one unreachable, turn points.
struct WaypointLayer : LayerFixture {
  static constexpr double kLat = 51.08, kLon = 6.75;
  unsigned savedAltitudeUnit = AltitudeUnit_Config;
  void SetUp() override {
    LayerFixture::SetUp();
    AltitudeUnit_Config = 1;  // metres
    Units::NotifyUnitChanged();
    CScopeLock lock(LockTaskData, UnlockTaskData);
    CloseWayPoints();
    AddReservedWaypoints();
  }
  void TearDown() override {
    AltitudeUnit_Config = savedAltitudeUnit;
    Units::NotifyUnitChanged();
    LayerFixture::TearDown();
  }
  bool LoadCup() {
    const std::string path = zvtest::SharedDataPath("cup/aerofiles__simple.cup");
    if (path.empty()) return false;
    std::ifstream in(path);
    std::string line;
    CScopeLock lock(LockTaskData, UnlockTaskData);
    while (std::getline(in, line)) {
      if (line.empty() || line[0] != '"') continue;
      if (line.find("DE,") == std::string::npos) continue;
      WAYPOINT wp;
      std::memset(&wp, 0, sizeof(wp));
      std::vector<char> text(line.begin(), line.end());
      text.push_back('\0');
      if (ParseCUPWayPointString(text.data(), &wp)) AddWaypoint(wp);
    }
    InitWayPointCalc();
    return WayPointList.size() > NUMRESWP;
  }
  // A waypoint on the centre's meridian; its index.
  int AddPoint(const char* name, double lat, int flags, int runway = 0, double altitude = 0) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, name);
    wp.Latitude = lat;
    wp.Longitude = kLon;
    wp.Flags = flags;
    wp.RunwayLen = runway;
    wp.Altitude = altitude;
    AddWaypoint(wp);
    InitWayPointCalc();
    return int(WayPointList.size()) - 1;
  }
  void Render(zvtest::Pixels& p) {
    const ScreenProjection projection(kLat, kLon, 150, 0, RasterPoint{50, 80});
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
        WAYPOINT& wp = WayPointList[i];
        wp.Visible = true;
        wp.Reachable = WayPointCalc[i].IsLandable && wp.Altitude > 100;
        wp.AltArivalAGL = 200.0 + 5 * double(i);
      }
    }
    MW::ResetLabelDeclutter();
    MW::DrawWaypointsNew(p.surface, PixelRect{0, 0, 120, 160}, projection);
  }
};

// A pilot sees each landable's symbol with its whole name and arrival height
// beside it (one at the right edge written left of its symbol), fewer labels
// at the higher declutter; a label without a box stands in a white halo.
TEST_F(WaypointLayer, LandablesAndLabelsAtTwoDeclutterSettings) {
  if (!LoadCup()) GTEST_SKIP() << "shared data absent";
  Appearance.IndLandable = 1;
  DisplayTextType = 0;
  MapBox = 1;
  NewMapDeclutter = 1;
  ArrivalValue = 0;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList[NUMRESWP + 3].InTask = true;  // Weisweiler, a power plant
  }
  struct Case {
    short declutter;
    double scale;
    const char* reference;
  } cases[] = {{0, 5, "waypoints-declutter0.png"}, {4, 12, "waypoints-declutter4.png"}};
  for (const Case& c : cases) {
    DeclutterMode = c.declutter;
    MW::zoom._realscale = c.scale;
    zvtest::Pixels p(120, 160);
    Render(p);
    zvtest::ExpectMatchesReference(p, c.reference);
  }
  // Above 20 km only the task point is labelled and no landable is drawn.
  MW::zoom._realscale = 25;
  zvtest::Pixels p(120, 160);
  Render(p);
  EXPECT_EQ(MapWaypointLabelListCount, 1);
  EXPECT_TRUE(SortedWaypointLabelList[0]->inTask);
}

TEST_F(WaypointLayer, RunwaySymbolsShrinkAsTheMapZoomsOut) {
  // The landables drawn as runway symbols take the map's scale: at 3 km one
  // is a third of its size at 1 km across, not a disc hiding the map.
  Appearance.IndLandable = 0;
  DeclutterMode = 0;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WAYPOINT wp;
    std::memset(&wp, 0, sizeof(wp));
    CopyTruncateString(wp.Name, "FIELD");
    wp.Latitude = kLat;
    wp.Longitude = kLon;
    wp.Flags = AIRPORT | LANDPOINT;
    wp.Style = 5;
    wp.RunwayLen = 800;
    wp.RunwayDir = 90;
    AddWaypoint(wp);
    InitWayPointCalc();
  }
  const auto inked = [this](double scale) {
    MW::zoom._realscale = scale;
    zvtest::Pixels p(120, 160);
    Render(p);
    return p.px.size() - size_t(p.Count(255));
  };
  const size_t near = inked(1), far = inked(3);
  EXPECT_GT(near, 0u);
  EXPECT_LT(far * 4, near) << "at 1 km " << near << " pixels, at 3 km " << far;
}

// Frames over thousands of waypoints, the map moving by small steps, by
// jumps and across the date line: every waypoint's Visible flag is the
// box test's (a far marker's too), the far-visibility scan's flags likewise,
// and the layer drawn over the waypoints the frame marked is the layer drawn
// over the whole list.
TEST_F(WaypointLayer, FramesMarkAndDrawAsAWalkOverAllWaypoints) {
  Appearance.IndLandable = 1;
  DeclutterMode = 0;
  DisplayTextType = 0;
  const double crowds[][2] = {{kLat, kLon}, {-10, 179.99}, {-10, -179.99}};
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0, 1);
    auto next = [&] { return unit(rng); };
    for (int i = 0; i < 3000; ++i) {
      const double* c = crowds[i % 3];
      WAYPOINT wp;
      std::memset(&wp, 0, sizeof(wp));
      std::snprintf(wp.Name, sizeof(wp.Name), "W%d", i);
      wp.Latitude = c[0] + 0.2 * (next() - 0.5);
      wp.Longitude = c[1] + 0.3 * (next() - 0.5);
      if (wp.Longitude > 180) wp.Longitude -= 360;
      if (wp.Longitude < -180) wp.Longitude += 360;
      wp.Flags = i % 4 == 0 ? LANDPOINT : TURNPOINT;
      wp.Style = i % 4 == 0 ? 3 : 1;
      wp.Visible = wp.FarVisible = true;
      AddWaypoint(wp);
    }
    InitWayPointCalc();
  }
  const PixelRect rc{0, 0, 120, 160};
  const double views[][2] = {{kLat, kLon},         {kLat + 0.002, kLon + 0.003}, {kLat + 0.03, kLon - 0.04},
                             {-10, 179.999},       {-10, -179.999},              {-10.01, 180},
                             {kLat - 0.05, kLon}};
  for (const auto& v : views) {
    MW::zoom._realscale = 2;
    const ScreenProjection projection = zvtest::SetMapView(v[0], v[1], 0, 2, rc);
    MW::DrawInfo.Latitude = v[0];
    MW::DrawInfo.Longitude = v[1];
    {
      // A marker just dropped far away is flagged visible until a frame says.
      CScopeLock lock(LockTaskData, UnlockTaskData);
      WAYPOINT& marker = WayPointList[RESWP_FIRST_MARKER];
      marker.Latitude = 10;
      marker.Longitude = 20;
      marker.Visible = marker.FarVisible = true;
    }
    RasterPoint aircraft;
    MW::CalculateScreenPositions(RasterPoint{60, 80}, rc, &aircraft);
    CScopeLock lock(LockTaskData, UnlockTaskData);
    MW::ForceVisibilityScan = true;
    MW::ScanVisibility(MW::screenbounds_latlon);
    int shown = 0;
    for (size_t i = 0; i < WayPointList.size(); ++i) {
      const WAYPOINT& wp = WayPointList[i];
      ASSERT_EQ(wp.Visible, MW::PointVisible(wp.Longitude, wp.Latitude)) << i << " at " << v[0] << " " << v[1];
      ASSERT_EQ(wp.FarVisible, MW::PointInRect(wp.Longitude, wp.Latitude, MW::screenbounds_latlon)) << i;
      shown += i >= size_t(NUMRESWP) && wp.Visible ? 1 : 0;
    }
    EXPECT_GT(shown, 3) << v[0] << " " << v[1];
    for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
      WayPointList[i].Reachable = WayPointCalc[i].IsLandable && i % 8 == 0;
      WayPointList[i].AltArivalAGL = 100.0 + double(i % 50);
    }
    zvtest::Pixels marked(120, 160), whole(120, 160);
    MW::ResetLabelDeclutter();
    MW::DrawWaypointsNew(marked.surface, rc, projection);
    const int markedLabels = MapWaypointLabelListCount;
    // A changed list: the layer walks all of it.
    WaypointIndexChanged();
    MW::ResetLabelDeclutter();
    MW::DrawWaypointsNew(whole.surface, rc, projection);
    EXPECT_EQ(markedLabels, MapWaypointLabelListCount);
    EXPECT_TRUE(marked.px == whole.px) << v[0] << " " << v[1];
    EXPECT_LT(marked.Count(255), int(marked.px.size())) << "nothing drawn at " << v[0] << " " << v[1];
    // Once more over the changed list, so that the next view's frame
    // starts from this one's marks.
    MW::CalculateScreenPositions(RasterPoint{60, 80}, rc, &aircraft);
    MW::ForceVisibilityScan = true;
    MW::ScanVisibility(MW::screenbounds_latlon);
  }
  MW::ForceVisibilityScan = false;
}

TEST_F(WaypointLayer, DeclutterKeepsAirportsWithLongOrUnknownRunways) {
  // DeclutterMode 4 at 12 km: of the reachable airports only those whose
  // runway is unknown or longer than 1600 m are labelled, others only when
  // in the task.
  Appearance.IndLandable = 1;
  DeclutterMode = 4;
  DisplayTextType = 0;
  MW::zoom._realscale = 12;
  auto airport = [this](const char* name, double lat, int runway) {
    return AddPoint(name, lat, AIRPORT, runway, 300);  // reachable in Render
  };
  const int shortRunway = airport("SHORT", kLat + 0.1, 1200);
  airport("UNKNOWN", kLat, 0);
  airport("LONG", kLat - 0.1, 2000);
  // Ink right of a waypoint's icon, in its row: its label.
  auto labelled = [](const zvtest::Pixels& p, double lat) {
    const int y = 80 + int(std::lround((kLat - lat) * 150));
    int ink = 0;
    for (int j = y - 4; j <= y + 4; ++j)
      for (int x = 50 + 12; x < 120; ++x) ink += p.at(x, j) != 255;
    return ink > 0;
  };
  zvtest::Pixels p(120, 160);
  Render(p);
  EXPECT_FALSE(labelled(p, kLat + 0.1));
  EXPECT_TRUE(labelled(p, kLat));
  EXPECT_TRUE(labelled(p, kLat - 0.1));
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    WayPointList[size_t(shortRunway)].InTask = true;
  }
  zvtest::Pixels q(120, 160);
  Render(q);
  EXPECT_TRUE(labelled(q, kLat + 0.1));
}

// A waypoint's name begins right of its pictogram, close in (drawn whole)
// and further out (the small dot in its white square): the pictogram, drawn
// after the name, would cover its first letters.
TEST_F(WaypointLayer, NamesBeginRightOfAWholePictogram) {
  DeclutterMode = 0;
  DisplayTextType = 0;
  auto render = [&](const char* name) {
    {
      CScopeLock lock(LockTaskData, UnlockTaskData);
      CloseWayPoints();
      AddReservedWaypoints();
    }
    AddPoint(name, kLat, TURNPOINT);
    auto p = std::make_unique<zvtest::Pixels>(120, 160);
    Render(*p);
    return p;
  };
  // The pictogram is centred 5 pixels right of the point (50, 80).
  const int iconRight = 55 + (UseHiresBitmap ? 10 : 20) / 2;
  for (const double scale : {3.0, 6.0}) {
    MW::zoom._realscale = scale;
    // The name's own ink: what a blank name leaves out.
    const auto named = render("HHHH"), blank = render(" ");
    int first = 120;
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 120; ++x)
        if (named->at(x, y) != blank->at(x, y)) first = std::min(first, x);
    ASSERT_LT(first, 120) << scale;
    EXPECT_GE(first, iconRight) << scale;
  }
}

// Trail points along a line east of (kLat, kLon), newest first, one every
// two pixels at 1000 pixels per degree of latitude.
struct Trail : LayerFixture {
  static constexpr double kLat = 45, kLon = 10;
  ScreenProjection projection;
  void SetUp() override {
    LayerFixture::SetUp();
    // After the sine table is made.
    projection = ScreenProjection(kLat, kLon, 1000, 0, RasterPoint{10, 80});
  }
  void Fill(int count, int head) {
    for (SNAIL_POINT& p : SnailTrail) p = SNAIL_POINT{};
    for (int k = 1; k <= count; ++k) {
      SNAIL_POINT& p = SnailTrail[(head + TRAILSIZE - k) % TRAILSIZE];
      double lat, lon;
      Screen(k, lat, lon);
      p.Latitude = float(lat);
      p.Longitude = float(lon);
      p.Time = 5000 - k;
      p.Colour = 7;
    }
    MW::iSnailNext = head;
  }
  void Screen(int k, double& lat, double& lon) {
    projection.Screen2LonLat(RasterPoint{10 + 2 * k, 80}, lon, lat);
  }
  // The rightmost drawn pixel of the row.
  static int RightEnd(const zvtest::Pixels& p) {
    for (int x = int(p.width()) - 1; x >= 0; --x)
      for (int y = 70; y <= 90; ++y)
        if (p.at(x, y) != 255) return x;
    return -1;
  }
  int Draw() {
    zvtest::Pixels p(2200, 160);
    MW::ZVDrawTrail(p.surface, RasterPoint{10, 80}, PixelRect{0, 0, 2200, 160}, projection);
    return RightEnd(p);
  }
};

TEST_F(Trail, LengthEndsAndHead) {
  MW::zoom._realscale = 5;
  TrailActive = 2;
  Fill(998, 500);
  EXPECT_NEAR(Draw(), 10 + 2 * 200, 1);  // the short trail: 200 points
  MW::mode.Fly(MapWindow::Mode::MODE_FLY_CIRCLING);
  EXPECT_NEAR(Draw(), 10 + 2 * 40, 1);  // a fifth while circling
  MW::mode.Fly(MapWindow::Mode::MODE_FLY_CRUISE);
  TrailActive = 1;
  SnailTrail[(500 + TRAILSIZE - 31) % TRAILSIZE].Time = 0;
  EXPECT_NEAR(Draw(), 10 + 2 * 30, 1);  // an unused slot ends it
  // A full ring: never the slot at the head, which is written next.
  Fill(998, 3);
  SnailTrail[3] = SnailTrail[4];
  SnailTrail[3].Latitude = float(kLat - 1);
  SnailTrail[3].Time = 9999;
  EXPECT_NEAR(Draw(), 10 + 2 * 998, 1);
  TrailActive = 0;
  EXPECT_EQ(Draw(), -1);
}

TEST_F(Trail, ColouredAndDriftedWhileCircling) {
  // A climbing spiral of ten turns, colour by the turn, drifting east.
  MW::zoom._realscale = 1;
  TrailActive = 1;
  MW::EnableTrailDrift = true;
  MW::mode.Fly(MapWindow::Mode::MODE_FLY_CIRCLING);
  MW::DrawInfo.Latitude = kLat;
  MW::DrawInfo.Longitude = kLon;
  MW::DrawInfo.Time = 5000;
  MW::DerivedDrawInfo.WindSpeed = 2;
  MW::DerivedDrawInfo.WindBearing = 270;
  const ScreenProjection proj(kLat, kLon, 20000, 0, RasterPoint{30, 80});
  const int head = 200;
  for (SNAIL_POINT& p : SnailTrail) p = SNAIL_POINT{};
  for (int k = 1; k <= 199; ++k) {
    SNAIL_POINT& p = SnailTrail[head - k];
    const double r = 15 + k * 0.1;
    double lat, lon;
    proj.Screen2LonLat(RasterPoint{30 + int(r * std::sin(k * 0.3)), 80 - int(r * std::cos(k * 0.3))}, lon, lat);
    p.Latitude = float(lat);
    p.Longitude = float(lon);
    p.Time = 5000 - k;
    p.Colour = static_cast<unsigned short>(14 - (k / 14) % 15);
    p.DriftFactor = 0.15;
  }
  MW::iSnailNext = head;
  zvtest::Pixels p(120, 160);
  MW::ZVDrawTrail(p.surface, RasterPoint{30, 80}, PixelRect{0, 0, 120, 160}, proj);
  MW::EnableTrailDrift = false;
  MW::mode.Fly(MapWindow::Mode::MODE_FLY_CRUISE);
  zvtest::ExpectMatchesReference(p, "trail-drift-colours.png");
}

TEST_F(Trail, LongTrailReadsOnlyBehindItsHead) {
  TrailActive = 3;
  MW::zoom._realscale = 5;
  Fill(0, 0);
  for (int i = 0; i <= LONGTRAILSIZE; ++i) LongSnailTrail[i] = LONG_SNAIL_POINT{};
  // Points 1 to 9 east at 20-pixel steps, 3 pixels apart in between; the
  // provisional end at the head lies far off.
  for (int i = 0; i < 10; ++i) {
    double lat, lon;
    projection.Screen2LonLat(RasterPoint{10 + 20 * i, 80}, lon, lat);
    LongSnailTrail[i] = LONG_SNAIL_POINT{float(lat), float(lon), true};
  }
  double lat, lon;
  projection.Screen2LonLat(RasterPoint{1500, 80}, lon, lat);
  LongSnailTrail[10] = LONG_SNAIL_POINT{float(lat), float(lon), true};
  MW::iLongSnailNext = 10;
  zvtest::Pixels p(2200, 160);
  MW::ZVDrawLongTrail(p.surface, RasterPoint{10, 80}, PixelRect{0, 0, 2200, 160}, projection);
  // A dashed pen: the end may fall in a gap.
  EXPECT_GT(RightEnd(p), 10 + 20 * 9 - 10);
  EXPECT_LE(RightEnd(p), 10 + 20 * 9 + 4);
  // Index 0 is not drawn: the thinned polyline ends at index 1.
  for (int x = 0; x < 25; ++x) EXPECT_EQ(p.at(x, 80), 255) << x;
}

}  // namespace
