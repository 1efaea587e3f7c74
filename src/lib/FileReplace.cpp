/*
 * Replaces, appends and reads whole files. A replacement is written to a temporary file in the
 * target's own folder, flushed, closed and only then renamed over the target; an append notes the
 * old length first and cuts back to it on failure. Both send their bytes through WriteAll, whose
 * write function can be swapped. IsTemporaryName must agree with TemporaryTemplate on mark and
 * length, or leftovers are not recognised at start-up.
 */
#include "lib/FileReplace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::atomic<FileWriteFunction> writeFunction{nullptr};
constexpr char kTemporaryMark[] = ".zvtmp";
constexpr size_t kRandomLength = 6;

// errno of the failure; ENOSPC for a write that stopped short without one.

bool WriteAll(int fd, const char* p, size_t size) {
  const FileWriteFunction fn = writeFunction.load();
  while (size > 0) {
    // A write may take only part of the data, so p and size move on until nothing is left.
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
  // The slash is kept so that "/x" gives "/" and not an empty name.
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The rename has already happened by now, so a failure here is not reported.
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

void SetFileWriteFunction(FileWriteFunction function) { writeFunction = function; }
std::string TemporaryTemplate(const char* path) {
  return std::string(path) + kTemporaryMark + std::string(kRandomLength, 'X');
}

bool IsTemporaryName(const char* name) {
  // sizeof counts the terminating zero of the mark, hence the - 1.
  const size_t n = std::strlen(name), mark = sizeof kTemporaryMark - 1;
  // A name of its own before the mark: ".zvtmpAAAAAA" alone is no temporary.
  if (n <= mark + kRandomLength) return false;
  const char* tail = name + n - kRandomLength;
  if (std::strncmp(tail - mark, kTemporaryMark, mark) != 0) return false;
  for (size_t i = 0; i < kRandomLength; ++i) {
    if (!std::isalnum(static_cast<unsigned char>(tail[i]))) return false;
  }
  return true;
}

int RemoveStaleTemporaries(const char* folder) {
  DIR* dir = opendir(folder);
  if (dir == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    const std::string path = std::string(folder) + "/" + entry->d_name;
    struct stat st;
    // lstat does not follow links, so a symbolic link or a folder with a matching name stays.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
  }
  closedir(dir);
  return removed;
}

bool WriteFileReplacing(const char* path, const void* data, size_t size, unsigned mode,
                        bool forceMode) {
  if (path == nullptr || *path == '\0' || (data == nullptr && size > 0)) return false;

  struct stat st;
  // The rename brings the temporary file's mode along, so the old file's mode is read here to be
  // set on the new one.
  if (!forceMode && stat(path, &st) == 0) mode = st.st_mode & 07777;

  std::string temp = TemporaryTemplate(path);
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;

  // mkostemp creates the file with mode 0600; fchmod, unlike open, is not narrowed by the umask.
  bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0;
  ok = ok && WriteAll(fd, static_cast<const char*>(data), size);
  ok = ok && fsync(fd) == 0;
  // Closed whatever failed before, so the descriptor does not leak; a failing close can be the
  // first report of a lost write.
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
  // O_EXCL tells whether this call made the file, which decides how a failure is undone: by
  // removing it or by cutting it back.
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
  // Without a known old length nothing is written, since it could not be undone.
  bool ok = before >= 0 && WriteAll(fd, static_cast<const char*>(data), size) && fdatasync(fd) == 0;
  // Saved before the clean-up calls below, which can change errno.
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

bool ReadWholeFile(const char* path, std::string* text, bool* opened) {
  *opened = false;
  FILE* f = path != nullptr ? std::fopen(path, "rb") : nullptr;
  if (f == nullptr) return true;
  *opened = true;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text->append(buffer, n);
  // fread returns 0 both at the end and on an error, and only ferror tells them apart; what was
  // read before an error stays in text.
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}
