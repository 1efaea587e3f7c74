/*
 * Sends a block piece by piece, polling before each write, until it is all out or the descriptor
 * closes, stalls or fails.
 */
#include "comm/WriteWhole.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

WriteResult WriteWhole(const std::atomic<int>& fd, const void* data, size_t length, int timeoutMs, bool socket,
                       size_t& sent) {
  const char* p = static_cast<const char*>(data);
  sent = 0;
  while (sent < length) {
    // Loaded anew on each pass, so setting fd to -1 from another thread ends the write with Closed
    // at the next part.
    const int d = fd;
    if (d < 0) return WriteResult::Closed;
    pollfd pf{d, POLLOUT, 0};
    const int r = poll(&pf, 1, timeoutMs);
    if (r < 0 && errno == EINTR) continue;
    if (r == 0) return WriteResult::TimedOut;
    if (r < 0 || (pf.revents & (POLLERR | POLLNVAL | POLLHUP))) return WriteResult::Failed;
    const ssize_t n = socket ? send(d, p + sent, length - sent, MSG_NOSIGNAL) : ::write(d, p + sent, length - sent);
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n <= 0) return WriteResult::Failed;
    sent += static_cast<size_t>(n);
  }
  return WriteResult::Ok;
}
