// The file events: tasks in "_Tasks", profiles in "_Configuration" and the
// factory profile of the system data. Names never leave their folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "InputEventsTestSupport.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/MessageBox.h"
#include "core/Profile.h"
#include "core/ProfileDefaults.h"
#include "core/Settings.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

int answer = IdYes;
std::string boxes;  // "caption: text;" of every box asked

int Answer(const char* text, const char* caption, MsgType_t) {
  boxes += std::string(caption) + ": " + text + ";";
  return answer;
}

class FileEventsTest : public zvtest::InputEventsTest {
protected:
  void SetUp() override {
    InputEventsTest::SetUp();
    std::filesystem::create_directories(user.file("_Tasks"));
    answer = IdYes;
    boxes.clear();
    SetMessageBoxAnswerer(Answer);
  }
  void TearDown() override {
    SetMessageBoxAnswerer(nullptr);
    MenuActive = false;
    InputEventsTest::TearDown();
  }
};

class TaskFileEventsTest : public FileEventsTest {
protected:
  void SetUp() override {
    FileEventsTest::SetUp();
    WayPointList.assign(NUMRESWP + 3, WAYPOINT{});
    WayPointCalc.assign(WayPointList.size(), WAYPOINT_CALCULATED{});
    for (int i = 0; i < 3; ++i) {
      WAYPOINT& w = WayPointList[NUMRESWP + i];
      w.Number = NUMRESWP + i;
      snprintf(w.Name, sizeof(w.Name), "POINT%d", i);
      w.Latitude = 45 + 0.1 * i;
      w.Longitude = 7 + 0.1 * i;
      w.Altitude = 500;
      w.Flags = TURNPOINT;
    }
    ClearTask();
    for (int i = 0; i < 3; ++i) Task[i].Index = NUMRESWP + i;
  }
  void TearDown() override {
    ClearTask();
    WayPointList.clear();
    WayPointCalc.clear();
    FileEventsTest::TearDown();
  }
};

// Only names ending in ".zvt", inside "_Tasks": a SeeYou or GPX task kept
// there is never overwritten with the program's XML.
TEST_F(TaskFileEventsTest, SaveAndLoadOnlyTheProgramsOwnFiles) {
  zvtest::WriteWholeFile(user.file("_Tasks/Race.cup"), "seeyou\n");
  const char* refused[] = {"Race.cup", "Race.gpx", "../Race.zvt", "/tmp/zv-absolute.zvt", "Race.xml", ""};
  for (const char* name : refused) InputEvents::eventTaskSave(name);
  EXPECT_EQ(zvtest::ReadWholeFile(user.file("_Tasks/Race.cup")), "seeyou\n");
  EXPECT_FALSE(std::filesystem::exists(user.file("Race.zvt")));
  EXPECT_FALSE(std::filesystem::exists("/tmp/zv-absolute.zvt"));
  EXPECT_FALSE(std::filesystem::exists(user.file("_Tasks/Race.gpx")));

  InputEvents::eventTaskSave("Race.zvt");
  ASSERT_TRUE(std::filesystem::exists(user.file("_Tasks/Race.zvt")));
  EXPECT_EQ(boxes, "");

  // A missing file keeps the task.
  InputEvents::eventTaskLoad("Missing.zvt");
  EXPECT_EQ(Task[0].Index, NUMRESWP);
  EXPECT_EQ(boxes, "Load Task: Task \"Missing.zvt\" not found inside _Tasks;");

  ClearTask();
  for (const char* name : refused) InputEvents::eventTaskLoad(name);
  EXPECT_EQ(Task[0].Index, -1);
  InputEvents::eventTaskLoad("Race.zvt");
  for (int i = 0; i < 3; ++i) {
    ASSERT_GE(Task[i].Index, 0) << i;
    EXPECT_STREQ(WayPointList[Task[i].Index].Name, ("POINT" + std::to_string(i)).c_str());
  }
  EXPECT_EQ(Task[3].Index, -1);
}

// Saved, changed, loaded back: the saved value returns; the box texts are the
// system's own. Refused names are reported as not found and read nothing.
TEST_F(FileEventsTest, ProfileSaveThenLoad) {
  const int saved = MenuTimeout_Config;
  MenuTimeout_Config = 37;
  InputEvents::eventProfileSave("Test.prf");
  ASSERT_TRUE(std::filesystem::exists(user.file("_Configuration/Test.prf")));
  EXPECT_EQ(boxes,
            "Save Profile: Confirm saving \"Test.prf\" to _Configuration ?;"
            "Save Profile: Test.prf saved to _Configuration ;");

  struct Case {
    const char* name;
    int answer;
    int after;
    const char* boxes;
  } cases[] = {
      {"Test.prf", IdNo, 11, "Load Profile: Confirm loading \"Test.prf\" from _Configuration ?;"},
      {"../Test.prf", IdYes, 11, "Load Profile: Profile \"../Test.prf\" not found inside _Configuration;"},
      {"/tmp/Test.prf", IdYes, 11, "Load Profile: Profile \"/tmp/Test.prf\" not found inside _Configuration;"},
      {"Missing.prf", IdYes, 11, "Load Profile: Profile \"Missing.prf\" not found inside _Configuration;"},
      {"", IdYes, 11, ""},
      {"Test.prf", IdYes, 37,
       "Load Profile: Confirm loading \"Test.prf\" from _Configuration ?;Load Profile: Profile \"Test.prf\" loaded;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuTimeout_Config = 11;
    answer = c.answer;
    boxes.clear();
    InputEvents::eventProfileLoad(c.name);
    EXPECT_EQ(MenuTimeout_Config, c.after);
    EXPECT_EQ(boxes, c.boxes);
  }
  MenuTimeout_Config = saved;
}

// A file without a single setting changes nothing, so it is never reported
// as loaded.
TEST_F(FileEventsTest, ProfileWithoutSettingsIsNotReportedLoaded) {
  zvtest::WriteWholeFile(user.file("_Configuration/Empty.prf"), "no settings here\n");
  InputEvents::eventProfileLoad("Empty.prf");
  EXPECT_EQ(boxes,
            "Load Profile: Confirm loading \"Empty.prf\" from _Configuration ?;"
            "Load Profile: Profile \"Empty.prf\" could not be read;");
  EXPECT_EQ(LogCount("profile load failed"), 1);
}

// The factory profile of the system data puts every setting back; it asks
// first and a no keeps the settings.
TEST_F(FileEventsTest, FactoryProfile) {
  const int saved = MenuTimeout_Config;
  ZVProfileResetDefault();
  const int factory = MenuTimeout_Config;
  MenuTimeout_Config = factory + 5;
  answer = IdNo;
  InputEvents::eventProfileLoad("Factory");
  EXPECT_EQ(MenuTimeout_Config, factory + 5);
  answer = IdYes;
  boxes.clear();
  InputEvents::eventProfileLoad("Factory");
  EXPECT_EQ(MenuTimeout_Config, factory);
  EXPECT_EQ(boxes,
            "Reset Factory Profile: This will reset configuration to factory default. Confirm ?;"
            "Load Profile: Profile \"FACTORYPRF\" loaded;");
  MenuTimeout_Config = saved;
}

// The shipped FACTORYPRF is what the profile writer makes of the factory
// values, less HideUnits: its factory value depends on the screen, so the
// file leaves it to the screen size. ZV_UPDATE_FACTORY_PROFILE=1 writes it
// anew into data/system.
TEST_F(FileEventsTest, ShippedFactoryProfileIsCurrent) {
  const std::string written = user.file("FACTORYPRF");
  ZVProfileResetDefault();
  ASSERT_TRUE(ZVProfileSave(written.c_str()));
  std::string profile = zvtest::ReadWholeFile(written);
  const size_t hide = profile.find("\nHideUnits=");
  ASSERT_NE(hide, std::string::npos);
  profile.erase(hide + 1, profile.find('\n', hide + 1) - hide);
  const std::string source = std::string(ZV_TEST_DATA_DIR) + "/../../data/system/_System/FACTORYPRF";
  if (const char* update = getenv("ZV_UPDATE_FACTORY_PROFILE"); update && std::string(update) == "1") {
    zvtest::WriteWholeFile(source, profile);
  }
  EXPECT_EQ(profile, zvtest::ReadWholeFile(source))
      << "run with ZV_UPDATE_FACTORY_PROFILE=1 after a deliberate change of the factory values";
}

}  // namespace

namespace {

// "Default task" brings back the task saved at the last exit, which an empty
// task never replaces; only without that file is it the home as a go-to.
TEST_F(TaskFileEventsTest, DefaultTaskComesBackInOneTap) {
  const std::string path = user.file("_Tasks/Default.zvt");
  ASSERT_TRUE(SaveDefaultTask());
  const std::string saved = zvtest::ReadWholeFile(path);
  ClearTask();
  EXPECT_FALSE(SaveDefaultTask());
  EXPECT_EQ(zvtest::ReadWholeFile(path), saved) << "an empty task never replaces the default task";

  InputEvents::eventService("DEFTASK");
  for (int i = 0; i < 3; ++i) {
    ASSERT_GE(Task[i].Index, 0) << i;
    EXPECT_STREQ(WayPointList[Task[i].Index].Name, ("POINT" + std::to_string(i)).c_str());
  }
  EXPECT_EQ(Task[3].Index, -1);
  EXPECT_EQ(boxes, "") << "an empty task is replaced without a question";

  // A task on screen is replaced only when the pilot agrees.
  ClearTask();
  Task[0].Index = NUMRESWP + 2;
  answer = IdNo;
  InputEvents::eventService("DEFTASK");
  EXPECT_EQ(Task[0].Index, NUMRESWP + 2);
  EXPECT_EQ(Task[1].Index, -1);
  EXPECT_NE(boxes.find("Default task: "), std::string::npos) << boxes;

  // Without the file: the home as a go-to.
  std::filesystem::remove(path);
  ClearTask();
  HomeWaypoint = NUMRESWP + 1;
  InputEvents::eventService("DEFTASK");
  EXPECT_EQ(Task[0].Index, NUMRESWP + 1);
  EXPECT_EQ(Task[1].Index, -1);
  HomeWaypoint = -1;
}

}  // namespace
