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
  // The mean of the climb rates (m/s) the unit reported for the traffic in
  // the last 30 s, this one included. Its own vario: the altitude above
  // follows the own aircraft's altitude and the relative one, so a steady
  // relative altitude gives every target the own climb.
  double AverageReported30s(long id, double time, double climb);

  // Traffic followed at most: beyond it the one heard last longest ago is
  // forgotten, so that ever new identifiers cannot fill the memory.
  static constexpr size_t kMaxTraffic = 256;
  size_t Followed() const { return rings_.size() + reported_.size(); }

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
  // The identifier's ring, made when new; beyond kMaxTraffic the one heard
  // last longest ago is forgotten. Adds the sample, its value in thousandths.
  static Ring& Add(std::map<long, Ring>& rings, long id, long nowMS, long milli);
  std::map<long, Ring> rings_;
  std::map<long, Ring> reported_;
};

extern FlarmCalculations flarmCalculations;
