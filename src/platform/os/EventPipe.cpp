#include "platform/os/EventPipe.h"

#include <cstdint>
#include <unistd.h>

void EventPipe::Signal() {
  const uint64_t one = 1;
  // A full counter already means "wake up": a failed write loses nothing.
  [[maybe_unused]] ssize_t n = ::write(r.Get(), &one, sizeof(one));
}

bool EventPipe::Read() {
  uint64_t value;
  return ::read(r.Get(), &value, sizeof(value)) == static_cast<ssize_t>(sizeof(value));
}
