// The task outlines' projection and drawing, each frame, from the points the
// task refresh built (calc/task/TaskSectorOutlines.h).
#include <cstdlib>

#include "calc/task/TaskSectorOutlines.h"
#include "draw/ScreenProjection.h"
#include "platform/surface/ZVSurface.h"

// Must run before Draw for each new projection. Outlines outside the screen box, or without
// points, end with an empty point list, which Draw skips.
void TaskRenderer::CalculateScreenPosition(const rectObj& screen_box, const ScreenProjection& projection) {
  _ScreenPoints.clear();
  _Visible = msRectOverlap(&_bounds, &screen_box) != 0;
  if (!_Visible || _GeoPoints.empty()) return;
  _ScreenPoints.reserve(_GeoPoints.size() + 1);
  _ScreenPoints.push_back(projection.ToRasterPoint(_GeoPoints.front().latitude, _GeoPoints.front().longitude));
  for (size_t i = 1; i < _GeoPoints.size(); ++i) {
    const RasterPoint p = projection.ToRasterPoint(_GeoPoints[i].latitude, _GeoPoints[i].longitude);
    const RasterPoint& last = _ScreenPoints.back();
    // Measured from the last point kept, not the last one seen, so small steps add up: offsets of
    // 1, 2 and 3 pixels keep the third.
    if (std::abs(p.x - last.x) + std::abs(p.y - last.y) > 2) _ScreenPoints.push_back(p);
  }
  _ScreenPoints.push_back(_ScreenPoints.front());
}

// An outline that is not a polygon draws nothing when a fill is asked for.
void TaskRenderer::Draw(ZVSurface& surface, const PixelRect& rect, bool fill) const {
  if (!_Visible || _ScreenPoints.empty()) return;
  if (!fill) {
    surface.Polyline(_ScreenPoints.data(), int(_ScreenPoints.size()), rect);
  } else if (IsPolygon()) {
    surface.Polygon(_ScreenPoints.data(), int(_ScreenPoints.size()), rect);
  }
}

// Entries of the list may be null and are passed over.
void TaskRendererMgr::CalculateScreenPosition(const rectObj& screen_box, const ScreenProjection& projection) {
  for (auto& renderer : _renderer_list) {
    if (renderer) renderer->CalculateScreenPosition(screen_box, projection);
  }
}
