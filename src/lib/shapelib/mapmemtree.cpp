// Quadtrees in memory: built from a layer's record bounds or read whole from
// an index file.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/shapelib/maptree.h"
#include "lib/shapelib/shpio.h"

namespace {

// Keeps a quadtree of record numbers in memory and marks the records whose nodes touch an area.
// The tree is either grown by inserting each record's bounds into the deepest node that contains
// them, or rebuilt recursively from an index file in stored order. Both ways yield the same
// zero-initialised nodes, so one recursive destroy serves finished and half-built trees alike. A
// search returns candidates, since a node's records are taken without testing their own bounds.
constexpr double kSplitRatio = 0.55;
constexpr int kMaxTreeDepth = 64;

// The bytes are reversed in place when the file's byte order differs, so each call must read
// exactly one number, not an array.
bool ReadValue(SHPTreeHandle t, void* v, size_t n) {
  if (!shpio::ReadAll(t->zfp, v, static_cast<long>(n))) return false;
  if (t->needswap) {
    unsigned char* c = static_cast<unsigned char*>(v);
    for (size_t i = 0; i < n / 2; i++) {
      unsigned char x = c[i];
      c[i] = c[n - 1 - i];
      c[n - 1 - i] = x;
    }
  }
  return true;
}

treeNodeObj* readTreeNode(SHPTreeHandle disktree, int depth) {
  // Limits the recursion, so that a damaged file cannot exhaust the stack.
  if (depth > kMaxTreeDepth) return nullptr;
  int offset, numshapes;
  double r[4];
  // The value is not used, but it must be read to bring the stream to the rectangle.
  if (!ReadValue(disktree, &offset, 4)) return nullptr;
  for (double& d : r)
    if (!ReadValue(disktree, &d, 8)) return nullptr;
  if (!ReadValue(disktree, &numshapes, 4) || numshapes < 0 || numshapes > disktree->nShapes) return nullptr;
  treeNodeObj* node = treeNodeCreate({r[0], r[1], r[2], r[3]});
  if (!node) return nullptr;
  if (numshapes > 0) {
    // The ids are read in chunks before the node's array is made, so a
    // damaged count costs no more memory than the file holds.
    std::vector<int> ids;
    constexpr int kChunk = 4096;
    for (int done = 0; done < numshapes;) {
      const int n = numshapes - done < kChunk ? numshapes - done : kChunk;
      ids.resize(static_cast<size_t>(done) + n);
      for (int i = done; i < done + n; i++) {
        // Ids index the bit array of msSearchTree, which has one bit per shape, so an id out of
        // range would write past its end.
        if (!ReadValue(disktree, &ids[i], 4) || ids[i] < 0 || ids[i] >= disktree->nShapes) {
          destroyTreeNode(node);
          return nullptr;
        }
      }
      done += n;
    }
    node->ids = static_cast<int*>(malloc(sizeof(int) * ids.size()));
    if (!node->ids) {
      destroyTreeNode(node);
      return nullptr;
    }
    memcpy(node->ids, ids.data(), sizeof(int) * ids.size());
    node->numshapes = numshapes;
  }
  int numsubnodes;
  if (!ReadValue(disktree, &numsubnodes, 4) || numsubnodes < 0 || numsubnodes > 4) {
    destroyTreeNode(node);
    return nullptr;
  }
  for (int i = 0; i < numsubnodes; i++) {
    node->subnode[i] = readTreeNode(disktree, depth + 1);
    if (!node->subnode[i]) {
      destroyTreeNode(node);
      return nullptr;
    }
    // Counted only after the child is stored, so destroyTreeNode never follows an entry that
    // failed to load.
    node->numsubnodes++;
  }
  return node;
}

}  // namespace

// Zeroed memory is relied on: the null ids and zero counts let a node be extended or destroyed
// straight away.
treeNodeObj* treeNodeCreate(rectObj rect) {
  treeNodeObj* node = static_cast<treeNodeObj*>(calloc(1, sizeof(treeNodeObj)));
  if (node) node->rect = rect;
  return node;
}

void destroyTreeNode(treeNodeObj* node) {
  if (!node) return;
  for (int i = 0; i < node->numsubnodes; i++) destroyTreeNode(node->subnode[i]);
  free(node->ids);
  free(node);
}

// Cuts the longer side into two overlapping parts, so that a small shape lying on the middle still
// fits in one of them. A side from 0 to 100 gives 0..55 and 45..100.
void treeSplitBounds(const rectObj* in, rectObj* out1, rectObj* out2) {
  *out1 = *in;
  *out2 = *in;
  if (in->maxx - in->minx > in->maxy - in->miny) {
    const double range = in->maxx - in->minx;
    out1->maxx = in->minx + range * kSplitRatio;
    out2->minx = in->maxx - range * kSplitRatio;
  } else {
    const double range = in->maxy - in->miny;
    out1->maxy = in->miny + range * kSplitRatio;
    out2->miny = in->maxy - range * kSplitRatio;
  }
}

// Each id ends in one node only: the first child that contains the rectangle wins, even where
// children overlap. A rectangle that fits no child, or one reached when maxdepth has run out,
// stays in this node.
bool treeNodeAddShapeId(treeNodeObj* node, int id, rectObj rect, int maxdepth) {
  if (maxdepth > 1 && node->numsubnodes > 0) {
    for (int i = 0; i < node->numsubnodes; i++) {
      if (msRectContained(&rect, &node->subnode[i]->rect))
        return treeNodeAddShapeId(node->subnode[i], id, rect, maxdepth - 1);
    }
  } else if (maxdepth > 1 && node->numsubnodes == 0) {
    rectObj half1, half2, quad[4];
    treeSplitBounds(&node->rect, &half1, &half2);
    treeSplitBounds(&half1, &quad[0], &quad[1]);
    treeSplitBounds(&half2, &quad[2], &quad[3]);
    for (const rectObj& q : quad) {
      // Children are made only when one of them can take this shape, and then all four at once.
      // The repeated call has the same maxdepth but now finds children and descends.
      if (!msRectContained(&rect, &q)) continue;
      for (int i = 0; i < 4; i++) {
        node->subnode[i] = treeNodeCreate(quad[i]);
        if (!node->subnode[i]) return false;
        node->numsubnodes++;
      }
      return treeNodeAddShapeId(node, id, rect, maxdepth);
    }
  }
  // A separate pointer keeps the old array owned by the node if growing fails.
  int* ids = static_cast<int*>(realloc(node->ids, sizeof(int) * (node->numshapes + 1)));
  if (!ids) return false;
  node->ids = ids;
  node->ids[node->numshapes++] = id;
  return true;
}

treeObj* msCreateTree(shapefileObj* shapefile, int maxdepth) {
  if (!shapefile || shapefile->numshapes <= 0) return nullptr;
  treeObj* tree = static_cast<treeObj*>(calloc(1, sizeof(treeObj)));
  if (!tree) return nullptr;
  tree->numshapes = shapefile->numshapes;
  // A depth of 0 asks for one derived from the record count. For 100 shapes, numnodes doubles 1,
  // 2, 4, 8, 16, 32 until 32 * 4 exceeds 100, giving depth 5; up to four shapes stay in the root.
  if (maxdepth == 0) {
    int numnodes = 1;
    while (numnodes * 4 < shapefile->numshapes) {
      maxdepth++;
      numnodes *= 2;
    }
  }
  tree->maxdepth = maxdepth;
  tree->root = treeNodeCreate(shapefile->bounds);
  if (!tree->root) {
    msDestroyTree(tree);
    return nullptr;
  }
  rectObj bounds;
  for (int i = 0; i < shapefile->numshapes; i++) {
    // A record whose bounds cannot be read enters no node, so searches of this tree do not select
    // it.
    if (msSHPReadBounds(shapefile->hSHP, i, &bounds) != 0) continue;
    if (!treeNodeAddShapeId(tree->root, i, bounds, tree->maxdepth)) {
      msDestroyTree(tree);
      return nullptr;
    }
  }
  return tree;
}

void msDestroyTree(treeObj* tree) {
  if (!tree) return;
  destroyTreeNode(tree->root);
  free(tree);
}

// Children are trimmed before their parent, so a branch that becomes empty disappears as a whole.
// The result tells the caller to destroy the node; msTreeTrim ignores it and keeps even an empty
// root.
bool treeNodeTrim(treeNodeObj* node) {
  for (int i = 0; i < node->numsubnodes; i++) {
    if (treeNodeTrim(node->subnode[i])) {
      destroyTreeNode(node->subnode[i]);
      // The last child fills the gap, and stepping i back makes the loop examine it too. Child
      // order is not preserved.
      node->subnode[i] = node->subnode[node->numsubnodes - 1];
      node->numsubnodes--;
      i--;
    }
  }
  return node->numsubnodes == 0 && node->numshapes == 0;
}

void msTreeTrim(treeObj* tree) {
  if (tree && tree->root) treeNodeTrim(tree->root);
}

// A node that misses the area ends the descent, as its children lie within its rectangle.
void treeCollectShapeIds(const treeNodeObj* node, rectObj aoi, ms_bitarray status) {
  if (!msRectOverlap(&node->rect, &aoi)) return;
  for (int i = 0; i < node->numshapes; i++) msSetBit(status, node->ids[i], 1);
  for (int i = 0; i < node->numsubnodes; i++) treeCollectShapeIds(node->subnode[i], aoi, status);
}

// The caller owns the returned bits. An area that touches nothing gives an array of zeros, whereas
// null means no tree or no memory.
ms_bitarray msSearchTree(const treeObj* tree, rectObj aoi) {
  if (!tree) return nullptr;
  ms_bitarray status = msAllocBitArray(tree->numshapes);
  if (status && tree->root) treeCollectShapeIds(tree->root, aoi, status);
  return status;
}

treeObj* msReadTree(const char* filename) {
  SHPTreeHandle disktree = msSHPDiskTreeOpen(filename);
  if (!disktree) return nullptr;
  treeObj* tree = static_cast<treeObj*>(calloc(1, sizeof(treeObj)));
  if (tree) {
    tree->numshapes = disktree->nShapes;
    tree->maxdepth = disktree->nDepth;
    tree->root = readTreeNode(disktree, 0);
    if (!tree->root) {
      // The root is already gone here, so only the outer record is left to free.
      free(tree);
      tree = nullptr;
    }
  }
  msSHPDiskTreeClose(disktree);
  return tree;
}
