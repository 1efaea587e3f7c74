#include "platform/KoboPower.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "core/DataPath.h"
#include "platform/os/Process.h"

namespace {

bool MarkerPath(char (&path)[MAX_PATH]) { return LocalPath(path, "kobo", "start_nickel"); }

}  // namespace

void KoboExecNickel() {
  char folder[MAX_PATH];
  if (LocalPath(folder, "kobo", "")) mkdir(folder, 0755);
  char path[MAX_PATH];
  if (MarkerPath(path)) {
    if (FILE* f = std::fopen(path, "w")) std::fclose(f);
  }
  const char* const argv[] = {"/sbin/reboot", nullptr};
  Run(argv);
}

void KoboPowerOff() {
  char path[MAX_PATH];
  if (MarkerPath(path)) unlink(path);
  const char* const argv[] = {"/sbin/poweroff", nullptr};
  Run(argv);
}
