// A frame's screen positions: the map centre on the thermal or the aircraft,
// the visible bounds at every rotation, the drifted thermal sources, the
// footprints and the waypoints' visibility.
#include <gtest/gtest.h>

#include <vector>

#include "core/Settings.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"
#include "draw/TopologyTestSupport.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

using MW = MapWindow;
constexpr double kLat = 46.0, kLon = 8.0;

// The saved copies are member initialisers, so they are taken when the fixture is constructed,
// before SetUp overwrites the settings, and TearDown puts them back for the next test.
struct ScreenPositions : zvtest::MapFixture {
  int savedLocator = EnableThermalLocator;
  int savedTrail = TrailActive;
  bool savedAAT = AATEnabled;
  void SetUp() override {
    MapFixture::SetUp();
    EnableThermalLocator = 2;
    TrailActive = 0;
    AATEnabled = false;
    MW::GliderCenter = true;
    MW::DrawInfo.Latitude = kLat;
    MW::DrawInfo.Longitude = kLon;
  }
  void TearDown() override {
    EnableThermalLocator = savedLocator;
    TrailActive = savedTrail;
    AATEnabled = savedAAT;
    MW::GliderCenter = false;
    MapFixture::TearDown();
  }
  // A frame at 2 km per reference width on a 120 x 160 map.
  ScreenProjection Frame(RasterPoint* aircraft) {
    const PixelRect rc{0, 0, 120, 160};
    // The view starts from the current pan position, so a centre set before the call goes into the
    // frame, and a test can read back afterwards whether the frame moved it.
    zvtest::SetMapView(MW::PanLatitude, MW::PanLongitude, 0, 2, rc);
    return MW::CalculateScreenPositions(RasterPoint{60, 80}, rc, aircraft);
  }
  // Places the thermal estimate at a bearing and distance from the aircraft's position. It also
  // switches circling on, so a case that needs it off must write Circling after this call.
  static void Estimate(double bearing, double distance) {
    DERIVED_INFO& d = MW::DerivedDrawInfo;
    d.Circling = true;
    d.ThermalEstimate_R = 50;
    FindLatitudeLongitude(kLat, kLon, bearing, distance, &d.ThermalEstimate_Latitude,
                          &d.ThermalEstimate_Longitude);
  }
};

TEST_F(ScreenPositions, CirclingCentresOnTheThermalUntilTheAircraftDriftsAway) {
  struct Case {
    const char* what;
    double distance;
    int locator;
    bool circling, onThermal;
  } cases[] = {
      {"estimate 100 m away", 100, 2, true, true},
      {"a third of the width away", 20000, 2, true, false},
      {"locator not set to centre", 100, 1, true, false},
      {"not circling", 100, 2, false, false},
  };
  for (const Case& c : cases) {
    Estimate(90, c.distance);
    EnableThermalLocator = c.locator;
    MW::DerivedDrawInfo.Circling = c.circling;
    RasterPoint aircraft;
    Frame(&aircraft);
    const DERIVED_INFO& d = MW::DerivedDrawInfo;
    // Exact equality on doubles: the centre must be one of the two positions taken over unchanged.
    EXPECT_EQ(MW::PanLatitude, c.onThermal ? d.ThermalEstimate_Latitude : kLat) << c.what;
    EXPECT_EQ(MW::PanLongitude, c.onThermal ? d.ThermalEstimate_Longitude : kLon) << c.what;
  }
  // Panning: the centre stays where the pilot put it.
  MW::mode._mode |= MW::Mode::MODE_SPECIAL_PAN;
  MW::PanLatitude = 47;
  MW::PanLongitude = 9;
  // The last case left the locator at 2 and this call turns circling on again, which are the
  // conditions of the first case. Only the pan mode now keeps the centre from moving to the
  // thermal.
  Estimate(90, 100);
  RasterPoint aircraft;
  Frame(&aircraft);
  EXPECT_EQ(MW::PanLatitude, 47);
  EXPECT_EQ(MW::PanLongitude, 9);
}

TEST_F(ScreenPositions, RotatedBoundsHoldEveryCorner) {
  const PixelRect rc{0, 0, 600, 800};
  for (const RasterPoint origin : {RasterPoint{300, 400}, RasterPoint{300, 600}, RasterPoint{50, 700}}) {
    for (int angle = 0; angle < 360; angle += 3) {
      zvtest::SetMapView(kLat, kLon, angle, 5, rc);
      // The projection takes no arguments, so the view and the origin have to be set before it is
      // built.
      MW::Orig_Screen = origin;
      const ScreenProjection projection;
      const rectObj box = MW::CalculateScreenBounds(1, rc, projection);
      for (const RasterPoint corner : {RasterPoint{rc.left, rc.top}, RasterPoint{rc.right, rc.top},
                                       RasterPoint{rc.right, rc.bottom}, RasterPoint{rc.left, rc.bottom}}) {
        double lon = 0, lat = 0;
        projection.Screen2LonLat(corner, lon, lat);
        // The limits are inclusive because a corner may itself be the extreme point of the box, as
        // when the map is not rotated.
        EXPECT_TRUE(lon >= box.minx && lon <= box.maxx && lat >= box.miny && lat <= box.maxy)
            << "angle " << angle << " origin " << origin.x << "," << origin.y << " corner " << corner.x << ","
            << corner.y;
      }
    }
  }
}

TEST_F(ScreenPositions, ThermalSourcesDriftDownwindToOurHeight) {
  DERIVED_INFO& d = MW::DerivedDrawInfo;
  // In the first case a climb from ground 0 to 1000 m at 2 m/s takes 500 s.
  d.NavAltitude = 1000;
  d.WindSpeed = 1;
  d.WindBearing = 270;  // from the west
  struct Case {
    const char* what;
    double lift, ground, bearing, distance;
    bool visible;
  } cases[] = {
      {"below us, 500 m east after drifting", 2, 0, 0, 0, true},
      {"no lift", 0, 0, 0, 0, false},
      {"ground above us", 2, 1200, 0, 0, false},
      {"far off the screen", 2, 0, 0, 50000, false},
  };
  // Empties every slot first, so that only the sources of the cases below can be shown.
  for (int i = 0; i < MAX_THERMAL_SOURCES; ++i) d.ThermalSources[i] = THERMAL_SOURCE_INFO{};
  int i = 0;
  for (const Case& c : cases) {
    THERMAL_SOURCE_INFO& s = d.ThermalSources[i++];
    s.LiftRate = c.lift;
    s.GroundHeight = c.ground;
    FindLatitudeLongitude(kLat, kLon, c.bearing, c.distance, &s.Latitude, &s.Longitude);
    // Starts out visible, so an expected false proves that the frame cleared the flag.
    s.Visible = true;
  }
  RasterPoint aircraft;
  const ScreenProjection projection = Frame(&aircraft);
  i = 0;
  for (const Case& c : cases) EXPECT_EQ(d.ThermalSources[i++].Visible, c.visible) << c.what;
  // 1 m/s for 500 s of climb: 500 m downwind, east.
  double lat = 0, lon = 0;
  FindLatitudeLongitude(kLat, kLon, 90, 500, &lat, &lon);
  const RasterPoint expected = projection.ToRasterPoint(lat, lon);
  EXPECT_EQ(d.ThermalSources[0].Screen, expected);
  // Undrifted, the source would sit on the aircraft's own pixel. The margin makes sure the drift
  // is large enough on screen for the comparison above to notice it.
  EXPECT_GT(expected.x, aircraft.x + 5);
}

TEST_F(ScreenPositions, FootprintsAndWaypointVisibility) {
  DERIVED_INFO& d = MW::DerivedDrawInfo;
  for (int i = 0; i <= NUMTERRAINSWEEPS; ++i) {
    // Each point lies 0.001 degrees further east, so index 40 is expected at kLon + 0.04 and index
    // 0 on the aircraft.
    d.GlideFootPrint[i] = pointObj{kLon + 0.001 * i, kLat, 0};
    d.GlideFootPrint2[i] = pointObj{kLon, kLat, 0};
  }
  d.GlideFootPrint_valid = true;
  d.GlideFootPrint2_valid = false;
  // A marker off the map: projecting the second footprint, whose points all lie at the aircraft,
  // would overwrite it with a different pixel.
  MW::Groundline2[3] = RasterPoint{-7, -7};

  // Only EXPECT checks stand between this copy and the restore at the end, since a failing ASSERT
  // would return early and leave the test's list in place.
  const std::vector<WAYPOINT> saved = WayPointList;
  WayPointList.assign(3, WAYPOINT{});
  WayPointList[0].Latitude = kLat;
  WayPointList[0].Longitude = kLon;
  // One degree of latitude is about 111 km, far beyond this map.
  WayPointList[1].Latitude = kLat + 1;
  WayPointList[1].Longitude = kLon;
  WayPointList[2].Visible = true;  // at 0, 0: far away
  RasterPoint aircraft;
  const ScreenProjection projection = Frame(&aircraft);
  EXPECT_EQ(MW::Groundline[0], aircraft);
  EXPECT_EQ(MW::Groundline[40], projection.ToRasterPoint(kLat, kLon + 0.04));
  EXPECT_EQ(MW::Groundline2[3], (RasterPoint{-7, -7}));  // invalid: left as it was
  EXPECT_TRUE(WayPointList[0].Visible);
  EXPECT_FALSE(WayPointList[1].Visible);
  EXPECT_FALSE(WayPointList[2].Visible);
  WayPointList = saved;
}

}  // namespace
