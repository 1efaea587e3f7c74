/*
 * Turns a window size and an e-reader model into the global screen values that drawing code reads.
 * InitZVScreen without arguments finds the size and model and passes them to the other overload,
 * which sets class, orientation and geometry first because the ratio and bar widths are worked out
 * from them. The model is kept in an atomic for TerrainQuantization. InitZEVARO is a separate step
 * that fills the lists, mode table and keys.
 */
#include "ui/ScreenSetup.h"

#include <algorithm>
#include <atomic>

#include "calc/RecentList.h"
#include "core/GlobalsState.h"
#include "core/ProfileDefaults.h"
#include "core/RuntimeLog.h"
#include "core/TaskUtils.h"
#include "navdb/topology/NearestTopology.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/TopCanvas.h"
#include "platform/window/TopWindow.h"
#include "ui/CustomKeys.h"
#include "ui/SetModeType.h"
#include "ui/WindowControl.h"

namespace {

// E-reader model codes of the screen device (FramebufferDevice::ModelCode).
constexpr int kMini = 1, kTouch = 2, kGlo = 3, kGloHD = 4, kTouch2 = 5;

// The model seen by the last set-up; the terrain renderer asks for its step
// from the draw thread.
std::atomic<int> screen_model{0};

struct SizeClass {
  int width, height;
  ScreenSize_t size;
};

// Near sizes share a class, such as 240x400 and 234x320 with ss240x320. Each orientation needs its
// own entry, because the lookup does not swap the sides.
constexpr SizeClass kSizeClasses[] = {
    {240, 320, ss240x320}, {240, 400, ss240x320}, {234, 320, ss240x320}, {272, 480, ss272x480},
    {480, 640, ss480x640}, {480, 800, ss480x800}, {600, 800, ss600x800}, {320, 240, ss320x240},
    {320, 234, ss320x240}, {400, 240, ss400x240}, {480, 234, ss480x234}, {480, 272, ss480x272},
    {640, 480, ss640x480}, {800, 480, ss800x480}, {800, 600, ss800x600},
};

// Reads ScreenLandscape, so that must be set first. 480x800 takes the default, 480 / 11 = 43;
// 800x480 gives 800 / 16 = 50.
int VarioBarWidth(ScreenSize_t size, int width) {
  switch (size) {
    case ss272x480: return 30;
    case ss600x800: return 45;
    case ss240x320: return 13;
    default: return width / (ScreenLandscape ? 16 : 11);
  }
}

}  // namespace

// Matches exactly: 481x800 is ssnone.
ScreenSize_t ScreenSizeClass(int width, int height) {
  for (const SizeClass& c : kSizeClasses)
    if (c.width == width && c.height == height) return c.size;
  return ssnone;
}

short GetScreenGeometry(unsigned width, unsigned height) {
  // A side of 0 has no shape (its ratio would halve for ever).
  if (width == 0 || height == 0) return short(ScreenGeometry);
  double r = double(std::max(width, height)) / double(std::min(width, height));
  // 800x480 gives 1.667 and class 3. A ratio of 2.5 is halved to 1.25, class 2; 2.2 becomes 1.1,
  // which ends the loop with class 5.
  while (r >= 1.166) {
    if (r < 1.5) return 2;
    if (r < 1.721) return 3;
    if (r < 1.888) return 4;
    if (r < 2.112) return 5;
    r /= 2;
  }
  return 5;
}

// Divides by the reference height of the aspect class: 1024x600 is landscape of class 3, so 600 /
// 480 = 1.25.
double GetScreen0Ratio() {
  const double h = ScreenSizeY;
  if (ScreenLandscape) {
    switch (ScreenGeometry) {
      case 2:
      case 3: return h / 480;
      case 5: return h / 234;
      default: return h / 272;
    }
  }
  switch (ScreenGeometry) {
    case 2: return h / 640;
    case 3: return h / 800;
    default: return h / 480;
  }
}

void InitZVScreen(int width, int height, int model) {
  if (width <= 0 || height <= 0) {
    StartupStore("... InitZVScreen: no screen of %dx%d, screen values kept%s", width, height, "\r\n");
    return;
  }
  ScreenSizeX = width;
  ScreenSizeY = height;
  const ScreenSize_t size = ScreenSizeClass(width, height);
  ScreenSize = size;
  ScreenGeometry = GetScreenGeometry(unsigned(width), unsigned(height));
  if (size != ssnone) {
    StartupStore(". InitZVScreen: %dx%d%s", width, height, "\r\n");
    Screen0Ratio = 1.0;
    // Relies on the enum listing the landscape classes after sslandscape.
    ScreenLandscape = size > sslandscape;
  } else {
    StartupStore(". InitZVScreen: AUTORES %dx%d%s", width, height, "\r\n");
    ScreenLandscape = width >= height;
    // Must follow the two lines that set ScreenGeometry and ScreenLandscape, which it reads.
    Screen0Ratio = GetScreen0Ratio();
  }

  // The shorter side counts, so turning the screen keeps the scale: 480x800 and 800x480 both give
  // 2.0, or 2048 as an integer.
  ScreenScale::screen_scale_double = std::min(width, height) / 240.0;
  const int s = int(ScreenScale::screen_scale_double * 1024);
  ScreenScale::screen_scale_int = s;

  int dpi = DpiSize;
  // A DpiSize other than 0 overrides the model's density.
  if (dpi == 0) dpi = model == kGloHD ? 300 : model == kTouch2 ? 167 : 200;
  ScreenDensity = dpi;
  if (ReferenceDpi <= 0) ReferenceDpi = 110;
  ScreenPixelRatio = float(dpi) / float(ReferenceDpi);

  // Below a scale of 1 the whole part is 0, and a pen 0 wide draws nothing.
  ScreenThinSize = std::max(1, s >> 10);
  UseHiresBitmap = (s >> 10) > 1;
  GestureSize = (s * 50) >> 10;
  ZVVarioSize = VarioBarWidth(size, width);
  // At 480x800 this is 56 + 14 = 70, and the compass size below is 70 + 34 = 104.
  AircraftMenuSize = ((s * 28) >> 10) + 14;
  CompassMenuSize = AircraftMenuSize + ((s * 17) >> 10);
  screen_model = model;

  // Defaults that wait for the size class (a factory reset made before it).
  ZVApplyScreenSizeDefaults();
}

// Without a defined main window the last stored size is used again, with model 0.
void InitZVScreen() {
  int width = ScreenSizeX, height = ScreenSizeY, model = 0;
  SingleWindow* main = FormsMainWindow();
  if (main != nullptr && main->IsDefined()) {
    width = main->GetWidth();
    height = main->GetHeight();
    if (main->screen != nullptr && main->screen->Device() != nullptr) model = main->screen->Device()->ModelCode();
  }
  InitZVScreen(width, height, model);
}

int TerrainQuantization() {
  if (CommandQuantization != 0) return int(CommandQuantization);
  switch (screen_model.load()) {
    case kMini:
    case kTouch:
    case kTouch2: return 2;
    case kGlo:
    case kGloHD: return 4;
    // Twice the scale, held to 2 to 4: a short side of 240 gives 2, 360 gives 3, 480 or more gives
    // 4.
    default: return std::clamp((ScreenScale::screen_scale_int * 2) >> 10, 2, 4);
  }
}

void InitZEVARO() {
  LoadRecentList();
  InitModeTable();
  ResetNearestTopology();
  InitCustomKeys();
}

void InitCustomHardware() {}

void DeInitCustomHardware() {}
