// The start screen as the pilot first sees it, on the e-reader's 600 x 800
// panel and on a 1072 x 1448 one (a size no class lists): the start-up
// dialog laid out over the whole screen by the screen set-up's values.
#include <gtest/gtest.h>


#include <filesystem>
#include <string>

#include "core/GlobalsState.h"
#include "core/Version.h"
#include "app/StartupSteps.h"
#include "app/dlgStartup.h"
#include "draw/Bitmaps.h"
#include "platform/os/SystemRoot.h"
#include "ui/dialog/ReferenceImage.h"

namespace {

struct StartupScreen : zvtest::ProgramScreenTest, ::testing::WithParamInterface<std::pair<unsigned, unsigned>> {
  unsigned char saved_mode = 0;
  int saved_invocations = 0;
  void SetUp() override {
    ProgramScreenTest::SetUp();
    saved_mode = RUN_MODE;
    saved_invocations = NumDialogInvocations;
    RUN_MODE = RUN_WELCOME;
    NumDialogInvocations = 0;
    FullResetAsked = false;
    Bitmaps_Errors = 0;
    InstallUserData();  // the installation checks before the screen pass
    SetMessageBoxAnswerer(zvtest::RecordBox);
    // The version row shows the build's version and date; fixed ones keep
    // the pictures from build to build.
    OverrideBuildVersion("0.1.0", "2026-12-28");
  }
  void TearDown() override {
    OverrideBuildVersion(nullptr, nullptr);
    RUN_MODE = saved_mode;
    NumDialogInvocations = saved_invocations;
    ProgramScreenTest::TearDown();
  }
};

// The same screen on a kernel built for the USB host port.
struct StartupScreenHostKernel : StartupScreen {
  zvtest::TempDir sys;
  void SetUp() override {
    StartupScreen::SetUp();
    std::filesystem::create_directories(sys.path() + "/proc");
    zvtest::WriteWholeFile(sys.path() + "/proc/config.gz", zvtest::Gzip("CONFIG_USB=y\nCONFIG_USB_EHCI_ARC_OTG=y\n"));
    zv::SetSystemRoot(sys.path());
  }
  void TearDown() override {
    zv::SetSystemRoot("");
    StartupScreen::TearDown();
  }
};

}  // namespace

TEST_F(StartupScreenHostKernel, TheVersionRowHasTheHostKernelBelowIt) {
  SetUpScreen(600, 800);
  ShootThenPress(dlgkey::Escape);
  EXPECT_EQ(dlgStartupShowModal(), 1);
  zvtest::ExpectReferenceImage(shot, "dialogs/Startup_600x800_usb_host.png");
}

TEST_P(StartupScreen, FirstScreenMatchesItsReferenceImage) {
  const auto [w, h] = GetParam();
  SetUpScreen(w, h);
  // Escape asks whether to quit; the recorded box answers OK, which is no.
  ShootThenPress(dlgkey::Escape);
  EXPECT_EQ(dlgStartupShowModal(), 1);
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u) << "the installation checks passed, only the question came";
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, "ZEVARO");
  zvtest::ExpectReferenceImage(shot,
                               "dialogs/Startup_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, StartupScreen,
                         ::testing::Values(std::pair{600u, 800u}, std::pair{1072u, 1448u}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });
