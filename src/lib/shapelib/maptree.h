// Quadtree indexes (".qix") over the record bounds of a shapefile.
#pragma once

#include "lib/shapelib/mapshape.h"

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

// ---- The same tree in memory.

typedef struct treeNodeObj {
  rectObj rect;
  int numshapes;
  int* ids;
  int numsubnodes;
  struct treeNodeObj* subnode[4];
} treeNodeObj;

typedef struct {
  int numshapes;
  int maxdepth;
  treeNodeObj* root;
} treeObj;

// Every record's bounds in the deepest node (at most maxdepth deep) whose
// rectangle holds them; maxdepth 0 picks a depth for the record count.
treeObj* msCreateTree(shapefileObj* shapefile, int maxdepth);
void msDestroyTree(treeObj* tree);
// Drops the empty subtrees.
void msTreeTrim(treeObj* tree);
// The ids of every node that overlaps aoi, as a bit array of numshapes bits.
ms_bitarray msSearchTree(const treeObj* tree, rectObj aoi);
// A whole index file in memory; null when there is none or it is damaged.
treeObj* msReadTree(const char* filename);

treeNodeObj* treeNodeCreate(rectObj rect);
bool treeNodeAddShapeId(treeNodeObj* node, int id, rectObj rect, int maxdepth);
void treeSplitBounds(const rectObj* in, rectObj* out1, rectObj* out2);
void treeCollectShapeIds(const treeNodeObj* node, rectObj aoi, ms_bitarray status);
// True when the node is left empty (no ids, no subnodes).
bool treeNodeTrim(treeNodeObj* node);
void destroyTreeNode(treeNodeObj* node);
