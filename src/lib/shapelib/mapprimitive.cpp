// Shapes, bit arrays and the small memory helpers of the
// shapefile code.
#include "lib/shapelib/mapshape.h"

#include <cstdlib>
#include <cstring>

// Manages the memory of shapes, packed bit arrays and string lists with the C allocator, so blocks
// made here are released with free. A shape must be initialised before lines are added or it is
// freed, because both trust its pointers and counts. Adding a line copies its points, and copying
// a shape is built on that, so no two shapes share memory.
void msInitShape(shapeObj* shape) {
  shape->numlines = 0;
  shape->line = nullptr;
  shape->bounds.minx = shape->bounds.miny = -1;
  shape->bounds.maxx = shape->bounds.maxy = -1;
  shape->type = MS_SHAPE_NULL;
  shape->index = -1;
  shape->tileindex = -1;
  shape->classindex = 0;
  shape->text = nullptr;
  shape->values = nullptr;
  shape->numvalues = 0;
}

// Ends by resetting the shape, so it can be filled again or freed a second time without effect.
void msFreeShape(shapeObj* shape) {
  if (!shape) return;
  for (int i = 0; i < shape->numlines; i++) free(shape->line[i].point);
  free(shape->line);
  msFreeCharArray(shape->values, shape->numvalues);
  free(shape->text);
  msInitShape(shape);
}

// A shape without points keeps the bounds it had.
void msComputeBounds(shapeObj* shape) {
  bool first = true;
  for (int i = 0; i < shape->numlines; i++) {
    for (int j = 0; j < shape->line[i].numpoints; j++) {
      const pointObj& p = shape->line[i].point[j];
      if (first) {
        shape->bounds.minx = shape->bounds.maxx = p.x;
        shape->bounds.miny = shape->bounds.maxy = p.y;
        first = false;
        continue;
      }
      if (p.x < shape->bounds.minx) shape->bounds.minx = p.x;
      if (p.x > shape->bounds.maxx) shape->bounds.maxx = p.x;
      if (p.y < shape->bounds.miny) shape->bounds.miny = p.y;
      if (p.y > shape->bounds.maxy) shape->bounds.maxy = p.y;
    }
  }
}

int msAddLine(shapeObj* shape, const lineObj* line) {
  lineObj* lines = static_cast<lineObj*>(realloc(shape->line, sizeof(lineObj) * (shape->numlines + 1)));
  // The old array is still held by the shape, which stays as it was.
  if (!lines) return -1;
  shape->line = lines;
  lineObj& copy = lines[shape->numlines];
  copy.numpoints = 0;
  copy.point = nullptr;
  if (line->numpoints > 0) {
    copy.point = static_cast<pointObj*>(malloc(sizeof(pointObj) * line->numpoints));
    if (!copy.point) return -1;
    memcpy(copy.point, line->point, sizeof(pointObj) * line->numpoints);
    copy.numpoints = line->numpoints;
  }
  // Counted last: if the points cannot be allocated, the shape still has its former lines and
  // merely a larger array.
  shape->numlines++;
  return 0;
}

// Lines are appended, and text and values overwritten, so the target should be freshly
// initialised. A failure leaves a partial copy that msFreeShape can release.
int msCopyShape(const shapeObj* from, shapeObj* to) {
  if (!from || !to) return -1;
  for (int i = 0; i < from->numlines; i++) {
    if (msAddLine(to, &from->line[i]) != 0) return -1;
  }
  to->bounds = from->bounds;
  to->type = from->type;
  to->index = from->index;
  to->tileindex = from->tileindex;
  to->classindex = from->classindex;
  if (from->text) {
    to->text = strdup(from->text);
    if (!to->text) return -1;
  }
  if (from->values && from->numvalues > 0) {
    // Zeroed entries let msFreeCharArray release the list even when a later string copy fails.
    to->values = static_cast<char**>(calloc(from->numvalues, sizeof(char*)));
    if (!to->values) return -1;
    to->numvalues = from->numvalues;
    for (int i = 0; i < from->numvalues; i++) {
      to->values[i] = strdup(from->values[i] ? from->values[i] : "");
      if (!to->values[i]) return -1;
    }
  }
  return 0;
}

// The ring is closed and runs clockwise with y pointing up. It is appended to any existing lines,
// but the bounds become those of the rectangle alone.
void msRectToPolygon(rectObj rect, shapeObj* poly) {
  pointObj points[5] = {{rect.minx, rect.miny, 0}, {rect.minx, rect.maxy, 0}, {rect.maxx, rect.maxy, 0},
                        {rect.maxx, rect.miny, 0}, {rect.minx, rect.miny, 0}};
  lineObj line = {5, points};
  if (msAddLine(poly, &line) != 0) return;
  poly->type = MS_SHAPE_POLYGON;
  poly->bounds = rect;
}

ms_bitarray msAllocBitArray(int n) {
  if (n < 0) return nullptr;
  // Rounds up to whole bytes: 10 bits need 2. For n = 0 one byte is still allocated, so that null
  // always means failure.
  size_t bytes = (static_cast<size_t>(n) + 7) / 8;
  return static_cast<ms_bitarray>(calloc(bytes ? bytes : 1, 1));
}

// Bit 10 is bit 2 of byte 1, counted from the lowest. The index is not checked against the size.
int msGetBit(const ms_bitarray array, int index) {
  return (array[index / 8] >> (index % 8)) & 1;
}

void msSetBit(ms_bitarray array, int index, int value) {
  if (value)
    array[index / 8] |= static_cast<unsigned char>(1u << (index % 8));
  else
    array[index / 8] &= static_cast<unsigned char>(~(1u << (index % 8)));
}

void msFree(void* p) {
  if (p) free(p);
}

void msFreeCharArray(char** array, int num_items) {
  if (!array || num_items < 0) return;
  for (int i = 0; i < num_items; i++) free(array[i]);
  free(array);
}

// When growing fails, the old block remains valid and still belongs to the caller.
void* SfRealloc(void* p, size_t size) {
  if (!p) return malloc(size);
  return realloc(p, size);
}
