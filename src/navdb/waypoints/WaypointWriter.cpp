#include "navdb/waypoints/WaypointWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include <Poco/TextConverter.h>
#include <Poco/UTF8Encoding.h>
#include <Poco/Windows1252Encoding.h>

#include "core/DataPath.h"
#include "lib/FileReplace.h"
#include "core/NMEAInfo.h"
#include "core/Locks.h"
#include "core/Globals.h"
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
#include "core/MessageBox.h"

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

// A CUP field that holds a comma or a double quote, or begins or ends with a
// blank, goes in quotes: any CSV reader then reads it whole, as it is.
bool NeedsQuotes(const std::string& text) {
  return text.find_first_of(",\"") != std::string::npos ||
         (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

std::string FieldText(const std::string& text) { return NeedsQuotes(text) ? Quoted(text.c_str()) : text; }

// A description taken over from the line it was read from, as one field: a
// quoted field that ends with its closing quote, or an unquoted one no
// reader cuts, stands as it is; anything else is quoted afresh.
std::string RawDescription(const std::string& raw) {
  if (!raw.empty() && raw[0] == '"') {
    size_t end = raw.size();
    while (end > 1 && raw[end - 1] == ' ') --end;
    const std::string text = CupLastFieldText(raw);
    if (end > 1 && raw[end - 1] == '"' && Quoted(text.c_str()) == raw.substr(0, end)) return raw.substr(0, end);
    return Quoted(text.c_str());
  }
  if (!NeedsQuotes(raw)) return raw;
  std::string text = raw;
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return Quoted(text.c_str());
}

// UTF-8 text in Windows-1252; a character the code page lacks becomes '?'.
std::string ToWindows1252(const std::string& text) {
  static Poco::UTF8Encoding utf8;
  static Poco::Windows1252Encoding cp1252;
  Poco::TextConverter converter(utf8, cp1252, '?');
  std::string out;
  converter.convert(text, out);
  return out;
}

// An OziExplorer file is written in the Windows code page, but the reader
// takes a line that is valid UTF-8 as UTF-8 and the file as Latin-1 only
// from its first line that is not. Where the first line beyond ASCII is
// valid UTF-8 in the code page too ("\xC3\x83\xC2\xA9" is C3 A9 there, read
// back as one letter), its texts would change with every save: such a file
// is written in UTF-8 after a byte-order mark, which the reader knows.
bool gOziInUTF8 = false;

std::string OziText(const char* text, size_t max) {
  const std::string line = LineText(text, max, ',');
  return gOziInUTF8 ? line : ToWindows1252(line);
}

bool IsASCII(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool OziNeedsUTF8() {
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    const WAYPOINT& wp = WayPointList[i];
    if (wp.FileNum != globalFileNum) continue;
    const std::string name = ToWindows1252(LineText(wp.Name, 30, ','));
    const std::string comment = ToWindows1252(LineText(wp.Comment, 40, ','));
    if (IsASCII(name) && IsASCII(comment)) continue;
    return ValidateUTF8(name.c_str()) && ValidateUTF8(comment.c_str());
  }
  return false;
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

const CupColumns kClassicLayout;

// The layout a record was read in, null when it kept no line.
const CupColumns* SourceLayout(const WAYPOINT& wpt) {
  const std::vector<CupColumns>& layouts = CupFileLayouts[globalFileNum];
  if (wpt.FileLine == nullptr || wpt.FileLayout < 0 || wpt.FileLayout >= static_cast<short>(layouts.size())) {
    return nullptr;
  }
  return &layouts[wpt.FileLayout];
}

// Layouts: an index into the slot's layouts, the classic one, or none yet.
constexpr int kClassic = -1;
constexpr int kNoLayout = -2;

// The file's first layout when it has columns a record cannot hold.
int FirstLayout() {
  const std::vector<CupColumns>& layouts = CupFileLayouts[globalFileNum];
  return !layouts.empty() && layouts[0].keepLines ? 0 : kClassic;
}

// The layout a record is written in: its file's own when that has columns
// the record cannot hold, the classic one otherwise. A record that kept no
// line goes on in the current one.
int OutputLayout(const WAYPOINT& wpt, int current) {
  const CupColumns* source = SourceLayout(wpt);
  if (source == nullptr) {
    return current == kNoLayout ? FirstLayout() : current;
  }
  return source->keepLines ? wpt.FileLayout : kClassic;
}

const CupColumns& LayoutColumns(int layout) {
  return layout == kClassic ? kClassicLayout : CupFileLayouts[globalFileNum][layout];
}

void WriteCupHeader(FILE* fp, int layout) {
  if (layout == kClassic) {
    std::fputs(CUP_HEADER, fp);
  } else {
    std::fprintf(fp, "%s\r\n", LayoutColumns(layout).header.c_str());
  }
}

// One CUP line in the layout's columns: the record's fields, and from the
// line it was read from the columns it has no field for and the description,
// while the comment is the one read from it.
void WriteCupLine(FILE* fp, const WAYPOINT& wpt, int layout) {
  const CupColumns& out = LayoutColumns(layout);
  std::vector<std::string> fields(static_cast<size_t>(out.count));
  const auto set = [&](int column, std::string value) {
    if (column >= 0 && column < out.count) fields[column] = std::move(value);
  };
  char lat[16], lon[16];
  LatitudeToCUPString(wpt.Latitude, lat);
  LongitudeToCUPString(wpt.Longitude, lon);
  char elev[24], style[16], rwdir[16] = "", rwlen[24] = "";
  std::snprintf(elev, sizeof(elev), "%d.0m", static_cast<int>(std::lround(wpt.Altitude)));
  std::snprintf(style, sizeof(style), "%d", wpt.Style);
  if (wpt.RunwayDir >= 0) std::snprintf(rwdir, sizeof(rwdir), "%d", wpt.RunwayDir);
  // A length of 0 read from a file is written as it was; -1 is none.
  if (wpt.RunwayLen >= 0) std::snprintf(rwlen, sizeof(rwlen), "%d.0m", wpt.RunwayLen);
  const size_t freqLen = strnlen(wpt.Freq, sizeof(wpt.Freq));
  set(out.name, Quoted(wpt.Name));
  set(out.code, wpt.Code[0] ? Quoted(wpt.Code) : std::string());
  set(out.country, FieldText(wpt.Country));
  set(out.lat, lat);
  set(out.lon, lon);
  set(out.elev, elev);
  set(out.style, style);
  set(out.rwdir, rwdir);
  set(out.rwlen, rwlen);
  set(out.freq, freqLen > 0 && freqLen < 16 ? Quoted(wpt.Freq) : std::string());

  const bool descLast = out.desc == out.count - 1;
  std::string desc = LineText(wpt.Comment, MAX_COMMENT);
  if ((!descLast && !desc.empty()) || NeedsQuotes(desc)) desc = Quoted(desc.c_str());
  if (const CupColumns* source = SourceLayout(wpt)) {
    const std::string line = wpt.FileLine;
    std::vector<std::string> split;
    std::vector<size_t> starts;
    SplitCupLine(line.c_str(), &split, &starts);
    if (source->desc >= 0 && source->desc < static_cast<int>(split.size())) {
      // The description read whole, when the comment is still the one it
      // gave (a long one is cut in the record).
      const bool sourceLast = source->desc == source->count - 1;
      if (CupDescription(line, starts, split, source->desc, sourceLast) == (wpt.Comment ? wpt.Comment : "")) {
        desc = RawDescription(CupRawField(line, starts, source->desc, sourceLast));
      }
    }
    if (layout != kClassic) {
      for (int column = 0; column < out.count; ++column) {
        if (!out.Holds(column)) fields[column] = CupRawField(line, starts, column, column == out.count - 1);
      }
    }
  }
  set(out.desc, desc);

  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += ',';
    text += fields[i];
  }
  text += "\r\n";
  std::fputs(text.c_str(), fp);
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
    case LKW_CUP:
      WriteCupLine(fp, *wpt, OutputLayout(*wpt, kNoLayout));
      break;
    case LKW_COMPE: {
      // The name ends at the first blank and holds at most 16 characters.
      char name[16 * 4 + 1];
      CopyTruncateString(name, sizeof(name), wpt->Name, 16);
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
      // The format's texts are in the Windows code page, not UTF-8.
      std::fprintf(fp, "%d,%s,%.6f,%.6f,,0,1,3,0,65635,%s,0,0,0,%d,6,0,17\r\n", PositionInSlot(wpt),
                   OziText(wpt->Name, 30).c_str(), wpt->Latitude, wpt->Longitude, OziText(wpt->Comment, 40).c_str(),
                   static_cast<int>(std::lround(wpt->Altitude * 3.281)));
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
  const int format = WpFileType[globalFileNum + 1];
  switch (format) {
    case LKW_COMPE:
      std::fputs("G  WGS 84\r\nU  1\r\n", fp);
      break;
    case LKW_OZI:
      gOziInUTF8 = OziNeedsUTF8();
      if (gOziInUTF8) std::fputs("\xEF\xBB\xBF", fp);
      std::fputs("OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\nReserved 3\r\n", fp);
      break;
    default:
      break;
  }
  // The comment lines the file had before its header come first again.
  if (format == LKW_CUP) std::fputs(CupPreamble[globalFileNum].c_str(), fp);
  // A CUP header goes before the first line and wherever the layout changes.
  int current = kNoLayout;
  for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
    WAYPOINT& wp = WayPointList[i];
    if (wp.FileNum != globalFileNum) continue;
    if (static_cast<int>(i) == HomeWaypoint) {
      wp.Flags |= HOME;
    }
    if (format != LKW_CUP) {
      WriteWayPointFileWayPoint(fp, &wp);
      continue;
    }
    const int layout = OutputLayout(wp, current);
    if (layout != current) {
      WriteCupHeader(fp, layout);
      current = layout;
    }
    WriteCupLine(fp, wp, layout);
  }
  if (format == LKW_CUP && current == kNoLayout) {
    WriteCupHeader(fp, FirstLayout());
  }
  gOziInUTF8 = false;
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

int GetVirtualWaypointMarkerSlot() {
  if (CurrentMarker < 9 || CurrentMarker >= 18) {
    CurrentMarker = 9;
  } else {
    ++CurrentMarker;
  }
  return CurrentMarker;
}

void MarkLocation(double lon, double lat, double altitude) {
  // The date and time of the fix are copied under the lock; the file is
  // appended after it is released.
  int year, month, day, second;
  double fixTime;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    year = GPS_INFO.Year;
    month = GPS_INFO.Month;
    day = GPS_INFO.Day;
    second = GPS_INFO.Second;
    fixTime = GPS_INFO.Time;
  }
  char name[32];
  std::snprintf(name, sizeof(name), "ZV%04d%02d%02d.cup", year % 10000, month % 100, day % 100);
  char path[MAX_PATH];
  if (!LocalPath(path, "_Waypoints", name)) return;

  char timeText[16];
  Units::TimeToTextSimple(timeText, TimeLocal(static_cast<int>(fixTime)));
  char nearText[24] = "unknown";
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    const int nearest = FindNearestFarVisibleWayPoint(lon, lat, 15000, 0);
    if (nearest >= 0) {
      CopyTruncateString(nearText, 20, WayPointList[nearest].Name);
    }
  }
  char markerName[32];
  std::snprintf(markerName, sizeof(markerName), "MK%s%02d", timeText, second % 100);

  const bool exists = zv::filesystem::exist(path);
  if (FILE* fp = std::fopen(path, exists ? "ab" : "wb")) {
    if (!exists) std::fputs(CUP_HEADER, fp);
    char la[16], lo[16];
    LatitudeToCUPString(lat, la);
    LongitudeToCUPString(lon, lo);
    std::fprintf(fp, "%s,ZEVARO,,%s,%s,%d.0m,1,,,,Created on %02d-%02d-%04d at h%s near: %s\r\n", markerName, la, lo,
                 static_cast<int>(altitude), day, month, year, timeText, nearText);
    std::fclose(fp);
  }

  // The calculation and draw threads read the marker slots under the
  // waypoint lock, as every other writer of the list takes it.
  CScopeLock guard(LockTaskData, UnlockTaskData);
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
