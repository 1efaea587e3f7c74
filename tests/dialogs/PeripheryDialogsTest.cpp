// The periphery's dialogs on the emulated screen: the notepad viewer and its
// loader, the IGC file list, the device terminal over the line monitor, the
// team code, the where-am-I report and the replay popup.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "comm/ComCheck.h"
#include "comm/Device.h"
#include "core/GlobalsState.h"
#include "dialogs/DialogScript.h"
#include "dialogs/dlgChecklist.h"
#include "dialogs/dlgIgcFile.h"
#include "dialogs/dlgLoggerReplay.h"
#include "dialogs/dlgOracle.h"
#include "dialogs/dlgTeamCode.h"
#include "dialogs/dlgTerminal.h"
#include "lib/UTF8.h"
#include "logger/ReplayLogger.h"
#include "navdb/waypoints/Waypoint.h"
#include "support/TestSupport.h"
#include "ui/WhereAmI.h"

namespace fs = std::filesystem;

namespace {

// Each test queues its steps with Then, Click and Keys first and then calls the dialog's modal
// function, which runs them in order and returns once a close button is clicked. The lambdas
// capture the test's locals by reference, which works because those locals outlive the modal call.
class PeripheryDialogs : public zvtest::ScriptedDialogTest {
protected:
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    for (const char* d : {"_Configuration", "_Logger"}) fs::create_directories(dir.file(d));
    // The pages are one list shared by the whole program, so it is emptied both before and after
    // each test.
    ClearChecklist();
  }
  void TearDown() override {
    ClearChecklist();
    ScriptedDialogTest::TearDown();
  }
  // Writes the text under the test's own _Configuration folder and returns the full path, ready to
  // hand to LoadChecklist.
  std::string Notes(const std::string& name, const std::string& text) {
    const std::string path = dir.file("_Configuration/" + name);
    zvtest::WriteWholeFile(path, text);
    return path;
  }
  const std::vector<ChecklistPage>& Pages() { return ChecklistPages(); }
};

TEST_F(PeripheryDialogs, NotesAreCutIntoPagesByTheirHeaders) {
  ASSERT_TRUE(LoadChecklist(Notes("a.txt", "[A]\n[B]\nx\n").c_str(), true));
  ASSERT_EQ(Pages().size(), 2u);
  EXPECT_EQ(Pages()[0].title, "A");
  // A header directly followed by another still makes a page. Its body is the single newline that
  // closes every body, which is also why "x\n" is read back as "x\n\n".
  EXPECT_EQ(Pages()[0].body, "\n");
  EXPECT_EQ(Pages()[1].title, "B");
  EXPECT_EQ(Pages()[1].body, "x\n\n");

  ClearChecklist();
  ASSERT_TRUE(LoadChecklist(Notes("b.txt", "before\n# a comment\n[T]\nafter\n").c_str(), true));
  ASSERT_EQ(Pages().size(), 1u);
  // Text ahead of the first header joins the first page instead of making an untitled one, and the
  // line starting with # is dropped.
  EXPECT_EQ(Pages()[0].body, "before\nafter\n\n");

  // A long section goes on over pages of the same title.
  ClearChecklist();
  std::string text = "[Long]\n";
  // Sixty lines of 99 letters and a newline make 6000 characters, more than one page's limit of
  // 4999 but less than two pages' worth.
  for (int i = 0; i < 60; ++i) text += std::string(99, 'a' + i % 26) + "\n";
  ASSERT_TRUE(LoadChecklist(Notes("c.txt", text).c_str(), true));
  ASSERT_EQ(Pages().size(), 2u);
  EXPECT_EQ(Pages()[0].title, "Long");
  EXPECT_EQ(Pages()[1].title, "Long");
  EXPECT_NE(Pages()[0].body.find("\r\n          >>>>>\r\n"), std::string::npos);
  EXPECT_LE(Pages()[0].body.size(), 4999u);
  // Nothing may be lost at the cut: the two bodies, less the 19 characters of the continuation
  // mark (2 + 10 + 5 + 2) and the one closing newline, must add up to the 6000 characters written.
  EXPECT_EQ(Pages()[0].body.size() + Pages()[1].body.size() - 19 - 1, 60u * 100u);
}

TEST_F(PeripheryDialogs, MissingNotesFallBackAndWarn) {
  // Mode 0 reads NOTEDEMO.TXT from _Configuration. The file does not exist yet, so the load fails,
  // leaves no pages and names the full path in the run-time log.
  EXPECT_FALSE(LoadChecklist(short(0)));
  EXPECT_TRUE(Pages().empty());
  EXPECT_NE(zvtest::ReadWholeFile(dir.file("RUNTIME.log")).find("... Not found notes <" + dir.path() +
                                                                "/_Configuration/NOTEDEMO.TXT>"),
            std::string::npos);
  Notes("NOTEDEMO.TXT", "[Demo]\nd\n");
  EXPECT_TRUE(LoadChecklist(short(0)));
  ASSERT_EQ(Pages().size(), 1u);
  EXPECT_EQ(Pages()[0].title, "Demo");
  // A number that stands for no notes fails as well, but with its own message in the log, so the
  // two causes can be told apart.
  EXPECT_FALSE(LoadChecklist(short(7)));
  EXPECT_NE(zvtest::ReadWholeFile(dir.file("RUNTIME.log")).find("... Invalid checklist mode (7)"), std::string::npos);
}

// A pilot sees the page's text black on white and Previous framed in solid
// black as the focused button.
TEST_F(PeripheryDialogs, TheViewerTurnsPagesAndShowsTheInformation) {
  OpenScreen(240, 320);
  // The shipped information page.
  ASSERT_TRUE(LoadChecklist(short(3)));
  // The page count is taken from the loaded text instead of being written down here, so the page
  // may grow without breaking the test. The list is then cleared because the dialog loads the
  // pages itself.
  const size_t pages = Pages().size();
  ASSERT_GE(pages, 2u);
  ClearChecklist();
  const std::string first = std::string("Info 1/") + std::to_string(pages) + ": " + "ZEVARO";
  Then([&] {
    EXPECT_EQ(std::string(Form()->GetCaption()), first);
    ExpectScreen("checklist_609.png");
  });
  // Key 55 turns one page forward and key 54 one page back.
  Then([&] { Keys({55}); });
  Then([&] { EXPECT_EQ(std::string(Form()->GetCaption()).find("Info 2/"), 0u); });
  // From page 2 the first press returns to page 1 and the second wraps round to the last page,
  // whose caption is therefore "Info N/N: Credits" with N the page count.
  Then([&] { Keys({54, 54}); });
  Then([&] { EXPECT_EQ(std::string(Form()->GetCaption()), first.substr(0, 5) + std::to_string(pages) + "/" +
                                                                   std::to_string(pages) + ": Credits"); });
  Click("cmdClose");
  dlgChecklistShowModal(3);
  EXPECT_TRUE(main->dialogs.empty());
  EXPECT_TRUE(Pages().empty());  // freed at closing
}

TEST_F(PeripheryDialogs, AViewerWithoutPagesTurnsNothing) {
  OpenScreen(320, 240);
  Then([&] {
    EXPECT_EQ(std::string(Form()->GetCaption()), std::string(MsgToken(1748)) + " " + MsgToken(1750));
    // With no pages there is nothing to wrap round to, so turning both ways must leave the caption
    // as it was.
    Keys({55, 54, 54});
  });
  Then([&] { EXPECT_EQ(std::string(Form()->GetCaption()), std::string(MsgToken(1748)) + " " + MsgToken(1750)); });
  Click("cmdClose");
  dlgChecklistShowModal(1);  // no log book yet
  EXPECT_TRUE(main->dialogs.empty());
}

TEST_F(PeripheryDialogs, IgcFilesNewestFirstWithoutFolders) {
  const std::string logger = dir.file("_Logger");
  for (const char* name : {"2024-06-01-XXX-1.igc", "2024-06-03-XXX-1.igc", "notes.txt"})
    zvtest::WriteWholeFile(logger + "/" + name, "A\n");
  // A folder whose name ends in .igc passes a check of the extension alone, so it shows that the
  // scan also looks at what the entry is.
  fs::create_directories(logger + "/x.igc");
  // The shared recordings only add to the list. Without them the two files written above still
  // satisfy the count, which is why it is checked as at least 2.
  if (const std::string shared = zvtest::SharedDataPath("igc"); !shared.empty()) {
    for (const auto& e : fs::directory_iterator(shared))
      if (e.path().extension() == ".igc") fs::copy_file(e.path(), logger + "/" + e.path().filename().string());
  }
  DlgIgcFile::ScanFile();
  ASSERT_GE(DlgIgcFile::FileList.size(), 2u);
  // Walking the list backwards must give ascending names, so the list itself descends. As the
  // names begin with year, month and day, that puts the newest first.
  EXPECT_TRUE(std::is_sorted(DlgIgcFile::FileList.rbegin(), DlgIgcFile::FileList.rend()));
  // Gives a name's place in the list, or the list's size when the name is absent, which is what
  // the checks for the folder and the text file rely on.
  const auto at = [](const char* name) {
    return std::find(DlgIgcFile::FileList.begin(), DlgIgcFile::FileList.end(), name) - DlgIgcFile::FileList.begin();
  };
  EXPECT_LT(at("2024-06-03-XXX-1.igc"), at("2024-06-01-XXX-1.igc"));
  EXPECT_EQ(at("x.igc"), long(DlgIgcFile::FileList.size()));
  EXPECT_EQ(at("notes.txt"), long(DlgIgcFile::FileList.size()));

  // Send says what this device cannot do, only with a file chosen.
  OpenScreen(240, 320);
  Click("btSend");
  Then([&] {
    ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
    EXPECT_EQ(zvtest::ShownBoxes()[0].text, "Unsupported on this device");
  });
  Click("btClose");
  dlgIgcFileShowModal();
  // The second round opens the dialog on an empty folder, so no file can be chosen. The boxes
  // recorded in the first round are cleared, or the final check would count them.
  fs::remove_all(logger);
  fs::create_directories(logger);
  zvtest::ShownBoxes().clear();
  Click("btSend");
  Click("btClose");
  dlgIgcFileShowModal();
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
}

TEST(TerminalLines, TheRingAsTheFrameShowsIt) {
  auto ring = std::make_unique<ComCheckSnapshot>();
  auto fill = [&](int received) {
    *ring = ComCheckSnapshot{};
    for (int i = 0; i <= received; ++i) {
      const int k = i % CC_NUMBUFLINES;
      snprintf(ring->lines[k], sizeof ring->lines[k], "line %d", i);
    }
    ring->lastLine = received % CC_NUMBUFLINES;
    ring->full = received >= CC_NUMBUFLINES;
  };
  fill(60);  // 60 lines received, the 61st being filled
  std::vector<std::string> lines = TerminalLines(*ring, 11);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines.front(), "line 50");
  EXPECT_EQ(lines.back(), "line 59");
  // More rows than the current line, once wrapped: the start wraps too.
  fill(55);
  lines = TerminalLines(*ring, 20);
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines.front(), "line 36");
  fill(3);
  lines = TerminalLines(*ring, 11);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines.back(), "line 3");
  EXPECT_TRUE(TerminalLines(*ring, 1).empty());  // room for the counters only
  *ring = ComCheckSnapshot{};
  EXPECT_TRUE(TerminalLines(*ring, 11).empty());  // nothing received yet
}

// A pilot sees the counters and the sentences black on white and Previous
// framed in solid black as the focused button.
TEST_F(PeripheryDialogs, TerminalFollowsTheSlotAndPauses) {
  OpenScreen(240, 320);
  // The slot to watch comes from SelectedDevice: slot 1 is captioned as device B although
  // dlgTerminal is called with 0 below.
  SelectedDevice = 1;
  CopyTruncateString(DeviceList[1].Name, "FLARM");
  auto receive = [](const std::string& text) {
    for (char c : text) ComCheck_AddChar(c);
  };
  Then([&] {
    EXPECT_EQ(ComCheck_ActivePort.load(), 1);
    EXPECT_EQ(std::string(Form()->GetCaption()), "Terminal: Device B (FLARM)");
    receive("$PFLAU,3,1,2,1,0,,0,,*4B\r\n$GPRMC,1*00\r\n");
    // Fires the form's timer by hand, so the received text reaches the frame before the next step
    // compares the screen, without waiting for real time.
    Form()->Timer::Invoke();
  });
  // A pilot sees the counters and both received sentences whole, one a row.
  Then([&] { ExpectScreen("terminal_690.png"); });
  Click("cmdSelectStop");
  Then([&] { EXPECT_EQ(std::string(Form()->GetCaption()), "Terminal: Stop  Device B"); });
  Click("cmdSelectPort2");
  Then([&] {
    EXPECT_EQ(SelectedDevice, 2);
    // Changing the slot also asks the monitor to start afresh for the new port, so lines of the
    // old device do not stay under the new caption.
    EXPECT_EQ(ComCheck_Reset.load(), 2);
  });
  Click("cmdClose");
  dlgTerminal(0);
  // Closing must detach the monitor from its port. The globals set here are then put back by hand,
  // as other tests read them.
  EXPECT_EQ(ComCheck_ActivePort.load(), -1);
  ComCheck_Reset = -1;
  DeviceList[1].Name[0] = '\0';
  SelectedDevice = 0;
}

TEST(TeamCode, RelativeBearingAndTypedCodes) {
  char text[20];
  const std::string degree = MsgToken(2179);
  // The difference is taken the short way round the circle: 10 - 350 = -340 becomes 20 to the
  // right, and 350 - 10 = 340 becomes 20 to the left. Half a degree off counts as straight ahead.
  struct Case {
    double bearing, track;
    std::string expected;
  } cases[] = {{90.5, 90, "<>"}, {120, 90, "30" + degree + ">"}, {60, 90, "<30" + degree}, {10, 350, "20" + degree + ">"},
               {350, 10, "<20" + degree}};
  for (const Case& c : cases) {
    TeamRelativeBearingText(c.bearing, c.track, text, sizeof text);
    EXPECT_EQ(text, c.expected) << c.bearing;
  }
  // Starts from another mode, so the 7 checked below can only come from SetTeammateCode.
  OvertargetMode = 0;
  SetTeammateCode("AB12   ");
  EXPECT_STREQ(TeammateCode, "AB12");
  EXPECT_TRUE(TeammateCodeValid);
  EXPECT_EQ(OvertargetMode, 7);
  // A code of blanks alone is trimmed to nothing and clears the valid flag that the previous code
  // set.
  SetTeammateCode("   ");
  EXPECT_STREQ(TeammateCode, "");
  EXPECT_FALSE(TeammateCodeValid);
  OvertargetMode = 0;
}

// A pilot sees the report's lines black on white and Close framed in solid
// black as the focused button.
TEST_F(PeripheryDialogs, WhereAmIShowsTheReportOnceItIsThere) {
  OpenScreen(240, 320);
  // The report reads the waypoint arrays, so both hold blank entries for the reserved places, and
  // the two must be equally long.
  WayPointList.assign(NUMRESWP, WAYPOINT{});
  WayPointCalc.assign(NUMRESWP, WAYPOINT_CALCULATED{});
  Then([&] {
    EXPECT_FALSE(Form()->FindByName("cmdClose")->IsVisible());
    // Waits for the report to finish. Close stays hidden until the form's timer then finds the
    // report done and puts its text in the window.
    OracleReport().Join();
    Form()->Timer::Invoke();
    EXPECT_TRUE(Form()->FindByName("cmdClose")->IsVisible());
    EXPECT_EQ(std::string(Form()->FindByName("WndText")->GetCaption()), OracleReport().getText());
  });
  Then([&] { ExpectScreen("oracle_614.png"); });
  Click("cmdClose");
  dlgOracleShowModal();
  EXPECT_TRUE(main->dialogs.empty());
  EXPECT_TRUE(OracleReport().IsDone());
  WayPointList.clear();
  WayPointCalc.clear();
}

TEST_F(PeripheryDialogs, ReplayPicksTheFileAndItsRate) {
  const std::string shared = zvtest::SharedDataPath("igc/gpsbabel__27GLQKF3.igc");
  if (shared.empty()) GTEST_SKIP() << "shared data absent: igc";
  fs::create_directories(dir.file("_Logger/old"));
  fs::copy_file(shared, dir.file("_Logger/old/27GLQKF3.igc"));
  OpenScreen(240, 320);
  ReplayLogger::TimeScale = 1;
  // The name is relative to the _Logger folder, so a file in a subfolder keeps the subfolder's
  // name in front.
  ReplayLogger::SetFilename("old/27GLQKF3.igc");
  Then([&] {
    auto* field = dynamic_cast<DataFieldFileReader*>(Property("prpIGCFile")->GetDataField());
    ASSERT_NE(field, nullptr);
    EXPECT_STREQ(field->GetPathFile(), "old/27GLQKF3.igc");  // the last replay preselected
    DataField* rate = Property("prpRate")->GetDataField();
    rate->SetAsFloat(10);
    // SetAsFloat changes only the field's own value; SetData passes it on to the replay's
    // TimeScale.
    rate->SetData();
    EXPECT_EQ(ReplayLogger::TimeScale, 10);
  });
  Click("cmdClose");
  dlgLoggerReplayShowModal();
  // Rate and file name are static and would otherwise carry over into the next replay test.
  ReplayLogger::TimeScale = 1;
  ReplayLogger::SetFilename("");
}

}  // namespace
