// Drawing the topology layers: the screen points of lines and rings, the
// shapes in the layer's pen, brush or icon, and the labels.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

#include "core/Locks.h"
#include "core/Settings.h"
#include "draw/MapWindow.h"
#include "draw/Sideview.h"
#include "draw/Multimap.h"
#include "draw/ScreenProjection.h"
#include "draw/ShapeSpecialRenderer.h"
#include "draw/TopologyRenderer.h"
#include "navdb/topology/Topology.h"
#include "platform/font/FontSet.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/Font.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/TextRecord.h"
#include "platform/surface/ZVSurface.h"

namespace {

int Iblscale(int n) { return (n * ScreenScale::screen_scale_int) >> 10; }

bool HasLabel(const XShape& shape) {
  const XShapeLabel* labelled = shape.Labelled();
  return labelled != nullptr && labelled->HasLabel();
}

// True when every point lies within the clip, its right and bottom edges
// included as the clipper has them.
bool Within(const std::vector<RasterPoint>& points, const PixelRect& clip) {
  bool inside = true;
  for (const RasterPoint& p : points)
    inside &= (p.x >= clip.left) & (p.x <= clip.right) & (p.y >= clip.top) & (p.y <= clip.bottom);
  return inside;
}

// True when every point within bounds lands beyond one side of the clip.
bool OffClip(const rectObj& bounds, const ScreenProjection& projection, const PixelRect& clip) {
  PixelRect box;
  if (!projection.BoundRasterBox(bounds.miny, bounds.minx, bounds.maxy, bounds.maxx, box)) return false;
  return box.right < clip.left || box.left > clip.right || box.bottom < clip.top || box.top > clip.bottom;
}

// A layer's lines in screen order. All of a layer's lines are drawn in its
// one pen, each pixel set to the pen's grey, so their order changes no
// pixel; drawn in the order of the file they land all over the screen and
// most of their pixel writes wait for the image's memory. Sorted into bands
// of rows, each band's pixels are near at hand while its lines draw.
class LineBands {
 public:
  void Add(const std::vector<RasterPoint>& points, bool within, int band) {
    lines_.push_back(Line{unsigned(points_.size()), unsigned(points.size()), band, within});
    points_.insert(points_.end(), points.begin(), points.end());
  }

  // Draws the lines held, band by band, each band's in the order added.
  void Draw(ZVSurface& surface, const PixelRect& clip, int bands) {
    if (lines_.empty()) return;
    counts_.assign(size_t(bands) + 1, 0);
    for (const Line& l : lines_) ++counts_[size_t(l.band) + 1];
    for (int b = 0; b < bands; ++b) counts_[size_t(b) + 1] += counts_[size_t(b)];
    order_.resize(lines_.size());
    for (unsigned i = 0; i < lines_.size(); ++i) order_[counts_[size_t(lines_[i].band)]++] = i;
    for (const unsigned i : order_) {
      const Line& l = lines_[i];
      if (l.within)
        surface.Polyline(points_.data() + l.first, int(l.count));
      else
        surface.Polyline(points_.data() + l.first, int(l.count), clip);
    }
    lines_.clear();
    points_.clear();
  }

 private:
  struct Line {
    unsigned first, count;
    int band;
    bool within;
  };
  std::vector<Line> lines_;
  std::vector<RasterPoint> points_;
  std::vector<unsigned> counts_, order_;
};

// Rows of a band: a band of the largest screens' rows is some tens of
// kilobytes of the image.
constexpr int kBandRows = 16;

}  // namespace

RasterPoint shape2Screen(const lineObj& line, int iskip, const ScreenProjection& _Proj,
                         std::vector<RasterPoint>& points) {
  points.clear();
  RasterPoint anchor{INT_MAX, INT_MAX};
  const int n = line.numpoints;
  if (n <= 0 || line.point == nullptr) return anchor;
  if (iskip < 1) iskip = 1;
  // The first and last points and every iskip-th of the n - 2 between.
  points.reserve(size_t(n > 2 ? n - 2 : 0) / size_t(iskip) + 3);
  const int last = n - 1;
  points.push_back(_Proj.ToRasterPoint(line.point[0].y, line.point[0].x));
  for (int i = 1; i < last; i += iskip) {
    const RasterPoint p = _Proj.ToRasterPoint(line.point[i].y, line.point[i].x);
    if (p.x <= anchor.x) anchor = p;
    const RasterPoint& kept = points.back();
    const long long moved = std::llabs(static_cast<long long>(p.x) - kept.x) + std::llabs(static_cast<long long>(p.y) - kept.y);
    if (moved > 2) points.push_back(p);
  }
  const RasterPoint p = _Proj.ToRasterPoint(line.point[last].y, line.point[last].x);
  if (p.x <= anchor.x) anchor = p;
  points.push_back(p);
  return anchor;
}

bool TopologyRenderer::QueueLabel(const XShape& shape, ShapeSpecialRenderer& renderer, ZVSurface& Surface, int x,
                                  int y, const PixelRect& ClipRect) {
  const XShapeLabel* labelled = shape.Labelled();
  if (labelled == nullptr || !labelled->HasLabel()) return false;
  const short labels = GetMultimap_Labels();
  if (labels != 0 && labels != 2) return false;
  const XShapeLabel& l = *labelled;
  const Canvas* canvas = Surface.GetCanvas();
  const Font* font = canvas != nullptr ? canvas->font : nullptr;
  const unsigned height = font != nullptr ? font->GetHeight() : 0;
  if (font == nullptr || l.labelFont != font || l.labelFontHeight != height) {
    l.labelSize = PixelSize{0, 0};
    Surface.GetTextSize(l.label, &l.labelSize);
    l.labelFont = font;
    l.labelFontHeight = height;
  }
  const PixelSize size = l.labelSize;
  x += Iblscale(2);
  y += Iblscale(2);
  PixelRect box{x - Iblscale(3), y - Iblscale(3), x + size.cx, y + size.cy};
  if (FrameDeclutterMode() != 0 && !MapWindow::checkLabelBlock(&box)) return false;
  if (!(box.bottom < ClipRect.bottom && box.top > ClipRect.top && box.left > ClipRect.left &&
        box.right < ClipRect.right))
    return false;
  renderer.Add(l.label, RasterPoint{x, y});
  return true;
}

void TopologyRenderer::Paint(Topology& layer, ShapeSpecialRenderer& renderer, ZVSurface& Surface,
                             const PixelRect& rc, const ScreenProjection& _Proj) {
  if (!layer.IsOpen() || layer.shpCache == nullptr) return;
  const int scaleCategory = layer.scaleCategory;
  const double scaleThreshold = layer.scaleThreshold;
  const double scale = MapWindow::zoom.RealScale();
  if (!layer.CheckScale(scale)) return;
  // A water layer is drawn over its file range, labelled in the pilot's.
  const bool nolabels = layer.IsWater() && scale > scaleThreshold;

  Surface.SelectObject(layer.hPen);
  if (layer.hbBrush) Surface.SelectObject(layer.hbBrush);
  if (MapTopologyFont) Surface.SelectObject(MapTopologyFont);

  int iskip = 1;
  if (scaleCategory > 10) {
    if (scale > scaleThreshold * 0.25) iskip = 2;
    if (scale > scaleThreshold * 0.5) iskip = 3;
    if (scale > scaleThreshold * 0.75) iskip = 4;
  }
  // City and small-city symbols only close in; their labels at every scale.
  const bool icons = scaleCategory < 90 || scale < 2;
  const rectObj& screenRect = MapWindow::screenbounds_latlon;

  // Only the draw thread draws; the buffers keep their room from frame to frame.
  static std::vector<RasterPoint> points;
  static LineBands lines;
  // A recorded frame keeps its order: a line's square of no length is a
  // fill, which the record follows.
  const bool sorted = !zv::TextRecording();
  const int bands = std::max(1, (rc.bottom - rc.top) / kBandRows + 1);
  const auto band = [&](const RasterPoint& p) {
    return int(std::clamp<int64_t>((int64_t(p.y) - rc.top) / kBandRows, 0, bands - 1));
  };
  for (const Topology::Drawn& drawn : layer.DrawList()) {
    if (!msRectOverlap(&drawn.bounds, &screenRect)) continue;
    const XShape* cshape = drawn.shape;
    const shapeObj& shape = cshape->shape;
    switch (shape.type) {
      case MS_SHAPE_POINT:
        lines.Draw(Surface, rc, bands);
        for (int j = 0; j < shape.numlines; j++) {
          const lineObj& line = shape.line[j];
          for (int k = 0; k < line.numpoints; k++) {
            const pointObj& p = line.point[k];
            if (!msPointInRect(&p, &screenRect)) continue;
            const RasterPoint sc = _Proj.ToRasterPoint(p.y, p.x);
            if (!icons) {
              QueueLabel(*cshape, renderer, Surface, sc.x, sc.y, rc);
            } else if (scaleCategory == 0) {
              MapWindow::DrawBitmapIn(Surface, sc, layer.hBitmap);
            } else if (QueueLabel(*cshape, renderer, Surface, sc.x, sc.y, rc)) {
              MapWindow::DrawBitmapIn(Surface, sc, layer.hBitmap);
            }
          }
        }
        break;
      case MS_SHAPE_LINE:
        // Beyond one side of the clip every segment is cut away whole: a
        // line without a label there is neither projected nor drawn (the
        // bounds of the rotated map's corners hold about twice the screen).
        if (OffClip(drawn.bounds, _Proj, rc) && !HasLabel(*cshape)) break;
        for (int j = 0; j < shape.numlines; j++) {
          const RasterPoint anchor = shape2Screen(shape.line[j], 1, _Proj, points);
          if (points.empty()) continue;
          // Most lines lie wholly inside, where the clip would cut nothing.
          const bool within = Within(points, rc);
          if (sorted)
            lines.Add(points, within, band(points[0]));
          else if (within)
            Surface.Polyline(points.data(), int(points.size()));
          else
            Surface.Polyline(points.data(), int(points.size()), rc);
          QueueLabel(*cshape, renderer, Surface, anchor.x, anchor.y, rc);
        }
        break;
      case MS_SHAPE_POLYGON:
        // A layer of mixed shapes draws its lines before what follows them.
        lines.Draw(Surface, rc, bands);
        for (int j = 0; j < shape.numlines; j++) {
          const RasterPoint anchor = shape2Screen(shape.line[j], iskip, _Proj, points);
          if (points.empty()) continue;
          Surface.Polygon(points.data(), int(points.size()), rc);
          if (!nolabels) QueueLabel(*cshape, renderer, Surface, anchor.x, anchor.y, rc);
        }
        break;
      default: break;
    }
  }
  lines.Draw(Surface, rc, bands);
}

void ShapeSpecialRenderer::Render(ZVSurface& Surface) const {
  if (MapTopologyFont) Surface.SelectObject(MapTopologyFont);
  Surface.SetBackgroundTransparent();
  for (const _Label_t& l : lstLabel) MapWindow::DrawHaloText(Surface, l.pt.x, l.pt.y, l.szLabel, ZVColor::Grey(0));
  Surface.SetTextColor(ZVColor::Grey(0));
}

void MapWindow::DrawTopology(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                             bool wateronly) {
  ScopeLock lock(CritSec_TerrainDataGraphics);
  ShapeSpecialRenderer renderer;
  for (Topology* layer : TopoStore) {
    if (layer == nullptr) continue;
    const int c = layer->scaleCategory;
    if (wateronly && c != 5 && c != 10 && c != 20) continue;
    TopologyRenderer::Paint(*layer, renderer, surface, rc, projection);
  }
  renderer.Render(surface);
  renderer.Clear();
}
