/*
 * Edits a flat vector of pollfd records by linear search and passes its storage straight to
 * poll().
 */
#include "platform/os/Poll.h"

// The pointer goes into the vector, so adding or removing a descriptor can invalidate it.
pollfd* Poll::Find(int fd) {
  for (auto& p : list)
    if (p.fd == fd) return &p;
  return nullptr;
}

void Poll::SetMask(int fd, unsigned mask) {
  if (mask == 0) {
    Remove(fd);
    return;
  }
  if (pollfd* p = Find(fd)) {
    p->events = static_cast<short>(mask);
    return;
  }
  list.push_back(pollfd{fd, static_cast<short>(mask), 0});
}

void Poll::Remove(int fd) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->fd == fd) {
      list.erase(it);
      return;
    }
  }
}

int Poll::Wait(int timeout_ms) {
  // Cleared first so that a failing poll() leaves no events from an earlier call.
  for (auto& p : list) p.revents = 0;
  return ::poll(list.data(), list.size(), timeout_ms);
}
