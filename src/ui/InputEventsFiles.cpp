// Handlers whose argument names a file: the name never leaves its folder.
#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/Profile.h"
#include "core/RuntimeLog.h"
#include "core/Sizes.h"
#include "ui/InputEvents.h"
#include "core/MessageBox.h"

namespace {

bool EndsWith(const char* text, const char* suffix) {
  const size_t n = strlen(text), m = strlen(suffix);
  return n >= m && strcmp(text + n - m, suffix) == 0;
}

}  // namespace

void InputEvents::eventTaskLoad(const char* misc) {
  char path[MAX_PATH];
  if (!misc || !EndsWith(misc, ".zvt") || !SafeLocalPath(path, "_Tasks", misc)) return;
  // The task-file reader is not built yet.
  StartupStore("... task load not built: <%s>\n", path);
}

void InputEvents::eventTaskSave(const char* misc) {
  char path[MAX_PATH];
  // Only the program's own task files: a task of another format kept in the
  // folder is never overwritten with this one.
  if (!misc || !EndsWith(misc, ".zvt") || !SafeLocalPath(path, "_Tasks", misc)) return;
  // The task-file writer is not built yet.
  StartupStore("... task save not built: <%s>\n", path);
}

void InputEvents::eventProfileLoad(const char* misc) {
  char path[MAX_PATH];
  if (!misc || strcmp(misc, "Factory") != 0 || !SafeSystemPath(path, "_System", "FACTORYPRF")) return;
  // Loading the factory profile with its confirmation is not built yet.
  StartupStore("... factory profile load not built: <%s>\n", path);
}

void InputEvents::eventProfileSave(const char* misc) {
  char path[MAX_PATH];
  if (!misc || !*misc || !SafeLocalPath(path, "_Configuration", misc)) return;
  char text[MAX_PATH + 64];
  snprintf(text, sizeof(text), "Confirm saving \"%s\" to _Configuration ?", misc);
  if (MessageBoxX(text, "Save Profile", mbYesNo) == IdNo) return;
  if (!ZVProfileSave(path)) {
    StartupStore("... profile save failed: <%s>\n", path);
    return;
  }
  snprintf(text, sizeof(text), "%s saved to _Configuration ", misc);
  MessageBoxX(text, "Save Profile", mbOk);
}
