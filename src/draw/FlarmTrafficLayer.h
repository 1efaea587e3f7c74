// The rules of the FLARM traffic layer of the map.
#pragma once

#include <cstddef>

#include "core/NMEAInfo.h"

struct FlarmSymbolSizes {
  int iRectangleSize = 4;  // half side of the square of a target not heard for a while
  short tscaler = 7;       // the label's offset right and down
};

FlarmSymbolSizes FlarmTrafficSizes(int screenSize, int scale);
// The competition sign and the climb ("AB:1.2", "1.5", "AB" or "").
void FlarmTrafficLabel(const FLARM_TRAFFIC& traffic, double liftModify, char* label, size_t size);
// The index 0 (strongest sink) to 8 (strongest climb) of the climb brushes.
int FlarmClimbShade(double average30s);
