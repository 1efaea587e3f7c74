// The FLARM radar page's state and the diagram routines it shares with the
// side-view pages (MapWindow::ZVDrawFlarmRadar, HeightToY, DistanceToX,
// DrawXGrid and DrawYGrid are in draw/MapWindow.h).
#pragma once

#include <cstddef>

#include "draw/Sideview.h"

class ZVSurface;

// The glider type text of a radar target, terminator included.
constexpr int FLARMTYPE_SIZE = 23;

// "%.1f" of value when step < 1, else "%.0f" (text of 32 at least).
void FormatTicText(char* text, double value, double step);
// A range ring's distance (user units, a ring tick of step) with the unit's
// name: "0.5km", "2nm".
void RadarRingLabel(char* text, size_t size, double value, double step);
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
// The pilot's own scale: the range no longer follows the traffic.
void SetRadarScale(double scale);
// Whether the range still follows the traffic (until the pilot zooms; the
// page's opening sets it again).
bool RadarAutoRange();
// A target's offset in the radar's turned frame, metres: fx to the right,
// fy upwards.
struct RadarPoint {
  double fx, fy;
};
// The scale (the width across in units of 10 km) a radar opens at: the
// smallest of a few steps whose view holds, clear of its edges, the traffic
// within 2 km, or the nearest when none is that near. The aircraft stands
// asymmetry of the width from the right edge; heightShare is the top view's
// height over its width (0: no top view).
double RadarOpeningScale(const RadarPoint* traffic, int n, double asymmetry, double heightShare);
double RadarSplit();
void SetRadarSplit(double split);
int RadarTraceMode();
void SetRadarTraceMode(int mode);
bool RadarHeightScaleSelected();
double RadarHeightScale();
void SetRadarHeightScale(double scale);
