/*
 * Keeps a fixed table of recorded thermals and turns it into a sorted list for display.
 * InsertThermalHistory fills a slot of the live table; DoThermalHistory copies that table, works
 * out distance, bearing and arrival height on the copy, and publishes the order as indices into
 * it. After a reset through DoInit, the first DoThermalHistory call only clears the copy and the
 * list. The selected thermal is an atomic slot index, so it can be read and set without the lock.
 */
#include "calc/ThermalHistory.h"

#include <cmath>
#include <cstdio>

#include "calc/DisplayLink.h"
#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointQueries.h"

THERMAL_HISTORY ThermalHistory[MAX_THERMAL_HISTORY + 1];
THERMAL_HISTORY CopyThermalHistory[MAX_THERMAL_HISTORY + 1];
int ZVSortedThermals[MAX_THERMAL_HISTORY + 1];

namespace {

constexpr double kNearRange = 15000;  // m

std::atomic<int> ThermalMultitarget{-1};
double lastRunTime = 0;
bool builtOnce = false;

// Call with CritSec_FlightData held. The oldest slot matters only once every slot is valid; of
// equal times the lower index wins.
int FreeOrOldestSlot() {
  int oldest = 0;
  for (int i = 0; i < MAX_THERMAL_HISTORY; ++i) {
    if (!ThermalHistory[i].Valid) return i;
    if (ThermalHistory[i].Time < ThermalHistory[oldest].Time) oldest = i;
  }
  return oldest;
}

// Smaller keys come first, so time, lift and arrival are negated to put the newest, strongest or
// highest on top. In mode 2, a bearing of 350 on a track of 10 gives 340, folded to -20, so the
// key is 20 degrees off track.
double SortKey(const THERMAL_HISTORY& th, short mode, bool mapCircling, double track) {
  switch (mode) {
    case 0: return -th.Time;
    case 2: return mapCircling ? th.Bearing : std::fabs(AngleLimit180(th.Bearing - track));
    case 3: return -th.Lift;
    case 4: return -th.Arrival;
    default: return th.Distance;
  }
}

}  // namespace

void InitThermalHistory() {
  ScopeLock lock(CritSec_FlightData);
  // Clearing Valid is enough to free a slot, since the other fields are read only for valid
  // entries.
  for (int i = 0; i < MAX_THERMAL_HISTORY; ++i) ThermalHistory[i].Valid = false;
  ThermalMultitarget = -1;
}

void ResetThermalHistoryTimer() {
  lastRunTime = 0;
  builtOnce = false;
  DoInit[MDI_DOTHERMALHISTORY] = true;
}

void InsertThermalHistory(double ThTime, double ThLat, double ThLon, double ThBase, double ThTop, double ThAvg) {
  THERMAL_HISTORY th;
  th.Valid = true;
  char hhmm[16];
  Units::TimeToTextSimple(hhmm, TimeLocal(static_cast<int>(ThTime)));
  // Two letters, at most seven characters and the terminator fill the 10 bytes of Name exactly.
  std::snprintf(th.Name, sizeof(th.Name), "th%.7s", hhmm);
  th.Time = ThTime;
  th.Latitude = ThLat;
  th.Longitude = ThLon;
  th.HBase = ThBase;
  th.HTop = ThTop;
  th.Lift = ThAvg;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    const int i = FindNearestFarVisibleWayPoint(ThLon, ThLat, kNearRange, 0);
    if (i > 0) CopyTruncateString(th.Near, sizeof(th.Near), WayPointList[i].Name);
  }

  int slot;
  {
    // The draw thread copies the history under this lock.
    ScopeLock lock(CritSec_FlightData);
    // The choice and the write stay under one lock, so the slot cannot be taken by another writer
    // in between.
    slot = FreeOrOldestSlot();
    ThermalHistory[slot] = th;
  }
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (WayPointList.size() > static_cast<size_t>(RESWP_LASTTHERMAL)) {
      WAYPOINT& wp = WayPointList[RESWP_LASTTHERMAL];
      CopyTruncateString(wp.Name, sizeof(wp.Name), th.Name);
      wp.Latitude = ThLat;
      wp.Longitude = ThLon;
      wp.Altitude = ThBase;
      if (wp.Comment != nullptr)
        CopyTruncateString(wp.Comment, COMMENT_SIZE, th.Near[0] != '\0' ? th.Near : MsgToken(1320));
    }
  }
  // Set last, when the slot already holds the new thermal.
  ThermalMultitarget = slot;
}

bool DoThermalHistory(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  if (DoInit[MDI_DOTHERMALHISTORY]) {
    for (THERMAL_HISTORY& th : CopyThermalHistory) th = THERMAL_HISTORY{};
    ZVNumThermals = 0;
    for (int& i : ZVSortedThermals) i = -1;
    DoInit[MDI_DOTHERMALHISTORY] = false;
    return false;
  }

  // Every 5 s, or at the next call once a page asked for it (LastDoThermalH
  // 0), but never twice within 2 s.
  const double T = Basic->Time;
  // When time jumps back, the timer follows; otherwise the difference would stay negative and
  // block timed rebuilds until the old time was reached again.
  if (T < lastRunTime) lastRunTime = T;
  if (T - lastRunTime < 5 && LastDoThermalH > 0) return false;
  if (LastDoThermalH > T) LastDoThermalH = T;
  // A refused request is not lost, because LastDoThermalH stays 0: after a build at 100, a request
  // at 101 is served by the call at 102.
  if (builtOnce && T - lastRunTime < 2) return false;
  LastDoThermalH = lastRunTime = T;
  builtOnce = true;

  // While circling the list stays the one the pilot was looking at.
  if (!Calculated->Circling) {
    ScopeLock lock(CritSec_FlightData);
    for (int i = 0; i <= MAX_THERMAL_HISTORY; ++i) CopyThermalHistory[i] = ThermalHistory[i];
  }

  const short mode = CalcDisplayThermalSortMode();
  const bool mapCircling = CalcDisplayMapCircling();
  int sorted[MAX_THERMAL_SORTED];
  double keys[MAX_THERMAL_SORTED];
  int count = 0;
  int valid = 0;
  for (int i = 0; i < MAX_THERMAL_HISTORY; ++i) {
    THERMAL_HISTORY& th = CopyThermalHistory[i];
    if (!th.Valid) continue;
    ++valid;
    DistanceBearing(Basic->Latitude, Basic->Longitude, th.Latitude, th.Longitude, &th.Distance, &th.Bearing);
    const double height = Calculated->NavAltitude + Calculated->EnergyHeight;
    const double needed = GlidePolar::MacCreadyAltitude(MACCREADY, th.Distance, th.Bearing, Calculated->WindSpeed,
                                                        Calculated->WindBearing, nullptr, nullptr, true, nullptr,
                                                        height - th.HBase, 1.0);
    // With a height of 1500, 400 needed for the glide and a base of 800, the arrival is 300.
    th.Arrival = height - needed - th.HBase;

    const double key = SortKey(th, mode, mapCircling, Basic->TrackBearing);
    // Insertion sort into a bounded list; the <= keeps thermals with equal keys in slot order.
    int at = 0;
    while (at < count && keys[at] <= key) ++at;
    if (at >= MAX_THERMAL_SORTED) continue;
    // In a full list the shift starts at the last place, so the entry with the largest key drops
    // out.
    const int last = count < MAX_THERMAL_SORTED ? count : MAX_THERMAL_SORTED - 1;
    for (int k = last; k > at; --k) {
      sorted[k] = sorted[k - 1];
      keys[k] = keys[k - 1];
    }
    sorted[at] = i;
    keys[at] = key;
    if (count < MAX_THERMAL_SORTED) ++count;
  }
  for (int k = 0; k <= MAX_THERMAL_HISTORY; ++k) ZVSortedThermals[k] = k < count ? sorted[k] : -1;
  // Counts all valid thermals, so it can exceed the number of sorted entries: 80 valid ones still
  // give 50 indices.
  ZVNumThermals = valid;
  return true;
}

bool IsThermalMultitarget(int idx) { return idx >= 0 && idx <= MAX_THERMAL_HISTORY && idx == ThermalMultitarget; }

void SetThermalMultitarget(int idx) {
  if (idx >= 0 && idx < MAX_THERMAL_HISTORY) ThermalMultitarget = idx;
}

int GetThermalMultitarget() {
  // Read once, so the value tested is the value returned even if another thread changes the
  // selection.
  const int idx = ThermalMultitarget;
  return idx >= 0 && idx < MAX_THERMAL_HISTORY ? idx : -1;
}
