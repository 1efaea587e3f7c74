// The flight-mode icons and GPS messages, the landable symbols and the FLARM
// traffic layer.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "comm/Device.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/DrawRunway.h"
#include "draw/FlarmTrafficLayer.h"
#include "draw/FlightMode.h"
#include "draw/LayersTestSupport.h"
#include "platform/screen/ScreenSizeClass.h"

namespace {

using MW = MapWindow;

// ---- flight-mode icons

TEST(FlightModeLayout, IconsByBottomBarHeight) {
  const int savedScale = ScreenScale::screen_scale_int;
  const PixelRect rc{0, 0, 240, 320};
  const PixelSize mm{20, 20}, logger{10, 10}, battery{20, 10};
  struct Case {
    int scale, bottom;
    short use_rescale;
    double newscale;
    int vsepar;
    RasterPoint logger, battery, mm;
    int loggerWidth;
  };
  const Case cases[] = {
      // Room at screen scale: a quarter of the 8 spare pixels moves them apart.
      {1024, 40, 1, 1, 1, {229, 283}, {208, 283}, {214, 297}, 10},
      // Too low even unscaled: scaled to the bar's height, no gaps.
      {1024, 30, 2, 1, 0, {230, 290}, {210, 290}, {215, 300}, 10},
      // Double screen scale, too big for the bar: by its height over the
      // unscaled icons and gaps (50 / 34).
      {2048, 50, 2, 50.0 / 34, 2, {224, 272}, {193, 272}, {201, 289}, 14},
      // No bottom bar: nothing has a size.
      {1024, 0, 2, 0, 0, {240, 320}, {240, 320}, {240, 320}, 0},
  };
  for (const Case& c : cases) {
    ScreenScale::screen_scale_int = c.scale;
    const FlightModeLayout l = LayoutFlightModeIcons(rc, c.bottom, mm, logger, battery);
    SCOPED_TRACE(testing::Message() << c.scale << "/" << c.bottom);
    EXPECT_EQ(l.use_rescale, c.use_rescale);
    EXPECT_DOUBLE_EQ(l.newscale, c.newscale);
    EXPECT_EQ(l.vsepar, c.vsepar);
    EXPECT_EQ(l.loggerPoint, c.logger);
    EXPECT_EQ(l.batteryPoint, c.battery);
    EXPECT_EQ(l.mmPoint, c.mm);
    EXPECT_EQ(l.loggerNewSize.cx, c.loggerWidth);
  }
  ScreenScale::screen_scale_int = savedScale;
}

TEST(FlightModeLayout, NoBarAndNoIconsIsScaleOneNotNaN) {
  const FlightModeLayout l = LayoutFlightModeIcons({0, 0, 240, 320}, 0, {0, 0}, {0, 0}, {0, 0});
  EXPECT_EQ(l.use_rescale, 2);
  EXPECT_DOUBLE_EQ(l.newscale, 1);
  EXPECT_EQ(l.rescale(10), 10);
}

TEST(FlightModeLayout, BatteryIcons) {
  struct Case {
    int percent, status, flag;
    int on, off;  // icon on this call and the next
  };
  const Case cases[] = {
      {5, 0, 0, 1, 0},     {6, 0, 0, 1, 0},    {7, 0, 0, 1, 1},    {12, 0, 0, 1, 1},   {13, 0, 0, 2, 2},
      {48, 0, 0, 4, 4},    {50, 0, 0, 5, 5},   {96, 0, 0, 8, 8},   {97, 0, 0, 10, 10}, {100, 0, 0, 10, 10},
      {100, 1, 0, 11, 11}, {0, 1, 0, 11, 11},  {0, 1, 8, 1, 0},    {101, 1, 8, 11, 11}, {101, 0, 0, 10, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlightModeBatteryIcon(c.percent, c.status, c.flag, true), c.on) << c.percent << "/" << c.status;
    EXPECT_EQ(FlightModeBatteryIcon(c.percent, c.status, c.flag, false), c.off) << c.percent << "/" << c.status;
  }
}

struct GPSStatusTest : zvtest::MapFixture {
  void TearDown() override {
    DeviceList[0].Status = 0;
    LockModeStatus = false;
    MapFixture::TearDown();
  }
};

TEST_F(GPSStatusTest, TokensByConnectionAndDeviceState) {
  zvtest::LanguageLoaded language(
      "_@M970_ \"NOFIX\"\r\n_@M971_ \"S2\"\r\n_@M972_ \"S3\"\r\n_@M974_ \"NOGPS\"\r\n_@M975_ \"S4\"\r\n");
  struct Case {
    bool connected, navWarning;
    int satellites, status;
    const char* text;
  };
  const Case cases[] = {
      {true, false, 6, 0, nullptr}, {true, false, -1, 0, nullptr}, {true, true, 6, 0, "NOFIX"},
      {true, false, 0, 0, "NOFIX"}, {false, false, 6, 2, "S2"},    {false, false, 6, 3, "S3"},
      {false, false, 6, 4, "S4"},   {false, false, 6, 1, "NOGPS"},
  };
  for (const Case& c : cases) {
    extGPSCONNECT = c.connected;
    MW::DrawInfo.NAVWarning = c.navWarning;
    MW::DrawInfo.SatellitesUsed = c.satellites;
    DeviceList[0].Status = c.status;
    const char* text = GPSStatusText();
    if (c.text == nullptr)
      EXPECT_EQ(text, nullptr);
    else
      EXPECT_STREQ(text, c.text);
  }
}

TEST_F(GPSStatusTest, ScreenLockTextsWhateverTheFix) {
  zvtest::LanguageLoaded language("_@M970_ \"NOFIX\"\r\n_@M962_ \"PG\"\r\n_@M1380_ \"LOCKED\"\r\n");
  zvtest::FontsLoaded fonts({&ZVXTargetFont, &ZVXMediumFont, &ZVXMapFont});
  auto inkRows = [&](bool locked, bool goodFix, int category, int y0, int y1) {
    LockModeStatus = locked;
    AircraftCategory = short(category);
    MW::DrawInfo.NAVWarning = !goodFix;
    MW::DrawInfo.SatellitesUsed = goodFix ? 8 : 0;
    zvtest::Pixels p(120, 160, 200);
    MW::ResetLabelDeclutter();  // a new frame
    MW::DrawGPSStatus(p.surface, MW::DrawRect);
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < 120; ++x) n += p.at(x, y) != 200;
    return n;
  };
  // Good fix: no fix message, but the lock text near the bottom fifth (128).
  EXPECT_EQ(inkRows(true, true, 0, 40, 65), 0);
  EXPECT_GT(inkRows(true, true, 0, 115, 140), 0);
  EXPECT_EQ(inkRows(false, true, 0, 0, 160), 0);
  // No fix: its message at the top third (53).
  EXPECT_GT(inkRows(false, false, 0, 40, 65), 0);
  // A paraglider's extra line at the bottom third (107).
  EXPECT_EQ(inkRows(true, true, 0, 95, 112), 0);
  EXPECT_GT(inkRows(true, true, 1, 95, 112), 0);
  // Pan mode: nothing.
  MW::mode.Special(MW::Mode::MODE_SPECIAL_PAN, true);
  EXPECT_EQ(inkRows(true, false, 1, 0, 160), 0);
}

// ---- landables

struct RunwayTest : zvtest::MapFixture {
  int savedSize = ScreenSize;
  void TearDown() override {
    ScreenSize = savedSize;
    MapFixture::TearDown();
  }
  static WAYPOINT Landable(short style, int runwayLen, int runwayDir, bool reachable) {
    WAYPOINT wp{};
    wp.Style = style;
    wp.RunwayLen = runwayLen;
    wp.RunwayDir = runwayDir;
    wp.Reachable = reachable;
    return wp;
  }
};

TEST_F(RunwayTest, LandablesOnTheMapAndAsPictograms) {
  ScreenSize = ss600x800;
  const ScreenProjection projection = zvtest::TestProjection();
  WAYPOINT kinds[] = {Landable(2, 800, 45, true), Landable(3, 300, 90, false), Landable(4, 2000, 120, false),
                      Landable(5, 0, 0, true)};
  zvtest::Pixels p(120, 160, 200);
  for (int i = 0; i < 4; ++i) {
    // The map's row at the top, real scale 1; two pictogram rows at 1.5.
    const RasterPoint at{15 + 30 * i, 25};
    projection.Screen2LonLat(at, kinds[i].Longitude, kinds[i].Latitude);
    MW::DrawRunway(p.surface, &kinds[i], MW::DrawRect, &projection, 1.0, false);
    MW::DrawRunway(p.surface, &kinds[i], PixelRect{30 * i, 60, 30 * i + 30, 100}, nullptr, 1.5, true);
  }
  zvtest::ExpectMatchesReference(p, "landables.png");
}

TEST_F(RunwayTest, ColoursAndSizes) {
  ScreenSize = ss800x480;
  auto draw = [](const WAYPOINT& wp, double scale) {
    auto p = std::make_unique<zvtest::Pixels>(60, 60, 200);
    MW::DrawRunway(p->surface, &wp, PixelRect{0, 0, 60, 60}, nullptr, scale, true);
    return p;
  };
  const uint8_t green = ZVBrush_Green.color.luminosity, red = ZVBrush_Red.color.luminosity;
  // An airport out of reach: red with a black bar; reachable: green.
  EXPECT_GT(draw(Landable(4, 1000, 0, false), 1)->Count(red), 0);
  EXPECT_EQ(draw(Landable(4, 1000, 0, false), 1)->at(30, 30), 0);
  EXPECT_GT(draw(Landable(4, 1000, 0, true), 1)->Count(green), 0);
  // An outlanding field: only the bar, in the reachability colour.
  const auto field = draw(Landable(3, 1000, 0, true), 1.5);
  EXPECT_EQ(field->at(30, 30), green);
  EXPECT_EQ(field->at(30 + 7, 30), 200);  // beside the bar: no circle
  // Runway not given: a square (on a field, which has no circle).
  auto extent = [](const zvtest::Pixels& p, bool horizontal) {
    int lo = 60, hi = -1;
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        if (p.at(x, y) != 200) {
          lo = std::min(lo, horizontal ? x : y);
          hi = std::max(hi, horizontal ? x : y);
        }
    return hi - lo;
  };
  const auto square = draw(Landable(3, 0, 0, true), 3);
  EXPECT_EQ(extent(*square, true), extent(*square, false));
  const auto bar = draw(Landable(3, 1000, 0, true), 3);
  EXPECT_GT(extent(*bar, false), 2 * extent(*bar, true));
  // The style of a turnpoint: nothing.
  EXPECT_EQ(draw(Landable(1, 1000, 0, true), 1)->Count(200), 60 * 60);
}

TEST_F(RunwayTest, ZoomLimitsByScreen) {
  const RunwayZoomLimits big = RunwayLimits(ss800x480);
  EXPECT_DOUBLE_EQ(big.dmax_realscale, 3.1);
  EXPECT_DOUBLE_EQ(big.scale_fullinfos, 1.5);
  EXPECT_DOUBLE_EQ(RunwayLimits(ss480x272).dmax_realscale, 2.5);
  EXPECT_DOUBLE_EQ(RunwayLimits(ss240x320).dmax_realscale, 1.85);
  EXPECT_DOUBLE_EQ(RunwayLimits(ss600x800).scale_drawradio, 3.6);
  // Real scale 5 on 800 x 480: the symbol keeps its size at 3.1, no texts.
  ScreenSize = ss800x480;
  zvtest::FontsLoaded fonts({&ZVXPanelUnitFont, &ZVXGenericVar02Font});
  const ScreenProjection projection = zvtest::TestProjection();
  WAYPOINT wp = Landable(2, 800, 0, true);
  strcpy(wp.Freq, "123.500");
  strcpy(wp.Code, "LSZH");
  wp.Altitude = 400;
  projection.Screen2LonLat({60, 80}, wp.Longitude, wp.Latitude);
  auto ink = [&](double scale) {
    zvtest::Pixels p(120, 160, 200);
    MW::ResetLabelDeclutter();  // a frame of its own: the texts take their label places anew
    MW::DrawRunway(p.surface, &wp, MW::DrawRect, &projection, scale, false);
    return 120 * 160 - p.Count(200);
  };
  const int at31 = ink(3.1), at5 = ink(5), at1 = ink(1);
  EXPECT_EQ(at31, at5);
  EXPECT_GT(at1, at31 + 50);  // texts and a bigger symbol

  // Under the overlay's values (noted before the frame's labels) the runway keeps
  // its symbol but writes none of its texts.
  const auto symbolOnly = [&]() {
    WAYPOINT bare = wp;
    bare.Freq[0] = bare.Code[0] = '\0';
    bare.Altitude = 0;
    zvtest::Pixels p(120, 160, 200);
    MW::DrawRunway(p.surface, &bare, MW::DrawRect, &projection, 1, false);
    return 120 * 160 - p.Count(200);
  };
  MW::KeepLabelsOff(PixelRect{0, 0, 120, 160});
  EXPECT_EQ(ink(1), symbolOnly());
  MW::ForgetKeptClear();
  EXPECT_EQ(ink(1), at1);
}

// ---- FLARM traffic

struct FlarmLayerTest : zvtest::RenderFixture {
  unsigned savedEnable = EnableFLARMMap;
  int savedSize = ScreenSize;
  void SetUp() override {
    RenderFixture::SetUp();
    EnableFLARMMap = 1;
    ScreenSize = ss600x800;
    LiftUnit_Config = 1;  // m/s
    Units::NotifyUnitChanged();
  }
  void TearDown() override {
    EnableFLARMMap = savedEnable;
    ScreenSize = savedSize;
    RenderFixture::TearDown();
  }
  static FLARM_TRAFFIC Target(long id, double lat, double lon, unsigned short status, double climb = 0) {
    FLARM_TRAFFIC t;
    t.ID = id;
    t.Latitude = lat;
    t.Longitude = lon;
    t.Status = status;
    t.Average30s = climb;
    return t;
  }
};

// A pilot must see the captured target shaded by the climb its unit reports (0.0: light), the
// climbing one labelled "AB:1.5", the one not heard for a while as a square, no ghost.
TEST_F(FlarmLayerTest, CaptureThroughTheParserOntoTheMap) {
  ZV_REQUIRE_SHARED_DATA(path, "flarm/PowerMouse_Simulation_S1.txt");
  zvtest::FontsLoaded fonts({&ZVXMapFont}, {&MapWaypointBoldFont});
  zvtest::BitmapsLoaded bitmaps;
  NMEA_INFO info;
  DeviceList[0].InitStruct(0);
  std::ifstream in(path, std::ios::binary);
  std::string line;
  int lines = 0;
  while (std::getline(in, line) && lines < 40) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    line += "\n";
    DeviceList[0].nmeaParser.ParseNMEAString_Internal(line.c_str(), &info);
    ++lines;
  }
  ASSERT_TRUE(info.FLARM_Available);
  // The frame's copy, with a second target climbing and two not heard for a while.
  MW::DrawInfo = info;
  FLARM_TRAFFIC* slots = MW::DrawInfo.FLARM_Traffic;
  int free = 0;
  while (slots[free].ID > 0) ++free;
  ASSERT_LT(free + 3, FLARM_MAX_TRAFFIC);
  const double lat = info.Latitude, lon = info.Longitude;
  slots[free] = Target(0x111, lat - 0.012, lon - 0.02, FLARM_STATUS_LIVE, 1.5);
  slots[free].TrackBearing = 90;
  strcpy(slots[free].Cn, "AB");
  slots[free + 1] = Target(0x222, lat - 0.012, lon + 0.02, FLARM_STATUS_ZOMBIE, -3);
  slots[free + 2] = Target(0x333, lat + 0.01, lon + 0.02, FLARM_STATUS_GHOST, 2);
  ScreenProjection projection(lat, lon, 2500, 0, {60, 80});
  double lon0, lat0, lon1, lat1;
  projection.Screen2LonLat({0, 160}, lon0, lat0);
  projection.Screen2LonLat({120, 0}, lon1, lat1);
  MW::screenbounds_latlon = rectObj{lon0, lat0, lon1, lat1};
  zvtest::Pixels p(120, 160, 200);
  MW::ZVDrawFLARMTraffic(p.surface, MW::DrawRect, projection, {60, 80});
  zvtest::ExpectMatchesReference(p, "flarm_traffic.png");
}

// Nine targets climbing in a tight crowd round the aircraft and one far off:
// the nearest one's label, and the lone one's, read as when each target is
// alone on the map; nothing of the crowd is drawn over them.
TEST_F(FlarmLayerTest, InACrowdTheNearLabelsStayReadable) {
  zvtest::FontsLoaded fonts({&ZVXMapFont}, {&MapWaypointBoldFont});
  const ScreenProjection projection = zvtest::TestProjection();
  MW::DrawInfo.FLARM_Available = true;
  const RasterPoint aircraft{60, 80};
  std::vector<RasterPoint> at = {{62, 82}, {20, 20}};  // the nearest first in the slots, the lone one
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (i != 1 || j != 1) at.push_back({44 + 16 * i, 66 + 14 * j});
  auto place = [&](int slot, const RasterPoint& q, long id) {
    double lon, lat;
    projection.Screen2LonLat(q, lon, lat);
    MW::DrawInfo.FLARM_Traffic[slot] = Target(id, lat, lon, FLARM_STATUS_LIVE, 1.5);
    strcpy(MW::DrawInfo.FLARM_Traffic[slot].Cn, "AB");
  };
  auto render = [&](zvtest::Pixels& p, int only) {
    for (FLARM_TRAFFIC& t : MW::DrawInfo.FLARM_Traffic) t = FLARM_TRAFFIC{};
    for (int k = 0; k < int(at.size()); ++k)
      if (only < 0 || only == k) place(only < 0 ? k : 0, at[k], 100 + k);
    MW::ZVDrawFLARMTraffic(p.surface, MW::DrawRect, projection, aircraft);
  };
  zvtest::Pixels crowd(120, 160, 200);
  render(crowd, -1);
  for (int k : {0, 1}) {
    zvtest::Pixels alone(120, 160, 200);
    render(alone, k);
    // The label's white box, one pixel in from its rounded border.
    PixelRect box{120, 160, -1, -1};
    for (int y = 0; y < 160; ++y)
      for (int x = 0; x < 120; ++x)
        if (alone.at(x, y) == 255) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x);
          box.bottom = std::max(box.bottom, y);
        }
    ASSERT_LT(box.left, box.right) << "target " << k << " has a label alone";
    int differing = 0;
    for (int y = box.top + 1; y < box.bottom; ++y)
      for (int x = box.left + 1; x < box.right; ++x) differing += crowd.at(x, y) != alone.at(x, y);
    EXPECT_EQ(differing, 0) << "target " << k << ": its label is covered in the crowd";
  }
}

TEST_F(FlarmLayerTest, LabelsShadesAndSizes) {
  struct LabelCase {
    const char* cn;
    double climb, liftModify;
    const char* label;
  };
  for (const LabelCase& c : {LabelCase{"AB", 1.23, 1, "AB:1.2"}, LabelCase{"AB", 1.23, 1.944, "AB:2.4"},
                             LabelCase{"?", 1.5, 1, "1.5"}, LabelCase{"?", 0.05, 1, ""},
                             LabelCase{"AB", 0.1, 1, "AB:0.1"}, LabelCase{"AB", 0.09, 1, "AB"},
                             LabelCase{"AB", -2, 1, "AB"}}) {
    FLARM_TRAFFIC t;
    strcpy(t.Cn, c.cn);
    t.Average30s = c.climb;
    char label[24];
    FlarmTrafficLabel(t, c.liftModify, label, sizeof(label));
    EXPECT_STREQ(label, c.label) << c.cn << " " << c.climb;
  }
  for (const auto& [climb, shade] : {std::pair{-3.0, 0}, {0.5, 4}, {-0.2, 4}, {0.8, 5}, {2.4, 8}, {3.0, 8}})
    EXPECT_EQ(FlarmClimbShade(climb), shade) << climb;
  const FlarmSymbolSizes wide = FlarmTrafficSizes(ss800x480, 1024);
  EXPECT_EQ(wide.iRectangleSize, 5);
  EXPECT_EQ(wide.tscaler, 5);
  const FlarmSymbolSizes tall = FlarmTrafficSizes(ss600x800, 1024);
  EXPECT_EQ(tall.iRectangleSize, 4);
  EXPECT_EQ(tall.tscaler, 7);
  EXPECT_EQ(FlarmTrafficSizes(ss240x320, 1024).tscaler, 11);
}

TEST_F(FlarmLayerTest, TenTargetsAtMostAndOnlyVisibleOnesCount) {
  const ScreenProjection projection = zvtest::TestProjection();
  // Two far outside the map first, then twelve in a row across it.
  FLARM_TRAFFIC* slots = MW::DrawInfo.FLARM_Traffic;
  slots[0] = Target(1, zvtest::kMapLat + 1, zvtest::kMapLon, FLARM_STATUS_LIVE);
  slots[1] = Target(2, zvtest::kMapLat - 1, zvtest::kMapLon, FLARM_STATUS_LIVE);
  for (int i = 0; i < 12; ++i) {
    double lon, lat;
    projection.Screen2LonLat({10, 6 + 13 * i}, lon, lat);
    slots[2 + i] = Target(10 + i, lat, lon, FLARM_STATUS_LIVE);
  }
  MW::DrawInfo.FLARM_Available = true;
  auto rowsDrawn = [&]() {
    zvtest::Pixels p(120, 160, 200);
    MW::ZVDrawFLARMTraffic(p.surface, MW::DrawRect, projection, {60, 80});
    int n = 0;
    for (int i = 0; i < 12; ++i) n += p.at(10, 6 + 13 * i) != 200;
    return n;
  };
  EXPECT_EQ(rowsDrawn(), 10);
  // Off, or no FLARM: nothing.
  EnableFLARMMap = 0;
  EXPECT_EQ(rowsDrawn(), 0);
  EnableFLARMMap = 1;
  MW::DrawInfo.FLARM_Available = false;
  EXPECT_EQ(rowsDrawn(), 0);
}

}  // namespace
