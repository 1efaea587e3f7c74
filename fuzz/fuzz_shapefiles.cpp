// A shapefile layer (.shp, .shx, .dbf and .qix, the input's parts in that
// order, split at "\0ZVPART\0"), read record by record, attributes, index
// and tree (reader 0); or (reader 1) the first part is a map's topology
// configuration naming layers that all read as the other parts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Settings.h"
#include "lib/shapelib/maptree.h"
#include "navdb/topology/Topology.h"
#include "navdb/topology/TopologyOpen.h"

namespace {

std::vector<std::string> Parts(const uint8_t* data, size_t size) {
  static const std::string kSeparator("\0ZVPART\0", 8);
  const std::string all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = all.find(kSeparator, start);
    parts.push_back(all.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + kSeparator.size();
  }
  return parts;
}

void ReadLayer(const char* shp) {
  const rectObj box{-180, -90, 180, 90};
  shapefileObj f;
  if (msSHPOpenFile(&f, "rb", shp) == 0) {
    for (int i = 0; i < f.numshapes && i < 2000; i++) {
      shapeObj s;
      msSHPReadShape(f.hSHP, i, &s);
      rectObj r;
      msSHPReadBounds(f.hSHP, i, &r);
      pointObj p;
      msSHPReadPoint(f.hSHP, i, &p);
      if (s.numlines > 0) {
        pointObj lp;
        msPolygonLabelPoint(&s, &lp, 0);
        msClipPolygonRect(&s, box);
      }
      msFreeShape(&s);
    }
    const int fields = msDBFGetFieldCount(f.hDBF);
    for (int i = 0; i < msDBFGetRecordCount(f.hDBF) && i < 2000; i++) {
      for (int k = 0; k < fields; k++) {
        msDBFReadDoubleAttribute(f.hDBF, i, k);
        msDBFReadStringAttribute(f.hDBF, i, k);
      }
    }
    msSHPWhichShapes(&f, box, 0);
    // A part of the layer, as the map asks: through the index (.qix).
    const rectObj part{f.bounds.minx, f.bounds.miny, (f.bounds.minx + f.bounds.maxx) / 2,
                       (f.bounds.miny + f.bounds.maxy) / 2};
    msSHPWhichShapes(&f, part, 0);
    if (treeObj* t = msCreateTree(&f, 0)) {
      std::free(msSearchTree(t, box));
      msDestroyTree(t);
    }
    // An index read whole is searched only when it is the layer's: its shape
    // count, up to 2^31 in a damaged file, sizes the search's result.
    if (treeObj* t = msReadTree(shp)) {
      if (t->numshapes == f.numshapes) std::free(msSearchTree(t, box));
      msDestroyTree(t);
    }
    msSHPCloseFile(&f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int reader;
  if (!zvfuzz::PickReader(2, data, size, reader)) return 0;
  std::vector<std::string> parts = Parts(data, size);
  const bool topology = reader == 1;
  std::vector<std::unique_ptr<zvfuzz::MemoryFile>> files;
  const std::string folder = zvfuzz::LocalFile("_Maps", "");
  // With a configuration the layer's parts follow it.
  const size_t first = topology ? 1 : 0;
  if (topology) files.push_back(std::make_unique<zvfuzz::MemoryFile>(folder + "topology.tpl", parts[0]));
  const char* exts[] = {".shp", ".shx", ".dbf", ".qix", ".cpg"};
  // The layers a configuration may name; the first is the plain reader's.
  for (const char* layer : {"layer", "roads", "water", "cities"}) {
    for (size_t e = 0; first + e < parts.size() && e < 5; ++e) {
      files.push_back(std::make_unique<zvfuzz::MemoryFile>(folder + layer + exts[e], parts[first + e]));
    }
  }
  if (!topology) {
    ReadLayer((folder + "layer.shp").c_str());
    return 0;
  }
  szMapFile[0] = '\0';
  OpenTopology();
  const rectObj box{-180, -90, 180, 90};
  for (Topology* layer : TopoStore) {
    if (layer != nullptr) layer->updateCache(box, false, 0);
  }
  CloseTopology();
  return 0;
}
