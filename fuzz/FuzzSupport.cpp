#include "FuzzSupport.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <utility>

#include "core/DataPath.h"
#include "core/Settings.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"

namespace {

// The targets' folders, or the archives a path's folder may be ("...fuzz.zip",
// and for the root above them "" and ".zip").
bool InFuzzFolders(const char* path) {
  if (path == nullptr) return false;
  const size_t length = std::strlen(zvfuzz::kRoot) - 1;  // without the '/'
  return std::strncmp(path, zvfuzz::kRoot, length) == 0 || path[0] == '\0' || std::strcmp(path, ".zip") == 0 ||
         std::strcmp(path, ".ZIP") == 0;
}

}  // namespace

// The readers that open with stdio are linked with fopen wrapped
// (-Wl,--wrap=fopen64): a path served from memory opens as a memory stream.
extern "C" FILE* __real_fopen64(const char* path, const char* mode);
extern "C" FILE* __wrap_fopen64(const char* path, const char* mode) {
  const char* data;
  size_t size;
  if (mode != nullptr && mode[0] == 'r' && ZipMemoryBytes(path, &data, &size)) {
    // A memory stream cannot be empty; an empty file reads as one at its end.
    static char empty[1];
    if (size == 0) {
      FILE* f = fmemopen(empty, 1, "r");
      if (f != nullptr) std::fgetc(f);
      return f;
    }
    return fmemopen(const_cast<char*>(data), size, "r");
  }
  // The targets' data folders do not exist: what is not served from memory
  // there is not found (the run-time log's every line asks), without a call.
  if (InFuzzFolders(path)) {
    errno = ENOENT;
    return nullptr;
  }
  return __real_fopen64(path, mode);
}

// The zip layer opens with open(2) (-Wl,--wrap=open), trying each folder of
// a path as an archive too: in the targets' folders that is a dozen calls
// for a file not served from memory, answered here without one.
extern "C" int __real_open(const char* path, int flags, ...);
extern "C" int __wrap_open(const char* path, int flags, ...) {
  if (InFuzzFolders(path)) {
    errno = ENOENT;
    return -1;
  }
  int mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, int);
    va_end(args);
  }
  return __real_open(path, flags, mode);
}

namespace zvfuzz {

void Init() {
  setenv("ZEVARO_DATA", kDataDir, 1);
  setenv("ZEVARO_SHARE", kSystemDir, 1);
}

// Before libFuzzer's main: no target reads a folder before it is set.
const bool gInitialised = (Init(), true);

void LoadWaypoints(const std::string& bytes, const char* name) {
  MemoryFile list(LocalFile("_Waypoints", name), bytes);
  CopyTruncateString(szWaypointFile, name);
  szAdditionalWaypointFile[0] = '\0';
  ReadWayPoints();
}

MemoryFile::MemoryFile(std::string path, const void* data, size_t size) : path_(std::move(path)) {
  ZipServeMemory(path_.c_str(), data, size);
}

MemoryFile::~MemoryFile() { ZipForgetMemory(path_.c_str()); }

std::string LocalFile(const char* folder, const char* file) {
  char path[MAX_PATH];
  LocalPath(path, folder, file);
  return path;
}

std::string SystemFile(const char* folder, const char* file) {
  char path[MAX_PATH];
  SystemPath(path, folder, file);
  return path;
}

void Broken(const char* what, const char* file, int line) {
  std::fprintf(stderr, "broken contract: %s (%s:%d)\n", what, file, line);
  std::abort();
}

bool ValidUtf8(const char* s) { return s == nullptr || ValidateUTF8(s); }
bool ValidUtf8(const std::string& s) { return ValidateUTF8(s.c_str()); }

}  // namespace zvfuzz
