// The map set's layer table, the labels of shapes and the layers' caches.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/shapelib/ShapeFileWriter.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "navdb/topology/Topology.h"
#include "navdb/topology/TopologyOpen.h"
#include "navdb/topology/NearestTopology.h"
#include "lib/UTF8.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"
#include "support/TestSupport.h"

namespace {

// Answers for the TopologyFreeRam hook: with plenty a layer takes cache mode 1, with none mode 0.
unsigned PlentyOfRam() { return 0xFFFFFFFEu; }
unsigned NoRam() { return 0; }

// The count includes ".", ".." and the descriptor opendir itself holds, the same surplus each
// time, so only a comparison of two counts means anything.
int OpenDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d) != nullptr) n++;
    closedir(d);
  }
  return n;
}

// Three labelled points: "A", "B", "C".
void WritePointLayer(const std::string& base) {
  std::vector<shptest::Record> records;
  // Record i is the point (i, 45) and belongs to table row i by position alone, so shapes and rows
  // must be written in the same order.
  for (int i = 0; i < 3; i++) records.push_back({1, {{{double(i), 45.0}}}, {}});
  const shptest::ShapeFiles f = shptest::WriteShapes(1, records);
  zvtest::WriteWholeFile(base + ".shp", f.shp);
  zvtest::WriteWholeFile(base + ".shx", f.shx);
  zvtest::WriteWholeFile(base + ".dbf", shptest::WriteDbf({{"NAME", 'C', 10, 0}}, {{"A"}, {"B"}, {"C"}}));
}

// SetUp resets every setting listed here. One left out could carry a value over from another test
// and replace a layer's range.
double* const kZoomSettings[] = {&ZVTopoZoomCat05, &ZVTopoZoomCat10, &ZVTopoZoomCat20, &ZVTopoZoomCat30,
                                 &ZVTopoZoomCat40, &ZVTopoZoomCat50, &ZVTopoZoomCat60, &ZVTopoZoomCat70,
                                 &ZVTopoZoomCat80, &ZVTopoZoomCat90, &ZVTopoZoomCat100, &ZVTopoZoomCat110};

struct MapSetTest : ::testing::Test {
  zvtest::TempDir user;
  std::string set;
  void SetUp() override {
    setenv("ZEVARO_DATA", (user.path() + "/").c_str(), 1);
    set = user.file("_Maps/Set");
    std::filesystem::create_directories(set);
    CopyTruncateString(szMapFile, "Set");
    // A setting above 100 is passed over, so 101 leaves each layer the range that comes from its
    // line.
    for (double* s : kZoomSettings) *s = 101;  // the file's ranges
    TopologyFreeRam = PlentyOfRam;
    ScreenScale::screen_scale_int = 1024;
    ScreenSize = 0;
  }
  void TearDown() override {
    // Layers are closed while their folder still exists: the member user is destroyed only after
    // TearDown.
    CloseTopology();
    ZVTopo = 0;
    ZVWaterThreshold = 0;
    TopologyFreeRam = PlentyOfRam;
    szMapFile[0] = '\0';
    ScreenScale::screen_scale_int = 1024;
    ScreenSize = 0;
    unsetenv("ZEVARO_DATA");
  }
  void Tpl(const std::string& text) { zvtest::WriteWholeFile(set + "/topology.tpl", text); }
  std::string Log() const { return zvtest::ReadWholeFile(user.file("RUNTIME.log")); }
  int Layers() const {
    int n = 0;
    // Empty slots are null. The tests index TopoStore from 0 up to this count, so they also rely
    // on layers filling the first slots without gaps.
    for (Topology* t : TopoStore) n += t != nullptr;
    return n;
  }
};

// The second field is either a range, as 12, or 5000 plus a category: 5010.9 gives category 10
// with that category's range of 100. The fourth field makes a labelled layer only when it starts
// with a number other than 0; a letter or a leading blank gives a plain one.
TEST_F(MapSetTest, LayerLinesGiveTheirLayers) {
  WritePointLayer(set + "/roads");
  struct Expect {
    bool label;
    int category;
    // The range in use and the one from the file. They agree in this table because SetUp leaves no
    // pilot's setting in force.
    double threshold, fileRange;
  };
  struct Case {
    const char* what;
    const char* tpl;
    // Counts the layers of the new form, so it stays 0 for old lines. When both forms meet in one
    // file, in either order, the layers already read are dropped too.
    int topo;   // ZVTopo after reading
    // Only the case with a category 5 line expects -1000. The case after it expects 0 again, which
    // shows that the value does not carry over from one map set to the next.
    int water;  // ZVWaterThreshold
    std::vector<Expect> layers;
  };
  const Case cases[] = {
      {"old form with labels", "roads,12,0,1,200,200,200\n", 0, 0, {{true, 0, 12, 12}}},
      {"label field 0", "roads,12,0,0,200,200,200\n", 0, 0, {{false, 0, 12, 12}}},
      {"empty label field", "roads,12,0,,200,200,200\n", 0, 0, {{false, 0, 12, 12}}},
      {"label field of a letter", "roads,12,0,A,200,200,200\n", 0, 0, {{false, 0, 12, 12}}},
      {"label field after a blank", "roads,12,0, 1,200,200,200\n", 0, 0, {{false, 0, 12, 12}}},
      {"new form with a fraction", "roads,5010.9,0,1,200,200,200\n", 1, 0, {{true, 10, 100, 100}}},
      {"unknown category", "roads,5015,0,1,200,200,200\n", 1, 0, {{true, 15, 100, 100}}},
      {"water", "roads,5005,0,0,0,0,255\nroads,5090,0,1,0,0,0\n", 2, -1000, {{false, 5, 100, 100}, {true, 90, 6, 6}}},
      {"comments and blank lines", "* a comment\n\nroads,5030,0,1,9,9,9\r\n*roads,5040,0,1,9,9,9\n", 1, 0,
       {{true, 30, 25, 25}}},
      {"CR LF lines", "roads,5050,0,1,9,9,9\r\nroads,5060,0,1,9,9,9\r\n", 2, 0, {{true, 50, 3, 3}, {true, 60, 8, 8}}},
      {"a blank before the star is a layer", " *roads,5070,0,1,9,9,9\nroads,5080,0,1,9,9,9\n", 2, 0,
       {{true, 70, 15, 15}, {true, 80, 10, 10}}},
      {"short lines", "roads,12,0,1,200,200\nroads\nroads,13,0,1,1,1,1\n", 0, 0, {{true, 0, 13, 13}}},
      {"old then new", "roads,12,0,1,1,1,1\nroads,5010,0,1,1,1,1\n", 0, 0, {}},
      {"new then old", "roads,5010,0,1,1,1,1\nroads,12,0,1,1,1,1\n", 0, 0, {}},
      {"a name with ..", "../roads,12,0,1,1,1,1\nro..ads,12,0,1,1,1,1\nroads,14,0,1,1,1,1\n", 0, 0,
       {{true, 0, 14, 14}}},
      {"an absolute name", "/tmp/roads,12,0,1,1,1,1\nroads,14,0,1,1,1,1\n", 0, 0, {{true, 0, 14, 14}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Tpl(c.tpl);
    OpenTopology();
    EXPECT_EQ(ZVTopo, c.topo);
    EXPECT_EQ(ZVWaterThreshold, c.water);
    // Stops the test on a wrong count, since the loop below dereferences one slot for each
    // expected layer.
    ASSERT_EQ(Layers(), int(c.layers.size()));
    for (size_t i = 0; i < c.layers.size(); i++) {
      const Topology* t = TopoStore[i];
      // The label field decides the class of the object: a labelled layer is a TopologyLabel, any
      // other a plain Topology.
      EXPECT_EQ(dynamic_cast<const TopologyLabel*>(t) != nullptr, c.layers[i].label) << i;
      EXPECT_EQ(t->scaleCategory, c.layers[i].category) << i;
      EXPECT_DOUBLE_EQ(t->scaleThreshold, c.layers[i].threshold) << i;
      EXPECT_DOUBLE_EQ(t->scaleDefaultThreshold, c.layers[i].fileRange) << i;
    }
    // Empties the store, so that the next case counts only its own layers.
    CloseTopology();
  }
  // The log keeps growing over all the cases, so one reading at the end finds the messages of
  // each.
  const std::string log = Log();
  EXPECT_NE(log.find("INVALID MIXED OLD/NEW TOPOLOGY FILES- TOPOLOGY IGNORED"), std::string::npos);
  EXPECT_NE(log.find("line 1 has fewer than 7 fields, skipped"), std::string::npos);
  EXPECT_NE(log.find("layer name refused <../roads>"), std::string::npos);
  EXPECT_NE(log.find("layer name refused <ro..ads>"), std::string::npos);
  EXPECT_NE(log.find("layer name refused </tmp/roads>"), std::string::npos);
  // " *roads" is a layer whose files are missing.
  EXPECT_NE(log.find("Open FAILED for <" + set + "/ *roads.shp>"), std::string::npos);
}

TEST_F(MapSetTest, ThePilotsRangeReplacesTheFileRangeUpTo100Kilometres) {
  WritePointLayer(set + "/roads");
  Tpl("roads,5010,0,1,1,1,1\nroads,5090,0,1,1,1,1\nroads,5015,0,1,1,1,1\n");
  ZVTopoZoomCat10 = 50;
  ZVTopoZoomCat90 = 100.5;  // above 100: the file's range stays
  OpenTopology();
  ASSERT_EQ(Layers(), 3);
  EXPECT_DOUBLE_EQ(TopoStore[0]->scaleThreshold, 50);
  // The setting changes only scaleThreshold. The file's range stays beside it, and a category 10
  // layer is still checked against that, as WaterLayersCheckTheirFileRange shows.
  EXPECT_DOUBLE_EQ(TopoStore[0]->scaleDefaultThreshold, 100);
  EXPECT_DOUBLE_EQ(TopoStore[1]->scaleThreshold, 6);
  EXPECT_DOUBLE_EQ(TopoStore[2]->scaleThreshold, 100);  // no setting for 15
  EXPECT_NE(Log().find(". ZVMAPS Advanced Topology file found"), std::string::npos);
}

TEST_F(MapSetTest, TwentyLayersAtMostAndTheRestLogged) {
  WritePointLayer(set + "/roads");
  std::string tpl;
  // Each line has its own range, 10 to 30, by which a layer can be told from the others although
  // all open the same files.
  for (int i = 0; i < 21; i++) tpl += "roads," + std::to_string(10 + i) + ",0,1,1,1,1\n";
  Tpl(tpl);
  OpenTopology();
  EXPECT_EQ(Layers(), MAXTOPOLOGY);
  // Slot 19 holds the 20th line, 10 + 19 = 29, so the line left out is the last one and no earlier
  // layer was displaced.
  EXPECT_DOUBLE_EQ(TopoStore[19]->scaleThreshold, 29);
  EXPECT_NE(Log().find("more than 20 layers, line 21 skipped"), std::string::npos);
}

TEST_F(MapSetTest, LongNamesAreRefusedNeverCut) {
  const std::string name49(49, 'n'), name50(50, 'n');
  WritePointLayer(set + "/" + name49);
  // Files exist under the names a cut would give: the 50 letters cut to 49, and the 49 cut to 48.
  // A shortened name would therefore open without complaint and show only in the layer count or in
  // the filename.
  WritePointLayer(set + "/" + name49.substr(0, 48));
  Tpl(name50 + ",12,0,1,1,1,1\n" + name49 + ",13,0,1,1,1,1\n");
  OpenTopology();
  ASSERT_EQ(Layers(), 1);
  EXPECT_TRUE(TopoStore[0]->IsOpen());
  EXPECT_EQ(std::string(TopoStore[0]->filename), set + "/" + name49 + ".shp");
  EXPECT_NE(Log().find("layer name refused <" + name50 + ">"), std::string::npos);
  CloseTopology();

  // A folder so deep that the 49 characters make a path over 259.
  std::string deep = "Set";
  while (user.file("_Maps/" + deep).size() + 1 + 49 + 4 < 260) deep += "/d";
  // The loop above stops once folder, separator, 49 letters and ".shp" reach 260 characters. The
  // one-letter name x is 48 shorter, so it still fits in the same folder.
  std::filesystem::create_directories(user.file("_Maps/" + deep));
  zvtest::WriteWholeFile(user.file("_Maps/" + deep + "/topology.tpl"), name49 + ",13,0,1,1,1,1\nx,14,0,1,1,1,1\n");
  CopyTruncateString(szMapFile, deep.c_str());
  OpenTopology();
  ASSERT_EQ(Layers(), 1);
  // The range of 14 identifies the layer as x. It has no files here, yet a layer whose files are
  // missing still takes a slot.
  EXPECT_DOUBLE_EQ(TopoStore[0]->scaleThreshold, 14);
}

TEST_F(MapSetTest, TheConfigurationFileIsClosedOnEveryExit) {
  WritePointLayer(set + "/roads");
  // Taken before the first OpenTopology, so a descriptor left behind by any later call raises the
  // count.
  const int before = OpenDescriptors();
  // Three ways out of the reader: a layer read normally, a mix of old and new lines, and a file
  // without layers.
  for (const char* tpl : {"roads,12,0,1,1,1,1\n", "roads,12,0,1,1,1,1\nroads,5010,0,1,1,1,1\n", "\n"}) {
    Tpl(tpl);
    OpenTopology();
    CloseTopology();
    EXPECT_EQ(OpenDescriptors(), before) << tpl;
  }
  std::filesystem::remove(set + "/topology.tpl");
  OpenTopology();
  EXPECT_EQ(Layers(), 0);
  EXPECT_NE(Log().find(". No topology file <" + set + "/topology.tpl>"), std::string::npos);
  // A map name that leads out of the folder must give no layers either. The descriptor count below
  // covers both this exit and the missing file.
  CopyTruncateString(szMapFile, "../Set");
  OpenTopology();
  EXPECT_EQ(Layers(), 0);
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(MapSetTest, ColoursPensAndIcons) {
  WritePointLayer(set + "/roads");
  Tpl("roads,12,0,1,64,96,240\nroads,12,0,1,64,96,241\nroads,12,0,1,-56,456,200\nroads,12,218,1,0,0,0\n");
  OpenTopology();
  ASSERT_EQ(Layers(), 4);
  EXPECT_EQ(TopoStore[0]->hPen.color.luminosity, 151);
  EXPECT_EQ(TopoStore[1]->hPen.color.luminosity, ZVColor(64, 96, 241).luminosity);
  // Colour fields wrap modulo 256: -56 + 256 = 200 and 456 - 256 = 200, so the third line gives
  // the grey 200, 200, 200.
  EXPECT_EQ(TopoStore[2]->hbBrush.color.luminosity, ZVColor(200, 200, 200).luminosity);
  EXPECT_FALSE(TopoStore[0]->hBitmap);
  // A third field other than 0, here 218, makes an icon layer with a bitmap.
  EXPECT_TRUE(TopoStore[3]->hBitmap);
  EXPECT_FALSE(TopoStore[3]->hPen);  // an icon layer has no pen
}

TEST_F(MapSetTest, PenWidthsFollowCategoryAndScreen) {
  WritePointLayer(set + "/roads");
  Tpl("roads,5020,0,1,1,1,1\nroads,5040,0,1,1,1,1\nroads,5090,0,1,1,1,1\n");
  struct Case {
    int size, scale;
    unsigned w20, w40, w90;
  };
  const Case cases[] = {
      {ss480x640, 2048, 2, 2, 2}, {ss640x480, 2048, 3, 2, 2}, {ss800x480, 2048, 3, 2, 2},
      {ss600x800, 2560, 5, 2, 2}, {ss240x320, 1024, 2, 1, 1}, {ss480x234, 998, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // Size and scale are set before opening, because the pens are made with the layers; hence each
    // case opens and closes the set anew. Both values count: at scale 2048 category 20 gets width
    // 2 on ss480x640 but 3 on ss640x480.
    ScreenSize = c.size;
    ScreenScale::screen_scale_int = c.scale;
    OpenTopology();
    ASSERT_EQ(Layers(), 3);
    EXPECT_EQ(TopoStore[0]->hPen.width, c.w20) << c.size;
    EXPECT_EQ(TopoStore[1]->hPen.width, c.w40) << c.size;
    EXPECT_EQ(TopoStore[2]->hPen.width, c.w90) << c.size;
    CloseTopology();
  }
}

TEST_F(MapSetTest, ACodePageFileMakesLabelsUtf8) {
  WritePointLayer(set + "/roads");
  WritePointLayer(set + "/rails");
  // Only rails gets a code page file. Its labels count as UTF-8 although the file names
  // ISO-8859-1: the flag describes the text handed to the labels, not the table's own encoding.
  zvtest::WriteWholeFile(set + "/rails.cpg", "ISO-8859-1");
  Tpl("roads,12,0,1,1,1,1\nrails,12,0,1,1,1,1\n");
  OpenTopology();
  ASSERT_EQ(Layers(), 2);
  // The static_cast holds only because both lines have label field 1 and so made TopologyLabel
  // objects.
  EXPECT_FALSE(static_cast<TopologyLabel*>(TopoStore[0])->bUTF8);
  EXPECT_TRUE(static_cast<TopologyLabel*>(TopoStore[1])->bUTF8);
}

TEST(TopologyLabels, SetLabelCases) {
  struct Case {
    const char* text;
    bool utf8;
    const char* label;  // null: none
    bool hide;
  };
  // "NULL", "UNK" and empty text give no label but leave the shape visible, while the two station
  // names hide it as well. The literals are split after \xF8 and \xB8 because a hex escape takes
  // in every hex digit that follows, and the b and e of "benhavn" are such digits.
  const Case cases[] = {
      {nullptr, false, nullptr, false},
      {"NULL", true, nullptr, false},
      {"UNK", false, nullptr, false},
      {"", true, nullptr, false},
      {"RAILWAY STATION", false, nullptr, true},
      {"RAILROAD STATION", true, nullptr, true},
      {"Bern", false, "Bern", false},
      {"K\xF8" "benhavn", false, "K\xC3\xB8" "benhavn", false},
      // A code page file over a Latin-1 table: not UTF-8, so Latin-1.
      {"K\xF8" "benhavn", true, "K\xC3\xB8" "benhavn", false},
      {"K\xC3\xB8" "benhavn", true, "K\xC3\xB8" "benhavn", false},
  };
  for (const Case& c : cases) {
    XShapeLabel shape;
    // Starts from the opposite of the expected value, so setlabel has to write hide in both
    // directions and cannot pass by leaving it alone.
    shape.hide = !c.hide;
    shape.setlabel(c.text, c.utf8);
    SCOPED_TRACE(c.text ? c.text : "(null)");
    if (c.label == nullptr) {
      EXPECT_EQ(shape.label, nullptr);
      EXPECT_FALSE(shape.HasLabel());
    } else {
      ASSERT_NE(shape.label, nullptr);
      EXPECT_STREQ(shape.label, c.label);
    }
    EXPECT_EQ(shape.hide, c.hide);
  }
}

// ---- caches

// A 10 x 10 grid of one-degree squares from (0, 40); record r is the square
// at column r % 10, row r / 10.
void WriteGridLayer(const std::string& base, bool withNullRecord = false) {
  std::vector<shptest::Record> records;
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < 100; r++) {
    // Integer division gives the row: record 37 has its lower left corner at (7, 43).
    const double x = r % 10, y = 40 + r / 10;
    // The ring is closed by repeating its first point and runs clockwise, as the shapefile format
    // wants for an outer ring.
    records.push_back({5, {{{x, y}, {x, y + 1}, {x + 1, y + 1}, {x + 1, y}, {x, y}}}, {}});
    rows.push_back({"S" + std::to_string(r)});
  }
  if (withNullRecord) {
    // The null record gets a table row too, which keeps shapes and rows in step.
    records.push_back({0, {}, {}});
    rows.push_back({"none"});
  }
  const shptest::ShapeFiles f = shptest::WriteShapes(5, records);
  zvtest::WriteWholeFile(base + ".shp", f.shp);
  zvtest::WriteWholeFile(base + ".shx", f.shx);
  zvtest::WriteWholeFile(base + ".dbf", shptest::WriteDbf({{"NAME", 'C', 8, 0}}, rows));
}

// The squares a box (inclusive edges) touches.
std::vector<int> Overlapping(const rectObj& box) {
  std::vector<int> ids;
  for (int r = 0; r < 100; r++) {
    // Gives the same square as WriteGridLayer, and the two must change together. A box from 2.5,
    // 42.5 to 4.5, 44.5 touches columns and rows 2 to 4, which makes nine records from 22 to 44.
    const rectObj s{double(r % 10), 40.0 + r / 10, double(r % 10) + 1, 41.0 + r / 10};
    if (msRectOverlap(&s, &box)) ids.push_back(r);
  }
  return ids;
}

// Lists record numbers in rising order, as Overlapping does, so the two vectors can be compared
// directly.
std::vector<int> Cached(const Topology& t) {
  std::vector<int> ids;
  for (int i = 0; i < t.NumShapes(); i++)
    if (t.IsCached(i)) ids.push_back(i);
  return ids;
}

// The parameter is the expected cache mode, steered through TopologyFreeRam. The hook must be set
// before a Topology is constructed, since opening the layer settles its mode.
struct CacheTest : ::testing::TestWithParam<int> {
  zvtest::TempDir dir;
  void SetUp() override {
    TopologyFreeRam = GetParam() == 1 ? PlentyOfRam : NoRam;
    WriteGridLayer(dir.file("grid"));
  }
  void TearDown() override { TopologyFreeRam = PlentyOfRam; }
  double scale = 5;  // the map's real scale, km
  void Update(Topology& t, const rectObj& box, bool purgeonly = false) const {
    // updateCache passes over a layer that is not marked, so the helper marks it first. Tests of
    // the mark itself call updateCache directly.
    t.triggerUpdateCache = true;
    t.updateCache(box, purgeonly, scale);
  }
};

// One layer goes through all the steps, and what an update may reuse depends on the area before
// it, so the order of the boxes is part of the test. After each step the cache must hold exactly
// the squares the new box touches.
TEST_P(CacheTest, TheCacheFollowsPanZoomAndScale) {
  Topology t(dir.file("grid.shp").c_str());
  ASSERT_TRUE(t.IsOpen());
  EXPECT_EQ(t.cache_mode, GetParam());
  // With a range of 10, scale 5 shows the layer and scale 11 puts it out of range.
  t.scaleThreshold = t.scaleDefaultThreshold = 10;

  const rectObj start{2.5, 42.5, 4.5, 44.5};
  Update(t, start);
  EXPECT_EQ(Cached(t), Overlapping(start));
  EXPECT_EQ(t.shapes_visible_count, int(Overlapping(start).size()));

  const rectObj panned{3.5, 43.5, 5.5, 45.5};  // neither inside the other
  Update(t, panned);
  EXPECT_EQ(Cached(t), Overlapping(panned));

  const rectObj grown{1.5, 42.5, 7.5, 47.5};
  Update(t, grown);
  EXPECT_EQ(Cached(t), Overlapping(grown));

  // Lies wholly inside the last box and within one square, so everything but record 44 has to be
  // dropped.
  const rectObj shrunk{4.2, 44.2, 4.8, 44.8};
  Update(t, shrunk);
  EXPECT_EQ(Cached(t), Overlapping(shrunk));

  // Zoomed out past the range: nothing kept. Zoomed back in to a smaller area
  // than the last: the whole area comes back, not a trimmed empty cache.
  scale = 11;
  Update(t, grown);
  EXPECT_TRUE(Cached(t).empty());
  scale = 5;
  // Touches records 44, 45, 54 and 55 and lies within the last box asked for, whose update kept
  // nothing. Trimming that empty cache would give none of the four.
  const rectObj inside{4.6, 44.6, 5.4, 45.4};
  Update(t, inside);
  EXPECT_EQ(Cached(t), Overlapping(inside));

  // Marked again by a purge-only update after being out of scale.
  scale = 11;
  Update(t, inside);
  scale = 5;
  Update(t, inside, true);
  // A purge-only update loads nothing and leaves the mark set, so the next full update knows there
  // is work to do.
  EXPECT_TRUE(t.triggerUpdateCache);
  EXPECT_TRUE(Cached(t).empty());
  const rectObj within{4.7, 44.7, 5.3, 45.3};
  // Called without the helper, so it loads only if the mark has survived the purge-only update.
  t.updateCache(within, false, scale);
  EXPECT_EQ(Cached(t), Overlapping(within));

  // Off the file's area and back inside the last area.
  Update(t, rectObj{20, 60, 21, 61});
  EXPECT_TRUE(Cached(t).empty());
  Update(t, within);
  EXPECT_EQ(Cached(t), Overlapping(within));

  // Unmarked layers are left alone.
  t.updateCache(grown, false, scale);
  EXPECT_EQ(Cached(t), Overlapping(within));
}

TEST_P(CacheTest, WaterLayersCheckTheirFileRange) {
  Topology t(dir.file("grid.shp").c_str());
  t.scaleCategory = 10;
  t.scaleThreshold = 2;
  t.scaleDefaultThreshold = 100;
  // Scale 50 is beyond the threshold of 2 but within the file's 100, so category 10 passes;
  // category 20 is held to its 2 and fails.
  EXPECT_TRUE(t.CheckScale(50));
  t.scaleCategory = 20;
  EXPECT_FALSE(t.CheckScale(50));
  // The layer was in range and at 50 no longer is. Despite its name the call marks this change
  // too, so that the next update can empty the cache.
  t.in_scale = true;
  t.triggerUpdateCache = false;
  t.TriggerIfScaleNowVisible(50);
  EXPECT_TRUE(t.triggerUpdateCache);
}

// Both modes have to pass the same checks, so the choice of mode must never show in what is
// cached.
INSTANTIATE_TEST_SUITE_P(BothModes, CacheTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) { return "mode" + std::to_string(i.param); });

TEST(TopologyCacheMode, ModeByFreeMemoryAndReadableBounds) {
  zvtest::TempDir dir;
  WriteGridLayer(dir.file("grid"));
  WriteGridLayer(dir.file("holed"), true);
  struct Case {
    const char* file;
    unsigned (*ram)();
    int mode;
  };
  // Static, so that the lambdas can use it without a capture; one with a capture would not convert
  // to the plain function pointer.
  static unsigned exact;
  // 100 bounds of four doubles and the reserve make 3200 + 10240000 = 10243200 bytes. Free memory
  // must exceed this: one byte more gives mode 1, the exact amount mode 0.
  exact = 100 * 32 + 10240000;  // not more than the bounds and the reserve
  const Case cases[] = {
      {"grid.shp", PlentyOfRam, 1},
      {"grid.shp", [] { return exact + 1; }, 1},
      {"grid.shp", [] { return exact; }, 0},
      {"holed.shp", PlentyOfRam, 0},  // a null record has no bounds
  };
  for (const Case& c : cases) {
    TopologyFreeRam = c.ram;
    Topology t(dir.file(c.file).c_str());
    ASSERT_TRUE(t.IsOpen());
    EXPECT_EQ(t.cache_mode, c.mode) << c.file;
    // The array of bounds exists only in mode 1; even with plenty of memory the layer with a null
    // record ends without one.
    EXPECT_EQ(t.shpBounds != nullptr, c.mode == 1);
  }
  TopologyFreeRam = PlentyOfRam;
}

}  // namespace

namespace {

TEST(TopologyNearest, TheNearerPlaceStaysAndNamesAreCutOnACharacter) {
  // The nearest places are globals that outlast a test. Clearing Valid lets the first candidate of
  // each kind win whatever was stored before.
  NearestCity.Valid = NearestBigCity.Valid = NearestWaterArea.Valid = NearestSmallCity.Valid = false;
  // 49 letters and a two-byte character: the 50-byte name ends before it.
  const std::string name = std::string(49, 'x') + "\xC3\xA9" + "tang";
  XShapeLabel lake, town, other, nearer, none;
  lake.setlabel(name.c_str(), true);
  town.setlabel("Town", false);
  other.setlabel("Other", false);
  nearer.setlabel("Nearer", false);
  const double aLat = 46.0, aLon = 8.0;
  // The place is given longitude first, but the point it is measured from latitude first. Category
  // 10 goes to NearestWaterArea, 90 to NearestCity, 80 to NearestBigCity and 100 to
  // NearestSmallCity.
  EXPECT_TRUE(lake.nearestItem(10, 8.1, 46.0, aLat, aLon));
  EXPECT_TRUE(NearestWaterArea.Valid);
  EXPECT_EQ(std::string(NearestWaterArea.Name), std::string(49, 'x'));

  EXPECT_TRUE(town.nearestItem(90, 8.1, 46.0, aLat, aLon));
  EXPECT_FALSE(other.nearestItem(90, 8.1, 46.0, aLat, aLon));  // as far: the first stays
  EXPECT_FALSE(other.nearestItem(90, 8.2, 46.0, aLat, aLon));  // farther
  EXPECT_STREQ(NearestCity.Name, "Town");
  // 0.05 degrees away against 0.1 for "Town", so it takes over the name and the position together.
  EXPECT_TRUE(nearer.nearestItem(90, 8.05, 46.0, aLat, aLon));
  EXPECT_STREQ(NearestCity.Name, "Nearer");
  EXPECT_DOUBLE_EQ(NearestCity.Longitude, 8.05);

  // "Town" is farther than "Nearer" but is accepted here, because each kind of place keeps its own
  // nearest entry.
  EXPECT_TRUE(town.nearestItem(80, 8.1, 46.0, aLat, aLon));
  EXPECT_STREQ(NearestBigCity.Name, "Town");
  EXPECT_TRUE(town.nearestItem(100, 8.1, 46.0, aLat, aLon));
  EXPECT_TRUE(NearestSmallCity.Valid);
  EXPECT_FALSE(town.nearestItem(50, 8.1, 46.0, aLat, aLon));  // not a kind of place searched
  EXPECT_FALSE(none.nearestItem(90, 8.0, 46.0, aLat, aLon));   // no label
}

}  // namespace
