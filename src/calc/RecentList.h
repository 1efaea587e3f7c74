// The recent list: the waypoints the pilot went to directly, newest first,
// kept from one run to the next in "_Configuration/History.txt" with each
// waypoint's checksum, so that a changed waypoint file is noticed. The list
// (RecentIndex, RecentChecksum, RecentNumber) is changed only under
// LockTaskData, which every operation here takes.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// Glide values of the listed waypoints every 5 s (or when the page forces
// it); drops waypoints that no longer exist.
void DoRecent(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
// A go-to: the waypoint first, the others after it without it, 49 at most.
void InsertRecentList(int newwp);
// Removes every entry of the waypoint, keeping the order.
void RemoveRecentList(int newwp);
void ResetRecentList();
// Reads the file; entries before the first bad one are kept. False when
// nothing could be read (no waypoints, no file).
bool LoadRecentList();
// Replaces the file whole; a waypoint whose checksum changed ends the list
// written. False, with the old file left as it was, on failure.
bool SaveRecentList();
// Back to program start: no rebuild run yet (tests).
void ResetRecentListState();
