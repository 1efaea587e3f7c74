/*
 * Keeps the two parallel waypoint lists, where entry i of WayPointCalc holds the computed values
 * of entry i of WayPointList. A reload in ReadWayPoints clears both, lays down the reserved block
 * at the front, appends the records parsed from the files, then gives the computed entries their
 * start values; SetHome picks the home from the result. Records carry raw heap pointers for their
 * texts, so ownership is moved by hand: a successful append leaves the source record zeroed.
 * Whatever changes the list also reports to the spatial index or keeps both sizes equal.
 */
#include "navdb/waypoints/WaypointStore.h"

#include <cstdlib>
#include <cstring>
#include <exception>

#include "core/NMEAInfo.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/MsgToken.h"
#include "core/RuntimeLog.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "core/MessageBox.h"

std::vector<WAYPOINT> WayPointList;
std::vector<WAYPOINT_CALCULATED> WayPointCalc;
// The file slot being read or written, 0 or 1. The reading and writing loops set it and put it
// back to 0, and the writer picks out records by comparing their FileNum with it.
int globalFileNum = 0;
// Indexed by slot + 1, so the two files use entries 1 and 2. A value of -1 marks a file that was
// not read, which WaypointWriteFiles then leaves alone.
int WpFileType[3] = {0, 0, 0};
char WpHome_Name[31] = "";
bool DisableBestAlternate = true;
int WaypointOutOfTerrainRangeDontAskAgain = 0;
// Starts below the marker range 9 to 18, so the first call of GetVirtualWaypointMarkerSlot gives
// 9; after 18 it returns to 9 and the oldest marker is overwritten.
int CurrentMarker = 8;

// The field must hold null or a heap pointer, and text must not point into it, because the old
// text is freed before the new one is copied.
bool SetWaypointText(char*& field, const char* text) {
  std::free(field);
  field = nullptr;
  if (text == nullptr || text[0] == '\0') {
    return true;
  }
  field = strdup(text);
  return field != nullptr;
}

// The pointers are nulled as well as freed, so a record can pass through here again, as the
// reader's Temp does on each round.
void FreeWaypointTexts(WAYPOINT& wp) {
  std::free(wp.Details);
  wp.Details = nullptr;
  std::free(wp.Comment);
  wp.Comment = nullptr;
  std::free(wp.FileLine);
  wp.FileLine = nullptr;
}

namespace {

void ReportAppendFailure(const char* what) {
  StartupStore("FAILED! <%s>\r\n", what);
  MessageBoxX(MsgToken(486), MsgToken(266), mbOk);
}

}  // namespace

// Takes over the record's texts. If the first append fails, the caller still owns them; if the
// second list cannot grow, they are freed with the removed entry and the caller's record is
// already zeroed. Either way the caller may call FreeWaypointTexts on its record after false.
bool AddWaypoint(WAYPOINT& Waypoint) {
  try {
    WayPointList.push_back(Waypoint);
    WaypointIndexChanged();
  } catch (const std::exception& e) {
    ReportAppendFailure(e.what());
    return false;
  }
  // The list entry now holds the same pointers, so the source must forget them or both would free
  // them.
  std::memset(&Waypoint, 0, sizeof(Waypoint));
  try {
    WayPointCalc.resize(WayPointList.size(), WAYPOINT_CALCULATED{});
  } catch (const std::exception& e) {
    // Keep the lists parallel: the record is released with the list entry.
    FreeWaypointTexts(WayPointList.back());
    WayPointList.pop_back();
    ReportAppendFailure(e.what());
    return false;
  }
  return true;
}

// Removes the reserved slots too, so InitVirtualWaypoints has to run before anything uses them
// again.
void CloseWayPoints() {
  for (WAYPOINT& wp : WayPointList) {
    FreeWaypointTexts(wp);
  }
  WayPointList.clear();
  WayPointCalc.clear();
  WaypointIndexChanged();
  WaypointOutOfTerrainRangeDontAskAgain = WaypointsOutOfRange;
}

namespace {

// A program ended by a signal skips the shutdown that closes the list: the
// texts go with the list at exit (this object is destroyed before it).
struct WaypointTextsAtExit {
  // Objects of one source file are destroyed in reverse order of definition, so this one has to
  // stay below WayPointList.
  ~WaypointTextsAtExit() {
    for (WAYPOINT& wp : WayPointList) FreeWaypointTexts(wp);
  }
} waypointTextsAtExit;

}  // namespace

namespace {

struct ReservedSlot {
  int token;          // name from this token, 0 for a literal name
  const char* name;   // literal name
  int commentToken;   // comment from this token, 0 for a literal comment
  const char* comment;
};

// A row's position is its index in WayPointList, so rows cannot be reordered. The ten rows at the
// end are indices 9 to 18, the marker slots.
const ReservedSlot kReserved[NUMRESWP] = {
    {1316, nullptr, 0, "WAITING FOR GPS POSITION"},
    {1317, nullptr, 1320, nullptr},
    {1318, nullptr, 1321, nullptr},
    {1319, nullptr, 1322, nullptr},
    {0, "OPTIMIZED", 0, "OPTIMIZED"},
    {1813, nullptr, 0, "FAI OPTIMIZED VIRTUAL TURNPOINT"},
    {1814, nullptr, 0, "START OF FREEFLIGHT VIRTUAL TURNPOINT"},
    {0, "", 0, "PANPOS VIRTUAL TURNPOINT"},
    {1815, nullptr, 0, "UNUSED VIRTUAL TURNPOINT"},
    {0, "ZVMARKER", 0, ""}, {0, "ZVMARKER", 0, ""}, {0, "ZVMARKER", 0, ""}, {0, "ZVMARKER", 0, ""},
    {0, "ZVMARKER", 0, ""}, {0, "ZVMARKER", 0, ""}, {0, "ZVMARKER", 0, ""}, {0, "ZVMARKER", 0, ""},
    {0, "ZVMARKER", 0, ""}, {0, "ZVMARKER", 0, ""},
};

}  // namespace

void AddReservedWaypoints() {
  if (WayPointList.size() > NUMRESWP) {
    for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
      // The resize below drops these entries without freeing their texts.
      FreeWaypointTexts(WayPointList[i]);
    }
  }
  WayPointList.resize(NUMRESWP, WAYPOINT{});
  WayPointCalc.resize(NUMRESWP, WAYPOINT_CALCULATED{});

  for (int i = 0; i < NUMRESWP; ++i) {
    WAYPOINT& wp = WayPointList[i];
    WAYPOINT_CALCULATED& calc = WayPointCalc[i];
    const ReservedSlot& slot = kReserved[i];
    std::free(wp.Details);
    std::free(wp.FileLine);
    // Saved before the memset, which would otherwise lose the only pointer to the buffer.
    char* comment = wp.Comment;
    std::memset(&wp, 0, sizeof(wp));
    wp.Number = i + 1;
    wp.Latitude = RESWP_INVALIDNUMBER;
    wp.Longitude = RESWP_INVALIDNUMBER;
    wp.Altitude = RESWP_INVALIDNUMBER;
    wp.Flags = TURNPOINT;
    wp.Format = LKW_VIRTUAL;
    wp.FileNum = -1;
    wp.RunwayLen = 0;
    wp.RunwayDir = 0;
    CopyTruncateString(wp.Name, sizeof(wp.Name), slot.token ? MsgToken(slot.token) : slot.name);

    // The flight computer writes its own texts into these comments later, so
    // every slot keeps a buffer of full size.
    if (comment == nullptr || std::strlen(comment) + 1 < static_cast<size_t>(COMMENT_SIZE)) {
      // The buffer's size is not recorded, only its text length is known. A text of COMMENT_SIZE -
      // 1 characters proves a full buffer and it is kept; a shorter one proves nothing, so a new
      // buffer is made.
      std::free(comment);
      comment = static_cast<char*>(std::calloc(COMMENT_SIZE, 1));
    }
    wp.Comment = comment;
    if (comment != nullptr) {
      CopyTruncateString(comment, COMMENT_SIZE, slot.commentToken ? MsgToken(slot.commentToken) : slot.comment);
    }
    if (i >= RESWP_LASTTHERMAL && i <= RESWP_OPTIMIZED) {
      calc.WpType = WPT_TURNPOINT;
      calc.IsLandable = calc.IsAirport = calc.IsOutlanding = false;
    }
    if (i == RESWP_LASTTHERMAL) {
      wp.Visible = true;
      wp.FarVisible = true;
      wp.Style = STYLE_THERMAL;
    }
    if (i >= RESWP_FIRST_MARKER) {
      wp.Style = STYLE_MARKER;
      calc.WpType = WPT_UNKNOWN;
      calc.IsLandable = calc.IsAirport = calc.IsOutlanding = false;
    }
  }
}

void InitVirtualWaypoints() {
  // Once a real waypoint follows the block, the reserved slots are left as they are, with their
  // markers; a list of the block alone is rebuilt.
  if (WayPointList.size() < NUMRESWP + 1) {
    AddReservedWaypoints();
  }
}

namespace {

// The computed companion of waypoint i at its start values; true when the
// waypoint is landable.
bool InitWayPointCalcEntry(size_t i) {
  WAYPOINT_CALCULATED& c = WayPointCalc[i];
  c.Preferred = false;
  c.Distance = -1;
  c.Bearing = -1;
  c.GR = -1;
  c.VGR = -1;
  c.NextETE = 0;
  for (int k = 0; k < 4; ++k) {
    c.AltArriv[k] = -1;
    c.AltReqd[k] = -1;
  }
  const int flags = WayPointList[i].Flags;
  // Tested before LANDPOINT, so a waypoint with both flags counts as an airport and not as an
  // outlanding.
  if (flags & AIRPORT) {
    c.IsAirport = true;
    c.IsLandable = true;
    c.IsOutlanding = false;
    c.WpType = WPT_AIRPORT;
    return true;
  }
  if (flags & LANDPOINT) {
    c.IsAirport = false;
    c.IsLandable = true;
    c.IsOutlanding = true;
    c.WpType = WPT_OUTLANDING;
    return true;
  }
  c.IsAirport = c.IsLandable = c.IsOutlanding = false;
  c.WpType = WPT_TURNPOINT;
  return false;
}

}  // namespace

void InitWayPointCalc() {
  DisableBestAlternate = true;
  WayPointCalc.resize(WayPointList.size(), WAYPOINT_CALCULATED{});
  bool anyLandable = false;
  for (size_t i = 0; i < WayPointList.size(); ++i) {
    // The call stands first: the other way round, || would skip every entry after the first
    // landable one.
    anyLandable = InitWayPointCalcEntry(i) || anyLandable;
  }
  if (anyLandable) {
    DisableBestAlternate = false;
  }
}

// Ownership of the comment passes even on failure: it is freed here and the record's pointer is
// null. Details and FileLine stay with the caller's record.
int FindOrAddWaypoint(WAYPOINT* read_waypoint, bool look_for_airfield) {
  if (read_waypoint == nullptr) return -1;
  // Cut at a whole character.
  char name[sizeof read_waypoint->Name];
  // Cut before the search, so that the matching functions see the name as it would be stored.
  CopyTruncateStringUTF8(name, sizeof name, read_waypoint->Name, kTaskWaypointNameChars);
  std::memcpy(read_waypoint->Name, name, sizeof name);

  const int found = look_for_airfield ? FindMatchingAirfield(read_waypoint) : FindMatchingWaypoint(read_waypoint);
  if (found >= 0) return found;

  // The new waypoint takes the comment over; it belongs to no file.
  WAYPOINT copy = *read_waypoint;
  read_waypoint->Comment = nullptr;
  copy.Details = nullptr;
  copy.FileLine = nullptr;
  copy.FileLayout = 0;
  copy.FileNum = -1;
  // The size before the append is the index the copy will get: with 500 entries, both are 500.
  copy.Number = static_cast<int>(WayPointList.size());
  if (!AddWaypoint(copy)) {
    std::free(copy.Comment);
    return -1;
  }
  const size_t index = WayPointList.size() - 1;
  if (InitWayPointCalcEntry(index)) DisableBestAlternate = false;
  return static_cast<int>(index);
}

// Chooses the home in order: the airfields' home, the current one if still real, the first
// waypoint flagged HOME, then the one remembered in WpHome_Lat, WpHome_Lon and WpHome_Name. A
// reset clears the indices but not the airfields' home or the remembered one, so either can supply
// the home again.
void SetHome(bool reset) {
  if (reset || !IsRealWaypoint(HomeWaypoint)) {
    HomeWaypoint = -1;
  }
  if (reset || (Alternate1 != -1 && !IsRealWaypoint(Alternate1)) ||
      (Alternate2 != -1 && !IsRealWaypoint(Alternate2))) {
    Alternate1 = -1;
    Alternate2 = -1;
  }
  if (reset || !IsRealWaypoint(TeamCodeRefWaypoint)) {
    TeamCodeRefWaypoint = -1;
  }
  if (IsRealWaypoint(AirfieldsHomeWaypoint)) {
    HomeWaypoint = AirfieldsHomeWaypoint;
  }
  if (!IsRealWaypoint(HomeWaypoint)) {
    HomeWaypoint = -1;
    for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
      if (WayPointList[i].Flags & HOME) {
        HomeWaypoint = static_cast<int>(i);
        break;
      }
    }
  }
  if (TeamCodeRefWaypoint == -1) {
    TeamCodeRefWaypoint = HomeWaypoint;
  }
  // A latitude of 0 stands for no remembered home. Position and name must match exactly, so an
  // edited waypoint is not found.
  if (!IsRealWaypoint(HomeWaypoint) && WpHome_Lat != 0) {
    for (size_t i = NUMRESWP; i < WayPointList.size(); ++i) {
      const WAYPOINT& wp = WayPointList[i];
      if (wp.Latitude == WpHome_Lat && wp.Longitude == WpHome_Lon && std::strcmp(wp.Name, WpHome_Name) == 0) {
        HomeWaypoint = static_cast<int>(i);
        if (TeamCodeRefWaypoint == -1) {
          TeamCodeRefWaypoint = HomeWaypoint;
        }
        break;
      }
    }
  }

  if (IsRealWaypoint(HomeWaypoint)) {
    const WAYPOINT& home = WayPointList[HomeWaypoint];
    StartupStore(". HomeWaypoint set to <%s> wpnum=%d%s", home.Name, HomeWaypoint, "\n");
    GPS_INFO.Latitude = home.Latitude;
    GPS_INFO.Longitude = home.Longitude;
    GPS_INFO.Altitude = home.Altitude;
    ++GPS_INFO.AltitudeSetCount;
    short height;
    {
      // Rounding is state shared by RasterTerrain's users, so setting it and reading the height
      // stay under one lock.
      ScopeLock guard(RasterTerrain::mutex);
      RasterTerrain::SetTerrainRounding(0, 0);
      height = RasterTerrain::GetTerrainHeight(home.Latitude, home.Longitude);
    }
    if (height != TERRAIN_INVALID) {
      CALCULATED_INFO.TerrainValid = true;
    }
    // Remembered for the search above, which finds the home again when its index no longer holds.
    WpHome_Lat = home.Latitude;
    WpHome_Lon = home.Longitude;
    CopyTruncateString(WpHome_Name, sizeof(WpHome_Name), home.Name);
    return;
  }
  double lat, lon;
  // Without a home, the terrain centre serves as start position, at altitude 0; without terrain
  // either, GPS_INFO is left unchanged.
  if (RasterTerrain::GetTerrainCenter(&lat, &lon)) {
    GPS_INFO.Latitude = lat;
    GPS_INFO.Longitude = lon;
    GPS_INFO.Altitude = 0;
    CALCULATED_INFO.TerrainValid = true;
    StartupStore("...... No HomeWaypoint, default position set to terrain center%s", "\n");
  } else {
    StartupStore("...... HomeWaypoint NOT SET%s", "\n");
  }
}
