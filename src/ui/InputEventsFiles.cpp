// Handlers whose argument names a file: the name never leaves its folder.
#include <cstdio>
#include <cstring>

#include "calc/task/TaskFile.h"
#include "core/DataPath.h"
#include "core/MessageBox.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/RuntimeLog.h"
#include "core/Sizes.h"
#include "platform/os/FileUtil.h"
#include "ui/AppHooks.h"
#include "ui/DialogHooks.h"
#include "ui/InputEvents.h"

namespace {

bool EndsWith(const char* text, const char* suffix) {
  const size_t n = strlen(text), m = strlen(suffix);
  return n >= m && strcmp(text + n - m, suffix) == 0;
}

// Loads a profile inside the settings bracket, so that the data files whose
// names changed are read again; then tells the pilot.
void LoadProfile(const char* path, const char* name) {
  SettingsEnter();
  const bool loaded = ZVProfileLoad(path);
  if (loaded) ZVProfileInitRuntime();
  SettingsLeave();
  char text[MAX_PATH + 64];
  if (!loaded) {
    // A file that holds no setting changed nothing: never report it loaded.
    StartupStore("... profile load failed: <%s>\n", path);
    snprintf(text, sizeof(text), "Profile \"%s\" could not be read", name);
  } else {
    snprintf(text, sizeof(text), "Profile \"%s\" loaded", name);
  }
  MessageBoxX(text, "Load Profile", mbOk);
}

}  // namespace

void InputEvents::eventTaskLoad(const char* misc) {
  if (misc != nullptr && strcmp(misc, "choose") == 0) {
    dlgTaskFileShowModal(false);
    return;
  }
  char path[MAX_PATH];
  if (!misc || !EndsWith(misc, ".zvt") || !SafeLocalPath(path, "_Tasks", misc)) return;
  // The reader empties the task for a file it cannot open: a missing file
  // must not take the pilot's task away.
  if (!File::Exists(path)) {
    char text[MAX_PATH + 64];
    snprintf(text, sizeof(text), "Task \"%s\" not found inside _Tasks", misc);
    MessageBoxX(text, "Load Task", mbOk);
    return;
  }
  CTaskFileHelper helper;
  if (!helper.Load(path)) StartupStore("... task load failed: <%s>\n", path);
}

void InputEvents::eventTaskSave(const char* misc) {
  if (misc != nullptr && strcmp(misc, "choose") == 0) {
    dlgTaskFileShowModal(true);
    return;
  }
  char path[MAX_PATH];
  // Only the program's own task files: a task of another format kept in the
  // folder is never overwritten with this one.
  if (!misc || !EndsWith(misc, ".zvt") || !SafeLocalPath(path, "_Tasks", misc)) return;
  SaveTask(path);  // tells the pilot when it fails
}

void InputEvents::eventProfileLoad(const char* misc) {
  if (!misc || !*misc) return;
  char path[MAX_PATH];
  char text[MAX_PATH + 64];
  if (strcmp(misc, "Factory") == 0) {
    if (MessageBoxX("This will reset configuration to factory default. Confirm ?", "Reset Factory Profile",
                    mbYesNo) == IdNo)
      return;
    if (!SafeSystemPath(path, "_System", "FACTORYPRF") || !File::Exists(path)) {
      snprintf(text, sizeof(text), "Profile \"%s\" not found inside _System", "FACTORYPRF");
      MessageBoxX(text, "Load Profile", mbOk);
      return;
    }
    LoadProfile(path, "FACTORYPRF");
    return;
  }
  if (!SafeLocalPath(path, "_Configuration", misc) || !File::Exists(path)) {
    snprintf(text, sizeof(text), "Profile \"%s\" not found inside _Configuration", misc);
    MessageBoxX(text, "Load Profile", mbOk);
    return;
  }
  snprintf(text, sizeof(text), "Confirm loading \"%s\" from _Configuration ?", misc);
  if (MessageBoxX(text, "Load Profile", mbYesNo) == IdNo) return;
  LoadProfile(path, misc);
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
