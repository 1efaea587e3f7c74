#include "platform/KoboPower.h"

#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/DataPath.h"
#include "core/RuntimeLog.h"
#include "lib/Clock.h"
#include "platform/Kobo.h"
#include "platform/font/FreeType.h"
#include "platform/os/FileUtil.h"
#include "platform/os/PathName.h"
#include "platform/os/Process.h"
#include "platform/os/SystemRoot.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "platform/screen/TopCanvas.h"

namespace {

bool Reboot() {
  const char* const argv[] = {"/sbin/reboot", nullptr};
  return Run(argv);
}

}  // namespace

bool SiblingPath(const char* name, char* buffer, std::size_t size) {
  constexpr std::size_t kLinkSize = 256;
  if (size < kLinkSize) return false;
  const std::string link = zv::SystemFilePath("/proc/self/exe");
  const ssize_t n = readlink(link.c_str(), buffer, kLinkSize);
  // A link text that fills the buffer may have been cut.
  if (n <= 0 || static_cast<std::size_t>(n) >= kLinkSize) return false;
  buffer[n] = '\0';
  return ReplaceBaseName(buffer, kLinkSize, name);
}

bool KoboExecNickel() {
  // The user data directory and its "kobo" folder; existing ones are fine.
  char folder[MAX_PATH];
  if (LocalPath(folder, "")) Directory::Create(folder);
  char marker[MAX_PATH];
  if (LocalPath(folder, "kobo", "") && LocalPath(marker, "kobo", "start_nickel")) {
    Directory::Create(folder);
    File::CreateExclusive(marker);
  }
  return Reboot();
}

bool KoboPowerOff() {
  char program[256];
  if (SiblingPath("PowerOff", program, sizeof program) && File::Exists(program)) {
    const char* const argv[] = {program, nullptr};
    if (Exec(argv)) return true;
  }
  const char* const argv[] = {"/sbin/poweroff", nullptr};
  return Run(argv);
}

bool KoboReboot() { return Reboot(); }

namespace {

// Longer than a full refresh of these panels takes, for the models whose
// driver is not asked to wait for one.
constexpr unsigned kFullRefreshMS = 1500;

void DrawCentred(Canvas& canvas, const Font& font, int y, const char* text) {
  canvas.Select(font);
  const PixelSize size = canvas.CalcTextSize(text);
  canvas.DrawText((int(canvas.GetWidth()) - size.cx) / 2, y, text);
}

}  // namespace

void ShowSwitchedOff(TopCanvas& screen) {
  Canvas canvas = screen.Lock();
  if (!canvas.IsDefined()) return;
  canvas.Clear(Color(255, Color::OPAQUE));
  // Sizes follow the short side, so both lines fit either orientation.
  const unsigned side = std::min(canvas.GetWidth(), canvas.GetHeight());
  Font name, line;
  // Without the fonts the screen is still plain white: no frozen picture.
  if (name.Load("", side / 8, true) && line.Load("", side / 22)) {
    canvas.SetTextColor(Color(0, Color::OPAQUE));
    canvas.SetBackgroundTransparent();
    const int middle = int(canvas.GetHeight()) / 2;
    DrawCentred(canvas, name, middle - int(name.GetHeight()), "ZEVARO");
    DrawCentred(canvas, line, middle + int(line.GetHeight()) / 2, "The device is switched off");
  }
  screen.Unlock();
  // Undithered, the update takes the controller's own waveform: a full
  // refresh that leaves no ghost of the last screen.
  screen.enable_dither = false;
  screen.Flip();
  if (!screen.frame_sync || screen.Device()->WaitForUpdateComplete(screen.epd_update_marker) != 0)
    zv::SleepMS(kFullRefreshMS);
  TextCache::Flush();  // its renderings belong to these fonts
  StartupStore(". The screen shows the device switched off");
}

bool KoboSwitchOff() {
  InstallKoboModelDetector();
  FreeType::Initialise();
  Font::Initialise();
  {
    TopCanvas screen;
    screen.Create(CreateFramebufferDevice());
    ShowSwitchedOff(screen);
  }
  FreeType::Deinitialise();
  // Not KoboPowerOff: that would start this program again.
  const char* const argv[] = {"/sbin/poweroff", nullptr};
  return Run(argv);
}
