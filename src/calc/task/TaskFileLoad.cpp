// Reading the task file.
#include "calc/task/TaskFile.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "calc/TimeGates.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "calc/task/TaskFileFields.h"
#include "calc/task/TaskLinks.h"
#include "core/Globals.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "lib/FileReplace.h"
#include "navdb/waypoints/WaypointStore.h"

using namespace taskfile;

// The order of the steps matters. Options come first, because ApplyTaskPointKinds depends on the
// task type and may replace the start and finish settings. Waypoints come before the task and
// start points, which find them by name in mWayPointLoaded. The old task is cleared before the
// file is read, so a false result does not bring it back, and the steps from RefreshTask on are
// then skipped.
bool CTaskFileHelper::Load(const char* szFileName) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  StartupStore(". LoadTask : <%s>%s", szFileName ? szFileName : "", "\r\n");
  ClearTask();
  mWayPointLoaded.clear();
  mFinishIndex = 0;
  // The member starts out as zeros, so -1 has to be written here to tell a point without a known
  // kind from one with a kind code.
  for (int& k : mKindRead) k = -1;
  for (bool& e : mExitRead) e = false;
  mSlotOf.clear();
  mClosedUp = false;

  char demo[MAX_PATH];
  const char* path = szFileName ? szFileName : "";
  // The demo task takes the place of the named file, yet LastTaskFileName below still receives the
  // name the caller gave.
  if (CalcTakeFullResetAsked() && LocalPath(demo, "_Tasks", "DEMO.zvt")) path = demo;

  std::string text;
  bool opened = false;
  if (!ReadWholeFile(path, &text, &opened)) return false;
  if (opened) {
    // A zero byte would end the text early for the parser, which takes a C string, while the
    // string's own size still counts what follows it.
    if (std::memchr(text.data(), '\0', text.size()) != nullptr || !ValidateUTF8(text.c_str())) {
      StartupStore(".. error : Invalid file encoding\r\n");
      return false;
    }
    XMLResults results{};
    const XMLNode root = XMLNode::parseString(text.c_str(), "zv-task", &results);
    // A text without a zv-task element is accepted and leaves the cleared task; any other parse
    // error that yields no root fails the load.
    if (root.isEmpty() && results.error != eXMLErrorTagNotFound) return false;
    if (!root.isEmpty()) {
      // Checked before the first setting is taken over, so a file cut short changes no option.
      if (!XmlRootClosed(text, "zv-task")) return false;
      if (!LoadOptions(root)) return false;
      const XMLNode taskpoints = root.getChildNode("taskpoints");
      // The names of the first and last task points go along because LoadWayPoint may treat those
      // two waypoints as airfields.
      LoadWayPointList(root.getChildNode("waypoints"), getFirstTaskWayPointName(taskpoints),
                       getLastTaskWayPointName(taskpoints));
      if (!LoadTaskPointList(taskpoints)) return false;
      ApplyTaskPointKinds();
      if (!LoadStartPointList(root.getChildNode("startpoints"))) return false;
      // LoadStartPointList closes up its indices, so a list with any point in it fills slot 0, and
      // testing that slot is enough.
      EnableMultipleStartPoints = ValidStartPoint(0);
    }
  }
  RefreshTask();
  TaskModified = false;
  TargetModified = false;
  CopyTruncateString(LastTaskFileName, szFileName ? szFileName : "");
  // Either list may have set the flag; the pilot is told once for both.
  if (mClosedUp) DoStatusMessage("Task points renumbered from the file");
  return true;
}

// The type stands on the root element, the details in its options child. Race switches on
// AATEnabled as well and differs from AAT by PGOptimizeRoute. With an unknown type both flags stay
// as they are and no details of a kind are read, but gates, auto-advance and rules still are.
bool CTaskFileHelper::LoadOptions(const XMLNode& node) {
  const XMLNode options = node.getChildNode("options");
  if (options.isEmpty()) return true;
  const char* type = node.getAttribute("type");
  if (Is(type, "AAT")) {
    AATEnabled = true;
    PGOptimizeRoute = false;
    LoadOptionAAT(options);
  } else if (Is(type, "Race")) {
    AATEnabled = true;
    PGOptimizeRoute = true;
    LoadOptionRace(options);
  } else if (Is(type, "Default")) {
    AATEnabled = false;
    PGOptimizeRoute = false;
    LoadOptionDefault(options);
  }
  // Gates saved with another kind of task; without them the setting stays.
  const XMLNode gate = options.getChildNode("time-gate");
  // A race has already read its gates in LoadOptionRace, where a missing element has a meaning of
  // its own.
  if (!Is(type, "Race") && !gate.isEmpty()) LoadTimeGate(gate);
  // The position in the keyword table is the value of the setting, so the order of the names must
  // not change: "Arm" gives 2. An unknown word gives -1 and keeps the setting.
  const int advance = Keyword(options.getAttribute("auto-advance"), kAdvanceNames);
  if (advance >= 0) AutoAdvance = advance;
  LoadRules(options.getChildNode("rules"));
  return true;
}

// Anything absent, unknown or malformed leaves its setting alone, since the readers write only on
// success.
void CTaskFileHelper::LoadOptionDefault(const XMLNode& node) {
  const XMLNode start = node.getChildNode("start");
  if (!start.isEmpty()) {
    const int kind = Keyword(start.getAttribute("type"), kStartFinishNames);
    if (kind >= 0) StartLine = kind;
    ReadLength(start, "radius", &StartRadius);
    // The two have opposite senses: "true" in the file clears PGStartOut, any other text sets it,
    // and a missing attribute keeps it.
    if (const char* exit = start.getAttribute("Exit")) PGStartOut = !Is(exit, "true");
  }
  const XMLNode finish = node.getChildNode("finish");
  if (!finish.isEmpty()) {
    const int kind = Keyword(finish.getAttribute("type"), kStartFinishNames);
    if (kind >= 0) FinishLine = kind;
    ReadLength(finish, "radius", &FinishRadius);
  }
  const XMLNode sector = node.getChildNode("sector");
  if (!sector.isEmpty()) {
    // This table has an order of its own: "line" is 3 here but 1 for a start or finish.
    const int kind = Keyword(sector.getAttribute("type"), kSectorNames);
    if (kind >= 0) SectorType = kind;
    ReadLength(sector, "radius", &SectorRadius);
  }
}

void CTaskFileHelper::LoadOptionAAT(const XMLNode& node) { ReadLength(node, "length", &AATTaskLength); }

void CTaskFileHelper::LoadOptionRace(const XMLNode& node) {
  // Older files carry no length here: the setting then stays.
  ReadLength(node, "length", &AATTaskLength);
  const XMLNode gate = node.getChildNode("time-gate");
  if (gate.isEmpty()) {
    // Without this a race with no gates would keep the number set before the load.
    PGNumberOfGates = 0;
    return;
  }
  LoadTimeGate(gate);
}

void CTaskFileHelper::LoadTimeGate(const XMLNode& node) {
  int n;
  // Numbers out of range are pulled to the nearest limit instead of refused: 25 gates become 20,
  // an interval of 0 becomes 1. Text that is no number keeps the setting.
  if (ReadInt(node, "number", &n)) PGNumberOfGates = std::clamp(n, 0, kMaxGates);
  if (const char* open = node.getAttribute("open-time")) StrToTime(open, &PGOpenTimeH, &PGOpenTimeM);
  if (const char* close = node.getAttribute("close-time")) StrToTime(close, &PGCloseTimeH, &PGCloseTimeM);
  if (ReadInt(node, "interval-time", &n)) PGGateIntervalTime = std::clamp(n, kMinInterval, kMaxInterval);
  // Comes last, when the number, the times and the interval are all in place.
  InitActiveGate();
}

void CTaskFileHelper::LoadRules(const XMLNode& node) {
  if (node.isEmpty()) return;
  const XMLNode finish = node.getChildNode("finish");
  if (!finish.isEmpty()) {
    if (const char* fai = finish.getAttribute("fai-height")) EnableFAIFinishHeight = Is(fai, "true");
    // The limits are stored without conversion, in the units of the settings (this one in mm).
    // ReadUnsigned accepts only text that starts with a digit, so "-5" leaves the old limit.
    ReadUnsigned(finish, "min-height", &FinishMinHeight);
  }
  const XMLNode start = node.getChildNode("start");
  if (!start.isEmpty()) {
    ReadUnsigned(start, "max-height", &StartMaxHeight);
    ReadUnsigned(start, "max-height-margin", &StartMaxHeightMargin);
    ReadUnsigned(start, "max-speed", &StartMaxSpeed);
    ReadUnsigned(start, "max-speed-margin", &StartMaxSpeedMargin);
    const char* ref = start.getAttribute("height-ref");
    if (Is(ref, "AGL")) StartHeightRef = 0;
    if (Is(ref, "ASL")) StartHeightRef = 1;
  }
}

void CTaskFileHelper::LoadWayPointList(const XMLNode& node, const char* firstWPname, const char* lastWPname) {
  if (node.isEmpty()) return;
  const int n = node.nChildNode("point");
  // The result is ignored on purpose of the lookup later: a bad waypoint is passed over, and the
  // load fails only if a task or start point asks for its name.
  for (int i = 0; i < n; ++i) LoadWayPoint(node.getChildNode("point", i), firstWPname, lastWPname);
}

bool CTaskFileHelper::LoadWayPoint(const XMLNode& node, const char* firstWPname, const char* lastWPname) {
  const char* name = node.getAttribute("name");
  WAYPOINT wp;
  // Optional fields that the file lacks stay zero, and the text fields start out empty for
  // SetWaypointText and FreeWaypointTexts.
  std::memset(&wp, 0, sizeof wp);
  if (name == nullptr || *name == '\0' || !ReadLatitude(node, "latitude", &wp.Latitude) ||
      !ReadLongitude(node, "longitude", &wp.Longitude)) {
    StartupStore("... Failed task LoadWaypoint <%s>, not loaded.\n", name ? name : "");
    return false;
  }
  CopyTruncateString(wp.Name, name);
  ReadDouble(node, "altitude", &wp.Altitude);
  ReadInt(node, "flags", &wp.Flags);
  if (const char* code = node.getAttribute("code")) CopyTruncateString(wp.Code, code);
  if (const char* freq = node.getAttribute("freq")) CopyTruncateString(wp.Freq, freq);
  if (const char* country = node.getAttribute("country")) CopyTruncateString(wp.Country, country);
  int v;
  // Limited before the narrowing to short: 40000 becomes 32767 instead of wrapping round to a
  // negative number.
  if (ReadInt(node, "format", &v)) wp.Format = static_cast<short>(std::clamp(v, -32768, 32767));
  if (ReadInt(node, "runwayLen", &v)) wp.RunwayLen = v;
  if (ReadInt(node, "runwayDir", &v)) wp.RunwayDir = v;
  if (ReadInt(node, "style", &v)) wp.Style = static_cast<short>(std::clamp(v, -32768, 32767));
  const char* comment = node.getAttribute("comment");
  if (comment != nullptr && !SetWaypointText(wp.Comment, comment)) {
    StartupStore("... Failed task LoadWaypoint <%s>, not loaded.\n", name);
    return false;
  }

  // Only for general aviation aircraft, and only for the waypoints named by the first or last task
  // point. Either name may be null, hence the tests before each comparison.
  const bool airfield = AircraftCategory == umGAaircraft &&
                        ((firstWPname && std::strcmp(name, firstWPname) == 0) ||
                         (lastWPname && std::strcmp(name, lastWPname) == 0));
  const int index = FindOrAddWaypoint(&wp, airfield);
  // The local record's texts are released whether or not an index was found, so this stands before
  // the test.
  FreeWaypointTexts(wp);
  if (index < 0) {
    StartupStore("... Failed task LoadWaypoint <%s>, not loaded.\n", name);
    return false;
  }
  // The key is the name exactly as the file has it, not the shortened copy in wp.Name, because the
  // points are looked up by their own unshortened attribute.
  mWayPointLoaded[name] = static_cast<unsigned>(index);
  return true;
}

namespace {

// The slot of each index of a list, in the order of the indices: a list
// that does not start at 0 or has gaps is closed up, so that no point lies
// hidden behind an empty slot. False when an index is outside 0..limit-1;
// *compacted tells whether a point moved.
bool ListSlots(const XMLNode& node, int limit, std::map<int, int>* slots, bool* compacted) {
  // Works in two passes: the first collects and checks the indices, the second numbers them.
  // Indices 5, 0 and 2 in the file get the slots 2, 0 and 1, and *compacted becomes true. A
  // repeated index has one entry and so one slot, where the later point is written over the
  // earlier.
  slots->clear();
  *compacted = false;
  const int n = node.nChildNode("point");
  for (int i = 0; i < n; ++i) {
    int idx;
    if (!ReadInt(node.getChildNode("point", i), "idx", &idx) || idx < 0 || idx >= limit) return false;
    (*slots)[idx] = 0;
  }
  int slot = 0;
  // The map runs in ascending order of its keys, so the order of the points in the file does not
  // matter.
  for (auto& [idx, s] : *slots) {
    if (idx != slot) *compacted = true;
    s = slot++;
  }
  return true;
}

}  // namespace

bool CTaskFileHelper::LoadTaskPointList(const XMLNode& node) {
  if (node.isEmpty()) return true;
  bool compacted;
  // Fills mSlotOf, which LoadTaskPoint needs, so the whole list is checked before the first point
  // is stored.
  if (!ListSlots(node, MAXTASKPOINTS, &mSlotOf, &compacted)) return false;
  if (compacted) {
    StartupStore("... LoadTask: task point indices with gaps, points closed up\n");
    mClosedUp = true;
  }
  const int n = node.nChildNode("point");
  for (int i = 0; i < n; ++i) {
    // One refused point fails the whole load, unlike a refused waypoint.
    if (!LoadTaskPoint(node.getChildNode("point", i))) return false;
  }
  return true;
}

bool CTaskFileHelper::LoadTaskPoint(const XMLNode& node) {
  int idx;
  const char* name = node.getAttribute("name");
  if (!ReadInt(node, "idx", &idx) || idx < 0 || idx >= MAXTASKPOINTS || name == nullptr) return false;
  const auto found = mWayPointLoaded.find(name);
  if (found == mWayPointLoaded.end()) return false;
  if (found->second >= WayPointList.size()) {
    StartupStore("... LoadTaskPoint invalid, ignored\n");
    return false;
  }
  const auto slot = mSlotOf.find(idx);
  // From here on idx is the slot, no longer the number in the file; Task, mKindRead, mExitRead and
  // mFinishIndex all go by the slot.
  if (slot != mSlotOf.end()) idx = slot->second;
  TASK_POINT& point = Task[idx];
  point.Index = static_cast<int>(found->second);
  // Keeps the highest slot seen, since the finish need not be the last point in the file.
  if (static_cast<unsigned>(idx) > mFinishIndex) mFinishIndex = static_cast<unsigned>(idx);

  const char* type = node.getAttribute("type");
  // The kind is only noted here, because whether a point is the finish is known only after the
  // whole list. Each kind fills the radius field that ApplyTaskPointKinds reads for it; an unknown
  // type leaves -1 and is passed over there.
  if (Is(type, "circle")) {
    mKindRead[idx] = TSK_CIRCLE;
    ReadLength(node, "radius", &point.AATCircleRadius);
    ReadExit(node, idx);
  } else if (Is(type, "sector")) {
    mKindRead[idx] = TSK_SECTOR;
    ReadLength(node, "radius", &point.AATSectorRadius);
    ReadDouble(node, "start-radial", &point.AATStartRadial);
    ReadDouble(node, "end-radial", &point.AATFinishRadial);
  } else if (Is(type, "line")) {
    mKindRead[idx] = TSK_LINE;
    ReadLength(node, "radius", &point.AATCircleRadius);
  } else if (Is(type, "DAe")) {
    mKindRead[idx] = TSK_DAE;
  } else if (Is(type, "cone")) {
    mKindRead[idx] = TSK_CONE;
    ReadDouble(node, "base", &point.PGConeBase);
    ReadLength(node, "radius", &point.PGConeBaseRadius);
    ReadDouble(node, "slope", &point.PGConeSlope);
    // No Exit is read for a cone, so its direction is set here.
    point.OutCircle = false;
  } else if (Is(type, "ess_circle")) {
    mKindRead[idx] = TSK_ESS_CIRCLE;
    ReadLength(node, "radius", &point.AATCircleRadius);
    ReadExit(node, idx);
  }

  if (Is(node.getAttribute("lock"), "true")) point.AATTargetLocked = true;
  const bool hasLat = node.getAttribute("target-lat") != nullptr, hasLon = node.getAttribute("target-lon") != nullptr;
  if (hasLat || hasLon) {
    // A target off the globe refuses the point, as a waypoint's position does.
    double lat, lon;
    // Both coordinates or neither: one alone refuses the point. They are read into locals, so the
    // point gets a target only when both are good.
    if (!(hasLat && ReadLatitude(node, "target-lat", &lat)) || !(hasLon && ReadLongitude(node, "target-lon", &lon)))
      return false;
    point.AATTargetLat = lat;
    point.AATTargetLon = lon;
  }
  ReadDouble(node, "offset-radius", &point.AATTargetOffsetRadius);
  ReadDouble(node, "offset-radial", &point.AATTargetOffsetRadial);
  return true;
}

void CTaskFileHelper::ReadExit(const XMLNode& node, int idx) {
  // Files of older versions wrote the direction only with the optimiser on:
  // without it the point keeps its direction and the start its setting.
  const char* exit = node.getAttribute("Exit");
  // Noted apart from the value, so that ApplyTaskPointKinds changes PGStartOut only for a
  // direction the file really gave.
  mExitRead[idx] = exit != nullptr;
  if (exit != nullptr) Task[idx].OutCircle = Is(exit, "true");
}

void CTaskFileHelper::ApplyTaskPointKinds() {
  // A plain task keeps the start and finish settings that LoadOptionDefault read from the options.
  if (!AATEnabled && !DoOptimizeRoute()) return;
  const int finish = static_cast<int>(mFinishIndex);
  // Turns a kind code into the setting's number and picks the radius that belongs to it. Any other
  // code returns false and leaves both settings untouched.
  auto startOrFinish = [](int code, const TASK_POINT& point, int* kind, double* radius) {
    switch (code) {
      case TSK_SECTOR:
        *kind = 2;
        *radius = point.AATSectorRadius;
        return true;
      case TSK_LINE:
        *kind = 1;
        *radius = point.AATCircleRadius;
        return true;
      case TSK_CIRCLE:
        *kind = 0;
        *radius = point.AATCircleRadius;
        return true;
      default: return false;
    }
  };
  // A task of one point has its finish index at 0; that point is the start and must not set the
  // finish too.
  if (finish > 0 && ValidTaskPoint(finish)) startOrFinish(mKindRead[finish], Task[finish], &FinishLine, &FinishRadius);
  // The call stores the start kind and radius as it is evaluated; the tests after it decide only
  // about the direction, so it must stand before them.
  if (ValidTaskPoint(0) && startOrFinish(mKindRead[0], Task[0], &StartLine, &StartRadius) &&
      mKindRead[0] == TSK_CIRCLE && mExitRead[0]) {
    // Opposite senses again, in keeping with LoadOptionDefault: Exit "true" makes OutCircle true
    // and PGStartOut false.
    PGStartOut = !Task[0].OutCircle;
  }
  // Strictly between start and finish: with the finish in slot 4, slots 1 to 3.
  for (int k = 1; k < finish; ++k) {
    // Only the area kinds go into AATType; a turnpoint line or keyhole has
    // no area and keeps the kind the cleared task gave it.
    switch (mKindRead[k]) {
      case TSK_CIRCLE: Task[k].AATType = 0; break;
      case TSK_SECTOR: Task[k].AATType = 1; break;
      case TSK_CONE: Task[k].AATType = 2; break;
      case TSK_ESS_CIRCLE: Task[k].AATType = 3; break;
      default: break;
    }
  }
}

bool CTaskFileHelper::LoadStartPointList(const XMLNode& node) {
  if (node.isEmpty()) return true;
  bool compacted;
  // Replaces the slots of the task points in mSlotOf, so the task point list must be finished by
  // now.
  if (!ListSlots(node, MAXSTARTPOINTS, &mSlotOf, &compacted)) return false;
  if (compacted) {
    StartupStore("... LoadTask: start point indices with gaps, points closed up\n");
    mClosedUp = true;
  }
  const int n = node.nChildNode("point");
  for (int i = 0; i < n; ++i) {
    if (!LoadStartPoint(node.getChildNode("point", i))) return false;
  }
  return true;
}

bool CTaskFileHelper::LoadStartPoint(const XMLNode& node) {
  int idx;
  const char* name = node.getAttribute("name");
  if (!ReadInt(node, "idx", &idx) || idx < 0 || idx >= MAXSTARTPOINTS || name == nullptr) return false;
  // Alternative starts share the waypoint map with the task points, so their waypoints must be in
  // the file's list as well.
  const auto found = mWayPointLoaded.find(name);
  if (found == mWayPointLoaded.end()) return false;
  if (found->second >= WayPointList.size()) {
    StartupStore("... LoadStartPoint invalid, ignored\n");
    return false;
  }
  const auto slot = mSlotOf.find(idx);
  // As for task points, the number in the file gives way to the closed-up slot: starts 3 and 7 go
  // into slots 0 and 1.
  if (slot != mSlotOf.end()) idx = slot->second;
  StartPoints[idx].Index = static_cast<int>(found->second);
  StartPoints[idx].Active = true;
  return true;
}
