// The display's side of an airspace: its border on the screen for a frame
// with the style it is drawn in, the drawing, and the pictograms of dialogs
// and lists. The database keeps only the shape and state.
#pragma once

#include <vector>

#include "lib/PixelTypes.h"
#include "navdb/airspace/Airspace.h"
#include "platform/surface/ZVColor.h"

class ScreenProjection;
class ZVSurface;
class ZVBrush;

namespace AirspaceRenderer {

// Screen borders and draw styles of the airspaces near the map for a frame:
// the filter's flight values first, then the manager lock.
void ScreenPositions(const rectObj& screenbounds_latlon, const int iAirspaceMode[], const int iAirspaceBrush[],
                     const PixelRect& rcDraw, const ScreenProjection& projection);
// One airspace's draw style and screen border (manager lock held).
void ScreenPosition(CAirspace& airspace, const rectObj& screenbounds_latlon, const int iAirspaceMode[],
                    const int iAirspaceBrush[], const PixelRect& rcDraw, const ScreenProjection& projection,
                    const AirspaceFilterInput& filter);
// The clipped border, filled (current pen and brush) or as a line.
void Draw(const CAirspace& airspace, ZVSurface& surface, bool fill);
// The shape's pictogram into rc, in the type's colour.
void DrawPicto(const CAirspace& airspace, ZVSurface& surface, const PixelRect& rc);
// The pictogram's points in rc at zoom (a share of the rectangle).
void PictPoints(const CAirspace& airspace, const PixelRect& rc, double zoom, std::vector<RasterPoint>& points);
ZVColor TypeColor(const CAirspace& airspace);
const ZVBrush& TypeBrush(const CAirspace& airspace);

}  // namespace AirspaceRenderer
