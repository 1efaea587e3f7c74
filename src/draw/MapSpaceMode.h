// The page shown in the map's place (the moving map, a nearest list, a
// multimap ...) and the page state the page drawing reads; the page engine
// switches them.
#pragma once

constexpr short MSM_MAP = 1;  // the moving map
constexpr int MSM_TOP = 25;   // one past the highest page value

extern short MapSpaceMode;  // MSM_MAP

// Pending page event for the page drawing: 0 none, 1 long press on a page,
// 2 / 3 previous / next on a multimap page, 4 / 5 tap in the upper / lower
// part, 6 / 7 top-left / top-right corner, 9 a new page, 10 the list page
// changed, 11 long press / 12 tap on a multimap page.
extern short ZVevent;
// Per page: the list page shown and the row selected.
extern short SelectedPage[MSM_TOP];
extern short SelectedRaw[MSM_TOP];
// Per list page: the bottom of its header row and the column limits.
extern int SortBoxY[MSM_TOP];
extern int SortBoxX[MSM_TOP][5];
// The number of list pages of the list shown.
extern short Numpages;
