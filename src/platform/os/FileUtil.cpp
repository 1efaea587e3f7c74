/*
 * Answers file queries through stat, reads and writes short texts and walks directories. File
 * descriptors are closed before each function returns. Both directory visits go through Scan,
 * which calls the visitor while the directory is still open.
 */
#include "platform/os/FileUtil.h"

#include "platform/os/FileDescriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstring>
#include <string>

namespace File {

namespace {
bool StatRegular(const char* path, struct stat& st) {
  return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
}  // namespace

bool Exists(const char* path) {
  struct stat st;
  return StatRegular(path, st);
}

bool ExistsAny(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0;
}

int64_t GetSize(const char* path) {
  struct stat st;
  // 0 stands for an empty file as well as for a missing one or a non-regular path; use Exists to
  // tell them apart.
  return StatRegular(path, st) ? static_cast<int64_t>(st.st_size) : 0;
}

int64_t GetLastModification(const char* path) {
  struct stat st;
  return StatRegular(path, st) ? static_cast<int64_t>(st.st_mtime) : 0;
}

bool Touch(const char* path) { return ::utime(path, nullptr) == 0; }

bool ReadString(const char* path, char* buffer, unsigned size) {
  if (size == 0) return false;
  FileDescriptor fd;
  if (!fd.OpenReadOnly(path)) return false;
  // One byte is kept for the terminator. Longer content is cut without notice, and a size of 1
  // gives an empty string.
  ssize_t n = ::read(fd.Get(), buffer, size - 1);
  fd.Close();
  if (n < 0) return false;
  buffer[n] = '\0';
  return true;
}

bool WriteExisting(const char* path, const char* value) {
  FileDescriptor fd;
  // Without O_TRUNC, a regular file longer than the new text keeps its old tail.
  if (!fd.Open(path, O_WRONLY)) return false;
  const size_t length = std::strlen(value);
  ssize_t n = ::write(fd.Get(), value, length);
  // Steal hands over the descriptor so that the result of close can be checked too: an error may
  // be reported only there. A short write also counts as failure.
  return ::close(fd.Steal()) == 0 && n == static_cast<ssize_t>(length);
}

bool CreateExclusive(const char* path) {
  FileDescriptor fd;
  if (!fd.Open(path, O_WRONLY | O_CREAT | O_EXCL)) return false;
  fd.Close();
  return true;
}

}  // namespace File

namespace Directory {

namespace {
// Full paths of visited files fit the 260-character buffers the callers keep;
// longer ones are skipped rather than cut into the name of another file.
constexpr std::size_t kMaxVisitPath = 260;

bool Scan(File::Visitor& visitor, bool recursive, const char* path, const char* pattern) {
  DIR* dir = ::opendir(path);
  if (!dir) return false;
  while (dirent* entry = ::readdir(dir)) {
    // This also drops "." and "..", which would otherwise make a recursive scan go round in
    // circles.
    if (entry->d_name[0] == '.') continue;
    std::string full = std::string(path) + "/" + entry->d_name;
    // The longest path passed on has 259 characters, leaving room for the terminator. Directories
    // are skipped by the same test, which also ends a loop of symbolic links.
    if (full.size() >= kMaxVisitPath) continue;
    struct stat st;
    if (::stat(full.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // The result is ignored: a subdirectory that cannot be opened does not fail the whole visit.
      // The pattern is not applied to directory names.
      if (recursive) Scan(visitor, recursive, full.c_str(), pattern);
    } else if (S_ISREG(st.st_mode) && ::fnmatch(pattern, entry->d_name, FNM_CASEFOLD) == 0) {
      visitor.Visit(full.c_str(), entry->d_name);
    }
  }
  ::closedir(dir);
  return true;
}
}  // namespace

// Creates the last component only and is false when the path already exists; the umask reduces the
// mode.
bool Create(const char* path) { return ::mkdir(path, 0777) == 0; }

bool Exists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

bool VisitFiles(const char* path, File::Visitor& visitor, bool recursive) {
  return Scan(visitor, recursive, path, "*");
}

bool VisitSpecificFiles(const char* path, const char* pattern, File::Visitor& visitor,
                        bool recursive) {
  return Scan(visitor, recursive, path, pattern);
}

}  // namespace Directory
