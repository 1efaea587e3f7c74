#include "ui/SetModeType.h"

#include "draw/MapSpaceMode.h"

// Only the moving map (group 0, type 1) is known until the pages are built.
void SetModeType(short modeindex, short modetype) {
  if (modeindex == 0 && modetype == 1) MapSpaceMode = MSM_MAP;
}

void InitModeTable() { MapSpaceMode = MSM_MAP; }
