// A new pilot's first session on a default install, by touch through the
// shipped glider menu only: units and waypoint file in the configuration,
// a task closed on its start built and saved, the analysis, the replay and the
// status pages with the start rules, then Exit.
#include <png.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ProgramHarness.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Taps of the 600x800 portrait screen.
struct Point {
  int x, y;
};
// Menu buttons (portrait grid) and the shipped glider menu's modes.
constexpr Point kMenuCorner{595, 795};
constexpr Point kMenuSetup{75, 50};       // Menu button 10
constexpr Point kMenuTask{525, 282};      // Menu button 6
constexpr Point kMenuAnalysis{75, 165};   // Menu button 14
constexpr Point kSetupSystem{75, 750};    // Setup button 1
constexpr Point kTaskEdit{75, 750};       // Task button 1
// The configuration dialog.
constexpr Point kConfigNext{177, 732};
constexpr Point kConfigClose{530, 732};
constexpr Point kWaypointFileField{445, 197};  // Site page
constexpr Point kSpeedUnitField{445, 68};      // Units page
constexpr int kUnitsPage = 7;
// A picker: its Select button and its rows.
constexpr Point kPickerSelect{100, 78};
int PickerRow(int row) { return 155 + 62 * row; }
// The task overview: list rows, buttons; the waypoint list and its Select.
int OverviewRow(int row) { return 68 + 62 * row; }
constexpr Point kOverviewSave{75, 697};
constexpr Point kOverviewClose{75, 611};
constexpr Point kQuestionYes{157, 427};
constexpr Point kStartPointClose{87, 78};
constexpr Point kWaypointSelect{100, 97};
int WaypointRow(int row) { return 303 + 45 * row; }
constexpr Point kKeyboardOk{525, 775};
constexpr Point kAnalysisClose{450, 708};
constexpr Point kSetupReplay{75, 50};     // Setup button 10
constexpr Point kReplayClose{92, 186};
constexpr unsigned kReplayTitleTop = 100;  // the replay dialog sits over the map
constexpr Point kMenuInfo{225, 50};       // Menu button 11
constexpr Point kInfoStatusSystem{225, 750};  // Info button 2
constexpr Point kInfoStatusTask{375, 750};    // Info button 3
constexpr Point kStatusClose{300, 533};
constexpr Point kStatusNext{525, 533};

// What of the screen a check compares: its first rows.
constexpr unsigned kTitleRows = 36;       // a dialog's title bar
constexpr unsigned kOverviewRows = 290;   // the task overview's points and legs
constexpr unsigned kWholeScreen = 800;
constexpr unsigned kStatusRows = 580;     // the status dialog, without the moving map below
constexpr unsigned kStatusButtonsTop = 490, kStatusButtonRows = 90;

bool WriteGreyPng(const std::string& path, const std::vector<unsigned char>& pixels, unsigned w, unsigned h) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  image.format = PNG_FORMAT_GRAY;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

class MenuDrive : public zvtest::ProgramHarness {
protected:
  void Tap(Point p, int settleMs = 700) { TapAndWait(p.x, p.y, settleMs); }

  // Rows of the screen now, from the top row given, against a reference under
  // tests/data/e2e/menus (ZV_UPDATE_E2E_REFERENCES=1 rewrites them); what was
  // compared is kept in the build folder.
  void ExpectScreen(const std::string& name, unsigned rows, unsigned top = 0) {
    const std::string frame = SettledScreen();
    ASSERT_FALSE(frame.empty());
    std::vector<unsigned char> pixels;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(zvtest::ReadGreyPng(frame, &pixels, &w, &h)) << frame;
    ASSERT_LE(top + rows, h);
    pixels.erase(pixels.begin(), pixels.begin() + ptrdiff_t(size_t(w) * top));
    pixels.resize(size_t(w) * rows);
    h = rows;
    const std::string kept = std::string(ZV_BUILD_DIR) + "/e2e-menus-" + name + ".png";
    ASSERT_TRUE(WriteGreyPng(kept, pixels, w, h));
    const std::string reference = zvtest::FixturePath("e2e/menus/" + name + ".png");
    if (std::getenv("ZV_UPDATE_E2E_REFERENCES") != nullptr) {
      fs::create_directories(fs::path(reference).parent_path());
      fs::copy_file(kept, reference, fs::copy_options::overwrite_existing);
    }
    const double different = zvtest::DifferentShare(kept, reference);
    EXPECT_GE(different, 0) << "unreadable: " << reference;
    EXPECT_LT(different, 0.01) << name << ": the screen, kept as " << kept;
  }
};

// The demo region installed as the run command installs it, with a second
// waypoint file to choose (the same demo waypoints under another name).
void InstallDemo(const std::string& data) {
  const fs::path demo = fs::path(ZV_TEST_DATA_DIR) / ".." / ".." / "data" / "demo";
  for (const auto& e : fs::recursive_directory_iterator(demo)) {
    if (!e.is_regular_file()) continue;
    const fs::path to = fs::path(data) / fs::relative(e.path(), demo);
    fs::create_directories(to.parent_path());
    fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
  }
  fs::copy_file(demo / "_Waypoints" / "DEMO.cup", fs::path(data) / "_Waypoints" / "DEMO2.cup");
}

// Whether the profile holds the line (a whole line, CR LF ended).
bool ProfileHas(const std::string& profile, const std::string& line) {
  return ("\n" + profile).find("\n" + line + "\r\n") != std::string::npos;
}

TEST_F(MenuDrive, ConfigurationTaskAnalysisReplayStatusAndExitThroughTheShippedGliderMenu) {
  InstallDemo(tmp_.file("data"));
  ASSERT_FALSE(fs::exists(tmp_.file("data/_Configuration/DEFAULT_MENU.TXT")));
  StartSimulator();
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));

  // Menu, Setup, System: the configuration dialog at its first page.
  Tap(kMenuCorner);
  Tap(kMenuSetup);
  Tap(kSetupSystem, 1500);
  // The configuration dialog's first page, titled Site.
  ExpectScreen("config-site-title", kTitleRows);

  // The waypoint file: the second of the two demo files.
  Tap(kWaypointFileField, 1000);
  // The waypoint file picker: an empty row, DEMO.cup framed in solid black as
  // the current file, DEMO2.cup; Select framed alike as the focused button.
  ExpectScreen("waypoint-file-picker", kWholeScreen);
  Tap({100, PickerRow(2)});
  Tap(kPickerSelect);

  // The speed unit: the second choice, knots.
  for (int page = 1; page < kUnitsPage; ++page) Tap(kConfigNext, 500);
  // The units page, titled Units.
  ExpectScreen("config-units-title", kTitleRows);
  Tap(kSpeedUnitField, 1000);
  // The speed unit picker, titled Speed unit.
  ExpectScreen("speed-unit-title", kTitleRows);
  Tap({100, PickerRow(1)});
  Tap(kPickerSelect);
  Tap(kConfigClose, 3000);

  // Menu, Task, Edit task: the task overview, then three demo turnpoints. A
  // tap on a row marks it, a tap on the marked row opens it. The first point
  // after the start asks whether the task closes on its start: yes makes the
  // start the finish (its settings open), and the next point goes in before it.
  Tap(kMenuCorner);
  Tap(kMenuTask);
  Tap(kTaskEdit, 1500);
  // The task overview of the default task.
  ExpectScreen("task-overview-title", kTitleRows);
  const int rows[] = {3, 9, 8};  // 004 Aachen Merzbrueck, 010 Alsdorf, 009 Aldenhoven
  const int addRows[] = {0, 1, 3};  // the add row: after the start, then after the closing finish
  for (int point = 0; point < 3; ++point) {
    SCOPED_TRACE(point);
    if (point > 0) Tap({138, OverviewRow(addRows[point])});
    Tap({138, OverviewRow(addRows[point])}, 1000);
    if (point == 1) {
      // The close question, once per task, over the overview of the start
      // alone, whose estimated time reads "---"; Yes framed in solid black as
      // the focused button.
      ExpectScreen("task-close-question", kWholeScreen);
      Tap(kQuestionYes, 1000);
    }
    // The waypoint list, titled Waypoint select.
    ExpectScreen("waypoint-select-title", kTitleRows);
    Tap({200, WaypointRow(rows[point])});
    Tap(kWaypointSelect, 1000);
    if (point == 1) {
      // The finish's settings, titled Finish: 004 Aachen Merzbrueck [L] (a landable).
      ExpectScreen("task-finish-title", kTitleRows);
    }
    if (point < 2) Tap(kStartPointClose, 1000);
  }
  // Four rows: Aachen Merzbrueck, Alsdorf, Aldenhoven and Aachen Merzbrueck
  // again as the finish, with their legs' distances and bearings; the
  // airfield marked [L] (landable) behind its name.
  ExpectScreen("task-overview-closed", kOverviewRows);
  Tap(kOverviewSave, 1000);
  // The keyboard for the task's name, titled Text keyboard.
  ExpectScreen("keyboard-title", kTitleRows);
  Tap(kKeyboardOk, 1000);
  ASSERT_TRUE(WaitForLog(". SaveTask : saving <"));
  Tap(kOverviewClose, 1000);

  // Menu, Analysis.
  Tap(kMenuCorner);
  Tap(kMenuAnalysis, 1500);
  // The analysis dialog at its first page, titled Analysis: Barograph.
  ExpectScreen("analysis-title", kTitleRows);
  Tap(kAnalysisClose, 1000);

  // Menu, Setup, Replay; Menu, Info, Status.
  Tap(kMenuCorner);
  Tap(kMenuSetup);
  Tap(kSetupReplay, 1500);
  // The replay dialog over the map, titled IGC replay.
  ExpectScreen("replay-title", kTitleRows, kReplayTitleTop);
  Tap(kReplayClose, 1000);
  Tap(kMenuCorner);
  Tap(kMenuInfo);
  Tap(kInfoStatusSystem, 1500);
  // The status dialog at its system page, titled System (Simulator mode).
  ExpectScreen("status-system-title", kTitleRows);
  Tap(kStatusClose, 1000);
  // Menu, Info, Status task: the task page, then on to the rules and times.
  Tap(kMenuCorner);
  Tap(kMenuInfo);
  Tap(kInfoStatusTask, 1500);
  // The task page, titled Task, with the page buttons < and > beside Close,
  // < framed in solid black as the focused button.
  ExpectScreen("status-task-title", kTitleRows);
  ExpectScreen("status-page-buttons", kStatusButtonRows, kStatusButtonsTop);
  Tap(kStatusNext, 1000);
  // The rules page before the start: Valid start Not valid, the start point
  // 004 Aachen Merzbrueck, start time, height and speed empty; > framed in
  // solid black as the focused button.
  ExpectScreen("status-rules", kStatusRows);
  Tap(kStatusNext, 1000);
  // The times page, titled Times.
  ExpectScreen("status-times-title", kTitleRows);
  Tap(kStatusClose, 1000);

  ExitThroughTheMenu();
  EXPECT_EQ(Wait(), 111);
  const std::string log = Log();
  EXPECT_NE(log.find(". Finished shutdown"), std::string::npos) << log;

  // The profile holds the pilot's choices; the waypoints came from the file chosen.
  const std::string profile = zvtest::ReadWholeFile(tmp_.file("data/_Configuration/DEFAULT_PROFILE.prf"));
  EXPECT_TRUE(ProfileHas(profile, "SpeedUnits=1")) << profile;
  EXPECT_TRUE(ProfileHas(profile, "WPFile=\"DEMO2.cup\"")) << profile;
  EXPECT_TRUE(ProfileHas(profile, "AirspaceFile=\"DEMO.txt\"")) << profile;
  // The dialog writes back only the fields the pilot touched: the demo
  // profile's map set survives the close.
  EXPECT_TRUE(ProfileHas(profile, "MapFile=\"DEMO\"")) << profile;
  // Every line of the chosen file but its header.
  const std::string chosen = zvtest::ReadWholeFile(tmp_.file("data/_Waypoints/DEMO2.cup"));
  const long lines = std::count(chosen.begin(), chosen.end(), '\n') - 1;
  EXPECT_NE(log.find(". RELOADED " + std::to_string(lines) + " WAYPOINTS"), std::string::npos) << log;

  // The task file: the three points in the order they were added, closed on the start.
  const std::string saved = ". SaveTask : saving <" + tmp_.file("data/_Tasks/NEW.zvt") + ">";
  EXPECT_NE(log.find(saved), std::string::npos) << log;
  const std::string task = zvtest::ReadWholeFile(tmp_.file("data/_Tasks/NEW.zvt"));
  const char* names[] = {"004 Aachen Merzbrueck", "010 Alsdorf", "009 Aldenhoven", "004 Aachen Merzbrueck"};
  size_t at = task.find("<taskpoints>");
  ASSERT_NE(at, std::string::npos) << task;
  for (int i = 0; i < 4; ++i) {
    const std::string point = "<point idx=\"" + std::to_string(i) + "\" name=\"" + names[i] + "\"/>";
    const size_t found = task.find(point, at);
    EXPECT_NE(found, std::string::npos) << point << "\n" << task;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(task.find("<point idx=\"4\""), std::string::npos) << task;
}

}  // namespace
