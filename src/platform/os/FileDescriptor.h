// A plain file descriptor: every open and create adds close-on-exec, and the
// owner closes it explicitly (no destructor does).
#pragma once

#include <signal.h>

class FileDescriptor {
public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}

  bool IsDefined() const { return fd_ >= 0; }
  int Get() const { return fd_; }
  void Set(int fd) { fd_ = fd; }
  // Gives the descriptor away without closing it.
  int Steal() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

  bool Open(const char* path, int flags);
  bool OpenReadOnly(const char* path);
  bool OpenNonBlocking(const char* path);
  static bool CreatePipe(FileDescriptor& r, FileDescriptor& w);

  void SetNonBlocking();
  void SetBlocking();

  bool CreateEventFD(unsigned initial);
  // Creates a signal descriptor, or changes the mask of the one already held.
  bool CreateSignalFD(const sigset_t* mask);
  bool CreateInotify();

  bool Rewind();
  long GetSize() const;

  // Returned events when ready, 0 on time-out, -1 on error.
  int Poll(short events, int timeout_ms) const;
  int WaitReadable(int timeout_ms) const;
  int WaitWritable(int timeout_ms) const;

  void Close();

private:
  int fd_ = -1;
};
