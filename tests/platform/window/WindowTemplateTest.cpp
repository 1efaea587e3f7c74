/*
 * Runs the window templates on an emulated framebuffer, from a press or a repaint request to the
 * log entry or pixel it ends in. MainWindow paints itself white and logs the presses no child
 * took, Button paints itself black and logs presses in its own coordinates, and Controls is a
 * container between the two. A test creates the main window on a device, hangs children below it,
 * sends input or calls Refresh, and then compares the shared log or the screen buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/PlatformTestSupport.h"
#include "platform/event/EventQueue.h"
#include "platform/screen/EmulatedFramebuffer.h"
#include "platform/screen/TopCanvas.h"
#include "platform/surface/ZVWindowSurface.h"
#include "platform/window/ZVWindow.h"
#include "platform/screen/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace {

struct MainWindow : WndMainBase {
  std::vector<std::string> log;
  int paints = 0;
  std::function<void()> on_paint;
  bool OnLButtonDown(const RasterPoint& p) override {
    log.push_back("map " + std::to_string(p.x) + "," + std::to_string(p.y));
    return true;
  }
  bool OnPaint(ZVSurface& surface, const PixelRect&) override {
    ++paints;
    // Four zeros stand for the whole surface, not for an empty rectangle; Blackness in Button
    // works the same way.
    surface.Whiteness(0, 0, 0, 0);
    // The hook runs once the count is raised, so it can tell the first paint from later ones.
    if (on_paint) on_paint();
    return true;
  }
};

struct Button : WndPaint<Window> {
  // Must be set before the first press, as OnLButtonDown uses it without a check.
  std::vector<std::string>* log = nullptr;
  std::string text;
  // A null text is stored as an empty one, because a std::string must not be assigned from a null
  // pointer.
  void SetWndText(const char* t) override { text = t ? t : ""; }
  const char* GetWndText() const override { return text.c_str(); }
  bool OnLButtonDown(const RasterPoint& p) override {
    log->push_back("button " + std::to_string(p.x) + "," + std::to_string(p.y));
    return true;
  }
  bool OnPaint(ZVSurface& surface, const PixelRect&) override {
    surface.Blackness(0, 0, 0, 0);
    return true;
  }
};

struct Controls : WndPaint<ContainerWindow> {
  void SetWndText(const char*) override {}
  const char* GetWndText() const override { return ""; }
};

struct TemplateTest : ::testing::Test {
  // As a member of the fixture, the folder outlasts the screens that the test bodies create in it.
  zvtest::TempDir dir;
  std::unique_ptr<EmulatedFramebuffer> Device(unsigned w, unsigned h) {
    ScreenSettings s = zvtest::EmulatedScreenSettings(dir.path(), w, h);
    s.write_png = false;
    return std::make_unique<EmulatedFramebuffer>(s);
  }
};

TEST_F(TemplateTest, PressOnAButtonReachesTheButtonAndBesideItTheMap) {
  MainWindow main;
  main.Create(Device(60, 40));
  // Declared after main, the button is destroyed first and can leave the tree while its parent
  // still exists.
  Button button;
  button.log = &main.log;
  button.Create(&main, {10, 10, 30, 20});
  // (15, 12) less the button's corner (10, 10) is 5,2; the second press lies outside the button
  // and keeps its coordinates.
  main.OnMouseDown(15, 12);
  main.OnMouseDown(40, 30);
  EXPECT_EQ(main.log, (std::vector<std::string>{"button 5,2", "map 40,30"}));
}

TEST_F(TemplateTest, MainWindowPaintsItselfThenItsChildren) {
  MainWindow main;
  main.Create(Device(32, 8));
  Button button;
  button.log = &main.log;
  button.Create(&main, {0, 0, 4, 8});
  main.Refresh();
  EXPECT_EQ(main.paints, 1);
  // The button covers columns 0 to 3. Black here means it was painted after the main window's
  // white, which would otherwise have covered it.
  EXPECT_EQ(*main.screen->buffer.At(2, 2), 0);
  EXPECT_EQ(*main.screen->buffer.At(10, 2), 255);
}

TEST_F(TemplateTest, SetFontWithoutAFaceKeepsTheOldFontAndDoesNotRepaint) {
  MainWindow main;
  main.Create(Device(8, 8));
  // Cleared by hand, so that only a repaint asked for by SetFont could set it again.
  main.invalidated = false;
  ZVFont unloaded;
  main.SetFont(&unloaded);
  main.SetFont(nullptr);
  EXPECT_EQ(main.GetFont(), nullptr);
  EXPECT_FALSE(main.invalidated);
}

TEST_F(TemplateTest, TextWindowWithNullTextShowsAnEmptyFrame) {
  MainWindow main;
  main.Create(Device(20, 10));
  WndText<Window> label;
  label._BkColor = ZVColor::Grey(200);
  label.Create(&main, {2, 2, 12, 8});
  label.SetWndText(nullptr);
  EXPECT_STREQ(label.GetWndText(), "");
  main.Refresh();
  // Right and bottom edges are exclusive: {2, 2, 12, 8} ends at pixel (11, 7), and (15, 5) already
  // shows the main window.
  EXPECT_EQ(*main.screen->buffer.At(2, 2), 0);    // frame
  EXPECT_EQ(*main.screen->buffer.At(11, 7), 0);   // frame, far corner
  EXPECT_EQ(*main.screen->buffer.At(5, 5), 200);  // background
  EXPECT_EQ(*main.screen->buffer.At(15, 5), 255);
}

TEST_F(TemplateTest, TemplateOverAContainerRoutesToItsControls) {
  MainWindow main;
  main.Create(Device(60, 40));
  Controls panel;
  panel.Create(&main, {20, 20, 60, 40});
  Button button;
  button.log = &main.log;
  button.Create(&panel, {0, 0, 10, 10});
  // Each level takes off its own corner: 25 - 20 for the panel, then 0 for the button.
  main.OnMouseDown(25, 25);
  EXPECT_EQ(main.log, (std::vector<std::string>{"button 5,5"}));
}

TEST_F(TemplateTest, SetVisibleShowsAndHidesAControlGroup) {
  MainWindow main;
  main.Create(Device(60, 40));
  Controls panel;
  panel.Create(&main, {20, 20, 60, 40});
  Button button;
  button.log = &main.log;
  button.Create(&panel, {0, 0, 10, 10});
  // Only the panel is hidden, yet its button must stop taking presses too.
  panel.SetVisible(false);
  EXPECT_FALSE(panel.IsVisible());
  main.OnMouseDown(25, 25);  // the map beside the hidden group takes it
  panel.SetVisible(true);
  panel.SetVisible(true);  // showing a shown window changes nothing
  EXPECT_TRUE(panel.IsVisible());
  main.OnMouseDown(25, 25);
  EXPECT_EQ(main.log, (std::vector<std::string>{"map 25,25", "button 5,5"}));
}

TEST_F(TemplateTest, WindowSurfaceCanDraw) {
  MainWindow main;
  main.Create(Device(16, 12));
  ZVWindowSurface surface(main);
  ASSERT_TRUE(surface.IsDefined());
  EXPECT_EQ(surface.GetCanvas()->GetWidth(), 16u);
  surface.Blackness(0, 0, 0, 0);
  EXPECT_EQ(surface.GetCanvas()->GetPixel(15, 11), 0);
}

TEST_F(TemplateTest, RedrawFromAnotherThreadLeadsToOneRepaint) {
  zvtest::InputDevicesAt no_devices;
  EventQueue queue;
  // This is a global pointer to a local queue. The inner block ends the window and the watchdog
  // first, and only then is the pointer cleared, before the queue itself goes.
  event_queue = &queue;
  {
    zvtest::Watchdog watchdog(queue);
    MainWindow main;
    main.Create(Device(8, 8));
    std::thread drawer;
    main.on_paint = [&] {
      // The first paint starts a thread that asks for a redraw, and the paint this causes posts
      // the quit. The count of 2 thus shows that the request crossed the threads and led to a
      // single repaint.
      if (main.paints == 1) drawer = std::thread([&] { main.Redraw(); });
      else main.PostQuit();
    };
    main.RunEventLoop();
    // A std::thread destroyed while joinable ends the program, so it is joined before the block
    // closes.
    drawer.join();
    EXPECT_EQ(main.paints, 2);
    // The hook refers to drawer, which is destroyed before main, so it is removed while both still
    // exist.
    main.on_paint = nullptr;
  }
  event_queue = nullptr;
}

}  // namespace
