#include "core/DataPath.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDefaultLocalPath = "/mnt/onboard/ZEVARO/";
constexpr const char* kDefaultSystemPath = "/opt/ZEVARO/share/";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The root from the environment, read on every call so a test can point it
// elsewhere; kept per thread so the returned text stays valid for the caller.
const char* RootFromEnvironment(const char* variable, const char* fallback, std::string& store) {
  const char* value = std::getenv(variable);
  if (value == nullptr || *value == '\0') return fallback;
  store = value;
  if (!IsSeparator(store.back())) store += '/';
  return store.c_str();
}

}  // namespace

const char* ZVGetLocalPath() {
  thread_local std::string store;
  return RootFromEnvironment("ZEVARO_DATA", kDefaultLocalPath, store);
}

const char* ZVGetSystemPath() {
  thread_local std::string store;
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
