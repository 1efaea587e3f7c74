// Which landable places the map shows as reachable, and their arrival
// heights: a paced pass of the draw thread over the waypoints, in slots when
// the list is large.
#pragma once

struct NMEA_INFO;
struct DERIVED_INFO;

// True when a straight glide of LegToGo metres on LegBearing from the
// aircraft's position and navigation altitude stays clear of the terrain.
// Takes the terrain lock.
bool CheckLandableReachableTerrainNew(NMEA_INFO* Basic, DERIVED_INFO* Calculated, double LegToGo,
                                      double LegBearing);

// The waypoints [first, last) one pass computes.
struct ReachableRange {
  int first;
  int last;
};

// The slot after slot for a list of n waypoints: 0 (all of them) up to 200,
// else n / 400 slots, at least 5 and at most 20, cycling 1 to numslots.
ReachableRange NextReachableSlot(int n, short& slot);

// Forgets the pacing and the slot, as at program start (tests).
void ResetWaypointReachable();
