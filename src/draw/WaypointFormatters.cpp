// One value about an arbitrary waypoint, for the overlay and the visual-glide
// page: distance, bearing difference, glide ratio needed, arrival altitude.
// The outputs are ZVFORMAT_BUFFER_SIZE long.
#include <cmath>
#include <cstdio>

#include "calc/ValidWayPoint.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "draw/ValueFormatter.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// Formats one result of a waypoint into the caller's value and unit buffers, with dashes when
// there is none. Each formatter holds the task lock from its first line to its return, so the
// check in Acceptable and the read of WayPointCalc see the same tables. Both outputs are filled on
// every path, so a caller can print them without a test.
constexpr size_t N = ZVFORMAT_BUFFER_SIZE;

// The index when it names a waypoint with results, else -1.
int Acceptable(int index, bool wpvirtual) {
  if (index < 0) return -1;
  // wpvirtual picks the validity test, and so whether the reserved waypoints count.
  if (wpvirtual ? !ValidResWayPoint(index) : !ValidWayPoint(index)) return -1;
  if (index >= static_cast<int>(WayPointCalc.size())) return -1;
  return index;
}

// Unlocks on every return path. Copying is barred because a second destructor would unlock twice.
struct TaskGuard {
  TaskGuard() { LockTaskData(); }
  ~TaskGuard() { UnlockTaskData(); }
  TaskGuard(const TaskGuard&) = delete;
  TaskGuard& operator=(const TaskGuard&) = delete;
};

}  // namespace

void MapWindow::ZVFormatDist(int index, bool wpvirtual, char* value, char* unit) {
  TaskGuard guard;
  CopyTruncateString(unit, N, Units::GetDistanceName());
  const int i = Acceptable(index, wpvirtual);
  if (i < 0) {
    CopyTruncateString(value, N, "---");
    return;
  }
  double v = WayPointCalc[i].Distance * DISTANCEMODIFY;
  // Gives a distance next to nothing the plain 0 of the first format.
  if (v < 0.001) v = 0;
  // Category 1 shows 3.217 up to 10 and 12.3 above; the others have one decimal, and past 99 there
  // is none.
  if (v > 99 || v == 0)
    snprintf(value, N, "%.0f", v);
  else if (AircraftCategory == 1)
    snprintf(value, N, v > 10 ? "%.1f" : "%.3f", v);
  else
    snprintf(value, N, "%.1f", v);
}

void MapWindow::ZVFormatBrgDiff(int index, bool wpvirtual, char* value, char* unit) {
  TaskGuard guard;
  CopyTruncateString(unit, N, "");
  const int i = Acceptable(index, wpvirtual);
  if (i < 0) {
    CopyTruncateString(value, N, "---");
    return;
  }
  // One turn of correction is enough for two bearings of 0 to 360: 10 - 350 = -340 becomes 20.
  double d = WayPointCalc[i].Bearing - DrawInfo.TrackBearing;
  if (d < -180)
    d += 360;
  else if (d > 180)
    d -= 360;
  const char* deg = MsgToken(2179);
  // The side is told by the place of the token, after the number for right and before it for left.
  // Its form changes beyond 30 degrees, and within 2 degrees both tokens stand without a number.
  if (d > 30)
    snprintf(value, N, "%2.0f%s%s", d, deg, MsgToken(2183));
  else if (d > 2)
    snprintf(value, N, "%2.0f%s%s", d, deg, MsgToken(2185));
  else if (d < -30)
    snprintf(value, N, "%s%2.0f%s", MsgToken(2182), -d, deg);
  else if (d < -2)
    snprintf(value, N, "%s%2.0f%s", MsgToken(2184), -d, deg);
  else
    snprintf(value, N, "%s%s", MsgToken(2182), MsgToken(2183));
}

void MapWindow::ZVFormatGR(int index, bool wpvirtual, char* value, char* unit) {
  TaskGuard guard;
  CopyTruncateString(unit, N, "");
  // Written first, so a refused index and a ratio outside 1 to 200 both keep the dashes.
  CopyTruncateString(value, N, "---");
  const int i = Acceptable(index, wpvirtual);
  if (i < 0) return;
  const double gr = WayPointCalc[i].GR;
  // One decimal below 100, as 45.3, and none from there, as 120.
  if (gr >= 1 && gr < 200) snprintf(value, N, gr >= 100 ? "%.0lf" : "%.1lf", gr);
}

void MapWindow::ZVFormatAltDiff(int index, bool wpvirtual, char* value, char* unit) {
  TaskGuard guard;
  CopyTruncateString(value, N, "---");
  CopyTruncateString(unit, N, Units::GetAltitudeName());
  const int i = Acceptable(index, wpvirtual);
  if (i < 0) return;
  const int slot = AltArrivMode >= 0 && AltArrivMode < 4 ? AltArrivMode : 0;
  const double v = WayPointCalc[i].AltArriv[slot] * ALTITUDEMODIFY;
  // Both sides carry the unit factor, so the limit is the same height in any unit; at or below it
  // the dashes stay.
  if (v > -3000 * ALTITUDEMODIFY) {
    // Avoids a signed zero such as +0 or -0.
    if (v > -1 && v < 1)
      snprintf(value, N, "0");
    else
      snprintf(value, N, "%+.0f", v);
  }
}
