// The FLARM radar page's state and the diagram routines it shares with the
// side-view pages (MapWindow::ZVDrawFlarmRadar, HeightToY, DistanceToX,
// DrawXGrid and DrawYGrid are in draw/MapWindow.h).
#pragma once

#include "draw/Sideview.h"

class ZVSurface;

// The glider type text of a radar target, terminator included.
constexpr int FLARMTYPE_SIZE = 23;

// "%.1f" of value when step < 1, else "%.0f" (text of 32 at least).
void FormatTicText(char* text, double value, double step);
// A glider seen from the side at (dist, altitude) of the diagram, foreshortened
// by bearing, in the brush the caller selected.
void RenderFlarmPlaneSideview(ZVSurface& surface, const PixelRect& rc, double dist, double altitude, double bearing,
                              DiagrammStruct* dia, double scale);

// The climb brush index 0 to 8 of a 30-second average (one step per 0.5 m/s).
int RadarClimbColour(double average30s);
// The range tick (user distance units) of a diagram width in metres, and the
// height tick (user units) of a height span in metres.
double RadarRangeTick(double width);
double RadarHeightTick(double span, bool feet);

// The view state between frames.
double RadarScale();
void SetRadarScale(double scale);
double RadarSplit();
void SetRadarSplit(double split);
int RadarTraceMode();
void SetRadarTraceMode(int mode);
bool RadarHeightScaleSelected();
double RadarHeightScale();
void SetRadarHeightScale(double scale);
