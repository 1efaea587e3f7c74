// The waypoint record, its computed companion and the two parallel lists. A
// waypoint's identity everywhere is its index in WayPointList; slots 0 to 18
// are reserved virtual waypoints, file waypoints start at slot 19.
#pragma once

#include <vector>

struct _WAYPOINT_INFO {
  int Number;
  double Latitude;
  double Longitude;
  double Altitude;
  int Flags;
  char Name[31];
  char* Comment;  // heap text (malloc), owned by the record
  int UnusedZoom;
  bool Reachable;
  double AltArivalAGL;
  bool Visible;
  bool InTask;
  char* Details;  // heap text (malloc), owned by the record
  bool FarVisible;
  int FileNum;
  short Format;
  char Code[16];
  char Freq[16];
  int RunwayLen;
  int RunwayDir;
  char Country[11];
  short Style;
  // A CUP line holding more than the fields above keep (columns of its
  // file's layout without a field here, a description longer than the
  // comment's room) is kept whole, to be written back: heap text (malloc),
  // owned by the record, null otherwise. FileLayout indexes the layouts of
  // the record's file slot (CupFileLayouts).
  char* FileLine;
  short FileLayout;
};
using WAYPOINT = _WAYPOINT_INFO;

struct _WAYPOINT_CALCULATED {
  double GR;
  short VGR;
  double Distance;
  double Bearing;
  double AltArriv[4];
  double NextETE;
  bool Preferred;
  double AltReqd[4];
  short WpType;
  bool IsLandable;
  bool IsAirport;
  bool IsOutlanding;
};
using WAYPOINT_CALCULATED = _WAYPOINT_CALCULATED;

// Flags bits (the WinPilot letters A T L H S F R W). R is the scoped
// WaypointFlag::RESTRICT: the airspace types have a RESTRICT of their own.
enum : int {
  AIRPORT = 0x01,
  TURNPOINT = 0x02,
  LANDPOINT = 0x04,
  HOME = 0x08,
  START = 0x10,
  FINISH = 0x20,
  WAYPOINTFLAG = 0x80,
};
namespace WaypointFlag {
constexpr int RESTRICT = 0x40;
}

// Format of origin.
enum : short {
  LKW_DAT = 1,
  LKW_CUP = 2,
  LKW_COMPE = 3,
  LKW_OZI = 4,
  LKW_VIRTUAL = 8,
  LKW_OPENAIP = 9,
};

// WpType of the computed companion.
enum : short {
  WPT_UNKNOWN = 0,
  WPT_AIRPORT = 1,
  WPT_OUTLANDING = 2,
  WPT_TURNPOINT = 3,
};

// Styles set by the program itself.
enum : short {
  STYLE_THERMAL = 31,
  STYLE_MARKER = 32,
};

// Reserved slots.
enum : int {
  RESWP_TAKEOFF = 0,
  RESWP_LASTTHERMAL = 1,
  RESWP_TEAMMATE = 2,
  RESWP_FLARMTARGET = 3,
  RESWP_OPTIMIZED = 4,
  RESWP_FAIOPTIMIZED = 5,
  RESWP_FREEFLY = 6,
  RESWP_PANPOS = 7,
  RESWP_UNUSED = 8,
  RESWP_FIRST_MARKER = 9,
  RESWP_LAST_MARKER = 18,
  NUMRESWP = 19,
};

// Latitude and longitude of a reserved slot that holds no position.
constexpr double RESWP_INVALIDNUMBER = 1.23;
// Room of a reserved slot's comment, the terminator included.
constexpr int COMMENT_SIZE = 251;
// Room of a file waypoint's comment text, the terminator excluded.
constexpr int MAX_COMMENT = 250;

extern std::vector<WAYPOINT> WayPointList;
extern std::vector<WAYPOINT_CALCULATED> WayPointCalc;

// The file slot (0, 1) being read or written, and the format each slot's file
// was read in (index 1 and 2; -1 rejected).
extern int globalFileNum;
extern int WpFileType[3];

// The last home, kept in the profile so that it is found again after the
// waypoint file changed (latitude and longitude are core globals).
extern char WpHome_Name[31];
// No waypoint is landable: no best alternate is searched.
extern bool DisableBestAlternate;
// The pilot's standing answer about waypoints outside the terrain: 0 ask,
// 1 accept all, 2 refuse all.
extern int WaypointOutOfTerrainRangeDontAskAgain;
// The marker slot last used (9 to 18).
extern int CurrentMarker;

// True for a real waypoint index: from the first file slot to the list's end.
inline bool IsRealWaypoint(int index) {
  return index >= NUMRESWP && index < static_cast<int>(WayPointList.size());
}
