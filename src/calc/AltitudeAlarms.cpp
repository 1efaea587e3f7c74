#include "calc/AltitudeAlarms.h"

zvalarms_s ZValarms[3] = {};
