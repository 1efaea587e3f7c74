// The fixes a replay gives between two cycles of the calculation thread. A
// fast replay moves many seconds of the log per cycle; each of them gets a
// pass of its own, so the climbs, thermals and winds are those of a replay
// at the pace of the log. The queue is bounded: when it is full the replay
// waits for the calculation.
#pragma once

#include <cstddef>
#include <vector>

struct NMEA_INFO;
struct DERIVED_INFO;

struct ReplayedFix {
  double time = 0;  // s
  double latitude = 0, longitude = 0;
  double altitude = 0, baroAltitude = 0;  // m
  double speed = 0;                       // m/s
  double track = 0;                       // degrees
};

// More than the seconds of one cycle at the highest replay rate.
constexpr size_t kReplayedFixesMax = 2048;

// The callers hold the flight-data lock for these three.
// False when the queue is full: the fix is not taken.
bool QueueReplayedFix(const ReplayedFix& fix);
size_t ReplayedFixesQueued();
// Moves the queued fixes out, oldest first.
void TakeReplayedFixes(std::vector<ReplayedFix>* out);

void ClearReplayedFixes();

// The passes of one cycle over the copies of the records: one per queued fix
// older than the copy's own (the fix fields over the copy), then the copy's
// own. 1 when the last pass ran in full.
int DoCalculationPasses(NMEA_INFO* Basic, DERIVED_INFO* Calculated, const std::vector<ReplayedFix>& queued);
