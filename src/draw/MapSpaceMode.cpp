/*
 * Gives the shared page state its start values: moving map, no event.
 */
#include "draw/MapSpaceMode.h"

short MapSpaceMode = MSM_MAP;
short ZVevent = 0;
// A count, so 1 goes with sub-page index 0.
short Numpages = 1;
short SelectedPage[MAXPAGEVALUES] = {};
short SelectedRaw[MAXPAGEVALUES] = {};
short SortBoxX[MAXPAGEVALUES][7] = {};
short SortBoxY[MAXPAGEVALUES] = {};
