// Whether the aircraft is inside the observation zone of a task point at
// this fix: the start (with its height rule and the crossing of its edge),
// a fixed turnpoint sector of a racing task, an assigned area or paraglider
// cylinder or cone, and the finish. Calculation thread, on the pass's copies.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// The start height (above mean sea level with StartHeightRef 1, else above
// ground) is within StartMaxHeight plus Margin (both mm). True without a
// limit, and for a height above ground without valid terrain.
bool InsideStartHeight(NMEA_INFO* Basic, DERIVED_INFO* Calculated, unsigned Margin = 0);

// The start zone of waypoint Index with outbound bearing OutBound: inside
// the start circle, or within range on the near side of the start line, or
// inside the 90 degree start sector. Out of range of a line or sector clears
// LastInSector. A circle leaves it alone.
bool InStartSector_Internal(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int Index, double OutBound,
                            bool& LastInSector);
// Inside the start zone of the task start or of an alternative start, at a
// valid height; CrossedStart tells whether a start was crossed at this fix.
// A crossing at an alternative start makes it the task start (and refreshes
// the task). index receives the waypoint of the last alternative start
// examined. Takes LockTaskData.
bool InStartSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int& index, bool* CrossedStart);
// Inside the fixed turnpoint sector of point the_turnpoint (racing tasks).
bool InTurnSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int the_turnpoint);
// Inside the area of the point (assigned-area and paraglider tasks), cones
// at Altitude. Takes LockTaskData.
bool InAATTurnSector(double longitude, double latitude, int the_turnpoint, double Altitude);
// The bearing x lies on the clockwise arc from start to end, both ends
// included; an arc of a whole turn (0 to 360) holds every bearing.
bool OnClockwiseArc(double start, double end, double x);
// True at the fix at which the finish of point i counts as reached. Takes
// LockTaskData.
bool InFinishSector(NMEA_INFO* Basic, DERIVED_INFO* Calculated, int i);

// The memories of the start and finish tests back to program start (tests).
void ResetSectorTestState();
