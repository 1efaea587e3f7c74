// The page shown in the map's place (the moving map, a nearest list, a
// multimap ...); the page engine switches it.
#pragma once

constexpr short MSM_MAP = 1;  // the moving map

extern short MapSpaceMode;  // MSM_MAP

// The page event of the current frame, set by the keys and taps (0 none,
// 2/3 shrink/grow the top view, 4/5 zoom, 6/7 the corners, 9 page changed,
// 11 tap); the page clears it.
extern short ZVevent;
