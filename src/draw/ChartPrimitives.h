// What the analysis charts share beside the Statistics members
// (calc/FlightStatistics.h, defined in draw/ChartPrimitives.cpp).
#pragma once

#include "platform/surface/ZVColor.h"

// The pen of line style 7; SetChartSignalPen makes it for the screen scale
// (the analysis dialog does at each opening).
extern ZVPen penThinSignal;
void SetChartSignalPen();
