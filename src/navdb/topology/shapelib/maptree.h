// Quadtree indexes (".qix") over the record bounds of a shapefile.
#pragma once

#include "navdb/topology/shapelib/mapshape.h"

typedef struct {
  FILE* fp;  // plain handle: never used
  ZZIP_FILE* zfp;
  char signature[3];
  char LSB_order;
  char needswap;
  char version;
  char flags[3];
  int nShapes;
  int nDepth;
} SHPTreeInfo;
typedef SHPTreeInfo* SHPTreeHandle;

// Opens "<name less its extension>.qix" when it exists as a plain file.
SHPTreeHandle msSHPDiskTreeOpen(const char* pszTree);
void msSHPDiskTreeClose(SHPTreeHandle disktree);

// The ids stored in every node that overlaps aoi, as a bit array of the
// index's nShapes bits; null when there is no index or it is damaged.
ms_bitarray msSearchDiskTree(const char* filename, rectObj aoi, int debug);
// Same, for an index that must describe exactly numshapes records (any count
// when numshapes is negative): an index of another count is stale, null.
ms_bitarray msSearchDiskTreeFor(const char* filename, rectObj aoi, int numshapes);

// Clears the bits of records whose bounds can be read and miss rect.
void msFilterTreeSearch(shapefileObj* shp, ms_bitarray status, rectObj search_rect);
