/*
 * Maps each polled descriptor to its handler and mirrors the map into the poll array. Add and
 * Remove only change the map and mark what changed; Wait applies the marks and sleeps, then
 * Dispatch links the ready entries into a list and runs their handlers.
 */
#include "platform/event/IOLoop.h"

void IOLoop::Add(int fd, unsigned mask, FileEventHandler& handler) {
  ScopeLock lock(mutex);
  auto it = files.find(fd);
  if (it == files.end()) {
    files.emplace(fd, std::make_unique<File>(fd, mask, handler));
    modified = true;
    return;
  }
  File& file = *it->second;
  if (file.mask == mask) return;
  file.mask = mask;
  file.handler = &handler;
  // Readiness collected for events no longer wanted is dropped, so a dispatch under way does not
  // report them.
  file.ready_mask &= mask;
  file.modified = true;
  modified = true;
}

void IOLoop::Remove(int fd) {
  ScopeLock lock(mutex);
  auto it = files.find(fd);
  if (it == files.end() || it->second->mask == 0) return;
  // A zero mask makes HandleReady pass over the entry if it is still on the ready list.
  it->second->mask = 0;
  it->second->ready_mask = 0;
  it->second->modified = true;
  modified = true;
}

void IOLoop::Update() {
  for (auto it = files.begin(); it != files.end();) {
    File& file = *it->second;
    if (file.modified) {
      file.modified = false;
      poll.SetMask(file.fd, file.mask);
    }
    if (file.mask == 0)
      it = files.erase(it);
    else
      ++it;
  }
  modified = false;
}

void IOLoop::Wait(int timeout_ms) {
  // Applied while the mutex is held, because the sleep below uses the poll array without it.
  if (modified) Update();
  ScopeUnlock unlock(mutex);
  poll.Wait(timeout_ms);
}

IOLoop::File* IOLoop::CollectReady() {
  File* ready = nullptr;
  for (const pollfd& p : poll) {
    if (p.revents == 0) continue;
    auto it = files.find(p.fd);
    if (it == files.end()) continue;
    File* file = it->second.get();
    file->ready_mask = static_cast<unsigned short>(p.revents);
    file->next_ready = ready;
    ready = file;
  }
  return ready;
}

void IOLoop::HandleReady(File* ready) {
  running = true;
  for (File* file = ready; file != nullptr; file = file->next_ready) {
    if (file->ready_mask == 0 || file->mask == 0) continue;
    FileEventHandler* handler = file->handler;
    const unsigned ready_mask = file->ready_mask;
    bool keep;
    {
      ScopeUnlock unlock(mutex);
      keep = handler->OnFileEvent(file->fd, ready_mask);
    }
    // The handler ran unlocked: a registration it removed or gave to another handler meanwhile is
    // left as it is.
    if (!keep && file->mask != 0 && file->handler == handler) {
      file->mask = 0;
      file->modified = true;
      modified = true;
    }
  }
  running = false;
  cond.broadcast();
}

void IOLoop::Dispatch() {
  // The poll entries found ready stay valid while the mutex was released:
  // files are freed only by Update, which runs in Wait.
  if (File* ready = CollectReady()) HandleReady(ready);
}
