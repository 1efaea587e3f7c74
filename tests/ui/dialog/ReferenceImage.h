// Screens as the program draws them, checked against reference images: the
// program's own screen set-up, font set, pens and English texts at a given
// size, a main window over an emulated screen that writes a PNG per update,
// and the comparison with a PNG under tests/data (ZV_UPDATE_DIALOG_REFERENCES=1
// rewrites the references instead, after a deliberate change).
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "core/DoInit.h"
#include "core/Language.h"
#include "lib/Clock.h"
#include "platform/ZVFonts.h"
#include "platform/ZVObjects.h"
#include "platform/text/TextTestSupport.h"
#include "ui/ScreenSetup.h"
#include "ui/ScreenSetupTestSupport.h"

namespace zvtest {

inline bool ReadGrey(const std::string& path, unsigned& w, unsigned& h, std::vector<uint8_t>& px) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_GRAY;
  w = image.width;
  h = image.height;
  px.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, px.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// The last update the emulated screen wrote into the folder ("" for none).
inline std::string NewestUpdate(const std::string& folder) {
  std::string newest;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("update-", 0) == 0 && e.path().extension() == ".png" && name > newest) newest = name;
  }
  return newest.empty() ? "" : folder + "/" + newest;
}

// The shot against tests/data/<relative>, pixel for pixel.
inline void ExpectReferenceImage(const std::string& shot, const std::string& relative) {
  ASSERT_FALSE(shot.empty()) << "the emulated screen wrote no update";
  const std::string reference = FixturePath(relative);
  const char* update = std::getenv("ZV_UPDATE_DIALOG_REFERENCES");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(reference).parent_path());
    std::filesystem::copy_file(shot, reference, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  unsigned w = 0, h = 0, rw = 0, rh = 0;
  std::vector<uint8_t> got, want;
  ASSERT_TRUE(ReadGrey(shot, w, h, got));
  ASSERT_TRUE(ReadGrey(reference, rw, rh, want)) << reference;
  ASSERT_EQ(w, rw);
  ASSERT_EQ(h, rh);
  size_t differing = 0;
  for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
  EXPECT_EQ(differing, 0u) << "pixels differ from " << reference << " (the shot: " << shot << ")";
}

// A dialog test on a screen set up as the program sets up its own: the
// screen values for the size, the font set, the pens, the English texts.
struct ProgramScreenTest : DialogTest {
  ScreenValuesKept kept;
  zv::ManualClock clock;  // no unghost flash comes between the updates
  std::unique_ptr<ClockInstalled> installed;
  TempDir user;
  std::unique_ptr<SingleWindow> main;
  std::string shot;

  void SetUp() override {
    DialogTest::SetUp();
    installed = std::make_unique<ClockInstalled>(clock);
    InitFonts();
    TextCache::Flush();
    setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    ZVReadLanguageFile("ENGLISH.LNG");
  }
  void TearDown() override {
    main.reset();
    SetFormsMainWindow(nullptr);
    DeInitZVFonts();
    TextCache::Flush();
    ZVUnloadMessage();
    Reset_Single_DoInits(MDI_READLANGUAGEFILE);
    unsetenv("ZEVARO_DATA");
    installed.reset();
    DialogTest::TearDown();
  }
  // The screen set-up, fonts and pens for the size, then the main window.
  void SetUpScreen(unsigned w, unsigned h, int model = 0) {
    DpiSize = 0;
    ReferenceDpi = 0;
    InitZVScreen(int(w), int(h), model);
    InitZVFonts();
    ZVObjects_Create();
    main = std::make_unique<SingleWindow>();
    main->Create(Screen(w, h, true));
    SetFormsMainWindow(main.get());
  }
  // Once the modal loop that runs next has its dialog up: draws the screen,
  // keeps the update as `shot`, then ends the dialog with the key.
  void ShootThenPress(unsigned key) {
    pending_key = key;
    queue->Push(Event(
        [](void* context) {
          auto* self = static_cast<ProgramScreenTest*>(context);
          self->main->Invalidate();
          self->main->Refresh();
          self->shot = NewestUpdate(self->dir.path());
          self->queue->PushKeyPress(self->pending_key);
        },
        this));
  }

private:
  unsigned pending_key = 0;
};

}  // namespace zvtest
