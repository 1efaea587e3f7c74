// A display rotation on the running program: the main window takes the size
// of the turned panel, the pointer turns with it, and a failed rotation leaves
// everything as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/MainWindow.h"
#include "core/GlobalsState.h"
#include "platform/os/Rotate.h"
#include "platform/os/SystemRoot.h"
#include "ui/dialog/DialogTestSupport.h"

namespace {

constexpr const char* kRotate = "/sys/class/graphics/fb0/rotate";

struct ScreenRotation : zvtest::DialogTest {
  zvtest::TempDir sys;
  EmulatedFramebuffer* panel = nullptr;
  int saved_x = 0, saved_y = 0;

  void SetUp() override {
    DialogTest::SetUp();
    saved_x = ScreenSizeX;
    saved_y = ScreenSizeY;
    zv::SetSystemRoot(sys.path());
    auto device = Screen(800, 600);
    panel = device.get();
    MainWindow.Create(std::move(device), TopWindowStyle{});
    ASSERT_TRUE(MainWindow.IsDefined());
  }
  void TearDown() override {
    MainWindow.Destroy();
    zv::SetSystemRoot("");
    ScreenSizeX = saved_x;
    ScreenSizeY = saved_y;
    DialogTest::TearDown();
  }
  void Attribute(const char* value) {
    const std::string file = sys.path() + kRotate;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    zvtest::WriteWholeFile(file, value);
  }
};

TEST_F(ScreenRotation, TheMainWindowTakesTheTurnedPanelsSize) {
  Attribute("0");            // landscape
  panel->Rotate(600, 800);  // the driver turns the panel as the attribute is written
  EXPECT_TRUE(RotateScreen(90));
  EXPECT_EQ(zvtest::ReadWholeFile(sys.path() + kRotate), "1");
  EXPECT_EQ(MainWindow.GetSize(), (PixelSize{600, 800}));
  EXPECT_EQ(ScreenSizeX, 600);
  EXPECT_EQ(ScreenSizeY, 800);
  const RotatePointer& pointer = queue->GetInputQueue().GetMergeMouse().GetRotation();
  EXPECT_TRUE(pointer.swap);
  EXPECT_TRUE(pointer.invert_y);
  EXPECT_EQ(pointer.width, 600u);
}

TEST_F(ScreenRotation, AFailedRotationKeepsTheSize) {
  // No attribute to write: the rotation fails and nothing is resized.
  panel->Rotate(600, 800);
  EXPECT_FALSE(RotateScreen(90));
  EXPECT_EQ(MainWindow.GetSize(), (PixelSize{800, 600}));
}

TEST_F(ScreenRotation, NoWindowIsToldAfterTheMainWindowIsGone) {
  Attribute("0");
  MainWindow.Destroy();
  EXPECT_TRUE(RotateScreen(180));  // no handler left to reach a destroyed window
}

}  // namespace
