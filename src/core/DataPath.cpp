#include "core/DataPath.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "lib/FileSystem.h"

namespace {

constexpr const char* kDefaultLocalPath = "/mnt/onboard/ZEVARO/";
constexpr const char* kDefaultSystemPath = "/opt/ZEVARO/share/";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Room for any path the system can open, and the '/' added.
constexpr size_t kRootSize = PATH_MAX + 2;

// The root from the environment, read on every call so a test can point it
// elsewhere; kept per thread so the returned text stays valid for the caller.
// The buffer has no destructor, so objects destroyed as a thread or the
// program ends (which may still save a file) find it intact. A value too long
// for any path is not a root.
const char* RootFromEnvironment(const char* variable, const char* fallback, char (&store)[kRootSize]) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return fallback;
  size_t length = std::strlen(value);
  if (length > PATH_MAX) return fallback;
  std::memcpy(store, value, length);
  if (!IsSeparator(store[length - 1])) store[length++] = '/';
  store[length] = '\0';
  return store;
}

}  // namespace

const char* ZVGetLocalPath() {
  thread_local char store[kRootSize];
  return RootFromEnvironment("ZEVARO_DATA", kDefaultLocalPath, store);
}

const char* ZVGetSystemPath() {
  thread_local char store[kRootSize];
  return RootFromEnvironment("ZEVARO_SHARE", kDefaultSystemPath, store);
}

bool GetPath(char* buffer, size_t size, const char* subpath, const char* file, const char* root) {
  if (buffer == nullptr || size == 0) return false;
  buffer[0] = '\0';
  if (subpath == nullptr) subpath = "";
  if (file == nullptr) file = "";
  if (root == nullptr) root = "";

  while (IsSeparator(*subpath)) ++subpath;
  size_t subLength = std::strlen(subpath);
  while (subLength > 0 && IsSeparator(subpath[subLength - 1])) --subLength;

  std::string path = root;
  if (subLength > 0) {
    // The root ends with '/', so stripping trailing separators never reaches
    // the first character of the path.
    path.append(subpath, subLength);
    path += '/';
  }
  path += file;
  if (path.size() >= size) return false;

  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return true;
}

bool LocalPath(char* buffer, size_t size, const char* SubPath, const char* file) {
  return GetPath(buffer, size, SubPath, file, ZVGetLocalPath());
}

bool LocalPath(char* buffer, size_t size, const char* file) {
  return GetPath(buffer, size, "", file, ZVGetLocalPath());
}

bool SystemPath(char* buffer, size_t size, const char* SubPath, const char* file) {
  return GetPath(buffer, size, SubPath, file, ZVGetSystemPath());
}

bool SystemPath(char* buffer, size_t size, const char* file) {
  return GetPath(buffer, size, "", file, ZVGetSystemPath());
}

bool IsSafeDataFileName(const char* name) {
  if (name == nullptr || *name == '\0') return false;
  if (IsSeparator(name[0])) return false;
  // "C:..." would be a drive on the systems the files are prepared on.
  if (((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')) && name[1] == ':')
    return false;
  const char* component = name;
  for (const char* p = name;; ++p) {
    if (*p == '\0' || IsSeparator(*p)) {
      if (p - component == 2 && component[0] == '.' && component[1] == '.') return false;
      if (*p == '\0') break;
      component = p + 1;
    }
  }
  return true;
}

bool SafeLocalPath(char* buffer, size_t size, const char* SubPath, const char* name) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  if (!IsSafeDataFileName(name)) return false;
  return LocalPath(buffer, size, SubPath, name);
}

bool SafeSystemPath(char* buffer, size_t size, const char* SubPath, const char* name) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  if (!IsSafeDataFileName(name)) return false;
  return SystemPath(buffer, size, SubPath, name);
}

void RemoveFilePathPrefix(const char* szPrefix, char* szFilePath) {
  if (szPrefix == nullptr || szFilePath == nullptr) return;
  const size_t prefixLength = std::strlen(szPrefix);
  if (std::strncmp(szFilePath, szPrefix, prefixLength) != 0) return;
  if (!IsSeparator(szFilePath[prefixLength])) return;
  const char* rest = szFilePath + prefixLength;
  while (IsSeparator(*rest)) ++rest;
  std::memmove(szFilePath, rest, std::strlen(rest) + 1);
}

bool CreateDirectoryIfAbsent(const char* filename) {
  char path[MAX_PATH];
  if (!LocalPath(path, filename)) return false;
  return zv::filesystem::createDirectory(path);
}
