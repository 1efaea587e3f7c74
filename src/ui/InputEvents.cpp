#include "ui/InputEvents.h"

#include "core/Locks.h"

namespace {
constexpr int kGlideComputerSlots = 10;
Mutex gceMutex("glide-computer events", LockRank::GlideComputerQueue);
int gceQueue[kGlideComputerSlots];
int gceCount = 0;
}  // namespace

void InputEvents::processGlideComputer(int event) {
  ScopeLock guard(gceMutex);
  if (gceCount < kGlideComputerSlots) gceQueue[gceCount++] = event;
}

bool InputEvents::popGlideComputerEvent(int& event) {
  ScopeLock guard(gceMutex);
  if (gceCount == 0) return false;
  event = gceQueue[0];
  for (int i = 1; i < gceCount; ++i) gceQueue[i - 1] = gceQueue[i];
  --gceCount;
  return true;
}

// The dialog engine replaces the first two; the third stays empty.
void InputEvents::setMode(const char*) {}
void InputEvents::eventTaskLoad(const char*) {}
void InputEvents::eventDLLExecute(const char*) {}
