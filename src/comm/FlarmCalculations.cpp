/*
 * Keeps up to 31 timed samples per identifier in a ring and derives two 30 s climb averages: one
 * from the altitude change, one as the mean of reported rates. Both pass their sample through Add,
 * on separate maps, then walk back from the newest and stop at the first older than 30 s. That
 * stop relies on times never falling within a ring, which Add ensures.
 */
#include "comm/FlarmCalculations.h"

#include <climits>
#include <cmath>

FlarmCalculations flarmCalculations;

long FlarmCalculations::LastMS(const Ring& ring) {
  return ring.count > 0 ? ring.timeMS[(ring.next + kSamples - 1) % kSamples] : LONG_MIN;
}

FlarmCalculations::Ring& FlarmCalculations::Add(std::map<long, Ring>& rings, long id, long nowMS, long milli) {
  if (rings.size() >= kMaxTraffic && rings.find(id) == rings.end()) {
    auto stalest = rings.begin();
    for (auto it = rings.begin(); it != rings.end(); ++it) {
      if (LastMS(it->second) < LastMS(stalest->second)) stalest = it;
    }
    rings.erase(stalest);
  }
  Ring& ring = rings[id];
  // A clock that went back starts the ring again.
  if (ring.count > 0 && LastMS(ring) > nowMS) ring.count = 0;
  ring.timeMS[ring.next] = nowMS;
  ring.altMM[ring.next] = milli;
  ring.next = (ring.next + 1) % kSamples;
  if (ring.count < kSamples) ++ring.count;
  return ring;
}

double FlarmCalculations::Average30s(long id, double time, double altitude) {
  // Within these the millisecond and millimetre arithmetic cannot overflow.
  if (!(std::fabs(time) <= 1e9) || !(std::fabs(altitude) <= 1e6)) return 0;
  const long nowMS = std::lround(time * 1000.0);
  const long altMM = std::lround(altitude * 1000.0);
  const Ring& ring = Add(rings_, id, nowMS, altMM);

  // The oldest sample within the last 30 s, this one excluded.
  long oldestMS = nowMS;
  long oldestAlt = altMM;
  for (int k = 1; k < ring.count; ++k) {
    // Adding 2 * kSamples keeps the index from going negative: next 2 and k 3 give 60 % 31 = 29.
    const int i = (ring.next - 1 - k + 2 * kSamples) % kSamples;
    if (nowMS - ring.timeMS[i] > 30000) break;
    oldestMS = ring.timeMS[i];
    oldestAlt = ring.altMM[i];
  }
  // Samples sharing one millisecond also end here, since they would divide by zero.
  if (oldestMS >= nowMS) return 0;
  // Millimetres per millisecond are metres per second: 6000 over 3000 gives 2.
  return static_cast<double>(altMM - oldestAlt) / static_cast<double>(nowMS - oldestMS);
}

double FlarmCalculations::AverageReported30s(long id, double time, double climb) {
  if (!(std::fabs(time) <= 1e9) || !(std::fabs(climb) <= 1e3)) return 0;
  const long nowMS = std::lround(time * 1000.0);
  const Ring& ring = Add(reported_, id, nowMS, std::lround(climb * 1000.0));
  long sum = 0;
  int n = 0;
  for (int k = 0; k < ring.count; ++k) {
    const int i = (ring.next - 1 - k + 2 * kSamples) % kSamples;
    if (nowMS - ring.timeMS[i] > 30000) break;
    sum += ring.altMM[i];
    ++n;
  }
  // The sample just added has age 0, so n is at least 1.
  return static_cast<double>(sum) / 1000.0 / n;
}
