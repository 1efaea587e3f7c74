/*
 * Drives the data fields directly, with no form or window around them: a test builds a field from
 * its formats, limits and step, then checks the value, its texts, its choice list and the
 * callbacks it sent. The fixture's callback appends to one shared vector, which SetUp empties, so
 * expectations on it count from the start of the test. Choice lists are read back from the field's
 * combo list once CreateComboList has filled it. Step speed depends on time, so tests of plain
 * steps switch the speed-up off and the test of the speed-up installs a clock it moves by hand.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "lib/Clock.h"
#include "platform/PlatformTestSupport.h"
#include "support/TestSupport.h"
#include "ui/DataField.h"

namespace {

std::vector<DataField::DataAccessKind_t> accesses;
void Record(DataField*, DataField::DataAccessKind_t kind) { accesses.push_back(kind); }

struct Fields : ::testing::Test {
  void SetUp() override { accesses.clear(); }
};

// Copies the entry texts, so the result outlives a rebuild of the list. It reads as many entries
// as the last CreateComboList left.
std::vector<std::string> ListTexts(DataField& f) {
  std::vector<std::string> out;
  ComboList& cl = f.GetCombo();
  for (int i = 0; i < cl.ComboPopupItemCount; ++i) out.push_back(cl.ComboPopupItemList[i]->StringValue);
  return out;
}

}  // namespace

TEST_F(Fields, IntegerStepsClampsAndFormats) {
  // The numbers are minimum 0, maximum 10, value 4 and step 3, so Inc gives 7, then 10, and a
  // third Inc, which would reach 13, stays at 10.
  DataFieldInteger f("%d", "%d%s", 0, 10, 4, 3, Record);
  f.SetDisableSpeedUp(true);
  f.SetUnits("km");
  EXPECT_STREQ(f.GetAsString(), "4");
  EXPECT_STREQ(f.GetAsDisplayString(), "4km");
  f.Inc();
  EXPECT_EQ(f.GetAsInteger(), 7);
  f.Inc();
  EXPECT_EQ(f.GetAsInteger(), 10) << "held to the maximum";
  f.Inc();
  EXPECT_EQ(f.GetAsInteger(), 10);
  f.SetAsInteger(-5);
  EXPECT_EQ(f.GetAsInteger(), 0);
  // The three changes are the first two Incs and SetAsInteger(-5), which moved 10 to 0. The Inc
  // made at the maximum left no record, and neither did construction.
  EXPECT_EQ(accesses, (std::vector<DataField::DataAccessKind_t>{DataField::daChange, DataField::daChange,
                                                                 DataField::daChange}))
      << "a step that changes nothing tells nobody";
  f.SetAsFloat(2.5);
  EXPECT_EQ(f.GetAsInteger(), 3) << "halves away from zero";
  f.SetAsString("8");
  EXPECT_EQ(f.GetAsInteger(), 8);
  // Unlike SetAsInteger, which held -5 to 0 above, Set takes 42 although the maximum is 10.
  f.Set(42);
  EXPECT_EQ(f.GetAsInteger(), 42) << "Set does not clamp";
}

TEST_F(Fields, IntegerStepsNearTheLimitsOfIntDoNotOverflow) {
  // INT_MAX - 1 plus 1000 does not fit an int, so the limit has to be applied without first
  // forming that sum in an int. The Dec below is the mirror case at INT_MIN.
  DataFieldInteger up("%d", "%d", INT_MIN, INT_MAX, INT_MAX - 1, 1000, Record);
  up.SetDisableSpeedUp(true);
  up.Inc();
  EXPECT_EQ(up.GetAsInteger(), INT_MAX);
  DataFieldInteger down("%d", "%d", INT_MIN, INT_MAX, INT_MIN + 1, 1000, Record);
  down.SetDisableSpeedUp(true);
  down.Dec();
  EXPECT_EQ(down.GetAsInteger(), INT_MIN);
}

TEST_F(Fields, AStepOfZeroIsRefused) {
  DataFieldInteger i("%d", "%d", 0, 100, 5, 0, Record);
  i.SetDisableSpeedUp(true);
  i.Inc();
  EXPECT_EQ(i.GetAsInteger(), 6) << "a zero step from the form becomes 1";
  // The rule holds for a later SetStep as well as for the constructor: 5 became 6 above, and here
  // 6 becomes 7.
  i.SetStep(0);
  i.Inc();
  EXPECT_EQ(i.GetAsInteger(), 7);
  DataFieldFloat f("%.1f", "%.1f", 0, 100, 5, 0.0, 0, Record);
  f.SetDisableSpeedUp(true);
  f.SetStep(0.0);
  f.Inc();
  EXPECT_DOUBLE_EQ(f.GetAsFloat(), 6.0);
  // The list is built by stepping through the range, so it needs a step that moves the value.
  EXPECT_GT(i.CreateComboList(), 0);
}

TEST_F(Fields, FormatsThatDoNotFitTheValueAreNotUsed) {
  struct Case {
    const char* format;
    char kind;
    bool ok;
  } cases[] = {{"%d", 'd', true},     {"%d%s", 'd', true}, {"%5.1f %s", 'f', true},
               {"%s", 'd', false},    {"%d%d", 'd', false}, {"%f", 'd', false},
               {"%n", 'd', false},    {"%.0f%%", 'f', true}, {"%s%d", 'd', false},
               {"%d%s%s", 'd', false}, {"abc", 'f', true},   {"%", 'd', false}};
  // A format passes with at most one conversion, of the right kind, optionally followed by one %s
  // for the units. Text without a conversion and a doubled percent sign pass too; a %s before the
  // number, a second %s or a lone percent sign does not.
  for (const Case& c : cases) EXPECT_EQ(IsNumberFormat(c.format, c.kind), c.ok) << c.format;
  // Both formats are refused for an integer, and the value is still printed plainly as 4.
  DataFieldInteger f("%s", "%s%s", 0, 10, 4, 1, nullptr);
  EXPECT_STREQ(f.GetAsString(), "4");
  // Each format is judged alone: the refused %d gives way to a plain 4.25, while the display
  // format is used. It prints 4.2 because 4.25 is an exact tie in binary and printf rounds it to
  // the even digit.
  DataFieldFloat g("%d", "%.1f%s", 0, 10, 4.25, 1, 0, nullptr);
  EXPECT_STREQ(g.GetAsString(), "4.25");
  g.SetUnits("kilometres long");
  EXPECT_STREQ(g.GetAsDisplayString(), "4.2kilometres") << "units are cut at 10 characters";
}

TEST_F(Fields, FloatFineStepsBelowOne) {
  // The 1 after the step of 1.0 turns fine steps on: below one the field moves by 0.1, so 0.3
  // becomes 0.4. Going down from exactly 1.0 is already fine and gives 0.9, while 2.0 goes up by
  // the full step to 3.0.
  DataFieldFloat f("%.1f", "%.1f", 0, 10, 0.3, 1.0, 1, Record);
  f.SetDisableSpeedUp(true);
  f.Inc();
  EXPECT_NEAR(f.GetAsFloat(), 0.4, 1e-9);
  f.SetAsFloat(1.0);
  f.Dec();
  EXPECT_NEAR(f.GetAsFloat(), 0.9, 1e-9);
  f.SetAsFloat(2.0);
  f.Inc();
  EXPECT_NEAR(f.GetAsFloat(), 3.0, 1e-9);
}

TEST_F(Fields, SteppingListInsertsTheValueBetweenItsNeighbours) {
  DataFieldFloat f("%.1f", "%.1f", 0, 100, 42.5, 1.0, 0, Record);
  const int n = f.CreateComboList();
  // Steps of 1 from 0 to 100 give 101 entries, and 42.5, which lies on none of them, adds one. It
  // takes index 43, between 42.0 at 42 and 43.0 at 44.
  ASSERT_EQ(n, 102);
  const std::vector<std::string> texts = ListTexts(f);
  EXPECT_EQ(texts.front(), "0.0");
  EXPECT_EQ(texts[42], "42.0");
  EXPECT_EQ(texts[43], "42.5");
  EXPECT_EQ(texts[44], "43.0");
  EXPECT_EQ(texts.back(), "100.0");
  EXPECT_EQ(f.GetCombo().ComboPopupItemSavedIndex, 43);
  EXPECT_DOUBLE_EQ(f.GetAsFloat(), 42.5) << "building the list leaves the value";
  EXPECT_TRUE(accesses.empty()) << "no callbacks while stepping";
}

TEST_F(Fields, LongSteppingListsEndInMoreItems) {
  // Steps of 0.01 from 1 to 1300 make 129901 values, far more than a list holds. Only a stretch
  // around 500 is listed, with an entry at each end that leads on to the rest.
  DataFieldFloat f("%.2f", "%.2f", 1, 1300, 500, 0.01, 0, Record);
  const int n = f.CreateComboList();
  ComboList& cl = f.GetCombo();
  ASSERT_EQ(n, cl.ComboPopupItemCount);
  EXPECT_LE(n, ComboList::ComboPopupLISTMAX);
  EXPECT_EQ(cl.ComboPopupItemList[0]->DataFieldIndex, ComboList::ComboMoreBeforeIndex);
  EXPECT_EQ(cl.ComboPopupItemList[n - 1]->DataFieldIndex, ComboList::ComboMoreAfterIndex);
  EXPECT_EQ(cl.ComboPopupItemList[1]->DataFieldIndex, 0) << "stepped entries carry 0";
  // Entry 0 is the one for more items before, so the current value can be at index 1 at the
  // earliest.
  EXPECT_GE(cl.ComboPopupItemSavedIndex, 1);
  EXPECT_EQ(cl.ComboPopupItemList[cl.ComboPopupItemSavedIndex]->StringValue, "500.00");
  EXPECT_DOUBLE_EQ(f.GetAsFloat(), 500.0);
}

TEST_F(Fields, IntegerListUsesItsOwnStepAndLimits) {
  DataFieldInteger f("%d", "%d m", 0, 20, 10, 5, Record);
  EXPECT_EQ(f.CreateComboList(), 5);
  EXPECT_EQ(ListTexts(f), (std::vector<std::string>{"0", "5", "10", "15", "20"}));
  // StringValue comes from the first format and StringValueFormatted from the second, the one with
  // the unit.
  EXPECT_EQ(f.GetCombo().ComboPopupItemList[2]->StringValueFormatted, "10 m");
  EXPECT_EQ(f.GetCombo().ComboPopupItemSavedIndex, 2);
  // Stepped entries all carry index 0, so the choice is made by its text: "15" sets 15.
  f.SetFromCombo(0, "15");
  EXPECT_EQ(f.GetAsInteger(), 15);
}

TEST_F(Fields, StepsSpeedUpAfterFiveQuickOnes) {
  zv::ManualClock clock;
  zvtest::ClockInstalled installed(clock);
  // The range up to 1000 leaves room for tenfold steps, so no limit distorts the measured deltas.
  DataFieldInteger f("%d", "%d", 0, 1000, 0, 1, Record);
  f.Dec();  // settles the direction
  f.SetAsInteger(0);
  std::vector<int> deltas;
  for (int i = 0; i < 7; ++i) {
    clock.AdvanceMS(100);
    const int before = f.GetAsInteger();
    f.Inc();
    deltas.push_back(f.GetAsInteger() - before);
  }
  // Six steps move by 1 and the seventh by 10, which takes the value from 0 to 16.
  EXPECT_EQ(deltas, (std::vector<int>{1, 1, 1, 1, 1, 1, 10}));
  clock.AdvanceMS(500);
  int before = f.GetAsInteger();
  f.Inc();
  EXPECT_EQ(f.GetAsInteger() - before, 10) << "within 550 ms of a tenfold step";
  // A pause of two seconds ends the fast stepping, and the next step is a single one again.
  clock.AdvanceMS(2000);
  before = f.GetAsInteger();
  f.Inc();
  EXPECT_EQ(f.GetAsInteger() - before, 1);
}

TEST_F(Fields, BooleanTogglesAndListsFalseThenTrue) {
  DataFieldBoolean b("", "", false, "Yes", "No", Record);
  EXPECT_STREQ(b.GetAsString(), "No");
  b.Inc();
  EXPECT_TRUE(b.GetAsBoolean());
  b.Dec();
  EXPECT_FALSE(b.GetAsBoolean());
  b.SetAsString("Yes");
  EXPECT_EQ(b.GetAsInteger(), 1);
  b.SetAsInteger(0);
  EXPECT_STREQ(b.GetAsDisplayString(), "No");
  // Each of the four calls changed the value: true, false, true, false. One that kept it would be
  // missing from the count.
  EXPECT_EQ(accesses.size(), 4u);
  ASSERT_EQ(b.CreateComboList(), 2);
  EXPECT_EQ(ListTexts(b), (std::vector<std::string>{"No", "Yes"}));
  EXPECT_EQ(b.GetCombo().ComboPopupItemSavedIndex, 0);
  // Any value other than zero counts as true, here 5.
  b.Set(5);
  EXPECT_TRUE(b.GetAsBoolean());
}

TEST_F(Fields, EnumSelectsByIdAndSortsWithIdsMoving) {
  DataFieldEnum e("", "", Record);
  // Ids follow the order of adding: delta 0, alpha 1, charlie 2, bravo 3, echo 4.
  for (const char* t : {"delta", "alpha", "charlie", "bravo", "echo"}) e.addEnumText(t);
  e.Set(7);
  EXPECT_EQ(e.GetAsInteger(), 0) << "an id past the entries selects id 0";
  e.Set(3);
  EXPECT_STREQ(e.GetAsString(), "bravo");
  // Sorting starts at position 1, so delta stays first and the order becomes delta, alpha, bravo,
  // charlie, echo. Each entry keeps its id. The selection was at position 3, which now holds
  // charlie, whose id is 2.
  e.Sort(1);
  EXPECT_EQ(e.Find("bravo"), 3);
  EXPECT_EQ(e.Find("zulu"), -1);
  EXPECT_EQ(e.GetAsInteger(), 2) << "the selection keeps its position, not its entry";
  e.Set(3);
  EXPECT_STREQ(e.GetAsString(), "bravo");
  // Inc follows the sorted positions and not the ids: from bravo, id 3, to charlie, id 2.
  e.Inc();
  EXPECT_STREQ(e.GetAsString(), "charlie");
  e.addEnumTextNoLF("two\nlines");
  EXPECT_EQ(e.Find("two lines"), 5);
  e.addEnumText("x", "label");
  e.Set(6);
  EXPECT_STREQ(e.GetAsDisplayString(), "label");
  EXPECT_STREQ(e.GetAsString(), "x");
  e.Clear();
  // Without entries the text is a null pointer, not an empty string, so callers must test for it.
  EXPECT_EQ(e.GetAsString(), nullptr);
  EXPECT_EQ(e.GetAsInteger(), 0);
}

TEST_F(Fields, EnumChoiceListHoldsAtMostTwoThousandEntries) {
  DataFieldEnum e("", "", nullptr);
  for (int i = 0; i < 2500; ++i) e.addEnumText(std::to_string(i).c_str());
  // Only the first 2000 of the 2500 entries are listed, and 2300 lies beyond them. The saved index
  // is then -1, which must not be used to index the list.
  e.Set(2300);
  EXPECT_EQ(e.CreateComboList(), ComboList::ComboPopupLISTMAX);
  EXPECT_EQ(e.GetCombo().ComboPopupItemSavedIndex, -1) << "the value is not among the listed";
  e.Set(5);
  e.CreateComboList();
  EXPECT_EQ(e.GetCombo().ComboPopupItemSavedIndex, 5);
}

TEST_F(Fields, StringKeepsThirtyOneBytes) {
  DataFieldString s("", "", "start", Record);
  EXPECT_FALSE(s.GetSupportCombo());
  s.Set("0123456789012345678901234567890123456789");
  EXPECT_EQ(std::string(s.GetAsString()).size(), 31u);
  // Sixteen characters of two bytes make 32 bytes. A cut at 31 would split the last one, so the
  // text ends after fifteen, at 30 bytes.
  s.SetAsString("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(std::string(s.GetAsString()).size(), 30u) << "never half a character";
  EXPECT_TRUE(accesses.empty());
}

TEST(FileFilter, SuffixExactlyOrInUpperCase) {
  struct Case {
    const char* name;
    const char* filter;
    bool ok;
  } cases[] = {{"a.txt", "*.txt", true},     {"A.TXT", "*.txt", true},   {"a.Txt", "*.txt", false},
               {"a.txt.bak", "*.txt", false}, {"x.txt.txt", "*.txt", false}, {"a.prf", nullptr, true},
               {"a.prf", "*", true},          {"txt", "*.txt", false}};
  for (const Case& c : cases)
    EXPECT_EQ(DataFieldFileReader::checkFilter(c.name, c.filter), c.ok) << c.name << " " << (c.filter ? c.filter : "null");
}

TEST_F(Fields, FileReaderListsTheFixtureFolder) {
  DataFieldFileReader f("", "", Record);
  ASSERT_TRUE(f.ScanDirectories(zvtest::FixturePath("ui/dialog/profiles").c_str(), "", "*.prf"));
  f.Sort(0);
  std::vector<std::string> names, paths;
  // Entry 0 is the none entry, so files start at 1 and GetNumFiles counts one more than there are
  // files.
  for (unsigned i = 1; i < f.GetNumFiles(); ++i) {
    f.Set(int(i));
    names.push_back(f.GetAsString());
    paths.push_back(f.GetPathFile());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"A.PRF", "b.prf", "c.prf", "d.prf"}));
  // Paths are relative to the scanned folder, while sorting goes by file name alone: d.prf comes
  // last although its folder "deeper" sorts before "sub".
  EXPECT_EQ(paths, (std::vector<std::string>{"A.PRF", "b.prf", "sub/c.prf", "deeper/deepest/d.prf"}));

  // Lookup compares the path without regard to case and selects what it finds. A miss returns
  // false and selects the none entry, as the checks below show.
  EXPECT_TRUE(f.Lookup("SUB/C.PRF"));
  EXPECT_STREQ(f.GetAsString(), "c.prf");
  EXPECT_EQ(f.GetLabelIndex("a.prf"), 1);
  EXPECT_FALSE(f.Lookup("nothing.prf"));
  EXPECT_STREQ(f.GetPathFile(), "") << "the none entry has no path";
  EXPECT_EQ(f.GetAsString(), nullptr);

  f.Set(int(f.GetNumFiles()));
  EXPECT_EQ(f.GetAsInteger(), 0) << "a position past the files changes nothing";
  f.Set(-3);
  EXPECT_EQ(f.GetAsInteger(), 0);
  f.Inc();
  f.Inc();
  EXPECT_EQ(f.GetAsInteger(), 2);
  EXPECT_EQ(f.CreateComboList(), 5);
  EXPECT_EQ(f.GetCombo().ComboPopupItemSavedIndex, 2);
  f.Clear();
  EXPECT_EQ(f.GetNumFiles(), 1u);
}

TEST_F(Fields, FileReaderScanStaysOutOfLinkLoopsAndHoldsThreeHundredEntries) {
  zvtest::TempDir data;
  namespace fs = std::filesystem;
  fs::create_directories(data.file("_Configuration/a"));
  zvtest::WriteWholeFile(data.file("_Configuration/a/one.prf"), "");
  zvtest::WriteWholeFile(data.file("_Configuration/top.prf"), "");
  // The link leads from "a" back to its parent, so a scan that followed it would go round through
  // a/up/a/up.
  fs::create_directory_symlink("..", data.file("_Configuration/a/up"));
  fs::create_symlink("top.prf", data.file("_Configuration/link.prf"));
  // ScanDirectoryTop looks for its folder below this directory, so the variable must be set before
  // the scan. It is removed straight after, so that later tests do not inherit the path.
  setenv("ZEVARO_DATA", (data.path() + "/").c_str(), 1);
  DataFieldFileReader f("", "", nullptr);
  EXPECT_TRUE(f.ScanDirectoryTop("_Configuration", "*.prf"));
  unsetenv("ZEVARO_DATA");
  // The none entry, one.prf, top.prf and link.prf.
  EXPECT_EQ(f.GetNumFiles(), 4u);
  int links = 0;
  for (unsigned i = 1; i < f.GetNumFiles(); ++i) {
    f.Set(int(i));
    const std::string path = f.GetPathFile();
    EXPECT_EQ(path.find("up/"), std::string::npos) << path;
    links += path == "link.prf";
  }
  EXPECT_EQ(links, 1) << "a link to a file is a file";

  // Equal names and paths are not merged: each addFile takes an entry of its own until the limit
  // is reached, and further ones are dropped.
  for (int i = 0; i < 400; ++i) f.addFile("n.prf", "n.prf");
  EXPECT_EQ(f.GetNumFiles(), DataFieldFileReader::MAX_FILES) << "the none entry included";
}
