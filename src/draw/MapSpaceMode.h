// The page shown in the map's place (the moving map, a nearest list, a
// multimap ...); the page engine switches it. With it the page state that the
// pages share with the page engine and the virtual keys.
#pragma once

constexpr short MSM_MAP = 1;  // the moving map
constexpr int MSM_TOP = 25;   // one past the highest page value

// Values of MapSpaceMode.
enum : short {
  PAGE_WELCOME = 0,
  PAGE_MAP = 1,
  PAGE_NEAREST_LANDABLES = 2,
  PAGE_NEAREST_AIRPORTS = 3,
  PAGE_COMMONS = 4,
  PAGE_RECENT = 5,
  PAGE_INFO_2 = 6,
  PAGE_INFO_1 = 7,
  PAGE_INFO_3 = 8,
  PAGE_INFO_4 = 9,
  PAGE_TRI = 10,
  PAGE_NEAREST_TURNPOINTS = 11,
  PAGE_TRAFFIC = 12,
  PAGE_TARGET_INFO = 13,
  PAGE_TARGET_TRAFFIC = 14,
  PAGE_INFO_5 = 15,
  PAGE_NEAREST_AIRSPACES = 16,
  PAGE_THERMALS = 17,
  PAGE_RADAR = 18,
  PAGE_SIDEVIEW_TRACK = 19,
  PAGE_SIDEVIEW_TARGET = 20,
  PAGE_SIDEVIEW_AIRSPACE = 21,
  PAGE_VISUAL_GLIDE = 22,
  PAGE_TEST = 23,
  PAGE_HSI = 24,
  PAGE_LAST = 24,
};

extern short MapSpaceMode;  // MSM_MAP

// The page event of the current frame (0 none, 1 open, 2/3 up/down on a
// multimap, 4/5 up/down keys, 6/7 the corners, 9 page changed, 10 sub-page
// changed, 11 long press, 12 tap): the keys and taps post it with its point
// (PostSideviewEvent, draw/Sideview.h), the draw thread receives it here at
// the start of the page's frame, and the page clears it. Draw thread only.
extern short ZVevent;

// List pages, by page value: current sub-page (0 to 8), selected row, right
// x of the five header boxes, bottom y of the header; Numpages is the
// number of sub-pages of the list on screen (1 to 9).
constexpr int MAXPAGEVALUES = 25;
extern short Numpages;
extern short SelectedPage[MAXPAGEVALUES];
extern short SelectedRaw[MAXPAGEVALUES];
extern short SortBoxX[MAXPAGEVALUES][7];
extern short SortBoxY[MAXPAGEVALUES];
