// Signals read through a signal descriptor on the input/output loop, so they
// arrive as ordinary events of the main thread.
#pragma once

#include "platform/event/IOLoop.h"
#include "platform/os/FileDescriptor.h"

#include <signal.h>

class SignalListener : public FileEventHandler {
public:
  explicit SignalListener(IOLoop& loop) : io_loop(loop) {}
  ~SignalListener() override = default;

  // Blocks the signals of the set and listens to them; false (and nothing
  // held) when the descriptor or the mask cannot be set up.
  bool InternalCreate(const sigset_t& mask);
  void Destroy();

protected:
  virtual void OnSignal(int signo) = 0;

private:
  bool OnFileEvent(int fd, unsigned mask) override;

  IOLoop& io_loop;
  FileDescriptor fd;
};
