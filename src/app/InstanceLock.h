// The single-instance lock "LOCKZEVA": a lock on a file the kernel releases
// when the holder ends, so a crashed instance never keeps it.
#pragma once

class InstanceLock {
public:
  InstanceLock() = default;
  ~InstanceLock() { Release(); }
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Without waiting; false when another process holds it. The lock file is
  // "LOCKZEVA" in the user data directory (in /tmp when that is missing).
  bool TryLock();
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

private:
  int fd_ = -1;
};

// The program's one lock, made before main.
extern InstanceLock ZevaroInstanceLock;
