/*
 * Keeps the waypoints of recent go-tos in two parallel arrays, index and checksum, with one shared
 * count, and carries them between runs in a text file. A load refills the arrays, go-tos then push
 * entries in at the front, and DoRecent passes the surviving ones to DoAlternates for their
 * values. The checksum is taken at insertion and compared again at save and load, because an index
 * alone cannot tell that another waypoint now sits in its slot. The waypoint list must be loaded
 * before the history, since load and save both give up without it.
 */
#include "calc/RecentList.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/TaskCalc.h"
#include "core/DataPath.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "lib/FileReplace.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

constexpr const char* HISTORY_FOLDER = "_Configuration";
constexpr const char* HISTORY_FILE = "History.txt";
constexpr const char* HISTORY_HEADER1 = "### ZEVARO History of Goto Waypoints - DO NOT MODIFY THIS FILE! ###\r\n";
constexpr const char* HISTORY_HEADER2 = "### WPRECENT FORMAT 01T \r\n";
// A go-to keeps this many entries, the new one included.
constexpr int RECENT_FULL = MAXRECENT - 1;
// Lines longer than this are cut.
constexpr int MAX_LINE = 79;
constexpr double REBUILD_INTERVAL = 5;

struct RecentState {
  double lastRun = 0;
} state;

// True while the list holds nothing beyond its first NUMRESWP slots, which never go into the
// history file.
bool NoWaypoints() { return static_cast<int>(WayPointList.size()) <= NUMRESWP; }

// Callers hold LockTaskData. Index -1 marks an empty slot, since 0 is an index too.
void ClearList() {
  std::fill(RecentIndex, RecentIndex + MAXRECENT, -1);
  std::fill(RecentChecksum, RecentChecksum + MAXRECENT, 0u);
  RecentNumber = 0;
}

// The next line of at most MAX_LINE characters without its end; the rest of a
// longer line is dropped. False at the end of the file.
bool ReadLine(FILE* f, std::string& line) {
  line.clear();
  int c;
  // Tells an empty line from the end of the file; a last line without a line end still counts as
  // read.
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c != '\r' && line.size() < static_cast<size_t>(MAX_LINE)) line += static_cast<char>(c);
  }
  return any;
}

// A whole line that is a decimal number (blanks around it allowed).
bool ParseNumber(const std::string& line, long long& value) {
  const char* s = line.c_str();
  char* end = nullptr;
  // strtoll sets errno only on failure, so an old ERANGE left there would reject a good number.
  errno = 0;
  value = std::strtoll(s, &end, 10);
  // An empty or blank line leaves end at s and is refused instead of being read as 0.
  if (end == s || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}

bool HistoryPath(char (&path)[MAX_PATH]) { return LocalPath(path, HISTORY_FOLDER, HISTORY_FILE); }

}  // namespace

void ResetRecentListState() { state = RecentState{}; }

// Builds the new order in local arrays first, because the old entries are still being read while
// they shift. Going to C with A, B, C, D listed gives C, A, B, D. With the list full, the oldest
// entry falls off the end. An invalid waypoint changes nothing.
void InsertRecentList(int newwp) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(newwp)) return;
  int index[MAXRECENT + 1];
  unsigned checksum[MAXRECENT + 1];
  index[0] = newwp;
  checksum[0] = GetWpChecksum(newwp);
  int n = 1;
  for (int i = 0; i < RecentNumber && n < RECENT_FULL; ++i) {
    if (RecentIndex[i] == newwp) continue;
    index[n] = RecentIndex[i];
    checksum[n] = RecentChecksum[i];
    ++n;
  }
  ClearList();
  std::copy(index, index + n, RecentIndex);
  std::copy(checksum, checksum + n, RecentChecksum);
  RecentNumber = n;
}

void RemoveRecentList(int newwp) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  int n = 0;
  // A count outside 0 to MAXRECENT + 1 is pulled into that range before it bounds the loops below.
  const int count = std::clamp(RecentNumber, 0, MAXRECENT + 1);
  for (int i = 0; i < count; ++i) {
    if (RecentIndex[i] == newwp) continue;
    // Compacts in place: n never runs ahead of i, so no entry is overwritten before it has been
    // read.
    RecentIndex[n] = RecentIndex[i];
    RecentChecksum[n] = RecentChecksum[i];
    ++n;
  }
  for (int i = n; i < count; ++i) {
    RecentIndex[i] = -1;
    RecentChecksum[i] = 0;
  }
  RecentNumber = n;
}

void ResetRecentList() {
  StartupStore(". ResetRecentList%s", "\r\n");
  CScopeLock guard(LockTaskData, UnlockTaskData);
  ClearList();
}

// Runs with LockTaskData held throughout and calls RemoveRecentList, which takes it again, so the
// lock has to allow nested entry by the same thread.
void DoRecent(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (NoWaypoints()) return;
  const double t = Basic->Time;
  // Without this a time set back would stall the rebuild until the old time came round again. With
  // a last run at 100 s and a clock now at 40 s, the next run comes at 45 s.
  if (t < state.lastRun) state.lastRun = t;  // the clock went back
  if (!(t >= state.lastRun + REBUILD_INTERVAL) && !ZVForceDoRecent) return;
  // Cleared before the check for an empty list, so a request made while nothing is listed is used
  // up too.
  ZVForceDoRecent = false;
  if (RecentNumber <= 0) return;
  // The index moves on only past a valid entry. A removal shortens the list by at least one, so
  // the loop ends.
  for (int i = 0; i < RecentNumber;) {
    const int wp = RecentIndex[i];
    if (ValidWayPoint(wp)) {
      DoAlternates(Basic, Calculated, wp);
      ++i;
    } else {
      // Gone with a reload: the rest moves up into its place.
      RemoveRecentList(wp);
      // Leaves lastRun and RecentDataReady alone, as no values were worked out.
      if (RecentNumber <= 0) return;
    }
  }
  state.lastRun = t;
  RecentDataReady = true;
}

// Expects pairs of lines, index then checksum, and stops at the first pair that does not fit. The
// list is emptied at the start, so a failed load leaves it empty. True means only that the file
// could be opened: the list may still be short or empty.
bool LoadRecentList() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  ClearList();
  if (NoWaypoints()) {
    StartupStore("... Load RecentList: No Waypoint List available%s", "\r\n");
    return false;
  }
  char path[MAX_PATH];
  FILE* f = HistoryPath(path) ? std::fopen(path, "rb") : nullptr;
  if (f == nullptr) {
    StartupStore("... Cannot load recent wp history%s", "\r\n");
    return false;
  }
  int n = 0;
  std::string line;
  while (ReadLine(f, line)) {
    // Header lines are skipped only where an index is expected; one between an index and its
    // checksum fails as a bad number.
    if (line[0] == '#') continue;
    long long index = -1;
    // Only file waypoints are ever saved.
    if (!ParseNumber(line, index) || index < NUMRESWP || index >= static_cast<long long>(WayPointList.size())) {
      StartupStore("---- Loading history. Found an invalid wp: <%d>%s",
                   static_cast<int>(std::clamp<long long>(index, -1, 2147483647)), "\r\n");
      StartupStore("---- History file could be corrupted or wp file changed abruptly. Discarded!%s", "\r\n");
      break;
    }
    if (n >= MAXRECENT) {
      StartupStore("---- Too many history waypoints to load!%s", "\r\n");
      break;
    }
    long long checksum = 0;
    if (!ReadLine(f, line)) {
      StartupStore("---- Incomplete or broken history file%s", "\r\n");
      break;
    }
    // The checksum was written as a signed number.
    if (!ParseNumber(line, checksum) ||
        static_cast<unsigned>(checksum) != GetWpChecksum(static_cast<unsigned>(index))) {
      StartupStore("---- Loading history. Found an invalid checksum, aborting.%s", "\r\n");
      break;
    }
    RecentIndex[n] = static_cast<int>(index);
    RecentChecksum[n] = static_cast<unsigned>(checksum);
    ++n;
  }
  std::fclose(f);
  RecentNumber = n;
  StartupStore(". LoadRecentList: loaded %d recent waypoints%s", n, "\r\n");
  return true;
}

// Writes the list in its present order, so a load gives the same newest-first order back. An empty
// list still replaces the file, with the two header lines alone.
bool SaveRecentList() {
  char path[MAX_PATH];
  HistoryPath(path);
  StartupStore(". Save history to <%s>%s", path, "\r\n");
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (NoWaypoints()) {
    StartupStore(". No Waypoint List is available, cannot save history%s", "\r\n");
    return false;
  }
  if (RecentNumber > MAXRECENT + 1 || RecentNumber < 0) {
    StartupStore("---- Save history: RecentNumber=%d exceeds limit, something is wrong. Aborting%s", RecentNumber,
                 "\r\n");
    return false;
  }

  // Built whole and put in place by a rename: a crash or a full card during
  // the save leaves the old file.
  std::string text = HISTORY_HEADER1;
  text += HISTORY_HEADER2;
  for (int i = 0; i < RecentNumber; ++i) {
    const int wp = RecentIndex[i];
    if (wp < NUMRESWP) continue;
    if (!ValidWayPoint(wp)) {
      StartupStore("---- SaveHistory: invalid wp, maybe file has changed. Aborting.%s", "\r\n");
      break;
    }
    // Skipped without ending the save, unlike an invalid waypoint or a changed checksum, which
    // cuts off everything after it.
    if (WayPointList[wp].FileNum == -1) continue;
    const unsigned checksum = GetWpChecksum(static_cast<unsigned>(wp));
    if (checksum != RecentChecksum[i]) {
      StartupStore(
          "---- SaveHistory: invalid checksum for wp=%d checksum=%d oldchecksum=%d, maybe file has changed. "
          "Aborting.%s",
          i, static_cast<int>(checksum), static_cast<int>(RecentChecksum[i]), "\r\n");
      break;
    }
    // Two numbers of at most 11 characters, two line ends and the terminator take 25 bytes.
    char entry[32];
    std::snprintf(entry, sizeof(entry), "%d\n%d\n", wp, static_cast<int>(checksum));
    text += entry;
  }
  if (path[0] == '\0' || !WriteFileReplacing(path, text.data(), text.size())) {
    StartupStore("---- SaveRecentList: OPEN FILE FAILED. Cannot save recent wp history%s", "\r\n");
    return false;
  }
  StartupStore(". SaveRecentList: saved %d recent waypoints%s", RecentNumber, "\r\n");
  return true;
}
