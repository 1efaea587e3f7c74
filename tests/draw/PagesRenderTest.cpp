// The full-screen pages, the bottom bar and the overlay drawn on the emulated
// screen at three sizes and compared with reference images; and the inputs
// that must not make any of them fail.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "calc/TimeGates.h"
#include "calc/task/Task.h"
#include "comm/NMEAParser.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "draw/Bitmaps.h"
#include "draw/DrawTestSupport.h"
#include "draw/FlarmRadar.h"
#include "draw/FlightMode.h"
#include "draw/InfoBoxes.h"
#include "draw/MapSpaceMode.h"
#include "draw/PageData.h"
#include "draw/Pens.h"
#include "draw/Sideview.h"
#include "draw/ValueFormatter.h"
#include "draw/ZVTraffic.h"
#include "lib/math/Geodesy.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "navdb/airspace/NearestAirspaces.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/ZVFonts.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/os/SystemInfo.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "ui/ScreenSetup.h"
#include "ui/ScreenSetupTestSupport.h"
#include "ui/SetModeType.h"

// The info pages' separator row below the header (draw/DrawInfoPage.cpp).
extern int InfoPageTopLineSeparator;

namespace {

using MW = MapWindow;

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{240, 320}, {480, 272}, {600, 800}};

std::string Name(const char* page, const Size& s, bool inverse = false) {
  return std::string("page-") + page + "-" + std::to_string(s.w) + "x" + std::to_string(s.h) +
         (inverse ? "-inv" : "") + ".png";
}

struct PagesRender : zvtest::MapFixture {
  zvtest::ScreenValuesKept kept;
  Appearance_t savedAppearance = Appearance;
  short savedBottomMode = BottomMode;
  void SetUp() override {
    MapFixture::SetUp();
    FreeType::Initialise();
    Font::Initialise();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    for (short& m : SortedMode) m = 1;
    SortedMode[PAGE_NEAREST_AIRSPACES] = 2;
    for (short& p : SelectedPage) p = 0;
    for (short& r : SelectedRaw) r = 0;
    HideUnits = false;
    DistanceUnit_Config = 2;
    AltitudeUnit_Config = 0;
    Units::NotifyUnitChanged();
    ZVTextBlack = false;
    OverColorRef = 255;
    MW::DrawInfo.Latitude = 46.0;
    MW::DrawInfo.Longitude = 8.0;
    MW::DrawInfo.Time = 36000;
    MW::DrawInfo.Altitude = 1500;
    MW::DrawInfo.Speed = 25;
    MW::DrawInfo.TrackBearing = 30;
    MW::DerivedDrawInfo.NavAltitude = 1500;
    // The radar's view as a fresh start leaves it.
    SetRadarScale(5);
    SetRadarSplit(0.75);
    SetRadarTraceMode(1);
    SetRadarHeightScale(1);
    iFlarmDirection = 0;
    ZVevent = 9;  // clears the height-scale selection
    Page({240, 320}, PAGE_RADAR);
    Current_Multimap_SizeY = 100;
  }
  void TearDown() override {
    DeInitZVFonts();
    Appearance = savedAppearance;
    BottomMode = savedBottomMode;
    InitModeTable();
    MapSpaceMode = MSM_MAP;  // the table opens on the welcome page
    ZVTargetIndex = -1;
    LastDoTraffic = 0;
    ZVevent = 0;
    LockTaskData();
    ClearTask();
    UnlockTaskData();
    MapFixture::TearDown();
  }
  // The screen of a size with its fonts and pens, the pages set up anew.
  void Screen(const Size& s, bool inverse = false) {
    InitZVScreen(s.w, s.h, 0);
    HideUnits = false;  // the set-up may hide them on a small screen
    TextCache::Flush();
    InitZVFonts();
    ZVObjects_Create();
    Appearance.InverseInfoBox = inverse;
    Reset_All_DoInits();
    DoInit[MDI_DOTRAFFIC] = false;
    InitModeTable();  // SetModeType shows the table's page
  }
  std::unique_ptr<zvtest::Pixels> Page(const Size& s, short page, short group = -1, short type = -1) {
    if (group >= 0) SetModeType(group, type);
    MapSpaceMode = page;
    auto p = std::make_unique<zvtest::Pixels>(unsigned(s.w), unsigned(s.h), 100);
    MW::DrawMapSpace(p->surface, PixelRect{0, 0, s.w, s.h});
    return p;
  }
};

// Traffic from a real capture through the parser, and three more of our own:
// a ghost, a zombie and a climbing target with a competition sign.
void Traffic(NMEA_INFO& info) {
  NMEAParser parser;
  NMEA_INFO parsed = info;
  std::ifstream in(std::string(ZV_SHARED_DATA_DIR) + "/flarm/PowerMouse_Simulation_S1.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("$PFLAA", 0) == 0 || line.rfind("$PFLAU", 0) == 0) parser.ParseNMEAString_Internal(line.c_str(), &parsed);
  }
  std::copy(parsed.FLARM_Traffic, parsed.FLARM_Traffic + FLARM_MAX_TRAFFIC, info.FLARM_Traffic);
  const struct {
    int slot;
    long id;
    double bearing, distance, relAlt, climb;
    unsigned short status;
    const char* cn;
  } extra[] = {{10, 0x000001, 60, 2500, 150, 1.2, PAGE_STATUS_LIVE, "ZV"},
               {11, 0x00000f, 200, 4000, -120, -2.0, PAGE_STATUS_GHOST, "AB"},
               {12, 0xDD3456, 320, 1500, 40, 0, PAGE_STATUS_ZOMBIE, "?"}};
  for (const auto& e : extra) {
    FLARM_TRAFFIC& t = info.FLARM_Traffic[e.slot];
    t = FLARM_TRAFFIC{};
    FindLatitudeLongitude(info.Latitude, info.Longitude, e.bearing, e.distance, &t.Latitude, &t.Longitude);
    t.ID = e.id;
    t.Status = e.status;
    t.RelativeAltitude = e.relAlt;
    t.Altitude = info.Altitude + e.relAlt;
    t.Average30s = e.climb;
    t.TrackBearing = e.bearing + 90;
    t.Speed = 30;
    t.Time_Fix = info.Time - (e.status == PAGE_STATUS_LIVE ? 1 : 40);
    snprintf(t.Name, sizeof(t.Name), "GLIDER%d", e.slot);
    snprintf(t.Cn, sizeof(t.Cn), "%s", e.cn);
  }
  // A trace of climbing and sinking dots behind the aircraft.
  for (int i = 0; i < 400; ++i) {
    FLARM_TRACE& p = info.FLARM_RingBuf[i];
    FindLatitudeLongitude(info.Latitude, info.Longitude, 210 + 0.05 * i, 200 + 8.0 * i, &p.fLat, &p.fLon);
    p.iColorIdx = (i / 40) % 9;
  }
  info.FLARMTRACE_iLastPtr = 400;
  info.FLARMTRACE_bBuffFull = false;
}

TEST_F(PagesRender, FlarmRadar) {
  const std::string data = std::string(ZV_SHARED_DATA_DIR) + "/flarmnet/flarmnetrs__data.fln";
  if (!std::ifstream(data)) GTEST_SKIP() << "no shared data";
  // The aircraft types from a real FlarmNet file, the page's icons.
  SetFlarmIdFile(new FlarmIdFile(data.c_str()));
  ZVLoadFixedBitmaps();
  for (const Size& s : kSizes)
    for (bool inverse : {false, true}) {
      if (inverse && s.w != 480) continue;
      Screen(s, inverse);
      Traffic(MW::DrawInfo);
      auto p = Page(s, PAGE_RADAR);
      zvtest::ExpectMatchesReference(*p, Name("radar", s, inverse));
    }
  ZVUnloadFixedBitmaps();
  SetFlarmIdFile(nullptr);
}

// The range the radar opens at, for traffic placed in its turned frame
// (metres: x to the right, y up). The aircraft stands 30 % from the left
// (track to the right: asymmetry 0.7) or centred (0.5).
TEST(RadarRange, OpensOnTheTrafficNearTheAircraft) {
  struct Case {
    const char* what;
    std::vector<RadarPoint> traffic;
    double asymmetry, heightShare, scale;
  } const cases[] = {
      {"no traffic: 4 km across", {}, 0.7, 0.86, 0.4},
      {"300 m ahead: 2 km", {{300, 0}}, 0.7, 0.86, 0.2},
      {"300 m left and 1.5 km ahead: 4 km", {{0, 300}, {1500, 0}}, 0.7, 0.86, 0.4},
      // Behind the aircraft the view reaches 30 % of its width: 1.5 km needs
      // 6.25 km across at least.
      {"1.5 km behind: 10 km", {{-1500, 0}}, 0.7, 0.86, 1},
      // A wide short top view: 1.5 km above needs 1500 / 0.8 / (0.5 x 0.4).
      {"1.5 km up in a short view: 10 km", {{0, 1500}}, 0.5, 0.4, 1},
      {"no top view: the width alone", {{0, 1500}}, 0.5, 0, 0.2},
      // Nothing within 2 km: the nearest decides, the farther stays out.
      {"7 km and 30 km: 20 km", {{7000, 0}, {30000, 0}}, 0.5, 1, 2},
      {"beyond every step: 250 km", {{400000, 0}}, 0.5, 1, 25},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(RadarOpeningScale(c.traffic.data(), int(c.traffic.size()), c.asymmetry, c.heightShare), c.scale)
        << c.what;
}

// Two gliders near the aircraft: 300 m to the left of its track and 1.5 km ahead.
void NearTraffic(NMEA_INFO& info) {
  for (FLARM_TRAFFIC& t : info.FLARM_Traffic) t = FLARM_TRAFFIC{};
  const struct {
    double bearing, distance, relAlt, climb;
    const char* cn;
  } near[] = {{-90, 300, 60, 1.6, "N3"}, {0, 1500, -90, -0.8, "K15"}};
  int slot = 0;
  for (const auto& n : near) {
    FLARM_TRAFFIC& t = info.FLARM_Traffic[slot];
    FindLatitudeLongitude(info.Latitude, info.Longitude, info.TrackBearing + n.bearing, n.distance, &t.Latitude,
                          &t.Longitude);
    t.ID = 0x100 + slot++;
    t.Status = PAGE_STATUS_LIVE;
    t.RelativeAltitude = n.relAlt;
    t.Altitude = info.Altitude + n.relAlt;
    t.Average30s = n.climb;
    t.TrackBearing = info.TrackBearing;
    t.Speed = 25;
    t.Time_Fix = info.Time - 1;
    snprintf(t.Cn, sizeof(t.Cn), "%s", n.cn);
  }
  info.FLARMTRACE_iLastPtr = 0;
  info.FLARMTRACE_bBuffFull = false;
}

// A pilot must see both gliders clear of the own symbol (the range 4 km
// across), the rings labelled "1km" and "2km" up and to the right, and the
// distance grid only in the side view, none of its lines in the top view.
TEST_F(PagesRender, RadarOpensOnTheNearTrafficWithLabelledRings) {
  ZVLoadFixedBitmaps();
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}}) {
    SCOPED_TRACE(std::to_string(s.w));
    Screen(s);
    NearTraffic(MW::DrawInfo);
    Page(s, PAGE_RADAR);  // the opening frame takes the screen's orientation
    auto p = Page(s, PAGE_RADAR);
    EXPECT_TRUE(RadarAutoRange());
    EXPECT_DOUBLE_EQ(RadarScale(), 0.4);
    zvtest::ExpectMatchesReference(*p, Name("radar-near", s));

    // The side view's frame: the first row dark across the page.
    int split = -1;
    for (int y = 0; y < int(p->height()) && split < 0; ++y) {
      int dark = 0;
      for (int x = 0; x < int(p->width()); ++x) dark += p->at(x, y) < 128;
      if (dark > int(p->width()) * 9 / 10) split = y;
    }
    ASSERT_GT(split, int(p->height()) / 2);
    // The grid's zero line through the aircraft, 30 % from the left: in the
    // side view it runs down most of the panel, in the top view only the
    // rings and the symbols cross that column.
    const int x0 = int(p->width()) * 3 / 10;
    const auto darkShare = [&](int from, int to) {
      int dark = 0;
      for (int y = from; y < to; ++y) dark += p->at(x0, y) < 128;
      return double(dark) / (to - from);
    };
    const int ownY = split / 2;
    const int clear = s.w / 10;  // past the own symbol
    EXPECT_LT(darkShare(ownY + clear, split - 1), 0.2);
    EXPECT_LT(darkShare(s.h / 20, ownY - clear), 0.2);
    EXPECT_GT(darkShare(split + 2, split + (int(p->height()) - split) / 2), 0.5);
  }
  ZVUnloadFixedBitmaps();
}

// A zoom turns the range over to the pilot; the page opened anew follows the
// traffic again.
TEST_F(PagesRender, RadarZoomTakesTheRangeFromTheTraffic) {
  const Size s{600, 800};
  Screen(s);
  NearTraffic(MW::DrawInfo);
  Page(s, PAGE_RADAR);
  Page(s, PAGE_RADAR);
  ASSERT_DOUBLE_EQ(RadarScale(), 0.4);
  ZVevent = 4;  // a tap in the upper part or the up key
  Page(s, PAGE_RADAR);
  EXPECT_DOUBLE_EQ(RadarScale(), 0.4 / 1.3);
  EXPECT_FALSE(RadarAutoRange());
  ZVevent = 5;
  Page(s, PAGE_RADAR);
  ZVevent = 5;
  Page(s, PAGE_RADAR);
  EXPECT_DOUBLE_EQ(RadarScale(), 0.4 / 1.3 * 1.3 * 1.3);
  ZVevent = 9;  // the page shown anew
  Page(s, PAGE_RADAR);
  EXPECT_TRUE(RadarAutoRange());
  EXPECT_DOUBLE_EQ(RadarScale(), 0.4);
}

// A one-point task to an airfield 4 or 6 NM ahead, with a runway of 270.
void FinalApproach(double nm) {
  LockTaskData();
  WayPointList.assign(NUMRESWP + 1, WAYPOINT{});
  WayPointCalc.assign(NUMRESWP + 1, WAYPOINT_CALCULATED{});
  WAYPOINT& w = WayPointList[NUMRESWP];
  snprintf(w.Name, sizeof(w.Name), "FIELD");
  w.Style = 2;
  w.RunwayDir = 270;
  w.RunwayLen = 800;
  w.Altitude = 400;
  ClearTask();
  Task[0].Index = NUMRESWP;
  ActiveTaskPoint = 0;
  UnlockTaskData();
  MW::DerivedDrawInfo.WaypointDistance = nm * 1852;
  MW::DerivedDrawInfo.WaypointBearing = 260;
  MW::DerivedDrawInfo.LegActualTrueCourse = 255;
  MW::DerivedDrawInfo.LegCrossTrackError = 400;
  MW::DerivedDrawInfo.Vario = -1.2;
  MW::DrawInfo.TrackBearing = 265;
  MW::DrawInfo.Altitude = 400 + nm * 1852 * std::tan(3 * M_PI / 180);
}

// A pilot must see on final the vertical speed in the pilot's unit (m/s),
// the distance with "km" and the glide slope at 4 NM; values not known
// ("---") carry no unit.
TEST_F(PagesRender, HSIOnFinal) {
  for (const Size& s : kSizes)
    for (double nm : {4.0, 6.0}) {
      Screen(s);
      FinalApproach(nm);
      auto p = Page(s, PAGE_HSI, 1, 6);
      zvtest::ExpectMatchesReference(*p, Name(nm == 4 ? "hsi-4nm" : "hsi-6nm", s));
    }
}

// A three-point task flown on its first leg, the path 400 m above the
// aircraft: a pilot must see the vertical-path scale in metres ("+1500m",
// "-1500m") beside the metre altitudes, the distances with "km" and the
// vertical speed in m/s.
TEST_F(PagesRender, HSIAlongALegInThePilotsUnits) {
  AltitudeUnit_Config = 1;
  Units::NotifyUnitChanged();
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}}) {
    Screen(s);
    LockTaskData();
    WayPointList.assign(NUMRESWP + 3, WAYPOINT{});
    WayPointCalc.assign(NUMRESWP + 3, WAYPOINT_CALCULATED{});
    const char* names[3] = {"START", "TP1", "FINISH"};
    for (int i = 0; i < 3; ++i) {
      WAYPOINT& w = WayPointList[NUMRESWP + i];
      snprintf(w.Name, sizeof(w.Name), "%s", names[i]);
      w.Altitude = 1400;
    }
    ClearTask();
    for (int i = 0; i < 3; ++i) Task[i].Index = NUMRESWP + i;
    Task[1].Leg = 20000;
    ActiveTaskPoint = 1;
    UnlockTaskData();
    MW::DerivedDrawInfo.WaypointDistance = 12000;
    MW::DerivedDrawInfo.WaypointBearing = 40;
    MW::DerivedDrawInfo.LegActualTrueCourse = 35;
    MW::DerivedDrawInfo.LegCrossTrackError = 300;
    MW::DerivedDrawInfo.LegDistanceCovered = 8000;
    MW::DerivedDrawInfo.Vario = 1.4;
    MW::DrawInfo.TrackBearing = 30;
    MW::DrawInfo.Altitude = 1000;  // the path at 1400 m
    auto p = Page(s, PAGE_HSI, 1, 6);
    zvtest::ExpectMatchesReference(*p, Name("hsi-leg", s));
  }
  AltitudeUnit_Config = 0;
  Units::NotifyUnitChanged();
}

// A pilot must see, at a bank of -25 (a left turn), the left wing down and the fin at right angles
// to the wing; and the attitude display.
TEST_F(PagesRender, TurnRateAndAttitude) {
  for (const Size& s : kSizes) {
    Screen(s);
    MW::DerivedDrawInfo.BankAngle = -25;
    MW::DrawInfo.AccelerationAvailable = true;
    MW::DrawInfo.AccelZ = 1.3;
    auto tri = Page(s, PAGE_TRI, 1, 5);
    zvtest::ExpectMatchesReference(*tri, Name("tri", s));
    MW::DrawInfo.GyroscopeAvailable = true;
    MW::DrawInfo.Roll = 20;
    MW::DrawInfo.Pitch = 8;
    MW::DrawInfo.MagneticHeading = 40;
    auto ahrs = Page(s, PAGE_TRI, 1, 5);
    zvtest::ExpectMatchesReference(*ahrs, Name("ahrs", s));
    MW::DrawInfo.GyroscopeAvailable = false;
    MW::DrawInfo.AccelerationAvailable = false;
  }
}

// A pilot must see each value with its unit ending at its column, clear of the next value and of
// the screen edge, and the subtitle between the header and the clock.
TEST_F(PagesRender, InfoPages) {
  struct Case {
    const char* name;
    short page, type;
  } const cases[] = {{"info1", PAGE_INFO_1, 0}, {"info2", PAGE_INFO_2, 1}, {"info3", PAGE_INFO_3, 2},
                     {"info4", PAGE_INFO_4, 3}, {"info5", PAGE_INFO_5, 4}, {"target", PAGE_TARGET_INFO, 0},
                     {"target-traffic", PAGE_TARGET_TRAFFIC, 0}};
  for (const Size& s : kSizes) {
    Screen(s);
    Traffic(MW::DrawInfo);
    ZVTargetIndex = 11;
    for (const Case& c : cases) {
      auto p = Page(s, c.page, c.page >= PAGE_TARGET_INFO ? 4 : 1, c.type);
      zvtest::ExpectMatchesReference(*p, Name(c.name, s));
    }
  }
}

// The dark pixels' columns of the page's top rows (above the separator).
PixelRect TopInk(const zvtest::Pixels& p, int left, int right) {
  PixelRect box{int(p.width()), int(p.height()), -1, -1};
  for (int y = 0; y < InfoPageTopLineSeparator - 1; ++y)
    for (int x = left; x < right; ++x)
      if (p.at(x, y) < 128) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// Page 1.3's long header and its subtitle on each screen: the subtitle (the
// pixels a language without it lacks) starts right of the header's end.
TEST_F(PagesRender, InfoPageSubtitleClearsTheHeader) {
  for (const Size& s : {Size{240, 320}, Size{480, 272}, Size{600, 800}, Size{800, 600}}) {
    std::unique_ptr<zvtest::Pixels> with, without;
    for (bool subtitle : {true, false}) {
      zvtest::LanguageLoaded language(std::string("_@M907 \"Final glide\"\r\n_@M912 \"") +
                                      (subtitle ? "No target" : "") + "\"\r\n");
      Screen(s);
      (subtitle ? with : without) = Page(s, PAGE_INFO_3, 1, 2);
    }
    const PixelRect header = TopInk(*without, 0, s.w / 2);
    PixelRect sub{s.w, s.h, -1, -1};
    for (int y = 0; y < InfoPageTopLineSeparator - 1; ++y)
      for (int x = 0; x < s.w; ++x)
        if (with->at(x, y) != without->at(x, y)) {
          sub.left = std::min(sub.left, x);
          sub.right = std::max(sub.right, x);
        }
    ASSERT_GE(sub.right, sub.left) << s.w << "x" << s.h << ": no subtitle";
    EXPECT_GT(sub.left, header.right + 1) << s.w << "x" << s.h;
    EXPECT_LT(sub.right, s.w - 1) << s.w << "x" << s.h;
  }
}

// The custom page's values with their units: right of each value's unit
// the next column's value starts, and the right column's units stay on the
// screen: no ink in the last three columns of the value rows.
TEST_F(PagesRender, CustomPageUnitsStayInTheirColumns) {
  for (const Size& s : {Size{240, 320}, Size{480, 272}, Size{600, 800}, Size{800, 600}}) {
    Screen(s);
    MW::DerivedDrawInfo.NavAltitude = -1034;
    auto p = Page(s, PAGE_INFO_4, 1, 3);
    int edge = 0;
    for (int y = InfoPageTopLineSeparator + 1; y < s.h; ++y) {
      int dark = 0;
      for (int x = 0; x < s.w; ++x) dark += p->at(x, y) < 128;
      if (dark > s.w * 7 / 10) continue;  // the separator line
      for (int x = s.w - 3; x < s.w; ++x) edge += p->at(x, y) < 128;
    }
    EXPECT_EQ(edge, 0) << s.w << "x" << s.h;
    // Between the columns (at the quarters of the width) a blank gap of at
    // least four pixels through the first value row's height.
    const int top = InfoPageTopLineSeparator + 1, bottom = top + (s.h - top) / 6;
    for (int q = 1; q <= 3; ++q) {
      const int at = s.w * q / 4;
      int run = 0, longest = 0;
      for (int x = at - s.w / 16; x < at + s.w / 16; ++x) {
        bool blank = true;
        for (int y = top; y < bottom && blank; ++y) blank = p->at(x, y) >= 128;
        run = blank ? run + 1 : 0;
        longest = std::max(longest, run);
      }
      EXPECT_GE(longest, 4) << s.w << "x" << s.h << " between columns " << q << " and " << q + 1;
    }
  }
}

// The grid of the info pages as the page draws it: columns from the left
// margin in sixteenths of the width, the value line of each band.
struct InfoGrid {
  int col[17], valueRow[5];
  explicit InfoGrid(const Size& s) {
    auto sc = [](int v) { return (v * ScreenScale::screen_scale_int) >> 10; };
    const int q = (s.w - 2 * sc(3)) / 4;
    col[0] = sc(3);
    col[16] = s.w - sc(3);
    for (int k = 1; k < 4; ++k) col[4 * k] = col[0] + k * q;
    for (int b = 0; b < 16; b += 4) {
      col[b + 2] = col[b] + (col[b + 4] - col[b]) / 2;
      col[b + 1] = col[b] + (col[b + 2] - col[b]) / 2;
      col[b + 3] = col[b + 2] + (col[b + 4] - col[b + 2]) / 2;
    }
    // Band k's value line starts at grid row 3k: three quarters down the
    // first band, then three quarters of a band further each, each band
    // after the first pushed 6 further down than the one above.
    const int b0 = sc(1), h = (s.h - BottomSize - sc(2) - b0) / 4;
    auto mid = [](int a, int b) { return a + (b - a) / 2; };
    const int b4 = b0 + h, b8 = b0 + 2 * h, b12 = b0 + 3 * h;
    valueRow[1] = mid(h / 2, b4);
    valueRow[2] = mid(b4, b8) + sc(6);
    valueRow[3] = mid(b8, mid(b8, b12)) + sc(12);
    valueRow[4] = b12 + sc(18);
  }
};

// Pilots read a row of an info page as values side by side: between each
// value (with its unit) and the value right of it a blank gap, and the
// values of a row in one font (their digits stand equally tall). The
// fixture's values are long ones: a fast flight at 1500 m.
TEST_F(PagesRender, InfoPageRowsKeepTheirValuesApart) {
  struct InfoPage {
    const char* name;
    short page, type;
    short ids[4][4];  // by band, left to right (-1 a title of its own)
    short cols[4][4];
  } const pages[] = {
      {"1.1", PAGE_INFO_1, 0,
       {{11, 47, 72, 71}, {12, 3, 5, 4}, {0, 23, 6, 73}, {141, 7, 63, 10}},
       {{4, 9, 12, 16}, {4, 9, 12, 16}, {4, 9, 12, 16}, {5, 9, 13, 16}}},
      {"1.2", PAGE_INFO_2, 1,
       {{11, 3, 12, 72}, {0, 6, 24, 73}, {22, 2, 21, 63}, {141, 254, 254, 254}},
       {{4, 8, 12, 16}, {4, 8, 12, 16}, {4, 8, 12, 16}, {5, 9, 13, 16}}},
  };
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}, Size{800, 600}, Size{240, 320}}) {
    Screen(s);
    MW::DrawInfo.Speed = 69.5;  // 250 km/h
    MW::DrawInfo.TrackBearing = 352;
    MW::DrawInfo.Vario = -3.5;
    MW::DerivedDrawInfo.Flying = true;
    MW::DerivedDrawInfo.LD = 95.3;
    MW::DerivedDrawInfo.CruiseLD = 128.9;
    MW::DerivedDrawInfo.Average30s = -3.4;
    MW::DerivedDrawInfo.NavAltitude = 1500;
    for (const InfoPage& pg : pages) {
      auto p = Page(s, pg.page, 1, pg.type);
      const std::string where = std::string(pg.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
      p->surface.SelectObject(ZVXPanelBigFont);
      const int big = p->surface.GetTextHeight("0");
      const int gap = std::max(4, (4 * ScreenScale::screen_scale_int) >> 10);
      const InfoGrid grid(s);
      for (int band = 0; band < 4; ++band) {
        const int y0 = grid.valueRow[band + 1], y1 = y0 + big;
        int tops[4];
        for (int c = 0; c < 4; ++c) {
          const int right = grid.col[pg.cols[band][c]];
          const int left = c == 0 ? 0 : grid.col[pg.cols[band][c - 1]] + 1;
          tops[c] = -1;
          for (int y = y0; y < y1 && tops[c] < 0; ++y)
            for (int x = left; x <= right && tops[c] < 0; ++x)
              if (p->at(x, y) < 128) tops[c] = y;
          if (c == 3) continue;
          int inked = 0;
          for (int y = y0; y < y1; ++y)
            for (int x = right + 1; x <= right + gap; ++x) inked += p->at(x, y) < 128;
          EXPECT_EQ(inked, 0) << where << " band " << band + 1 << ": no gap right of column " << c + 1;
        }
        // Digits start their line equally high in one font.
        int first = -1;
        for (int c = 0; c < 4; ++c) {
          char value[ZVFORMAT_BUFFER_SIZE] = "", unit[ZVFORMAT_BUFFER_SIZE] = "", title[ZVFORMAT_BUFFER_SIZE] = "";
          MW::ZVFormatValue(pg.ids[band][c], false, value, unit, title);
          const char* v = value + (value[0] == '+' || value[0] == '-');
          if (!std::isdigit(static_cast<unsigned char>(v[0])) || tops[c] < 0) continue;
          if (first < 0) first = tops[c];
          EXPECT_NEAR(tops[c], first, 1) << where << " band " << band + 1 << " column " << c + 1 << " (" << value
                                         << ") in another font; digit height " << big;
        }
      }
    }
  }
}

// The traffic list with n targets spread around, one or two lines a row.
void ListTraffic(int n) {
  NMEA_INFO& info = MW::DrawInfo;
  for (FLARM_TRAFFIC& t : info.FLARM_Traffic) t = FLARM_TRAFFIC{};
  for (int k = 0; k < n; ++k) {
    FLARM_TRAFFIC& t = info.FLARM_Traffic[k];
    FindLatitudeLongitude(info.Latitude, info.Longitude, 7.0 * k, 300 + 170.0 * k, &t.Latitude, &t.Longitude);
    t.ID = 0xDE0000 + k;
    t.Status = k % 7 == 3 ? PAGE_STATUS_GHOST : k % 7 == 5 ? PAGE_STATUS_ZOMBIE : PAGE_STATUS_LIVE;
    t.Altitude = 900 + 13.0 * k;
    t.Average30s = -2 + 0.1 * k;
    t.Locked = k == 2;
    if (k % 4 != 1) snprintf(t.Name, sizeof(t.Name), "D-%04u", static_cast<unsigned short>(1000 + k));
    else snprintf(t.Name, sizeof(t.Name), "X");
    if (k % 3 == 0) snprintf(t.Cn, sizeof(t.Cn), "%c%c", 'A' + k % 26, 'K');
  }
}

// A pilot must see every row of an empty or short list as dashes in the page's own ink (white on
// black, black on white), ghosts in italics as black as the others, and the title "Traffic" with
// its page count whole before the sort box.
TEST_F(PagesRender, ListPages) {
  for (const Size& s : kSizes)
    for (bool twoLines : {false, true}) {
      if (twoLines && s.w > s.h) continue;  // landscape rows are one line
      for (int n : {0, 8, 50}) {
        UseTwoLines = twoLines;
        Screen(s, n == 8 && s.w == 480);
        ListTraffic(n);
        LastDoTraffic = 0;
        ZVevent = 9;  // the page entered
        Page(s, PAGE_TRAFFIC);
        auto p = Page(s, PAGE_TRAFFIC);
        const std::string name = std::string("traffic") + std::to_string(n) + (twoLines ? "-2l" : "");
        zvtest::ExpectMatchesReference(*p, Name(name.c_str(), s, n == 8 && s.w == 480));
      }
    }
  UseTwoLines = false;
}

// The nearest-airspace list's title with its page count ends before the
// first column's header on each screen: right of the title's pixels (those
// a language without its name lacks) a blank gap, then the header "Type".
TEST_F(PagesRender, ListTitleClearsTheFirstColumnHeader) {
  for (const Size& s : {Size{240, 320}, Size{480, 272}, Size{600, 800}, Size{800, 600}}) {
    std::unique_ptr<zvtest::Pixels> full, noTitle;
    for (bool title : {true, false}) {
      zvtest::LanguageLoaded language(std::string("_@M1642 \"") + (title ? "Airspaces" : "") +
                                      "\"\r\n_@M752 \"Type\"\r\n_@M1300 \"Dist\"\r\n_@M1301 \"Dir\"\r\n"
                                      "_@M2186 \"Flags\"\r\n");
      Screen(s);
      ZVevent = 9;
      Page(s, PAGE_NEAREST_AIRSPACES);
      (title ? full : noTitle) = Page(s, PAGE_NEAREST_AIRSPACES);
    }
    // The header's rows: above the line under it.
    int line = 0;
    for (int y = 0; y < s.h / 4 && line == 0; ++y) {
      int dark = 0;
      for (int x = 0; x < s.w; ++x) dark += full->at(x, y) < 128;
      if (dark > s.w * 9 / 10) line = y;
    }
    ASSERT_GT(line, 0) << s.w << "x" << s.h;
    int end = -1;
    for (int y = 0; y < line; ++y)
      for (int x = 0; x < s.w; ++x)
        if (full->at(x, y) != noTitle->at(x, y)) end = std::max(end, x);
    ASSERT_GE(end, 0) << s.w << "x" << s.h;
    auto inkAt = [&](int x) {
      for (int y = 0; y < line; ++y)
        if (full->at(x, y) < 128) return true;
      return false;
    };
    for (int x = end + 1; x <= end + 3; ++x) EXPECT_FALSE(inkAt(x)) << s.w << "x" << s.h << " column " << x;
  }
}

// Every list page's title word reaches the screen whole, at each size: with
// its last letter dropped the page looks different (a title cut to fit the
// header would look the same).
TEST_F(PagesRender, ListTitlesAreWhole) {
  const unsigned titles[] = {1309, 1310, 1311, 1312, 1313, 1314, 1315, 1331, 1642, 1670};
  const unsigned headers[] = {1300, 1301, 1302, 1303, 1304, 1305, 1306, 1307, 1673, 1334, 752, 2186};
  std::string common;
  for (unsigned t : headers) common += "_@M" + std::to_string(t) + " \"" + MsgToken(t) + "\"\r\n";
  std::string whole = common, shortened = common;
  for (unsigned t : titles) {
    const std::string text = MsgToken(t);
    whole += "_@M" + std::to_string(t) + " \"" + text + "\"\r\n";
    shortened += "_@M" + std::to_string(t) + " \"" + text.substr(0, text.size() - 1) + "\"\r\n";
  }
  for (const Size& s : {Size{240, 320}, Size{480, 272}, Size{600, 800}, Size{800, 600}, Size{1072, 1448}})
    for (short page : {PAGE_NEAREST_AIRPORTS, PAGE_NEAREST_LANDABLES, PAGE_NEAREST_TURNPOINTS, PAGE_NEAREST_AIRSPACES,
                       PAGE_COMMONS, PAGE_RECENT, PAGE_THERMALS, PAGE_TRAFFIC}) {
      std::unique_ptr<zvtest::Pixels> full, cut;
      for (bool all : {true, false}) {
        zvtest::LanguageLoaded language(all ? whole : shortened);
        Screen(s);
        ZVevent = 9;
        Page(s, page);
        (all ? full : cut) = Page(s, page);
      }
      EXPECT_NE(full->px, cut->px) << s.w << "x" << s.h << " page " << page;
    }
}

TEST_F(PagesRender, ListPageCounts) {
  // A page rectangle of eight lines: 50 items need 7 pages, and two-line
  // rows (4 items a page) would need 13, held at 9.
  for (bool twoLines : {false, true}) {
    UseTwoLines = twoLines;
    Screen({240, 320});
    ListTraffic(50);
    int eight = 0;
    for (int h = 60; h < 320 && eight == 0; ++h) {
      Reset_Single_DoInits(MDI_DRAWNEAREST);
      LastDoTraffic = 0;
      zvtest::Pixels p(240, 320, 100);
      MapSpaceMode = PAGE_TRAFFIC;
      MW::DrawMapSpace(p.surface, PixelRect{0, 0, 240, h});
      // Up from the first row selects the last row of the page.
      ZVevent = 4;
      MW::DrawMapSpace(p.surface, PixelRect{0, 0, 240, h});
      if (SelectedRaw[PAGE_TRAFFIC] + 1 == (twoLines ? 4 : 8)) eight = h;
    }
    ASSERT_NE(eight, 0) << twoLines;
    EXPECT_EQ(Numpages, twoLines ? 9 : 7) << twoLines;
  }
  UseTwoLines = false;
}

TEST_F(PagesRender, BottomBarStripes) {
  for (const Size& s : kSizes)
    for (short stripe = 0; stripe <= 9; ++stripe) {
      if (s.w != 600 && stripe > 1) continue;
      Screen(s);
      BottomMode = stripe;
      for (bool& c : ConfBB) c = true;
      MapSpaceMode = PAGE_INFO_1;
      zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
      MW::DrawBottomBar(p.surface, PixelRect{0, 0, s.w, s.h});
      // Stripe 6 shows the machine's own CPU load: drawn, not compared.
      if (stripe != 6) zvtest::ExpectMatchesReference(p, Name(("bottombar" + std::to_string(stripe)).c_str(), s));
    }
}

// The icons of the lower right corner (page, logger, battery) are drawn over
// the bottom bar: the pilot must read every field's value and unit whole
// left of them, in every stripe and at every e-paper size, with long
// values (heights in feet, distances over 100 km).
TEST_F(PagesRender, BottomBarFieldsStayLeftOfTheIcons) {
  ZVLoadFixedBitmaps();
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}, Size{800, 600}})
    for (short stripe = 0; stripe <= 9; ++stripe) {
      Screen(s);
      AltitudeUnit_Config = 1;
      Units::NotifyUnitChanged();
      MW::DerivedDrawInfo.NavAltitude = 3555;
      MW::DrawInfo.Altitude = 3555;
      MW::DrawInfo.BaroAltitude = 3555;
      MW::DrawInfo.BaroAltitudeAvailable = true;
      MW::DerivedDrawInfo.AltitudeAGL = 3333;
      MW::DerivedDrawInfo.TerrainValid = true;
      MW::DerivedDrawInfo.MaxHeightGain = 2222;
      MW::DerivedDrawInfo.Odometer = 123456;
      MW::DerivedDrawInfo.Flying = true;
      BottomMode = stripe;
      for (bool& c : ConfBB) c = true;
      MapSpaceMode = PAGE_INFO_1;
      const PixelRect rc{0, 0, s.w, s.h};
      const FlightModeLayout icons =
          LayoutFlightModeIcons(rc, BottomSize, hMM0.GetSize(), hLogger.GetSize(), hBattery12.GetSize());
      zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
      MW::DrawBottomBar(p.surface, rc);
      const uint8_t ground = p.at(s.w - 1, s.h - 1);
      const struct {
        const char* name;
        RasterPoint at;
        PixelSize size;
      } boxes[] = {{"battery", icons.batteryPoint, icons.batteryNewSize},
                   {"logger", icons.loggerPoint, icons.loggerNewSize},
                   {"page", icons.mmPoint, icons.mmNewSize}};
      for (const auto& b : boxes) {
        ASSERT_GT(b.size.cx, 0) << b.name;
        int inked = 0;
        for (int y = std::max(b.at.y, s.h - BottomSize + 2); y < std::min(b.at.y + b.size.cy, s.h); ++y)
          for (int x = b.at.x; x < std::min(b.at.x + b.size.cx, s.w); ++x) inked += p.at(x, y) != ground;
        EXPECT_EQ(inked, 0) << s.w << "x" << s.h << " stripe " << stripe << ": under the " << b.name << " icon";
      }
      AltitudeUnit_Config = 0;
      Units::NotifyUnitChanged();
    }
  ZVUnloadFixedBitmaps();
}

// The map's screen of a size, on final to a field, with every value of the
// overlay on; with gates a paraglider's before the start of a task.
void WholeOverlay(PagesRender& t, const Size& s, bool gates) {
  t.Screen(s);
  FinalApproach(6);
  Overlay_TopLeft = Overlay_TopMid = Overlay_TopRight = 1;
  Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = Overlay_LeftDown = 1;
  Overlay_RightTop = Overlay_RightMid = Overlay_RightBottom = 1;
  OvertargetMode = 1;
  AircraftCategory = gates ? 1 : 0;
  PGNumberOfGates = gates ? 5 : 0;
  ActiveGate = gates ? 1 : -1;
  if (gates) {
    // Gates need a start and a second point.
    LockTaskData();
    WayPointList.push_back(WayPointList[NUMRESWP]);
    WayPointCalc.push_back(WAYPOINT_CALCULATED{});
    Task[1].Index = NUMRESWP + 1;
    UnlockTaskData();
  }
  MapSpaceMode = MSM_MAP;
}

// The map's overlay with every value on. Before a paraglider's start
// (overlay-gates) a pilot must see at the right the gate's time and state,
// the time to it, the time left after flying to the start (grey) and under
// them, at the right edge, the speed that makes the gate ("---" here, the
// start not yet computed), none of it towards the map's middle.
TEST_F(PagesRender, Overlay) {
  for (const Size& s : kSizes)
    for (bool gates : {false, true}) {
      WholeOverlay(*this, s, gates);
      zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
      MW::DrawZevlook(p.surface, PixelRect{0, 0, s.w, s.h});
      zvtest::ExpectMatchesReference(p, Name(gates ? "overlay-gates" : "overlay", s));
    }
  AircraftCategory = 0;
  PGNumberOfGates = 0;
  ActiveGate = -1;
}

// Before a paraglider's start the overlay's right column holds the times to
// the gate and the speed that makes it, the widest of them the speed in
// miles an hour. Circling, the aircraft sits in the map's middle, where no
// value may be drawn over it: the rectangles the overlay notes for what it
// writes (the same texts) keep off the symbol's box at every size.
TEST_F(PagesRender, GateValuesKeepOffTheCentredAircraft) {
  const Size sizes[] = {{240, 320}, {480, 272}, {600, 800}, {800, 600}, {1072, 1448}};
  const int speedUnit = SpeedUnit_Config;
  for (const Size& s : sizes) {
    SpeedUnit_Config = 0;  // miles an hour
    Units::NotifyUnitChanged();
    WholeOverlay(*this, s, true);
    // Just under the speed the overlay writes as a number (300 m/s).
    const int toGate = GateTime(ActiveGate) - LocalTime();
    ASSERT_GT(toGate, 0);
    WayPointCalc[NUMRESWP].Distance = 299.0 * toGate;
    MW::mode._mode = MW::Mode::MODE_FLY_CIRCLING;
    RasterPoint origin;
    MW::CalculateOrigin(PixelRect{0, 0, s.w, s.h}, &origin);
    const PixelRect aircraft = MW::AircraftSymbolBox(origin);
    MW::ForgetKeptClear();
    zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
    MW::KeepZevlookClear(p.surface, PixelRect{0, 0, s.w, s.h});
    // The speed is there to keep off: a value right of the middle, near the aircraft's height.
    bool speed = false;
    for (const PixelRect& r : MW::KeptClear()) {
      EXPECT_FALSE(r.left < aircraft.right && aircraft.left < r.right && r.top < aircraft.bottom &&
                   aircraft.top < r.bottom)
          << s.w << "x" << s.h << ": a value (" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom
          << ") over the aircraft at (" << origin.x << "," << origin.y << ")";
      speed = speed || (r.top > aircraft.top - s.h / 4 && r.left > origin.x);
    }
    EXPECT_TRUE(speed) << s.w << "x" << s.h;
    MW::mode._mode = MW::Mode::MODE_FLY_CRUISE;
  }
  SpeedUnit_Config = speedUnit;
  Units::NotifyUnitChanged();
  AircraftCategory = 0;
  PGNumberOfGates = 0;
  ActiveGate = -1;
}

// Home as the overlay's target, the task's point the same field: the name at
// the top left carries the kind of target, "HOM FIELD", where the task point
// reads "FIELD" alone; a pilot must see that he no longer flies the task.
TEST_F(PagesRender, OverlayNamesTheKindOfATargetOtherThanTheTask) {
  const int home = HomeWaypoint;
  short* const places[] = {&Overlay_TopLeft,    &Overlay_TopMid,     &Overlay_TopRight,   &Overlay_LeftTop,
                           &Overlay_LeftMid,    &Overlay_LeftBottom, &Overlay_LeftDown,   &Overlay_RightTop,
                           &Overlay_RightMid,   &Overlay_RightBottom};
  short kept[std::size(places)];
  for (size_t k = 0; k < std::size(places); ++k) kept[k] = *places[k];
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}}) {
    Screen(s);
    FinalApproach(6);
    Overlay_TopLeft = 1;
    Overlay_TopMid = Overlay_TopRight = 0;
    Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = Overlay_LeftDown = 0;
    Overlay_RightTop = Overlay_RightMid = Overlay_RightBottom = 0;
    HomeWaypoint = NUMRESWP;
    MapSpaceMode = MSM_MAP;
    std::vector<std::unique_ptr<zvtest::Pixels>> shots;
    for (short mode : {1, 5}) {
      OvertargetMode = mode;
      shots.push_back(std::make_unique<zvtest::Pixels>(unsigned(s.w), unsigned(s.h), 100));
      MW::DrawZevlook(shots.back()->surface, PixelRect{0, 0, s.w, s.h});
    }
    int differ = 0;
    for (int y = 0; y < s.h / 8; ++y)
      for (int x = 0; x < s.w / 2; ++x) differ += shots[0]->at(x, y) != shots[1]->at(x, y);
    EXPECT_GT(differ, 0) << "home reads like the task point";
    zvtest::ExpectMatchesReference(*shots[1], Name("overlay-home", s));
  }
  HomeWaypoint = home;
  OvertargetMode = 1;
  for (size_t k = 0; k < std::size(places); ++k) *places[k] = kept[k];
}

// On the moving map at 600x800: the frame's labels keep off the big values
// and the scale's status line, noted before they are drawn, but not the open
// map between them; the
// automatic MacCready mode shows as a whole letter in a box inside the
// screen, clear of its value.
TEST_F(PagesRender, OverlayKeepsLabelsOffAndShowsTheWholeModeLetter) {
  const Size s{600, 800};
  Screen(s);
  FinalApproach(6);
  Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = 1;
  Overlay_RightTop = Overlay_RightMid = Overlay_RightBottom = 1;
  MW::DerivedDrawInfo.AutoMacCready = true;
  AutoMcMode = 3;
  MapSpaceMode = MSM_MAP;
  UseTotalEnergy = true;
  MW::ResetLabelDeclutter();
  MW::ForgetKeptClear();
  zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 100);
  MW::KeepOverlaysClear(p.surface, PixelRect{0, 0, s.w, s.h}, true, true);
  MW::DrawZevlook(p.surface, PixelRect{0, 0, s.w, s.h});
  MW::DrawMapScale(p.surface, PixelRect{0, 0, s.w, s.h}, false);
  UseTotalEnergy = false;
  // Every dark pixel of the values and the texts lies in a rectangle kept clear.
  int outside = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if (p.at(x, y) < 50 && !MW::InKeptClear(PixelRect{x, y, x + 1, y + 1})) ++outside;
  EXPECT_EQ(outside, 0);
  EXPECT_FALSE(MW::InKeptClear(PixelRect{280, 380, 320, 420}));  // the middle of the map
  // The mode box: black, its right edge inside the screen, with black right
  // of the letter's last white column.
  int boxRight = -1, letterRight = -1, boxTop = s.h, boxBottom = -1;
  for (int yy = 0; yy < s.h / 2; ++yy)
    for (int x = s.w - 60; x < s.w; ++x) {
      // A row of the box: black at the screen's last columns but two.
      if (p.at(s.w - 3, yy) != 0) continue;
      boxTop = std::min(boxTop, yy);
      boxBottom = std::max(boxBottom, yy);
      if (p.at(x, yy) == 0) boxRight = std::max(boxRight, x);
      if (p.at(x, yy) > 200) letterRight = std::max(letterRight, x);
    }
  ASSERT_GE(boxBottom, boxTop) << "no mode box";
  EXPECT_LT(boxRight, s.w - 1);
  EXPECT_GT(letterRight, 0);
  EXPECT_LT(letterRight, boxRight);
  MW::ResetLabelDeclutter();
  MW::DerivedDrawInfo.AutoMacCready = false;
}

// Without terrain, the status words beside the scale ("[NO TERRAIN]", the
// auto zoom, the bottom bar's stripe) grow leftwards along the wind's line
// at the lower left: in portrait they would run over the wind. The pilot
// must read both: the words wrap onto a line above, clear of the wind.
TEST_F(PagesRender, TerrainWarningKeepsOffTheWind) {
  zvtest::LanguageLoaded language("_@M1336 \"[NO TERRAIN]\"\r\n_@M1337 \"AutoZoom\"\r\n_@M1341 \"1 Navigation\"\r\n");
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}, Size{800, 600}}) {
    Screen(s);
    BottomSize = 0;
    Overlay_LeftDown = 1;
    MapSpaceMode = MSM_MAP;
    MW::DerivedDrawInfo.TerrainValid = false;
    MW::DerivedDrawInfo.WindSpeed = 8.8;
    MW::DerivedDrawInfo.WindBearing = 261;
    DrawBottom = true;
    BottomMode = 1;
    MW::zoom.AutoZoom(true);
    const PixelRect rc{0, 0, s.w, s.h};
    // Past the frames of the fresh warning: the words of no terrain.
    for (int frame = 0; frame < 130; ++frame) {
      MW::MapScaleTexts texts;
      MW::PrepareMapScaleTexts(texts);
    }
    MW::ResetLabelDeclutter();
    MW::ForgetKeptClear();
    zvtest::Pixels wind(unsigned(s.w), unsigned(s.h), 100), scale(unsigned(s.w), unsigned(s.h), 100);
    MW::KeepOverlaysClear(wind.surface, rc, true, true);
    MW::DrawZevlook(wind.surface, rc);
    MW::DrawMapScale(scale.surface, rc, false);
    int windInk = 0, met = 0;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w / 2; ++x) {
        if (wind.at(x, y) == 100) continue;
        ++windInk;
        for (int dx = -2; dx <= 2; ++dx)
          if (x + dx >= 0 && scale.at(x + dx, y) != 100) {
            ++met;
            break;
          }
      }
    const std::string where = std::to_string(s.w) + "x" + std::to_string(s.h);
    EXPECT_GT(windInk, 0) << where << ": no wind";
    EXPECT_EQ(met, 0) << where;
    if (s.w == 600) {
      // Both on one map: the wind alone on its line at the lower left, the
      // words of no terrain above the scale's line on the right.
      zvtest::Pixels both(unsigned(s.w), unsigned(s.h), 100);
      MW::DrawZevlook(both.surface, rc);
      MW::DrawMapScale(both.surface, rc, false);
      zvtest::ExpectMatchesReference(both, "terrain-warning-wind-600x800.png");
    }
    MW::zoom.AutoZoom(false);
    DrawBottom = false;
  }
  MW::ForgetKeptClear();
  MW::ResetLabelDeclutter();
}

// The welcome page's lines on the e-paper sizes, a four-core processor's
// line the longest: the pilot must read each whole, none cut at the
// screen's right edge (a long line goes on below).
TEST_F(PagesRender, WelcomeLinesStayOnTheScreen) {
  const unsigned short savedHave = HaveSystemInfo;
  HaveSystemInfo = 1;
  SystemInfo.ncpus = 4;
  SystemInfo.mhz = "1992.000";
  SystemInfo.bogomips = "3984.00";
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}, Size{800, 600}}) {
    Screen(s);
    zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 0);
    MW::DrawWelcomeZeva(p.surface, PixelRect{0, 0, s.w, s.h});
    int edge = 0, ink = 0;
    for (int y = 0; y < s.h; ++y)
      for (int x = 0; x < s.w; ++x) {
        ink += p.at(x, y) != 0;
        edge += x >= s.w - 3 && p.at(x, y) != 0;
      }
    EXPECT_GT(ink, 0) << s.w << "x" << s.h;
    EXPECT_EQ(edge, 0) << s.w << "x" << s.h;
  }
  HaveSystemInfo = savedHave;
}

TEST_F(PagesRender, OutOfRangePage) {
  const Size s{240, 320};
  Screen(s);
  auto p = Page(s, 25);
  zvtest::ExpectMatchesReference(*p, "page-mapspacemode25-240x320.png");
}

// Inputs no page may fail on.
TEST_F(PagesRender, BadInputsCauseNoFault) {
  const Size s{240, 320};
  Screen(s);
  Traffic(MW::DrawInfo);
  {
    SCOPED_TRACE("radar below sea level");
    MW::DerivedDrawInfo.NavAltitude = -500;
    MW::DrawInfo.Altitude = -500;
    MW::DrawInfo.BaroAltitudeAvailable = false;
    Page(s, PAGE_RADAR);
  }
  {
    SCOPED_TRACE("radar scales clamp");
    SetRadarScale(0.12);
    ZVevent = 4;
    Page(s, PAGE_RADAR);
    EXPECT_DOUBLE_EQ(RadarScale(), 0.1);
    SetRadarScale(24);
    ZVevent = 5;
    Page(s, PAGE_RADAR);
    EXPECT_DOUBLE_EQ(RadarScale(), 25);
    SetRadarScale(5);
  }
  {
    SCOPED_TRACE("a tapped target gone");
    Page(s, PAGE_RADAR);
    for (FLARM_TRAFFIC& t : MW::DrawInfo.FLARM_Traffic) t = FLARM_TRAFFIC{};
    PostSideviewEvent(11, RasterPoint{120, 100});
    Page(s, PAGE_RADAR);
    Traffic(MW::DrawInfo);
  }
  {
    SCOPED_TRACE("split steps");
    SetRadarSplit(0.75);
    ZVevent = 3;
    Page(s, PAGE_RADAR);
    EXPECT_EQ(RadarSplit(), 1);
    EXPECT_EQ(Current_Multimap_SizeY, 100);
    ZVevent = 2;
    Page(s, PAGE_RADAR);
    ZVevent = 2;
    Page(s, PAGE_RADAR);
    ZVevent = 2;
    Page(s, PAGE_RADAR);
    EXPECT_EQ(RadarSplit(), 0);
    Page(s, PAGE_RADAR);
    SetRadarSplit(0.75);
    Current_Multimap_SizeY = 100;
  }
  {
    SCOPED_TRACE("attitude out of range");
    MW::DrawInfo.GyroscopeAvailable = true;
    MW::DrawInfo.AccelerationAvailable = true;
    for (double pitch : {200.0, -200.0, double(NAN), 1e300}) {
      MW::DrawInfo.Pitch = pitch;
      MW::DrawInfo.Roll = pitch;
      MW::DrawInfo.AccelX = 3;
      Page(s, PAGE_TRI, 1, 5);
    }
    MW::DrawInfo.GyroscopeAvailable = false;
    MW::DrawInfo.AccelerationAvailable = false;
    MW::DrawInfo.Pitch = MW::DrawInfo.Roll = MW::DrawInfo.AccelX = 0;
  }
  {
    SCOPED_TRACE("bottom bar stripe 12");
    BottomMode = 12;
    zvtest::Pixels p(240, 320, 100);
    MW::DrawBottomBar(p.surface, PixelRect{0, 0, 240, 320});
    EXPECT_EQ(BottomMode, 12);
  }
  {
    SCOPED_TRACE("no room for a row");
    Reset_Single_DoInits(MDI_DRAWNEAREST);
    Reset_Single_DoInits(MDI_DRAWINFOPAGE);
    Reset_Single_DoInits(MDI_DRAWBOTTOMBAR);
    for (short page : {PAGE_TRAFFIC, PAGE_NEAREST_LANDABLES, PAGE_NEAREST_AIRSPACES, PAGE_THERMALS, PAGE_INFO_1,
                       PAGE_RADAR, PAGE_HSI}) {
      MapSpaceMode = page;
      zvtest::Pixels p(40, 20, 100);
      MW::DrawMapSpace(p.surface, PixelRect{0, 0, 40, 20});
      MW::DrawBottomBar(p.surface, PixelRect{0, 0, 40, 20});
    }
  }
  {
    SCOPED_TRACE("open beyond the list and sub-pages out of range");
    SelectedPage[PAGE_TRAFFIC] = 8;
    SelectedRaw[PAGE_TRAFFIC] = 49;
    ZVevent = 1;
    Page(s, PAGE_TRAFFIC);
    SelectedPage[PAGE_TRAFFIC] = 12;
    Page(s, PAGE_TRAFFIC);
    EXPECT_EQ(SelectedPage[PAGE_TRAFFIC], 0);
    ZVSortedTraffic[0] = -1;
    ZVevent = 1;
    Page(s, PAGE_TRAFFIC);
    SelectedPage[PAGE_NEAREST_AIRSPACES] = 0;
    ZVevent = 1;
    Page(s, PAGE_NEAREST_AIRSPACES);
  }
  {
    SCOPED_TRACE("info page of a group outside the table");
    MapSpaceMode = PAGE_INFO_1;
    ModeIndex = 7;
    zvtest::Pixels p(240, 320, 100);
    MW::DrawMapSpace(p.surface, PixelRect{0, 0, 240, 320});
    ModeIndex = 0;
  }
}

}  // namespace
