// The shapefiles of the shared data folder, with quadtree indexes made by the
// common shptree tool (skipped when it is not installed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "lib/shapelib/maptree.h"
#include "support/TestSupport.h"

namespace {

// What a layer must report after opening: its record count, which the attribute table has to
// share, and its shape type.
struct RealLayer {
  const char* name;
  int shapes;
  int type;
};

const RealLayer kLayers[] = {
    {"naturalearth_lowres", 177, SHPT_POLYGON},
    {"naturalearth_cities", 243, SHPT_POINT},
    {"nc", 100, SHPT_POLYGON},
};

// Runs a selection and copies its status bits into a set, so results from two open files can be
// compared directly. A result of 1 fails the test. An area outside the layer leaves status null,
// which counts as an empty selection.
std::set<int> Select(shapefileObj& shp, const rectObj& area) {
  std::set<int> s;
  EXPECT_NE(msSHPWhichShapes(&shp, area, 0), 1);
  if (!shp.status) return s;
  for (int i = 0; i < shp.numshapes; i++)
    if (msGetBit(shp.status, i)) s.insert(i);
  return s;
}

// The shell's exit code tells whether the tool is on the path; the output is discarded.
bool HaveShptree() { return std::system("command -v shptree >/dev/null 2>&1") == 0; }

}  // namespace

// Walks through each layer and checks the nesting of its boxes: points lie in the bounds of their
// record, and those lie in the bounds of the file.
TEST(ShapeFileRealData, EveryRecordAndAttributeReads) {
  for (const RealLayer& layer : kLayers) {
    ZV_REQUIRE_SHARED_DATA(shp, std::string("shapefiles/") + layer.name + ".shp");
    shapefileObj file;
    ASSERT_EQ(msSHPOpenFile(&file, "rb", shp.c_str()), 0) << layer.name;
    EXPECT_EQ(file.numshapes, layer.shapes);
    EXPECT_EQ(file.type, layer.type);
    EXPECT_EQ(msDBFGetRecordCount(file.hDBF), layer.shapes);
    for (int i = 0; i < file.numshapes; i++) {
      shapeObj shape;
      msSHPReadShape(file.hSHP, i, &shape);
      // A record that reads as null gets index -1, so this also catches a record that could not be
      // read.
      ASSERT_EQ(shape.index, i) << layer.name;
      ASSERT_GE(shape.numlines, 1);
      rectObj bounds;
      ASSERT_EQ(msSHPReadBounds(file.hSHP, i, &bounds), 0);
      EXPECT_EQ(msRectContained(&bounds, &file.bounds), 1);
      for (int l = 0; l < shape.numlines; l++)
        for (int p = 0; p < shape.line[l].numpoints; p++)
          EXPECT_EQ(msPointInRect(&shape.line[l].point[p], &bounds), 1);
      // The points were allocated by msSHPReadShape, so each shape is released before the next
      // record is read.
      msFreeShape(&shape);
      for (int f = 0; f < msDBFGetFieldCount(file.hDBF); f++)
        EXPECT_NE(msDBFReadAttribute(file.hDBF, i, f), nullptr);
    }
    msSHPCloseFile(&file);
  }
}

TEST(ShapeFileRealData, KnownAttributes) {
  ZV_REQUIRE_SHARED_DATA(nc, "shapefiles/nc.shp");
  shapefileObj file;
  ASSERT_EQ(msSHPOpenFile(&file, "rb", nc.c_str()), 0);
  const int name = msDBFGetItemIndex(file.hDBF, "NAME");
  // An absent field gives -1, which would make the reads below return null.
  ASSERT_GE(name, 0);
  EXPECT_STREQ(msDBFReadAttribute(file.hDBF, 0, name), "Ashe");
  EXPECT_DOUBLE_EQ(msDBFReadDoubleAttribute(file.hDBF, 0, msDBFGetItemIndex(file.hDBF, "AREA")), 0.114);
  msSHPCloseFile(&file);
}

TEST(ShapeFileRealData, ShptreeIndexSelectsLikeAFullScan) {
  if (!HaveShptree()) GTEST_SKIP() << "shptree (mapserver-bin) not installed";
  for (const RealLayer& layer : kLayers) {
    ZV_REQUIRE_SHARED_DATA(src, std::string("shapefiles/") + layer.name + ".shp");
    // The two formats write the new index header with the least (NL) or the most (NM) significant
    // byte first, so both byte orders are read on whatever machine runs the test.
    for (const char* format : {"NL", "NM"}) {
      // The same layer is copied into two folders, and the index is made in one of them; the other
      // has none and must be scanned in full.
      zvtest::TempDir plain, indexed;
      for (const char* ext : {".shp", ".shx", ".dbf"}) {
        std::string from = src.substr(0, src.size() - 4) + ext;
        std::filesystem::copy_file(from, plain.file(std::string("l") + ext));
        std::filesystem::copy_file(from, indexed.file(std::string("l") + ext));
      }
      // Depth 0 leaves the choice of the tree's depth to shptree.
      std::string cmd = "shptree '" + indexed.file("l.shp") + "' 0 " + format + " >/dev/null 2>&1";
      ASSERT_EQ(std::system(cmd.c_str()), 0);
      ASSERT_TRUE(std::filesystem::exists(indexed.file("l.qix")));

      shapefileObj scan, tree;
      ASSERT_EQ(msSHPOpenFile(&scan, "rb", plain.file("l.shp").c_str()), 0);
      ASSERT_EQ(msSHPOpenFile(&tree, "rb", indexed.file("l.shp").c_str()), 0);
      SHPTreeHandle t = msSHPDiskTreeOpen(indexed.file("l.qix").c_str());
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->nShapes, layer.shapes);
      msSHPDiskTreeClose(t);
      // An index that is refused leads to a full scan, and the comparisons below would then pass
      // without it. Searching the index directly over the whole bounds proves that it can be read
      // and lists each shape.
      ms_bitarray all = msSearchDiskTree(indexed.file("l.qix").c_str(), scan.bounds, 0);
      ASSERT_NE(all, nullptr) << "the index is read, not refused";
      for (int i = 0; i < layer.shapes; i++) EXPECT_EQ(msGetBit(all, i), 1);
      msFree(all);

      const rectObj& b = scan.bounds;
      const int steps = 7;
      for (int i = 0; i < steps; i++) {
        for (int j = 0; j < steps; j++) {
          const double w = (b.maxx - b.minx) / steps, h = (b.maxy - b.miny) / steps;
          // Areas are 1.5 cells wide but advance by one cell, so neighbours overlap and the last
          // ones reach half a cell past the layer: over a width of 70, column 6 spans 60 to 75.
          rectObj area{b.minx + i * w, b.miny + j * h, b.minx + (i + 1.5) * w, b.miny + (j + 1.5) * h};
          EXPECT_EQ(Select(tree, area), Select(scan, area)) << layer.name << " " << format << " " << i << "," << j;
        }
      }
      // A single-point area on a city.
      rectObj zurich{8.5, 47.3, 8.6, 47.4};
      EXPECT_EQ(Select(tree, zurich), Select(scan, zurich));
      msSHPCloseFile(&scan);
      msSHPCloseFile(&tree);
    }
  }
}

// Compares three routes to the same answer: a tree built in memory, the ordinary selection, and,
// where shptree is available, its index both loaded as a tree and searched on disk.
TEST(ShapeFileRealData, TreesInMemorySelectLikeTheDiskIndex) {
  for (const RealLayer& layer : kLayers) {
    ZV_REQUIRE_SHARED_DATA(src, std::string("shapefiles/") + layer.name + ".shp");
    shapefileObj file;
    ASSERT_EQ(msSHPOpenFile(&file, "rb", src.c_str()), 0);
    treeObj* tree = msCreateTree(&file, 0);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->numshapes, layer.shapes);
    EXPECT_GT(tree->maxdepth, 0);
    msTreeTrim(tree);

    zvtest::TempDir dir;
    // Stays null without shptree; the comparison with the disk index is then left out, while the
    // rest of the test still runs.
    treeObj* fromDisk = nullptr;
    if (HaveShptree()) {
      for (const char* ext : {".shp", ".shx", ".dbf"})
        std::filesystem::copy_file(src.substr(0, src.size() - 4) + ext, dir.file(std::string("l") + ext));
      ASSERT_EQ(std::system(("shptree '" + dir.file("l.shp") + "' >/dev/null 2>&1").c_str()), 0);
      fromDisk = msReadTree(dir.file("l.qix").c_str());
      ASSERT_NE(fromDisk, nullptr);
    }

    const rectObj& b = file.bounds;
    for (int i = 0; i < 5; i++) {
      const double w = (b.maxx - b.minx) / 5, h = (b.maxy - b.miny) / 5;
      rectObj area{b.minx + i * w, b.miny + i * h, b.minx + (i + 1.3) * w, b.miny + (i + 1.3) * h};
      ms_bitarray bits = msSearchTree(tree, area);
      ASSERT_NE(bits, nullptr);
      // The tree answers by node, so the bits may include shapes that merely share a node with the
      // area. Filtering by each shape's own bounds must come before the comparison with Select.
      msFilterTreeSearch(&file, bits, area);
      std::set<int> fromTree;
      for (int k = 0; k < file.numshapes; k++)
        if (msGetBit(bits, k)) fromTree.insert(k);
      msFree(bits);
      EXPECT_EQ(fromTree, Select(file, area)) << layer.name << " " << i;
      if (fromDisk) {
        ms_bitarray mem = msSearchTree(fromDisk, area);
        ms_bitarray disk = msSearchDiskTree(dir.file("l.qix").c_str(), area, 0);
        ASSERT_NE(disk, nullptr);
        // Both searches use the same index file, so they must agree bit by bit even before
        // filtering.
        for (int k = 0; k < file.numshapes; k++) EXPECT_EQ(msGetBit(mem, k), msGetBit(disk, k));
        msFree(mem);
        msFree(disk);
      }
    }
    msDestroyTree(fromDisk);
    msDestroyTree(tree);
    msSHPCloseFile(&file);
  }
}
