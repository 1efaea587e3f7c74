// The welcome page, a page out of range, and the inputs that must not make
// any page, the bottom bar or the overlay fail.
#include "draw/PagesRenderSupport.h"

using namespace pagesrender;

namespace {

// The welcome page's lines on the e-paper sizes, a four-core processor's
// line the longest: the pilot must read each whole, none cut at the
// screen's right edge (a long line goes on below).
TEST_F(PagesRender, WelcomeLinesStayOnTheScreen) {
  // HaveSystemInfo is set by hand so that the page prints the values given here instead of asking
  // the machine that runs the test.
  const unsigned short savedHave = HaveSystemInfo;
  HaveSystemInfo = 1;
  SystemInfo.ncpus = 4;
  SystemInfo.mhz = "1992.000";
  SystemInfo.bogomips = "3984.00";
  for (const Size& s : {Size{600, 800}, Size{1072, 1448}, Size{800, 600}}) {
    Screen(s);
    zvtest::Pixels p(unsigned(s.w), unsigned(s.h), 0);
    MW::DrawWelcomeZeva(p.surface, PixelRect{0, 0, s.w, s.h});
    // edge counts the ink in the last three columns, x 597 to 599 on a 600 wide screen. ink counts
    // it everywhere, since a blank page would pass the edge check too.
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
  // Page is called without a group, so SetModeType is left out and 25 goes straight into
  // MapSpaceMode.
  auto p = Page(s, 25);
  zvtest::ExpectMatchesReference(*p, "page-mapspacemode25-240x320.png");
}

// Inputs no page may fail on.
TEST_F(PagesRender, BadInputsCauseNoFault) {
  // Many blocks expect nothing beyond the draw returning. They share the globals, so a block puts
  // back the values that later ones build on.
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
    // Both scales start just inside an end of the range, 0.12 above 0.1 and 24 below 25, so that
    // one step must stop exactly on the end.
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
    // The first draw shows the targets, then the list is emptied before the tap, so the tap falls
    // on a picture whose targets no longer exist.
    for (FLARM_TRAFFIC& t : MW::DrawInfo.FLARM_Traffic) t = FLARM_TRAFFIC{};
    PostSideviewEvent(11, RasterPoint{120, 100});
    Page(s, PAGE_RADAR);
    Traffic(MW::DrawInfo);
  }
  {
    SCOPED_TRACE("split steps");
    SetRadarSplit(0.75);
    // Event 3 raises the split from 0.75 to 1, and three events 2 bring it down to 0. ZVevent is
    // set again before each of these draws.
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
    // NaN fails every ordered comparison, so a clamp made of plain < and > lets it through, and
    // 1e300 is too large to convert to an int.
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
    // Row 49 of sub-page 8 is opened first; sub-page 12 must then fall back to 0.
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
    // ModeIndex is written directly, without SetModeType, to reach the draw with a group outside
    // the table.
    ModeIndex = 7;
    zvtest::Pixels p(240, 320, 100);
    MW::DrawMapSpace(p.surface, PixelRect{0, 0, 240, 320});
    ModeIndex = 0;
  }
}

}  // namespace
