#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/SettingsChange.h"
#include "draw/DrawTestSupport.h"
#include "platform/event/EventQueue.h"
#include "platform/screen/ScreenTestSupport.h"
#include "platform/window/ZVWindow.h"

namespace {

using MW = MapWindow;

// The main window: its paint shows the draw thread's back buffer.
struct MainWindow : WndMainBase {
  bool OnPaint(ZVSurface& surface, const PixelRect&) override {
    MW::CopyBackBufferTo(surface);
    return true;
  }
};

struct DrawThreadTest : zvtest::MapFixture {
  zvtest::TempDir dir;
  MainWindow main;
  EventQueue* savedQueue = nullptr;

  void SetUp() override {
    MapFixture::SetUp();
    savedQueue = event_queue;
    event_queue = nullptr;
    main.Create(zvtest::EmulatedScreen(dir.path(), unsigned(ScreenSizeX), unsigned(ScreenSizeY)));
    main.invalidated = false;
    MW::SetMainWindow(&main);
    MW::CreateSurfaces(unsigned(ScreenSizeX), unsigned(ScreenSizeY));
    // Only triggers draw: a lost trigger shows as a frame that never comes.
    MW::SetDrawTimeout(600000);
    TrackBar = false;
    LockFlightData();
    GPS_INFO = NMEA_INFO{};
    GPS_INFO.Latitude = 46;
    GPS_INFO.Longitude = 8;
    CALCULATED_INFO = DERIVED_INFO{};
    CALCULATED_INFO.TerrainValid = true;
    UnlockFlightData();
    MW::zoom.Reset();
    GlobalRunning = true;
  }
  void TearDown() override {
    MW::CloseDrawingThread();
    MW::ResumeDrawingThread();
    MW::SetDrawTimeout(5000);
    MW::SetMainWindow(nullptr);
    MW::ReleaseSurfaces();
    main.Destroy();
    event_queue = savedQueue;
    GlobalRunning = false;
    ProgramStarted = psInitInProgress;
    MW::Initialised = false;
    LockFlightData();
    GPS_INFO = NMEA_INFO{};
    CALCULATED_INFO = DERIVED_INFO{};
    UnlockFlightData();
    MapFixture::TearDown();
  }

  // Waits for the draw thread to hand over a frame, then paints it onto the
  // emulated screen; false when no frame came.
  bool ShowNextFrame() {
    for (int i = 0; i < 4000 && !main.invalidated; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!main.invalidated) return false;
    main.Refresh();
    return true;
  }
  // Starts the thread and shows its first (hidden) frame.
  bool Start() {
    ProgramStarted = psInitDone;
    MW::CreateDrawingThread();
    for (int i = 0; i < 4000 && ProgramStarted != psFirstDrawDone; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return ProgramStarted == psFirstDrawDone && ShowNextFrame();
  }
  void Fix(double track) {
    LockFlightData();
    GPS_INFO.TrackBearing = track;
    CALCULATED_INFO.Heading = track;
    UnlockFlightData();
    main.invalidated = false;
    MW::RefreshMap();
  }
  // The last e-paper update the emulated screen wrote.
  bool LastUpdate(zvtest::Pixels& out) {
    std::string last;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("update-", 0) == 0 && name > last) last = name;
    }
    if (last.empty()) return false;
    unsigned w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!zvtest::ReadGreyPNG(dir.file(last), w, h, px) || w != out.width() || h != out.height()) return false;
    out.px = px;
    return true;
  }
  // Extent of the black pixels near a point.
  static void BlackExtent(const zvtest::Pixels& p, RasterPoint at, int& wide, int& high) {
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (int j = at.y - 18; j <= at.y + 18; ++j)
      for (int i = at.x - 18; i <= at.x + 18; ++i)
        if (p.at(i, j) == 0) {
          left = std::min(left, i);
          right = std::max(right, i);
          top = std::min(top, j);
          bottom = std::max(bottom, j);
        }
    wide = right - left;
    high = bottom - top;
  }
};

TEST_F(DrawThreadTest, TheFirstFrameStaysHiddenThenFixesTurnTheGlider) {
  ASSERT_TRUE(Start());
  zvtest::Pixels screen(120, 160);
  ASSERT_TRUE(LastUpdate(screen));
  EXPECT_EQ(screen.Count(0), 120 * 160) << "the first frame after initialisation is not shown";

  const RasterPoint origin{60, 96};
  struct Step {
    double track;
    bool wingsAcross;
  };
  // North up: the glider turns on the screen with the track.
  for (const Step s : {Step{0, true}, Step{90, false}, Step{180, true}, Step{270, false}}) {
    Fix(s.track);
    ASSERT_TRUE(ShowNextFrame()) << "track " << s.track;
    ASSERT_TRUE(LastUpdate(screen));
    EXPECT_EQ(screen.at(5, 40), 255) << "track " << s.track;
    int wide, high;
    BlackExtent(screen, origin, wide, high);
    EXPECT_GT(wide, 10) << "track " << s.track;
    EXPECT_EQ(wide > high, s.wingsAcross) << "track " << s.track << ": " << wide << "x" << high;
  }
}

TEST_F(DrawThreadTest, ATriggerWhileSuspendedIsDrawnAfterResuming) {
  ASSERT_TRUE(Start());
  MW::SuspendDrawingThread();
  Fix(90);
  MW::ResumeDrawingThread();
  ASSERT_TRUE(ShowNextFrame()) << "the trigger given while suspended was lost";
  zvtest::Pixels screen(120, 160);
  ASSERT_TRUE(LastUpdate(screen));
  int wide, high;
  BlackExtent(screen, {60, 96}, wide, high);
  EXPECT_LT(wide, high);
}

TEST_F(DrawThreadTest, SettingsAndAScreenChangeKeepTheLockOrder) {
  // The test build aborts on a lock taken against the order.
  ASSERT_TRUE(Start());
  SettingsEnter();
  Fix(90);
  SettingsLeave();
  ASSERT_TRUE(ShowNextFrame());
  main.invalidated = false;
  ReinitScreen();
  // The frame after re-initialisation is hidden again; the next one shows.
  ASSERT_TRUE(ShowNextFrame());
  zvtest::Pixels screen(120, 160);
  ASSERT_TRUE(LastUpdate(screen));
  EXPECT_EQ(screen.Count(0), 120 * 160);
  Fix(0);
  ASSERT_TRUE(ShowNextFrame());
  ASSERT_TRUE(LastUpdate(screen));
  EXPECT_EQ(screen.at(5, 40), 255);
}

TEST_F(DrawThreadTest, FastPanningShiftsTheLastFrame) {
  ASSERT_TRUE(Start());
  main.invalidated = false;
  MW::Event_Pan(1);
  ASSERT_TRUE(ShowNextFrame());
  zvtest::Pixels frame(120, 160);
  frame.surface.Copy(0, 0, 120, 160, MW::DrawSurface, 0, 0);

  // A drag 30 pixels to the left.
  startScreen = {60, 80};
  targetScreen = {30, 80};
  OnFastPanning = true;
  main.invalidated = false;
  MW::RequestFastRefresh();
  const bool shown = ShowNextFrame();
  OnFastPanning = false;
  ASSERT_TRUE(shown);
  zvtest::Pixels back(120, 160, 7);
  MW::CopyBackBufferTo(back.surface);
  for (int y = 0; y < 100; ++y)
    for (int x = 90; x < 110; ++x) ASSERT_EQ(back.at(x, y), 255) << x << "," << y;
  // The old frame moved left, the cross-hair at the centre over it.
  int moved = 0, kept = 0;
  for (int y = 0; y < 160; ++y)
    for (int x = 0; x < 30; ++x) {
      ++kept;
      if (back.at(x, y) == frame.at(x + 30, y)) ++moved;
    }
  EXPECT_EQ(moved, kept);
  EXPECT_EQ(back.at(80, 80), 237);  // a cross-hair end
  EXPECT_NE(frame.Count(0), 0);
  EXPECT_EQ(frame.at(30, 80), 255);
  EXPECT_EQ(back.at(30, 80), frame.at(60, 80));
  MW::Event_Pan(0);
}

TEST_F(DrawThreadTest, AnUnchangedPanViewIsShownAgainUntilEightBeatsPass) {
  ASSERT_TRUE(Start());
  // The thread remembers the beat of its last pan render: start past it.
  static unsigned runs = 0;
  const unsigned base = 1000 + 100 * ++runs;
  ZVHearthBeats = base;
  main.invalidated = false;
  MW::Event_Pan(1);
  ASSERT_TRUE(ShowNextFrame());
  // Wings across or along the screen in the back buffer.
  auto wingsAcross = [&] {
    zvtest::Pixels back(120, 160, 7);
    MW::CopyBackBufferTo(back.surface);
    int wide, high;
    BlackExtent(back, {60, 80}, wide, high);
    return wide > high;
  };
  auto newFix = [&](double track) {
    LockFlightData();
    GPS_INFO.TrackBearing = track;
    CALCULATED_INFO.Heading = track;
    UnlockFlightData();
    main.invalidated = false;
    MW::RequestFastRefresh();  // no new map wanted
    return ShowNextFrame();
  };
  ASSERT_TRUE(newFix(90));  // the first look at the beats renders
  EXPECT_FALSE(wingsAcross());
  ZVHearthBeats = base + 5;
  ASSERT_TRUE(newFix(0));
  EXPECT_FALSE(wingsAcross()) << "within eight beats the old frame is shown";
  ZVHearthBeats = base + 9;
  ASSERT_TRUE(newFix(0));
  EXPECT_TRUE(wingsAcross());
  MW::Event_Pan(0);
  ZVHearthBeats = 0;
}

TEST_F(DrawThreadTest, ClosingBeforeStartUpEndsTheThread) {
  ProgramStarted = psInitInProgress;
  MW::CreateDrawingThread();
  MW::CloseDrawingThread();
  EXPECT_TRUE(MW::THREADEXIT);
  EXPECT_EQ(ProgramStarted, psInitInProgress);
}

TEST_F(DrawThreadTest, ClosingWhileWaitingEndsWithoutAFrame) {
  ASSERT_TRUE(Start());
  main.invalidated = false;
  MW::CloseDrawingThread();
  EXPECT_TRUE(MW::THREADEXIT);
  EXPECT_FALSE(main.invalidated);
}

}  // namespace
