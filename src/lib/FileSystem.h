// Files and directories: existence tests, directory creation with parents,
// copy, move, delete, and an iterator over the files of a folder matching a
// pattern. Paths are UTF-8 with '/' separators.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace zv {
namespace filesystem {

bool exist(const char* szPath);
bool isDirectory(const char* szPath);
bool isFile(const char* szPath);

// Creates the directory and every missing parent (mode 0777 less the umask);
// true when it exists afterwards.
bool createDirectory(const char* szPath);

// Copies the whole file. Without overwrite an existing destination fails and
// is left untouched. With overwrite the copy goes to a temporary file beside
// the destination and replaces it by a rename only when complete, so a short
// copy never loses the old destination.
bool copyFile(const char* szSrc, const char* szDst, bool overwrite);

bool moveFile(const char* szSrc, const char* szDst);
// Removes a file or an empty directory.
bool deleteFile(const char* szPath);

// Every '\' becomes '/', in place.
void fixPath(char* szPath);

// The program's file name, its directory (with a trailing '/') and the first
// directory level of that ("/opt/"), from the process's own executable link;
// "" when it cannot be read.
std::string getExeName();
std::string getExePath();
std::string getBasePath();
// HOME, else the user database entry, with a '/' appended.
std::string getUserPath();

class directory_iterator_impl {
public:
  virtual ~directory_iterator_impl() = default;
  virtual directory_iterator_impl& operator++() = 0;
  virtual explicit operator bool() const = 0;
  virtual bool isDirectory() const = 0;
  virtual const char* getName() const = 0;
};

// Iterates the entries of a folder matching a pattern, given as one text:
// "<folder>/<pattern>", e.g. ".../_Waypoints/*.cup". Shell wildcards,
// compared without regard to case; "." and ".." are never listed.
class directory_iterator {
public:
  explicit directory_iterator(const char* szPath);
  directory_iterator& operator++() {
    ++*impl_;
    return *this;
  }
  explicit operator bool() const { return static_cast<bool>(*impl_); }
  bool isDirectory() const { return impl_->isDirectory(); }
  const char* getName() const { return impl_->getName(); }

private:
  std::unique_ptr<directory_iterator_impl> impl_;
};

}  // namespace filesystem
}  // namespace zv


// Copies Source up to and including its last separator into Dest (size bytes,
// cut there); returns the length of Source.
size_t ExtractDirectory(char* Dest, size_t size, const char* Source);
