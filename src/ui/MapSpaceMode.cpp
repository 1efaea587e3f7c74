/*
 * Defines the global map space mode, which starts as MSM_MAP.
 */
#include "ui/MapSpaceMode.h"

short MapSpaceMode = MSM_MAP;
