// The configuration's sub-dialogs on the emulated screen: airspace classes
// and colours, warning parameters, bottom bar and info pages, custom keys and
// menu, multimaps and overlays, profiles and topology.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/GlobalsState.h"
#include "core/Profile.h"
#include "ui/DialogHooks.h"
#include "core/ProfileDefaults.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/DialogScript.h"
#include "dialogs/dlgProfiles.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/TopologyDraw.h"
#include "navdb/topology/Topology.h"
#include "navdb/topology/TopologyOpen.h"

namespace {

// Tests queue their steps first and then call the dialog function, which works through the queue
// while its form is open. Expectations inside Then see the open form and the settings at that
// moment, and those after the call see what closing stored. A dialog that opens needs a queued
// step that closes it.
class SubDialog : public zvtest::ScriptedDialogTest {
protected:
  void SetUp() override {
    // The settings are globals that outlive a test, so each test starts from factory values. The
    // units are told afterwards because they follow the settings just written.
    ScriptedDialogTest::SetUp();
    Globals_Init();
    ZVSetFactorySettings();
    Units::NotifyUnitChanged();
    if (Landscape()) OpenScreen(320, 240);
    else OpenScreen(240, 320);
  }
  // Asked from SetUp and not from a constructor, so the override of a derived fixture already
  // counts.
  virtual bool Landscape() const { return false; }
  // Keys pressed inside the dialog, each step's own.
  void Press(std::initializer_list<unsigned> keys) {
    // The keys are copied because the array behind an initializer_list is gone by the time the
    // step runs. Keys of one call go into the queue together, so a check between two keys needs
    // two calls with a Then between them.
    Then([this, k = std::vector<unsigned>(keys)] {
      for (unsigned key : k) queue->PushKeyPress(key);
    });
  }
  // An empty caption when no form is open makes a comparison fail instead of reading through a
  // null pointer.
  std::string Caption() { return Form() != nullptr ? Form()->GetCaption() : ""; }
};

using namespace dlgkey;

// ---- airspace classes and colours

TEST_F(SubDialog, FourEntriesRestoreAClassAndStillReportAChange) {
  const int first = MapWindow::iAirspaceMode[0];
  Then([&] { ExpectScreen("airspace_classes_600.png"); });
  Press({Return, Return, Return});
  // Each Return moves the mode one place round a cycle of four. Starting from 2, three presses
  // give (2 + 3) % 4 = 1, and the fourth press below brings back 2.
  Then([&] { EXPECT_EQ(MapWindow::iAirspaceMode[0], (first + 3) % 4); });
  Press({Return});
  Press({Escape});
  // True although the mode ends where it began: the result tells that something was edited, not
  // that the values differ.
  EXPECT_TRUE(dlgAirspaceShowModal(false));
  EXPECT_EQ(MapWindow::iAirspaceMode[0], first);
  // Opened and closed untouched: no change.
  Press({Escape});
  EXPECT_FALSE(dlgAirspaceShowModal(false));
}

TEST_F(SubDialog, AColourEnteredInTheListBecomesTheClassColour) {
  // With every class at 0, the 3 found later can only come from this run, and class 0 shows
  // whether a neighbour was written by mistake.
  for (int& c : MapWindow::iAirspaceColour) c = 0;
  Then([&] { ExpectScreen("airspace_classes_colours_600.png"); });
  Press({Down, Return});  // class 1 opens the colour list
  Then([&] {
    EXPECT_EQ(Caption(), MsgToken(593));
    ExpectScreen("airspace_colours_601.png");
  });
  // Three steps down from entry 0 reach colour 3. The class has it as soon as the colour list
  // closes, before the classes list itself is closed.
  Press({Down, Down, Down, Return});
  Then([&] { EXPECT_EQ(MapWindow::iAirspaceColour[1], 3); });
  Click("cmdClose");
  EXPECT_TRUE(dlgAirspaceShowModal(true));
  EXPECT_EQ(MapWindow::iAirspaceColour[0], 0);
}

// Each case queues its own way out before the list is shown. A result of -1 means no colour was
// chosen, however far the list was scrolled, and the empty dialog stack shows that the form was
// taken down.
TEST_F(SubDialog, EveryOtherEndingOfTheColourListChoosesNothing) {
  struct Case {
    const char* what;
    std::function<void()> end;
  };
  const std::vector<Case> cases = {
      {"Escape", [this] { Press({Escape}); }},
      {"key 116", [this] { Press({Power}); }},
      {"scrolled, then closed",
       [this] {
         Press({Down, Down, Down, Down, Down});
         Click("cmdClose");
       }},
      {"scrolled a page, then Escape",
       [this] {
         // Enough steps to scroll the list past its first page, so the ending is also tried with a
         // moved view.
         for (int i = 0; i < 14; ++i) Press({Down});
         Press({Escape});
       }},
  };
  for (const Case& c : cases) {
    c.end();
    EXPECT_EQ(dlgAirspaceColoursShowModal(), -1) << c.what;
    EXPECT_TRUE(main->dialogs.empty()) << c.what;
  }
  // Over the classes list, the class keeps its colour.
  MapWindow::iAirspaceColour[0] = 5;
  // The three steps are nested: this Return opens the colour list over the classes, the Escape of
  // the next step leaves only the colour list, and the last Escape closes the classes.
  Press({Return});
  Press({Down, Down, Escape});
  Press({Escape});
  // Leaving the colour list without a choice does not count as a change either.
  EXPECT_FALSE(dlgAirspaceShowModal(true));
  EXPECT_EQ(MapWindow::iAirspaceColour[0], 5);
}

// Only the screen orientation differs; the SetUp of the base asks Landscape() and opens 320 by 240
// instead of 240 by 320.
class SubDialogLandscape : public SubDialog {
protected:
  bool Landscape() const override { return true; }
};

TEST_F(SubDialogLandscape, TheClassesAndColourListsInLandscape) {
  // The modulo gives every class a valid colour index even where there are more classes than
  // colours.
  for (int i = 0; i < MapWindow::AIRSPACECLASSCOUNT; ++i) MapWindow::iAirspaceColour[i] = i % MapWindow::NUMAIRSPACECOLORS;
  Then([&] { ExpectScreen("airspace_classes_651.png"); });
  Press({Return});
  Then([&] { ExpectScreen("airspace_colours_652.png"); });
  // The first Escape closes the colour list, the second one the classes list below it.
  Press({Escape});
  Press({Escape});
  EXPECT_FALSE(dlgAirspaceShowModal(true));
}

// ---- warning parameters

TEST_F(SubDialog, WarningTimesShowMinutesAndStoreSeconds) {
  AIRSPACEWARNINGS = 1;
  // 90 and 1004 are chosen because they do not survive the display: 90 s shows as 1 min and 1004
  // tenths of a metre as 100 m. Writing the shown values back would leave 60 and 1000, which the
  // checks after closing would catch.
  AcknowledgementTime = 90;
  AirspaceWarningRepeatTime = 300;
  AirspaceWarningVerticalMargin = 1004;  // 100 m
  Then([&] {
    EXPECT_STREQ(Property("prpAcknowledgementTime")->GetDataField()->GetAsDisplayString(), "1 min");
    EXPECT_DOUBLE_EQ(Property("prpWarningMessageRepeatTime")->GetDataField()->GetAsFloat(), 5);
    EXPECT_DOUBLE_EQ(Property("prpWarningVerticalMargin")->GetDataField()->GetAsFloat(), 100);
  });
  Click("cmdClose");
  dlgAirspaceWarningParamsShowModal();
  EXPECT_EQ(AcknowledgementTime, 90) << "untouched, not rounded to the minutes shown";
  EXPECT_EQ(AirspaceWarningRepeatTime, 300);
  EXPECT_EQ(AirspaceWarningVerticalMargin, 1004);
  EXPECT_EQ(AIRSPACEWARNINGS, 1);

  Then([&] {
    // Edited values are converted back to the stored units: 2 min becomes 2 * 60 = 120 s, and 150
    // m becomes 1500 tenths of a metre.
    Property("prpAcknowledgementTime")->GetDataField()->SetAsFloat(2);
    Property("prpWarningVerticalMargin")->GetDataField()->SetAsFloat(150);
  });
  Click("cmdClose");
  dlgAirspaceWarningParamsShowModal();
  EXPECT_EQ(AcknowledgementTime, 120);
  EXPECT_EQ(AirspaceWarningVerticalMargin, 1500);
}

TEST_F(SubDialog, WarningsOffMakeTheirOptionsReadOnlyAtOnce) {
  AIRSPACEWARNINGS = 1;
  AirspaceWarningMapLabels = 1;
  // These four depend on the warnings switch alone. The look-ahead time and the margin stay
  // editable as long as either the warnings or the map labels are on.
  const char* const off[] = {"prpAcknowledgementTime", "prpWarningMessageRepeatTime", "prpAckAllSame",
                             "prpWarningDlgTimeout"};
  Then([&] {
    for (const char* name : off) EXPECT_FALSE(Property(name)->GetReadOnly()) << name;
    WndProperty* warnings = Property("prpAirspaceWarnings");
    // The value is changed and then passed on with SetData, and the read-only states are checked
    // in the same step, so the form has to react while it is still open.
    warnings->GetDataField()->Set(false);
    warnings->GetDataField()->SetData();
    for (const char* name : off) EXPECT_TRUE(Property(name)->GetReadOnly()) << name;
    // Map labels on keep the look-ahead and margin editable.
    EXPECT_FALSE(Property("prpWarningTime")->GetReadOnly());
    EXPECT_FALSE(Property("prpWarningVerticalMargin")->GetReadOnly());
  });
  Click("cmdClose");
  dlgAirspaceWarningParamsShowModal();
  EXPECT_EQ(AIRSPACEWARNINGS, 0);
  // Opened with both off: the look-ahead and margin too.
  AirspaceWarningMapLabels = 0;
  Then([&] {
    // The warnings are still off from the first run, because the setting is a global that closing
    // stored. With the labels off as well, nothing uses these two any more.
    EXPECT_TRUE(Property("prpWarningTime")->GetReadOnly());
    EXPECT_TRUE(Property("prpWarningVerticalMargin")->GetReadOnly());
  });
  Click("cmdClose");
  dlgAirspaceWarningParamsShowModal();
}

// ---- profiles

// Yes to every question; every box recorded.
int AnswerYes(const char* text, const char* caption, MsgType_t type) {
  // Only a yes/no box gets the yes; a plain message is acknowledged with IdOk. Recording comes
  // first, so tests can check the text, the caption and the order of the boxes.
  zvtest::RecordBox(text, caption, type);
  return type == mbYesNo ? IdYes : IdOk;
}
// The counterpart for refusals, recording in the same way so that a test can show the question was
// asked and nothing followed it.
int AnswerNo(const char* text, const char* caption, MsgType_t type) {
  zvtest::RecordBox(text, caption, type);
  return type == mbYesNo ? IdNo : IdOk;
}

// Read when the dialog asks for a name, not when the click is queued, so it has to be set before
// the dialog runs and the text has to live until then.
const char* typed = "";
// The keyboard gives capitals.
bool Type(char* text, size_t size) {
  snprintf(text, size, "%s", typed);
  return true;
}

// Replaces the two places where a profile dialog waits for the pilot, the question boxes and the
// keyboard, so a save runs through without input. The files go into a configuration folder below
// the test's own directory and can be read back there.
class Profiles : public SubDialog {
protected:
  void SetUp() override {
    SubDialog::SetUp();
    std::filesystem::create_directories(Folder());
    SetMessageBoxAnswerer(AnswerYes);
    SetProfileNameEntry(Type);
  }
  void TearDown() override {
    // The name entry is a process-wide hook, so it is taken out again before later tests run.
    SetProfileNameEntry(nullptr);
    SubDialog::TearDown();
  }
  std::string Folder() { return dir.path() + "/_Configuration"; }
  std::string File(const std::string& name) { return Folder() + "/" + name; }
  bool Exists(const std::string& name) { return std::filesystem::exists(File(name)); }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const zvtest::ShownBox& b : zvtest::ShownBoxes()) texts.push_back(b.text);
    return texts;
  }
  static std::string Saved() { return MsgToken(535); }
  // Saves a new name typed on the keyboard.
  void SaveNew(short kind, const char* name) {
    // The kind decides the extension that the tests look for: 0 gives .prf, 1 .plt, 2 .acf and 3
    // .dvc.
    typed = name;
    Click("cmdSaveNew");
    Click("cmdClose");
    dlgProfilesShowModal(kind);
    EXPECT_TRUE(main->dialogs.empty());
  }
};

TEST_F(Profiles, ANewPilotProfileIsWrittenAndGivesTheSettingsBack) {
  snprintf(PilotName_Config, sizeof PilotName_Config, "%s", "Jo Pilot");
  Then([&] { EXPECT_EQ(Caption(), MsgToken(1784)); });
  SaveNew(1, "ABC");
  ASSERT_TRUE(Exists("ABC.plt"));
  // Two boxes in this order: the question with the full file name, then the confirmation. The
  // confirmation belongs to a successful write only.
  EXPECT_EQ(Texts(), (std::vector<std::string>{std::string(MsgToken(458)) + ": ABC.plt", Saved()}));
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, MsgToken(579));
  // Resetting wipes the name, and the next check makes sure the factory name is not the same by
  // chance. Only then does the load prove that the file held it.
  ZVSetFactorySettings();
  EXPECT_STRNE(PilotName_Config, "Jo Pilot");
  ASSERT_TRUE(ZVProfileLoad(File("ABC.plt").c_str()));
  EXPECT_STREQ(PilotName_Config, "Jo Pilot");
}

TEST_F(Profiles, AnExistingNameInOtherCaseOverwritesThatFile) {
  zvtest::WriteWholeFile(File("Abc.plt"), "old\n");
  SaveNew(1, "ABC");
  // The save must find the existing file without regard to case. On a file system that tells case
  // apart, a plain write to ABC.plt would leave two files that differ only in their capitals.
  EXPECT_NE(zvtest::ReadWholeFile(File("Abc.plt")).find("PILOT PROFILE"), std::string::npos);
  EXPECT_FALSE(Exists("ABC.plt"));
  ASSERT_EQ(zvtest::ShownBoxes().size(), 2u);
  // The question shows the name as typed, not the spelling found on disk.
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, std::string(MsgToken(533)) + ": ABC.plt");
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, MsgToken(510));
  // Said no: nothing written, nothing confirmed.
  zvtest::WriteWholeFile(File("Abc.plt"), "old\n");
  zvtest::ShownBoxes().clear();
  SetMessageBoxAnswerer(AnswerNo);
  SaveNew(1, "abc");
  // After a no, the single recorded box is the question itself, and the old content is still
  // there.
  EXPECT_EQ(zvtest::ReadWholeFile(File("Abc.plt")), "old\n");
  EXPECT_EQ(zvtest::ShownBoxes().size(), 1u);
}

TEST_F(Profiles, SaveExistingWritesThePickedFile) {
  zvtest::WriteWholeFile(File("GLIDER.acf"), "old\n");
  zvtest::WriteWholeFile(File("OTHER.plt"), "old\n");
  Then([&] {
    auto* files = dynamic_cast<DataFieldFileReader*>(Property("prpFile")->GetDataField());
    // A failed assertion here leaves only this step, not the test, but it keeps the lines below
    // from using a null pointer.
    ASSERT_NE(files, nullptr);
    EXPECT_FALSE(Property("prpFile")->IsVisible());
    // Kind 2 lists only .acf files, so OTHER.plt is not counted. Entry 0 is the empty one and
    // entry 1 is GLIDER.acf.
    EXPECT_EQ(files->GetNumFiles(), 2u) << "the empty entry and the aircraft file";
    files->Set(1);
  });
  Click("cmdSaveExisting");
  Press({Return});  // the picker takes the entry it opens on
  Click("cmdClose");
  dlgProfilesShowModal(2);
  EXPECT_NE(zvtest::ReadWholeFile(File("GLIDER.acf")).find("AICRAFT PROFILE"), std::string::npos);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"GLIDER.acf", Saved()}));
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, MsgToken(509));
  // Nothing picked: nothing asked.
  zvtest::ShownBoxes().clear();
  // Escape leaves the picker without a file, so neither the overwrite question nor the
  // confirmation may appear.
  Click("cmdSaveExisting");
  Press({Escape});
  Click("cmdClose");
  dlgProfilesShowModal(2);
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
}

TEST_F(Profiles, AClubDeviceRefusesOverwritingButSavesNewNames) {
  // The presence of this file is what makes the device a club device; it is empty, so nothing can
  // depend on its content.
  zvtest::WriteWholeFile(dir.path() + "/CLUB", "");
  zvtest::WriteWholeFile(File("CLUBSYS.prf"), "old\n");
  Then([&] { dynamic_cast<DataFieldFileReader*>(Property("prpFile")->GetDataField())->Set(1); });
  Click("cmdSaveExisting");
  // No key is queued for a picker, because the refusal comes instead of it.
  Click("cmdClose");
  dlgProfilesShowModal(0);
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(503));
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, "CLUB DEVICE");
  zvtest::ShownBoxes().clear();
  // The lower-case name still matches CLUBSYS.prf and is refused with a single box. A name without
  // a file, as in the next save, goes through even on a club device.
  SaveNew(0, "clubsys");
  EXPECT_EQ(zvtest::ReadWholeFile(File("CLUBSYS.prf")), "old\n");
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].caption, MsgToken(162));
  zvtest::ShownBoxes().clear();
  SaveNew(0, "NEW");
  EXPECT_TRUE(Exists("NEW.prf"));
  EXPECT_EQ(Texts().back(), Saved());
}

TEST_F(Profiles, AFailedSaveIsToldAndNotConfirmed) {
  struct Case {
    const char* what;
    const char* name;
    bool folder;
  } cases[] = {
      {"no configuration folder to write into", "ABC", false},
      {"a name that climbs out of the folder", "../ABC", true},
  };
  for (const Case& c : cases) {
    // Each case builds the folder anew, so the plain file that the first case puts in its place
    // does not reach the second.
    std::filesystem::remove_all(Folder());
    if (c.folder) std::filesystem::create_directories(Folder());
    else zvtest::WriteWholeFile(Folder(), "not a folder\n");  // root writes anywhere: no mode bits
    zvtest::ShownBoxes().clear();
    SaveNew(3, c.name);
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 2u) << c.what;
    EXPECT_NE(texts[1], Saved()) << c.what;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the token's text.
    EXPECT_EQ(texts[1].rfind(MsgToken(266), 0), 0u) << c.what << ": " << texts[1];
    // This is where "../ABC" would land: one level above the configuration folder, with the
    // extension of kind 3.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/ABC.dvc")) << c.what;
  }
  std::filesystem::remove_all(Folder());
}

TEST_F(Profiles, ChangesOfTheSubDialogsReachTheSavedSystemProfile) {
  for (int& c : MapWindow::iAirspaceColour) c = 0;
  // Class 1 gets colour 2 here. Together with the edited time and the reset menu below, it checks
  // that what three dialogs store also ends up in the profile file.
  Press({Down, Return});
  Press({Down, Down, Return});
  Press({Escape});
  EXPECT_TRUE(dlgAirspaceShowModal(true));
  AcknowledgementTime = 90;
  Then([&] { Property("prpAcknowledgementTime")->GetDataField()->SetAsFloat(2); });
  Click("cmdClose");
  dlgAirspaceWarningParamsShowModal();
  Click("cmdReset");
  Click("cmdClose");
  CustomMenu1 = 3;
  dlgCustomMenuShowModal();
  SaveNew(0, "SYS");
  const std::string text = zvtest::ReadWholeFile(File("SYS.prf"));
  // After the save all three settings are given other values, so the 2, 120 and 54 below can only
  // come from loading the file.
  ZVSetFactorySettings();
  MapWindow::iAirspaceColour[1] = 0;
  AcknowledgementTime = 0;
  CustomMenu1 = 3;
  ASSERT_TRUE(ZVProfileLoad(File("SYS.prf").c_str())) << text;
  EXPECT_EQ(MapWindow::iAirspaceColour[1], 2);
  EXPECT_EQ(AcknowledgementTime, 120);
  EXPECT_EQ(CustomMenu1, 54);
}

TEST_F(Profiles, AKindAboveThreeShowsNothing) {
  // Kinds run from 0 to 3. No closing step is queued, so the call has to return by itself without
  // opening a form.
  dlgProfilesShowModal(4);
  EXPECT_TRUE(main->dialogs.empty());
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
}

// ---- topology

TEST_F(SubDialog, WithoutTopologyOnlyTheMessage) {
  // Zero stands for no topology loaded; the dialog then shows one box and never opens its form.
  ZVTopo = 0;
  dlgTopologyShowModal();
  EXPECT_TRUE(main->dialogs.empty());
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(502));
}

// Stands in for the query of free memory, so that opening the topology does not depend on the
// memory of the machine running the tests.
unsigned PlentyOfRam() { return 0xFFFFFFFEu; }

class TopologyDialog : public SubDialog {
protected:
  void SetUp() override {
    SubDialog::SetUp();
    // TearDown also runs after a skip, so it must cope with a SetUp that stopped here.
    if (zvtest::SharedDataPath("shapefiles/nc.shp").empty()) GTEST_SKIP() << "shared data absent: shapefiles";
    const std::string set = dir.path() + "/_Maps/World";
    std::filesystem::create_directories(set);
    for (const char* layer : {"naturalearth_lowres", "nc"}) {
      for (const char* ext : {".shp", ".shx", ".dbf"}) {
        const std::string from = zvtest::SharedDataPath(std::string("shapefiles/") + layer + ext);
        if (!from.empty()) std::filesystem::copy_file(from, set + "/" + layer + ext);
      }
    }
    // Countries as category 10, counties as 30; nothing of 5 or 40.
    zvtest::WriteWholeFile(set + "/topology.tpl",
                           "naturalearth_lowres,5010,0,3,170,170,170\n"
                           "nc,5030,0,5,215,215,215\n");
    snprintf(szMapFile, sizeof szMapFile, "%s", "World");
    // Four different thresholds, so that a value written to the wrong category shows up.
    ZVTopoZoomCat05 = 1;
    ZVTopoZoomCat10 = 4;
    ZVTopoZoomCat30 = 6;
    ZVTopoZoomCat40 = 7;
    // The old function is kept before it is replaced, and the replacement has to be in place
    // before the topology is opened.
    saved_ram = TopologyFreeRam;
    TopologyFreeRam = PlentyOfRam;
    OpenTopology();
    ASSERT_GT(ZVTopo, 0);
  }
  void TearDown() override {
    CloseTopology();
    ZVTopo = 0;
    szMapFile[0] = '\0';
    // Null means SetUp was skipped before the function was replaced, and then there is nothing to
    // restore.
    if (saved_ram != nullptr) TopologyFreeRam = saved_ram;
    DistanceUnit_Config = 2;
    Units::NotifyUnitChanged();
    SubDialog::TearDown();
  }
  double Shown(const char* name) { return Property(name)->GetDataField()->GetAsFloat(); }
  unsigned (*saved_ram)() = nullptr;
};

TEST_F(TopologyDialog, ThresholdsInTheDistanceUnitGoToLayersAndSettings) {
  struct Unit {
    unsigned config;
    double factor;  // km to the unit
  } units[] = {{2, 1.0}, {1, 0.53996}};
  for (const Unit& u : units) {
    DistanceUnit_Config = u.config;
    Units::NotifyUnitChanged();
    // The previous pass left 8 in both the setting and the layer, so both go back to 4 before the
    // next unit is tried.
    ZVTopoZoomCat10 = 4;
    ChangeZoomTopology(10, 4, 0);
    Then([&] {
      EXPECT_NEAR(Shown("prpCat10"), 4 * u.factor, 1e-9);
      EXPECT_NEAR(Shown("prpCat30"), 6 * u.factor, 1e-9);
      EXPECT_TRUE(Property("prpCat40")->GetReadOnly());
      EXPECT_EQ(Shown("prpCat40"), 0);
      EXPECT_FALSE(Property("prpCat10")->GetReadOnly());
      // The form works in the pilot's unit while settings and layers stay in km. With the factor
      // 0.53996, 4 km shows as 2.15984, and entering 4.31968 has to be stored as 8.
      Property("prpCat10")->GetDataField()->Set(8 * u.factor);
    });
    Click("cmdClose");
    dlgTopologyShowModal();
    EXPECT_NEAR(ZVTopoZoomCat10, 8, 1e-9) << u.config;
    EXPECT_NEAR(ReadZoomTopology(10), 8, 1e-9) << u.config;
    EXPECT_EQ(ZVTopoZoomCat05, 1) << "no layer of category 5";
    EXPECT_EQ(ZVTopoZoomCat30, 6) << "untouched";
    EXPECT_EQ(ZVTopoZoomCat40, 7) << "no layer of category 40";
  }
}

TEST_F(TopologyDialog, AResetIsStoredAtClosing) {
  Then([&] { EXPECT_DOUBLE_EQ(Shown("prpCat30"), 6); });
  Click("cmdResetTopology");
  // Declared outside the step because it is filled while the form is open and compared after the
  // form is gone.
  double defaults30 = 0;
  Then([&] {
    ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
    EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(1223));
    EXPECT_DOUBLE_EQ(Shown("prpCat10"), 10);
    defaults30 = Shown("prpCat30");
    EXPECT_EQ(ZVTopoZoomCat10, 4) << "the settings follow at closing";
  });
  Click("cmdClose");
  dlgTopologyShowModal();
  EXPECT_DOUBLE_EQ(ZVTopoZoomCat10, 10);
  // If the default were 6 too, the check below would pass without any reset.
  EXPECT_NE(defaults30, 6);
  EXPECT_DOUBLE_EQ(ZVTopoZoomCat30, defaults30);
  EXPECT_DOUBLE_EQ(ReadZoomTopology(10), 10);
}

// ---- bottom bar and info pages

class Stripes : public SubDialog {
protected:
  void SetUp() override {
    SubDialog::SetUp();
    // All stripes on with stripe 2 shown is the common start, so each test switches off only what
    // it is about.
    for (bool& b : ConfBB) b = true;
    BottomMode = 2;
  }
  void Set(const char* name, bool value) {
    // The step runs later and keeps only the pointer to the name, so the text behind it has to
    // live until the dialog has run.
    Then([this, name, value] { Property(name)->GetDataField()->Set(value); });
  }
  void Run(void (*dialog)()) {
    // Closing is queued last, so changes made with Set beforehand take effect first.
    Click("cmdClose");
    dialog();
    EXPECT_TRUE(main->dialogs.empty());
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const zvtest::ShownBox& b : zvtest::ShownBoxes()) texts.push_back(b.text);
    return texts;
  }
};

TEST_F(Stripes, EveryStripeButZeroOffWarnsAndKeepsStripeOne) {
  for (int i = 1; i < 10; ++i) {
    // Static because Set keeps the pointers; an ordinary array would be gone at the end of each
    // pass, long before the dialog reads the names.
    static char names[10][16];
    snprintf(names[i], sizeof names[i], "prpConfBB%d", i);
    Set(names[i], false);
  }
  Run(dlgBottomBarShowModal);
  // Token 16 is the warning that not all may be off, and token 1607 tells of the change as usual.
  EXPECT_EQ(Texts(), (std::vector<std::string>{MsgToken(16), MsgToken(1607)}));
  EXPECT_TRUE(ConfBB[0]);
  EXPECT_TRUE(ConfBB[1]);
  for (int i = 2; i < 10; ++i) EXPECT_FALSE(ConfBB[i]) << i;
  EXPECT_NE(BottomMode, 2) << "stripe 2 was shown";
  EXPECT_TRUE(ConfBB[BottomMode]);
}

TEST_F(Stripes, SwitchingOffTheShownStripeMovesTheBar) {
  Set("prpConfBB5", false);
  Run(dlgBottomBarShowModal);
  EXPECT_EQ(Texts(), (std::vector<std::string>{MsgToken(1607)}));
  EXPECT_FALSE(ConfBB[5]);
  EXPECT_EQ(BottomMode, 2) << "another stripe is shown";
  zvtest::ShownBoxes().clear();
  // Stripe 5 is still off from the first run, but 3 is on, so the bar moves from 2 to 3.
  Set("prpConfBB2", false);
  Run(dlgBottomBarShowModal);
  EXPECT_EQ(BottomMode, 3) << "the next stripe that is on";
}

TEST_F(Stripes, NoChangeNoBox) {
  Run(dlgBottomBarShowModal);
  Run(dlgInfoPagesShowModal);
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
  EXPECT_EQ(BottomMode, 2);
}

TEST_F(Stripes, InfoPagesStoreTheirPageAndTellThePilot) {
  ConfIP23 = true;
  ConfIP17 = false;
  Set("prpIP23", false);
  Set("prpIP17", true);
  Run(dlgInfoPagesShowModal);
  EXPECT_FALSE(ConfIP23);
  EXPECT_TRUE(ConfIP17);
  // Page 2.3 is found at [2][2]: the first index is the group number itself, while the second
  // counts the pages from 0.
  EXPECT_FALSE(ConfIP[2][2]) << "the run-time table rebuilt";
  EXPECT_EQ(Texts(), (std::vector<std::string>{MsgToken(1608)}));
}

// Each line names the page it switches, with the title the page shows.
TEST_F(Stripes, EachLineNamesThePageItSwitches) {
  struct Line {
    void (*dialog)();
    const char* name;
    const char* caption;
  } lines[] = {
      {dlgInfoPagesShowModal, "prpIP11", "1.1 Flight"},   {dlgInfoPagesShowModal, "prpIP17", "1.7 HSI"},
      {dlgInfoPagesShowModal, "prpIP21", "2.1 Airports"}, {dlgInfoPagesShowModal, "prpIP24", "2.4 Airspaces"},
      {dlgInfoPagesShowModal, "prpIP33", "3.3 Thermals"}, {dlgMultimapsShowModal, "prpMultimap1", "1 Track"},
      {dlgMultimapsShowModal, "prpMultimap3", "3 Nearest airspace"},
      {dlgMultimapsShowModal, "prpMultimap4", "4 Visual glide"},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.name);
    // The caption is copied into a string because the form no longer exists when Run returns.
    std::string shown;
    Then([&] { shown = Property(line.name)->GetCaption(); });
    Run(line.dialog);
    EXPECT_EQ(shown, line.caption);
  }
}

// ---- custom keys and menu

// The texts of some tokens replaced while a test runs.
class TokenTexts {
public:
  void Set(int token, const char* text) {
    // The table holds plain pointers, so the old one is kept for restoring and the new text has to
    // outlive this object. String literals do.
    saved.push_back({token, ZVMessages[token]});
    ZVMessages[token] = text;
  }
  ~TokenTexts() {
    // Restored backwards, so that a token replaced twice ends with its first text and not with the
    // one in between.
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) ZVMessages[it->first] = it->second;
  }

private:
  std::vector<std::pair<int, const char*>> saved;
};

TEST_F(SubDialog, StoredKeyNumbersDoNotDependOnTheSortedPlace) {
  TokenTexts texts;
  // Lock screen (33) sorts first, disabled (0) right after it, and the
  // message repeat (46) comes in two lines.
  texts.Set(1688, "0 lock");
  texts.Set(239, "1 off");
  texts.Set(2064, "2 message\nrepeat");
  CustomKeyModeLeft = 33;
  CustomKeyModeRight = 46;
  CustomKeyModeCenter = 5;
  CustomKeyTime = 700;
  Then([&] {
    DataField* left = Property("prpCustomKeyModeLeft")->GetDataField();
    EXPECT_EQ(left->GetAsInteger(), 33);
    EXPECT_STREQ(left->GetAsString(), "0 lock");
    // One step down the sorted list leads from the lock screen to disabled, so the stored number
    // jumps from 33 to 0 and not to 34.
    left->Inc();
    EXPECT_STREQ(left->GetAsString(), "1 off");
    EXPECT_STREQ(Property("prpCustomKeyModeRight")->GetDataField()->GetAsString(), "2 message repeat");
    DataField* time = Property("prpCustomKeyTime")->GetDataField();
    EXPECT_STREQ(time->GetAsDisplayString(), "700 ms");
    time->Inc();
  });
  Click("cmdClose");
  dlgCustomKeysShowModal();
  EXPECT_EQ(CustomKeyModeLeft, 0);
  EXPECT_EQ(CustomKeyModeRight, 46);
  EXPECT_EQ(CustomKeyModeCenter, 5);
  EXPECT_EQ(CustomKeyTime, 750);
}

TEST_F(SubDialog, TheActionListHoldsEveryActionOnceInOneLineEntries) {
  DataFieldEnum field("%s", "%s", nullptr);
  AddCustomKeyList(&field);
  ASSERT_EQ(field.Count(), unsigned(kCustomKeyActions));
  std::vector<bool> seen(kCustomKeyActions, false);
  std::string previous;
  // As many steps down as there are entries reach the first place from any start, as Dec stops
  // there.
  for (unsigned i = 0; i < field.Count(); ++i) field.Dec();  // to the first place
  for (unsigned i = 0; i < field.Count(); ++i) {
    if (i > 0) field.Inc();
    const int id = field.GetAsInteger();
    ASSERT_GE(id, 0);
    ASSERT_LT(id, kCustomKeyActions);
    // The count equals the number of actions, each id is in range and none comes twice, so
    // together the checks prove that no action is missing.
    EXPECT_FALSE(seen[size_t(id)]) << id;
    seen[size_t(id)] = true;
    const std::string text = field.GetAsString();
    EXPECT_GE(text, previous) << "sorted";
    previous = text;
  }
}

TEST_F(SubDialog, MenuResetActsAtOnceAndClosingKeepsTheDefaults) {
  CustomMenu1 = 7;
  CustomMenu9 = 12;
  Click("cmdReset");
  Then([&] {
    EXPECT_EQ(CustomMenu1, 54);
    EXPECT_EQ(CustomMenu9, 0);
    // The fields must follow the reset as well: closing stores what they hold, so stale fields
    // would bring back the 7 and the 12.
    EXPECT_EQ(Property("prpCustomMenu1")->GetDataField()->GetAsInteger(), 54);
    EXPECT_EQ(Property("prpCustomMenu8")->GetDataField()->GetAsInteger(), 33);
  });
  Click("cmdClose");
  dlgCustomMenuShowModal();
  const unsigned short defaults[] = {54, 41, 55, 53, 11, 49, 35, 33, 0, 0};
  // The ten entries are separate variables; pointers to them let one loop compare them with the
  // defaults in order.
  const unsigned short* menu[] = {&CustomMenu1, &CustomMenu2, &CustomMenu3, &CustomMenu4, &CustomMenu5,
                                  &CustomMenu6, &CustomMenu7, &CustomMenu8, &CustomMenu9, &CustomMenu10};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(*menu[i], defaults[i]) << i + 1;
}

// ---- multimaps and overlays

TEST_F(SubDialog, MultimapsResetActsAtOnce) {
  Multimap1 = 0;
  Multimap3 = 0;
  Then([&] {
    EXPECT_STREQ(Property("prpMultimap1")->GetDataField()->GetAsString(), MsgToken(239));
    // Changed in the form only, so the reset has to refresh the field too and not just the
    // settings.
    Property("prpMultimap2")->GetDataField()->Set(0);
  });
  Click("cmdReset");
  Then([&] {
    EXPECT_EQ(Multimap1, 1);
    EXPECT_STREQ(Property("prpMultimap2")->GetDataField()->GetAsString(), MsgToken(259));
  });
  Click("cmdClose");
  dlgMultimapsShowModal();
  for (unsigned short m : {Multimap1, Multimap2, Multimap3, Multimap4}) EXPECT_EQ(m, 1);
  // Stored as shown.
  Then([&] { Property("prpMultimap4")->GetDataField()->Set(0); });
  Click("cmdClose");
  dlgMultimapsShowModal();
  EXPECT_EQ(Multimap4, 0);
}

TEST_F(SubDialog, OverlaysResetChangesThePlacesAtClosing) {
  Overlay_TopLeft = 0;
  Overlay_RightTop = 2;
  Overlay_LeftDown = 2;
  Overlay_TopDown = 0;  // no place of the form
  Then([&] { EXPECT_STREQ(Property("prpRightTop")->GetDataField()->GetAsString(), "AUX 1"); });
  Click("cmdReset");
  Then([&] {
    // Unlike the multimaps, the reset here changes only the fields; the settings keep their old
    // values until the form closes.
    EXPECT_EQ(Overlay_TopLeft, 0) << "not before closing";
    EXPECT_EQ(Overlay_RightTop, 2);
    EXPECT_STREQ(Property("prpLeftDown")->GetDataField()->GetAsString(), MsgToken(894));
  });
  Click("cmdClose");
  dlgOverlaysShowModal();
  for (short o : {Overlay_TopLeft, Overlay_TopMid, Overlay_TopRight, Overlay_RightTop, Overlay_RightMid,
                  Overlay_RightBottom, Overlay_LeftTop, Overlay_LeftMid, Overlay_LeftBottom, Overlay_LeftDown})
    EXPECT_EQ(o, 1);
  // The form has no field for this place, so neither the reset nor the closing may touch it.
  EXPECT_EQ(Overlay_TopDown, 0);
}

// ---- layout of every form

void NoList(WindowControl*, ListInfo_t*) {}
// These empty handlers let a form be loaded without its dialog behind it, since only the layout is
// tested.
void NoPaint(WindowControl*, ZVSurface&) {}
void NoClick(WndButton*) {}
void NoAccess(DataField*, DataField::DataAccessKind_t) {}

// The static_cast makes the compiler check each handler against its callback type, which the
// reinterpret_cast to the common pointer type would not do. The last entry marks the end of the
// table.
const CallBackTableEntry_t kAnyCallBacks[] = {
    {"OnAirspaceListInfo", reinterpret_cast<CallBackPtr_t>(static_cast<OnListCallback_t>(NoList))},
    {"OnAirspaceColoursListInfo", reinterpret_cast<CallBackPtr_t>(static_cast<OnListCallback_t>(NoList))},
    {"OnAirspacePaintListItem", reinterpret_cast<CallBackPtr_t>(static_cast<OnPaintCallback_t>(NoPaint))},
    {"OnAirspaceColoursPaintListItem", reinterpret_cast<CallBackPtr_t>(static_cast<OnPaintCallback_t>(NoPaint))},
    {"OnWarningsClicked", reinterpret_cast<CallBackPtr_t>(static_cast<DataField::DataAccessCallback_t>(NoAccess))},
    {"OnCloseClicked", reinterpret_cast<CallBackPtr_t>(static_cast<ClickNotifyCallback_t>(NoClick))},
    {"OnLookupClicked", reinterpret_cast<CallBackPtr_t>(static_cast<ClickNotifyCallback_t>(NoClick))},
    {"OnResetClicked", reinterpret_cast<CallBackPtr_t>(static_cast<ClickNotifyCallback_t>(NoClick))},
    {"OnResetTopologyClicked", reinterpret_cast<CallBackPtr_t>(static_cast<ClickNotifyCallback_t>(NoClick))},
    EndCallBackEntry()};

struct SubForms : zvtest::DialogTest {
  void SetUp() override {
    DialogTest::SetUp();
    SetMessageBoxAnswerer(zvtest::RecordBox);
  }
};

// Every visible control inside its parent; siblings do not overlap.
void ExpectInside(WindowControl* parent, const std::string& path) {
  // The positions of children count from the parent's own corner, so they are compared with 0 and
  // the parent's size.
  const int w = parent->GetWidth(), h = parent->GetHeight();
  std::vector<WindowControl*> shown;
  for (WindowControl* c : parent->Clients()) {
    const PixelRect r = c->GetPositionRect();
    const std::string name = path + "/" + (c->GetWndName()[0] != '\0' ? c->GetWndName() : "(frame)");
    // Hidden controls must fit as well; only the overlap check and the descent into children leave
    // them out, as hidden controls may share a place.
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= w && r.bottom <= h && r.right > r.left && r.bottom > r.top)
        << name << " " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " in " << w << "x" << h;
    if (!c->IsVisible()) continue;
    for (WindowControl* o : shown) {
      const PixelRect a = o->GetPositionRect();
      // Edges that touch are allowed: one control from 0 to 50 and the next from 50 to 100 do not
      // overlap.
      EXPECT_TRUE(a.right <= r.left || r.right <= a.left || a.bottom <= r.top || r.bottom <= a.top)
          << name << " overlaps " << o->GetWndName();
    }
    shown.push_back(c);
    ExpectInside(c, name);
  }
}

TEST_F(SubForms, EveryFormHoldsItsControlsInsideInBothSizes) {
  struct Form {
    unsigned id;
    bool landscape;
    const char* name;
  } forms[] = {{600, false, "frmAirspace"},       {651, true, "frmAirspace"},
               {601, false, "frmAirspaceColours"}, {652, true, "frmAirspaceColours"},
               {667, false, "frmAirspaceWarningParams"}, {666, false, "frmProfiles"},
               {629, false, "frmSetTopology"},     {630, false, "frmSetCustomkeys"},
               {631, false, "frmSetBottomBar"},    {632, false, "frmSetInfoPages"},
               {680, false, "frmSetCustommenu"},   {681, false, "frmSetOverlays"},
               {682, false, "frmSetMultimaps"}};
  struct ScreenCase {
    unsigned w, h;
    // The scale follows the screen: 2560 / 1024 = 2.5, the same ratio as 600 / 240 and 800 / 320.
    int scale;
  } screens[] = {{240, 320, 1024}, {600, 800, 2560}};
  for (const Form& f : forms) {
    // One form serves both orientations unless it has a pair.
    const bool both = f.id != 600 && f.id != 651 && f.id != 601 && f.id != 652;
    for (const bool landscape : {false, true}) {
      // A form of a pair is tried only in its own orientation, on two screens; every other form is
      // tried on four.
      if (!both && landscape != f.landscape) continue;
      for (const ScreenCase& s : screens) {
        SCOPED_TRACE(testing::Message() << f.id << (landscape ? " landscape " : " portrait ") << s.w << "x" << s.h);
        const unsigned w = landscape ? s.h : s.w, h = landscape ? s.w : s.h;
        // Set before the window and the form are created, so that both are laid out with this
        // scale.
        ScreenScale::screen_scale_int = s.scale;
        SingleWindow main;
        main.Create(Screen(w, h));
        SetFormsMainWindow(&main);
        std::unique_ptr<WndForm> form(dlgLoadFromXML(kAnyCallBacks, f.id));
        ASSERT_NE(form, nullptr);
        // A problem reported while loading would have been recorded as a box.
        EXPECT_TRUE(zvtest::ShownBoxes().empty());
        EXPECT_STREQ(form->GetWndName(), f.name);
        const PixelRect r = form->GetPositionRect();
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= int(w) && r.bottom <= int(h));
        ExpectInside(form->GetClientArea(), f.name);
        // The form goes first, while its main window still exists and is registered; only then is
        // the registration dropped, before the window itself goes out of scope.
        form.reset();
        SetFormsMainWindow(nullptr);
      }
    }
  }
}

}  // namespace
