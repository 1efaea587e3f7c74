/*
 * Loads a task from a CUP file into the global task. The loader walks the file once, first
 * gathering the waypoints by name, then filling the Task array from the task line, then applying
 * the options and observation zones of the lines after it. That order matters: a zone is matched
 * to a point by its index, and whether it is a start, turn or finish depends on how many points
 * the task already holds. Zone updates write straight to the shared start, finish and task point
 * settings, so the loader holds the task lock throughout.
 */
#include "calc/task/CupTask.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <map>
#include <string>
#include <vector>

#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskFile.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "lib/TextFile.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

// A length R1 or R2 could not be read.
constexpr double kNoLength = -9999;

// Counts the unbroken run of valid points from index 0; the first invalid one ends it. The zone
// code recognises the finish by index + 1 == count, so the task must be complete before a zone is
// applied.
int TaskCount() {
  int n = 0;
  while (n < MAXTASKPOINTS && ValidTaskPoint(n)) ++n;
  return n;
}

// Bearing from task point from to task point to (both valid).
double BearingBetween(int from, int to) {
  const WAYPOINT& a = WayPointList[Task[from].Index];
  const WAYPOINT& b = WayPointList[Task[to].Index];
  double bearing = 0;
  DistanceBearing(a.Latitude, a.Longitude, b.Latitude, b.Longitude, nullptr, &bearing);
  return bearing;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Zone lines and their keys are written in any case ("OBSZONE=", "obszone=").
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const size_t n = std::strlen(prefix);
  return text.size() >= n && strncasecmp(text.c_str(), prefix, n) == 0;
}

// A task-line name as the waypoint map keys it: 30 characters at most,
// cleaned as the waypoint reader cleans a name.
std::string TaskLineName(const std::string& field, bool quoted) {
  char name[31];
  CopyTruncateString(name, sizeof name, field.c_str(), 30);
  CleanCupName(name, quoted);
  return name;
}

// Text that reads as infinity or NaN becomes 0, so angles and styles taken from the file are
// finite.
double ReadNumber(const std::string& text) {
  const double v = StrToDouble(text.c_str());
  return std::isfinite(v) ? v : 0;
}

// The text is used as the format, and its %s takes the line break. A message therefore needs
// exactly one %s and no other conversion.
void LogLine(const char* text) { StartupStore(text, "\r\n"); }

}  // namespace

// ---------------------------------------------------------------------------

bool CupObsZoneUpdater::HaveRadius() const { return std::isfinite(mR1) && mR1 >= 0; }

// Index 0 is tested first, so the point of a one-point task is treated as the start. Without a
// usable radius the shape changes but the old radius stays.
void CupObsZoneUpdater::UpdateCylinder() {
  const int count = TaskCount();
  if (mIdx == 0) {
    StartLine = 0;
    if (HaveRadius()) StartRadius = mR1;
  } else if (static_cast<int>(mIdx) + 1 == count) {
    FinishLine = 0;
    if (HaveRadius()) FinishRadius = mR1;
  } else {
    Task[mIdx].AATType = 0;
    if (HaveRadius()) Task[mIdx].AATCircleRadius = mR1;
  }
}

void CupObsZoneUpdater::UpdateStartSector() {
  StartLine = 2;
  if (HaveRadius()) StartRadius = mR1;
}

void CupObsZoneUpdater::UpdateFinishSector() {
  FinishLine = 2;
  if (HaveRadius()) FinishRadius = mR1;
}

// The sector is centred opposite mA12 and reaches mA1 to either side. With mA12 = 0 and mA1 = 45
// the sums are -225 and -135, which AngleLimit360 turns into the radials 135 and 225.
void CupObsZoneUpdater::UpdateTurnpointSector() {
  TASK_POINT& point = Task[mIdx];
  point.AATType = 1;
  if (HaveRadius()) point.AATSectorRadius = mR1;
  point.AATStartRadial = AngleLimit360(mA12 - 180 - mA1);
  point.AATFinishRadial = AngleLimit360(mA12 - 180 + mA1);
}

// Any index other than 0 is written to the finish. UpdateTask keeps this right by turning a line
// at an intermediate point into a sector before it dispatches.
void CupObsZoneUpdater::UpdateSymLine() {
  // Only the start and the finish have lines.
  if (mIdx == 0) {
    StartLine = 1;
    if (HaveRadius()) StartRadius = mR1;
  } else {
    FinishLine = 1;
    if (HaveRadius()) FinishRadius = mR1;
  }
}

// The line styles differ only in direction, and no direction is stored for a line here, so they
// share one update.
void CupObsZoneUpdater::UpdateFixedLine() { UpdateSymLine(); }
void CupObsZoneUpdater::UpdateToNextLine() { UpdateSymLine(); }
void CupObsZoneUpdater::UpdateToPrevLine() { UpdateSymLine(); }
void CupObsZoneUpdater::UpdateToStartLine() { UpdateSymLine(); }

// Uses mA12 as the file gave it, whereas the other sector styles replace it with a computed
// bearing first.
void CupObsZoneUpdater::UpdateFixedSector() {
  const int count = TaskCount();
  if (mIdx == 0) {
    UpdateStartSector();
  } else if (static_cast<int>(mIdx) + 1 == count) {
    UpdateFinishSector();
  } else {
    UpdateTurnpointSector();
  }
}

void CupObsZoneUpdater::UpdateSymSector() {
  const int count = TaskCount();
  const int i = static_cast<int>(mIdx);
  if (i == 0) {
    // A task of one point has no leg to take a bearing from, so mA12 is left alone.
    if (count > 1) mA12 = BearingBetween(0, 1);
    UpdateStartSector();
  } else if (i + 1 == count) {
    mA12 = BearingBetween(i, i - 1);
    UpdateFinishSector();
  } else {
    // The sector faces away from both legs, on the bisector the task's
    // refresh gives the turn: the legs' bearings at this point (on a long
    // leg the bearing at its far end differs by a degree or more).
    RefreshTaskWaypoint(i);
    RefreshTaskWaypoint(i + 1);
    // The half turn added here cancels the one UpdateTurnpointSector subtracts, leaving the sector
    // centred on the bisector. A bisector of 90 gives mA12 = 270, and with mA1 = 45 the radials
    // are 45 and 135.
    mA12 = AngleLimit360(Task[i].Bisector + 180);
    UpdateTurnpointSector();
  }
}

void CupObsZoneUpdater::UpdateToNextSector() {
  const int count = TaskCount();
  const int i = static_cast<int>(mIdx);
  // The last point has no next point, so its zone settings stay as they were, radius included.
  if (i + 1 >= count) return;
  mA12 = BearingBetween(i, i + 1);
  if (i == 0) {
    UpdateStartSector();
  } else {
    UpdateTurnpointSector();
  }
}

void CupObsZoneUpdater::UpdateToPrevSector() {
  const int count = TaskCount();
  const int i = static_cast<int>(mIdx);
  // The start has no previous point, so nothing is changed for it.
  if (i == 0) return;
  mA12 = BearingBetween(i, i - 1);
  if (i + 1 == count) {
    UpdateFinishSector();
  } else {
    UpdateTurnpointSector();
  }
}

void CupObsZoneUpdater::UpdateToStartSector() {
  const int count = TaskCount();
  const int i = static_cast<int>(mIdx);
  // The start has no bearing to itself; the zone is skipped.
  if (i == 0) return;
  mA12 = BearingBetween(i, 0);
  if (i + 1 == count) {
    UpdateFinishSector();
  } else {
    UpdateTurnpointSector();
  }
}

// Applies the zone once its fields are read. An index beyond the task is ignored, and the full
// circle is tested before style and line, so a half-angle of exactly 180 gives a cylinder whatever
// those say.
void CupObsZoneUpdater::UpdateTask() {
  const int count = TaskCount();
  const int i = static_cast<int>(mIdx);
  if (i >= count) return;
  if (mA1 == 180) {
    UpdateCylinder();
    return;
  }
  const bool turnpoint = i > 0 && i + 1 < count;
  if (mLine && turnpoint) {
    LogLine("..Cup Task : LINE Turnpoint is only supported for Start or Finish%s");
    switch (mType) {
      case 0: LogLine("..Cup Task : \"Fixed\" LINE Turnpoint is not supported%s"); break;
      case 1: LogLine("..Cup Task : \"Symmetrical\" LINE Turnpoint is not supported%s"); break;
      case 2: LogLine("..Cup Task : \"To next point\" LINE Turnpoint is not supported%s"); break;
      case 3: LogLine("..Cup Task : \"To previous point\" LINE Turnpoint is not supported%s"); break;
      case 4: LogLine("..Cup Task : \"To start point\" LINE Turnpoint is not supported%s"); break;
      default: break;
    }
    // The turnpoint's line becomes a sector of 90 degrees to each side, a half circle, and the
    // switch below then takes the sector branch of its style.
    mLine = false;
    mA1 = 90;
  }
  switch (mType) {
    case 0: mLine ? UpdateFixedLine() : UpdateFixedSector(); break;
    case 1: mLine ? UpdateSymLine() : UpdateSymSector(); break;
    case 2: mLine ? UpdateToNextLine() : UpdateToNextSector(); break;
    case 3: mLine ? UpdateToPrevLine() : UpdateToPrevSector(); break;
    case 4: mLine ? UpdateToStartLine() : UpdateToStartSector(); break;
    default: break;
  }
}

// ---------------------------------------------------------------------------

namespace {

// The waypoints of the file by name; the records' texts are freed with it.
class CupWaypoints {
public:
  CupWaypoints() = default;
  // The records own their texts, so a copied map would free the same texts twice.
  CupWaypoints(const CupWaypoints&) = delete;
  CupWaypoints& operator=(const CupWaypoints&) = delete;
  ~CupWaypoints() {
    for (auto& entry : records_) FreeWaypointTexts(entry.second);
  }
  // Takes over the record's texts and zeroes the caller's copy, so that they have one owner. When
  // a name occurs twice the later record wins and the earlier one's texts are freed.
  void Put(WAYPOINT& wp) {
    // Copied before a nameless waypoint is given its position name, since the lookup key must stay
    // the empty name.
    const std::string key = wp.Name;
    // The task line finds a nameless waypoint under its empty name; as a
    // task point it needs a name to be saved and found again.
    if (wp.Name[0] == '\0') PositionName(wp.Name, sizeof wp.Name, wp.Latitude, wp.Longitude);
    auto it = records_.find(key);
    if (it != records_.end()) {
      FreeWaypointTexts(it->second);
      it->second = wp;
    } else {
      records_.emplace(key, wp);
    }
    std::memset(&wp, 0, sizeof wp);
  }
  // The pointer stays good while further records are added, because map nodes do not move;
  // replacing a record of the same name changes what it points to.
  WAYPOINT* Find(const std::string& name) {
    auto it = records_.find(name);
    return it == records_.end() ? nullptr : &it->second;
  }

private:
  std::map<std::string, WAYPOINT> records_;
};

// Reads the task line into the task (up to 50 points).
void ReadTaskLine(const std::string& line, CupWaypoints& waypoints) {
  std::vector<std::string> fields;
  std::vector<size_t> starts;
  SplitCupLine(line.c_str(), &fields, &starts);
  int taken = 0;
  bool overflow = false;
  // Appends a waypoint to the task. The count advances only on success, so a failed one leaves no
  // gap that would end the task early in TaskCount.
  auto take = [&](WAYPOINT* wp, bool airfield) {
    if (taken >= MAXTASKPOINTS) {
      overflow = true;
      return false;
    }
    const int index = FindOrAddWaypoint(wp, airfield);
    if (index < 0) return false;
    Task[taken++].Index = index;
    return true;
  };

  if (AircraftCategory == umGAaircraft) {
    // The take-off and the landing place stay: both are airfields.
    bool haveFirst = false;
    WAYPOINT* held = nullptr;
    for (size_t i = 1; i < fields.size(); ++i) {
      WAYPOINT* wp = waypoints.Find(TaskLineName(fields[i], CupFieldQuoted(line, starts, static_cast<int>(i))));
      if (wp == nullptr) continue;
      if (!haveFirst) {
        haveFirst = take(wp, true);
        continue;
      }
      // Which name is the last is known only after the loop, so one waypoint is held back. For A B
      // C D, A goes in as an airfield, B and C when their successors arrive, and D after the loop
      // as an airfield.
      if (held != nullptr) take(held, false);
      held = wp;
    }
    if (held != nullptr && !overflow) take(held, true);
    return;
  }

  // The first name is the take-off, the last the landing place: neither
  // is flown.
  bool takeoffDone = false;
  bool lastIsTaskPoint = false;
  for (size_t i = 1; i < fields.size(); ++i) {
    WAYPOINT* wp = waypoints.Find(TaskLineName(fields[i], CupFieldQuoted(line, starts, static_cast<int>(i))));
    lastIsTaskPoint = false;
    if (!takeoffDone) {
      if (wp == nullptr) {
        // A take-off that is not known still counts as the take-off.
        if (i == 1) takeoffDone = true;
        continue;
      }
      // The take-off is added to the waypoint list but not to the task. If that fails, the next
      // known name is tried as the take-off.
      takeoffDone = FindOrAddWaypoint(wp, false) >= 0;
      continue;
    }
    if (wp == nullptr) continue;
    lastIsTaskPoint = take(wp, false);
  }
  // Only a final name that was found and added is removed: T A B L first gives A B L, then A B. If
  // the last name is unknown, the point before it is a real turn and stays.
  if (lastIsTaskPoint && !overflow && taken > 0) {
    // The landing place leaves the task; the pilot is asked nothing here.
    ResetTaskWaypoint(taken - 1);
  }
}

void ReadOptions(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (!StartsWith(field, "NoStart=")) continue;
    PGNumberOfGates = 1;
    StrToTime(field.c_str() + 8, &PGOpenTimeH, &PGOpenTimeM);
  }
}

void ReadObsZone(const std::vector<std::string>& fields) {
  const char* number = fields[0].c_str() + 8;
  char* end = nullptr;
  const long idx = std::strtol(number, &end, 10);
  // Rejects a zone without digits after the equals sign, or with an index outside 0 to 19.
  if (end == number || idx < 0 || idx > 19) return;
  CupObsZoneUpdater zone;
  zone.mIdx = static_cast<size_t>(idx);
  for (size_t i = 1; i < fields.size(); ++i) {
    const std::string& f = fields[i];
    if (StartsWithNoCase(f, "Style=")) {
      // A style no zone has (any figure the file may hold) applies none.
      const double style = ReadNumber(f.substr(6));
      // The range is checked before the cast, as converting an out-of-range double to int is
      // undefined. A fraction is cut off, and -1 matches no case in UpdateTask.
      zone.mType = style >= 0 && style < 5 ? static_cast<int>(style) : -1;
    } else if (StartsWithNoCase(f, "R1=")) {
      zone.mR1 = ReadLength(f.c_str() + 3);
    } else if (StartsWithNoCase(f, "A1=")) {
      // The equals sign is part of the prefix, so "A12=" is not mistaken for "A1=" and the order
      // of these tests is free.
      zone.mA1 = ReadNumber(f.substr(3));
    } else if (StartsWithNoCase(f, "R2=")) {
      zone.mR2 = ReadLength(f.c_str() + 3);
    } else if (StartsWithNoCase(f, "A2=")) {
      zone.mA2 = ReadNumber(f.substr(3));
    } else if (StartsWithNoCase(f, "A12=")) {
      zone.mA12 = ReadNumber(f.substr(4));
    } else if (StartsWithNoCase(f, "Line=")) {
      zone.mLine = ReadNumber(f.substr(5)) == 1;
    }
  }
  if (zone.mR1 == kNoLength) zone.mR1 = -1;  // leaves the radius as it was
  zone.UpdateTask();
}

}  // namespace

// Clears the task before opening the file, so a file that cannot be opened leaves an empty task
// and returns false. Otherwise the result tells whether a first task point was set.
bool LoadCupTask(const char* szFileName) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  ClearTask();
  ZZIP_FILE* file = szFileName ? openzip(szFileName, "rt") : nullptr;
  if (file == nullptr) return false;

  enum class Section { BeforeWaypoints, Waypoints, TaskLine, Rest };
  Section section = Section::BeforeWaypoints;
  CupColumns columns;
  CupWaypoints waypoints;
  charset cs = charset::unknown;
  std::string line;
  std::vector<std::string> fields;
  std::vector<size_t> starts;
  while (ReadLongLine(file, line, cs)) {
    switch (section) {
      case Section::BeforeWaypoints:
        if (MayBeCupHeader(line.c_str()) && ParseCupHeader(line.c_str(), &columns)) section = Section::Waypoints;
        break;
      case Section::Waypoints: {
        if (StartsWith(line, "-----Related Tasks-----")) {
          section = Section::TaskLine;
          break;
        }
        // A repeated header is read as a header again, not stored as a waypoint.
        if (MayBeCupHeader(line.c_str()) && ParseCupHeader(line.c_str(), &columns)) break;
        WAYPOINT wp;
        // Zeroed so that freeing the texts after a failed parse meets null pointers, not stack
        // garbage.
        std::memset(&wp, 0, sizeof wp);
        if (ParseCUPWayPointString(line.c_str(), &wp, columns)) {
          waypoints.Put(wp);
        } else {
          FreeWaypointTexts(wp);
        }
        break;
      }
      case Section::TaskLine:
        ReadTaskLine(line, waypoints);
        // Just the line directly after the marker is read as a task; this section is never entered
        // again, so further task lines are passed over.
        section = Section::Rest;
        break;
      case Section::Rest:
        SplitCupLine(line.c_str(), &fields, &starts);
        if (fields.empty()) break;
        if (fields[0] == "Options") {
          ReadOptions(fields);
        } else if (StartsWithNoCase(fields[0], "ObsZone=")) {
          ReadObsZone(fields);
        }
        break;
    }
  }
  ZipClose(file);
  return ValidTaskPoint(0);
}
