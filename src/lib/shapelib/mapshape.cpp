// One layer's open files together, and the choice of the records of an area.
#include "lib/ZipFile.h"
#include "lib/shapelib/maptree.h"
#include "lib/shapelib/shpio.h"

#include <cstdlib>
#include <cstring>

// Opens a layer's geometry and attributes as one unit and selects the records that may touch an
// area. Opening fills the record count and overall bounds that selection depends on, so it must
// come first. Selection leaves one bit per record in the layer's status, replacing the previous
// choice, and closing frees it.
ZZIP_FILE* ppc_fopen(const char* name, const char* mode) {
  return openzip(name, mode ? mode : "rb");
}

bool FileExists(const char* name) {
  if (!name) return false;
  FILE* f = fopen(name, "rb");
  if (!f) return false;
  fclose(f);
  return true;
}

int msSHPOpenFile(shapefileObj* shpfile, const char* mode, const char* filename) {
  if (!shpfile || !filename) return -1;
  // Earlier contents are wiped without being released, so an open layer must be closed before it
  // is reused.
  memset(shpfile, 0, sizeof(*shpfile));
  shpfile->status = nullptr;
  shpfile->lastshape = -1;
  shpfile->hSHP = msSHPOpen(filename, mode ? mode : "rb");
  if (!shpfile->hSHP) return -1;
  strncpy(shpfile->source, filename, sizeof(shpfile->source) - 1);
  shpfile->source[sizeof(shpfile->source) - 1] = '\0';
  msSHPGetInfo(shpfile->hSHP, &shpfile->numshapes, &shpfile->type);
  msSHPReadBounds(shpfile->hSHP, -1, &shpfile->bounds);

  std::string dbf = shpio::StripExtension(filename) + ".dbf";
  shpfile->hDBF = msDBFOpen(dbf.c_str(), "rb");
  // Geometry without its attribute table is treated as a failed open, and the handle already
  // obtained is closed.
  if (!shpfile->hDBF) {
    msSHPClose(shpfile->hSHP);
    shpfile->hSHP = nullptr;
    return -1;
  }
  return 0;
}

// Clearing the pointers makes a repeated call harmless.
void msSHPCloseFile(shapefileObj* shpfile) {
  if (!shpfile) return;
  if (shpfile->hSHP) msSHPClose(shpfile->hSHP);
  if (shpfile->hDBF) msDBFClose(shpfile->hDBF);
  free(shpfile->status);
  shpfile->hSHP = nullptr;
  shpfile->hDBF = nullptr;
  shpfile->status = nullptr;
}

int msSHPWhichShapes(shapefileObj* shpfile, rectObj rect, int /*debug*/) {
  free(shpfile->status);
  shpfile->status = nullptr;
  shpfile->statusbounds = rect;
  shpfile->lastshape = -1;

  // Status is null on this return, so callers must check the result before reading bits.
  if (!msRectOverlap(&shpfile->bounds, &rect)) return 2;

  // When the area covers the whole layer, every record is selected without reading an index or any
  // record's bounds.
  if (msRectContained(&shpfile->bounds, &rect)) {
    shpfile->status = msAllocBitArray(shpfile->numshapes);
    if (!shpfile->status) return 1;
    for (int i = 0; i < shpfile->numshapes; i++) msSetBit(shpfile->status, i, 1);
    return 0;
  }

  // The index of roads.shp is roads.shp.qix or, as the common tools name it,
  // roads.qix. An index of another shape count is stale and not used.
  std::string names[2] = {std::string(shpfile->source) + ".qix", shpio::StripExtension(shpfile->source) + ".qix"};
  for (const std::string& name : names) {
    shpfile->status = msSearchDiskTreeFor(name.c_str(), rect, shpfile->numshapes);
    if (shpfile->status) break;
  }
  if (shpfile->status) {
    msFilterTreeSearch(shpfile, shpfile->status, rect);
  } else {
    // With no usable index, each record's bounds are read and compared; a record that cannot be
    // read stays unselected.
    shpfile->status = msAllocBitArray(shpfile->numshapes);
    if (!shpfile->status) return 1;
    rectObj shaperect;
    for (int i = 0; i < shpfile->numshapes; i++) {
      if (msSHPReadBounds(shpfile->hSHP, i, &shaperect) == 0 && msRectOverlap(&shaperect, &rect))
        msSetBit(shpfile->status, i, 1);
    }
  }
  shpfile->lastshape = -1;
  return 0;
}
