/*
 * Implements the ranked recursive mutex and the global data locks built on it. With
 * ZV_LOCK_ORDER_CHECK defined, each thread keeps its own list of held locks, which is checked
 * before a blocking lock and updated after locking and before unlocking.
 */
#include "core/Locks.h"

#include <cstdio>
#include <cstdlib>

#ifdef ZV_LOCK_ORDER_CHECK
namespace {

struct HeldLock {
  const Mutex* mutex;
  int count;
};

// Locks this thread holds, in the order taken; a thread rarely holds more than a few.
constexpr int kMaxHeld = 32;
thread_local HeldLock held[kMaxHeld];
thread_local int heldCount = 0;

HeldLock* FindHeld(const Mutex* m) {
  for (int i = 0; i < heldCount; ++i) {
    if (held[i].mutex == m) return &held[i];
  }
  return nullptr;
}

void CheckOrder(const Mutex* m) {
  // Taking a lock again that this thread already holds cannot block, so its rank does not matter.
  if (m->rank() == LockRank::Unranked || FindHeld(m)) return;
  for (int i = 0; i < heldCount; ++i) {
    const Mutex* h = held[i].mutex;
    // Holding TaskData (30) and taking FlightData (20) aborts; equal ranks pass.
    if (static_cast<int>(h->rank()) > static_cast<int>(m->rank())) {
      std::fprintf(stderr, "lock order violation: taking \"%s\" while holding \"%s\"\n",
                   m->name(), h->name());
      std::abort();
    }
  }
}

void NoteLocked(const Mutex* m) {
  if (HeldLock* h = FindHeld(m)) {
    ++h->count;
    return;
  }
  // When the list is full the lock goes unrecorded, and its unlock then finds no entry.
  if (heldCount < kMaxHeld) held[heldCount++] = {m, 1};
}

void NoteUnlocked(const Mutex* m) {
  for (int i = heldCount - 1; i >= 0; --i) {
    if (held[i].mutex != m) continue;
    if (--held[i].count == 0) {
      // Closes the gap and keeps the order, as locks may be released in any order.
      for (int j = i; j + 1 < heldCount; ++j) held[j] = held[j + 1];
      --heldCount;
    }
    return;
  }
}

}  // namespace
#endif

void Mutex::lock() {
#ifdef ZV_LOCK_ORDER_CHECK
  // Checked before blocking, since a real deadlock would never reach a later check.
  CheckOrder(this);
#endif
  Poco::Mutex::lock();
#ifdef ZV_LOCK_ORDER_CHECK
  NoteLocked(this);
#endif
}

bool Mutex::tryLock() {
  // A try never blocks, so it cannot deadlock: no order check.
  if (!Poco::Mutex::tryLock()) return false;
#ifdef ZV_LOCK_ORDER_CHECK
  NoteLocked(this);
#endif
  return true;
}

void Mutex::unlock() {
#ifdef ZV_LOCK_ORDER_CHECK
  NoteUnlocked(this);
#endif
  Poco::Mutex::unlock();
}

Mutex CritSec_FlightData("FlightData", LockRank::FlightData);
Mutex CritSec_TaskData("TaskData", LockRank::TaskData);
Mutex CritSec_TerrainDataGraphics("TerrainDataGraphics", LockRank::TerrainDataGraphics);

Poco::Event dataTriggerEvent(Poco::Event::EVENT_AUTORESET);

void LockFlightData() { CritSec_FlightData.lock(); }
void UnlockFlightData() { CritSec_FlightData.unlock(); }
void LockTaskData() { CritSec_TaskData.lock(); }
void UnlockTaskData() { CritSec_TaskData.unlock(); }
void LockTerrainDataGraphics() { CritSec_TerrainDataGraphics.lock(); }
void UnlockTerrainDataGraphics() { CritSec_TerrainDataGraphics.unlock(); }

void TriggerGPSUpdate() { dataTriggerEvent.set(); }
