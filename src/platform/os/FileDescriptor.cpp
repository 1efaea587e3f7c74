/*
 * Wraps the system calls that create, configure and wait on one descriptor, with -1 meaning none.
 * Opening does not close a descriptor already held, so the owner calls Close first; CreateSignalFD
 * is the exception, as it reuses the one it has.
 */
#include "platform/os/FileDescriptor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

bool FileDescriptor::Open(const char* path, int flags) {
  // O_NOCTTY keeps a serial port or terminal from becoming the controlling terminal of the
  // process.
  fd_ = ::open(path, flags | O_CLOEXEC | O_NOCTTY);
  return fd_ >= 0;
}

bool FileDescriptor::OpenReadOnly(const char* path) { return Open(path, O_RDONLY); }

// On Linux, a FIFO opened for both directions does not wait for a peer and sees no end of file
// when the last other writer leaves.
bool FileDescriptor::OpenNonBlocking(const char* path) { return Open(path, O_RDWR | O_NONBLOCK); }

bool FileDescriptor::CreatePipe(FileDescriptor& r, FileDescriptor& w) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) < 0) return false;
  r.fd_ = fds[0];
  w.fd_ = fds[1];
  return true;
}

void FileDescriptor::SetNonBlocking() {
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags | O_NONBLOCK);
}

void FileDescriptor::SetBlocking() {
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
}

bool FileDescriptor::CreateEventFD(unsigned initial) {
  fd_ = ::eventfd(initial, EFD_CLOEXEC | EFD_NONBLOCK);
  return fd_ >= 0;
}

bool FileDescriptor::CreateSignalFD(const sigset_t* mask) {
  // With fd_ at -1 the kernel makes a new descriptor. On failure the one held stays in place.
  int fd = ::signalfd(fd_, mask, SFD_CLOEXEC | SFD_NONBLOCK);
  if (fd < 0) return false;
  fd_ = fd;
  return true;
}

bool FileDescriptor::CreateInotify() {
  int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return false;
  fd_ = fd;
  return true;
}

bool FileDescriptor::Rewind() { return ::lseek(fd_, 0, SEEK_SET) == 0; }

long FileDescriptor::GetSize() const {
  struct stat st;
  return ::fstat(fd_, &st) < 0 ? -1 : static_cast<long>(st.st_size);
}

int FileDescriptor::Poll(short events, int timeout_ms) const {
  pollfd pfd{fd_, events, 0};
  int n = ::poll(&pfd, 1, timeout_ms);
  // The result may hold POLLERR or POLLHUP without being asked for, so a positive value alone does
  // not prove that data is ready.
  return n > 0 ? pfd.revents : n;
}

int FileDescriptor::WaitReadable(int timeout_ms) const { return Poll(POLLIN, timeout_ms); }

int FileDescriptor::WaitWritable(int timeout_ms) const { return Poll(POLLOUT, timeout_ms); }

void FileDescriptor::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Resetting to -1 makes a second Close harmless, even if the number has since been reused.
  fd_ = -1;
}
