// The topology layers of a map set: one shapefile each, with its scale range,
// category, pen, brush or icon, and a cache of the shapes of the area the map
// shows. The layers live in TopoStore from OpenTopology to CloseTopology.
//
// Everything here runs under LockTerrainDataGraphics. The display draws the
// layers (draw/TopologyRenderer.h) and hands in the map's scale; this folder
// only reads the files and keeps the caches.
#pragma once

#include <cstddef>
#include <vector>

#include "core/DataPath.h"
#include "lib/shapelib/mapshape.h"
#include "lib/PixelTypes.h"
#include "platform/surface/ZVBitmap.h"
#include "platform/surface/ZVColor.h"

constexpr int MAXTOPOLOGY = 20;

class XShapeLabel;

// One loaded shape.
class XShape {
public:
  XShape();
  virtual ~XShape();
  XShape(const XShape&) = delete;
  XShape& operator=(const XShape&) = delete;

  virtual bool HasLabel() const { return false; }
  // The shape with its label text, or null for a shape of a layer without labels.
  virtual const XShapeLabel* Labelled() const { return nullptr; }
  virtual void load(shapefileObj* shpfile, int i);
  virtual void clear();
  // Offers the place at (lon, lat) to the nearest-place record of the
  // category, measured from the aircraft at (aircraftLat, aircraftLon).
  virtual bool nearestItem(int category, double lon, double lat, double aircraftLat, double aircraftLon);

  bool hide = false;  // neither drawn nor searched
  shapeObj shape;
};

// A shape with the label of its record.
class XShapeLabel : public XShape {
public:
  XShapeLabel() = default;
  ~XShapeLabel() override;

  bool HasLabel() const override { return label != nullptr && label[0] != '\0'; }
  const XShapeLabel* Labelled() const override { return this; }
  void clear() override;
  bool nearestItem(int category, double lon, double lat, double aircraftLat, double aircraftLon) override;

  // With bUTF8 the text is taken as UTF-8 unless it is not valid UTF-8;
  // otherwise (and then) it is Latin-1 and converted.
  void setlabel(const char* text, bool bUTF8);

  char* label = nullptr;  // owned (malloc), UTF-8
  // The label's size in the font it was last measured in, kept here by the
  // display: a map set shows more labels than the text cache holds, and
  // measuring again each frame loads every glyph.
  mutable PixelSize labelSize{0, 0};
  mutable const void* labelFont = nullptr;
  mutable unsigned labelFontHeight = 0;
};

class Topology {
public:
  explicit Topology(const char* shpname);
  virtual ~Topology();
  Topology(const Topology&) = delete;
  Topology& operator=(const Topology&) = delete;

  virtual void removeShape(int i);
  virtual XShape* addShape(int i);

  void Open();
  void Close();
  // The icon of the built-in resource with that id (as a 16-bit number).
  void loadBitmap(int id);
  // The pen (its width by category and screen size) and brush of a colour.
  void loadPenBrush(const ZVColor& colour);

  // The map's real scale (km) is within the layer's range: a water layer's
  // is its file range (the pilot's range only limits its labels).
  bool CheckScale(double realScale) const;
  // Lakes and seas (categories 5 and 10).
  bool IsWater() const { return scaleCategory == 5 || scaleCategory == 10; }
  void TriggerIfScaleNowVisible(double realScale);
  void flushCache();
  // At the map's real scale (km).
  void updateCache(const rectObj& thebounds, bool purgeonly, double realScale);
  static bool checkVisible(const shapeObj& shape, const rectObj& screenRect);

  // Offers the labelled places inside bounds to the nearest-place records.
  void SearchNearest(const rectObj& bounds, double aircraftLat, double aircraftLon);

  bool IsOpen() const { return shapefileopen; }
  int NumShapes() const { return shapefileopen ? shpfile.numshapes : 0; }
  bool IsCached(int i) const { return shpCache != nullptr && i >= 0 && i < NumShapes() && shpCache[i] != nullptr; }
  int CachedCount() const;

  double scaleThreshold = 0;         // km: in scale at or below
  double scaleDefaultThreshold = 0;  // km: the file's range
  int scaleCategory = 0;             // 0 for the old form
  bool triggerUpdateCache = false;
  int shapes_visible_count = 0;
  XShape** shpCache = nullptr;  // numshapes entries, null where not loaded
  char filename[MAX_PATH] = "";
  bool in_scale = false;
  ZVPen hPen;
  ZVBrush hbBrush;
  ZVIcon hBitmap;
  shapefileObj shpfile{};
  bool shapefileopen = false;
  int cache_mode = 0;           // 1: shpBounds holds every record's bounds
  XShape** shps = nullptr;      // never filled; freed when present
  rectObj* shpBounds = nullptr;
  rectObj lastBounds{};
  bool in_scale_last = false;
  // The cache holds every record of lastBounds. False after a flush, so the
  // next full update loads the whole area instead of only trimming it.
  bool cache_filled = false;

  // The cached shapes drawn (hidden ones left out), in record order, with
  // their bounds side by side: a frame tests the bounds of thousands of
  // shapes and dereferences only those in view. Made again after the cache
  // changed.
  struct Drawn {
    rectObj bounds;
    const XShape* shape;
  };
  const std::vector<Drawn>& DrawList();

protected:
  void initCache();

private:
  std::vector<Drawn> drawList;
  bool drawListValid = false;
};

// A layer whose shapes carry the text of one .dbf field.
class TopologyLabel : public Topology {
public:
  TopologyLabel(const char* shpname, int field);
  ~TopologyLabel() override = default;

  XShape* addShape(int i) override;
  void setField(int f) { field = f < 0 ? 0 : f; }

  int field = 0;  // 0-based
  bool bUTF8 = false;
};

extern Topology* TopoStore[MAXTOPOLOGY];

// The free memory the cache mode is chosen by (CheckFreeRam; tests set their
// own figure).
extern unsigned (*TopologyFreeRam)();
// Bytes that must stay free beside the bounds of every record.
constexpr unsigned long long TOPOLOGY_CACHE_RESERVE = 10240000;

// The where-am-I search: the aircraft position (read under LockFlightData
// before anything else), then, under LockTerrainDataGraphics, every water
// (10) and city (70 to 100) layer inside the box of the points 30 km around
// it. The second form searches around a given position.
void SearchNearestTopology();
void SearchNearestTopology(double latitude, double longitude);
