// The area the topology caches hold, refreshed once per frame, and the
// layers' zoom ranges by category.
#include <algorithm>

#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "draw/MapWindow.h"
#include "draw/TopologyDraw.h"
#include "navdb/topology/Topology.h"

namespace {

// Beyond a pole there is nothing to hold: the area stops at +-90. A box
// wider than a turn (a view of a pole) holds every longitude.
void HoldOnTheGlobe(rectObj& r) {
  r.miny = std::clamp(r.miny, -90.0, 90.0);
  r.maxy = std::clamp(r.maxy, -90.0, 90.0);
  if (!(r.maxx - r.minx < 360)) {
    r.minx = -180;
    r.maxx = 180;
  }
}

double LargerSide(const rectObj& r) { return std::max(r.maxx - r.minx, r.maxy - r.miny); }

}  // namespace

bool RectangleIsInside(const rectObj& r_exterior, const rectObj& r_interior) {
  return r_exterior.minx <= r_interior.minx && r_exterior.maxx >= r_interior.maxx &&
         r_exterior.miny <= r_interior.miny && r_exterior.maxy >= r_interior.maxy;
}

namespace {

// Kept from frame to frame for the whole run (a reload is followed by a
// forced call, which recomputes the area).
struct BoundsState {
  rectObj bounds_active{};
  double range_active = 1.0;
  double oldmapscale = 0;
  short runnext = 0;
};
BoundsState state;

}  // namespace

void ResetTopologyBounds() { state = BoundsState{}; }

bool SetTopologyBounds(const PixelRect& rcin, const ScreenProjection& _Proj, bool force, rectObj* scanBox) {
  rectObj& bounds_active = state.bounds_active;
  double& range_active = state.range_active;
  double& oldmapscale = state.oldmapscale;
  short& runnext = state.runnext;

  rectObj bounds_screen = MapWindow::CalculateScreenBounds(1.0, rcin, _Proj);
  HoldOnTheGlobe(bounds_screen);

  bool unchanged = false;
  if (!force) {
    const double scale = MapWindow::zoom.Scale();
    if (scale == oldmapscale)
      unchanged = true;
    else
      oldmapscale = scale;
  }
  const bool recompute = !RectangleIsInside(bounds_active, bounds_screen);
  const double range = std::max(LargerSide(bounds_screen), 0.2);
  const double ratio = range / range_active;

  bool rescan = false;
  if (std::max(ratio, 1 / ratio) > 2 || recompute || force) {
    bounds_active = MapWindow::CalculateScreenBounds(ratio, rcin, _Proj);
    HoldOnTheGlobe(bounds_active);
    range_active = LargerSide(bounds_active);
    for (Topology* layer : TopoStore)
      if (layer != nullptr) layer->triggerUpdateCache = true;
    if (scanBox != nullptr) *scanBox = bounds_active;
    rescan = true;
    runnext = 4;
  } else if (unchanged) {
    if (runnext <= 0) return false;
    runnext--;
  } else {
    runnext = 4;
  }

  const double realScale = MapWindow::zoom.RealScale();
  for (Topology* layer : TopoStore)
    if (layer != nullptr) layer->TriggerIfScaleNowVisible(realScale);

  bool needed = false;
  bool left_marked = false;
  for (Topology* layer : TopoStore) {
    if (layer == nullptr) continue;
    const bool marked = layer->triggerUpdateCache;
    const bool full = force || !needed || MapWindow::RenderTimeAvailable();
    layer->updateCache(bounds_active, !full, realScale);
    if (marked) needed = true;
    if (layer->triggerUpdateCache) left_marked = true;
  }
  // A layer deferred by a purge-only update is looked at again on the next
  // frames, however long the map stays still.
  if (left_marked && runnext < 1) runnext = 1;
  return rescan;
}

double ReadZoomTopology(int iCategory) {
  ScopeLock lock(CritSec_TerrainDataGraphics);
  for (const Topology* layer : TopoStore)
    if (layer != nullptr && layer->scaleCategory == iCategory) return layer->scaleThreshold;
  return 0;
}

bool HaveZoomTopology(int iCategory) {
  ScopeLock lock(CritSec_TerrainDataGraphics);
  for (const Topology* layer : TopoStore)
    if (layer != nullptr && layer->scaleCategory == iCategory) return true;
  return false;
}

void ChangeZoomTopology(int iCategory, double newScale, short cztmode) {
  if (ZVTopo <= 0) return;
  ScopeLock lock(CritSec_TerrainDataGraphics);
  for (Topology* layer : TopoStore) {
    if (layer == nullptr) continue;
    const bool ofCategory = layer->scaleCategory == iCategory;
    switch (cztmode) {
      case 0:
        if (ofCategory) layer->scaleThreshold = newScale;
        break;
      case 1:
        if (ofCategory) layer->scaleThreshold += newScale;
        break;
      case 2: layer->scaleThreshold += newScale; break;
      case 3:
        if (ofCategory) layer->scaleThreshold = layer->scaleDefaultThreshold;
        break;
      case 4:
        layer->scaleThreshold = layer->IsWater() ? 10 : layer->scaleDefaultThreshold;
        break;
      default: break;
    }
  }
}
