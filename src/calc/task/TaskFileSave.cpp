// Writing the task file.
#include "calc/task/TaskFile.h"

#include <cstdlib>
#include <string>

#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "calc/task/TaskFileFields.h"
#include "core/Globals.h"
#include "core/MessageBox.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "lib/FileReplace.h"
#include "navdb/waypoints/WaypointStore.h"

using namespace taskfile;

namespace {

// AATEnabled is tested first, so the optimiser switch matters only while areas are on: with areas
// off the kind is "Default" whatever PGOptimizeRoute holds. SaveOption branches on the same two
// switches, so the kind and the options block agree; change both together.
const char* TaskKindName() {
  if (!AATEnabled) return "Default";
  return PGOptimizeRoute ? "Race" : "AAT";
}

}  // namespace

bool CTaskFileHelper::Save(const char* szFileName) {
  // SaveTask already holds this lock when it calls here, so the lock must allow nesting on one
  // thread. Holding it to the end keeps the points, starts and waypoints in the file from one
  // state of the task.
  CScopeLock guard(LockTaskData, UnlockTaskData);
  StartupStore(". SaveTask : saving <%s>%s", szFileName, "\r\n");
  if (WayPointList.empty() || szFileName == nullptr) return false;
  // The helper keeps these between calls; without clearing them, waypoints of an earlier save with
  // the same helper would be written again.
  mWayPointToSave.clear();
  mSavedNames.clear();
  mNamesUsed.clear();

  XMLNode root(nullptr, stringDup("zv-task"), 0);
  XMLNode options = AddChild(root, "options");
  if (options.isEmpty() || !SaveOption(options)) return false;
  XMLNode taskpoints = AddChild(root, "taskpoints");
  if (taskpoints.isEmpty() || !SaveTaskPointList(taskpoints)) return false;
  // Without this section the alternative starts' waypoints are left out too, because
  // SaveStartPointList is what adds them to mWayPointToSave.
  if (EnableMultipleStartPoints && ValidStartPoint(0)) {
    XMLNode startpoints = AddChild(root, "startpoints");
    if (startpoints.isEmpty() || !SaveStartPointList(startpoints)) return false;
  }
  // Must come after both point lists: they collect the indices that SaveWayPointList writes out.
  XMLNode waypoints = AddChild(root, "waypoints");
  if (waypoints.isEmpty() || !SaveWayPointList(waypoints)) return false;

  // The string is a heap block that now belongs to this method, so it is copied behind the
  // declaration and freed before the write, whose result then cannot leak it.
  char* tree = root.createXMLString(1);
  if (tree == nullptr) return false;
  std::string text(kDeclaration);
  text += tree;
  std::free(tree);
  // The file is first touched here, with the whole text ready in memory, so a failure in building
  // the tree leaves an earlier file as it was.
  return WriteFileReplacing(szFileName, text.data(), text.size());
}

bool CTaskFileHelper::SaveOption(XMLNode& node) {
  // A value outside 0 to 4 has no entry to look up; the attribute is then left out and the save
  // goes on, whereas a bad line or sector type in SaveOptionDefault fails it.
  if (AutoAdvance >= 0 && AutoAdvance <= 4 && !AddText(node, "auto-advance", kAdvanceNames[AutoAdvance])) return false;
  // The kind is an attribute of the root element, not of the options, hence the step up to the
  // parent.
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
  // The range test stands before the table lookup and relies on short-circuit evaluation; an
  // out-of-range StartLine fails the whole save.
  if (start.isEmpty() || StartLine < 0 || StartLine > 2 || !AddText(start, "type", kStartFinishNames[StartLine]) ||
      !AddDouble(start, "radius", StartRadius))
    return false;
  // A paraglider's start circle is flown by leaving or by entering it, with
  // fixed sectors too; written as a start point's "Exit" is.
  if (StartLine == 0 && !AddBool(start, "Exit", !PGStartOut)) return false;
  // The finish and the sector spell the attribute "Radius", the start "radius". XML names are case
  // sensitive, so the spelling is part of the format.
  XMLNode finish = AddChild(node, "finish");
  if (finish.isEmpty() || FinishLine < 0 || FinishLine > 2 ||
      !AddText(finish, "type", kStartFinishNames[FinishLine]) || !AddDouble(finish, "Radius", FinishRadius))
    return false;
  XMLNode sector = AddChild(node, "sector");
  if (sector.isEmpty() || SectorType < 0 || SectorType > 3 || !AddText(sector, "type", kSectorNames[SectorType]))
    return false;
  // Sector type 2 has no radius to store and succeeds at once.
  return SectorType == 2 || AddDouble(sector, "Radius", SectorRadius);
}

bool CTaskFileHelper::SaveOptionAAT(XMLNode& node) { return AddDouble(node, "length", AATTaskLength); }

bool CTaskFileHelper::SaveOptionRace(XMLNode& node) {
  // The kind follows the optimiser switch, not the aircraft: a glider's
  // assigned-area task is a "Race" with factory settings and keeps its time.
  if (!AddDouble(node, "length", AATTaskLength)) return false;
  // With no gates the length alone completes the block, and the element is left out instead of
  // being written with a zero count.
  if (PGNumberOfGates <= 0) return true;
  XMLNode gate = AddChild(node, "time-gate");
  return !gate.isEmpty() && SaveTimeGate(gate);
}

bool CTaskFileHelper::SaveTimeGate(XMLNode& node) {
  // Hours and minutes are padded to two digits: 9 and 5 give "09:05".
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
  // This element and the "finish" above sit under "rules", apart from those of the same names that
  // SaveOptionDefault puts under "options".
  XMLNode start = AddChild(node, "start");
  return !start.isEmpty() && AddUnsigned(start, "max-height", StartMaxHeight) &&
         AddUnsigned(start, "max-height-margin", StartMaxHeightMargin) &&
         AddUnsigned(start, "max-speed", StartMaxSpeed) && AddUnsigned(start, "max-speed-margin", StartMaxSpeedMargin) &&
         AddText(start, "height-ref", StartHeightRef == 1 ? "ASL" : "AGL");
}

bool CTaskFileHelper::SaveTaskPointList(XMLNode& node) {
  // The first invalid point ends the list, so the saved indices run from 0 without gaps.
  for (unsigned i = 0; i < static_cast<unsigned>(MAXTASKPOINTS) && ValidTaskPoint(static_cast<int>(i)); ++i) {
    // Comes before SaveTaskPoint, which writes what NameOf returns, so that the point and its
    // waypoint entry carry the same name.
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
  // With fixed sectors and no optimiser the zones are described once in the options, so the point
  // needs just its index and name.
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
    // A cone's radius varies with height, so its base, the radius there and the slope are stored
    // instead of the radius fetched above.
    case TSK_CONE:
      if (!AddText(p, "type", "cone") || !AddDouble(p, "base", point.PGConeBase) ||
          !AddDouble(p, "radius", point.PGConeBaseRadius) || !AddDouble(p, "slope", point.PGConeSlope))
        return false;
      break;
    case TSK_ESS_CIRCLE:
      if (!AddText(p, "type", "ess_circle") || !AddDouble(p, "radius", radius) || !AddBool(p, "Exit", exit))
        return false;
      break;
    // An unlisted code does not fail the save: the point is written without a type.
    default: break;
  }
  if (AATEnabled && !optimizer) {
    if (!AddBool(p, "lock", point.AATTargetLocked)) return false;
    // The target's position is stored only while locked; the offsets below are stored either way.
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
    // An inactive start is skipped but still counts: with slots 0 and 2 active, the file holds idx
    // 0 and 2.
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
  // The name is the link to the position, which is stored with the waypoints.
  return AddText(node, "name", NameOf(static_cast<unsigned>(point.Index)).c_str());
}

bool CTaskFileHelper::SaveWayPointList(XMLNode& node) {
  for (unsigned index : mWayPointToSave) {
    // Guards the list access below; an index past the end fails the save.
    if (index >= WayPointList.size()) return false;
    // SaveWayPoint takes its name from this member and not from the waypoint, so it has to be set
    // before each call.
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
  // From here on, empty texts, a runway without length and a style of 0 are left out rather than
  // written as empty values.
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
    // Saving and clearing the flags share one lock, so a change by another thread cannot slip in
    // between and be marked as saved.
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
    // The lock covers just this test: SaveTask may open a message box, which must not happen with
    // the lock still held here. An empty task leaves the default file alone.
    CScopeLock guard(LockTaskData, UnlockTaskData);
    if (!ValidTaskPoint(0)) {
      StartupStore(". SaveDefaultTask: no task, <%s> kept", path);
      return false;
    }
  }
  return SaveTask(path);
}
