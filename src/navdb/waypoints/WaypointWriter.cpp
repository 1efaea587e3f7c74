#include "navdb/waypoints/WaypointWriter.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/DataPath.h"
#include "lib/FileReplace.h"
#include "comm/NMEAInfo.h"
#include "core/Globals.h"
#include "core/Goto.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "core/RuntimeLog.h"
#include "lib/FileSystem.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/OtherFormats.h"
#include "navdb/waypoints/WaypointFiles.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"
#include "ui/MessageBox.h"

namespace {

// The comment as it goes into a line: at most its first 250 bytes (or max),
// line ends turned into blanks so that the record stays on one line, and
// with replace, that character turned into a blank (a field separator of
// formats that cannot quote).
std::string LineText(const char* text, size_t max, char replace = '\0') {
  char buf[MAX_COMMENT + 1];
  CopyTruncateString(buf, std::min(sizeof(buf), max + 1), text ? text : "");
  for (char* p = buf; *p != '\0'; ++p) {
    if (*p == '\r' || *p == '\n' || (replace != '\0' && *p == replace)) *p = ' ';
  }
  return buf;
}

// A CUP field in double quotes, a double quote inside doubled.
std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '"') out += '"';
    out += *p;
  }
  out += '"';
  return out;
}

// Position of the waypoint among the waypoints of its slot, from 1.
int PositionInSlot(const WAYPOINT* wpt) {
  int n = 0;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if (WayPointList[i].FileNum == globalFileNum) {
      ++n;
      if (&WayPointList[i] == wpt) return n;
    }
  }
  return n + 1;
}

}  // namespace

void WriteWayPointFileWayPoint(FILE* fp, WAYPOINT* wpt) {
  if (globalFileNum < 0 || globalFileNum > 1) {
    StartupStore("++++++ WriteWayPoint error: impossible file index!%s", "\n");
    return;
  }
  const int format = WpFileType[globalFileNum + 1];
  switch (format) {
    case LKW_DAT: {
      char lat[16], lon[16], flags[16] = "";
      WaypointLatitudeToString(wpt->Latitude, lat);
      WaypointLongitudeToString(wpt->Longitude, lon);
      WaypointFlagsToString(wpt->Flags, flags);
      std::fprintf(fp, "%d,%s,%s,%dM,%s,%s,%s\r\n", wpt->Number, lat, lon, static_cast<int>(std::lround(wpt->Altitude)),
                   flags, LineText(wpt->Name, 30, ',').c_str(), LineText(wpt->Comment, MAX_COMMENT).c_str());
      break;
    }
    case LKW_CUP: {
      char lat[16], lon[16];
      LatitudeToCUPString(wpt->Latitude, lat);
      LongitudeToCUPString(wpt->Longitude, lon);
      const std::string code = wpt->Code[0] ? Quoted(wpt->Code) : std::string();
      const std::string country = std::strchr(wpt->Country, ',') ? Quoted(wpt->Country) : std::string(wpt->Country);
      char rwdir[16] = "", rwlen[24] = "";
      if (wpt->RunwayDir >= 0) std::snprintf(rwdir, sizeof(rwdir), "%d", wpt->RunwayDir);
      if (wpt->RunwayLen > 0) std::snprintf(rwlen, sizeof(rwlen), "%d.0m", wpt->RunwayLen);
      const size_t freqLen = strnlen(wpt->Freq, sizeof(wpt->Freq));
      const std::string freq = freqLen > 0 && freqLen < 16 ? Quoted(wpt->Freq) : std::string();
      std::fprintf(fp, "%s,%s,%s,%s,%s,%d.0m,%d,%s,%s,%s,%s\r\n", Quoted(wpt->Name).c_str(), code.c_str(),
                   country.c_str(), lat, lon, static_cast<int>(std::lround(wpt->Altitude)), wpt->Style, rwdir, rwlen,
                   freq.c_str(), LineText(wpt->Comment, MAX_COMMENT).c_str());
      break;
    }
    case LKW_COMPE: {
      // The name ends at the first blank and holds at most 16 bytes.
      char name[17];
      CopyTruncateString(name, sizeof(name), wpt->Name);
      for (char* p = name; *p; ++p) {
        if (*p == ' ') *p = '_';
      }
      if (name[0] == '\0') std::strcpy(name, "_");
      // The degree sign in UTF-8, so the file stays UTF-8 as the reader takes it.
      std::fprintf(fp, "W  %s A %.10f\xC2\xBA%c %.10f\xC2\xBA%c 27-MAR-62 00:00:00 %.6f %s\r\n", name,
                   std::fabs(wpt->Latitude), wpt->Latitude < 0 ? 'S' : 'N', std::fabs(wpt->Longitude),
                   wpt->Longitude < 0 ? 'W' : 'E', wpt->Altitude, LineText(wpt->Comment, MAX_COMMENT).c_str());
      break;
    }
    case LKW_OZI:
      std::fprintf(fp, "%d,%s,%.6f,%.6f,,0,1,3,0,65635,%s,0,0,0,%d,6,0,17\r\n", PositionInSlot(wpt),
                   LineText(wpt->Name, 30, ',').c_str(), wpt->Latitude, wpt->Longitude,
                   LineText(wpt->Comment, 40, ',').c_str(), static_cast<int>(std::lround(wpt->Altitude * 3.281)));
      break;
    default:
      StartupStore("...... Invalid filemode=%d file=%d wp=%d%s", format, globalFileNum, wpt->Number, "\n");
      break;
  }
}

void WriteWayPointFile(FILE* fp) {
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    if (WayPointList[i].FileNum == globalFileNum) {
      WayPointList[i].Flags &= ~HOME;
    }
  }
  if (globalFileNum < 0 || globalFileNum > 1) {
    StartupStore("... WriteWayPointFile: invalid globalFileNum%s", "\n");
    return;
  }
  switch (WpFileType[globalFileNum + 1]) {
    case LKW_CUP:
      std::fputs(CUP_HEADER, fp);
      break;
    case LKW_COMPE:
      std::fputs("G  WGS 84\r\nU  1\r\n", fp);
      break;
    case LKW_OZI:
      std::fputs("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n", fp);
      break;
    default:
      break;
  }
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    WAYPOINT& wp = WayPointList[i];
    if (wp.FileNum != globalFileNum) continue;
    if (static_cast<int>(i) == HomeWaypoint) {
      wp.Flags |= HOME;
    }
    WriteWayPointFileWayPoint(fp, &wp);
  }
}

namespace {

// Writes one slot's file whole into memory, then replaces the file with it,
// so that a failed write leaves the old file as it was.
bool WriteSlot(int slot, const char* path) {
  char* data = nullptr;
  size_t size = 0;
  FILE* fp = open_memstream(&data, &size);
  if (fp == nullptr) {
    StartupStore("... Cannot write waypoint file <%s>: %s", path, std::strerror(errno));
    return false;
  }
  WriteWayPointFile(fp);
  if (WpFileType[slot + 1] == LKW_CUP && !CupTaskSection[slot].empty()) {
    std::fwrite(CupTaskSection[slot].data(), 1, CupTaskSection[slot].size(), fp);
  } else {
    std::fputs("\r\n", fp);
  }
  const bool composed = !std::ferror(fp);
  std::fclose(fp);
  const bool ok = composed && WriteFileReplacing(path, data, size);
  std::free(data);
  if (!ok) {
    StartupStore("... Cannot write waypoint file <%s>", path);
  }
  return ok;
}

}  // namespace

bool WaypointWriteFiles() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  bool ok = true;
  for (int slot = 0; slot < 2; ++slot) {
    globalFileNum = slot;
    const int format = WpFileType[slot + 1];
    const char* name = WaypointFileSetting(slot);
    if (format < LKW_DAT || format > LKW_OZI || name[0] == '\0') {
      continue;
    }
    char path[MAX_PATH];
    if (!SafeLocalPath(path, "_Waypoints", name)) {
      continue;
    }
    if (!WriteSlot(slot, path)) {
      char text[MAX_PATH + 64];
      std::snprintf(text, sizeof(text), "Cannot save waypoint file %s", name);
      MessageBoxX(text, "", mbOk);
      ok = false;
    }
  }
  globalFileNum = 0;
  return ok;
}

void MarkLocation(double lon, double lat, double altitude) {
  char name[32];
  std::snprintf(name, sizeof(name), "ZV%04d%02d%02d.cup", GPS_INFO.Year % 10000, GPS_INFO.Month % 100,
                GPS_INFO.Day % 100);
  char path[MAX_PATH];
  if (!LocalPath(path, "_Waypoints", name)) return;

  char timeText[16];
  Units::TimeToTextSimple(timeText, TimeLocal(static_cast<int>(GPS_INFO.Time)));
  char nearText[24] = "unknown";
  const int nearest = FindNearestFarVisibleWayPoint(lon, lat, 15000, 0);
  if (nearest >= 0) {
    CopyTruncateString(nearText, 20, WayPointList[nearest].Name);
  }
  char markerName[32];
  std::snprintf(markerName, sizeof(markerName), "MK%s%02d", timeText, GPS_INFO.Second % 100);

  const bool exists = zv::filesystem::exist(path);
  if (FILE* fp = std::fopen(path, exists ? "ab" : "wb")) {
    if (!exists) std::fputs(CUP_HEADER, fp);
    char la[16], lo[16];
    LatitudeToCUPString(lat, la);
    LongitudeToCUPString(lon, lo);
    std::fprintf(fp, "%s,ZEVARO,,%s,%s,%d.0m,1,,,,Created on %02d-%02d-%04d at h%s near: %s\r\n", markerName, la, lo,
                 static_cast<int>(altitude), GPS_INFO.Day, GPS_INFO.Month, GPS_INFO.Year, timeText, nearText);
    std::fclose(fp);
  }

  const int slot = GetVirtualWaypointMarkerSlot();
  if (slot >= static_cast<int>(WayPointList.size()) || slot >= static_cast<int>(WayPointCalc.size())) return;
  WAYPOINT& wp = WayPointList[slot];
  wp.Latitude = lat;
  wp.Longitude = lon;
  wp.Altitude = altitude;
  wp.Visible = true;
  wp.FarVisible = true;
  CopyTruncateString(wp.Name, markerName);
  if (wp.Comment != nullptr) {
    std::snprintf(wp.Comment, COMMENT_SIZE, "Near: %s", nearText);
  }
  WayPointCalc[slot].WpType = WPT_TURNPOINT;
  LastDoRangeWaypointListTime = 0;
}
