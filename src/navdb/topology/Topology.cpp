// The layers' files, caches, labels and the nearest-place search.
#include "navdb/topology/Topology.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/NMEAInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/topology/NearestTopology.h"
#include "platform/os/SystemInfo.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"

// A null entry is an unused slot; SearchNearestTopology skips it.
Topology* TopoStore[MAXTOPOLOGY] = {};
// Called through a pointer so that the source of the memory figure can be exchanged; initCache
// takes a null pointer as no free memory, which selects mode 0.
unsigned (*TopologyFreeRam)() = CheckFreeRam;

namespace {

// The scale is in 1/1024 units: with 2048, 1 becomes 2, and with 512 it becomes 0, which is why
// loadPenBrush raises the width to at least 1.
int Iblscale(int n) { return (n * ScreenScale::screen_scale_int) >> 10; }

// Allocated with malloc because XShapeLabel releases its label with free. Empty text and a failed
// allocation both give null, which is the state of having no label.
char* DuplicateText(const std::string& text) {
  if (text.empty()) return nullptr;
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

std::string FromLatin1(const char* text) {
  std::string out;
  // A Latin-1 character takes at most two bytes in UTF-8 (0xE9 becomes 0xC3 0xA9), so twice the
  // length is enough without growing.
  out.reserve(std::strlen(text) * 2);
  char buffer[4];
  for (const char* p = text; *p != '\0'; ++p) {
    char* end = Latin1ToUTF8(static_cast<unsigned char>(*p), buffer);
    out.append(buffer, end);
  }
  return out;
}

}  // namespace

// ---- shapes

XShape::XShape() { msInitShape(&shape); }

XShape::~XShape() { msFreeShape(&shape); }

void XShape::load(shapefileObj* shpfile, int i) { msSHPReadShape(shpfile->hSHP, i, &shape); }

void XShape::clear() { msFreeShape(&shape); }

bool XShape::nearestItem(int, double, double, double, double) { return true; }

XShapeLabel::~XShapeLabel() {
  std::free(label);
  label = nullptr;
}

void XShapeLabel::clear() {
  XShape::clear();
  std::free(label);
  label = nullptr;
}

// Replaces the label and the hide flag together, so nothing of an earlier text survives. Null,
// "NULL" and "UNK" leave the shape without a label but still drawn; the two station texts hide it
// from the draw list and the nearest search alike.
void XShapeLabel::setlabel(const char* text, bool bUTF8) {
  std::free(label);
  label = nullptr;
  hide = false;
  if (text == nullptr || std::strcmp(text, "NULL") == 0 || std::strcmp(text, "UNK") == 0) return;
  if (std::strcmp(text, "RAILWAY STATION") == 0 || std::strcmp(text, "RAILROAD STATION") == 0) {
    hide = true;
    return;
  }
  // A code page file may say UTF-8 of a table written in Latin-1 (Natural
  // Earth's says ISO-8859-1): text that is not UTF-8 is read as Latin-1.
  if (bUTF8 && ValidateUTF8(text)) {
    label = DuplicateText(text);
  } else {
    label = DuplicateText(FromLatin1(text));
  }
}

// Offers one position of this shape to the result slot of its category, and returns true only if
// it took the slot. Several layers may compete for one slot, as categories 70 and 80 do.
bool XShapeLabel::nearestItem(int category, double lon, double lat, double aircraftLat, double aircraftLon) {
  if (!HasLabel()) return false;
  NearestTopoItem* item = nullptr;
  switch (category) {
    case 10: item = &NearestWaterArea; break;
    case 70:
    case 80: item = &NearestBigCity; break;
    case 90: item = &NearestCity; break;
    case 100: item = &NearestSmallCity; break;
    default: return false;
  }
  double distance = 0, bearing = 0;
  DistanceBearing(lat, lon, aircraftLat, aircraftLon, &distance, &bearing);
  // A tie keeps the place found first. Distance counts only while Valid is set, so a value left
  // from an earlier search cannot block a new one.
  if (item->Valid && item->Distance <= distance) return false;
  item->Latitude = lat;
  item->Longitude = lon;
  CopyTruncateString(item->Name, sizeof(item->Name), label);
  item->Valid = true;
  item->Distance = distance;
  item->Bearing = bearing;
  return true;
}

// ---- layers

Topology::Topology(const char* shpname) {
  CopyTruncateString(filename, sizeof(filename), shpname != nullptr ? shpname : "");
  Open();
}

Topology::~Topology() {
  Close();
  hBitmap.Release();
  hbBrush.Release();
}

// Sets shapefileopen only after both the file and the cache array are ready. Close, updateCache
// and SearchNearest test that flag first, so a layer that failed to open stays inert.
void Topology::Open() {
  shapefileopen = false;
  if (msSHPOpenFile(&shpfile, "rb", filename) != 0) {
    StartupStore("------ Topology: Open FAILED for <%s>%s", filename, "");
    return;
  }
  scaleThreshold = 1000;
  shpCache = new (std::nothrow) XShape*[size_t(shpfile.numshapes)]();
  if (shpCache == nullptr) {
    StartupStore("------ ERR Topology,  malloc failed shpCache%s", "");
    msSHPCloseFile(&shpfile);
    return;
  }
  initCache();
  shapefileopen = true;
}

// The order matters: flushCache deletes the shapes through shpCache, so it runs before the array
// goes, and numshapes is still needed until the file is closed.
void Topology::Close() {
  if (!shapefileopen) return;
  flushCache();
  delete[] shpCache;
  shpCache = nullptr;
  delete[] shpBounds;
  shpBounds = nullptr;
  if (shps != nullptr) {
    for (int i = 0; i < shpfile.numshapes; i++) delete shps[i];
    delete[] shps;
    shps = nullptr;
  }
  msSHPCloseFile(&shpfile);
  shapefileopen = false;
}

// Empties the cache state and picks its mode. Mode 1 holds the bounds of each shape in memory, so
// overlap is tested without the file; mode 0 asks the shape file for a selection instead.
void Topology::initCache() {
  for (int i = 0; i < shpfile.numshapes; i++) shpCache[i] = nullptr;
  shpBounds = nullptr;
  shps = nullptr;
  in_scale_last = false;
  cache_filled = false;

  // Computed in 64 bits so that a large shape count cannot wrap. If a rectObj takes 32 bytes,
  // 10,000 shapes need 320,000 bytes, and free memory must exceed that plus the reserve.
  const unsigned long long bounds_size = static_cast<unsigned long long>(shpfile.numshapes) * sizeof(rectObj);
  const unsigned long long free_ram = TopologyFreeRam != nullptr ? TopologyFreeRam() : 0;
  cache_mode = free_ram > bounds_size + TOPOLOGY_CACHE_RESERVE ? 1 : 0;
  if (cache_mode != 1) return;

  shpBounds = new (std::nothrow) rectObj[size_t(shpfile.numshapes)];
  if (shpBounds == nullptr) {
    StartupStore("------ WARN Topology,  malloc failed shpBounds, fallback to mode0%s", "");
    cache_mode = 0;
    return;
  }
  for (int i = 0; i < shpfile.numshapes; i++) {
    if (msSHPReadBounds(shpfile.hSHP, i, &shpBounds[i]) != 0) {
      StartupStore("------ WARN Topology, shape bounds reading failed, fallback to mode0%s", "");
      // One unreadable entry drops the whole table, because mode 1 relies on each entry to decide
      // what to load or remove.
      delete[] shpBounds;
      shpBounds = nullptr;
      cache_mode = 0;
      return;
    }
  }
}

// The caller owns the result: updateCache stores it in a cache slot, SearchNearest holds it in a
// unique_ptr for one pass.
XShape* Topology::addShape(int i) {
  XShape* theshape = new XShape();
  theshape->load(&shpfile, i);
  return theshape;
}

void Topology::removeShape(int i) {
  if (shpCache == nullptr || shpCache[i] == nullptr) return;
  delete shpCache[i];
  shpCache[i] = nullptr;
  // The draw list holds plain pointers to cached shapes, so it must be rebuilt before its next use
  // once one is deleted.
  drawListValid = false;
}

// Rebuilt only when marked stale, in shape order and without hidden shapes. The entries point into
// the cache, so the list must not be used after a shape is removed.
const std::vector<Topology::Drawn>& Topology::DrawList() {
  if (drawListValid) return drawList;
  drawList.clear();
  for (int i = 0; i < NumShapes(); i++) {
    const XShape* s = shpCache[i];
    if (s != nullptr && !s->hide) drawList.push_back({s->shape.bounds, s});
  }
  drawList.shrink_to_fit();
  drawListValid = true;
  return drawList;
}

int Topology::CachedCount() const {
  int n = 0;
  for (int i = 0; i < NumShapes(); i++) n += shpCache[i] != nullptr;
  return n;
}

void Topology::loadBitmap(int id) {
  char name[8];
  // The mask limits the number to 65535, so five digits and the terminator fit in the eight bytes.
  std::snprintf(name, sizeof(name), "%u", unsigned(id) & 0xFFFFu);
  hBitmap.LoadFromResource(name);
}

void Topology::loadPenBrush(const ZVColor& colour) {
  int width = Iblscale(1);
  switch (scaleCategory) {
    case 20:
    case 30:
      switch (ScreenSize) {
        case ss480x640:
        case ss480x800:
        case ss320x240:
        case ss400x240:
        case ss480x272: width = 2; break;
        case ss640x480:
        case ss800x480: width = 3; break;
        default: width = Iblscale(2); break;
      }
      break;
    case 40: width = ScreenSize == ss800x480 ? 2 : Iblscale(1); break;
    default: break;
  }
  // A screen scaled below the reference (a side under 240 pixels) would
  // make a pen that draws nothing.
  if (width < 1) width = 1;
  hPen.Create(Pen::SOLID, unsigned(width), colour);
  hbBrush.Create(colour);
}

// Water layers are held to the default threshold, the others to scaleThreshold. A scale equal to
// the threshold still counts as visible.
bool Topology::CheckScale(double realScale) const {
  if (IsWater()) return realScale <= scaleDefaultThreshold;
  return realScale <= scaleThreshold;
}

// Marks the cache only when the visibility would change; in_scale itself is left for updateCache
// to set.
void Topology::TriggerIfScaleNowVisible(double realScale) {
  if (CheckScale(realScale) != in_scale) triggerUpdateCache = true;
}

void Topology::flushCache() {
  if (shpCache != nullptr) {
    for (int i = 0; i < shpfile.numshapes; i++) removeShape(i);
  }
  shapes_visible_count = 0;
  // Makes the next update in scale a refill, since lastBounds no longer describes what is cached.
  cache_filled = false;
  drawListValid = false;
  drawList = {};
}

bool Topology::checkVisible(const shapeObj& shape, const rectObj& screenRect) {
  return msRectOverlap(&shape.bounds, &screenRect) != 0;
}

// Brings the cache in line with thebounds, but only when triggerUpdateCache is set. Out of scale,
// or away from the layer's area, it empties the cache; otherwise it picks the cheapest way from
// lastBounds to the new area, then renews the count and the saved area.
void Topology::updateCache(const rectObj& thebounds, bool purgeonly, double realScale) {
  if (!triggerUpdateCache || !shapefileopen || shpCache == nullptr) return;

  in_scale = CheckScale(realScale);
  if (!in_scale) {
    flushCache();
    triggerUpdateCache = false;
    in_scale_last = false;
    return;
  }
  if (purgeonly) {
    // Still marked: a later full update loads the shapes.
    in_scale_last = true;
    return;
  }

  triggerUpdateCache = false;
  if (!msRectOverlap(&shpfile.bounds, &thebounds)) {
    flushCache();
    in_scale_last = in_scale;
    return;
  }

  // Back in scale, or after a flush: the whole area is loaded again; the
  // cheaper paths below only hold for a cache that matches lastBounds.
  const bool refill = !in_scale_last || !cache_filled;
  const int n = shpfile.numshapes;

  if (cache_mode == 1) {
    // The old area lies inside the new one, as when longitudes 7 to 8 widen to 6 to 9. What is
    // cached still overlaps, so shapes are only added.
    if (!refill && msRectContained(&lastBounds, &thebounds)) {
      for (int i = 0; i < n; i++)
        if (shpCache[i] == nullptr && msRectOverlap(&shpBounds[i], &thebounds)) shpCache[i] = addShape(i);
    } else if (!refill && msRectContained(&thebounds, &lastBounds)) {
      // The new area lies inside the old one, so no further shape can come into view and shapes
      // are only removed.
      for (int i = 0; i < n; i++)
        if (shpCache[i] != nullptr && !msRectOverlap(&shpBounds[i], &thebounds)) removeShape(i);
    } else {
      // The area moved or this is a refill, so shapes may have to go both ways. Those already
      // cached and still overlapping are kept, not read again.
      for (int i = 0; i < n; i++) {
        const bool overlap = msRectOverlap(&shpBounds[i], &thebounds) != 0;
        if (overlap && shpCache[i] == nullptr)
          shpCache[i] = addShape(i);
        else if (!overlap && shpCache[i] != nullptr)
          removeShape(i);
      }
    }
  } else if (!refill && msRectContained(&thebounds, &lastBounds)) {
    // Mode 0 has no table of bounds, but the cached shapes carry their own, which is enough when
    // only removal is needed.
    for (int i = 0; i < n; i++)
      if (shpCache[i] != nullptr && !msRectOverlap(&shpCache[i]->shape.bounds, &thebounds)) removeShape(i);
  } else {
    const int selected = msSHPWhichShapes(&shpfile, thebounds, 0);
    if (selected == 1) {
      // No memory for the selection: cache, mark and area stay for a later try.
      triggerUpdateCache = true;
      return;
    }
    for (int i = 0; i < n; i++) {
      // Only a result of 0 with a status array selects shapes; any other result that gets here
      // counts as none selected, so the loop empties the cache.
      const bool in = selected == 0 && shpfile.status != nullptr && msGetBit(shpfile.status, i);
      if (in && shpCache[i] == nullptr)
        shpCache[i] = addShape(i);
      else if (!in && shpCache[i] != nullptr)
        removeShape(i);
    }
  }

  in_scale_last = true;
  // removeShape marks the list stale by itself, but adding a shape does not, so it is done here
  // for both.
  drawListValid = false;
  shapes_visible_count = 0;
  for (int i = 0; i < n; i++)
    if (shpCache[i] != nullptr && msRectOverlap(&shpCache[i]->shape.bounds, &thebounds)) shapes_visible_count++;
  // Saved only once the cache matches this area, because the next update chooses its shortcut by
  // comparing with it.
  lastBounds = thebounds;
  cache_filled = true;
}

// Goes through the whole layer, not just the cache: a shape not cached is loaded for its turn and
// freed at the end of it. The cache and the draw list stay as they were.
void Topology::SearchNearest(const rectObj& bounds, double aircraftLat, double aircraftLon) {
  if (!shapefileopen || shpCache == nullptr) return;
  if (!msRectOverlap(&shpfile.bounds, &bounds)) return;
  for (int i = 0; i < shpfile.numshapes; i++) {
    XShape* cshape = shpCache[i];
    std::unique_ptr<XShape> temporary;
    if (cshape == nullptr) {
      // In mode 1 the table spares reading shapes outside the box; in mode 0 each shape not cached
      // has to be read before its bounds are known.
      if (cache_mode == 1 && !msRectOverlap(&shpBounds[i], &bounds)) continue;
      temporary.reset(addShape(i));
      cshape = temporary.get();
    }
    if (cshape->hide || !cshape->HasLabel()) continue;
    const shapeObj& s = cshape->shape;
    if (!msRectOverlap(&s.bounds, &bounds)) continue;
    // A point shape offers each of its points, a polygon only the first point of each ring. Other
    // shape types never become a nearest place.
    if (s.type == MS_SHAPE_POINT) {
      for (int j = 0; j < s.numlines; j++)
        for (int k = 0; k < s.line[j].numpoints; k++)
          cshape->nearestItem(scaleCategory, s.line[j].point[k].x, s.line[j].point[k].y, aircraftLat, aircraftLon);
    } else if (s.type == MS_SHAPE_POLYGON) {
      for (int j = 0; j < s.numlines; j++)
        if (s.line[j].numpoints > 0)
          cshape->nearestItem(scaleCategory, s.line[j].point[0].x, s.line[j].point[0].y, aircraftLat, aircraftLon);
    }
  }
}

// The base constructor opens the file without loading shapes, so the field can still be set before
// addShape first reads it.
TopologyLabel::TopologyLabel(const char* shpname, int f) : Topology(shpname) { setField(f); }

XShape* TopologyLabel::addShape(int i) {
  XShapeLabel* theshape = new XShapeLabel();
  theshape->load(&shpfile, i);
  theshape->setlabel(msDBFReadStringAttribute(shpfile.hDBF, i, field), bUTF8);
  return theshape;
}

// ---- the where-am-I search

void SearchNearestTopology() {
  double latitude, longitude;
  {
    // The position is copied as a pair under the flight data lock, which is released before the
    // search takes the graphics lock, so the two are not held together here.
    ScopeLock lock(CritSec_FlightData);
    latitude = GPS_INFO.Latitude;
    longitude = GPS_INFO.Longitude;
  }
  SearchNearestTopology(latitude, longitude);
}

void SearchNearestTopology(double latitude, double longitude) {
  ResetNearestTopology();
  // Held over the whole pass, since the search reads the shape caches of the layers.
  ScopeLock lock(CritSec_TerrainDataGraphics);
  // Starts as a single point and grows to enclose ten points around the aircraft, at bearings 0,
  // 36 and so on to 324. None lies due east: 72 and 108 reach furthest, at about 0.95 of the
  // distance, so the box is slightly narrower there than to the north.
  rectObj box{longitude, latitude, longitude, latitude};
  for (int bearing = 0; bearing < 360; bearing += 36) {
    double lat, lon;
    FindLatitudeLongitude(latitude, longitude, bearing, 30000, &lat, &lon);
    if (lon < box.minx) box.minx = lon;
    if (lon > box.maxx) box.maxx = lon;
    if (lat < box.miny) box.miny = lat;
    if (lat > box.maxy) box.maxy = lat;
  }
  for (Topology* layer : TopoStore) {
    if (layer == nullptr) continue;
    const int c = layer->scaleCategory;
    // Lets through the categories that have a result slot; one in between, such as 75, would be
    // turned down by nearestItem.
    if (c == 10 || (c >= 70 && c <= 100)) layer->SearchNearest(box, latitude, longitude);
  }
}
