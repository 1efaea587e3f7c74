// The data of the airspace, traffic and target pages.
#include "draw/PageData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

#include "calc/GlidePolar.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/ZVTraffic.h"
#include "lib/UTF8.h"
#include "lib/math/Atmosphere.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/airspace/AirspaceManager.h"
#include "navdb/airspace/NearestAirspaces.h"

namespace {

bool Circling() { return MapWindow::mode.Is(MapWindow::Mode::MODE_CIRCLING); }

// One turn is added or taken off, so the result is right for inputs from -540 to 540. A bearing of
// 10 less a track of 350 is -340, which becomes 20.
double Limit180(double d) {
  if (d < -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

}  // namespace

bool airspace_distance_sorter(const CAirspace* a, const CAirspace* b) {
  return a->LastCalculatedHDistance() < b->LastCalculatedHDistance();
}

// Names compare by byte value, so capitals sort before small letters. Equal names fall back on
// distance, as ties do in the sorters below, because std::sort promises no order for equal
// elements.
bool airspace_name_sorter(const CAirspace* a, const CAirspace* b) {
  const int c = strcmp(a->Name(), b->Name());
  if (c != 0) return c < 0;
  return airspace_distance_sorter(a, b);
}

bool airspace_type_sorter(const CAirspace* a, const CAirspace* b) {
  if (a->Type() != b->Type()) return a->Type() < b->Type();
  return airspace_distance_sorter(a, b);
}

bool airspace_bearing_sorter(const CAirspace* a, const CAirspace* b) {
  if (a->LastCalculatedBearing() != b->LastCalculatedBearing())
    return a->LastCalculatedBearing() < b->LastCalculatedBearing();
  return airspace_distance_sorter(a, b);
}

// Orders by the angle off the last track, left and right alike: with a track of 350, bearings of
// 10 and 330 both give 20, and the nearer airspace comes first.
bool airspace_bearing_diff_sorter(const CAirspace* a, const CAirspace* b) {
  const double t = CAirspace::LastTrackBearing();
  const double da = std::fabs(Limit180(a->LastCalculatedBearing() - t));
  const double db = std::fabs(Limit180(b->LastCalculatedBearing() - t));
  if (da != db) return da < db;
  return airspace_distance_sorter(a, b);
}

// Disabled airspaces come before enabled ones, each group by distance.
bool airspace_enabled_sorter(const CAirspace* a, const CAirspace* b) {
  if (a->Enabled() != b->Enabled()) return !a->Enabled();
  return airspace_distance_sorter(a, b);
}

bool ValidAirspace(int k) { return k >= 0 && k < MAXNEARAIRSPACES && ZVAirspaces[k].Valid; }

// The static step carries the refresh from call to call, so the work is spread over three calls.
// Without a fix, outside simulation, it returns before touching step, and the cycle resumes where
// it stopped.
bool DoAirspaces(NMEA_INFO* Basic, DERIVED_INFO*) {
  static int step = 0;
  if (Basic->NAVWarning && RUN_MODE != RUN_SIM) return true;
  CAirspaceManager& manager = CAirspaceManager::Instance();
  if (step == 0) {
    manager.SelectAirspacesForPage24(Basic->Latitude, Basic->Longitude, 100000.0);
    step = 1;
    return false;
  }
  if (step == 1) {
    manager.CalculateDistancesForPage24();
    step = 2;
    return false;
  }

  // Held through the sort and the copy, since the sorters and the loop below read the manager's
  // own airspace objects through pointers. The deque copies only the pointers.
  ScopeLock guard(manager.MutexRef());
  std::deque<CAirspace*> list(manager.GetAirspacesForPage24().begin(), manager.GetAirspacesForPage24().end());
  // Sorting by distance and cutting to 50 comes before the page's own order. Sorted by name first,
  // the cut would keep the first 50 names instead of the 50 nearest.
  std::sort(list.begin(), list.end(), airspace_distance_sorter);
  if (list.size() > 50) list.resize(50);
  // Modes without a case keep the distance order made above.
  switch (SortedMode[PAGE_NEAREST_AIRSPACES]) {
    case 0: std::sort(list.begin(), list.end(), airspace_name_sorter); break;
    case 1: std::sort(list.begin(), list.end(), airspace_type_sorter); break;
    case 3:
      // While circling the track keeps turning, so the plain bearing is used instead of the angle
      // off the track.
      std::sort(list.begin(), list.end(), Circling() ? airspace_bearing_sorter : airspace_bearing_diff_sorter);
      break;
    case 4: std::sort(list.begin(), list.end(), airspace_enabled_sorter); break;
    default: break;
  }

  ZVNumAirspaces = 0;
  for (const CAirspace* a : list) {
    ZVAirspace_Nearest_Item item;
    CopyTruncateStringUTF8(item.Name, sizeof(item.Name), a->Name(), 30);
    CopyTruncateString(item.Type, CAirspaceManager::GetAirspaceTypeShortText(a->Type()));
    // A negative distance is stored as 0, although the sort above used the raw value.
    item.Distance = std::max(0, a->LastCalculatedHDistance());
    item.Bearing = a->LastCalculatedBearing();
    item.Enabled = a->Enabled();
    item.Selected = a->Selected();
    item.Flyzone = a->Flyzone();
    item.WarningLevel = a->WarningLevel();
    item.WarningAckLevel = a->WarningAckLevel();
    item.Pointer = const_cast<CAirspace*>(a);
    item.Valid = true;
    // Relies on MAXNEARAIRSPACES being at least 50, the length the list was cut to.
    ZVAirspaces[ZVNumAirspaces++] = item;
  }
  // Clears the slots left from a longer earlier list, so ValidAirspace rejects them and no old
  // pointer stays behind.
  for (int i = ZVNumAirspaces; i < MAXNEARAIRSPACES; ++i) {
    ZVAirspaces[i].Valid = false;
    ZVAirspaces[i].Pointer = nullptr;
  }
  step = 0;
  return true;
}

// A pending DoInit request only empties the tables and returns; the records are filled by a later
// call. Two clocks gate that refresh: the static lastRunTime and the shared LastDoTraffic, which
// other code can set to 0 to skip the five-second wait.
bool DoTraffic(NMEA_INFO* Basic, DERIVED_INFO*) {
  static double lastRunTime = 0;
  if (DoInit[MDI_DOTRAFFIC]) {
    for (FLARM_TRAFFIC& t : ZVTraffic) t = FLARM_TRAFFIC{};
    ZVNumTraffic = 0;
    std::fill(std::begin(ZVSortedTraffic), std::end(ZVSortedTraffic), -1);
    DoInit[MDI_DOTRAFFIC] = false;
    lastRunTime = 0;
    return true;
  }
  const double t = Basic->Time;
  // When GPS time jumps back, as in a new replay, the wait restarts from the new time. Otherwise
  // nothing would refresh until the old time was reached again.
  if (t < lastRunTime) lastRunTime = t;
  if (t < lastRunTime + 5 && LastDoTraffic > 0) return false;
  if (LastDoTraffic > t) LastDoTraffic = t;
  // Still applies after a reset has put lastRunTime to 0: a refresh at 100 followed by a reset
  // holds the next one until 102.
  if (t < LastDoTraffic + 2) return false;
  LastDoTraffic = lastRunTime = t;

  std::copy(Basic->FLARM_Traffic, Basic->FLARM_Traffic + FLARM_MAX_TRAFFIC, ZVTraffic);
  ZVNumTraffic = 0;
  for (int k = 0; k < FLARM_MAX_TRAFFIC; ++k) {
    FLARM_TRAFFIC& s = ZVTraffic[k];
    // An ID of 0 or less marks a free slot. Used slots may lie anywhere in the table, so the loops
    // test each one instead of stopping at ZVNumTraffic.
    if (s.ID <= 0) continue;
    ++ZVNumTraffic;
    DistanceBearing(Basic->Latitude, Basic->Longitude, s.Latitude, s.Longitude, &s.Distance, &s.Bearing);
  }
  if (ZVNumTraffic == 0 || MapSpaceMode == PAGE_RADAR) return true;

  std::fill(std::begin(ZVSortedTraffic), std::end(ZVSortedTraffic), -1);
  // Sort keys, kept in step with ZVSortedTraffic. A key is valid only where the index beside it is
  // not -1.
  double values[ZVTRAFFIC_SIZE];
  for (int k = 0; k < FLARM_MAX_TRAFFIC; ++k) {
    const FLARM_TRAFFIC& s = ZVTraffic[k];
    if (s.ID <= 0) continue;
    double v;
    // The smallest key comes first, so fix time, climb and altitude are negated to put the largest
    // on top. Altitudes of 500 and 900 give -500 and -900, and 900 leads.
    switch (SortedMode[PAGE_TRAFFIC]) {
      case 0: v = -s.Time_Fix; break;
      case 2: v = Circling() ? s.Bearing : std::fabs(Limit180(s.Bearing - Basic->TrackBearing)); break;
      case 3: v = -s.Average30s; break;
      case 4: v = -s.Altitude; break;
      default: v = s.Distance; break;
    }
    if (std::isnan(v)) v = HUGE_VAL;  // a slot of no number goes last
    for (int j = 0; j < FLARM_MAX_TRAFFIC; ++j) {
      // Insertion sort: passes over entries whose key is less than or equal to v, so equal keys
      // keep slot order. The index is tested first because the key of a free place is unset.
      if (ZVSortedTraffic[j] >= 0 && !(v < values[j])) continue;
      // Runs from the end down so that each entry is moved before its place is overwritten.
      for (int m = FLARM_MAX_TRAFFIC - 1; m > j; --m) {
        ZVSortedTraffic[m] = ZVSortedTraffic[m - 1];
        values[m] = values[m - 1];
      }
      ZVSortedTraffic[j] = k;
      values[j] = v;
      break;
    }
  }
  return true;
}

bool DoTarget(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (ZVTargetIndex < 0 || ZVTargetIndex >= FLARM_MAX_TRAFFIC) return false;
  std::copy(Basic->FLARM_Traffic, Basic->FLARM_Traffic + FLARM_MAX_TRAFFIC, ZVTraffic);
  FLARM_TRAFFIC& t = ZVTraffic[ZVTargetIndex];
  if (t.ID <= 0) return false;

  double d = 0, b = 0;
  DistanceBearing(Basic->Latitude, Basic->Longitude, t.Latitude, t.Longitude, &d, &b);
  t.Distance = d;
  t.Bearing = b;

  // Adds the wind vector to the target's ground vector and takes the length as its airspeed. At a
  // speed of 1 or less the track is no guide, so EIAS is 0.
  if (t.Speed > 1) {
    const double x = Calculated->WindSpeed * fastcosine(Calculated->WindBearing) + t.Speed * fastcosine(t.TrackBearing);
    const double y = Calculated->WindSpeed * fastsine(Calculated->WindBearing) + t.Speed * fastsine(t.TrackBearing);
    const double squares = 100 * (x * x + y * y);
    // Integer part, held within what an integer square root takes.
    const double whole = std::isfinite(squares) ? std::floor(std::min(squares, 4e18)) : 0;
    // The factor of 100 under the root makes this tenths, cut and not rounded: 12.34 without wind
    // gives 15227, a root of 123.39, and so 12.3.
    const double tas = std::floor(std::sqrt(whole)) / 10;
    const double ratio = AirDensityRatio(t.Altitude);
    t.EIAS = ratio > 0 ? tas / ratio : 0;
  } else {
    t.EIAS = 0;
  }
  // Height left over the target on arrival: own altitude, less the height the glide over d needs,
  // less the target's altitude. 1000 - 300 - 500 leaves 200.
  t.AltArriv = Calculated->NavAltitude -
               GlidePolar::MacCreadyAltitude(MACCREADY, d, b, Calculated->WindSpeed, Calculated->WindBearing, nullptr,
                                             nullptr, true, nullptr, 1000000, 1) -
               t.Altitude;
  const double diff = Calculated->NavAltitude - t.Altitude;
  // Glide ratio from here to the target, negative when it is higher; 999 stands for level flight,
  // where the division has no result. 5000 away and 500 lower gives 10.
  t.GR = diff == 0 ? 999 : d / diff;
  return true;
}
