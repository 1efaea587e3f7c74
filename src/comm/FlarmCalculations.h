// The climb of each FLARM traffic over the last 30 s, fed by the traffic
// input under LockFlightData.
#pragma once

#include <cstddef>
#include <map>

class FlarmCalculations {
public:
  // Climb rate (m/s) of the traffic since its oldest sample of the last 30 s,
  // with this sample added; 0 without an older sample. A time or altitude
  // that is no number of a real flight is no sample.
  double Average30s(long id, double time, double altitude);

  // Traffic followed at most: beyond it the one heard last longest ago is
  // forgotten, so that ever new identifiers cannot fill the memory.
  static constexpr size_t kMaxTraffic = 256;
  size_t Followed() const { return rings_.size(); }

private:
  static constexpr int kSamples = 31;
  struct Ring {
    long timeMS[kSamples] = {};
    long altMM[kSamples] = {};
    int count = 0;
    int next = 0;
  };
  // Time of the ring's last sample, the smallest long when it has none.
  static long LastMS(const Ring& ring);
  std::map<long, Ring> rings_;
};

extern FlarmCalculations flarmCalculations;
