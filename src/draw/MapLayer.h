// What the moving map's render pass hands each layer of its order (the
// table in RenderMapWindow.cpp): a layer file defines one function taking
// the frame and names it there, with no line in MapWindow.h.
#pragma once

#include "lib/PixelTypes.h"

class ScreenProjection;
class ZVSurface;

struct MapLayerFrame {
  ZVSurface& surface;
  const PixelRect& rc;        // the whole map
  const PixelRect& drawRect;  // the part the layers draw in (less the bottom bar)
  const ScreenProjection& projection;
  RasterPoint aircraft;  // the aircraft's screen position
  RasterPoint origin;    // the map's origin (the aircraft's, unless panned)
};

using MapLayerDraw = void (*)(const MapLayerFrame& frame);
