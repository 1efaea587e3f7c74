// Side-view page state kept in the profile, and what the side-view pages
// share with the radar: the diagram and the small drawing operations.
#pragma once

#include "lib/PixelTypes.h"

class ZVSurface;

// Per side-view page: 1 when its top view is north up, 0 when it turns with
// the view direction.
extern int MMNorthUp_Runtime[4];

// The current side-view page: 0 track, 1 target, 2 nearest airspace,
// 3 visual glide.
extern int Sideview_asp_heading_task;
// The top view's share of the multimap in percent, and its area in the last
// frame (bottom 0 when there is none).
extern int Current_Multimap_SizeY;
extern PixelRect Current_Multimap_TopRect;

// A diagram's value window (metres) and its pixel rectangle.
struct DiagrammStruct {
  double fXMin = 0;
  double fXMax = 0;
  double fYMin = 0;
  double fYMax = 0;
  PixelRect rc{};
};

// Sets the side-view page and returns the previous one.
int SetSideviewPage(int page);
int GetSideviewPage();
// The page index is held within 0 to 3.
void SetMMNorthUp(int page, int value);
int GetMMNorthUp(int page);

// Marks rc as selected: solid black edges, then light dashes over them.
void DrawSelectionFrame(ZVSurface& surface, const PixelRect& rc);
