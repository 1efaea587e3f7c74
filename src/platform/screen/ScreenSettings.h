// Settings of the screen device, read from the environment:
//   ZEVARO_FRAMEBUFFER    framebuffer device (default "/dev/fb0")
//   ZEVARO_SCREEN         "emulated" forces the emulated screen
//   ZEVARO_SCREEN_SIZE    emulated resolution, "600x800" by default
//   ZEVARO_SCREEN_MODEL   emulated e-reader model: UNKNOWN, MINI, TOUCH, GLO,
//                         GLOHD, TOUCH2, AURA (default UNKNOWN)
//   ZEVARO_SCREEN_DIR     folder of the update log and the PNGs (default
//                         "_Screen" in the user data directory)
//   ZEVARO_VIDEO_MEMORY   memory-mapped file of the emulated video memory
//                         (default "fb0.raw" in the screen folder)
//   ZEVARO_SCREEN_PNG     "0" writes no PNG per update (benchmarks)
#pragma once

#include <string>

struct ScreenSettings {
  std::string device = "/dev/fb0";
  bool force_emulation = false;
  unsigned width = 600;
  unsigned height = 800;
  int model = 0;
  unsigned visual = 2;  // true colour, like the device
  std::string output_dir;
  std::string video_memory;
  bool write_png = true;

  static ScreenSettings FromEnvironment();
  // Model code of a model name; -1 for an unknown name.
  static int ModelFromName(const std::string& name);
};
