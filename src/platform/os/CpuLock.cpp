#include "platform/os/CpuLock.h"

#include "core/Locks.h"
#include "platform/os/SystemRoot.h"

namespace {
constexpr const char* kGovernor = "/sys/devices/system/cpu/cpu0/cpufreq/scaling_governor";

// The count and the governor write change together: two threads crossing
// 0 and 1 at once cannot leave "powersave" set while one still holds it.
Mutex& CpuMutex() {
  static Mutex mutex("cpu governor", LockRank::Unranked);
  return mutex;
}
int cpu_lock = 0;
}  // namespace

bool LockCPU() {
  ScopeLock lock(CpuMutex());
  if (cpu_lock++ != 0) return false;
  return zv::WriteSystemFile(kGovernor, "performance");
}

bool UnlockCPU() {
  ScopeLock lock(CpuMutex());
  if (cpu_lock <= 0) return false;  // unbalanced: nothing to release
  if (--cpu_lock != 0) return false;
  return zv::WriteSystemFile(kGovernor, "powersave");
}

int GetCPULockCount() {
  ScopeLock lock(CpuMutex());
  return cpu_lock;
}
