// The emulated screen of the screen and window tests, in a test's own folder.
#pragma once

#include <memory>
#include <string>

#include "platform/screen/EmulatedFramebuffer.h"
#include "platform/screen/ScreenSettings.h"

namespace zvtest {

inline ScreenSettings EmulatedScreenSettings(const std::string& folder, unsigned width,
                                             unsigned height) {
  ScreenSettings s;
  s.width = width;
  s.height = height;
  s.output_dir = folder;
  s.video_memory = folder + "/fb0.raw";
  return s;
}

inline std::unique_ptr<EmulatedFramebuffer> EmulatedScreen(const std::string& folder,
                                                           unsigned width, unsigned height) {
  return std::make_unique<EmulatedFramebuffer>(EmulatedScreenSettings(folder, width, height));
}

}  // namespace zvtest
