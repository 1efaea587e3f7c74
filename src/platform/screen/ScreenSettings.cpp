/*
 * Builds the screen settings from environment variables, starting from the struct's defaults.
 * Unset and empty variables count alike, and a malformed size or unknown model is reported on
 * stderr and leaves the default, so start-up goes on. The output folder is settled before the
 * video memory path, whose default lies inside it.
 */
#include "platform/screen/ScreenSettings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// A side of 1 to 8192 pixels in decimal digits only, up to the separator;
// a longer number is refused before it could wrap around.
bool ParseSide(const char*& p, char end, unsigned& side) {
  unsigned value = 0;
  const char* start = p;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + unsigned(*p - '0');
    // Testing after every digit keeps value at 8192 or less before the next multiplication.
    if (value > 8192) return false;
  }
  if (p == start || *p != end || value < 1) return false;
  side = value;
  return true;
}

}  // namespace

int ScreenSettings::ModelFromName(const std::string& name) {
  // A name's position is its model code, so the order matters: GLO gives 3.
  static const char* const names[] = {"UNKNOWN", "MINI", "TOUCH", "GLO", "GLOHD", "TOUCH2", "AURA"};
  for (int i = 0; i < 7; ++i)
    if (name == names[i]) return i;
  return -1;
}

ScreenSettings ScreenSettings::FromEnvironment() {
  ScreenSettings s;
  if (const std::string d = Env("ZEVARO_FRAMEBUFFER"); !d.empty()) s.device = d;
  s.force_emulation = Env("ZEVARO_SCREEN") == "emulated";
  if (const std::string size = Env("ZEVARO_SCREEN_SIZE"); !size.empty()) {
    unsigned w = 0, h = 0;
    const char* p = size.c_str();
    // For "600x800" the first call stops at the x, which ++p skips. Both sides must parse before
    // either is stored.
    if (ParseSide(p, 'x', w) && ParseSide(++p, '\0', h)) {
      s.width = w;
      s.height = h;
    } else {
      std::fprintf(stderr, "Ignoring ZEVARO_SCREEN_SIZE \"%s\": expected WIDTHxHEIGHT\n", size.c_str());
    }
  }
  if (const std::string m = Env("ZEVARO_SCREEN_MODEL"); !m.empty()) {
    const int code = ModelFromName(m);
    if (code >= 0) s.model = code;
    else std::fprintf(stderr, "Ignoring unknown ZEVARO_SCREEN_MODEL \"%s\"\n", m.c_str());
  }
  s.output_dir = Env("ZEVARO_SCREEN_DIR");
  if (s.output_dir.empty()) {
    std::string data = Env("ZEVARO_DATA");
    if (data.empty()) data = "/mnt/onboard/ZEVARO/";
    if (data.back() != '/') data += '/';
    s.output_dir = data + "_Screen";
  }
  s.video_memory = Env("ZEVARO_VIDEO_MEMORY");
  if (s.video_memory.empty()) s.video_memory = s.output_dir + "/fb0.raw";
  s.write_png = Env("ZEVARO_SCREEN_PNG") != "0";
  return s;
}
