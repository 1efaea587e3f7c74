// The program's own task file (".zvt", XML, root "zv-task"): the task kind
// and options, the rules, the task points, the alternative starts and a copy
// of every waypoint they use, so that a task loads where the waypoint files
// lack them.
#pragma once

#include <map>
#include <set>
#include <string>

class XMLNode;
struct TASK_POINT;
struct START_POINT;
struct _WAYPOINT_INFO;
using WAYPOINT = _WAYPOINT_INFO;

// One load or one save. Both hold LockTaskData for their whole length.
class CTaskFileHelper {
public:
  // Replaces the task by the file's; true on success (a file that cannot be
  // opened gives an empty task and true). The task is refreshed on success.
  bool Load(const char* szFileName);
  // Writes the current task, the whole file at once; false when there are
  // no waypoints, a node cannot be made or the file cannot be written.
  bool Save(const char* szFileName);

private:
  bool LoadOptions(const XMLNode& node);
  void LoadOptionDefault(const XMLNode& node);
  void LoadOptionAAT(const XMLNode& node);
  void LoadOptionRace(const XMLNode& node);
  void LoadTimeGate(const XMLNode& node);
  void LoadRules(const XMLNode& node);
  void LoadWayPointList(const XMLNode& node, const char* firstWPname, const char* lastWPname);
  bool LoadWayPoint(const XMLNode& node, const char* firstWPname, const char* lastWPname);
  bool LoadTaskPointList(const XMLNode& node);
  bool LoadTaskPoint(const XMLNode& node);
  bool LoadStartPointList(const XMLNode& node);
  bool LoadStartPoint(const XMLNode& node);
  // Turns the kinds read into the start and finish settings and the
  // turnpoints' area kinds.
  void ApplyTaskPointKinds();
  // The direction of a circle of task point idx, when the file gives it.
  void ReadExit(const XMLNode& node, int idx);

  bool SaveOption(XMLNode& node);
  bool SaveOptionDefault(XMLNode& node);
  bool SaveOptionAAT(XMLNode& node);
  bool SaveOptionRace(XMLNode& node);
  bool SaveTimeGate(XMLNode& node);
  bool SaveTaskRule(XMLNode& node);
  bool SaveTaskPointList(XMLNode& node);
  bool SaveTaskPoint(XMLNode& node, unsigned index, const TASK_POINT& point);
  bool SaveStartPointList(XMLNode& node);
  bool SaveStartPoint(XMLNode& node, const START_POINT& point);
  bool SaveWayPointList(XMLNode& node);
  bool SaveWayPoint(XMLNode& node, const WAYPOINT& waypoint);

  // The name a waypoint is written under, one per waypoint and never the
  // same for two.
  const std::string& NameOf(unsigned index);

  std::set<unsigned> mWayPointToSave;
  std::map<unsigned, std::string> mSavedNames;
  std::set<std::string> mNamesUsed;
  std::string mSavingName;  // the name SaveWayPoint writes
  std::map<std::string, unsigned> mWayPointLoaded;
  unsigned mFinishIndex = 0;
  // The kind code read for each task point (the sector codes TSK_...), -1
  // where the file gave none: kept apart from the area kinds.
  int mKindRead[50] = {};
  // Which points carried their direction ("Exit").
  bool mExitRead[50] = {};
  // The slot of each index of the list being read (closed up), and whether
  // a list was closed up.
  std::map<int, int> mSlotOf;
  bool mClosedUp = false;
};

// Saves the current task; on success the task counts as saved and the file
// becomes LastTaskFileName, on failure the pilot is told.
bool SaveTask(const char* szFileName);

// The names of the task's first and last points in a "taskpoints" element,
// as a load matches them against airfields; null when there is none.
const char* getFirstTaskWayPointName(const XMLNode& node);
const char* getLastTaskWayPointName(const XMLNode& node);
// A reserved waypoint that the task uses gets the prefix "TSK_" and, when it
// has no position, the take-off's.
void RenameIfVirtual(unsigned index);
// A name for a waypoint that has none, made from its position
// ("4612.000N 00800.000E"): a task point must have a name to be found again.
void PositionName(char* name, size_t size, double latitude, double longitude);

// True when the text holds the end tag of its root element (names without
// regard to case): the XML utility reads a file cut short without a word.
bool XmlRootClosed(const std::string& text, const char* root);

// printf into a new malloc'd text (null when memory runs out), for the XML
// tree to own.
char* AllocFormat(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
