/*
 * Derives a task's base name and a waypoint file's kind from their paths, and flips the source of
 * the navigation altitude. The path helpers work from the last separator or dot, while the switch
 * changes a shared setting and reports the outcome as a status message.
 */
#include "core/TaskUtils.h"

#include <cstring>

#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/StatusMessage.h"
#include "lib/StringUtil.h"
#include "lib/UTF8.h"

char* TaskFileName(size_t bufferLen, char* buffer) {
  if (buffer == nullptr) return nullptr;
  if (bufferLen == 0) return buffer;
  char path[MAX_PATH];
  // The path is copied under the lock and cut up afterwards, which keeps the lock short and the
  // shared name unchanged.
  LockTaskData();
  CopyString(path, LastTaskFileName, sizeof path);
  UnlockTaskData();
  // The extension is what follows the last dot of the name itself: a dot in
  // a folder name is not one.
  const char* slash = std::strrchr(path, '/');
  const char* backslash = std::strrchr(path, '\\');
  const char* name = path;
  if (slash != nullptr) name = slash + 1;
  if (backslash != nullptr && backslash + 1 > name) name = backslash + 1;
  // A leading dot belongs to the name: ".tsk" stays whole, while "a.b.tsk" becomes "a.b".
  if (char* dot = std::strrchr(const_cast<char*>(name), '.'); dot != nullptr && dot != name) {
    *dot = '\0';
  }
  CopyTruncateString(buffer, bufferLen, name);
  return buffer;
}

int GetWaypointFileFormatType(const char* wfilename) {
  if (wfilename == nullptr) return -1;
  // A dot in a folder name does no harm: "x.cup/file" yields ".cup/file", which matches no kind.
  const char* dot = std::strrchr(wfilename, '.');
  if (dot == nullptr) return -1;
  struct Kind {
    const char* extension;
    int type;
  };
  for (const Kind k : {Kind{".cup", 2}, Kind{".dat", 1}, Kind{".wpt", 3}, Kind{".aip", 9}}) {
    if (StringEndsWithIgnoreCase(dot, k.extension) && std::strlen(dot) == 4) return k.type;
  }
  return -1;
}

void ToggleBaroAltitude() {
  if (!GPS_INFO.BaroAltitudeAvailable) {
    DoStatusMessage(MsgToken(121));
    return;
  }
  EnableNavBaroAltitude = !EnableNavBaroAltitude;
  DoStatusMessage(MsgToken(EnableNavBaroAltitude ? 1796 : 757));
}
