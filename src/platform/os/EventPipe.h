// The wake-up descriptor of the event loop: one eventfd serves as both ends.
#pragma once

#include "platform/os/FileDescriptor.h"

class EventPipe {
public:
  bool Create() { return r.CreateEventFD(0); }
  void Close() { r.Close(); }
  // Adds 1 to the counter; any thread.
  void Signal();
  // Reads (and so resets) the counter; true when something was read.
  bool Read();
  int GetReadFD() const { return r.Get(); }

private:
  FileDescriptor r;
};
