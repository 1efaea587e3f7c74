// Page actions of a tap or a page key by where it falls and how long it was
// held: stepping pages, groups and stripes, paging and sorting the lists.
#pragma once

// The list pages, sortable by tapping their header.
bool isListPage();

// keytime: press duration in ms; vkmode 0 tap, 1 up or previous, 2 down or
// next, 3 previous page type, 4 next page type. 0 when handled (or
// ignored); 38 / 40 up / down on the moving map (193 / 194 held 1.5 s);
// 99 a tap while panning in the simulator as a paraglider.
int ProcessVirtualKey(int x, int y, long keytime, short vkmode);
// Taps outside the map: nothing, 0.
int ProcessSubScreenVirtualKey(int x, int y, long keytime, short vkmode);
