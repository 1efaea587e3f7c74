// The calculation thread running on the shared flight records, as the program
// runs it, for tests that post work from other threads while passes run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "calc/Calculations.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/Clock.h"

namespace zvtest {

// Start() clears the records and starts the thread, on a clock on which its
// start-up pause takes no time; Stop() joins it and puts the program state back.
class CalculationThreadRun {
public:
  // Between InitCalculations and the thread's start: what a test must set
  // before the first pass.
  template <class BeforeStart>
  void Start(BeforeStart beforeStart) {
    running_ = GlobalRunning;
    started_ = ProgramStarted;
    zv::SetClockSource(&clock_);
    GlobalRunning = true;
    ProgramStarted = psInitDone;
    {
      ScopeLock lock(CritSec_FlightData);
      GPS_INFO = NMEA_INFO{};
      CALCULATED_INFO = DERIVED_INFO{};
    }
    InitCalculations(&GPS_INFO, &CALCULATED_INFO);
    beforeStart();
    CreateCalculationThread();
  }
  void Start() {
    Start([] {});
  }
  void Stop() {
    WaitThreadCalculation();
    CloseCalculations();
    zv::SetClockSource(nullptr);
    GlobalRunning = running_;
    ProgramStarted = started_;
    dataTriggerEvent.reset();
  }

private:
  zv::ManualClock clock_;
  bool running_ = false;
  StartupState_t started_ = psInitInProgress;
};

// Waits up to 4 s for a cycle of the calculation thread after the count given.
inline bool WaitForCycleAfter(unsigned before) {
  for (int i = 0; i < 4000 && CalculationCycles == before; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return CalculationCycles != before;
}

// A fix in straight flight at 1500 m near 48.4 N 8.3 E, written into the
// shared record at the time given.
inline void WriteCruiseFix(double time) {
  ScopeLock lock(CritSec_FlightData);
  GPS_INFO.Time = time;
  GPS_INFO.Latitude = 48.4;
  GPS_INFO.Longitude = 8.3;
  GPS_INFO.Altitude = 1500;
  GPS_INFO.Speed = 25;
  GPS_INFO.TrackBearing = 40;
  GPS_INFO.NAVWarning = false;
}

// A copy of the shared derived record.
inline DERIVED_INFO SharedDerived() {
  ScopeLock lock(CritSec_FlightData);
  return CALCULATED_INFO;
}

}  // namespace zvtest
