// The program's recursive lock, its scoped guards, the three global data locks
// and the calculation thread's wake-up event.
#pragma once

#include <Poco/Condition.h>
#include <Poco/Event.h>
#include <Poco/Mutex.h>

// Every lock that several threads share has a rank; a thread takes locks in
// rising rank only (see ARCHITECTURE.md). Rank 0 is a private lock of one
// class, not checked.
enum class LockRank : int {
  Unranked = 0,
  MapSurface = 10,        // MapWindow surface lock: the draw thread takes it first
  FlightData = 20,        // GPS_INFO, CALCULATED_INFO
  ContestSolver = 25,     // CContestMgr::_mainCS: the contest optimiser's solvers and writers
  TaskData = 30,          // task, start points, waypoint lists
  ContestData = 35,       // CContestMgr's trace and results: held for a copy or a store
  TerrainDataGraphics = 40,
  TerrainGrid = 50,       // RasterTerrain::mutex, inside TerrainDataGraphics
  AirspaceManager = 60,
  Comm = 70,              // device slots and writes to devices
  FlightStats = 75,       // flightstats: held for one fill or one copy, nothing taken inside
  GlideComputerQueue = 80,
  MessageList = 90,
  ObjectList = 95,        // the map object list's rows: one offer or one copy, nothing taken inside
  MapBackBuffer = 100,    // held for a copy only, nothing taken inside
  TextCache = 104,        // text sizes and renderings, any thread that draws text
  FreeType = 106,         // every use of a FreeType face, inside TextCache
  Log = 110,              // the run-time log may be written under any lock
};

// Recursive mutex. lock and unlock throw Poco::SystemException
// ("cannot lock mutex", "cannot unlock mutex") when the system refuses.
// In checking builds a thread that takes a ranked lock below one it holds
// aborts, naming both locks.
class Mutex : public Poco::Mutex {
public:
  explicit Mutex(const char* name = "unnamed", LockRank rank = LockRank::Unranked)
      : name_(name), rank_(rank) {}
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

  void lock();
  bool tryLock();
  void unlock();

  const char* name() const { return name_; }
  LockRank rank() const { return rank_; }

private:
  const char* name_;
  LockRank rank_;
};

class ScopeLock {
public:
  explicit ScopeLock(Mutex& m) : mutex_(m) { mutex_.lock(); }
  ~ScopeLock() { mutex_.unlock(); }
  ScopeLock(const ScopeLock&) = delete;
  ScopeLock& operator=(const ScopeLock&) = delete;

private:
  Mutex& mutex_;
};

// Releases a held lock for the duration of a block.
class ScopeUnlock {
public:
  explicit ScopeUnlock(Mutex& m) : mutex_(m) { mutex_.unlock(); }
  ~ScopeUnlock() { mutex_.lock(); }
  ScopeUnlock(const ScopeUnlock&) = delete;
  ScopeUnlock& operator=(const ScopeUnlock&) = delete;

private:
  Mutex& mutex_;
};

// Scoped guard over a pair of global lock functions (LockTaskData/UnlockTaskData).
class CScopeLock {
public:
  using LockFn = void (*)();
  CScopeLock(LockFn fLock, LockFn fUnlock) : m_fUnlock(fUnlock) { fLock(); }
  ~CScopeLock() { m_fUnlock(); }
  CScopeLock(const CScopeLock&) = delete;
  CScopeLock& operator=(const CScopeLock&) = delete;

private:
  LockFn m_fUnlock;
};

// Condition variable waited on with a Mutex.
class Cond : public Poco::Condition {};

extern Mutex CritSec_FlightData;
extern Mutex CritSec_TaskData;
extern Mutex CritSec_TerrainDataGraphics;

// Wakes the calculation thread: one wait consumes one signal, and a signal
// given while nobody waits stays pending.
extern Poco::Event dataTriggerEvent;

void LockFlightData();
void UnlockFlightData();
inline void CheckAndLockFlightData() { LockFlightData(); }
inline void CheckAndUnlockFlightData() { UnlockFlightData(); }
void LockTaskData();
void UnlockTaskData();
void LockTerrainDataGraphics();
void UnlockTerrainDataGraphics();

void TriggerGPSUpdate();
inline void TriggerVarioUpdate() {}
