#include "FuzzSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <utility>

#include "core/DataPath.h"
#include "core/Settings.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"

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
  if (path != nullptr && std::strncmp(path, zvfuzz::kRoot, std::strlen(zvfuzz::kRoot)) == 0) {
    errno = ENOENT;
    return nullptr;
  }
  return __real_fopen64(path, mode);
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
