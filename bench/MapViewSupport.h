// The screen and the map's view for the benchmarks that draw layers without
// the map window's frame.
#pragma once

#include <stdlib.h>

#include <string>

#include "core/GlobalsState.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "lib/math/SineTable.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"

namespace zvbench {

// A 600 x 800 screen at its own scale, the run-time log in a fresh folder
// made from the template (ending in XXXXXX).
inline void UseScreen600x800(char* folderTemplate) {
  if (mkdtemp(folderTemplate) != nullptr) setenv("ZEVARO_DATA", (std::string(folderTemplate) + "/").c_str(), 1);
  InitSineTable();
  ScreenSizeX = 600;
  ScreenSizeY = 800;
  ScreenSize = ss600x800;
  ScreenScale::screen_scale_int = 2560;
}

// North up over a centre at a scale, the origin in the middle of the map,
// the visible box set.
inline ScreenProjection SetMapView(double lat, double lon, double km, const PixelRect& rc) {
  MapWindow::PanLatitude = lat;
  MapWindow::PanLongitude = lon;
  MapWindow::DisplayAngle = 0;
  MapWindow::zoom._scale = MapWindow::zoom._realscale = km;
  MapWindow::zoom._drawScale = MapWindow::GetMapResolutionFactor() / (km * 1000 / 111194);
  MapWindow::zoom._invDrawScale = 1 / MapWindow::zoom._drawScale;
  MapWindow::zoom._resScaleOverDistanceModify = MapWindow::zoom._drawScale / 1000;
  MapWindow::Orig_Screen = RasterPoint{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  const ScreenProjection projection;
  MapWindow::screenbounds_latlon = MapWindow::CalculateScreenBounds(0, rc, projection);
  return projection;
}

}  // namespace zvbench
