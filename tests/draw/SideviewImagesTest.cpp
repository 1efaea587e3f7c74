// Reference images of the four side-view pages, and the visual-glide boxes
// drawn over the terrain and under the overlay.
#include "draw/SideviewSupport.h"

using namespace sideview;

namespace {

// ---- reference images of the four pages

struct PageImages : PageTest {
  void SetUp() override {
    PageTest::SetUp();
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
    FreeType::Initialise();
    Font::Initialise();
    TextCache::Flush();
  }
  void TearDown() override {
    WayPointList.clear();
    WayPointCalc.clear();
    SortedNumber = 0;
    DeInitZVFonts();
    TextCache::Flush();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    PageTest::TearDown();
  }
  // n glide candidates in their sort order, named the prefix and their
  // number, each given its values.
  template <class Values>
  void Candidates(int n, const std::string& prefix, Values values) {
    WayPointList.assign(n, WAYPOINT{});
    WayPointCalc.assign(n, WAYPOINT_CALCULATED{});
    for (int i = 0; i < n; ++i) {
      snprintf(WayPointList[i].Name, sizeof WayPointList[i].Name, "%s%d", prefix.c_str(), i);
      values(i, WayPointCalc[i]);
      SortedTurnpointIndex[i] = i;
    }
    SortedNumber = n;
  }
  void Screen(int w, int h) {
    InitZVScreen(w, h, 0);
    InitZVFonts();
    ZVObjects_Create();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
    BottomSize = 0;
  }
  void Shoot(int w, int h, int page, int sizeY, const std::string& name) {
    Screen(w, h);
    for (int t = 2; t <= 5; ++t) Multimap_SizeY[t] = sizeY;
    Current_Multimap_SizeY = -1;
    SetSideviewPage(page);
    MapSpaceMode = short(SV_MODE_TRACK + page);
    DrawBottom = false;  // no bottom-bar mode in the scale's texts
    DoInit[MDI_DRAWMAPSCALE] = true;  // the scale's layout follows this screen's fonts
    zvtest::Pixels p{unsigned(w), unsigned(h)};
    MW::ForgetKeptClear();  // a new frame
    MW::ZVDrawMultimap_Asp(p.surface, PixelRect{0, 0, w, h});
    zvtest::ExpectMatchesReference(p, name);
  }
  // The visual-glide page at its 600x800 layout.
  void VisualGlidePage() {
    Multimap_SizeY[5] = 30;
    SetSideviewPage(3);
    MapSpaceMode = SV_MODE_VISUALGLIDE;
  }
  // No pixel of any visual-glide box differs between the two 600x800 frames.
  static void ExpectBoxesAlike(const zvtest::Pixels& page, const zvtest::Pixels& both) {
    for (int slot = 0; slot < 10; ++slot) {
      if (Sideview_VGWpt[slot] < 0) continue;
      const PixelRect& box = Sideview_VGBox[slot];
      int differing = 0;
      for (int y = std::max(0, box.top); y < std::min(800, box.bottom); ++y)
        for (int x = std::max(0, box.left); x < std::min(600, box.right); ++x)
          differing += page.at(x, y) != both.at(x, y);
      EXPECT_EQ(differing, 0) << "slot " << slot;
    }
  }
};

// A pilot must see the profile with white distance numbers on the sea band, altitude numbers (the top
// one with its unit) at the left and the whole north arrow; airspace names and the labels over the
// ground outlined, the target's safety label above the distance unit; the visual-glide boxes right of
// the overlay's left column, each white with its black name and values, the one the terrain hides in a
// dashed frame.
TEST_F(PageImages, TheFourPages) {
  if (!LoadTile()) GTEST_SKIP() << "shared data absent: terrain/N00E010.hgt";
  LoadOpenAir("AC D\nAN CIRCLE\nAL 1000m\nAH 2500m\nV X=00:30:00 N 010:30:00 E\nDC 2.7\n"
              "AC C\nAN WIDE\nAL 2000m\nAH 2800m\nDP 00:00:00 N 010:00:00 E\nDP 01:00:00 N 010:00:00 E\n"
              "DP 01:00:00 N 011:00:00 E\nDP 00:00:00 N 011:00:00 E\n");
  Candidates(3, "Field ", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 4000.0 + 3000 * i;
    c.Bearing = 70.0 + 20 * i;
    c.AltArriv[0] = 300.0 - 250 * i;
    c.GR = 20;
  });
  Shoot(600, 800, 0, 50, "sideview-track-600x800.png");
  Shoot(800, 480, 0, 30, "sideview-track-800x480.png");
  Shoot(600, 800, 1, 0, "sideview-target-600x800.png");
  Shoot(600, 800, 2, 50, "sideview-airspace-600x800.png");
  NearestDataReady = true;
  PostSideviewEvent(9, RasterPoint{0, 0});
  Shoot(600, 800, 3, 30, "sideview-visualglide-600x800.png");
  Shoot(600, 800, 0, 100, "sideview-track-topview100-600x800.png");
  Shoot(800, 480, 2, 70, "sideview-airspace-800x480.png");
  NearestDataReady = true;
  PostSideviewEvent(9, RasterPoint{0, 0});
  Shoot(800, 480, 3, 0, "sideview-visualglide-800x480.png");
  // Towards a landable target 25 km away (home as the target).
  const int savedMode = OvertargetMode, savedHome = HomeWaypoint;
  OvertargetMode = 5;
  HomeWaypoint = 1;
  WayPointList[1].Latitude = 0.55;
  WayPointList[1].Longitude = 10.52;
  WayPointList[1].Altitude = 300;
  WayPointCalc[1].IsLandable = true;
  Shoot(600, 800, 1, 30, "sideview-target-landable-600x800.png");
  Shoot(800, 480, 1, 50, "sideview-target-landable-800x480.png");
  OvertargetMode = savedMode;
  HomeWaypoint = savedHome;
}

// The track page and the nearest-airspace page at 600x800, flying at 1500 m
// without terrain: the range reaches down to sea level, so the distance
// labels are white on the black sea band, and the altitude grid carries
// labels at the left edge (text, not only the grid lines).
TEST_F(PageImages, BothGridsAreLabelledOverTheSeaBand) {
  for (int page : {0, 2}) {
    Screen(600, 800);
    for (int t = 2; t <= 5; ++t) Multimap_SizeY[t] = 50;
    Current_Multimap_SizeY = -1;
    SetSideviewPage(page);
    MapSpaceMode = short(SV_MODE_TRACK + page);
    DrawBottom = false;
    zvtest::Pixels p{600, 800};
    MW::ZVDrawMultimap_Asp(p.surface, PixelRect{0, 0, 600, 800});
    const int band = 800 - 10 * ScreenScale::screen_scale_int / 1024;
    int whiteOnBand = 0;
    for (int y = band; y < 800; ++y)
      for (int x = 0; x < 600; ++x) whiteOnBand += p.at(x, y) > 128;
    EXPECT_GT(whiteOnBand, 20) << "page " << page << ": distance labels on the band";
    // Rows of the profile's left strip that hold a few dark pixels but are
    // no grid line: the altitude labels' glyphs.
    int textRows = 0;
    for (int y = 410; y < band; ++y) {
      int dark = 0;
      for (int x = 0; x < 40; ++x) dark += p.at(x, y) < 128;
      textRows += dark >= 3 && dark < 36;
    }
    EXPECT_GT(textRows, 5) << "page " << page << ": altitude labels";
  }
}

// A box above the line is told by the glide over the terrain to it,
// whatever the waypoint's own reachable flag says: a point the ridge hides
// has a dashed frame, the others a solid one, and every box is white inside
// (a grey fill would dither to dots under its black name on e-paper).
TEST_F(PageImages, VisualGlideBoxesAreDashedWhereTheTerrainHidesThePoint) {
  if (!LoadTile()) GTEST_SKIP() << "shared data absent: terrain/N00E010.hgt";
  Screen(800, 480);
  // Glide 1 in 10: sink 0.0025 V^2 + 1 for 400 kg.
  double polar[3], weights[3];
  std::copy(std::begin(POLAR), std::end(POLAR), polar);
  std::copy(std::begin(WEIGHTS), std::end(WEIGHTS), weights);
  const double ballast = BALLAST, bugs = BUGS;
  POLAR[0] = -0.05, POLAR[1] = 0, POLAR[2] = -0.05;
  WEIGHTS[0] = 330, WEIGHTS[1] = 70, WEIGHTS[2] = 0;
  BALLAST = 0, BUGS = 1;
  GlidePolar::SetBallast();
  // North of 0.5 N 10.5 E a ridge of 746 m stands about a kilometre on.
  MW::DrawInfo.Latitude = 0.5;
  MW::DrawInfo.Longitude = 10.5;
  MW::DrawInfo.TrackBearing = 0;
  const double arrival[3] = {300, 30, -200};
  Candidates(3, "W", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 5000.0 + 100 * i;
    c.Bearing = 358.0 + 2 * i;
    c.AltArriv[0] = arrival[i];
    c.GR = 20;
  });
  Multimap_SizeY[5] = 70;  // one row: only the name, centred
  SetSideviewPage(3);
  MapSpaceMode = SV_MODE_VISUALGLIDE;
  struct Case {
    double navAltitude;
    bool flag;  // the waypoint's own flag, contrary to the terrain
    bool aboveDashed;  // the box of 300 m: the low one (30 m) and the one below the line never are
  } cases[] = {{900, true, true}, {5000, false, false}};
  for (const Case& c : cases) {
    MW::DerivedDrawInfo.NavAltitude = c.navAltitude;
    for (WAYPOINT& w : WayPointList) w.Reachable = c.flag;
    NearestDataReady = true;
    zvtest::Pixels p(800, 480);
    MW::ZVDrawMultimap_Asp(p.surface, PixelRect{0, 0, 800, 480});
    ASSERT_EQ(Sideview_VGBox_Number, 3) << c.navAltitude;
    for (int slot = 0; slot < 3; ++slot) {
      const int wp = Sideview_VGWpt[slot];
      ASSERT_GE(wp, 0);
      const PixelRect& box = Sideview_VGBox[slot];
      // The frame's left side, and the inside right of it.
      int light = 0;
      for (int y = box.top + 1; y < box.bottom - 2; ++y) light += p.at(box.left, y) > 128;
      EXPECT_EQ(light > 0, wp == 0 && c.aboveDashed) << c.navAltitude << " W" << wp << ": " << light;
      const int inside = box.left + int(ZVPen_Black_N1.width) + 1;
      for (int y = box.top + 2; y < box.bottom - 3; ++y)
        ASSERT_EQ(p.at(inside, y), 255) << c.navAltitude << " W" << wp << " row " << y;
    }
  }
  std::copy(std::begin(polar), std::end(polar), POLAR);
  std::copy(std::begin(weights), std::end(weights), WEIGHTS);
  BALLAST = ballast, BUGS = bugs;
  GlidePolar::SetBallast();
}

// The visual-glide page with the overlay's values on it, at 600x800: the
// overlay drawn over the page (as the page pass does) changes no pixel of
// any box, the leftmost one too.
TEST_F(PageImages, TheOverlayLeavesTheVisualGlideBoxesClear) {
  Screen(600, 800);
  Candidates(5, "W", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 3000.0 + 1000 * i;
    c.Bearing = 40.0 + 25 * i;  // the track is 90: left to right
    c.AltArriv[0] = 250.0 - 100 * i;
    c.GR = 20;
  });
  const bool savedText = Multimap_Flags_Overlays_Text[5];
  Multimap_Flags_Overlays_Text[5] = true;
  const short savedLeft[3] = {Overlay_LeftTop, Overlay_LeftMid, Overlay_LeftBottom};
  Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = 1;
  VisualGlidePage();
  const PixelRect rc{0, 0, 600, 800};
  NearestDataReady = true;
  zvtest::Pixels page(600, 800);
  MW::ZVDrawMultimap_Asp(page.surface, rc);
  zvtest::Pixels both(600, 800);
  std::copy(page.px.begin(), page.px.end(), both.px.begin());
  DoInit[MDI_DRAWZEVLOOK] = true;
  MW::DrawZevlook(both.surface, rc);
  ASSERT_GE(Sideview_VGBox_Number, 2);
  ExpectBoxesAlike(page, both);
  Multimap_Flags_Overlays_Text[5] = savedText;
  Overlay_LeftTop = savedLeft[0], Overlay_LeftMid = savedLeft[1], Overlay_LeftBottom = savedLeft[2];
}

// From the second frame on the boxes keep below what the overlay wrote in
// the frame before, its right column too, and use the page's whole width.
TEST_F(PageImages, TheVisualGlideBoxesKeepBelowTheOverlay) {
  Screen(600, 800);
  Candidates(5, "Niederaussem Kraftwerk ", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 3000.0 + 1000 * i;
    c.Bearing = 70.0 + 10 * i;
    c.AltArriv[0] = 600.0 - 100 * i;  // high: the upper half's top
    c.GR = 20;
  });
  const bool savedText = Multimap_Flags_Overlays_Text[5];
  Multimap_Flags_Overlays_Text[5] = true;
  const short saved[6] = {Overlay_LeftTop, Overlay_LeftMid, Overlay_LeftBottom,
                          Overlay_RightTop, Overlay_RightMid, Overlay_RightBottom};
  Overlay_LeftTop = Overlay_LeftMid = Overlay_LeftBottom = 1;
  Overlay_RightTop = Overlay_RightMid = Overlay_RightBottom = 1;
  VisualGlidePage();
  const PixelRect rc{0, 0, 600, 800};
  DoInit[MDI_DRAWZEVLOOK] = true;
  zvtest::Pixels page(600, 800), both(600, 800);
  for (int frame = 0; frame < 2; ++frame) {
    // As the page pass does: where the overlay will write, the page, the overlay.
    MW::ForgetKeptClear();
    MW::KeepZevlookClear(page.surface, rc);
    NearestDataReady = true;
    MW::ZVDrawMultimap_Asp(page.surface, rc);
    std::copy(page.px.begin(), page.px.end(), both.px.begin());
    MW::DrawZevlook(both.surface, rc);
  }
  EXPECT_GE(Sideview_VGBox_Number, 4);  // the whole width: four boxes
  ExpectBoxesAlike(page, both);
  Multimap_Flags_Overlays_Text[5] = savedText;
  Overlay_LeftTop = saved[0], Overlay_LeftMid = saved[1], Overlay_LeftBottom = saved[2];
  Overlay_RightTop = saved[3], Overlay_RightMid = saved[4], Overlay_RightBottom = saved[5];
  MW::ResetLabelDeclutter();
}

TEST_F(PageImages, ATapOnAVisualGlideBoxQueuesItsDetails) {
  Screen(600, 800);
  Candidates(3, "W", [&](int i, WAYPOINT_CALCULATED& c) {
    c.Distance = 3000.0 + 1000 * i;
    c.Bearing = 80.0 + 10 * i;
    c.AltArriv[0] = 200.0 - 200 * i;
  });
  NearestDataReady = true;
  Multimap_SizeY[5] = 30;
  SetSideviewPage(3);
  MapSpaceMode = SV_MODE_VISUALGLIDE;
  // Without the overlay's values the whole width holds three boxes.
  const bool savedText = Multimap_Flags_Overlays_Text[5];
  Multimap_Flags_Overlays_Text[5] = false;
  zvtest::Pixels p(600, 800);
  const PixelRect rc{0, 0, 600, 800};
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  Multimap_Flags_Overlays_Text[5] = savedText;
  ASSERT_EQ(Sideview_VGBox_Number, 3);
  int slot = -1;
  for (int i = 0; i < 10 && slot < 0; ++i)
    if (Sideview_VGWpt[i] == 2) slot = i;
  ASSERT_GE(slot, 0);
  const PixelRect box = Sideview_VGBox[slot];
  SelectedWaypoint = -1;
  PostSideviewEvent(11, RasterPoint{(box.left + box.right) / 2, (box.top + box.bottom) / 2});
  MW::ZVDrawMultimap_Asp(p.surface, rc);
  InputEvents::DoQueuedEvents();
  EXPECT_EQ(SelectedWaypoint, 2);
}

}  // namespace
