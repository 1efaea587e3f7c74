/*
 * Drives an IOLoop by hand over real pipes: a test registers a reading end with a counting
 * handler, sends bytes, polls once and compares the call counts.
 */
#include "platform/event/IOLoop.h"

#include "platform/os/FileDescriptor.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

class CountingHandler : public FileEventHandler {
public:
  explicit CountingHandler(bool keep) : keep_(keep) {}
  int calls = 0;
  unsigned last_mask = 0;
  // Reads the pending bytes, up to 16, since a pipe left unread would stay readable and cause
  // another call at the next poll.
  bool OnFileEvent(int fd, unsigned mask) override {
    ++calls;
    last_mask = mask;
    char buffer[16];
    [[maybe_unused]] ssize_t n = read(fd, buffer, sizeof(buffer));
    return keep_;
  }

private:
  bool keep_;
};

class Pipe {
public:
  Pipe() { EXPECT_TRUE(FileDescriptor::CreatePipe(r, w)); }
  ~Pipe() {
    r.Close();
    w.Close();
  }
  void Send() { ASSERT_EQ(write(w.Get(), "x", 1), 1); }
  FileDescriptor r, w;
};

void PollOnce(IOLoop& loop) {
  // One lock covers both calls, and the zero timeout lets a poll with nothing ready return at
  // once.
  ScopeLock lock(loop.mutex);
  loop.Wait(0);
  loop.Dispatch();
}

TEST(IOLoop, AHandlerThatReturnsFalseLosesItsRegistration) {
  IOLoop loop;
  Pipe once, always;
  CountingHandler dropping(false), keeping(true);
  loop.Add(once.r.Get(), IOLoop::READ, dropping);
  loop.Add(always.r.Get(), IOLoop::READ, keeping);
  for (int i = 0; i < 3; ++i) {
    once.Send();
    always.Send();
    PollOnce(loop);
  }
  // Three bytes went into each pipe, but the first false return ended the dropping handler's
  // registration.
  EXPECT_EQ(dropping.calls, 1);
  EXPECT_EQ(keeping.calls, 3);
  EXPECT_EQ(keeping.last_mask, IOLoop::READ);
}

TEST(IOLoop, RemovedAndReAddedDescriptors) {
  IOLoop loop;
  Pipe pipe;
  CountingHandler first(true), second(true);
  loop.Add(pipe.r.Get(), IOLoop::READ, first);
  loop.Add(pipe.r.Get(), IOLoop::READ, second);  // same mask: nothing changes
  pipe.Send();
  PollOnce(loop);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 0);

  // Needed before the handler can be exchanged, as the second Add above left the first one in
  // place.
  loop.Remove(pipe.r.Get());
  pipe.Send();
  PollOnce(loop);
  EXPECT_EQ(first.calls, 1);

  loop.Add(pipe.r.Get(), IOLoop::READ, second);
  PollOnce(loop);  // the byte sent while removed is still there
  EXPECT_EQ(second.calls, 1);
}

}  // namespace
