// The topology labels of one map frame: queued while the layers draw, written
// on top of them after the last layer. The entries point at the label texts
// of cached shapes, so the queue lives only within one drawing pass under
// LockTerrainDataGraphics.
#pragma once

#include <cstddef>
#include <vector>

#include "lib/PixelTypes.h"

class ZVSurface;

class ShapeSpecialRenderer {
public:
  struct _Label_t {
    RasterPoint pt;
    const char* szLabel;
  };

  void Add(const char* szLabel, const RasterPoint& pt) { lstLabel.push_back({pt, szLabel}); }
  // In the topology font, black, transparent, each text's top left at its point.
  void Render(ZVSurface& Surface) const;
  void Clear() { lstLabel.clear(); }
  const std::vector<_Label_t>& Labels() const { return lstLabel; }

private:
  std::vector<_Label_t> lstLabel;
};
