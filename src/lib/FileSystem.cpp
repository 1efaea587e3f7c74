/*
 * Wraps the POSIX file calls: path tests, folder creation, copy, move and delete, paths derived
 * from the running program, and a listing by name pattern. The path tests go through Stat, which
 * logs unexpected failures. copyFile leaves the bytes to CopyContent and, when overwriting, works
 * on a temporary file that a rename puts in place. The directory iterator looks for its first
 * match while being constructed, so it must be tested before the first increment.
 */
#include "lib/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "lib/CoreHooks.h"
#include "lib/FileReplace.h"
#include "lib/StringUtil.h"

namespace {

// stat, logging why it failed unless the path is simply not there: a check
// of the installation that fails must say why (a file system whose numbers a
// 32-bit build cannot hold answers EOVERFLOW).
bool Stat(const char* path, struct stat* st) {
  if (path == nullptr) return false;
  if (stat(path, st) == 0) return true;
  if (errno != ENOENT && errno != ENOTDIR) LibLog("... cannot read <%.200s>: %s", path, std::strerror(errno));
  return false;
}

}  // namespace

namespace zv {
namespace filesystem {

bool exist(const char* szPath) {
  struct stat st;
  return Stat(szPath, &st);
}

bool isDirectory(const char* szPath) {
  struct stat st;
  return Stat(szPath, &st) && S_ISDIR(st.st_mode);
}

bool isFile(const char* szPath) {
  struct stat st;
  // Whatever exists and is not a folder counts, devices and pipes too; a link is judged by its
  // target.
  return Stat(szPath, &st) && !S_ISDIR(st.st_mode);
}

// Creates missing parents first by calling itself on the path up to the last slash: "/a/b/c" makes
// "/a", then "/a/b", then "/a/b/c". Parents already made stay when a later step fails.
bool createDirectory(const char* szPath) {
  if (szPath == nullptr || *szPath == '\0') return false;
  if (isDirectory(szPath)) return true;
  std::string path = szPath;
  // Otherwise rfind would find the trailing slash and take the folder itself for its parent.
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    if (!createDirectory(path.substr(0, slash).c_str())) return false;
  }
  if (mkdir(path.c_str(), 0777) == 0) return true;
  // Another process may have made the folder since the test above; that is success, while a file
  // of that name is not.
  return errno == EEXIST && isDirectory(path.c_str());
}

namespace {

// Copies the rest of in to out, the kernel doing it where it can.
bool CopyContent(int in, int out, off_t expected) {
  off_t copied = 0;
  bool kernel = true;
  while (kernel) {
    // With null offsets both file positions advance, so each call of up to 1 MiB goes on where the
    // last one ended, and so would the loop below.
    const ssize_t n = copy_file_range(in, nullptr, out, nullptr, 1 << 20, 0);
    if (n > 0) {
      copied += n;
      continue;
    }
    // 0 means the end of the input; a total other than the size taken at the start makes the copy
    // fail.
    if (n == 0) return copied == expected;
    // The read and write loop takes over only when the kernel refused before copying a byte, and
    // with an error that can mean it does not support these files. Others, such as a full card,
    // fail at once.
    if (copied > 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP &&
                       errno != EBADF))
      return false;
    kernel = false;
  }
  char buffer[1024];
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof(buffer));
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the loop too, and the byte count below then shows what is missing.
    if (n <= 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = write(out, buffer + done, n - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return false;
      done += w;
    }
    copied += n;
  }
  return copied == expected;
}

}  // namespace

bool copyFile(const char* szSrc, const char* szDst, bool overwrite) {
  if (szSrc == nullptr || szDst == nullptr) return false;
  const int in = open(szSrc, O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  if (fstat(in, &st) != 0) {
    close(in);
    return false;
  }
  const mode_t mode = st.st_mode & 07777;

  std::string target = szDst;
  int out;
  if (overwrite) {
    // The temporary file lies beside the destination and so in the same folder, as rename cannot
    // cross file systems.
    target = TemporaryTemplate(szDst);
    out = mkostemp(target.data(), O_CLOEXEC);
    if (out >= 0) fchmod(out, mode);
  } else {
    // Exclusive creation: an existing destination is never touched.
    out = open(szDst, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  }
  if (out < 0) {
    close(in);
    return false;
  }

  bool ok = CopyContent(in, out, st.st_size);
  // On the card before the rename, so a power cut leaves old or new.
  if (ok && overwrite && fsync(out) != 0) ok = false;
  close(in);
  if (close(out) != 0) ok = false;
  if (ok && overwrite && rename(target.c_str(), szDst) != 0) ok = false;
  // Removes only what this call created: the temporary file, or the destination that O_EXCL has
  // just made.
  if (!ok) unlink(target.c_str());
  return ok;
}

bool moveFile(const char* szSrc, const char* szDst) {
  // rename replaces an existing destination file and fails between file systems; there is no
  // fallback to a copy.
  return szSrc != nullptr && szDst != nullptr && rename(szSrc, szDst) == 0;
}

// remove deletes an empty folder as well as a file.
bool deleteFile(const char* szPath) { return szPath != nullptr && remove(szPath) == 0; }

void fixPath(char* szPath) {
  if (szPath == nullptr) return;
  for (; *szPath != '\0'; ++szPath) {
    if (*szPath == '\\') *szPath = '/';
  }
}

namespace {

std::string ExeLink() {
  char buffer[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

}  // namespace

std::string getExeName() {
  const std::string exe = ExeLink();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept.
  return exe.substr(exe.rfind('/') + 1);
}

std::string getExePath() {
  const std::string exe = ExeLink();
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

std::string getBasePath() {
  const std::string exe = ExeLink();
  // Keeps the first folder below the root: "/mnt/app/bin/x" gives "/mnt/", and a program directly
  // in the root gives an empty string.
  const size_t second = exe.size() > 1 ? exe.find('/', 1) : std::string::npos;
  return second == std::string::npos ? std::string() : exe.substr(0, second + 1);
}

std::string getUserPath() {
  const char* home = std::getenv("HOME");
  std::string path = home != nullptr ? home : "";
  // An unset or empty HOME falls back to the user's password entry; when that gives nothing
  // either, the result is "/".
  if (path.empty()) {
    if (const passwd* pw = getpwuid(getuid())) path = pw->pw_dir != nullptr ? pw->pw_dir : "";
  }
  return path + "/";
}

namespace {

class directory_iterator_impl_POSIX : public directory_iterator_impl {
public:
  explicit directory_iterator_impl_POSIX(const char* szPath) {
    std::string path = szPath != nullptr ? szPath : "";
    // The part after the last separator is the pattern, the rest the folder: "maps/a*.txt" lists
    // "maps/" for "a*.txt". A path ending in a separator has an empty pattern, which matches no
    // entry.
    const size_t sep = path.find_last_of("/\\");
    std::string folder = sep == std::string::npos ? std::string("./") : path.substr(0, sep + 1);
    pattern_ = sep == std::string::npos ? path : path.substr(sep + 1);
    dir_ = opendir(folder.c_str());
    if (dir_ == nullptr && errno != ENOENT && errno != ENOTDIR) {
      LibLog("... cannot read folder <%.200s>: %s", folder.c_str(), std::strerror(errno));
    }
    Advance();
  }
  ~directory_iterator_impl_POSIX() override { Close(); }

  directory_iterator_impl& operator++() override {
    Advance();
    return *this;
  }
  explicit operator bool() const override { return entry_ != nullptr; }
  bool isDirectory() const override { return entry_ != nullptr && isDirectory_; }
  const char* getName() const override { return entry_ != nullptr ? entry_->d_name : ""; }

private:
  void Advance() {
    entry_ = nullptr;
    while (dir_ != nullptr) {
      // readdir returns null both at the end and on an error, and only a changed errno tells them
      // apart.
      errno = 0;
      dirent* e = readdir(dir_);
      if (e == nullptr) {
        if (errno != 0) LibLog("... cannot read a folder's entries: %s", std::strerror(errno));
        Close();
        return;
      }
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      if (fnmatch(pattern_.c_str(), e->d_name, FNM_CASEFOLD) != 0) continue;
      // The entry belongs to the directory stream, so a name from getName must be copied before
      // the next increment.
      entry_ = e;
      isDirectory_ = e->d_type == DT_DIR;
      // Some file systems do not give the type with the entry, so it is asked for here, following
      // links; an entry given as a link counts as no folder.
      if (e->d_type == DT_UNKNOWN) {
        struct stat st;
        isDirectory_ = fstatat(dirfd(dir_), e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      }
      return;
    }
  }
  void Close() {
    if (dir_ != nullptr) closedir(dir_);
    // Advance closes at the end of the listing and the destructor calls Close again; null keeps
    // closedir from running twice.
    dir_ = nullptr;
  }

  DIR* dir_ = nullptr;
  dirent* entry_ = nullptr;
  bool isDirectory_ = false;
  std::string pattern_;
};

}  // namespace

directory_iterator::directory_iterator(const char* szPath)
    : impl_(std::make_unique<directory_iterator_impl_POSIX>(szPath)) {}

}  // namespace filesystem
}  // namespace zv

// Copies Source up to and including its last slash or backslash, but returns the length of all of
// Source: "a/b.txt" has the folder part "a/" and returns 7.
size_t ExtractDirectory(char* Dest, size_t size, const char* Source) {
  const size_t length = std::strlen(Source);
  const char* last = nullptr;
  for (const char* p = Source; *p != '\0'; ++p) {
    if (*p == '/' || *p == '\\') last = p;
  }
  const size_t n = last != nullptr ? static_cast<size_t>(last - Source) + 1 : 0;
  if (size > 0) CopyString(Dest, Source, n + 1 < size ? n + 1 : size);
  return length;
}
