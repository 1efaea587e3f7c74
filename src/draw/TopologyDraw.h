// The map's side of the topology layers: their cache area and zoom ranges
// (the drawing is MapWindow::DrawTopology and draw/TopologyRenderer.h).
#pragma once

#include "lib/shapelib/mapshape.h"
#include "lib/PixelTypes.h"

class ScreenProjection;

// Once per frame, under LockTerrainDataGraphics: recomputes the cache area
// when the map left it, the range changed by more than a factor 2 or force
// is set, and brings the layers' caches up to date. True when the area was
// recomputed; *scanBox then holds it for the visibility scan, which the
// caller runs after releasing the lock (it takes LockTaskData).
bool SetTopologyBounds(const PixelRect& rcin, const ScreenProjection& _Proj, bool force, rectObj* scanBox);
// The state of a fresh run: no area yet (tests).
void ResetTopologyBounds();
bool RectangleIsInside(const rectObj& r_exterior, const rectObj& r_interior);

// The scale threshold of the first layer of a category (0 when none), whether
// one exists, and the change of the thresholds (modes 0 to 4, only for a map
// set with categories).
double ReadZoomTopology(int iCategory);
bool HaveZoomTopology(int iCategory);
void ChangeZoomTopology(int iCategory, double newScale, short cztmode);
