// The descriptors the main thread polls, with a handler each. The caller holds
// mutex around Wait and Dispatch; Wait releases it while it sleeps in poll()
// and Dispatch while each handler runs, so handlers and other code may Add
// and Remove meanwhile (changes reach the poll array at the next Wait).
#pragma once

#include "core/Locks.h"
#include "platform/os/Poll.h"

#include <map>
#include <memory>

class FileEventHandler {
public:
  virtual ~FileEventHandler() = default;
  // True keeps the registration.
  virtual bool OnFileEvent(int fd, unsigned mask) = 0;
};

class IOLoop {
public:
  static constexpr unsigned READ = Poll::READ;
  static constexpr unsigned WRITE = Poll::WRITE;

  Mutex mutex{"input/output loop", LockRank::Unranked};

  void Add(int fd, unsigned mask, FileEventHandler& handler);
  void Remove(int fd);
  void Wait(int timeout_ms);
  void Dispatch();

private:
  struct File {
    File* next_ready = nullptr;
    int fd;
    unsigned mask;  // 0: unregistered, freed by the next update
    unsigned ready_mask = 0;
    FileEventHandler* handler;
    bool modified = true;
    File(int f, unsigned m, FileEventHandler& h) : fd(f), mask(m), handler(&h) {}
  };

  void Update();
  File* CollectReady();
  void HandleReady(File* ready);

  Poll poll;
  Cond cond;
  std::map<int, std::unique_ptr<File>> files;
  bool modified = false;
  bool running = false;
};
