#include "calc/task/TaskFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/TimeGates.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "calc/task/TaskLinks.h"
#include "core/DataPath.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "lib/FileReplace.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/XMLNode.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr const char* kAdvanceNames[] = {"Manual", "Auto", "Arm", "ArmStart", "ArmTPs"};
constexpr const char* kStartFinishNames[] = {"circle", "line", "sector"};
constexpr const char* kSectorNames[] = {"circle", "sector", "DAe", "line"};
// Gates and interval as the time-gate dialog holds them.
constexpr int kMaxGates = 20;
constexpr int kMinInterval = 1, kMaxInterval = 480;

// --- building ---

// Adds an attribute whose value is a new text; the node owns both.
bool AddAttribute(XMLNode& node, const char* name, char* value) {
  char* n = value != nullptr ? stringDup(name) : nullptr;
  if (n == nullptr || node.AddAttribute(n, value) == nullptr) {
    std::free(n);
    std::free(value);
    return false;
  }
  return true;
}

bool AddText(XMLNode& node, const char* name, const char* text) { return AddAttribute(node, name, stringDup(text)); }
bool AddDouble(XMLNode& node, const char* name, double v) { return AddAttribute(node, name, AllocFormat("%f", v)); }
bool AddInt(XMLNode& node, const char* name, int v) { return AddAttribute(node, name, AllocFormat("%d", v)); }
bool AddUnsigned(XMLNode& node, const char* name, unsigned v) { return AddAttribute(node, name, AllocFormat("%u", v)); }
bool AddBool(XMLNode& node, const char* name, bool v) { return AddText(node, name, v ? "true" : "false"); }

XMLNode AddChild(XMLNode& node, const char* name) {
  char* n = stringDup(name);
  if (n == nullptr) return XMLNode();
  XMLNode child = node.AddChild(n, 0);
  if (child.isEmpty()) std::free(n);
  return child;
}

// --- reading ---

const char* Text(const XMLNode& node, const char* name) {
  return node.isEmpty() ? nullptr : node.getAttribute(name);
}

bool ParseDouble(const char* text, double* v) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const double d = std::strtod(text, &end);
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  if (end == text || end == nullptr || *end != '\0' || !std::isfinite(d)) return false;
  *v = d;
  return true;
}

bool ReadDouble(const XMLNode& node, const char* name, double* v) { return ParseDouble(Text(node, name), v); }

// A radius or length: finite and not negative, else the setting stays.
bool ReadLength(const XMLNode& node, const char* name, double* v) {
  double d;
  if (!ReadDouble(node, name, &d) || d < 0) return false;
  *v = d;
  return true;
}

bool ReadLatitude(const XMLNode& node, const char* name, double* v) {
  double d;
  if (!ReadDouble(node, name, &d) || d < -90 || d > 90) return false;
  *v = d;
  return true;
}

bool ReadLongitude(const XMLNode& node, const char* name, double* v) {
  double d;
  if (!ReadDouble(node, name, &d) || d < -180 || d > 180) return false;
  *v = d;
  return true;
}

bool ReadInt(const XMLNode& node, const char* name, int* v) {
  const char* text = Text(node, name);
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  const long l = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || errno == ERANGE || l < INT_MIN || l > INT_MAX) return false;
  *v = static_cast<int>(l);
  return true;
}

bool ReadUnsigned(const XMLNode& node, const char* name, unsigned* v) {
  const char* text = Text(node, name);
  if (text == nullptr || *text < '0' || *text > '9') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long l = std::strtoul(text, &end, 10);
  if (*end != '\0' || errno == ERANGE || l > UINT_MAX) return false;
  *v = static_cast<unsigned>(l);
  return true;
}

bool Is(const char* text, const char* value) { return text != nullptr && std::strcmp(text, value) == 0; }

// The index of text among names, -1 when it is none of them.
template <size_t N>
int Keyword(const char* text, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i) {
    if (Is(text, names[i])) return static_cast<int>(i);
  }
  return -1;
}

// A name of at most 30 characters, as the records hold.
bool RecordName(const char* name) { return name != nullptr && LengthUTF8(name) <= 30; }

}  // namespace

bool XmlRootClosed(const std::string& text, const char* root) {
  // The XML utility closes what a file leaves open: a file cut short must
  // still end with the root's end tag.
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string end = std::string("</") + root;
  const size_t at = lower.rfind(end);
  if (at == std::string::npos) return false;
  size_t i = at + end.size();
  while (i < lower.size() && std::isspace(static_cast<unsigned char>(lower[i]))) ++i;
  return i < lower.size() && lower[i] == '>';
}

namespace {

const char* TaskKindName() {
  if (!AATEnabled) return "Default";
  return PGOptimizeRoute ? "Race" : "AAT";
}

}  // namespace

char* AllocFormat(const char* fmt, ...) {
  size_t size = 50;
  for (;;) {
    char* text = static_cast<char*>(std::malloc(size));
    if (text == nullptr) return nullptr;
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(text, size, fmt, args);
    va_end(args);
    if (n < 0) {
      std::free(text);
      return nullptr;
    }
    if (static_cast<size_t>(n) < size) return text;
    std::free(text);
    size = static_cast<size_t>(n) + 1;
  }
}

void RenameIfVirtual(unsigned index) {
  if (index >= static_cast<unsigned>(NUMRESWP) || index >= WayPointList.size()) return;
  WAYPOINT& wp = WayPointList[index];
  if (LengthUTF8(wp.Name) <= 25) {
    char name[sizeof wp.Name + 4];
    std::snprintf(name, sizeof name, "TSK_%s", wp.Name);
    CopyTruncateString(wp.Name, sizeof wp.Name, name, 30);
  }
  const WAYPOINT& takeoff = WayPointList[RESWP_TAKEOFF];
  if (wp.Latitude == RESWP_INVALIDNUMBER && wp.Longitude == RESWP_INVALIDNUMBER &&
      takeoff.Latitude != RESWP_INVALIDNUMBER) {
    wp.Latitude = takeoff.Latitude;
    wp.Longitude = takeoff.Longitude;
    wp.Altitude = takeoff.Altitude;
  }
}

void PositionName(char* name, size_t size, double latitude, double longitude) {
  // Thousandths of a minute, as a SeeYou file writes positions.
  auto split = [](double v, int* deg, double* min) {
    const long milli = std::lround(std::fabs(v) * 60000.0);
    *deg = static_cast<int>(milli / 60000);
    *min = static_cast<double>(milli % 60000) / 1000.0;
  };
  int latDeg, lonDeg;
  double latMin, lonMin;
  split(latitude, &latDeg, &latMin);
  split(longitude, &lonDeg, &lonMin);
  std::snprintf(name, size, "%02d%06.3f%c %03d%06.3f%c", latDeg, latMin, latitude < 0 ? 'S' : 'N', lonDeg, lonMin,
                longitude < 0 ? 'W' : 'E');
}

namespace {

// The name a waypoint is written under: its own, or for a waypoint without
// one its position, so that the loader finds the task point again.
std::string SavedName(const WAYPOINT& wp) {
  if (wp.Name[0] != '\0') return wp.Name;
  char name[sizeof wp.Name];
  PositionName(name, sizeof name, wp.Latitude, wp.Longitude);
  return name;
}

}  // namespace

const std::string& CTaskFileHelper::NameOf(unsigned index) {
  const auto known = mSavedNames.find(index);
  if (known != mSavedNames.end()) return known->second;
  // Two waypoints of one name (a route's points, a waypoint file's) would
  // both load as the last of them: the later one is written as "name (2)".
  const std::string base = SavedName(WayPointList[index]);
  std::string name = base;
  for (int k = 2; mNamesUsed.count(name) != 0; ++k) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, " (%d)", k);
    char cut[sizeof(WAYPOINT::Name)];
    CopyTruncateString(cut, sizeof cut, base.c_str(), 30 - std::strlen(suffix));
    name = std::string(cut) + suffix;
  }
  mNamesUsed.insert(name);
  return mSavedNames.emplace(index, name).first->second;
}

const char* getFirstTaskWayPointName(const XMLNode& node) {
  if (node.isEmpty() || node.nChildNode("point") < 1) return nullptr;
  const XMLNode first = node.getChildNode("point", 0);
  int idx;
  if (!ReadInt(first, "idx", &idx) || idx != 0) return nullptr;
  const char* name = first.getAttribute("name");
  return RecordName(name) ? name : nullptr;
}

const char* getLastTaskWayPointName(const XMLNode& node) {
  if (node.isEmpty()) return nullptr;
  const int n = node.nChildNode("point");
  if (n < 2) return nullptr;
  const XMLNode last = node.getChildNode("point", n - 1);
  int idx;
  if (!ReadInt(last, "idx", &idx) || idx + 1 != n) return nullptr;
  const char* name = last.getAttribute("name");
  return RecordName(name) ? name : nullptr;
}

// ---------------------------------------------------------------------------
// Saving.

bool CTaskFileHelper::Save(const char* szFileName) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  StartupStore(". SaveTask : saving <%s>%s", szFileName, "\r\n");
  if (WayPointList.empty() || szFileName == nullptr) return false;
  mWayPointToSave.clear();
  mSavedNames.clear();
  mNamesUsed.clear();

  XMLNode root(nullptr, stringDup("zv-task"), 0);
  XMLNode options = AddChild(root, "options");
  if (options.isEmpty() || !SaveOption(options)) return false;
  XMLNode taskpoints = AddChild(root, "taskpoints");
  if (taskpoints.isEmpty() || !SaveTaskPointList(taskpoints)) return false;
  if (EnableMultipleStartPoints && ValidStartPoint(0)) {
    XMLNode startpoints = AddChild(root, "startpoints");
    if (startpoints.isEmpty() || !SaveStartPointList(startpoints)) return false;
  }
  XMLNode waypoints = AddChild(root, "waypoints");
  if (waypoints.isEmpty() || !SaveWayPointList(waypoints)) return false;

  char* tree = root.createXMLString(1);
  if (tree == nullptr) return false;
  std::string text(kDeclaration);
  text += tree;
  std::free(tree);
  return WriteFileReplacing(szFileName, text.data(), text.size());
}

bool CTaskFileHelper::SaveOption(XMLNode& node) {
  if (AutoAdvance >= 0 && AutoAdvance <= 4 && !AddText(node, "auto-advance", kAdvanceNames[AutoAdvance])) return false;
  XMLNode root = node.getParentNode();
  if (!AddText(root, "type", TaskKindName())) return false;
  bool ok;
  if (!AATEnabled) {
    ok = SaveOptionDefault(node);
  } else if (!PGOptimizeRoute) {
    ok = SaveOptionAAT(node);
  } else {
    ok = SaveOptionRace(node);
  }
  if (!ok) return false;
  // A paraglider's start gates apply with any kind of task, so they go with
  // it ("Race" writes them itself).
  const bool race = AATEnabled && PGOptimizeRoute;
  if (!race && PGNumberOfGates > 0) {
    XMLNode gate = AddChild(node, "time-gate");
    if (gate.isEmpty() || !SaveTimeGate(gate)) return false;
  }
  XMLNode rules = AddChild(node, "rules");
  return !rules.isEmpty() && SaveTaskRule(rules);
}

bool CTaskFileHelper::SaveOptionDefault(XMLNode& node) {
  XMLNode start = AddChild(node, "start");
  if (start.isEmpty() || StartLine < 0 || StartLine > 2 || !AddText(start, "type", kStartFinishNames[StartLine]) ||
      !AddDouble(start, "radius", StartRadius))
    return false;
  // A paraglider's start circle is flown by leaving or by entering it, with
  // fixed sectors too; written as a start point's "Exit" is.
  if (StartLine == 0 && !AddBool(start, "Exit", !PGStartOut)) return false;
  XMLNode finish = AddChild(node, "finish");
  if (finish.isEmpty() || FinishLine < 0 || FinishLine > 2 ||
      !AddText(finish, "type", kStartFinishNames[FinishLine]) || !AddDouble(finish, "Radius", FinishRadius))
    return false;
  XMLNode sector = AddChild(node, "sector");
  if (sector.isEmpty() || SectorType < 0 || SectorType > 3 || !AddText(sector, "type", kSectorNames[SectorType]))
    return false;
  return SectorType == 2 || AddDouble(sector, "Radius", SectorRadius);
}

bool CTaskFileHelper::SaveOptionAAT(XMLNode& node) { return AddDouble(node, "length", AATTaskLength); }

bool CTaskFileHelper::SaveOptionRace(XMLNode& node) {
  // The kind follows the optimiser switch, not the aircraft: a glider's
  // assigned-area task is a "Race" with factory settings and keeps its time.
  if (!AddDouble(node, "length", AATTaskLength)) return false;
  if (PGNumberOfGates <= 0) return true;
  XMLNode gate = AddChild(node, "time-gate");
  return !gate.isEmpty() && SaveTimeGate(gate);
}

bool CTaskFileHelper::SaveTimeGate(XMLNode& node) {
  return AddInt(node, "number", PGNumberOfGates) &&
         AddAttribute(node, "open-time", AllocFormat("%02d:%02d", PGOpenTimeH, PGOpenTimeM)) &&
         AddAttribute(node, "close-time", AllocFormat("%02d:%02d", PGCloseTimeH, PGCloseTimeM)) &&
         AddInt(node, "interval-time", PGGateIntervalTime);
}

bool CTaskFileHelper::SaveTaskRule(XMLNode& node) {
  XMLNode finish = AddChild(node, "finish");
  if (finish.isEmpty() || !AddBool(finish, "fai-height", EnableFAIFinishHeight) ||
      !AddUnsigned(finish, "min-height", FinishMinHeight))
    return false;
  XMLNode start = AddChild(node, "start");
  return !start.isEmpty() && AddUnsigned(start, "max-height", StartMaxHeight) &&
         AddUnsigned(start, "max-height-margin", StartMaxHeightMargin) &&
         AddUnsigned(start, "max-speed", StartMaxSpeed) && AddUnsigned(start, "max-speed-margin", StartMaxSpeedMargin) &&
         AddText(start, "height-ref", StartHeightRef == 1 ? "ASL" : "AGL");
}

bool CTaskFileHelper::SaveTaskPointList(XMLNode& node) {
  for (unsigned i = 0; i < static_cast<unsigned>(MAXTASKPOINTS) && ValidTaskPoint(static_cast<int>(i)); ++i) {
    RenameIfVirtual(static_cast<unsigned>(Task[i].Index));
    mWayPointToSave.insert(static_cast<unsigned>(Task[i].Index));
    if (!SaveTaskPoint(node, i, Task[i])) return false;
  }
  return true;
}

bool CTaskFileHelper::SaveTaskPoint(XMLNode& node, unsigned index, const TASK_POINT& point) {
  XMLNode p = AddChild(node, "point");
  if (p.isEmpty() || !AddUnsigned(p, "idx", index) ||
      !AddText(p, "name", NameOf(static_cast<unsigned>(point.Index)).c_str()))
    return false;
  const bool optimizer = DoOptimizeRoute();
  if (!AATEnabled && !optimizer) return true;

  int code;
  double radius;
  GetTaskSectorParameter(static_cast<int>(index), &code, &radius);
  // The direction is written with every circle: the start's is read back
  // whenever areas are on, with the optimiser or without it.
  const bool exit = index == 0 ? !PGStartOut : point.OutCircle;
  switch (code) {
    case TSK_CIRCLE:
      if (!AddText(p, "type", "circle") || !AddDouble(p, "radius", radius) || !AddBool(p, "Exit", exit))
        return false;
      break;
    case TSK_SECTOR:
      if (!AddText(p, "type", "sector") || !AddDouble(p, "radius", radius) ||
          !AddDouble(p, "start-radial", point.AATStartRadial) || !AddDouble(p, "end-radial", point.AATFinishRadial))
        return false;
      break;
    case TSK_LINE:
      if (!AddText(p, "type", "line") || !AddDouble(p, "radius", radius)) return false;
      break;
    case TSK_CONE:
      if (!AddText(p, "type", "cone") || !AddDouble(p, "base", point.PGConeBase) ||
          !AddDouble(p, "radius", point.PGConeBaseRadius) || !AddDouble(p, "slope", point.PGConeSlope))
        return false;
      break;
    case TSK_ESS_CIRCLE:
      if (!AddText(p, "type", "ess_circle") || !AddDouble(p, "radius", radius) || !AddBool(p, "Exit", exit))
        return false;
      break;
    default: break;
  }
  if (AATEnabled && !optimizer) {
    if (!AddBool(p, "lock", point.AATTargetLocked)) return false;
    if (point.AATTargetLocked &&
        (!AddDouble(p, "target-lat", point.AATTargetLat) || !AddDouble(p, "target-lon", point.AATTargetLon)))
      return false;
    if (!AddDouble(p, "offset-radius", point.AATTargetOffsetRadius) ||
        !AddDouble(p, "offset-radial", point.AATTargetOffsetRadial))
      return false;
  }
  return true;
}

bool CTaskFileHelper::SaveStartPointList(XMLNode& node) {
  for (int i = 0; i < MAXSTARTPOINTS && ValidStartPoint(i); ++i) {
    if (!StartPoints[i].Active) continue;
    RenameIfVirtual(static_cast<unsigned>(StartPoints[i].Index));
    mWayPointToSave.insert(static_cast<unsigned>(StartPoints[i].Index));
    XMLNode p = AddChild(node, "point");
    if (p.isEmpty() || !AddUnsigned(p, "idx", static_cast<unsigned>(i)) || !SaveStartPoint(p, StartPoints[i]))
      return false;
  }
  return true;
}

bool CTaskFileHelper::SaveStartPoint(XMLNode& node, const START_POINT& point) {
  return AddText(node, "name", NameOf(static_cast<unsigned>(point.Index)).c_str());
}

bool CTaskFileHelper::SaveWayPointList(XMLNode& node) {
  for (unsigned index : mWayPointToSave) {
    if (index >= WayPointList.size()) return false;
    mSavingName = NameOf(index);
    if (!SaveWayPoint(node, WayPointList[index])) return false;
  }
  return true;
}

bool CTaskFileHelper::SaveWayPoint(XMLNode& node, const WAYPOINT& waypoint) {
  XMLNode p = AddChild(node, "point");
  if (p.isEmpty() || !AddText(p, "name", mSavingName.c_str()) || !AddDouble(p, "latitude", waypoint.Latitude) ||
      !AddDouble(p, "longitude", waypoint.Longitude) || !AddDouble(p, "altitude", waypoint.Altitude) ||
      !AddInt(p, "flags", waypoint.Flags))
    return false;
  if (waypoint.Code[0] != '\0' && !AddText(p, "code", waypoint.Code)) return false;
  if (waypoint.Comment != nullptr && waypoint.Comment[0] != '\0' && !AddText(p, "comment", waypoint.Comment))
    return false;
  if (!AddInt(p, "format", waypoint.Format)) return false;
  if (waypoint.Freq[0] != '\0' && !AddText(p, "freq", waypoint.Freq)) return false;
  if (waypoint.RunwayLen > 0 &&
      (!AddInt(p, "runwayLen", waypoint.RunwayLen) || !AddInt(p, "runwayDir", waypoint.RunwayDir)))
    return false;
  if (waypoint.Country[0] != '\0' && !AddText(p, "country", waypoint.Country)) return false;
  if (waypoint.Style > 0 && !AddInt(p, "style", waypoint.Style)) return false;
  return true;
}

bool SaveTask(const char* szFileName) {
  bool saved;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    CTaskFileHelper helper;
    saved = helper.Save(szFileName);
    if (saved) {
      TaskModified = false;
      TargetModified = false;
      CopyTruncateString(LastTaskFileName, szFileName);
    }
  }
  if (!saved) {
    StartupStore("++++++ SaveTask: ERROR saving task!%s", "\r\n");
    // Asked after the lock is released: the pilot's answer must not hold up
    // the calculation thread.
    MessageBoxX(MsgToken(263), ZVGetText("Save task"), mbOk);
  }
  return saved;
}

bool DefaultTaskPath(char* path, size_t size) { return LocalPath(path, size, "_Tasks", "Default.zvt"); }

bool SaveDefaultTask() {
  char path[MAX_PATH];
  if (!DefaultTaskPath(path, sizeof path)) return false;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    if (!ValidTaskPoint(0)) {
      StartupStore(". SaveDefaultTask: no task, <%s> kept", path);
      return false;
    }
  }
  return SaveTask(path);
}

// ---------------------------------------------------------------------------
// Loading.

bool CTaskFileHelper::Load(const char* szFileName) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  StartupStore(". LoadTask : <%s>%s", szFileName ? szFileName : "", "\r\n");
  ClearTask();
  mWayPointLoaded.clear();
  mFinishIndex = 0;
  for (int& k : mKindRead) k = -1;
  for (bool& e : mExitRead) e = false;
  mSlotOf.clear();
  mClosedUp = false;

  char demo[MAX_PATH];
  const char* path = szFileName ? szFileName : "";
  if (CalcTakeFullResetAsked() && LocalPath(demo, "_Tasks", "DEMO.zvt")) path = demo;

  std::string text;
  bool opened = false;
  if (!ReadWholeFile(path, &text, &opened)) return false;
  if (opened) {
    if (std::memchr(text.data(), '\0', text.size()) != nullptr || !ValidateUTF8(text.c_str())) {
      StartupStore(".. error : Invalid file encoding\r\n");
      return false;
    }
    XMLResults results{};
    const XMLNode root = XMLNode::parseString(text.c_str(), "zv-task", &results);
    if (root.isEmpty() && results.error != eXMLErrorTagNotFound) return false;
    if (!root.isEmpty()) {
      if (!XmlRootClosed(text, "zv-task")) return false;
      if (!LoadOptions(root)) return false;
      const XMLNode taskpoints = root.getChildNode("taskpoints");
      LoadWayPointList(root.getChildNode("waypoints"), getFirstTaskWayPointName(taskpoints),
                       getLastTaskWayPointName(taskpoints));
      if (!LoadTaskPointList(taskpoints)) return false;
      ApplyTaskPointKinds();
      if (!LoadStartPointList(root.getChildNode("startpoints"))) return false;
      EnableMultipleStartPoints = ValidStartPoint(0);
    }
  }
  RefreshTask();
  TaskModified = false;
  TargetModified = false;
  CopyTruncateString(LastTaskFileName, szFileName ? szFileName : "");
  if (mClosedUp) DoStatusMessage("Task points renumbered from the file");
  return true;
}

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
  if (!Is(type, "Race") && !gate.isEmpty()) LoadTimeGate(gate);
  const int advance = Keyword(options.getAttribute("auto-advance"), kAdvanceNames);
  if (advance >= 0) AutoAdvance = advance;
  LoadRules(options.getChildNode("rules"));
  return true;
}

void CTaskFileHelper::LoadOptionDefault(const XMLNode& node) {
  const XMLNode start = node.getChildNode("start");
  if (!start.isEmpty()) {
    const int kind = Keyword(start.getAttribute("type"), kStartFinishNames);
    if (kind >= 0) StartLine = kind;
    ReadLength(start, "radius", &StartRadius);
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
    PGNumberOfGates = 0;
    return;
  }
  LoadTimeGate(gate);
}

void CTaskFileHelper::LoadTimeGate(const XMLNode& node) {
  int n;
  if (ReadInt(node, "number", &n)) PGNumberOfGates = std::clamp(n, 0, kMaxGates);
  if (const char* open = node.getAttribute("open-time")) StrToTime(open, &PGOpenTimeH, &PGOpenTimeM);
  if (const char* close = node.getAttribute("close-time")) StrToTime(close, &PGCloseTimeH, &PGCloseTimeM);
  if (ReadInt(node, "interval-time", &n)) PGGateIntervalTime = std::clamp(n, kMinInterval, kMaxInterval);
  InitActiveGate();
}

void CTaskFileHelper::LoadRules(const XMLNode& node) {
  if (node.isEmpty()) return;
  const XMLNode finish = node.getChildNode("finish");
  if (!finish.isEmpty()) {
    if (const char* fai = finish.getAttribute("fai-height")) EnableFAIFinishHeight = Is(fai, "true");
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
  for (int i = 0; i < n; ++i) LoadWayPoint(node.getChildNode("point", i), firstWPname, lastWPname);
}

bool CTaskFileHelper::LoadWayPoint(const XMLNode& node, const char* firstWPname, const char* lastWPname) {
  const char* name = node.getAttribute("name");
  WAYPOINT wp;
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
  if (ReadInt(node, "format", &v)) wp.Format = static_cast<short>(std::clamp(v, -32768, 32767));
  if (ReadInt(node, "runwayLen", &v)) wp.RunwayLen = v;
  if (ReadInt(node, "runwayDir", &v)) wp.RunwayDir = v;
  if (ReadInt(node, "style", &v)) wp.Style = static_cast<short>(std::clamp(v, -32768, 32767));
  const char* comment = node.getAttribute("comment");
  if (comment != nullptr && !SetWaypointText(wp.Comment, comment)) {
    StartupStore("... Failed task LoadWaypoint <%s>, not loaded.\n", name);
    return false;
  }

  const bool airfield = AircraftCategory == umGAaircraft &&
                        ((firstWPname && std::strcmp(name, firstWPname) == 0) ||
                         (lastWPname && std::strcmp(name, lastWPname) == 0));
  const int index = FindOrAddWaypoint(&wp, airfield);
  FreeWaypointTexts(wp);
  if (index < 0) {
    StartupStore("... Failed task LoadWaypoint <%s>, not loaded.\n", name);
    return false;
  }
  mWayPointLoaded[name] = static_cast<unsigned>(index);
  return true;
}

namespace {

// The slot of each index of a list, in the order of the indices: a list
// that does not start at 0 or has gaps is closed up, so that no point lies
// hidden behind an empty slot. False when an index is outside 0..limit-1;
// *compacted tells whether a point moved.
bool ListSlots(const XMLNode& node, int limit, std::map<int, int>* slots, bool* compacted) {
  slots->clear();
  *compacted = false;
  const int n = node.nChildNode("point");
  for (int i = 0; i < n; ++i) {
    int idx;
    if (!ReadInt(node.getChildNode("point", i), "idx", &idx) || idx < 0 || idx >= limit) return false;
    (*slots)[idx] = 0;
  }
  int slot = 0;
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
  if (!ListSlots(node, MAXTASKPOINTS, &mSlotOf, &compacted)) return false;
  if (compacted) {
    StartupStore("... LoadTask: task point indices with gaps, points closed up\n");
    mClosedUp = true;
  }
  const int n = node.nChildNode("point");
  for (int i = 0; i < n; ++i) {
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
  if (slot != mSlotOf.end()) idx = slot->second;
  TASK_POINT& point = Task[idx];
  point.Index = static_cast<int>(found->second);
  if (static_cast<unsigned>(idx) > mFinishIndex) mFinishIndex = static_cast<unsigned>(idx);

  const char* type = node.getAttribute("type");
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
  mExitRead[idx] = exit != nullptr;
  if (exit != nullptr) Task[idx].OutCircle = Is(exit, "true");
}

void CTaskFileHelper::ApplyTaskPointKinds() {
  if (!AATEnabled && !DoOptimizeRoute()) return;
  const int finish = static_cast<int>(mFinishIndex);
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
  if (finish > 0 && ValidTaskPoint(finish)) startOrFinish(mKindRead[finish], Task[finish], &FinishLine, &FinishRadius);
  if (ValidTaskPoint(0) && startOrFinish(mKindRead[0], Task[0], &StartLine, &StartRadius) &&
      mKindRead[0] == TSK_CIRCLE && mExitRead[0]) {
    PGStartOut = !Task[0].OutCircle;
  }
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
  const auto found = mWayPointLoaded.find(name);
  if (found == mWayPointLoaded.end()) return false;
  if (found->second >= WayPointList.size()) {
    StartupStore("... LoadStartPoint invalid, ignored\n");
    return false;
  }
  const auto slot = mSlotOf.find(idx);
  if (slot != mSlotOf.end()) idx = slot->second;
  StartPoints[idx].Index = static_cast<int>(found->second);
  StartPoints[idx].Active = true;
  return true;
}
