#include "draw/MapSpaceMode.h"

short MapSpaceMode = MSM_MAP;
short ZVevent = 0;
short SelectedPage[MSM_TOP];
short SelectedRaw[MSM_TOP];
int SortBoxY[MSM_TOP];
int SortBoxX[MSM_TOP][5];
short Numpages = 0;
