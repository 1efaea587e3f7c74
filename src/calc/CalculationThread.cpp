// The calculation thread: one cycle per trigger (or every 5 s without one)
// over private copies of GPS_INFO and CALCULATED_INFO.
#include <cstdlib>
#include <cstring>

#include <Poco/Event.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include "calc/Calculations.h"
#include "core/DerivedInfo.h"
#include "calc/DisplayLink.h"
#include "calc/PassRequests.h"
#include "calc/PassSteps.h"
#include "calc/ReplayedFixes.h"
#include "calc/task/RefreshTask.h"
#include "comm/FlarmRefreshSlots.h"
#include "core/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "calc/LoggerHooks.h"
#include "core/RuntimeLog.h"
#include "lib/Clock.h"
#include "platform/os/CpuLock.h"
#include "lib/ThreadName.h"

std::atomic<bool> goCalculationThread{false};
std::atomic<unsigned> CalculationCycles{0};
std::atomic<unsigned> CalculationFixes{0};

namespace {

// Set by the thread once it runs: its starter waits for that, not a period.
Poco::Event calculationThreadRunning(false);

// The thread's own stop request, beside the draw thread's close flag.
std::atomic<bool> stopCalculationThread{false};

bool MustStop() { return stopCalculationThread || CalcDisplayClosing(); }

bool LogFixes() {
  static const bool on = [] {
    const char* v = std::getenv("ZEVARO_FIX_LOG");
    return v != nullptr && std::strcmp(v, "1") == 0;
  }();
  return on;
}

class CalculationThread : public Poco::Runnable {
public:
  void run() override;

private:
  bool Cycle();
  NMEA_INFO tmpGPS;
  DERIVED_INFO tmpCALCULATED;
  double lastFixTime = 0;  // the empty record's
  std::vector<ReplayedFix> replayed;
};

// Holds the processor's performance reference for one cycle.
class CpuHold {
public:
  CpuHold() { LockCPU(); }
  ~CpuHold() { UnlockCPU(); }
  CpuHold(const CpuHold&) = delete;
  CpuHold& operator=(const CpuHold&) = delete;
};

// Requests posted while the pass ran go into its copy first, so the
// write-back does not undo them.
void CopyBack(DERIVED_INFO& d) {
  ScopeLock lock(CritSec_FlightData);
  PassRequestsApply(d);
  CopyTaskFAIValues(d);
  CALCULATED_INFO = d;
}

// From the copy-in to the end of the cycle, requests are kept for the copy.
class PassCopyOut {
public:
  PassCopyOut() = default;
  ~PassCopyOut() {
    ScopeLock lock(CritSec_FlightData);
    PassRequestsEnd();
  }
  PassCopyOut(const PassCopyOut&) = delete;
  PassCopyOut& operator=(const PassCopyOut&) = delete;
};

// One cycle after the wait; false when the thread must leave.
bool CalculationThread::Cycle() {
  CpuHold cpu;
  {
    ScopeLock lock(CritSec_FlightData);
    FLARM_RefreshSlots(&GPS_INFO);
    TakeReplayedFixes(&replayed);
    tmpGPS = GPS_INFO;
    tmpCALCULATED = CALCULATED_INFO;
    // The task's FAI flag and distances live with the task data.
    CopyTaskFAIValues(tmpCALCULATED);
    PassRequestsBegin();
  }
  PassCopyOut copyOut;
  const bool newFix = tmpGPS.Time != lastFixTime;
  lastFixTime = tmpGPS.Time;
  const bool processed = DoCalculationPasses(&tmpGPS, &tmpCALCULATED, replayed) == 1;
  if (!tmpGPS.VarioAvailable) TriggerVarioUpdate();
  if (processed) CalcDisplaySetFlightMode(tmpCALCULATED.Circling, tmpCALCULATED.FinalGlide);
  if (MustStop()) return false;

  CopyBack(tmpCALCULATED);
  TriggerRedraws(&tmpGPS, &tmpCALCULATED);
  if (MustStop()) return false;

  const bool slow = RUN_MODE == RUN_SIM ? processed || CalcReplayRunning() : processed;
  if (slow) {
    DoCalculationsSlow(&tmpGPS, &tmpCALCULATED);
    CopyBack(tmpCALCULATED);
    if (MustStop()) return false;
  }

  CalcLiveTrackerUpdate(tmpGPS, tmpCALCULATED);
  CheckAltitudeAlarms(tmpGPS, tmpCALCULATED);
  if (newFix) {
    const unsigned n = ++CalculationFixes;
    if (LogFixes()) StartupStore(". Fix %u taken", n);
  }
  return true;
}

void CalculationThread::run() {
  SetCurrentThreadName("calculation");
  goCalculationThread = true;
  calculationThreadRunning.set();
  while (!CalcDisplayIsRunning()) {
    if (MustStop()) return;
    zv::SleepMS(100);
  }
  zv::SleepMS(1000);
  while (!MustStop()) {
    // Poco's event resets itself when a wait takes it; a trigger during the
    // cycle stays set and ends the next wait at once.
    dataTriggerEvent.tryWait(5000);
    if (MustStop()) return;
    const bool go_on = Cycle();
    ++CalculationCycles;
    if (!go_on) return;
  }
}

CalculationThread _CalculationThreadRun;
Poco::Thread _CalculationThread("calculation");

// A program that ends without the ordered shutdown (a signal ends only the
// event loop) must not leave the thread running while these objects go.
struct StopAtExit {
  ~StopAtExit();
} stopAtExit;

}  // namespace

StopAtExit::~StopAtExit() { WaitThreadCalculation(); }

void CreateCalculationThread() {
  stopCalculationThread = false;
  goCalculationThread = false;
  calculationThreadRunning.reset();
  _CalculationThread.start(_CalculationThreadRun);
  _CalculationThread.setPriority(Poco::Thread::PRIO_NORMAL);
  calculationThreadRunning.wait();
}

void WaitThreadCalculation() {
  stopCalculationThread = true;
  if (!_CalculationThread.isRunning()) return;
  dataTriggerEvent.set();
  _CalculationThread.join();
}
