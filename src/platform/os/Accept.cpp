#include "platform/os/Accept.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

int AcceptCloseOnExec(int listener) {
  // Once refused, refused for the whole run: the kernel does not change.
  static std::atomic<bool> noAccept4{false};
  if (!noAccept4.load(std::memory_order_relaxed)) {
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0 || errno != ENOSYS) return fd;
    noAccept4.store(true, std::memory_order_relaxed);
  }
  const int fd = accept(listener, nullptr, nullptr);
  if (fd >= 0) fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}
