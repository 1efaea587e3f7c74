/*
 * Fills the user's language and polar folders from the system data directory and writes log lines
 * stamped with the local time. One helper serves both folders and copies only what is absent, so
 * it can run again without touching earlier files.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <ctime>

#include "core/DataPath.h"
#include "core/RuntimeLog.h"
#include "core/TimeOfDay.h"
#include "app/StartupSteps.h"
#include "lib/FileSystem.h"

namespace {

void CopyMissing(const char* folder) {
  char from[MAX_PATH], to[MAX_PATH];
  if (!SystemPath(from, folder, "") || !LocalPath(to, folder, "")) return;
  DIR* dir = opendir(from);
  if (dir == nullptr) return;
  CreateDirectoryIfAbsent(folder);
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    char src[MAX_PATH], dst[MAX_PATH];
    if (!SystemPath(src, folder, entry->d_name) || !LocalPath(dst, folder, entry->d_name)) continue;
    struct stat st;
    // Subfolders are passed over, and a destination of whatever kind counts as present.
    if (stat(src, &st) != 0 || !S_ISREG(st.st_mode) || stat(dst, &st) == 0) continue;
    if (zv::filesystem::copyFile(src, dst, false)) StartupStore(". Installed <%s>", dst);
    else StartupStore("... cannot install <%s>", dst);
  }
  closedir(dir);
}

}  // namespace

void InstallUserData() {
  CopyMissing("_Language");
  CopyMissing("_Polars");
}

void LogWithTimeText(const char* format) {
  char text[60];
  StartupStore(format, WhatTimeIsIt(text), "");
}
