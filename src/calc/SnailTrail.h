// The trails the map draws: the last 1000 trail points in a ring and a
// thinned copy of the whole flight. The calculation thread (DoLogging) is the
// only writer. It fills a slot, then moves the head on with a release store;
// a reader loads the head with acquire and reads the slots before it. The
// ring slot at the head (the oldest point) is the one written next, so a
// reader takes at most TRAILSIZE - 2 points back from the head; the long
// trail's provisional end, the slot at its head, is rewritten in place.
#pragma once

#include <atomic>

constexpr int TRAILSIZE = 1000;
constexpr int LONGTRAILSIZE = 600;

struct SNAIL_POINT {
  float Latitude;
  float Longitude;
  double Time;           // s, the fix time; 0 for a slot never used
  unsigned short Colour;  // vario colour 0..14, 7 for no climb
  bool Circling;
  double DriftFactor;  // 0..1: how far the map drifts the point with the wind
};

struct LONG_SNAIL_POINT {
  float Latitude;
  float Longitude;
  bool FarVisible;
};

extern SNAIL_POINT SnailTrail[TRAILSIZE];
// The slot written next: once the ring is full, the oldest point.
extern std::atomic<int> SnailNext;
extern LONG_SNAIL_POINT LongSnailTrail[LONGTRAILSIZE + 1];
// Points in use (at most LONGTRAILSIZE); the slot after them is a provisional
// end point.
extern std::atomic<int> LongSnailNext;

// Empties both trails and forgets the logging step's times and positions, as
// at program start (start-up, before the calculation thread runs; tests).
void ResetLoggingState();
