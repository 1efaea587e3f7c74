// Paths of files under the two data roots: the user data directory, which the
// pilot fills and the program writes, and the read-only system data directory.
#pragma once

#include <cstddef>

// Size of the path buffers the program passes around.
constexpr size_t MAX_PATH = 260;

// The user data directory, always ending with '/': $ZEVARO_DATA when set,
// else "/mnt/onboard/ZEVARO/".
const char* ZVGetLocalPath();
// The system data directory, always ending with '/': $ZEVARO_SHARE when set,
// else "/opt/ZEVARO/share/".
const char* ZVGetSystemPath();

// root + subpath (without leading or trailing separators) + '/' + file, with
// every '\' turned into '/'. A path that does not fit in size bytes would name
// another file, so then the buffer is left empty and the result is false.
bool GetPath(char* buffer, size_t size, const char* subpath, const char* file, const char* root);

bool LocalPath(char* buffer, size_t size, const char* SubPath, const char* file);
bool LocalPath(char* buffer, size_t size, const char* file);
bool SystemPath(char* buffer, size_t size, const char* SubPath, const char* file);
bool SystemPath(char* buffer, size_t size, const char* file);

template <size_t N>
bool LocalPath(char (&buffer)[N], const char* SubPath, const char* file) {
  return LocalPath(buffer, N, SubPath, file);
}
template <size_t N>
bool LocalPath(char (&buffer)[N], const char* file) {
  return LocalPath(buffer, N, file);
}
template <size_t N>
bool SystemPath(char (&buffer)[N], const char* SubPath, const char* file) {
  return SystemPath(buffer, N, SubPath, file);
}
template <size_t N>
bool SystemPath(char (&buffer)[N], const char* file) {
  return SystemPath(buffer, N, file);
}

// True when a file name read from a data file, a profile or any other outside
// source stays inside the folder it is joined to: not empty, not absolute
// ('/', '\' or a drive letter first) and no ".." component.
bool IsSafeDataFileName(const char* name);

// LocalPath/SystemPath for a file name that comes from outside the program.
// An unsafe name (see IsSafeDataFileName) gives an empty buffer and false.
// Every path built from such a name goes through these two.
bool SafeLocalPath(char* buffer, size_t size, const char* SubPath, const char* name);
bool SafeSystemPath(char* buffer, size_t size, const char* SubPath, const char* name);

template <size_t N>
bool SafeLocalPath(char (&buffer)[N], const char* SubPath, const char* name) {
  return SafeLocalPath(buffer, N, SubPath, name);
}
template <size_t N>
bool SafeSystemPath(char (&buffer)[N], const char* SubPath, const char* name) {
  return SafeSystemPath(buffer, N, SubPath, name);
}

// createDirectory of a path in the user data directory.
bool CreateDirectoryIfAbsent(const char* filename);

// When szFilePath begins with szPrefix followed by a separator, drops the
// prefix and every separator after it, in place; otherwise nothing changes.
void RemoveFilePathPrefix(const char* szPrefix, char* szFilePath);
