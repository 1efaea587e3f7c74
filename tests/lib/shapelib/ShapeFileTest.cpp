/*
 * Checks the shapefile reader on small files built in memory by the ShapeFileWriter helpers, so
 * that the right answer for each byte is known. A test builds the file contents, lets Layer write
 * them to a temporary folder, opens them by path and compares what comes back. The first tests
 * cover rectangles and bit arrays, on which the later selection tests rely. Damaged data is made
 * by changing bytes in a good file. Shapes, bit arrays, value lists and handles that the library
 * returns are released by the tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "ShapeFileWriter.h"
#include "lib/shapelib/maptree.h"
#include "support/TestSupport.h"

using namespace shptest;

namespace {

// A closed ring of five points, running clockwise from the lower left corner and ending where it
// began. Point 2 is the corner opposite the start, which several tests read back to check size and
// position.
std::vector<Pt> Square(double x, double y, double size) {
  return {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}, {x, y}};
}

// A layer on disk that lives as long as this object, since the folder is a member. Keep it in
// scope while handles to its files are open or will be reopened.
struct Layer {
  zvtest::TempDir dir;
  std::string base;
  explicit Layer(const ShapeFiles& files, const std::string& dbf = "", const std::string& name = "layer") {
    base = dir.file(name);
    zvtest::WriteWholeFile(base + ".shp", files.shp);
    zvtest::WriteWholeFile(base + ".shx", files.shx);
    // A shapefile does not open without its table, so a test that supplies none gets one with a
    // field and no records.
    zvtest::WriteWholeFile(base + ".dbf", dbf.empty() ? WriteDbf({{"NAME", 'C', 8, 0}}, {}) : dbf);
  }
  std::string shp() const { return base + ".shp"; }
};

// Ten squares of 1 degree along the diagonal, and a table naming them.
ShapeFiles Diagonal(int n = 10) {
  std::vector<Record> records;
  // Square i spans i to i + 1 on both axes, so neighbours share exactly one corner: squares 3 and
  // 4 meet at (4, 4).
  for (int i = 0; i < n; i++) records.push_back({5, {Square(i, i, 1)}, {}});
  return WriteShapes(5, records);
}

// A null status means that no selection was stored, which counts as empty.
std::set<int> Selected(const shapefileObj& shp) {
  std::set<int> s;
  if (!shp.status) return s;
  for (int i = 0; i < shp.numshapes; i++)
    if (msGetBit(shp.status, i)) s.insert(i);
  return s;
}

}  // namespace

// Edges belong to a rectangle, so touching counts as overlap and an equal rectangle counts as
// contained.
TEST(RectTest, OverlapTouchingAndDisjoint) {
  const rectObj a{0, 0, 10, 10};
  struct Case {
    rectObj b;
    int overlap;
    int contained;
  } cases[] = {
      {{10, 10, 20, 20}, 1, 0},  // corner touch
      {{10, 2, 20, 5}, 1, 0},    // edge touch
      {{2, 2, 5, 5}, 1, 1},      // inside
      {{0, 0, 10, 10}, 1, 1},    // equal
      {{10.0001, 0, 20, 10}, 0, 0},
      {{0, -5, 10, -0.0001}, 0, 0},
      {{-5, -5, 15, 15}, 1, 0},  // b holds a
  };
  for (const Case& c : cases) {
    EXPECT_EQ(msRectOverlap(&a, &c.b), c.overlap) << c.b.minx << "," << c.b.miny;
    // Overlap must not depend on the order of the arguments. Containment does, and asks whether
    // the first lies in the second.
    EXPECT_EQ(msRectOverlap(&c.b, &a), c.overlap);
    EXPECT_EQ(msRectContained(&c.b, &a), c.contained);
  }
  pointObj edge{10, 5, 0}, out{10.5, 5, 0};
  EXPECT_EQ(msPointInRect(&edge, &a), 1);
  EXPECT_EQ(msPointInRect(&out, &a), 0);
}

TEST(BitArrayTest, SetAndClearBits) {
  // Twenty bits take three bytes. Bit i is in byte i / 8 at position i % 8, so 9 is 0x02 in byte 1
  // and 19 is 0x08 in byte 2.
  ms_bitarray bits = msAllocBitArray(20);
  ASSERT_NE(bits, nullptr);
  msSetBit(bits, 0, 1);
  msSetBit(bits, 9, 1);
  msSetBit(bits, 19, 1);
  EXPECT_EQ(bits[0], 0x01);
  EXPECT_EQ(bits[1], 0x02);
  EXPECT_EQ(bits[2], 0x08);
  msSetBit(bits, 9, 0);
  // Clearing one bit must leave the others as they were.
  EXPECT_EQ(msGetBit(bits, 9), 0);
  EXPECT_EQ(msGetBit(bits, 19), 1);
  msFree(bits);
}

// Reads a polygon of two parts, then one polygon record of the type with measures twice, once
// without the measures in the file and once with them.
TEST(ShapeReadTest, PolygonPartsBoundsAndM) {
  Record holed{5, {Square(0, 0, 4), Square(1, 1, 1)}, {}};
  Record polyM{25, {Square(5, 5, 1)}, {}};  // written without m values
  Layer plain(WriteShapes(5, {holed}));
  Layer withoutM(WriteShapes(25, {polyM}));
  // The measures are set after withoutM has been written, so the two layers differ in nothing
  // else.
  polyM.m = {1, 2, 3, 4, 5};
  Layer withM(WriteShapes(25, {polyM}));

  SHPHandle h = msSHPOpen(plain.shp().c_str(), "rb");
  ASSERT_NE(h, nullptr);
  shapeObj shape;
  msSHPReadShape(h, 0, &shape);
  EXPECT_EQ(shape.type, MS_SHAPE_POLYGON);
  EXPECT_EQ(shape.index, 0);
  ASSERT_EQ(shape.numlines, 2);
  EXPECT_EQ(shape.line[0].numpoints, 5);
  EXPECT_EQ(shape.line[1].numpoints, 5);
  // The far corner of the second part is at 1 + 1 = 2, which shows that the parts were split at
  // the right point; the bounds still come from the larger square.
  EXPECT_DOUBLE_EQ(shape.line[1].point[2].x, 2);
  EXPECT_DOUBLE_EQ(shape.bounds.maxy, 4);
  msFreeShape(&shape);
  // Freeing also resets the shape to an empty null shape, so the same variable can take the next
  // read.
  EXPECT_EQ(shape.numlines, 0);
  EXPECT_EQ(shape.type, MS_SHAPE_NULL);
  msSHPClose(h);

  for (Layer* layer : {&withoutM, &withM}) {
    h = msSHPOpen(layer->shp().c_str(), "rb");
    ASSERT_NE(h, nullptr);
    msSHPReadShape(h, 0, &shape);
    ASSERT_EQ(shape.numlines, 1);
    ASSERT_EQ(shape.line[0].numpoints, 5);
    // A missing measure reads as 0; otherwise point 3 has the fourth value, 4.
    EXPECT_DOUBLE_EQ(shape.line[0].point[3].m, layer == &withM ? 4 : 0);
    msFreeShape(&shape);
    msSHPClose(h);
  }
}

TEST(ShapeReadTest, PointsMultipointsAndNullRecords) {
  // The null record between the two points must keep its place in the count, so the last point is
  // still record 2.
  Layer points(WriteShapes(1, {{1, {{{7.5, 46.25}}}, {}}, {0, {}, {}}, {1, {{{-3, 10}}}, {}}}));
  SHPHandle h = msSHPOpen(points.shp().c_str(), "rb");
  ASSERT_NE(h, nullptr);
  int count = 0, type = 0;
  msSHPGetInfo(h, &count, &type);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(type, SHPT_POINT);

  shapeObj shape;
  msSHPReadShape(h, 0, &shape);
  EXPECT_EQ(shape.type, MS_SHAPE_POINT);
  ASSERT_EQ(shape.numlines, 1);
  EXPECT_DOUBLE_EQ(shape.line[0].point[0].y, 46.25);
  // A point record stores no box of its own, so its bounds collapse to the point.
  EXPECT_DOUBLE_EQ(shape.bounds.minx, 7.5);
  EXPECT_DOUBLE_EQ(shape.bounds.maxx, 7.5);
  msFreeShape(&shape);

  msSHPReadShape(h, 1, &shape);
  EXPECT_EQ(shape.type, MS_SHAPE_NULL);
  EXPECT_EQ(shape.numlines, 0);
  // A null record reports -1 instead of its own number, which lets callers tell it from a shape
  // that was read.
  EXPECT_EQ(shape.index, -1);
  rectObj r;
  // Failure is reported and the rectangle is cleared, so no earlier values remain in it.
  EXPECT_EQ(msSHPReadBounds(h, 1, &r), -1);
  EXPECT_EQ(r.maxx, 0);

  EXPECT_EQ(msSHPReadBounds(h, 2, &r), 0);
  EXPECT_DOUBLE_EQ(r.minx, -3);
  EXPECT_DOUBLE_EQ(r.maxy, 10);
  // Index -1 asks for the bounds of the whole file, here -3 to 7.5 in x; other indexes outside 0
  // to 2 fail.
  EXPECT_EQ(msSHPReadBounds(h, -1, &r), 0);
  EXPECT_DOUBLE_EQ(r.minx, -3);
  EXPECT_DOUBLE_EQ(r.maxx, 7.5);
  EXPECT_EQ(msSHPReadBounds(h, 3, &r), -1);
  EXPECT_EQ(msSHPReadBounds(h, -2, &r), -1);
  pointObj p;
  EXPECT_EQ(msSHPReadPoint(h, 2, &p), 0);
  EXPECT_DOUBLE_EQ(p.x, -3);

  // The read returns no status, so a caller has to look at the shape's type to learn that there
  // was nothing to read.
  msSHPReadShape(h, 3, &shape);  // beyond the last record
  EXPECT_EQ(shape.type, MS_SHAPE_NULL);
  msSHPClose(h);

  // A multipoint becomes one line holding its points, with the type of a point shape, so callers
  // must loop over the points of the line.
  Layer multi(WriteShapes(28, {{28, {{{1, 2}, {3, 4}}}, {0.5, 0.75}}}));
  h = msSHPOpen(multi.shp().c_str(), "rb");
  ASSERT_NE(h, nullptr);
  msSHPReadShape(h, 0, &shape);
  EXPECT_EQ(shape.type, MS_SHAPE_POINT);
  ASSERT_EQ(shape.numlines, 1);
  ASSERT_EQ(shape.line[0].numpoints, 2);
  EXPECT_DOUBLE_EQ(shape.line[0].point[1].m, 0.75);
  EXPECT_DOUBLE_EQ(shape.bounds.maxx, 3);
  msFreeShape(&shape);
  msSHPClose(h);
}

TEST(ShapeReadTest, DamagedFilesAreRefused) {
  ShapeFiles good = Diagonal(3);
  struct Case {
    const char* what;
    std::function<void(ShapeFiles&)> damage;
  } cases[] = {
      {"short shp header", [](ShapeFiles& f) { f.shp.resize(60); }},
      {"wrong shx file code", [](ShapeFiles& f) { f.shx[3] = 0x0B; }},
      {"shx claims more records than it holds",
       [](ShapeFiles& f) {
         // The length is stored most significant byte first in bytes 24 to 27. This byte adds
         // 0x1000 = 4096 words, or 8192 bytes, while the file has 100 + 3 * 8 = 124 bytes.
         f.shx[26] = 0x10;  // file length in words, far beyond the file
       }},
      {"shx entry points past the shp", [](ShapeFiles& f) { f.shp.resize(f.shp.size() - 20); }},
      {"shx entry offset huge",
       [](ShapeFiles& f) {
         // The first entry starts after the 100-byte header with its offset in words, top byte
         // first. Doubling 0x7f000000 to get bytes no longer fits a signed 32-bit integer.
         f.shx[100] = 0x7f;
       }},
  };
  for (auto& c : cases) {
    ShapeFiles f = good;
    c.damage(f);
    Layer layer(f);
    SHPHandle h = msSHPOpen(layer.shp().c_str(), "rb");
    EXPECT_EQ(h, nullptr) << c.what;
    msSHPClose(h);
    shapefileObj shp;
    // The same damage must also stop the call that opens all three files together.
    EXPECT_EQ(msSHPOpenFile(&shp, "rb", layer.shp().c_str()), -1) << c.what;
  }
}

TEST(ShapeReadTest, RecordWhoseCountsExceedItsContentReadsAsNull) {
  // Damage to record 0 must not cost the reader record 1, so the file still opens and the bad
  // record alone becomes null.
  ShapeFiles f = WriteShapes(5, {{5, {Square(0, 0, 1)}, {}}, {5, {Square(2, 2, 1)}, {}}});
  // Record 0: content starts at 108; its point count (at content + 40) now
  // claims 1000 points.
  f.shp[108 + 40] = static_cast<char>(0xe8);
  // The 108 bytes are the file header of 100 and the record header of 8. Within the content, 4
  // bytes of type, 32 of box and 4 of part count precede the point count, whose bytes e8 03 read
  // as 0x03e8 = 1000.
  f.shp[108 + 41] = 0x03;
  Layer layer(f);
  SHPHandle h = msSHPOpen(layer.shp().c_str(), "rb");
  ASSERT_NE(h, nullptr);
  shapeObj shape;
  msSHPReadShape(h, 0, &shape);
  EXPECT_EQ(shape.type, MS_SHAPE_NULL);
  EXPECT_EQ(shape.numlines, 0);
  msSHPReadShape(h, 1, &shape);
  EXPECT_EQ(shape.type, MS_SHAPE_POLYGON);
  msFreeShape(&shape);

  // A part start beyond the point count.
  f = WriteShapes(5, {{5, {Square(0, 0, 1), Square(2, 2, 1)}, {}}});
  // The part starts follow the two counts at content + 44, so the second start is at + 48. The two
  // squares have 10 points together, and a start of 50 lies past them.
  f.shp[108 + 48] = 50;
  Layer parts(f);
  msSHPClose(h);
  h = msSHPOpen(parts.shp().c_str(), "rb");
  ASSERT_NE(h, nullptr);
  msSHPReadShape(h, 0, &shape);
  EXPECT_EQ(shape.type, MS_SHAPE_NULL);
  msSHPClose(h);
}

TEST(DbfTest, AttributesTrimmedByType) {
  // Text fields lose their trailing blanks, numeric fields lose them on both sides, and a field of
  // nothing but blanks becomes an empty string.
  std::string dbf = WriteDbf({{"NAME", 'C', 10, 0}, {"DEPTH", 'N', 8, 1}, {"NOTE", 'C', 4, 0}},
                             {{"Lake    ", "    12.5", "    "}, {"  Pond", "3", "ab"}});
  Layer layer(Diagonal(2), dbf);
  DBFHandle d = msDBFOpen((layer.base + ".dbf").c_str(), "rb");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(msDBFGetRecordCount(d), 2);
  EXPECT_EQ(msDBFGetFieldCount(d), 3);
  EXPECT_STREQ(msDBFReadAttribute(d, 0, 0), "Lake");
  EXPECT_STREQ(msDBFReadAttribute(d, 0, 1), "12.5");
  EXPECT_STREQ(msDBFReadAttribute(d, 0, 2), "");
  EXPECT_STREQ(msDBFReadAttribute(d, 1, 0), "  Pond");  // text keeps leading blanks
  EXPECT_DOUBLE_EQ(msDBFReadDoubleAttribute(d, 0, 1), 12.5);
  EXPECT_EQ(msDBFReadIntegerAttribute(d, 1, 1), 3);
  // A record or field outside the table gives null and not an empty string, so the two cases can
  // be told apart.
  EXPECT_EQ(msDBFReadAttribute(d, 2, 0), nullptr);
  EXPECT_EQ(msDBFReadAttribute(d, 0, 3), nullptr);
  EXPECT_EQ(msDBFReadAttribute(d, -1, 0), nullptr);
  // Field names match without regard to case.
  EXPECT_EQ(msDBFGetItemIndex(d, "depth"), 1);
  EXPECT_EQ(msDBFGetItemIndex(d, "none"), -1);
  char name[12];
  int width = 0, decimals = 0;
  EXPECT_EQ(msDBFGetFieldInfo(d, 1, name, &width, &decimals), FTDouble);
  EXPECT_STREQ(name, "DEPTH");
  EXPECT_EQ(width, 8);
  EXPECT_EQ(decimals, 1);
  // A caller that wants the type alone can pass null for the other results.
  EXPECT_EQ(msDBFGetFieldInfo(d, 0, nullptr, nullptr, nullptr), FTString);
  char** values = msDBFGetValues(d, 1);
  ASSERT_NE(values, nullptr);
  EXPECT_STREQ(values[2], "ab");
  // The caller owns the returned list and must pass its length to free it, because the list does
  // not carry its own count.
  msFreeCharArray(values, 3);
  char note[] = "note", name_[] = "NAME", none[] = "none";
  char* wanted[] = {note, name_};
  int* indexes = msDBFGetItemIndexes(d, wanted, 2);
  ASSERT_NE(indexes, nullptr);
  // Indexes come back in the order of the names asked for, not in table order: note is field 2 and
  // comes first, so values[1] below is the NAME field.
  EXPECT_EQ(indexes[0], 2);
  values = msDBFGetValueList(d, 0, indexes, 2);
  ASSERT_NE(values, nullptr);
  EXPECT_STREQ(values[1], "Lake");
  msFreeCharArray(values, 2);
  msFree(indexes);
  char* missing[] = {name_, none};
  // One unknown name makes the whole lookup fail, so no partial list is returned.
  EXPECT_EQ(msDBFGetItemIndexes(d, missing, 2), nullptr);
  msDBFClose(d);

  // Tables are opened for reading; a write mode is refused even though the file is there.
  EXPECT_EQ(msDBFOpen((layer.base + ".dbf").c_str(), "w"), nullptr);
}

TEST(DbfTest, DamagedTablesAreRefused) {
  // The cases change the header by offset: the record count starts at byte 4, the record length is
  // in bytes 10 and 11, and the first field description starts at byte 32 with its width at + 16.
  // A record here takes 11 bytes, a deletion mark and 10 of text, so a width of 40 cannot fit.
  std::string good = WriteDbf({{"NAME", 'C', 10, 0}}, {{"a"}, {"b"}});
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"more records than the file holds", [](std::string& d) { d[4] = 100; }},
      {"truncated records", [](std::string& d) { d.resize(d.size() - 8); }},
      {"field wider than the record", [](std::string& d) { d[32 + 16] = 40; }},
      {"header shorter than 32 bytes", [](std::string& d) { d.resize(20); }},
      {"zero record length", [](std::string& d) { d[10] = 0, d[11] = 0; }},
  };
  for (auto& c : cases) {
    // Each case damages a fresh copy, so the faults do not add up.
    std::string d = good;
    c.damage(d);
    Layer layer(Diagonal(2), d);
    DBFHandle h = msDBFOpen((layer.base + ".dbf").c_str(), "rb");
    EXPECT_EQ(h, nullptr) << c.what;
    msDBFClose(h);
  }
}

TEST(ShapeFileTest, OpenNeedsAllThreeFiles) {
  Layer layer(Diagonal(2));
  shapefileObj shp;
  ASSERT_EQ(msSHPOpenFile(&shp, "rb", layer.shp().c_str()), 0);
  EXPECT_EQ(shp.numshapes, 2);
  EXPECT_EQ(shp.type, SHPT_POLYGON);
  EXPECT_EQ(shp.lastshape, -1);
  EXPECT_STREQ(shp.source, layer.shp().c_str());
  // Two squares along the diagonal end at 2.
  EXPECT_DOUBLE_EQ(shp.bounds.maxx, 2);
  msSHPCloseFile(&shp);

  EXPECT_EQ(msSHPOpenFile(&shp, "rb", nullptr), -1);
  // Files written with upper-case extensions.
  for (const char* ext : {".shp", ".shx", ".dbf"}) {
    std::string up = ext;
    for (char& c : up) c = static_cast<char>(toupper(c));
    std::rename((layer.base + ext).c_str(), (layer.base + up).c_str());
  }
  // The path passed in still ends in lower case, so opening has to try the upper-case names
  // itself.
  ASSERT_EQ(msSHPOpenFile(&shp, "rb", layer.shp().c_str()), 0);
  EXPECT_EQ(shp.numshapes, 2);
  msSHPCloseFile(&shp);
  // The lower-case names are restored, so that the failures below come from missing files and not
  // from their spelling.
  for (const char* ext : {".SHP", ".SHX", ".DBF"}) {
    std::string low = ext;
    for (char& c : low) c = static_cast<char>(tolower(c));
    std::rename((layer.base + ext).c_str(), (layer.base + low).c_str());
  }
  // The files are removed one after another: first the table alone is missing, then the record
  // index as well.
  std::remove((layer.base + ".dbf").c_str());
  EXPECT_EQ(msSHPOpenFile(&shp, "rb", layer.shp().c_str()), -1);
  std::remove((layer.base + ".shx").c_str());
  EXPECT_EQ(msSHPOpenFile(&shp, "rb", layer.shp().c_str()), -1);
}

TEST(WhichShapesTest, AreaOutsideInsideAndPartial) {
  Layer layer(Diagonal());
  shapefileObj shp;
  ASSERT_EQ(msSHPOpenFile(&shp, "rb", layer.shp().c_str()), 0);
  // A result of 2 means that the area misses the layer's bounds altogether; no bit array is then
  // allocated, so callers must check status before reading bits.
  EXPECT_EQ(msSHPWhichShapes(&shp, {20, 20, 30, 30}, 0), 2);
  EXPECT_EQ(shp.status, nullptr);

  // An area that holds the whole layer selects each shape.
  ASSERT_EQ(msSHPWhichShapes(&shp, {-1, -1, 11, 11}, 0), 0);
  EXPECT_EQ(Selected(shp).size(), 10u);

  // Touching the corner of square 3 and the edge of square 4.
  ASSERT_EQ(msSHPWhichShapes(&shp, {4, 4, 4.5, 4.5}, 0), 0);
  EXPECT_EQ(Selected(shp), (std::set<int>{3, 4}));
  // The area of the last selection is kept beside the bits.
  EXPECT_DOUBLE_EQ(shp.statusbounds.maxx, 4.5);
  msSHPCloseFile(&shp);
}

TEST(WhichShapesTest, IndexUnderEitherNameSelectsLikeAFullScan) {
  // The root covers everything and holds 0..4; one subnode over the upper
  // half holds 5..9.
  QixNode root;
  root.rect = {0, 0, 10, 10, true};
  root.ids = {0, 1, 2, 3, 4};
  QixNode upper;
  upper.rect = {5, 5, 10, 10, true};
  upper.ids = {5, 6, 7, 8, 9};
  root.sub.push_back(upper);
  const std::string qix = WriteQix(10, 2, root);
  // The areas reach different parts of the tree: the first finds 1 and 2 in the root, the second 6
  // to 8 in the subnode, the third lies within the layer but touches no square, and the last finds
  // 4 in the root and 5 in the subnode.
  const rectObj areas[] = {{1.5, 1.5, 2.5, 2.5}, {6.2, 6.2, 8.8, 8.8}, {0, 9.5, 0.5, 10}, {4.9, 4.9, 5.1, 5.1}};

  for (const char* indexName : {"layer.shp.qix", "layer.qix"}) {
    // A new layer for each name leaves one index beside the files, so the second round cannot be
    // answered by the first name.
    Layer layer(Diagonal());
    shapefileObj indexed;
    zvtest::WriteWholeFile(layer.dir.file(indexName), qix);
    ASSERT_EQ(msSHPOpenFile(&indexed, "rb", layer.shp().c_str()), 0);
    for (const rectObj& area : areas) {
      ASSERT_EQ(msSHPWhichShapes(&indexed, area, 0), 0);
      std::set<int> expected;
      for (int i = 0; i < 10; i++) {
        // The expected set comes from the known squares by the overlap rule, independent of the
        // index and of the reader.
        rectObj r{double(i), double(i), double(i + 1), double(i + 1)};
        if (msRectOverlap(&r, &area)) expected.insert(i);
      }
      EXPECT_EQ(Selected(indexed), expected) << indexName << " " << area.minx;
    }
    msSHPCloseFile(&indexed);
  }
}

TEST(WhichShapesTest, IndexIsReallyUsed) {
  // An index that leaves out shape 2 shows that the selection came from it.
  QixNode root;
  root.rect = {0, 0, 10, 10, true};
  root.ids = {0, 1, 3, 4, 5, 6, 7, 8, 9};
  Layer layer(Diagonal());
  zvtest::WriteWholeFile(layer.base + ".qix", WriteQix(10, 1, root));
  shapefileObj shp;
  ASSERT_EQ(msSHPOpenFile(&shp, "rb", layer.shp().c_str()), 0);
  ASSERT_EQ(msSHPWhichShapes(&shp, {1.5, 1.5, 2.5, 2.5}, 0), 0);
  // A full scan would also find square 2, since 1.5 to 2.5 reaches into it.
  EXPECT_EQ(Selected(shp), (std::set<int>{1}));
  msSHPCloseFile(&shp);
}

TEST(WhichShapesTest, StaleOrDamagedIndexFallsBackToAFullScan) {
  QixNode root;
  root.rect = {0, 0, 10, 10, true};
  root.ids = {0, 1, 3};  // would leave out shape 2 if it were used
  QixNode bad = root;
  // The layer has shapes 0 to 9, so a bit for 42 would lie outside the selection's array.
  bad.ids = {0, 1, 3, 42};
  QixNode deep = root;
  QixNode* n = &deep;
  for (int i = 0; i < 100; i++) {
    n->sub.push_back(root);
    // Each node gets a single child, and n moves down to it. Nothing is added to a vector that n
    // already points into, so the pointer stays valid. The chain ends 101 levels deep, counting
    // the root.
    n = &n->sub.back();
  }
  std::string truncated = WriteQix(10, 1, root);
  // A node ends with its ids and its subnode count, so six bytes less removes the count and half
  // of the last id.
  truncated.resize(truncated.size() - 6);
  struct Case {
    const char* what;
    std::string qix;
  } cases[] = {
      {"fewer shapes than the layer", WriteQix(5, 1, root)},
      {"more shapes than the layer", WriteQix(12, 1, root)},
      {"id beyond the shape count", WriteQix(10, 1, bad)},
      {"node cut short", truncated},
      {"absurd depth", WriteQix(10, 101, deep)},
      {"empty file", ""},
  };
  for (auto& c : cases) {
    Layer layer(Diagonal());
    zvtest::WriteWholeFile(layer.base + ".qix", c.qix);
    shapefileObj shp;
    ASSERT_EQ(msSHPOpenFile(&shp, "rb", layer.shp().c_str()), 0);
    // A bad index is not an error for the caller: the selection still succeeds.
    ASSERT_EQ(msSHPWhichShapes(&shp, {1.5, 1.5, 2.5, 2.5}, 0), 0) << c.what;
    // Shape 2 is missing from each of these indexes that has any content, so finding it proves
    // that the shapes themselves were scanned.
    EXPECT_EQ(Selected(shp), (std::set<int>{1, 2})) << c.what;
    msSHPCloseFile(&shp);
  }
}

TEST(DiskTreeTest, OldFormAndBigEndianHeaders) {
  // Old form without signature: nShapes, nDepth, then the root, least
  // significant byte first.
  QixNode root;
  root.rect = {0, 0, 10, 10, true};
  root.ids = {4};
  // The first 8 bytes hold the signature, the byte order and the version; without them the data
  // starts at the shape count.
  std::string lsb = WriteQix(10, 1, root).substr(8);
  zvtest::TempDir dir;
  zvtest::WriteWholeFile(dir.file("old.qix"), lsb);
  // The name of the layer is enough: its extension is replaced by .qix, and no old.shp exists
  // here.
  SHPTreeHandle t = msSHPDiskTreeOpen(dir.file("old.shp").c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->nShapes, 10);
  EXPECT_EQ(t->nDepth, 1);
  msSHPDiskTreeClose(t);
  ms_bitarray bits = msSearchDiskTree(dir.file("old.shp").c_str(), {1, 1, 2, 2}, 0);
  ASSERT_NE(bits, nullptr);
  // The area does not touch square 4, yet its bit is set: a disk search returns the ids of each
  // node whose box overlaps and does not look at the shapes.
  EXPECT_EQ(msGetBit(bits, 4), 1);
  EXPECT_EQ(msGetBit(bits, 3), 0);
  msFree(bits);

  // The same tree most significant byte first: swap every 4- and 8-byte field.
  std::string msb = WriteQix(10, 1, root);
  // Byte 3 states the byte order, and 2 announces the most significant byte first. The fields must
  // then really be swapped, or the counts would read as huge numbers.
  msb[3] = 2;
  auto swap = [&](size_t at, size_t n) { std::reverse(msb.begin() + at, msb.begin() + at + n); };
  swap(8, 4);
  swap(12, 4);
  // The root follows the 16-byte header: the size of its subtree, four doubles for its box, the id
  // count, the ids and the subnode count. The bytes are swapped field by field because their
  // widths differ.
  size_t at = 16;
  swap(at, 4);
  at += 4;
  for (int i = 0; i < 4; i++, at += 8) swap(at, 8);
  swap(at, 4);  // numshapes
  at += 4;
  swap(at, 4);  // id
  at += 4;
  swap(at, 4);  // numsubnodes
  zvtest::WriteWholeFile(dir.file("big.qix"), msb);
  bits = msSearchDiskTree(dir.file("big.qix").c_str(), {1, 1, 2, 2}, 0);
  ASSERT_NE(bits, nullptr);
  EXPECT_EQ(msGetBit(bits, 4), 1);
  msFree(bits);

  EXPECT_EQ(msSHPDiskTreeOpen(dir.file("missing.shp").c_str()), nullptr);
}

TEST(ShapeTest, CopyAddLineAndRectangles) {
  shapeObj a, b;
  // A shape must be initialised before it is filled or copied into, as the declaration alone
  // leaves its pointers and counts unset.
  msInitShape(&a);
  msInitShape(&b);
  rectObj r{1, 2, 3, 4};
  msRectToPolygon(r, &a);
  EXPECT_EQ(a.type, MS_SHAPE_POLYGON);
  ASSERT_EQ(a.numlines, 1);
  EXPECT_EQ(a.line[0].numpoints, 5);
  // Clearing the bounds first makes sure that the 4 below was computed from the points.
  a.bounds = {0, 0, 0, 0};
  msComputeBounds(&a);
  EXPECT_DOUBLE_EQ(a.bounds.maxy, 4);
  a.text = strdup("label");
  ASSERT_EQ(msCopyShape(&a, &b), 0);
  EXPECT_STREQ(b.text, "label");
  // The copy has its own points, which is why both shapes are freed at the end without releasing
  // the same memory twice.
  EXPECT_NE(b.line[0].point, a.line[0].point);
  EXPECT_DOUBLE_EQ(b.line[0].point[2].x, 3);
  EXPECT_EQ(msCopyShape(nullptr, &b), -1);
  msFreeShape(&a);
  msFreeShape(&b);
}

TEST(ZipLayerTest, ReadsFromArchiveAndNeverUsesAnArchivedIndex) {
  // mapset.zip (tools/make_shapelib_zip_fixture.py) holds the ten diagonal
  // squares and an index without shape 2.
  const std::string layer = zvtest::FixturePath("navdb/shapelib/mapset") + "/layer.shp";
  shapefileObj shp;
  ASSERT_EQ(msSHPOpenFile(&shp, "rb", layer.c_str()), 0);
  EXPECT_EQ(shp.numshapes, 10);
  // The table must come from the same archive as the shapes, and record 7 must belong to square 7.
  EXPECT_STREQ(msDBFReadAttribute(shp.hDBF, 7, 0), "SQ7");
  shapeObj shape;
  msSHPReadShape(shp.hSHP, 9, &shape);
  ASSERT_EQ(shape.numlines, 1);
  // Square 9 has its far corner at 10, so the last record was read in full.
  EXPECT_DOUBLE_EQ(shape.line[0].point[2].x, 10);
  msFreeShape(&shape);
  ASSERT_EQ(msSHPWhichShapes(&shp, {1.5, 1.5, 2.5, 2.5}, 0), 0);
  // With the archived index this would be shape 1 alone; finding 2 shows that the shapes were
  // scanned.
  EXPECT_EQ(Selected(shp), (std::set<int>{1, 2}));
  msSHPCloseFile(&shp);
}
