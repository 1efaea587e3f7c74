/*
 * Checks how grey pixels are dithered to black and white, how a canvas reaches the screen, and how
 * screen settings are read from the environment. The dither tests run on small packed buffers. The
 * screen tests share a fixture that puts an emulated device, in a temporary folder and on a
 * hand-driven clock, under the canvas: a test opens it, may draw between Lock and Unlock, flips,
 * and reads the outcome back from the request log, the last update record, the PNG files or the
 * raw video memory file. Environment variables belong to the whole process, so the settings tests
 * change them through a helper that puts the old values back.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "lib/Clock.h"
#include "platform/screen/Dither.h"
#include "platform/screen/EmulatedFramebuffer.h"
#include "platform/screen/TopCanvas.h"
#include "platform/screen/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace {

std::vector<uint8_t> DitherRows(const std::vector<uint8_t>& src, unsigned w, unsigned h) {
  // The fill of 77 is neither black nor white, so a pixel the ditherer failed to write would show
  // up in the comparisons. Rows are packed: both pitches equal w.
  std::vector<uint8_t> out(size_t(w) * h, 77);
  Dither d;
  d.DitherGreyscale(src.data(), w, out.data(), w, w, h);
  return out;
}

// 128 is the lowest grey that turns white without any carried error. It leaves 128 - 255 = -127,
// and half of that pulls the right neighbour down to about 64, which is black, so the colours
// alternate.
TEST(Dither, Grey128AlternatesStartingWhiteAndMakesACheckerboard) {
  const unsigned w = 8;
  const std::vector<uint8_t> out = DitherRows(std::vector<uint8_t>(w * 3, 128), w, 3);
  for (unsigned y = 0; y < 3; ++y)
    for (unsigned x = 0; x < w; ++x)
      EXPECT_EQ(out[y * w + x], ((x + y) % 2 == 0) ? 255 : 0) << x << "," << y;
  // One step darker starts the other way round: 127 turns black and hands about 63 to the right,
  // and 127 + 63 = 190 is white.
  const std::vector<uint8_t> dark = DitherRows(std::vector<uint8_t>(w, 127), w, 1);
  for (unsigned x = 0; x < w; ++x) EXPECT_EQ(dark[x], x % 2 == 0 ? 0 : 255) << x;
}

TEST(Dither, RampGivesOnlyBlackAndWhiteAndKeepsTheMeanGrey) {
  const unsigned w = 256, h = 64;
  std::vector<uint8_t> ramp(w * h);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x) ramp[y * w + x] = uint8_t(x);
  const std::vector<uint8_t> out = DitherRows(ramp, w, h);
  // Columns in bands of 32: the share of white follows the grey.
  for (unsigned band = 0; band < 8; ++band) {
    // Each band covers 32 * 64 = 2048 pixels. Band 0 holds greys 0 to 31, mean 15.5, and each
    // further band is 32 brighter. The tolerance of 12 leaves room for errors that cross a band's
    // edge but is well below one band's step.
    long sum = 0, want = 0;
    for (unsigned y = 0; y < h; ++y)
      for (unsigned x = band * 32; x < band * 32 + 32; ++x) {
        ASSERT_TRUE(out[y * w + x] == 0 || out[y * w + x] == 255);
        sum += out[y * w + x];
        want += ramp[y * w + x];
      }
    EXPECT_NEAR(double(sum) / (32 * h), double(want) / (32 * h), 12.0) << band;
  }
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[w - 1], 255);
}

TEST(Dither, ErrorSpreadsHalfRightAndQuartersBelow) {
  // One pixel of 100 on black: it turns black and its whole error moves on.
  // Right neighbour gets 50, below 25, below-left 25; 2x2 of value 100 at (1,0).
  const unsigned w = 3;
  // Two rows of three pixels: 0, 100, 80 above 0, 103, 0.
  std::vector<uint8_t> src = {0, 100, 80, 0, 103, 0};
  const std::vector<uint8_t> out = DitherRows(src, w, 2);
  // (2,0): 80 + 50 = 130 -> white. (1,1): 103 + 25 + (error of (2,0) = -125 / 4 = -31) = 97 -> black.
  // (0,1): 0 + 25 -> black.
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 255, 0, 0, 0}));
  // Only (1,1) differs from the first case, 135 in place of 103, which lifts its sum from 97 to
  // 129 and past the limit of 128. It is index 1 * 3 + 1 = 4 in the output.
  std::vector<uint8_t> src2 = {0, 100, 80, 0, 135, 0};
  // (1,1): 135 + 25 - 31 = 129 -> white.
  EXPECT_EQ(DitherRows(src2, w, 2)[4], 255);
}

TEST(Dither, WhiteTitleTextLeavesNoDotsOnTheWhiteBoxBelow) {
  // A box's title bar: white text (ink 254) on black, the white box below it,
  // black beside it. Errors of -1 shared out rounded down would be handed on
  // to three neighbours each and grow in the black until they streak the box
  // with black dots.
  const unsigned w = 300, h = 150;
  std::vector<uint8_t> src(size_t(w) * h, 0);
  // The box leaves columns 280 to 299 black, so there is black to its right as well as above it,
  // where small errors could build up and spill over.
  for (unsigned y = 50; y < h; ++y)
    for (unsigned x = 0; x < 280; ++x) src[y * w + x] = 255;
  // Vertical strokes three pixels wide, ten apart, stand in for letters. Each 254 that turns white
  // leaves an error of -1, the smallest there is and so the one most affected by rounding.
  for (unsigned y = 6; y < 40; ++y)
    for (unsigned x = 20; x < 150; ++x)
      if (x % 10 < 3) src[y * w + x] = 254;
  const std::vector<uint8_t> out = DitherRows(src, w, h);
  size_t dots = 0;
  // Counts pixels that are pure white in the source but came out black. The text at 254 is left
  // out here and checked through its first column, x = 20, below.
  for (size_t i = 0; i < out.size(); ++i) dots += src[i] == 255 && out[i] == 0;
  EXPECT_EQ(dots, 0u);
  for (unsigned y = 6; y < 40; ++y) EXPECT_EQ(out[y * w + 20], 255) << "the text stays white";
}

// The screen on an emulated device in a temporary folder, with a test clock.
struct EmulatedScreen : ::testing::Test {
  zvtest::TempDir dir;
  zv::ManualClock clock;
  TopCanvas screen;
  // Not owned: it points into the device that the screen holds, and is valid only as long as the
  // screen keeps that device.
  EmulatedFramebuffer* device = nullptr;

  void SetUp() override { zv::SetClockSource(&clock); }
  // Runs before the fixture's members are destroyed. The screen goes first, while the test clock
  // is still installed; then the clock source is reset so that no pointer to the dead clock stays
  // behind.
  void TearDown() override {
    screen.Destroy();
    zv::SetClockSource(nullptr);
  }
  ScreenSettings Settings(unsigned w = 20, unsigned h = 12) {
    return zvtest::EmulatedScreenSettings(dir.path(), w, h);
  }
  // The raw pointer must be taken before the move, which leaves dev empty. Calling this again in
  // the same test replaces both the screen's device and the pointer.
  void Open(ScreenSettings s) {
    auto dev = std::make_unique<EmulatedFramebuffer>(s);
    device = dev.get();
    screen.Create(std::move(dev));
  }
  // Copies the log lines from index from onwards; from must not exceed the log's size. The log
  // drops old lines in long runs, so an index taken earlier fits only while few requests have been
  // made.
  std::vector<std::string> Since(size_t from) const {
    return std::vector<std::string>(device->Log().begin() + long(from), device->Log().end());
  }
};

TEST_F(EmulatedScreen, CreateConfiguresEightBitGreyAndSizesTheShadowBuffer) {
  Open(Settings(20, 12));
  ASSERT_TRUE(screen.IsDefined());
  EXPECT_EQ(screen.GetSize(), (PixelSize{20, 12}));
  // A row of 20 one-byte pixels takes 32 bytes, so row y starts at y * 32 and not at y * 20.
  EXPECT_EQ(screen.map_pitch, 32u);
  EXPECT_EQ(screen.map_bpp, 1u);
  EXPECT_TRUE(screen.frame_sync);
  EXPECT_EQ(device->Log(),
            (std::vector<std::string>{"open 20x12 model 0", "mode 8 bpp grayscale 1", "scheme 2"}));
  const Canvas c = screen.Lock();
  EXPECT_EQ(c.pen.width, 0);
  EXPECT_TRUE(c.brush.IsHollow());
  EXPECT_EQ(c.background_mode, Canvas::OPAQUE);
}

TEST_F(EmulatedScreen, OldModelsDoNotWaitForThePreviousUpdate) {
  for (int model : {1, 2, 3, 4, 5, 6}) {
    ScreenSettings s = Settings();
    s.model = model;
    Open(s);
    // Models 1 to 3 do not wait and 4 to 6 do. The default model 0 waits too, as the test above
    // shows, so the rule is not simply "above 3" for every model number.
    EXPECT_EQ(screen.frame_sync, model > 3) << model;
  }
}

TEST_F(EmulatedScreen, MonoVisualIsRejected) {
  ScreenSettings s = Settings();
  s.visual = FB_VISUAL_MONO10;
  // The capture has to start before Open, because the message is printed while the screen is being
  // created. The failure is reported by the message and an undefined screen, not by an exception.
  testing::internal::CaptureStderr();
  Open(s);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unsupported console hardware\n");
  EXPECT_FALSE(screen.IsDefined());
}

TEST_F(EmulatedScreen, MissingVideoMemoryFolderReportsTheOpenFailure) {
  ScreenSettings s = Settings();
  // Folders cannot be created under /proc, so the open fails even for a user with full rights.
  // Only the start of the message is compared, as the reason after the colon comes from the
  // system.
  s.video_memory = "/proc/no-such-dir/fb0.raw";
  testing::internal::CaptureStderr();
  Open(s);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Failed to open /proc/no-such-dir/fb0.raw: "),
            std::string::npos);
  EXPECT_FALSE(screen.IsDefined());
}

// The clock reads the same at opening, first flip and request, so 999 ms stays under the limit and
// 1000 ms just reaches it. The due flip then sends two updates: number 3 with flags 3, a wait for
// its marker, and number 4 with the normal flags 2. Both carry marker 3, so the next flip waits
// for marker 3 and takes marker 4.
TEST_F(EmulatedScreen, FlipSequenceWithUnghostAfterOneSecond) {
  Open(Settings(20, 12));
  const size_t start = device->Log().size();
  screen.Flip();
  screen.RequestUnghost();
  clock.AdvanceMS(999);
  screen.Flip();  // too early: a normal update, the request stays
  EXPECT_TRUE(screen.unghost);
  clock.AdvanceMS(1);
  screen.Flip();
  EXPECT_FALSE(screen.unghost);
  screen.Flip();
  const std::string u = " region 0,0 20x12 waveform 4 mode 1 temp 4096 flags ";
  EXPECT_EQ(Since(start), (std::vector<std::string>{
                              "wait marker 0", "update 1 marker 1" + u + "2",
                              "wait marker 1", "update 2 marker 2" + u + "2",
                              "wait marker 2", "update 3 marker 3" + u + "3", "wait marker 3",
                              "update 4 marker 3" + u + "2",
                              "wait marker 3", "update 5 marker 4" + u + "2"}));
  // The log file holds the same lines.
  const std::string file = zvtest::ReadWholeFile(dir.file("updates.log"));
  EXPECT_NE(file.find("update 4 marker 3" + u + "2\n"), std::string::npos);
}

TEST_F(EmulatedScreen, WithoutDitherTheDriverChoosesTheWaveform) {
  ScreenSettings s = Settings(8, 4);
  s.model = 2;  // no frame sync
  Open(s);
  screen.enable_dither = false;
  screen.RequestUnghost();
  clock.AdvanceMS(1000);
  const size_t start = device->Log().size();
  screen.Flip();
  const std::string u = " region 0,0 8x4 waveform 257 mode 1 temp 4096 flags ";
  // No wait comes before update 1, since this model has no frame sync, yet the wait between the
  // two unghosting updates remains. As with dithering, the first of the pair has flags one higher
  // than the second: 1 against 0 here, 3 against 2 there.
  EXPECT_EQ(Since(start), (std::vector<std::string>{"update 1 marker 1" + u + "1",
                                                    "wait marker 1", "update 2 marker 1" + u + "0"}));
}

TEST_F(EmulatedScreen, UpdateRecordHasTheDeviceLayout) {
  Open(Settings(20, 12));
  screen.Flip();
  const MxcfbUpdateData& u = device->LastUpdate();
  // Comparing raw 32-bit words instead of named fields catches a field that was moved or changed
  // in size, which a comparison by name would miss. The 17 words cover 68 bytes, so the record
  // must be at least that long.
  uint32_t words[17];
  std::memcpy(words, &u, sizeof words);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[2], 20u);
  EXPECT_EQ(words[3], 12u);
  EXPECT_EQ(words[4], 4u);
  EXPECT_EQ(words[5], 1u);
  EXPECT_EQ(words[6], 1u);
  EXPECT_EQ(words[7], 0x1000u);
  EXPECT_EQ(words[8], 2u);
  for (int i = 9; i < 17; ++i) EXPECT_EQ(words[i], 0u);
}

// Reads a grey PNG back through libpng.
std::vector<uint8_t> ReadPNG(const std::string& path, unsigned& w, unsigned& h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_GRAY;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
  w = image.width;
  h = image.height;
  return px;
}

TEST_F(EmulatedScreen, EveryUpdateWritesWhatWasDrawnAsPNG) {
  Open(Settings(20, 12));
  Canvas c = screen.Lock();
  c.Clear(Color(255, Color::OPAQUE));
  // Right and bottom edges are exclusive: columns 2 to 6 and rows 3 to 8 turn black, 5 by 6
  // pixels.
  c.DrawFilledRectangle(2, 3, 7, 9, Color(0, Color::OPAQUE));
  screen.Unlock();
  screen.Flip();
  ASSERT_EQ(device->Pictures().size(), 1u);
  unsigned w = 0, h = 0;
  const std::vector<uint8_t> px = ReadPNG(device->Pictures()[0], w, h);
  ASSERT_EQ(w, 20u);
  ASSERT_EQ(h, 12u);
  for (unsigned y = 0; y < h; ++y)
    for (unsigned x = 0; x < w; ++x)
      EXPECT_EQ(px[y * w + x], (x >= 2 && x < 7 && y >= 3 && y < 9) ? 0 : 255) << x << "," << y;
  // The video memory file holds the same screen, with the driver's line length.
  const std::string raw = zvtest::ReadWholeFile(dir.file("fb0.raw"));
  // Byte 3 * 32 + 2 = 98 is the rectangle's top left pixel, and byte 103 is the first white one to
  // its right. The cast is needed because a signed char would read 255 as -1.
  EXPECT_EQ(uint8_t(raw[3 * 32 + 2]), 0);
  EXPECT_EQ(uint8_t(raw[3 * 32 + 7]), 255);
}

// A long run keeps only the latest requests and PNG names in memory; the
// update log file keeps them all.
TEST_F(EmulatedScreen, ALongRunKeepsABoundedRecordInMemory) {
  Open(Settings(4, 2));
  // Enough flips to overflow the in-memory lists. No unghosting is requested, so each flip makes
  // one update and the last update's number equals the number of flips.
  const size_t flips = 3 * EmulatedFramebuffer::kKept + 7;
  for (size_t i = 0; i < flips; ++i) screen.Flip();
  for (const std::vector<std::string>* list : {&device->Log(), &device->Pictures()}) {
    EXPECT_GE(list->size(), EmulatedFramebuffer::kKept);
    EXPECT_LT(list->size(), 2 * EmulatedFramebuffer::kKept);
  }
  const std::string last = "update " + std::to_string(flips) + " marker ";
  EXPECT_EQ(device->Log().back().substr(0, last.size()), last);
  char name[32];
  // The number is padded with zeros to six digits, as in update-000001.png, so the names sort in
  // the order of the updates.
  std::snprintf(name, sizeof name, "/update-%06zu.png", flips);
  EXPECT_EQ(device->Pictures().back(), dir.path() + name);
  const std::string file = zvtest::ReadWholeFile(dir.file("updates.log"));
  EXPECT_NE(file.find("update 1 marker 1 "), std::string::npos);
  EXPECT_NE(file.find(last), std::string::npos);
}

TEST_F(EmulatedScreen, ExitSequenceFlashesBlackThenLeavesWhite) {
  Open(Settings(8, 4));
  screen.ExitSequence();
  ASSERT_EQ(device->Pictures().size(), 2u);
  unsigned w, h;
  // Pictures are in the order of the updates, black first and white last. Each holds 8 * 4 = 32
  // pixels, so the whole screen is compared.
  EXPECT_EQ(ReadPNG(device->Pictures()[0], w, h), std::vector<uint8_t>(32, 0));
  EXPECT_EQ(ReadPNG(device->Pictures()[1], w, h), std::vector<uint8_t>(32, 255));
  const std::vector<std::string> tail = Since(device->Log().size() - 4);
  EXPECT_EQ(tail[1].substr(0, 8), "wait mar");  // Wait() after the black update
}

TEST_F(EmulatedScreen, CheckResizeAfterRotationOnce) {
  Open(Settings(20, 12));
  EXPECT_FALSE(screen.CheckResize());
  device->Rotate(12, 20);
  EXPECT_TRUE(screen.CheckResize());
  // The call before has already taken over the new size, so the same rotation is not reported
  // twice.
  EXPECT_FALSE(screen.CheckResize());
  EXPECT_EQ(screen.GetSize(), (PixelSize{12, 20}));
  EXPECT_EQ(screen.map_pitch, 32u);
  screen.Flip();
  // The update region must follow the rotation: with the old size the flip would cover only 12 of
  // the 20 rows.
  EXPECT_EQ(device->LastUpdate().update_region.height, 20u);
}

TEST(ScreenSettingsTest, ModelNames) {
  EXPECT_EQ(ScreenSettings::ModelFromName("GLOHD"), 4);
  EXPECT_EQ(ScreenSettings::ModelFromName("AURA"), 6);
  // An unknown name gives -1 here; FromEnvironment turns that into the default model 0, as a later
  // test checks.
  EXPECT_EQ(ScreenSettings::ModelFromName("kindle"), -1);
}

}  // namespace

namespace {

// Sets environment variables for one test and restores them after it.
class EnvironmentAt {
public:
  // The old value is copied before setenv, which may invalidate the pointer from getenv. An empty
  // optional records that the variable was not set at all, which differs from being set to an
  // empty text.
  void Set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value, 1);
  }
  ~EnvironmentAt() {
    // Goes backwards so that a variable set several times ends with its oldest value. After
    // Set("600") and Set("0x800") on one name, the second entry restores "600" and then the first
    // restores what was there before the test.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) setenv(it->first.c_str(), it->second->c_str(), 1);
      else unsetenv(it->first.c_str());
    }
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ScreenSettingsTest, FromTheEnvironmentWithDefaultsBesideTheUserData) {
  zvtest::TempDir dir;
  EnvironmentAt env;
  env.Set("ZEVARO_DATA", dir.path().c_str());
  env.Set("ZEVARO_SCREEN_SIZE", "1072x1448");
  env.Set("ZEVARO_SCREEN_MODEL", "GLOHD");
  env.Set("ZEVARO_SCREEN_DIR", "");
  env.Set("ZEVARO_VIDEO_MEMORY", "");
  env.Set("ZEVARO_SCREEN", "emulated");
  const ScreenSettings s = ScreenSettings::FromEnvironment();
  EXPECT_EQ(s.width, 1072u);
  EXPECT_EQ(s.height, 1448u);
  EXPECT_EQ(s.model, 4);
  EXPECT_TRUE(s.force_emulation);
  EXPECT_EQ(s.output_dir, dir.path() + "/_Screen");
  EXPECT_EQ(s.video_memory, dir.path() + "/_Screen/fb0.raw");
  EXPECT_TRUE(s.write_png);
}

TEST(ScreenSettingsTest, BadSizesAndModelsKeepTheDefaults) {
  EnvironmentAt env;
  env.Set("ZEVARO_SCREEN_MODEL", "kindle");
  // The wrapping cases are picked to look valid if cut to 32 or 64 bits: 4294967312 is 2^32 + 16,
  // 18446744073709551632 is 2^64 + 16, and -4294967280 plus 2^32 is 16.
  for (const char* bad : {"600", "0x800", "600x800x3", "axb", "99999x2",
                          // numbers that would wrap around to 16 and 8
                          "4294967312x4294967304", "18446744073709551632x8", "-4294967280x8",
                          "16x8 "}) {
    env.Set("ZEVARO_SCREEN_SIZE", bad);
    testing::internal::CaptureStderr();
    const ScreenSettings s = ScreenSettings::FromEnvironment();
    // Ends the capture so that the next round can start one; the text itself is not checked.
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.width, 600u) << bad;
    // A size is taken as a whole or not at all: "99999x2" must not leave a height of 2.
    EXPECT_EQ(s.height, 800u) << bad;
    EXPECT_EQ(s.model, 0);
  }
}

// The stand-in's choice: the e-reader build opens its framebuffer as it is.
#ifndef ZV_EREADER_BUILD
TEST(ScreenSettingsTest, AFileThatIsNoEpaperFramebufferGivesTheEmulatedScreen) {
  zvtest::TempDir dir;
  zvtest::WriteWholeFile(dir.file("fb"), "not a framebuffer");
  EnvironmentAt env;
  env.Set("ZEVARO_FRAMEBUFFER", dir.file("fb").c_str());
  env.Set("ZEVARO_SCREEN", "");
  env.Set("ZEVARO_SCREEN_DIR", dir.path().c_str());
  env.Set("ZEVARO_SCREEN_SIZE", "16x8");
  const std::unique_ptr<FramebufferDevice> device = CreateFramebufferDevice();
  ASSERT_NE(dynamic_cast<EmulatedFramebuffer*>(device.get()), nullptr);
  TopCanvas screen;
  // The size passed in is 0 by 0, so the 16 by 8 checked below comes from the environment through
  // the device.
  screen.Create(PixelSize{0, 0}, false, false);
  ASSERT_TRUE(screen.IsDefined());
  EXPECT_EQ(screen.GetSize(), (PixelSize{16, 8}));
  // Probing the file must not change it, even though it turned out not to be a framebuffer.
  EXPECT_EQ(zvtest::ReadWholeFile(dir.file("fb")), "not a framebuffer");
}
#endif

}  // namespace
