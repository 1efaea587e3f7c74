#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>
#include <strings.h>
#include <unordered_map>

#include "core/DataPath.h"
#include "core/Globals.h"
#include "core/FileProblems.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "core/TaskUtils.h"
#include "lib/StringUtil.h"
#include "lib/TextParse.h"
#include "lib/TextFile.h"
#include "lib/UTF8.h"
#include "lib/ZipFile.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/OpenAIPWaypoints.h"
#include "navdb/waypoints/OtherFormats.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"
#include "core/ProgressDialog.h"

std::string CupTaskSection[2];
std::vector<CupColumns> CupFileLayouts[2];
std::string CupPreamble[2];

char* WaypointFileSetting(int slot) { return slot == 0 ? szWaypointFile : szAdditionalWaypointFile; }

namespace {

// What identifies a waypoint across a reload that renumbers the list.
struct WaypointIdentity {
  bool valid = false;
  char name[31] = {};
  double latitude = 0;
  double longitude = 0;
};

WaypointIdentity Remember(int index) {
  WaypointIdentity id;
  if (IsRealWaypoint(index)) {
    const WAYPOINT& wp = WayPointList[index];
    id.valid = true;
    CopyTruncateString(id.name, wp.Name);
    id.latitude = wp.Latitude;
    id.longitude = wp.Longitude;
  }
  return id;
}

// The index of the remembered waypoint in the new list; -1 when it is gone,
// so that no holder points at another waypoint. Before the first list
// (start-up) the indices come from the profile and stand where they name a
// real waypoint.
int Restore(const WaypointIdentity& id, int previous, bool firstList) {
  if (!id.valid) {
    if (previous >= 0 && previous < NUMRESWP) return previous;
    return firstList && IsRealWaypoint(previous) ? previous : -1;
  }
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    const WAYPOINT& wp = WayPointList[i];
    if (wp.Latitude == id.latitude && wp.Longitude == id.longitude && std::strcmp(wp.Name, id.name) == 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

bool StartsWithCI(const char* s, const char* prefix) { return strncasecmp(s, prefix, std::strlen(prefix)) == 0; }

// Replaces the takeoff slot with a record read from the file. The slot keeps a
// comment buffer of full size, into which the flight computer writes later.
void ReplaceTakeoff(WAYPOINT& Temp) {
  WAYPOINT& slot = WayPointList[RESWP_TAKEOFF];
  char* comment = static_cast<char*>(std::calloc(COMMENT_SIZE, 1));
  if (comment != nullptr && Temp.Comment != nullptr) {
    CopyTruncateString(comment, COMMENT_SIZE, Temp.Comment);
  }
  FreeWaypointTexts(slot);
  FreeWaypointTexts(Temp);
  slot = Temp;
  slot.Comment = comment;
  std::memset(&Temp, 0, sizeof(Temp));
}

// The rest of the file from offset start, read raw.
std::string ReadRest(ZZIP_FILE* fp, int64_t start) {
  std::string rest;
  if (ZipSeek(fp, start, SEEK_SET) < 0) {
    return rest;
  }
  char buf[4096];
  int64_t n;
  while ((n = ZipRead(fp, buf, sizeof(buf))) > 0) {
    rest.append(buf, static_cast<size_t>(n));
  }
  return rest;
}

// The layouts of the file being read, found by their header lines.
struct LayoutIndex {
  std::vector<CupColumns>& layouts;
  std::unordered_map<std::string, int> byHeader;

  // The index of a header's layout, added when new.
  int Use(const CupColumns& columns) {
    const auto found = byHeader.find(columns.header);
    if (found != byHeader.end()) {
      return found->second;
    }
    // The index is held in a short: lines under further headers are written
    // back from their records alone.
    if (layouts.size() >= 32767) {
      return -1;
    }
    layouts.push_back(columns);
    const int index = static_cast<int>(layouts.size()) - 1;
    byHeader.emplace(columns.header, index);
    return index;
  }
};

// The lines of a plain file, no fewer than the waypoints it gives (CR LF
// counted once); 0 for a member of an archive, which would be inflated a
// second time.
size_t PlainFileLines(const char* path) {
  ZZIP_FILE* fp = openzip(path, "rt");
  if (fp == nullptr) return 0;
  const bool plain = ZipIsReal(fp);
  size_t lf = 0;
  size_t cr = 0;
  ZipBytes bytes;
  while (plain && (bytes = ZipPeek(fp, kZipPeekMax)).size > 0) {
    // One pass for both, in counters a block cannot fill: the loop is
    // vectorised.
    uint32_t blockLf = 0;
    uint32_t blockCr = 0;
    for (size_t i = 0; i < bytes.size; ++i) {
      blockLf += bytes.data[i] == '\n';
      blockCr += bytes.data[i] == '\r';
    }
    lf += blockLf;
    cr += blockCr;
    ZipConsume(fp, bytes.size);
  }
  ZipClose(fp);
  return plain ? std::max(lf, cr) + 1 : 0;
}

// Room for a file's waypoints at once: grown one by one, the lists of a
// large file are copied at every doubling into memory never touched before,
// which costs a first load a third more than the reading at 100,000.
void ReserveForFile(const char* path) {
  const size_t lines = PlainFileLines(path);
  if (lines == 0) return;
  try {
    WayPointList.reserve(WayPointList.size() + lines);
    WayPointCalc.reserve(WayPointCalc.size() + lines);
  } catch (const std::exception&) {
    // Short of memory for all at once: the lists grow as they are read.
  }
}

// Two names of one file: the same path, or two links to one file.
bool SameFile(const char* a, const char* b) {
  if (a[0] == '\0' || b[0] == '\0') {
    return false;
  }
  if (std::strcmp(a, b) == 0) {
    return true;
  }
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

}  // namespace

void ReadWayPoints() {
  CScopeLock guard(LockTaskData, UnlockTaskData);

  // Indices change with a reload: the holders are found again by name and
  // position.
  const WaypointIdentity home = Remember(HomeWaypoint);
  const WaypointIdentity airfieldsHome = Remember(AirfieldsHomeWaypoint);
  const WaypointIdentity alternate1 = Remember(Alternate1);
  const WaypointIdentity alternate2 = Remember(Alternate2);
  const WaypointIdentity teamCodeRef = Remember(TeamCodeRefWaypoint);
  const bool firstList = WayPointList.size() <= NUMRESWP;

  CloseWayPoints();
  InitVirtualWaypoints();

  char firstPath[MAX_PATH] = "";
  for (int slot = 0; slot < 2; ++slot) {
    globalFileNum = slot;
    CupTaskSection[slot].clear();
    CupFileLayouts[slot].clear();
    CupPreamble[slot].clear();
    const char* name = WaypointFileSetting(slot);
    if (name[0] == '\0') {
      continue;
    }
    char path[MAX_PATH];
    ZZIP_FILE* fp = nullptr;
    const bool safe = SafeLocalPath(path, "_Waypoints", name);
    if (slot == 1 && safe && SameFile(path, firstPath)) {
      // Read twice, every waypoint would be there twice, and the second
      // write would undo what the first wrote.
      StartupStore("--- Waypoint file 2 <%s> is the first file again, not read%s", name, "\n");
      WpFileType[slot + 1] = -1;
      continue;
    }
    if (safe) {
      fp = openzip(path, "rt");
    }
    if (fp == nullptr) {
      // The setting stays (the file may come back), but nothing is written
      // over a file that could not be read.
      StartupStore("--- No waypoint file %d <%s>", slot + 1, name);
      WpFileType[slot + 1] = -1;
      continue;
    }
    const size_t before = WayPointList.size();
    WpFileType[slot + 1] = ReadWayPointFile(fp, path);
    ZipClose(fp);
    // An empty file, NUL bytes or one huge line read as no waypoint at all.
    if (WayPointList.size() == before) NoteFileProblem(path, 2388);
    if (slot == 0) {
      CopyTruncateString(firstPath, path);
    }
  }
  globalFileNum = 0;
  // Lines that gave no waypoint (out of the terrain, comments, tasks) keep
  // no more room than growing one by one would have left.
  if (WayPointList.capacity() > 2 * WayPointList.size()) {
    WayPointList.shrink_to_fit();
    WayPointCalc.shrink_to_fit();
  }

  InitWayPointCalc();

  HomeWaypoint = Restore(home, HomeWaypoint, firstList);
  AirfieldsHomeWaypoint = Restore(airfieldsHome, AirfieldsHomeWaypoint, firstList);
  Alternate1 = Restore(alternate1, Alternate1, firstList);
  Alternate2 = Restore(alternate2, Alternate2, firstList);
  TeamCodeRefWaypoint = Restore(teamCodeRef, TeamCodeRefWaypoint, firstList);
}

int ReadWayPointFile(ZZIP_FILE* fp, const char* CurrentWpFileName) {
  WAYPOINT Temp;
  std::memset(&Temp, 0, sizeof(Temp));
  CreateProgressDialog(MsgToken(903));

  const int slotNumber = globalFileNum + 1;
  int fileformat = GetWaypointFileFormatType(CurrentWpFileName);
  if (fileformat < 0) {
    StartupStore("... Unknown file format in waypoint file <%s\n", CurrentWpFileName);
  }
  if (fileformat == LKW_OPENAIP) {
    StartupStore(". Waypoint file %d format: OpenAIP%s", slotNumber, "\n");
    ParseOpenAIP(fp);
    return LKW_OPENAIP;
  }

  charset cs = charset::unknown;
  char line[500];
  CupColumns columns;

  // The first line that is neither empty nor a comment decides the format.
  bool haveLine = false;
  bool firstIsData = false;
  int64_t lineStart = 0;
  std::string comments;
  while (true) {
    lineStart = ZipTell(fp);
    if (!ReadString(fp, 499, line, cs)) {
      break;
    }
    if (line[0] == '*') {
      comments.append(line).append("\r\n");
    }
    if (line[0] == '\0' || line[0] == 'B' || line[0] == '*') {
      continue;
    }
    haveLine = true;
    break;
  }
  if (!haveLine) {
    // An empty file: nothing to load, and it is still written back in the
    // format its name gives.
    return fileformat;
  }

  const char* after3 = std::strlen(line) >= 3 ? line + 3 : "";
  if (StartsWith(line, "G  WGS 84") || StartsWith(line, "G WGS 84") || StartsWith(after3, "G  WGS 84")) {
    char uline[500];
    if (!ReadString(fp, 499, uline, cs)) {
      StartupStore(". Waypoint file %d format: CompeGPS truncated, rejected%s", slotNumber, "\n");
      return -1;
    }
    if (uline[0] == '\0') {
      StartupStore(". Waypoint file %d format: CompeGPS MISSING second U line, rejected%s", slotNumber, "\n");
      return -1;
    }
    if (StartsWith(uline, "U  0") || StartsWith(uline, "U 0")) {
      StartupStore(". Waypoint file %d format: CompeGPS with UTM coordinates UNSUPPORTED%s", slotNumber, "\n");
      return -1;
    }
    if (!StartsWith(uline, "U  1") && !StartsWith(uline, "U 1")) {
      StartupStore(". Waypoint file %d format: CompeGPS unknown U field, rejected%s", slotNumber, "\n");
      return -1;
    }
    StartupStore(". Waypoint file %d format: CompeGPS, LatLon coordinates%s", slotNumber, "\n");
    fileformat = LKW_COMPE;
  } else if (StartsWithCI(line, "name,code,country") || StartsWithCI(line, "Title,Code,Country") ||
             ((fileformat == LKW_CUP || fileformat < 0) && ParseCupHeader(line, &columns))) {
    ParseCupHeader(line, &columns);
    StartupStore(". Waypoint file %d format: SeeYou%s", slotNumber, "\n");
    fileformat = LKW_CUP;
    CupPreamble[globalFileNum] = comments;
  } else if (StartsWith(line, "OziExplorer Waypoint File") || StartsWith(after3, "OziExplorer Waypoint File")) {
    StartupStore(". Waypoint file %d format: OziExplorer%s", slotNumber, "\n");
    fileformat = LKW_OZI;
  } else if (StartsWith(line, "1,") || StartsWith(line, "20,")) {
    StartupStore(". Waypoint file %d format: WinPilot%s", slotNumber, "\n");
    fileformat = LKW_DAT;
    firstIsData = true;
  } else if (fileformat < 0) {
    StartupStore(".. Unknown WP header, unknown format in <%s>%s", line, "\n");
    return -1;
  } else {
    StartupStore(".. Unknown WP header, using format %d.  Header: <%s>%s", fileformat, line, "\n");
    firstIsData = fileformat == LKW_DAT;
  }

  // Only a file read as waypoints takes room for them.
  ReserveForFile(CurrentWpFileName);

  // The layouts a CUP file's lines were read in, so that each line is
  // written back in its own.
  LayoutIndex layouts{CupFileLayouts[globalFileNum], {}};
  layouts.layouts.clear();
  int layout = 0;
  if (fileformat == LKW_CUP) {
    layout = layouts.Use(columns);
  }
  // CUP lines are read whole: columns after the description and long
  // descriptions come back when the file is written.
  std::string longLine;

  int lineNumber = 0;
  bool pending = firstIsData;
  if (pending) {
    lineNumber = 1;
  }
  while (true) {
    const char* text = line;
    if (!pending) {
      lineStart = ZipTell(fp);
      if (fileformat == LKW_CUP) {
        if (!ReadLongLine(fp, longLine, cs)) {
          break;
        }
        text = longLine.c_str();
      } else if (!ReadString(fp, 499, line, cs)) {
        break;
      }
      ++lineNumber;
    }
    pending = false;
    if (text[0] == '\0' || text[0] == '*') {
      continue;
    }
    FreeWaypointTexts(Temp);
    std::memset(&Temp, 0, sizeof(Temp));
    bool parsed = false;
    switch (fileformat) {
      case LKW_DAT:
        parsed = ParseDAT(line, &Temp);
        break;
      case LKW_CUP:
        if (StartsWith(text, "-----Related Tasks")) {
          CupTaskSection[globalFileNum] = ReadRest(fp, lineStart);
          return LKW_CUP;
        }
        if (MayBeCupHeader(text) && ParseCupHeader(text, &columns)) {
          layout = layouts.Use(columns);
          continue;
        }
        parsed = ParseCUPWayPointString(text, &Temp, columns);
        Temp.FileLayout = static_cast<short>(layout);
        if (layout < 0) {
          SetWaypointText(Temp.FileLine, nullptr);
        }
        break;
      case LKW_COMPE:
        parsed = ParseCOMPEWayPointString(line, &Temp);
        break;
      case LKW_OZI:
        if (lineNumber >= 4) {
          parsed = ParseOZIWayPointString(line, &Temp);
        }
        break;
      default:
        break;
    }
    if (!parsed) {
      continue;
    }
    if (Temp.Number == 9999 && std::strcmp(Temp.Name, MsgToken(1316)) == 0) {
      StartupStore("... FOUND TAKEOFF (%s) INSIDE WAYPOINTS FILE%s", Temp.Name, "\n");
      ReplaceTakeoff(Temp);
      continue;
    }
    if (!WaypointInTerrainRange(&Temp)) {
      continue;
    }
    if (!AddWaypoint(Temp)) {
      FreeWaypointTexts(Temp);
      return -1;
    }
  }
  FreeWaypointTexts(Temp);
  return fileformat;
}
