#include "draw/MapSpaceMode.h"

short MapSpaceMode = MSM_MAP;
short ZVevent = 0;
