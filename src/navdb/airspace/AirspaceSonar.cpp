/*
 * Turns the flight's distance to the nearest airspace into paced warning sounds. A background
 * thread runs one pass after another, and each takes a snapshot of the flight values, then a copy
 * of the side view's nearest airspace, under two locks held in turn and not together. From the
 * horizontal and vertical distances the pass picks a row of the level table, which gives the sound
 * and its spacing. Stopping sets the flag, wakes the thread and joins it.
 */
#include "navdb/airspace/AirspaceSonar.h"

#include <cstdlib>

#include "core/DerivedInfo.h"
#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "navdb/airspace/AirspaceManager.h"
#include "lib/Clock.h"
#include "lib/ThreadName.h"

// DoSonar's level is the row index here, and its limits repeat the first column as literals, so
// change both together.
const AirSpaceSonarLevelStruct sSonarLevel[10] = {
    {150, 3, true, "ZV_SONAR_H1.WAV"}, {330, 3, true, "ZV_SONAR_H2.WAV"},  {500, 5, true, "ZV_SONAR_H3.WAV"},
    {650, 5, true, "ZV_SONAR_H4.WAV"}, {850, 7, true, "ZV_SONAR_H5.WAV"},  {30, 3, false, "ZV_SONAR_H1.WAV"},
    {50, 3, false, "ZV_SONAR_H2.WAV"}, {70, 5, false, "ZV_SONAR_H3.WAV"},  {90, 5, false, "ZV_SONAR_H4.WAV"},
    {110, 7, false, "ZV_SONAR_H5.WAV"},
};

SonarThread SonarThreadInstance;
void (*SonarSoundPlayer)(const char* name) = nullptr;

namespace {

// Higher than any real level even before 4 is added, so it loses the comparison that picks the
// level.
constexpr int kNoLevel = 99;
unsigned long lSonarCnt = 0;

}  // namespace

int DoSonar() {
  if (!SonarWarning || !EnableSoundModes) return -1;
  bool navWarning, freeFlying;
  double agl_d, alt_d;
  {
    ScopeLock guard(CritSec_FlightData);
    navWarning = GPS_INFO.NAVWarning;
    freeFlying = CALCULATED_INFO.FreeFlying;
    agl_d = CALCULATED_INFO.AltitudeAGL;
    alt_d = CALCULATED_INFO.NavAltitude;
  }
  if (navWarning) return -1;

  // The flight lock is released: the manager lock ranks above it.
  CAirspaceManager& mgr = CAirspaceManager::Instance();
  // A copy, so that the distance work below needs no manager lock.
  CAirspaceBase near;
  {
    ScopeLock guard(mgr.MutexRef());
    const CAirspace* nearest = mgr.GetNearestAirspaceForSideview();
    if (!nearest) return -1;
    near = mgr.GetAirspaceCopy(nearest);
  }
  bool inside;
  int hdist, bearing, vdist;
  if (!near.GetDistanceInfo(inside, hdist, bearing, vdist)) return -1;

  int divisor = 1;
  if (AircraftCategory != umCar && AircraftCategory != umGAaircraft) {
    // On the ground these categories stay silent, except in the simulator.
    if (!freeFlying && RUN_MODE != RUN_SIM) return -1;
    if (AircraftCategory == umParaglider) divisor = 2;
  }

  int vLevel = kNoLevel;
  const int av = abs(vdist);
  // Height counts only within 99 horizontally, or when over or under the area (negative hdist): av
  // 40 gives level 6.
  if (hdist <= 99 && av <= 109) vLevel = av < 30 ? 5 : av < 50 ? 6 : av < 70 ? 7 : av < 90 ? 8 : 9;

  const int alt = static_cast<int>(alt_d), agl = static_cast<int>(agl_d);
  int hLevel = kNoLevel;
  if (near.IsAltitudeInside(alt, agl, 50) && hdist > 0 && hdist < 850 / divisor) {
    // For a paraglider the limits halve: hdist 200 is level 2 instead of 1.
    hLevel = hdist >= 650 / divisor ? 4 : hdist >= 500 / divisor ? 3 : hdist >= 330 / divisor ? 2
             : hdist >= 150 / divisor                              ? 1
                                                                   : 0;
  }
  const bool insideNow = near.IsAltitudeInside(alt, agl, 0) && hdist < 0;
  // Compares closeness by rank, a tie going to the vertical: 1 against 5 gives 5, 0 against 5
  // gives 0.
  const int level = hLevel + 4 < vLevel ? hLevel : vLevel;

  lSonarCnt++;
  if (insideNow || level == kNoLevel) return -1;
  // A delay of 3 leaves three silent passes between sounds. Passes without a level count too, so
  // the first sound after a quiet spell comes at once.
  if (lSonarCnt > static_cast<unsigned long>(sSonarLevel[level].iSoundDelay)) {
    lSonarCnt = 0;
    if (SonarSoundPlayer) SonarSoundPlayer(sSonarLevel[level].szSoundFilename);
  }
  return level;
}

void SonarThread::run() {
  SetCurrentThreadName("airspace sonar");
  unsigned lastWake = MonotonicClockMS();
  bool first = true;
  while (!bStop) {
    DoSonar();
    const unsigned elapsed = MonotonicClockMS() - lastWake;
    // A pass of 200 ms is followed by a wait of 800.
    const unsigned pause = (first || elapsed >= 1000) ? 1000 : 1000 - elapsed;
    first = false;
    wake.tryWait(pause);
    lastWake = MonotonicClockMS();
  }
}

void InitAirspaceSonar() {
  SonarThreadInstance.bStop = false;
  // A signal left from an earlier stop would cut the first wait short.
  SonarThreadInstance.wake.reset();
  if (!SonarThreadInstance.Thread.isRunning()) SonarThreadInstance.Thread.start(SonarThreadInstance);
}

void DeinitAirspaceSonar() {
  // Set before the wake-up, so the woken loop sees it and ends.
  SonarThreadInstance.bStop = true;
  SonarThreadInstance.wake.set();
  if (SonarThreadInstance.Thread.isRunning()) SonarThreadInstance.Thread.join();
}
