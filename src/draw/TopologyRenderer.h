// The display's side of the topology layers: a layer's cached shapes drawn
// in its pen, brush or icon, the screen points of its lines and rings, and
// the labels queued while the layers draw. The layers themselves keep only
// their files, caches, pens and icons.
#pragma once

#include <vector>

#include "lib/PixelTypes.h"
#include "lib/shapelib/mapshape.h"

class ScreenProjection;
class ShapeSpecialRenderer;
class Topology;
class XShape;
class ZVSurface;

namespace TopologyRenderer {

// The layer's cached shapes in view, clipped to rc, their labels queued into
// labels in the file's order, its lines drawn in bands of screen rows (under
// LockTerrainDataGraphics, draw thread: the point buffers are shared between
// calls).
void Paint(Topology& layer, ShapeSpecialRenderer& labels, ZVSurface& surface, const PixelRect& rc,
           const ScreenProjection& projection);
// Queues the shape's label at (x, y) when it may be shown: the map shows
// topology labels, the shape has one, the declutter and the clip rectangle
// leave room for it. A shape without a label has none.
bool QueueLabel(const XShape& shape, ShapeSpecialRenderer& labels, ZVSurface& surface, int x, int y,
                const PixelRect& clip);

}  // namespace TopologyRenderer

// The screen points of one line or ring (every iskip-th inner point, none
// within 2 pixels of the last kept one; first and last always) into points;
// returns the label anchor, the leftmost point after the first (INT_MAX, INT_MAX
// for a line without points, which leaves points empty).
RasterPoint shape2Screen(const lineObj& line, int iskip, const ScreenProjection& _Proj,
                         std::vector<RasterPoint>& points);
