// Helpers of the map tests: a fixture that puts the map's globals into a known
// state and back, small off-screen surfaces, and grey PNG reading for the
// reference images under tests/data/draw.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/Units.h"
#include "core/Language.h"
#include "support/TestSupport.h"
#include "core/Globals.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "lib/math/SineTable.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/PngWriter.h"
#include "draw/MapSpaceMode.h"
#include "platform/screen/ScreenScale.h"

namespace zvtest {

// The map's state as a fresh start leaves it, with a fix at a known place.
struct MapFixture : ::testing::Test {
  TempDir userData;
  void SetUp() override {
    // The run-time log and the bitmaps' folders of a test's own.
    setenv("ZEVARO_DATA", (userData.path() + "/").c_str(), 1);
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
    InitSineTable();
    ScreenScale::screen_scale_int = 1024;
    ScreenSizeX = 120;
    ScreenSizeY = 160;
    ScreenLandscape = false;
    BottomSize = 0;
    BarOpacity = 100;
    AircraftCategory = 0;
    GliderSymbol = 0;
    DisplayOrientation = 1;
    AutoOrientScale = 100;
    MapSpaceMode = MSM_MAP;
    BgMapColor = 0;
    extGPSCONNECT = true;
    TrackBar = true;
    BlackScreen = false;
    MapWindow::mode = MapWindow::Mode{};
    MapWindow::zoom = MapWindow::Zoom{};
    MapWindow::GliderScreenPositionX = 50;
    MapWindow::GliderScreenPositionY = 40;
    MapWindow::ScaleListCount = 0;
    MapWindow::PanLatitude = MapWindow::PanLongitude = 0;
    MapWindow::DisplayAngle = 0;
    MapWindow::MapRect = MapWindow::DrawRect = PixelRect{0, 0, ScreenSizeX, ScreenSizeY};
    MapWindow::DrawInfo = NMEA_INFO{};
    MapWindow::DerivedDrawInfo = DERIVED_INFO{};
    Reset_All_DoInits();
    ScreenThinSize = 1;
    ZVObjects_Create();
  }
  void TearDown() override {
    MapWindow::mode = MapWindow::Mode{};
    MapWindow::zoom = MapWindow::Zoom{};
    MapWindow::ScaleListCount = 0;
    DisplayOrientation = 2;
    ScreenSizeX = ScreenSizeY = 0;
    extGPSCONNECT = false;
    unsetenv("ZEVARO_DATA");
    unsetenv("ZEVARO_SHARE");
  }
};

// The map's state with its draw surfaces made, kilometres, and the flight
// records emptied after.
struct RenderFixture : MapFixture {
  void SetUp() override {
    MapFixture::SetUp();
    DistanceUnit_Config = 2;
    Units::NotifyUnitChanged();
    MapWindow::CreateSurfaces(unsigned(ScreenSizeX), unsigned(ScreenSizeY));
  }
  void TearDown() override {
    MapWindow::ReleaseSurfaces();
    LockFlightData();
    GPS_INFO = NMEA_INFO{};
    CALCULATED_INFO = DERIVED_INFO{};
    UnlockFlightData();
    MapFixture::TearDown();
  }
};

// An off-screen surface of its own pixels.
struct Pixels {
  std::vector<uint8_t> px;
  Canvas canvas;
  ZVSurface surface;
  Pixels(unsigned w, unsigned h, uint8_t fill = 255) : px(size_t(w) * h, fill) {
    canvas = Canvas(WritableImageBuffer{px.data(), w, w, h});
    surface.Attach(&canvas);
  }
  unsigned width() const { return canvas.GetWidth(); }
  unsigned height() const { return canvas.GetHeight(); }
  uint8_t at(int x, int y) const { return px[size_t(y) * width() + x]; }
  int Count(uint8_t v) const { return int(std::count(px.begin(), px.end(), v)); }
  // The centre of mass of the pixels of one value.
  bool Centre(uint8_t v, double& x, double& y) const {
    double sx = 0, sy = 0;
    int n = 0;
    for (unsigned j = 0; j < height(); ++j)
      for (unsigned i = 0; i < width(); ++i)
        if (at(int(i), int(j)) == v) {
          sx += i;
          sy += j;
          ++n;
        }
    if (n == 0) return false;
    x = sx / n;
    y = sy / n;
    return true;
  }
};

// An 8-bit grey PNG into width, height and pixels; false when unreadable.
inline bool ReadGreyPNG(const std::string& path, unsigned& width, unsigned& height, std::vector<uint8_t>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  width = image.width;
  height = image.height;
  pixels.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// Compares a render with its reference image; ZV_UPDATE_DRAW_REFERENCES=1
// writes the reference instead (for a deliberate change of the drawing).
inline void ExpectMatchesReference(const Pixels& p, const std::string& name) {
  const std::string path = std::string(ZV_TEST_DATA_DIR) + "/draw/" + name;
  const char* update = getenv("ZV_UPDATE_DRAW_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_TRUE(WriteGreyPNG(path, ConstImageBuffer(p.px.data(), p.width(), p.width(), p.height())));
    return;
  }
  unsigned w = 0, h = 0;
  std::vector<uint8_t> ref;
  ASSERT_TRUE(ReadGreyPNG(path, w, h, ref)) << path;
  ASSERT_EQ(w, p.width());
  ASSERT_EQ(h, p.height());
  int differing = 0;
  for (size_t i = 0; i < ref.size(); ++i)
    if (ref[i] != p.px[i]) ++differing;
  EXPECT_EQ(differing, 0) << name << ": pixels differ from the reference";
}

// Loads a language of the given message lines ("_@M1002 \"Alt\"") for the
// life of the object, from folders of its own; the table empties after.
class LanguageLoaded {
public:
  explicit LanguageLoaded(const std::string& messages) {
    std::filesystem::create_directories(user.file("_Language"));
    std::filesystem::create_directories(system.file("_Language"));
    WriteWholeFile(system.file("_Language/ENGLISH.LNG"), "L=ENG\r\n");
    WriteWholeFile(system.file("_Language/ENG_MSG.TXT"), messages);
    setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
    setenv("ZEVARO_SHARE", (system.path() + "/").c_str(), 1);
    Load();
  }
  ~LanguageLoaded() {
    WriteWholeFile(system.file("_Language/ENG_MSG.TXT"), "");
    Load();
    unsetenv("ZEVARO_DATA");
    unsetenv("ZEVARO_SHARE");
  }

private:
  void Load() {
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
  }
  TempDir user, system;
};

}  // namespace zvtest
