/*
 * Draws whole map frames into a small pixel buffer and checks where the glider lands, how the map
 * turns and zooms, and which frames are drawn or skipped. A test writes the fix into GPS_INFO and
 * CALCULATED_INFO under the flight data lock; Render hands them to UpdateInfo, lets
 * RenderMapWindow draw on MW::DrawSurface and copies that into the test's buffer. The glider is
 * then found by its black pixels and compared with one drawn alone at the expected point. Settings
 * such as BgMapColor and DisplayOrientation are globals, so a test sets those it depends on.
 */
#include <gtest/gtest.h>

#include "core/DerivedInfo.h"
#include "core/Units.h"
#include "lib/Clock.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"

namespace {

using MW = MapWindow;

constexpr double kLat = 46.0, kLon = 8.0;

struct RenderTest : zvtest::RenderFixture {
  void SetUp() override {
    RenderFixture::SetUp();
    LockFlightData();
    // Both structures are cleared whole, so that no field set by an earlier test reaches this one.
    GPS_INFO = NMEA_INFO{};
    GPS_INFO.Latitude = kLat;
    GPS_INFO.Longitude = kLon;
    GPS_INFO.TrackBearing = 90;
    GPS_INFO.SatellitesUsed = 8;  // a good fix: no GPS message over the map
    CALCULATED_INFO = DERIVED_INFO{};
    CALCULATED_INFO.Heading = 90;  // no wind
    CALCULATED_INFO.TerrainValid = true;
    UnlockFlightData();
    MW::Initialize();
    MW::zoom.Reset();
  }
  // Moves the aircraft. Heading goes with the track so that no wind drift turns the glider, and
  // the map sees the new fix only at the next UpdateInfo.
  void Fix(double lat, double lon, double track) {
    LockFlightData();
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
    GPS_INFO.TrackBearing = track;
    CALCULATED_INFO.Heading = track;
    UnlockFlightData();
  }
  void Render(zvtest::Pixels& p) {
    // This has to come before the drawing, or the frame would show the preceding fix and zoom.
    MW::UpdateInfo(GPS_INFO, CALCULATED_INFO);
    MW::RenderMapWindow(MW::DrawSurface, MW::MapRect);
    // The copy is made even when RenderMapWindow skips the frame; the buffer then holds what the
    // draw surface kept, which the fast zoom test relies on.
    p.surface.Copy(0, 0, ScreenSizeX, ScreenSizeY, MW::DrawSurface, 0, 0);
  }
  // Where the glider's black centre lies when it is drawn at a point, with
  // the angles of the last frame.
  static void GliderDrawnAt(RasterPoint at, double& x, double& y) {
    // The glider's shape need not be centred on its point. Measuring a lone one in the same way
    // gives the same bias, so the two centres can be compared to 0.01 pixel.
    zvtest::Pixels alone(120, 160);
    MW::DrawAircraft(alone.surface, at);
    int wide, high;
    ASSERT_TRUE(GliderNear(alone, at, x, y, wide, high));
  }
  // The black glider's centre within 15 pixels of a point.
  static bool GliderNear(const zvtest::Pixels& p, RasterPoint at, double& x, double& y, int& wide, int& high) {
    // Averages the positions of the black pixels in a 31 by 31 window cut off at the buffer's
    // edges; around 60,96 it spans x 45 to 75 and y 81 to 111. Anything else black in the window
    // shifts the result. Without a black pixel it returns false and leaves the outputs untouched.
    double sx = 0, sy = 0;
    int n = 0, left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (int j = std::max(0, at.y - 15); j <= std::min(int(p.height()) - 1, at.y + 15); ++j)
      for (int i = std::max(0, at.x - 15); i <= std::min(int(p.width()) - 1, at.x + 15); ++i)
        if (p.at(i, j) == 0) {
          sx += i;
          sy += j;
          ++n;
          left = std::min(left, i);
          right = std::max(right, i);
          top = std::min(top, j);
          bottom = std::max(bottom, j);
        }
    if (n == 0) return false;
    x = sx / n;
    y = sy / n;
    wide = right - left;
    high = bottom - top;
    return true;
  }
};

// A pilot must see the glider turned by the map orientation and the whole north arrow inside the
// top right corner.
TEST_F(RenderTest, NorthUpAndTrackUpTurnTheMapAndTheGlider) {
  struct Case {
    int orientation;
    const char* reference;
    bool wingsAcross;  // the wings lie across the screen
  };
  // Track 90: north up shows the glider flying right, wings up and down;
  // track up shows it nose up.
  for (const Case c : {Case{1, "north-up.png", false}, Case{0, "track-up.png", true}}) {
    DisplayOrientation = c.orientation;
    MW::SetAutoOrientation(true);
    TrackBar = true;
    zvtest::Pixels frame(120, 160);
    Render(frame);
    zvtest::ExpectMatchesReference(frame, c.reference);
    EXPECT_DOUBLE_EQ(MW::DisplayAngle, c.orientation == 1 ? 0 : 90);

    TrackBar = false;  // the heading line would join the glider's pixels
    zvtest::Pixels p(120, 160);
    Render(p);
    const RasterPoint origin{60, 160 - 64};  // 40 % from the bottom
    double x, y;
    int wide, high;
    ASSERT_TRUE(GliderNear(p, origin, x, y, wide, high)) << c.reference;
    double ex, ey;
    GliderDrawnAt(origin, ex, ey);
    EXPECT_NEAR(x, ex, 0.01) << c.reference;
    EXPECT_NEAR(y, ey, 0.01) << c.reference;
    EXPECT_EQ(wide > high, c.wingsAcross) << c.reference << " " << wide << "x" << high;
  }
}

TEST_F(RenderTest, AScriptedFixStreamMovesTheGliderAcrossThePannedMap) {
  MW::zoom.EventSetZoom(0.3);
  MW::UpdateInfo(GPS_INFO, CALCULATED_INFO);
  // UpdateInfo runs before this, so that panning starts from the current fix.
  MW::Event_Pan(1);  // the map stays where the glider started
  RasterPoint last{60, 80};
  for (int step = 1; step <= 6; ++step) {
    const double lat = kLat + step * 0.0005, lon = kLon + step * 0.0008;
    Fix(lat, lon, 45);
    zvtest::Pixels p(120, 160);
    Render(p);
    // Made after Render, so that it matches the pan and scale of the frame just drawn.
    const RasterPoint expected = ScreenProjection().ToRasterPoint(lat, lon);
    double x, y;
    int wide, high;
    ASSERT_TRUE(GliderNear(p, expected, x, y, wide, high)) << "step " << step;
    double ex, ey;
    GliderDrawnAt(expected, ex, ey);
    EXPECT_NEAR(x, ex, 0.01) << "step " << step;
    EXPECT_NEAR(y, ey, 0.01) << "step " << step;
    // Each step goes north and east, which is right and up on the screen, and y shrinks upwards.
    EXPECT_GT(expected.x, last.x);
    EXPECT_LT(expected.y, last.y);
    last = expected;
    if (step == 3) zvtest::ExpectMatchesReference(p, "pan-fix-stream.png");
  }
}

TEST_F(RenderTest, ZoomingInSpreadsTheMap) {
  MW::FillScaleListForEngineeringUnits();
  MW::zoom.EventSetZoom(0.5 / 1.4);
  MW::UpdateInfo(GPS_INFO, CALCULATED_INFO);
  MW::Event_Pan(1);
  Fix(kLat + 0.003, kLon, 0);
  auto offset = [&] {
    zvtest::Pixels p(120, 160);
    Render(p);
    double x = 0, y = 0;
    int wide = 0, high = 0;
    const RasterPoint expected = ScreenProjection().ToRasterPoint(kLat + 0.003, kLon);
    EXPECT_TRUE(GliderNear(p, expected, x, y, wide, high));
    // Rows above the middle of the 160 high frame. The pan holds the map, so this is the drawn
    // length of the 0.003 degrees north.
    return 80 - y;
  };
  const double before = offset();
  const double scaleBefore = MW::zoom.Scale();
  MW::zoom.EventScaleZoom(1);
  // The zoom event is only a request; the new scale can be read after this call.
  MW::UpdateInfo(GPS_INFO, CALCULATED_INFO);
  const double scaleAfter = MW::zoom.Scale();
  ASSERT_LT(scaleAfter, scaleBefore);
  const double after = offset();
  // Drawn lengths go inversely with the scale: half the scale gives twice the offset. The
  // tolerance leaves room for rounding to whole pixels.
  EXPECT_NEAR(after / before, scaleBefore / scaleAfter, 0.15);
}

TEST_F(RenderTest, ABlackBackgroundTurnsTheScreenDark) {
  // The point 5,40 checked below lies well away from the glider, so it shows the background alone.
  BgMapColor = 9;
  zvtest::Pixels p(120, 160);
    Render(p);
  EXPECT_TRUE(BlackScreen);
  EXPECT_EQ(p.at(5, 40), 0);
  BgMapColor = 0;
  Render(p);
  EXPECT_FALSE(BlackScreen);
}

}  // namespace

namespace {

TEST_F(RenderTest, TheParagliderPanoramaLastsTwentySecondsOfFlight) {
  MW::zoom.Reset();
  PGZoomTrigger = true;
  const auto frameAt = [&](double time) {
    LockFlightData();
    GPS_INFO.Time = time;
    UnlockFlightData();
    zvtest::Pixels p(120, 160);
    Render(p);
  };
  // The first frame starts the count at 1000. At 1020 exactly 20 seconds have passed and the
  // panorama still holds; at 1021 it ends and clears its trigger.
  frameAt(1000);
  EXPECT_TRUE(MW::mode.Is(MapWindow::Mode::MODE_PANORAMA));
  EXPECT_NEAR(MW::zoom.RequestedScale() * 1.4, 10, 1e-9);  // the panorama slot
  frameAt(1020);
  EXPECT_TRUE(MW::mode.Is(MapWindow::Mode::MODE_PANORAMA));
  frameAt(1021);
  EXPECT_FALSE(MW::mode.Is(MapWindow::Mode::MODE_PANORAMA));
  EXPECT_FALSE(PGZoomTrigger);
  EXPECT_NEAR(MW::zoom.RequestedScale(), 2.5, 1e-9);
}

}  // namespace

namespace {

TEST_F(RenderTest, AFastZoomDrawsOneQuickFrameAndSkipsTheBurstAfterIt) {
  // A clock moved by hand lets the test cross the 180 ms debounce without waiting.
  zv::ManualClock clock;
  zv::SetClockSource(&clock);
  debounceTimeout = 180;
  BgMapColor = 9;  // a frame that draws turns the map black
  MW::zoom.BigZoom(true);
  // Cleared first, so that the true expected below can only come from the quick frame.
  MW::MapDirty = false;
  zvtest::Pixels quick(120, 160);
  Render(quick);
  EXPECT_EQ(quick.at(5, 40), 0);
  EXPECT_FALSE(MW::zoom.BigZoom());
  EXPECT_TRUE(MW::MapDirty) << "a full frame follows the quick one";

  // Within the debounce nothing is drawn.
  BgMapColor = 0;
  clock.AdvanceMS(100);
  // Filled with 77, neither black nor white, so the 0 read below must have come from the draw
  // surface.
  zvtest::Pixels skipped(120, 160, 77);
  Render(skipped);
  EXPECT_EQ(skipped.at(5, 40), 0) << "the draw surface kept the quick frame";
  EXPECT_TRUE(FastZoom);

  // Now 200 ms after the quick frame, past the 180, so the full frame is drawn in white.
  clock.AdvanceMS(100);
  zvtest::Pixels full(120, 160);
  Render(full);
  EXPECT_EQ(full.at(5, 40), 255);
  EXPECT_FALSE(FastZoom);
  // The clock is a local object, so it must be detached before the test returns.
  zv::SetClockSource(nullptr);
}

TEST_F(RenderTest, TheOriginMovesAgainstTheTrackAndBesideTheTargetDialog) {
  const PixelRect rc{0, 0, 320, 480};
  RasterPoint o;
  DisplayOrientation = 5;
  MW::DrawInfo.TrackBearing = 90;
  MW::CalculateOrigin(rc, &o);
  EXPECT_EQ(o, (RasterPoint{160 - 50, 240}));  // portrait: moved against the track
  ScreenLandscape = true;
  MW::DrawInfo.TrackBearing = 0;
  MW::CalculateOrigin(PixelRect{0, 0, 480, 320}, &o);
  // Track 0 points up the screen, so the origin moves 50 pixels down from the middle at 240,160
  // and leaves more map ahead.
  EXPECT_EQ(o, (RasterPoint{240, 160 + 50}));
  ScreenLandscape = false;

  // Target pan: the middle of what the dialog leaves free.
  MW::targetPanSize = 200;
  MW::mode._mode = MapWindow::Mode::MODE_FLY_CRUISE | MapWindow::Mode::MODE_SPECIAL_TARGET_PAN;
  MW::CalculateOrigin(rc, &o);
  // The dialog takes the top 200 of 480 rows, so the middle of the rest is 200 + 280 / 2 = 340.
  EXPECT_EQ(o, (RasterPoint{160, 340}));
  EXPECT_TRUE(MW::GliderCenter);
  MW::targetPanSize = 0;
}

}  // namespace
