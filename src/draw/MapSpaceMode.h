// The page shown in the map's place (the moving map, a nearest list, a
// multimap ...); the page engine switches it.
#pragma once

constexpr short MSM_MAP = 1;  // the moving map

extern short MapSpaceMode;  // MSM_MAP
// The pending page event, reset by the page that handles it (1 a tap, 9 the
// page changed ...).
extern short ZVevent;
