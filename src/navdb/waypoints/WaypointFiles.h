// Loading the two waypoint files into the store and writing them back.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "lib/ZipFile.h"

#include "navdb/waypoints/CupFormat.h"
#include "navdb/waypoints/Waypoint.h"

void ReadWayPoints();
int ReadWayPointFile(ZZIP_FILE* fp, const char* CurrentWpFileName);

// The task section of a CUP file ("-----Related Tasks" to the end, as read),
// per file slot, written back after the waypoints.
extern std::string CupTaskSection[2];

// The comment lines ("*...") of a CUP file before its header, per file slot,
// each with "\r\n", written back before the header.
extern std::string CupPreamble[2];

// The header layouts of a CUP file, per file slot, in the order read; a
// record's FileLayout indexes them.
extern std::vector<CupColumns> CupFileLayouts[2];

// The file name setting of a slot (0 first file, 1 second file).
char* WaypointFileSetting(int slot);
