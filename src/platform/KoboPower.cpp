#include "platform/KoboPower.h"

#include <unistd.h>

#include <string>

#include "core/DataPath.h"
#include "platform/os/FileUtil.h"
#include "platform/os/PathName.h"
#include "platform/os/Process.h"
#include "platform/os/SystemRoot.h"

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
