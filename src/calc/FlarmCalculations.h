// The climb of each FLARM traffic over the last 30 s, fed by the traffic
// input under LockFlightData.
#pragma once

#include <map>

class FlarmCalculations {
public:
  // Climb rate (m/s) of the traffic since its oldest sample of the last 30 s,
  // with this sample added; 0 without an older sample.
  double Average30s(long id, double time, double altitude);

private:
  static constexpr int kSamples = 31;
  struct Ring {
    long timeMS[kSamples] = {};
    long altMM[kSamples] = {};
    int count = 0;
    int next = 0;
  };
  std::map<long, Ring> rings_;
};

extern FlarmCalculations flarmCalculations;
