// Damaged and random copies of real shapefiles and their indexes: every one
// must open and read, or be refused, without a crash, a read past a buffer
// or an allocation the file cannot justify.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

#include "ShapeFileWriter.h"
#include "lib/shapelib/maptree.h"
#include "support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

// Reads everything a layer offers: records, bounds, points, attributes,
// selections with and without the index, and a tree in memory.
void ReadEverything(const std::string& shp) {
  shapefileObj f;
  if (msSHPOpenFile(&f, "rb", shp.c_str()) != 0) return;
  for (int i = 0; i < f.numshapes; i++) {
    shapeObj s;
    msSHPReadShape(f.hSHP, i, &s);
    rectObj r;
    msSHPReadBounds(f.hSHP, i, &r);
    pointObj p;
    msSHPReadPoint(f.hSHP, i, &p);
    if (s.numlines > 0) {
      pointObj lp;
      msPolygonLabelPoint(&s, &lp, 0);
      msClipPolygonRect(&s, {-10, -10, 10, 10});
      msTransformShapeToPixel(&s, {-10, -10, 10, 10}, 0.01);
    }
    msFreeShape(&s);
  }
  const int fields = msDBFGetFieldCount(f.hDBF);
  for (int i = 0; i < msDBFGetRecordCount(f.hDBF); i++)
    for (int k = 0; k < fields; k++) msDBFReadDoubleAttribute(f.hDBF, i, k);
  msSHPWhichShapes(&f, {0, 0, 20, 20}, 0);
  if (treeObj* t = msCreateTree(&f, 0)) {
    free(msSearchTree(t, {0, 0, 20, 20}));
    msDestroyTree(t);
  }
  msSHPCloseFile(&f);
  if (treeObj* t = msReadTree(shp.c_str())) {
    free(msSearchTree(t, {0, 0, 20, 20}));
    msDestroyTree(t);
  }
}

#if defined(__SANITIZE_ADDRESS__)
size_t gLargestAllocation = 0;
void NoteAllocation(const volatile void*, size_t n) {
  if (n > gLargestAllocation) gLargestAllocation = n;
}
void NoteFree(const volatile void*) {}
#endif

}  // namespace

TEST(ShapeFileDamage, CutShortAndOverwrittenCopiesOfARealLayer) {
  ZV_REQUIRE_SHARED_DATA(shp, "shapefiles/naturalearth_cities.shp");
  if (std::system("command -v shptree >/dev/null 2>&1") != 0) GTEST_SKIP() << "shptree not installed";
  const std::string base = shp.substr(0, shp.size() - 4);
  zvtest::TempDir dir;
  const std::string out = dir.file("layer");
  const char* exts[] = {".shp", ".shx", ".dbf", ".qix"};
  std::string original[4];
  for (int e = 0; e < 3; e++) {
    original[e] = zvtest::ReadWholeFile(base + exts[e]);
    zvtest::WriteWholeFile(out + exts[e], original[e]);
  }
  ASSERT_EQ(std::system(("shptree " + out + ".shp >/dev/null 2>&1").c_str()), 0);
  original[3] = zvtest::ReadWholeFile(out + ".qix");

  // Cut short: the headers and first records at every length, then in steps.
  for (int e = 0; e < 4; e++) {
    for (size_t len = 0; len < original[e].size(); len += len < 300 ? 1 : 97) {
      zvtest::WriteWholeFile(out + exts[e], original[e].substr(0, len));
      ReadEverything(out + ".shp");
    }
    zvtest::WriteWholeFile(out + exts[e], original[e]);
  }

  // Words overwritten with values that overflow 32-bit sums and products,
  // NaN and infinity patterns, or single random bytes.
  const uint32_t extremes[] = {0,          1,          0x7fffffff, 0x80000000, 0xffffffff, 0x40000000,
                               0x3fffffff, 0x20000000, 0x7ff00000, 0xfff80000, 0xfffffffe};
  std::mt19937 rng(20261221);
  for (int round = 0; round < 120; round++) {
    const int e = static_cast<int>(rng() % 4);
    std::string damaged = original[e];
    for (int k = 0, n = 1 + static_cast<int>(rng() % 4); k < n; k++) {
      const size_t at = rng() % damaged.size();
      if (rng() % 2) {
        const uint32_t v = extremes[rng() % (sizeof extremes / sizeof extremes[0])];
        const bool big = rng() % 2;
        for (int b = 0; b < 4 && at + b < damaged.size(); b++)
          damaged[at + b] = static_cast<char>((big ? v >> (24 - 8 * b) : v >> (8 * b)) & 0xff);
      } else {
        damaged[at] = static_cast<char>(rng());
      }
    }
    zvtest::WriteWholeFile(out + exts[e], damaged);
    ReadEverything(out + ".shp");
    zvtest::WriteWholeFile(out + exts[e], original[e]);
  }
}

TEST(ShapeFileDamage, IndexNodeCountBeyondTheFileAllocatesNothingBig) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "allocation sizes are watched through the address sanitizer";
#else
  zvtest::TempDir dir;
  shptest::QixNode root;
  root.rect = {0, 0, 10, 10, true};
  root.ids = {0, 1};
  std::string qix = shptest::WriteQix(0x7fffffff, 1, root);
  // The root's id count (after the header, the subtree size and the box),
  // little and big: the file holds two ids.
  const uint32_t counts[] = {0x7ffffff0, 0x10000000, 3};
  for (uint32_t count : counts) {
    memcpy(&qix[16 + 4 + 32], &count, 4);
    zvtest::WriteWholeFile(dir.file("a.qix"), qix);
    gLargestAllocation = 0;
    __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree);
    treeObj* tree = msReadTree(dir.file("a.shp").c_str());
    __sanitizer_install_malloc_and_free_hooks(nullptr, nullptr);
    EXPECT_EQ(tree, nullptr) << count;
    msDestroyTree(tree);
    EXPECT_LT(gLargestAllocation, 1u << 20) << count;
  }
#endif
}
