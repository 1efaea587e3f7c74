// The contest optimiser's points: a fix with its earth-centred coordinates
// (computed once, so distances need no trigonometry), its altitude and its
// time. Shared between traces as immutable records.
#pragma once

#include <cmath>
#include <memory>
#include <vector>

#include "navdb/airspace/Airspace.h"

class CPoint3D : public CPoint2D {
public:
  CPoint3D(double lat, double lon, int alt) : CPoint2D(lat, lon), _alt(alt) {}
  int Altitude() const { return _alt; }

protected:
  int _alt;
};

class CPointGPS : public CPoint3D {
public:
  static constexpr unsigned DAY_SECONDS = 86400;

  // time: seconds since midnight UTC of the flight's first day; it counts on
  // past DAY_SECONDS, so times of one flight always grow.
  CPointGPS(unsigned time, double lat, double lon, int alt) : CPoint3D(lat, lon, alt), _time(time) {}
  unsigned Time() const { return _time; }
  int TimeDelta(const CPointGPS& other) const { return static_cast<int>(_time) - static_cast<int>(other._time); }

private:
  unsigned _time;
};

using CPointGPSSmart = std::shared_ptr<const CPointGPS>;
using CPointGPSArray = std::vector<CPointGPS>;

// The straight chord between two points, in whole metres (truncated).
inline unsigned ChordDistance(const CPoint2D& a, const CPoint2D& b) {
  const double dx = double(b._x) - a._x, dy = double(b._y) - a._y, dz = double(b._z) - a._z;
  return static_cast<unsigned>(std::sqrt(dx * dx + dy * dy + dz * dz));
}
