#include "navdb/waypoints/SearchStation.h"

#include <cmath>

#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

constexpr double kTolerance = 0.001;  // MHz

// Under LockTaskData. Slot 0 cannot be answered (0 is "none").
int Nearest(double Freq, double lat, double lon) {
  int best = 0;
  double bestDistance = 0;
  const int count = static_cast<int>(WayPointList.size());
  for (int i = 1; i < count; ++i) {
    const WAYPOINT& w = WayPointList[i];
    if (w.Latitude == RESWP_INVALIDNUMBER) continue;
    // An empty frequency text reads as 0: no station there.
    const double f = StrToDouble(w.Freq);
    if (!(f > 0) || !(std::fabs(f - Freq) < kTolerance)) continue;
    double distance = 0;
    DistanceBearing(lat, lon, w.Latitude, w.Longitude, &distance, nullptr);
    if (best == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void Position(double* lat, double* lon) {
  ScopeLock lock(CritSec_FlightData);
  *lat = GPS_INFO.Latitude;
  *lon = GPS_INFO.Longitude;
}

}  // namespace

int SearchStation(double Freq) {
  if (!(Freq > 0)) return 0;
  double lat = 0, lon = 0;
  Position(&lat, &lon);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  return Nearest(Freq, lat, lon);
}

bool SearchStationName(double Freq, char* name, size_t size) {
  if (!(Freq > 0) || name == nullptr || size == 0) return false;
  double lat = 0, lon = 0;
  Position(&lat, &lon);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  const int index = Nearest(Freq, lat, lon);
  if (index <= 0) return false;
  CopyTruncateString(name, size, WayPointList[index].Name);
  return true;
}
