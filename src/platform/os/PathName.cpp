/*
 * Splits and rewrites path strings purely as text around the last "/"; nothing looks at the file
 * system. BaseName returns a pointer into its argument, while DirName fills the caller's buffer.
 */
#include "platform/os/PathName.h"

#include <strings.h>

#include <cstring>

bool IsBaseName(const char* path) { return std::strchr(path, '/') == nullptr; }

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  const char* base = slash ? slash + 1 : path;
  return *base ? base : nullptr;
}

const char* DirName(const char* path, char* buffer, std::size_t size) {
  if (size == 0) return buffer;
  const char* slash = std::strrchr(path, '/');
  if (!slash || slash == path) {
    std::strncpy(buffer, ".", size);
    buffer[size - 1] = '\0';
    return buffer;
  }
  // For "/a/b.txt" the last slash is at index 2, so n is 2 and the result "/a".
  std::size_t n = static_cast<std::size_t>(slash - path);
  if (n >= size) n = size - 1;
  std::memcpy(buffer, path, n);
  buffer[n] = '\0';
  return buffer;
}

bool ReplaceBaseName(char* path, std::size_t size, const char* new_base) {
  char* slash = std::strrchr(path, '/');
  char* base = slash ? slash + 1 : path;
  const std::size_t keep = static_cast<std::size_t>(base - path);
  const std::size_t length = std::strlen(new_base);
  // Equality fails too, since the terminating null needs a byte: keep 3 and length 4 need a size
  // of 8.
  if (keep + length >= size) return false;
  std::memcpy(base, new_base, length + 1);
  return true;
}

bool MatchesExtension(const char* filename, const char* extension) {
  const std::size_t n = std::strlen(filename), e = std::strlen(extension);
  // The strict comparison means ".txt" does not match itself, while "a.TXT" does.
  return e < n && ::strcasecmp(filename + n - e, extension) == 0;
}
