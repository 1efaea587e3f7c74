/*
 * Feeds the buffered source from a descriptor that the object opens, owns and closes. A failed
 * open leaves fd at -1: GetSize then gives -1 and Read delivers no bytes, as at the end of the
 * input.
 */
#include "lib/FileSource.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PosixFileSource::PosixFileSource(const char* path) : fd(path ? open(path, O_RDONLY | O_CLOEXEC) : -1) {}

PosixFileSource::~PosixFileSource() {
  if (fd >= 0) close(fd);
}

long PosixFileSource::GetSize() const {
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0) return -1;
  return static_cast<long>(st.st_size);
}

void PosixFileSource::Rewind() {
  if (fd >= 0) lseek(fd, 0, SEEK_SET);
  Reset();
}

unsigned PosixFileSource::Read(char* p, unsigned n) {
  if (fd < 0) return 0;
  for (;;) {
    const ssize_t got = read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    return got > 0 ? static_cast<unsigned>(got) : 0;  // an error ends the input
  }
}
