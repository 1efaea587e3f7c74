// Map sets for the topology tests, and a map view set by hand: pan centre,
// rotation and scale, with the projection and visible box of the frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Settings.h"
#include "draw/DrawTestSupport.h"
#include "draw/ScreenProjection.h"
#include "draw/TopologyDraw.h"
#include "navdb/topology/Topology.h"
#include "navdb/topology/TopologyOpen.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "support/TestSupport.h"

namespace zvtest {

inline bool HaveShptree() { return std::system("command -v shptree >/dev/null 2>&1") == 0; }

// Copies the shared shapefiles of a layer into the map set folder.
inline bool CopySharedLayer(const std::string& name, const std::string& folder) {
  bool any = false;
  for (const char* ext : {".shp", ".shx", ".dbf", ".cpg"}) {
    const std::string from = SharedDataPath("shapefiles/" + name + ext);
    if (from.empty()) continue;
    std::filesystem::copy_file(from, folder + "/" + name + ext, std::filesystem::copy_options::overwrite_existing);
    any = true;
  }
  return any;
}

// The map's state for a view: pan centre, rotation and real scale (km shown
// by 30 pixels at the reference screen scale) with the origin at the centre
// of rc. Sets the frame's visible box and returns its projection.
inline ScreenProjection SetMapView(double lat, double lon, double angle, double scaleKm, const PixelRect& rc) {
  MapWindow::PanLatitude = lat;
  MapWindow::PanLongitude = lon;
  MapWindow::DisplayAngle = angle;
  MapWindow::zoom._scale = scaleKm;
  MapWindow::zoom._realscale = scaleKm;
  MapWindow::zoom._drawScale = MapWindow::GetMapResolutionFactor() / (scaleKm * 1000 / 111194);
  MapWindow::zoom._invDrawScale = 1 / MapWindow::zoom._drawScale;
  MapWindow::Orig_Screen = RasterPoint{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  const ScreenProjection projection;
  MapWindow::screenbounds_latlon = MapWindow::CalculateScreenBounds(0, rc, projection);
  return projection;
}

// The topology font of the label images, and the text cache emptied around.
struct TopologyFontLoaded {
  TopologyFontLoaded() {
    setenv("ZEVARO_SHARE", ZV_SYSTEM_DATA_DIR "/", 1);
    FreeType::Initialise();
    Font::Initialise();
    TextCache::Flush();
    tagLOGFONT request;
    request.lfHeight = 6;
    request.lfWeight = 400;
    request.lfPitchAndFamily = 2;
    MapTopologyFont.Create(&request);
  }
  ~TopologyFontLoaded() {
    TextCache::Flush();
    MapTopologyFont.Release();
  }
};

}  // namespace zvtest
