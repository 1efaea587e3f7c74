// The processor runs "performance" while any thread computes or paints and
// "powersave" when the last one finishes: a counted reference.
#pragma once

// True when this call switched the governor (the first holder) and the write
// succeeded.
bool LockCPU();
// True when this call switched back (the last holder) and the write succeeded.
bool UnlockCPU();
// Current holders.
int GetCPULockCount();

// Holds one reference for its lifetime.
class ScopeLockCPU {
public:
  ScopeLockCPU() { LockCPU(); }
  ~ScopeLockCPU() { UnlockCPU(); }
  ScopeLockCPU(const ScopeLockCPU&) = delete;
  ScopeLockCPU& operator=(const ScopeLockCPU&) = delete;
};
