/*
 * Turns signals into file events: InternalCreate blocks them and registers the descriptor, and
 * OnFileEvent passes each one read to OnSignal. Destroy ends the listening but leaves the signals
 * blocked.
 */
#include "platform/event/SignalListener.h"

#include <sys/signalfd.h>
#include <unistd.h>

bool SignalListener::InternalCreate(const sigset_t& mask) {
  if (!fd.CreateSignalFD(&mask)) return false;
  // Threads started later inherit the mask, so the signals reach only this
  // descriptor.
  if (pthread_sigmask(SIG_BLOCK, &mask, nullptr) != 0) {
    fd.Close();
    return false;
  }
  io_loop.Add(fd.Get(), IOLoop::READ, *this);
  return true;
}

void SignalListener::Destroy() {
  if (!fd.IsDefined()) return;
  io_loop.Remove(fd.Get());
  fd.Close();
}

bool SignalListener::OnFileEvent(int, unsigned) {
  signalfd_siginfo info[4];
  // Reads until nothing is left, so the descriptor must be non-blocking or the last read would
  // stall the loop.
  for (;;) {
    ssize_t n = ::read(fd.Get(), info, sizeof(info));
    if (n <= 0) break;
    for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(info[0])); ++i)
      OnSignal(static_cast<int>(info[i].ssi_signo));
  }
  return true;
}
