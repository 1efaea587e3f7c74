#include "lib/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

std::atomic<FileWriteFunction> writeFunction{nullptr};

// errno of the failure; ENOSPC for a write that stopped short without one.
bool WriteAll(int fd, const char* p, size_t size) {
  const FileWriteFunction fn = writeFunction.load();
  while (size > 0) {
    const ssize_t n = fn != nullptr ? fn(fd, p, size) : write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable.
void SyncParentDirectory(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void SetFileWriteFunction(FileWriteFunction function) { writeFunction = function; }

bool WriteFileReplacing(const char* path, const void* data, size_t size, unsigned mode,
                        bool forceMode) {
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) return false;

  struct stat st;
  if (!forceMode && stat(path, &st) == 0) mode = st.st_mode & 07777;

  std::string temp = std::string(path) + ".XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;

  bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0;
  ok = ok && WriteAll(fd, static_cast<const char*>(data), size);
  ok = ok && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  ok = ok && rename(temp.c_str(), path) == 0;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  SyncParentDirectory(path);
  return true;
}

bool AppendWhole(const char* path, const void* data, size_t size, int* error) {
  if (error != nullptr) *error = 0;
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) {
    if (error != nullptr) *error = EINVAL;
    return false;
  }
  bool created = true;
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0 && errno == EEXIST) {
    created = false;
    fd = open(path, O_WRONLY | O_APPEND | O_CLOEXEC);
  }
  if (fd < 0) {
    if (error != nullptr) *error = errno;
    return false;
  }
  struct stat st;
  const off_t before = fstat(fd, &st) == 0 ? st.st_size : -1;
  bool ok = before >= 0 && WriteAll(fd, static_cast<const char*>(data), size) && fdatasync(fd) == 0;
  int failure = ok ? 0 : errno;
  if (!ok && !created && before >= 0) {
    // Cutting back frees blocks, so it works on a full card too.
    if (ftruncate(fd, before) == 0) fdatasync(fd);
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  if (!ok && created) unlink(path);
  if (error != nullptr) *error = failure;
  return ok;
}
