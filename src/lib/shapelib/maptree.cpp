// Reading quadtree index files. A damaged or stale index (a node that runs
// past the end, an id outside the shape count, an impossible subnode count or
// depth) gives no selection, so the caller falls back to reading every
// record's bounds.
#include "lib/shapelib/maptree.h"
#include "lib/shapelib/shpio.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Deeper than this no real index goes; it bounds the recursion on bad files.
constexpr int kMaxTreeDepth = 64;

// Copies out the byte at the lowest address of a 16-bit 1, which is 1 on a little-endian machine
// and 0 on a big-endian one.
bool MachineIsLSB() {
  const uint16_t one = 1;
  unsigned char b;
  memcpy(&b, &one, 1);
  return b == 1;
}

void Swap(void* p, size_t n) {
  unsigned char* c = static_cast<unsigned char*>(p);
  for (size_t i = 0; i < n / 2; i++) {
    unsigned char t = c[i];
    c[i] = c[n - 1 - i];
    c[n - 1 - i] = t;
  }
}

bool ReadInt(SHPTreeHandle tree, int* v) {
  if (!shpio::ReadAll(tree->zfp, v, 4)) return false;
  if (tree->needswap) Swap(v, 4);
  return true;
}

// The file order is minx, miny, maxx, maxy. The array keeps that order independent of how rectObj
// lays out its members.
bool ReadRect(SHPTreeHandle tree, rectObj* r) {
  double d[4];
  if (!shpio::ReadAll(tree->zfp, d, sizeof d)) return false;
  if (tree->needswap)
    for (double& x : d) Swap(&x, 8);
  r->minx = d[0];
  r->miny = d[1];
  r->maxx = d[2];
  r->maxy = d[3];
  return true;
}

// Works on the node at the current file position: offset, rectangle, id count, ids, subnode count,
// subnodes. Success leaves the position just past the node's whole subtree, so the caller's loop
// finds the next sibling there. After a failure the position and the bits set so far are
// meaningless.
bool searchDiskTreeNode(SHPTreeHandle tree, ms_bitarray status, const rectObj& aoi, int depth) {
  if (depth > kMaxTreeDepth) return false;
  int offset, numshapes;
  rectObj rect;
  if (!ReadInt(tree, &offset) || !ReadRect(tree, &rect) || !ReadInt(tree, &numshapes)) return false;
  if (offset < 0 || numshapes < 0) return false;

  if (!msRectOverlap(&rect, &aoi)) {
    // offset is the byte length of the subnodes alone, so the ids and the subnode count are added.
    // With 3 ids and an offset of 88 the jump is 88 + 4 * (3 + 1) = 104 bytes. Both values come
    // from the file, hence the 64-bit sum.
    const long long skip = static_cast<long long>(offset) + 4LL * (static_cast<long long>(numshapes) + 1);
    int64_t here = ZipTell(tree->zfp);
    if (here < 0) return false;
    return ZipSeek(tree->zfp, static_cast<int64_t>(here + skip), SEEK_SET) == here + skip;
  }

  std::vector<int> ids;
  // Reading in blocks makes a damaged count hit the end of the file before it can force a huge
  // allocation.
  const int chunk = 4096;
  for (int done = 0; done < numshapes;) {
    const int n = numshapes - done < chunk ? numshapes - done : chunk;
    ids.resize(n);
    if (!shpio::ReadAll(tree->zfp, ids.data(), 4L * n)) return false;
    for (int& id : ids) {
      if (tree->needswap) Swap(&id, 4);
      // status has nShapes bits, so the id is checked, after its swap, before it serves as a bit
      // number.
      if (id < 0 || id >= tree->nShapes) return false;
      msSetBit(status, id, 1);
    }
    done += n;
  }

  int numsubnodes;
  if (!ReadInt(tree, &numsubnodes) || numsubnodes < 0 || numsubnodes > 4) return false;
  for (int i = 0; i < numsubnodes; i++) {
    if (!searchDiskTreeNode(tree, status, aoi, depth + 1)) return false;
  }
  return true;
}

}  // namespace

SHPTreeHandle msSHPDiskTreeOpen(const char* pszTree) {
  if (!pszTree) return nullptr;
  std::string name = shpio::StripExtension(pszTree) + ".qix";
  if (!FileExists(name.c_str())) return nullptr;
  SHPTreeHandle tree = static_cast<SHPTreeHandle>(calloc(1, sizeof(SHPTreeInfo)));
  if (!tree) return nullptr;
  tree->zfp = ppc_fopen(name.c_str(), "rb");
  unsigned char head[8];
  if (!tree->zfp || !shpio::ReadAt(tree->zfp, 0, head, 8)) {
    msSHPDiskTreeClose(tree);
    return nullptr;
  }
  const bool machineLSB = MachineIsLSB();
  unsigned char counts[8];
  if (memcmp(head, "SQT", 3) == 0) {
    memcpy(tree->signature, head, 3);
    if (head[3] != 1 && head[3] != 2) {
      msSHPDiskTreeClose(tree);
      return nullptr;
    }
    tree->LSB_order = head[3] == 1;
    tree->version = static_cast<char>(head[4]);
    memcpy(tree->flags, head + 5, 3);
    if (!shpio::ReadAll(tree->zfp, counts, 8)) {
      msSHPDiskTreeClose(tree);
      return nullptr;
    }
  } else {
    // Without the signature these 8 bytes are already the two counts. The depth is small, so its
    // nonzero byte shows the order: depth 5 is 05 00 00 00 in little-endian and 00 00 00 05 in
    // big-endian. A depth of 0 leaves only the shape count to judge by.
    memcpy(counts, head, 8);
    if (head[4] || head[5])
      tree->LSB_order = 1;
    else if (head[6] || head[7])
      tree->LSB_order = 0;
    else
      tree->LSB_order = !(head[0] == 0 && head[1] == 0);
  }
  tree->needswap = (tree->LSB_order != 0) != machineLSB;
  memcpy(&tree->nShapes, counts, 4);
  memcpy(&tree->nDepth, counts + 4, 4);
  if (tree->needswap) {
    Swap(&tree->nShapes, 4);
    Swap(&tree->nDepth, 4);
  }
  if (tree->nShapes < 0) {
    msSHPDiskTreeClose(tree);
    return nullptr;
  }
  return tree;
}

void msSHPDiskTreeClose(SHPTreeHandle disktree) {
  if (!disktree) return;
  if (disktree->zfp) ZipClose(disktree->zfp);
  free(disktree);
}

ms_bitarray msSearchDiskTree(const char* filename, rectObj aoi, int /*debug*/) {
  return msSearchDiskTreeFor(filename, aoi, -1);
}

// A failed search discards the whole array, because a partly filled one would hide matching
// records. The caller releases the result with free.
ms_bitarray msSearchDiskTreeFor(const char* filename, rectObj aoi, int numshapes) {
  SHPTreeHandle tree = msSHPDiskTreeOpen(filename);
  if (!tree) return nullptr;
  ms_bitarray status = nullptr;
  if (numshapes < 0 || tree->nShapes == numshapes) {
    status = msAllocBitArray(tree->nShapes);
    if (status && !searchDiskTreeNode(tree, status, aoi, 0)) {
      free(status);
      status = nullptr;
    }
  }
  msSHPDiskTreeClose(tree);
  return status;
}

// A node's rectangle is coarser than its records, so each selected record is tested by its own
// bounds. One whose bounds cannot be read stays selected. status needs a bit for each of
// shp->numshapes records.
void msFilterTreeSearch(shapefileObj* shp, ms_bitarray status, rectObj search_rect) {
  rectObj shaperect;
  for (int i = 0; i < shp->numshapes; i++) {
    if (!msGetBit(status, i)) continue;
    if (msSHPReadBounds(shp->hSHP, i, &shaperect) == 0 && !msRectOverlap(&shaperect, &search_rect))
      msSetBit(status, i, 0);
  }
}
