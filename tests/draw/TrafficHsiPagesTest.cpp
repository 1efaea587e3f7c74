// The traffic radar, the HSI and the turn rate pages: what the pilot reads
// on them at each size.
#include "draw/PagesRenderSupport.h"

using namespace pagesrender;

namespace {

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


}  // namespace
