/*
 * Holds replayed fixes until the calculation thread takes them, then runs the vario and main
 * calculations once per fix before the pass for the current record. All passes share one
 * Calculated record, so each builds on the results of the one before.
 */
#include "calc/ReplayedFixes.h"

#include "calc/Calculations.h"
#include "core/DerivedInfo.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"

namespace {

std::vector<ReplayedFix> queue;

}  // namespace

bool QueueReplayedFix(const ReplayedFix& fix) {
  if (queue.size() >= kReplayedFixesMax) return false;
  queue.push_back(fix);
  return true;
}

size_t ReplayedFixesQueued() { return queue.size(); }

void TakeReplayedFixes(std::vector<ReplayedFix>* out) {
  out->clear();
  // The swap hands over the whole batch without copying fixes and leaves the queue empty.
  out->swap(queue);
}

void ClearReplayedFixes() {
  ScopeLock lock(CritSec_FlightData);
  queue.clear();
}

int DoCalculationPasses(NMEA_INFO* Basic, DERIVED_INFO* Calculated, const std::vector<ReplayedFix>& queued) {
  if (!queued.empty() && queued.front().time < Basic->Time) {
    // The fields a replay writes, over the rest of the record as it is now.
    NMEA_INFO at = *Basic;
    for (const ReplayedFix& f : queued) {
      // Relies on oldest-first order: the first fix not older than the record ends the loop, and
      // later ones get no pass.
      if (f.time >= Basic->Time) break;
      at.Time = f.time;
      at.Latitude = f.latitude;
      at.Longitude = f.longitude;
      at.Altitude = f.altitude;
      at.BaroAltitude = f.baroAltitude;
      at.Speed = f.speed;
      at.TrackBearing = f.track;
      DoCalculationsVario(&at, Calculated);
      DoCalculations(&at, Calculated);
    }
  }
  DoCalculationsVario(Basic, Calculated);
  return DoCalculations(Basic, Calculated);
}
