/*
 * Answers yes or no about the state of the installation by looking for known files under the user
 * and the system directory. The presence checks only build a path and test it, so they can run in
 * any order. CheckFilesystemWritable and CheckInfoUpdated also write: the first a file it removes
 * again, the second the version mark that later starts compare with.
 */
#include "app/InstallCheck.h"

#include <cstdio>
#include <cstring>

#include "core/DataPath.h"
#include "core/RuntimeLog.h"
#include "lib/FileSystem.h"
#include "lib/ZipFile.h"
#include "platform/os/SystemInfo.h"

namespace {

bool LocalFileExists(const char* sub, const char* file) {
  char path[MAX_PATH];
  // When no path could be built the test stops there, so the unset buffer is not read.
  return LocalPath(path, sub, file) && zv::filesystem::exist(path);
}

bool SystemFileExists(const char* sub, const char* file) {
  char path[MAX_PATH];
  return SystemPath(path, sub, file) && zv::filesystem::exist(path);
}

constexpr size_t kMarkSize = 4;

// The two characters in between are not checked: #12; passes. A mark has no terminating null, so
// it is compared with memcmp.
bool IsValidMark(const char* mark) { return mark[0] == '#' && mark[3] == ';'; }

}  // namespace

bool CheckRootDir() { return zv::filesystem::isDirectory(ZVGetLocalPath()); }
bool CheckDataDir() { return SystemFileExists("_System", "_SYSTEM"); }
bool CheckLanguageDir() { return LocalFileExists("_Language", "_LANGUAGE"); }
bool CheckLanguageEngMsg() { return LocalFileExists("_Language", "ENG_MSG.TXT"); }
bool CheckSystemDefaultMenu() { return SystemFileExists("_System", "DEFAULT_MENU.TXT"); }
bool CheckSystemBitmaps() { return SystemFileExists("_System/_Bitmaps", "_BITMAPSH"); }
bool CheckPolarsDir() { return LocalFileExists("_Polars", "_POLARS") && LocalFileExists("_Polars", "Default.plr"); }

bool CheckFilesystemWritable() {
  char path[MAX_PATH];
  if (!LocalPath(path, "EmptyTest.txt")) return false;
  FILE* f = std::fopen(path, "w");
  if (f == nullptr) return false;
  const char* line = "FILESYSTEM WRITE CHECK, THIS FILE CAN BE REMOVED ANY TIME\n";
  // fputs may only fill a buffer, so a full disk can show first at fclose. Both results count, and
  // the file is removed either way.
  const bool written = std::fputs(line, f) >= 0;
  const bool closed = std::fclose(f) == 0;
  std::remove(path);
  return written && closed;
}

bool CheckInfoUpdated() {
  char credits[MAX_PATH];
  char mark[kMarkSize] = {};
  bool haveMark = false;
  if (SystemPath(credits, "_System", "CREDITS.TXT")) {
    if (ZZIP_FILE* f = openzip(credits, "rb")) {
      haveMark = ZipRead(f, mark, kMarkSize) == static_cast<int64_t>(kMarkSize) && IsValidMark(mark);
      ZipClose(f);
    }
  }
  if (!haveMark) {
    StartupStore(". ZVInstall: INFO DOES NOT HAVE A VERSION??\r\n");
    return false;
  }

  char last[MAX_PATH];
  if (!LocalPath(last, "_Configuration", "LASTINFO.TXT")) return false;
  if (FILE* f = std::fopen(last, "rb")) {
    // A stored mark that is short or malformed counts as different and is overwritten below.
    char shown[kMarkSize] = {};
    const bool same = std::fread(shown, 1, kMarkSize, f) == kMarkSize && IsValidMark(shown) &&
                      std::memcmp(shown, mark, kMarkSize) == 0;
    std::fclose(f);
    if (same) return false;
  }

  FILE* f = std::fopen(last, "wb");
  // True is returned only once the new mark is stored; after a failed write or close the next
  // start tries again.
  bool ok = f != nullptr && std::fwrite(mark, 1, kMarkSize, f) == kMarkSize;
  if (f != nullptr && std::fclose(f) != 0) ok = false;
  if (!ok) {
    StartupStore(". ZVInstall cannot create %s\r\n", last);
    return false;
  }
  StartupStore(". ZVInstall created <%s>\r\n", last);
  return true;
}

void InstallSystem() {}

void StartupLogFreeRamAndStorage() {
  StartupStore(". Free ram=%u K  storage=%u K\r\n", CheckFreeRam() / 1024, FindFreeSpace(ZVGetLocalPath()));
}
