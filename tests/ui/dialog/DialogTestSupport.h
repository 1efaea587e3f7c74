// Helpers of the dialog engine tests: a fresh event queue per test (with a
// watchdog, so a modal loop that never ends fails instead of hanging), the
// screen scale and brushes, and a recorder of message boxes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "platform/PlatformTestSupport.h"
#include "platform/ZVObjects.h"
#include "platform/event/EventQueue.h"
#include "platform/screen/ScreenTestSupport.h"
#include "platform/window/TopWindow.h"
#include "platform/screen/ScreenScale.h"
#include "support/TestSupport.h"
#include "core/MessageBox.h"
#include "ui/WindowControl.h"

namespace zvtest {

struct ShownBox {
  std::string text, caption;
  MsgType_t type;
};

inline std::vector<ShownBox>& ShownBoxes() {
  static std::vector<ShownBox> boxes;
  return boxes;
}

inline int RecordBox(const char* text, const char* caption, MsgType_t type) {
  ShownBoxes().push_back({text ? text : "", caption ? caption : "", type});
  return IdOk;
}

struct DialogTest : ::testing::Test {
  InputDevicesAt devices;
  TempDir dir;
  std::unique_ptr<EventQueue> queue;
  std::unique_ptr<Watchdog> watchdog;
  int saved_scale = 1024;
  unsigned saved_debounce = 0;

  void SetUp() override {
    saved_scale = ScreenScale::screen_scale_int;
    saved_debounce = debounceTimeout;
    ScreenScale::screen_scale_int = 1024;
    debounceTimeout = 0;
    ZVObjects_Create();
    queue = std::make_unique<EventQueue>();
    event_queue = queue.get();
    watchdog = std::make_unique<Watchdog>(*queue);
    ShownBoxes().clear();
    setenv("ZEVARO_DATA", (dir.path() + "/").c_str(), 1);  // the run-time log
  }
  void TearDown() override {
    watchdog.reset();
    event_queue = nullptr;
    queue.reset();
    SetFormsMainWindow(nullptr);
    SetMessageBoxAnswerer(nullptr);
    ScreenScale::screen_scale_int = saved_scale;
    debounceTimeout = saved_debounce;
    unsetenv("ZEVARO_DATA");
  }
  // An emulated screen of the test's own (PNGs only when asked for).
  std::unique_ptr<EmulatedFramebuffer> Screen(unsigned w, unsigned h, bool png = false) {
    ScreenSettings s = EmulatedScreenSettings(dir.path(), w, h);
    s.write_png = png;
    return std::make_unique<EmulatedFramebuffer>(s);
  }
  void Keys(std::initializer_list<unsigned> keys) {
    for (unsigned k : keys) queue->PushKeyPress(k);
  }
};

}  // namespace zvtest
