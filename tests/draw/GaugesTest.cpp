// The vario bar, the heading arc, the target view, the welcome page, the
// splash picture and the translucent airspace fill.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/AirspaceRenderer.h"
#include "draw/Gauges.h"
#include "draw/LayersTestSupport.h"
#include "draw/MapSpaceMode.h"
#include "draw/TopologyTestSupport.h"
#include "draw/ZVTraffic.h"
#include "lib/ZipFile.h"
#include "navdb/airspace/AirspaceManager.h"
#include "ui/SetModeType.h"

namespace {

using MW = MapWindow;

// ---- vario bar

TEST(VarioBar, BricksAndMacCreadyMark) {
  // The sign is dropped, so sink lights as many bricks as the same climb. The first brick needs
  // 0.05, the second is lit by 0.25, and 7.0 or more gives the full 16. A value of -2.4 lights 9.
  for (const auto& [v, lit] : {std::pair{0.0, 0}, {0.04, 0}, {0.05, 1}, {0.25, 2}, {6.99, 15}, {7.0, 16},
                               {9.0, 16}, {-0.05, 1}, {-0.049, 0}, {-7.0, 16}, {-2.4, 9}})
    EXPECT_EQ(VarioBricksLit(v), lit) << v;
  // The mark's brick uses the same end steps as the lit bricks: nothing below 0.05 and a cap at 16
  // from 7.0 up. A setting of 1.0 falls on brick 5.
  for (const auto& [mc, brick] : {std::pair{0.0, 0}, {0.05, 1}, {1.0, 5}, {6.99, 15}, {7.0, 16}, {8.0, 16}})
    EXPECT_EQ(VarioMcBrick(mc), brick) << mc;
}

// The member initialisers copy the globals when the fixture is constructed, before SetUp
// overwrites them, so TearDown puts back what the previous test left.
struct VarioBarTest : zvtest::MapFixture {
  int savedVal = ZVVarioVal, savedBar = ZVVarioBar, savedSize = ZVVarioSize;
  double savedMC = MACCREADY;
  void SetUp() override {
    MapFixture::SetUp();
    ZVVarioBar = 1;
    ZVVarioSize = 16;
    ZVVarioVal = 0;
    MACCREADY = 1.5;
  }
  void TearDown() override {
    ZVVarioVal = savedVal;
    ZVVarioBar = savedBar;
    ZVVarioSize = savedSize;
    MACCREADY = savedMC;
    MapFixture::TearDown();
  }
};

TEST_F(VarioBarTest, ValueByModeAndSetting) {
  NMEA_INFO& info = MW::DrawInfo;
  DERIVED_INFO& d = MW::DerivedDrawInfo;
  info.VarioAvailable = true;
  // The three sources get different values, 2.0, 1.0 and 2.6, so each result below tells which one
  // was read.
  info.Vario = 2.0;
  d.Vario = 1.0;
  d.NettoVario = 2.6;
  double mark = -1;
  EXPECT_DOUBLE_EQ(VarioBarValue(mark), 2.0);  // the instrument's
  EXPECT_DOUBLE_EQ(mark, 1.5);
  // Without an instrument the calculated vario is the fallback, hence 1.0 in place of 2.0.
  info.VarioAvailable = false;
  EXPECT_DOUBLE_EQ(VarioBarValue(mark), 1.0);
  ZVVarioVal = 1;
  EXPECT_DOUBLE_EQ(VarioBarValue(mark), 2.6);
  // In netto mode the mark is shifted by the difference between vario and netto, 1.0 - 2.6 + 1.5 =
  // -0.1. In vario mode it was MacCready itself.
  EXPECT_DOUBLE_EQ(mark, 1.0 - 2.6 + 1.5);
  // Circling: the vario, whatever the setting.
  MW::mode._mode = MW::Mode::MODE_FLY_CIRCLING;
  EXPECT_DOUBLE_EQ(VarioBarValue(mark), 1.0);
  // Circling overrides the setting, so cruise has to be back before ZVVarioVal = 2 can have an
  // effect.
  MW::mode._mode = MW::Mode::MODE_FLY_CRUISE;
  // Speed to fly: 25 m/s too fast fills the upper half, 10 m/s gives 3.
  ZVVarioVal = 2;
  // The value follows airspeed less VOpt: 20 - 30 = -10 m/s gives about -3, or 0.3 for each m/s.
  // At that rate 55 - 30 = 25 m/s would give 7.5, so the expected 6.00006 is a cap, and 5 - 30 =
  // -25 shows the same cap below zero.
  d.VOpt = 30;
  d.IndicatedAirspeedEstimated = 55;
  EXPECT_DOUBLE_EQ(VarioBarValue(mark), 6.00006);
  // Speed to fly has no MacCready mark, so the 1.5 set in SetUp must not appear here.
  EXPECT_EQ(mark, 0);
  EXPECT_EQ(VarioBricksLit(6.00006), 15);
  d.IndicatedAirspeedEstimated = 20;
  EXPECT_NEAR(VarioBarValue(mark), -3.0, 1e-3);
  d.IndicatedAirspeedEstimated = 5;
  EXPECT_DOUBLE_EQ(VarioBarValue(mark), -6.00006);
}

// The four calls get identical input, so any difference between frames comes from state that
// ZVDrawVario keeps from call to call. Frames 0 and 2 must match and frame 3 must differ, which
// fixes the change to the climb at the fourth call.
TEST_F(VarioBarTest, StartsWithAllBricksThenShowsTheClimb) {
  zvtest::BitmapsLoaded bitmaps;
  MW::DerivedDrawInfo.Vario = 2.2;
  auto frame = [&](zvtest::Pixels& p) { MW::ZVDrawVario(p.surface, MW::DrawRect); };
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 4; ++i) {
    zvtest::Pixels p(120, 160, 200);
    frame(p);
    // The pixels are copied out because each canvas lives for one pass of the loop, while the
    // comparisons run after it.
    frames.push_back(p.px);
    if (i == 3) zvtest::ExpectMatchesReference(p, "vario_bar.png");
  }
  EXPECT_EQ(frames[0], frames[2]);
  EXPECT_NE(frames[2], frames[3]);
}

// ---- heading arc

TEST_F(VarioBarTest, HeadingArcForGeneralAviation) {
  zvtest::FontsLoaded fonts({&ZVXInfoNormalFont, &ZVXMediumFont});
  // The arc needs this category together with orientation 0. The end of the test breaks one
  // condition at a time to show that each is required.
  AircraftCategory = 3;
  DisplayOrientation = 0;  // track up
  MW::DrawInfo.TrackBearing = 47;
  // The track 047 in black on a white outline in a notched box at the top,
  // the arc's headings N, 3, 6 and E in black on white under it.
  MW::ResetLabelDeclutter();
  zvtest::Pixels p(120, 160, 128);
  MW::DrawHSIarc(p.surface, {60, 100}, MW::DrawRect);
  zvtest::ExpectMatchesReference(p, "heading_arc.png");
  // The overlay's name ends before the track box.
  const int left = MW::HSIarcLeft(p.surface, MW::DrawRect);
  // The map is 120 wide and the track box sits round its middle, so the left limit has to fall
  // clearly inside the left half.
  EXPECT_GT(left, 20);
  EXPECT_LT(left, 60);
  // Where the overlay writes, the arc's headings are left out, its ticks not.
  MW::ResetLabelDeclutter();
  // The kept-off area covers the map from row 30 down, where the arc's headings are written.
  MW::KeepLabelsOff(PixelRect{0, 30, 120, 160});
  zvtest::Pixels kept(120, 160, 128);
  MW::DrawHSIarc(kept.surface, {60, 100}, MW::DrawRect);
  // Kept-off areas outlast the draw call. They are dropped here so that they don't affect what is
  // drawn later.
  MW::ForgetKeptClear();
  // Black pixels must remain, since the ticks are drawn whether or not the headings fit.
  EXPECT_GT(kept.Count(0), 0);
  EXPECT_LT(kept.Count(255), p.Count(255));  // the headings' white outlines
  // North up, or circling, or not general aviation: nothing.
  for (int orientation : {1, 4, 5}) {
    DisplayOrientation = short(orientation);
    zvtest::Pixels none(120, 160, 128);
    MW::DrawHSIarc(none.surface, {60, 100}, MW::DrawRect);
    EXPECT_EQ(none.Count(128), 120 * 160) << orientation;
    // With no arc the limit is the right edge of the map, so a caller can use the result without
    // asking first whether the arc is shown.
    EXPECT_EQ(MW::HSIarcLeft(none.surface, MW::DrawRect), MW::DrawRect.right);
  }
  // Orientation goes back to 0 so that the category alone is what switches the arc off.
  DisplayOrientation = 0;
  AircraftCategory = 0;
  EXPECT_EQ(MW::HSIarcLeft(p.surface, MW::DrawRect), MW::DrawRect.right);
}

// ---- target view

struct TargetViewTest : zvtest::MapFixture {
  // The tests write to slot 3 of the shared traffic list and to the chosen index, so both are
  // copied here and restored in TearDown.
  int savedIndex = ZVTargetIndex;
  FLARM_TRAFFIC saved = ZVTraffic[3];
  void TearDown() override {
    ZVTargetIndex = savedIndex;
    ZVTraffic[3] = saved;
    MapFixture::TearDown();
  }
  // Ink is the number of pixels that no longer have the background grey 200. The tests compare
  // these counts instead of a reference picture.
  int Ink() {
    zvtest::Pixels p(120, 160, 200);
    MW::DrawTarget(p.surface, MW::DrawRect, 10, 150, 0, 120);
    return 120 * 160 - p.Count(200);
  }
};

TEST_F(TargetViewTest, OnlyASlotOfTheListIsRead) {
  zvtest::FontsLoaded fonts({&ZVXPanelBigFont});
  ZVTargetIndex = -1;  // none chosen: the frame alone
  // This count for the bare frame is the baseline. An index outside the list or an unlocked slot
  // must give exactly the same count.
  const int frame = Ink();
  EXPECT_GT(frame, 0);
  // The first index past the end of the list has to be refused just as -1 is.
  ZVTargetIndex = FLARM_MAX_TRAFFIC;
  EXPECT_EQ(Ink(), frame);
  ZVTargetIndex = 3;
  ZVTraffic[3] = FLARM_TRAFFIC{};
  ZVTraffic[3].Locked = false;
  EXPECT_EQ(Ink(), frame);
  // Locked, 20 degrees right: the symbol and its text.
  ZVTraffic[3].Locked = true;
  ZVTraffic[3].Status = 1;
  ZVTraffic[3].Bearing = 20;
  // With the track at 0 the bearing set in the slot is also the angle off the nose: 20 is to the
  // right, and 270 is 90 degrees to the left.
  MW::DrawInfo.TrackBearing = 0;
  const int symbol = Ink();
  EXPECT_GT(symbol, frame + 100);
  // 90 degrees off: only its bearing text beside the frame.
  ZVTraffic[3].Bearing = 270;
  const int offView = Ink();
  // The count lies between the other two: more than the frame because of the text, and at least
  // 100 pixels short of the view with the symbol.
  EXPECT_GT(offView, frame);
  EXPECT_LT(offView, symbol - 100);
}

TEST_F(TargetViewTest, BearingTexts) {
  // The three messages are replaced by single characters, so the expected texts don't depend on a
  // shipped language: "o" follows the number, and "<" and ">" show the side to turn to.
  zvtest::LanguageLoaded language("_@M2179_ \"o\"\r\n_@M2182_ \"<\"\r\n_@M2183_ \">\"\r\n");
  char text[32];
  // A negative angle is to the left and puts the arrow first, without a minus sign. Angles of 0.5
  // and -1.0 count as straight ahead and give both arrows with no number.
  for (const auto& [g, expected] : {std::pair{20.0, "20o>"}, {-35.0, "<35o"}, {0.5, "<>"}, {-1.0, "<>"}}) {
    TargetBearingText(g, text, sizeof(text));
    EXPECT_STREQ(text, expected) << g;
  }
}

// ---- welcome page

TEST(WelcomePage, WaypointsLessTheReservedNeverBelowZero) {
  // Nineteen entries are reserved, so 25 waypoints count as 6. With 18 a plain unsigned
  // subtraction would wrap round to a huge number, hence the floor at zero.
  EXPECT_EQ(WelcomeWaypointCount(0), 0u);
  EXPECT_EQ(WelcomeWaypointCount(18), 0u);
  EXPECT_EQ(WelcomeWaypointCount(19), 0u);
  EXPECT_EQ(WelcomeWaypointCount(25), 6u);
}

TEST_F(TargetViewTest, WelcomePageATapGoesToTheMap) {
  zvtest::FontsLoaded fonts({}, {&MapWindowBoldFont});
  zvtest::TaskKept kept;
  WayPointList.clear();  // no waypoints at all
  const short savedIndex = ModeIndex, savedType = ModeType[0];
  // Type 3 differs from the 1 that a tap sets, so the checks can tell a page left alone from one
  // that was switched.
  ModeType[0] = 3;
  ZVevent = 4;  // not a tap: cleared, nothing else
  zvtest::Pixels p(120, 160, 0);
  MW::DrawWelcomeZeva(p.surface, MW::DrawRect);
  // The event is consumed even when it is ignored, so a later frame can't act on it.
  EXPECT_EQ(ZVevent, 0);
  EXPECT_EQ(ModeType[0], 3);
  EXPECT_GT(120 * 160 - p.Count(0), 100);  // the lines, white on black
  ZVevent = 1;
  MW::DrawWelcomeZeva(p.surface, MW::DrawRect);
  EXPECT_EQ(ZVevent, 0);
  EXPECT_EQ(ModeIndex, 0);
  EXPECT_EQ(ModeType[0], 1);
  // EXPECT failures don't end the test, so these two restores still run after a failed check.
  ModeIndex = savedIndex;
  ModeType[0] = savedType;
}

// A paraglider's fly start locks the screen on the welcome page: the page
// says what it waits for and, as long as the lock holds, where to tap.
TEST_F(TargetViewTest, WelcomePageNamesTheWaitAndTheUnlockCorner) {
  zvtest::FontsLoaded fonts({}, {&MapWindowBoldFont});
  // The shipped English messages are loaded, because the checks look for words of the real texts.
  std::ifstream shipped(std::string(ZV_SYSTEM_DATA_DIR) + "/_Language/ENG_MSG.TXT");
  const std::string messages((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
  // A file that can't be opened reads as an empty string, so this stops the test before it checks
  // pages without texts.
  ASSERT_FALSE(messages.empty());
  zvtest::LanguageLoaded language(messages);
  zvtest::TaskKept kept;
  WayPointList.clear();
  const bool savedLock = LockModeStatus, savedConnect = extGPSCONNECT;
  const NMEA_INFO savedInfo = MW::DrawInfo;
  // Connected but with a navigation warning means that the receiver is there and the fix is not,
  // which is the wait the first line must name.
  extGPSCONNECT = true;
  MW::DrawInfo.NAVWarning = true;
  LockModeStatus = true;
  const std::vector<std::string> locked = WelcomeWaitLines();
  // The size is checked first because front() and back() must not be called on an empty vector.
  ASSERT_GE(locked.size(), 3u);
  EXPECT_NE(locked.front().find("GPS fix"), std::string::npos) << locked.front();
  EXPECT_NE(locked.back().find("bottom right"), std::string::npos) << locked.back();
  zvtest::Pixels lockedPage(120, 160, 0);
  MW::DrawWelcomeZeva(lockedPage.surface, MW::DrawRect);
  LockModeStatus = false;
  const std::vector<std::string> open = WelcomeWaitLines();
  for (const std::string& line : open) EXPECT_EQ(line.find("unlock"), std::string::npos) << line;
  zvtest::Pixels openPage(120, 160, 0);
  MW::DrawWelcomeZeva(openPage.surface, MW::DrawRect);
  // The page is drawn on black, so more remaining black means less drawn. The locked page has to
  // show more than the open one.
  EXPECT_GT(openPage.Count(0), lockedPage.Count(0)) << "the hint and the corner's frame are drawn";
  LockModeStatus = savedLock;
  extGPSCONNECT = savedConnect;
  MW::DrawInfo = savedInfo;
}

// ---- splash

struct SplashTest : ::testing::Test {
  zvtest::TempDir share;
  int savedX = ScreenSizeX, savedY = ScreenSizeY, savedGeometry = ScreenGeometry;
  void SetUp() override {
    std::filesystem::create_directories(share.file("_System/_Bitmaps"));
    // The pictures are looked up below this variable, so it points to the temporary directory
    // whose bitmap folder was just made. TearDown unsets it before the directory member is
    // destroyed.
    setenv("ZEVARO_SHARE", (share.path() + "/").c_str(), 1);
  }
  void TearDown() override {
    ScreenSizeX = savedX;
    ScreenSizeY = savedY;
    ScreenGeometry = savedGeometry;
    unsetenv("ZEVARO_SHARE");
  }
  // One flat grey for each picture lets a test tell by pixel value which file was loaded and which
  // area it covers.
  void Picture(const std::string& name, unsigned w, unsigned h, uint8_t grey) {
    std::vector<uint8_t> px(size_t(w) * h, grey);
    ASSERT_TRUE(WriteGreyPNG(share.file("_System/_Bitmaps/" + name), ConstImageBuffer(px.data(), w, w, h)));
  }
};

TEST_F(SplashTest, FallBackNames) {
  struct Case {
    int x, y, geometry;
    std::vector<std::string> names;
  };
  // The screen's own size comes first and the shape's fallbacks follow. A name may occur twice, as
  // 800x480 is also its own fallback. At 1920x1080 with geometry 3 the last resort is the 800x480
  // picture.
  const Case cases[] = {
      {800, 480, 3, {"S_800x480.PNG", "S_800x480.PNG"}},
      {480, 272, 4, {"S_480x272.PNG", "S_480x272.PNG"}},
      {272, 480, 4, {"S_272x480.PNG", "S_272x480.PNG"}},
      {640, 480, 2, {"S_640x480.PNG", "S_640x480.PNG"}},
      {480, 640, 2, {"S_480x640.PNG", "S_480x640.PNG"}},
      {480, 800, 3, {"S_480x800.PNG", "S_480x800.PNG"}},
      {600, 800, 0, {"S_600x800.PNG", "S_1080x1920.PNG", "S_600x800.PNG"}},
      {1920, 1080, 3, {"S_1920x1080.PNG", "S_1920x1080.PNG", "S_800x480.PNG"}},
  };
  for (const Case& c : cases) {
    ScreenSizeX = c.x;
    ScreenSizeY = c.y;
    ScreenGeometry = c.geometry;
    char names[4][64];
    const int n = SplashCandidates("S", names);
    // The count is asserted before the loop because it indexes both lists up to n.
    ASSERT_EQ(n, int(c.names.size())) << c.x << "x" << c.y;
    for (int i = 0; i < n; ++i) EXPECT_EQ(names[i], c.names[size_t(i)]) << c.x << "x" << c.y;
  }
}

TEST_F(SplashTest, ScaledToTheWidthAt600x800) {
  ScreenSizeX = 600;
  ScreenSizeY = 800;
  ScreenGeometry = 0;
  // Only the large portrait picture: 1080 x 720 drawn 600 wide is 400 high
  // (720 x 600 does not fit in 16 bits).
  Picture("SPLASH_1080x1920.PNG", 1080, 720, 150);
  // No 600x800 picture exists yet, so the loader has to go on to the second name, 1080x1920.
  const ZVBitmap bitmap = LoadSplash("SPLASH");
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(SplashHeight(bitmap.GetSize(), 600), 400);
  zvtest::Pixels p(600, 800, 77);
  DrawSplash(p.surface, PixelRect{0, 0, 600, 800}, bitmap);
  EXPECT_EQ(p.at(300, 0), 150);
  // Row 399 is the last one of the picture and row 400 the first black one, which checks the
  // height to the pixel.
  EXPECT_EQ(p.at(599, 399), 150);
  EXPECT_EQ(p.at(300, 400), 0);
  // The two areas of 240000 pixels add up to the whole 600 x 800, so nothing of the old background
  // 77 is left.
  EXPECT_EQ(p.Count(150), 600 * 400);
  EXPECT_EQ(p.Count(0), 600 * 400);
  // The screen's own size is taken first.
  Picture("SPLASH_600x800.PNG", 600, 800, 90);
  EXPECT_EQ(LoadSplash("SPLASH").GetSize().cy, 800);
}

TEST_F(SplashTest, AMissingPictureLeavesTheRectBlack) {
  ScreenSizeX = 600;
  ScreenSizeY = 800;
  const ZVBitmap none = LoadSplash("NOTHERE");
  EXPECT_FALSE(none);
  zvtest::Pixels p(100, 100, 77);
  DrawSplash(p.surface, PixelRect{10, 10, 60, 60}, none);
  // The right and bottom edges are exclusive: 10 to 60 is 50 pixels each way, and the pixel
  // outside keeps its 77.
  EXPECT_EQ(p.Count(0), 50 * 50);
  EXPECT_EQ(p.at(5, 5), 77);
}

// ---- translucent airspace

struct TptAirspaceTest : zvtest::MapFixture {
  const PixelRect rc{0, 0, 120, 160};
  int modes[AIRSPACECLASSCOUNT];
  int brushes[AIRSPACECLASSCOUNT] = {};
  int savedFill = MW::AirspaceFillType;
  unsigned char savedOpacity = MW::AirspaceOpacity;
  void SetUp() override {
    MapFixture::SetUp();
    // The manager is a single shared instance, so airspaces from an earlier test have to go before
    // this one starts.
    CAirspaceManager::Instance().CloseAirspaces();
    for (int& m : modes) m = 1;
    MW::InitAirSpaceSldBrushes(MW::Colours);
    AltitudeMode = 0;
    MW::CreateSurfaces(120, 160);
    MW::AirspaceOpacity = 50;
  }
  void TearDown() override {
    CAirspaceManager::Instance().CloseAirspaces();
    MW::ReleaseSurfaces();
    MW::AirspaceFillType = savedFill;
    MW::AirspaceOpacity = savedOpacity;
    MapFixture::TearDown();
  }
  // The text takes the program's own route through a file and the OpenAir reader. The view is set
  // next, since the visibility and the screen positions are worked out from its bounds and
  // projection. Drawing comes last.
  void Load(const std::string& text) {
    const std::string path = userData.file("asp.txt");
    zvtest::WriteWholeFile(path, text);
    ZZIP_FILE* fp = openzip(path.c_str(), "rt");
    ASSERT_NE(fp, nullptr);
    CAirspaceManager::Instance().FillAirspacesFromOpenAir(fp);
    ZipClose(fp);
    const ScreenProjection projection = zvtest::SetMapView(46.0, 6.98, 0, 5, rc);
    CAirspaceManager::Instance().SetFarVisible(MW::screenbounds_latlon);
    AirspaceRenderer::ScreenPositions(MW::screenbounds_latlon, modes, brushes, rc, projection);
  }
  // A map of stripes, so that the blend shows.
  static void Stripes(zvtest::Pixels& p) {
    // The columns are 10 pixels wide: x 0 to 9 is 180, 10 to 19 is 230, and so on.
    for (unsigned y = 0; y < p.height(); ++y)
      for (unsigned x = 0; x < p.width(); ++x) p.px[y * p.width() + x] = (x / 10) % 2 ? 230 : 180;
  }
};

// A four-cornered area and a circle of 2 nautical miles that overlap. The circle's centre is one
// minute of longitude east of the polygon's edge, about 0.7 miles at this latitude, so the
// pictures also cover the overlap.
const char* const kTwoAirspaces =
    "AC R\r\nAN TESTR\r\nAL GND\r\nAH 3000ft\r\n"
    "DP 46:04:00 N 006:54:00 E\r\nDP 46:04:00 N 007:02:00 E\r\nDP 45:57:00 N 007:02:00 E\r\n"
    "DP 45:57:00 N 006:54:00 E\r\n"
    "AC Q\r\nAN TESTQ\r\nAL GND\r\nAH FL100\r\nV X=45:58:00 N 007:03:00 E\r\nDC 2\r\n";

TEST_F(TptAirspaceTest, FullAndBorderFills) {
  Load(kTwoAirspaces);
  for (int type : {1, 2}) {
    MW::AirspaceFillType = type;
    zvtest::Pixels p(120, 160);
    Stripes(p);
    MW::DrawTptAirSpace(p.surface, rc);
    zvtest::ExpectMatchesReference(p, type == 1 ? "tpt_airspace_full.png" : "tpt_airspace_borders.png");
  }
}

TEST_F(TptAirspaceTest, NothingFilledLeavesTheMapAsItWas) {
  MW::AirspaceFillType = 1;
  zvtest::Pixels p(120, 160);
  Stripes(p);
  // SetUp closed the airspaces and Load isn't called, so the draw has nothing to fill and each
  // pixel must equal this copy.
  const std::vector<uint8_t> before = p.px;
  MW::DrawTptAirSpace(p.surface, rc);
  EXPECT_EQ(p.px, before);
}

}  // namespace
