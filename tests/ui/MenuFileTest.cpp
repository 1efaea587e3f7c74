// The menu file: its choice, the built-in menu and the grammar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "InputEventsTestSupport.h"
#include "core/Language.h"
#include "lib/UTF8.h"

namespace {

using zvtest::InputEventsTest;

using MenuFileTest = InputEventsTest;

TEST_F(MenuFileTest, BuiltInMenuWithoutAnyFile) {
  setenv("ZEVARO_SHARE", (user.path() + "/nowhere/").c_str(), 1);
  Read();
  EXPECT_EQ(LogCount("NO DEFAULT MENU"), 1);
  EXPECT_EQ(Mode("default"), 0);
  EXPECT_EQ(Mode("Menu"), 1);
  EXPECT_EQ(InputEvents::getEventsCount(), 12);

  // Button 10: back to "default", then Exit (event 3 runs 3 then 2).
  const auto* exit = InputEvents::getLabel(1, 10);
  ASSERT_NE(exit, nullptr);
  EXPECT_STREQ(exit->label, "Exit");
  EXPECT_EQ(exit->event, 3);
  EXPECT_EQ(InputEvents::getEvent(3)->event, &InputEvents::eventMode);
  EXPECT_STREQ(InputEvents::getEvent(3)->misc, "default");
  EXPECT_EQ(InputEvents::getEvent(3)->next, 2);
  EXPECT_EQ(InputEvents::getEvent(2)->event, &InputEvents::eventExit);

  const auto* setup = InputEvents::getLabel(1, 1);
  EXPECT_STREQ(setup->label, "Setup\nSystem");
  EXPECT_EQ(InputEvents::getEvent(setup->event)->event, &InputEvents::eventMode);
  const int next = InputEvents::getEvent(setup->event)->next;
  EXPECT_EQ(InputEvents::getEvent(next)->event, &InputEvents::eventSetup);
  EXPECT_STREQ(InputEvents::getEvent(next)->misc, "System");
  EXPECT_STREQ(InputEvents::getLabel(1, 9)->label, "Cancel");

  // No key is bound: processKey leaves it to the map.
  EXPECT_FALSE(InputEvents::processKey(28));
}

TEST_F(MenuFileTest, FixtureBindingsAndLabels) {
  UseFixtureMenu("TEST_MENU.TXT");
  Read();
  EXPECT_EQ(LogCount(". Loaded menu <"), 1);
  const int def = Mode("default"), menu = Mode("Menu"), x = Mode("X");
  ASSERT_EQ(def, 0);
  ASSERT_GT(x, 1);

  // The last event line runs first, so the first line's value stays.
  TrailActive = 3;
  EXPECT_TRUE(InputEvents::processKey(59));  // F1
  EXPECT_EQ(TrailActive, 1);

  // "a" binds key 65 in both modes of the record, with one label text.
  EXPECT_GT(InputEvents::getKeyEvent(def, 'A'), 0);
  EXPECT_EQ(InputEvents::getKeyEvent(menu, 'A'), InputEvents::getKeyEvent(def, 'A'));
  ASSERT_NE(InputEvents::getLabel(def, 3)->label, nullptr);
  EXPECT_STREQ(InputEvents::getLabel(def, 3)->label, MsgToken(2450));
  EXPECT_EQ(InputEvents::getLabel(def, 3)->label, InputEvents::getLabel(menu, 3)->label);

  // A record without events removed F2 in X: the default binding applies.
  EXPECT_EQ(InputEvents::getKeyEvent(x, 60), 0);
  InputEvents::setMode("X");
  TrailActive = 0;
  EXPECT_TRUE(InputEvents::processKey(60));
  EXPECT_EQ(TrailActive, 1);

  // Escapes, trailing spaces; the label replaced the built-in one (logged).
  EXPECT_STREQ(InputEvents::getLabel(menu, 2)->label, "Two\nlines\\");
  EXPECT_EQ(LogCount("override Menu \"Setup\nAircraft\""), 1);
  const auto* zoom = InputEvents::getEvent(InputEvents::getLabel(menu, 2)->event);
  ASSERT_NE(zoom, nullptr);
  EXPECT_EQ(zoom->event, &InputEvents::eventBeep);
  EXPECT_STREQ(zoom->misc, "IDR_WAV_CLICK");
  EXPECT_EQ(InputEvents::getEvent(zoom->next)->event, &InputEvents::eventZoom);
  EXPECT_STREQ(InputEvents::getEvent(zoom->next)->misc, "++");

  // The argument ends before the first character not allowed.
  const auto* status = InputEvents::getEvent(InputEvents::getKeyEvent(def, 61));
  ASSERT_NE(status, nullptr);
  EXPECT_STREQ(status->misc, "Hello, world. (1/2)");

  // Lines that bind nothing.
  EXPECT_EQ(InputEvents::getKeyEvent(menu, 62), 0);  // "mode = Menu"
  EXPECT_EQ(InputEvents::getLabel(menu, 16)->label, nullptr);
  EXPECT_EQ(LogCount("unknown event <NoSuchEvent>"), 1);
  EXPECT_EQ(InputEvents::getKeyEvent(def, ':'), 0);
  EXPECT_EQ(InputEvents::getKeyEvent(def, 67), 0);  // F9: the last record is lost
  EXPECT_EQ(LogCount("last record has no empty line"), 1);
  EXPECT_GT(InputEvents::getReadWarnings(), 0);

  // A long mode name is kept cut and found again by its full name.
  const int longMode = Mode("AModeNameOfThirtyCharacters01");
  ASSERT_GE(longMode, 0);
  EXPECT_EQ(std::strlen(InputEvents::getModeName(longMode)), 24u);
  EXPECT_STREQ(InputEvents::getLabel(longMode, 16)->label, "Long");
  InputEvents::setMode("AModeNameOfThirtyCharacters01");
  EXPECT_EQ(InputEvents::mode2int(InputEvents::getMode(), false), longMode);
}

TEST_F(MenuFileTest, GlideComputerBindingsFallBackToDefault) {
  UseFixtureMenu("TEST_MENU.TXT");
  Read();
  TrailActive = 0;
  InputEvents::processGlideComputer(GCE_TAKEOFF);
  InputEvents::DoQueuedEvents();
  EXPECT_EQ(TrailActive, 3);

  InputEvents::setMode("X");
  InputEvents::processGlideComputer(GCE_TAKEOFF);
  InputEvents::DoQueuedEvents();
  EXPECT_EQ(TrailActive, 2);

  // Out of range and unbound values do nothing.
  TrailActive = 0;
  for (int gce : {-1, int(GCE_COUNT), 1000, int(GCE_LANDING)}) InputEvents::processGlideComputer(gce);
  InputEvents::DoQueuedEvents();
  EXPECT_EQ(TrailActive, 0);
}

TEST_F(MenuFileTest, ClearOnTheFirstLineOnly) {
  UseMenu("CLEAR.TXT",
          "#CLEAR\n"
          "mode=Menu\n"
          "label=Only\n"
          "location=1\n"
          "event=Mode default\n"
          "\n");
  Read();
  const int menu = Mode("Menu");
  EXPECT_EQ(menu, 1);  // modes stay
  EXPECT_STREQ(InputEvents::getLabel(menu, 1)->label, "Only");
  EXPECT_EQ(InputEvents::getLabel(menu, 10)->label, nullptr);
  EXPECT_EQ(InputEvents::getEventsCount(), 1);
}

// A button location that is no number from 1 to 16 binds no button, also
// when it would wrap around to one.
TEST_F(MenuFileTest, LocationsOutsideTheButtonsBindNone) {
  for (const char* location : {"4294967297", "-4294967295", "99999999999999999999", "0", "17", "-1"}) {
    SCOPED_TRACE(location);
    InputEvents::ResetForTest();
    UseMenu("LOC.TXT", std::string("#CLEAR\nmode=Menu\nlabel=Far\nlocation=") + location +
                           "\nevent=Mode default\n\n");
    Read();
    const int menu = Mode("Menu");
    ASSERT_GE(menu, 0);
    for (int b = 1; b <= InputEvents::MAX_LABEL; ++b) EXPECT_EQ(InputEvents::getLabel(menu, b)->label, nullptr) << b;
  }
}

TEST_F(MenuFileTest, ClearOnTheSecondLineKeepsTheBuiltInMenu) {
  UseMenu("LATE.TXT", "# menu\n#CLEAR\n");
  Read();
  EXPECT_STREQ(InputEvents::getLabel(Mode("Menu"), 10)->label, "Exit");
  EXPECT_EQ(InputEvents::getEventsCount(), 12);
}

TEST_F(MenuFileTest, FileChoice) {
  // A configured file that cannot be opened falls back and clears the setting.
  CopyTruncateString(szInputFile, "MISSING.TXT");
  Read();
  EXPECT_EQ(szInputFile[0], '\0');
  EXPECT_EQ(LogCount("_System/MENU_GLIDER.TXT>"), 1);
}

TEST_F(MenuFileTest, CategoryFiles) {
  const struct {
    short category;
    const char* file;
  } cases[] = {{0, "MENU_GLIDER.TXT"}, {1, "MENU_PARAGLIDER.TXT"}, {2, "MENU_CAR.TXT"},
               {3, "MENU_GA.TXT"},     {7, "MENU_OTHER.TXT"}};
  for (const auto& c : cases) {
    InputEvents::ResetForTest();
    AircraftCategory = c.category;
    Read();
    EXPECT_EQ(LogCount(std::string("_System/") + c.file + ">"), 1) << c.file;
  }
}

TEST_F(MenuFileTest, MenuNameCannotLeaveTheConfigurationFolder) {
  // A menu beside the configuration folder must not be read through "..".
  zvtest::WriteWholeFile(user.file("OUTSIDE.TXT"), "mode=default\ntype=key\ndata=F5\nevent=Null\n\n");
  CopyTruncateString(szInputFile, "../OUTSIDE.TXT");
  Read();
  EXPECT_EQ(InputEvents::getKeyEvent(0, 63), 0);
  EXPECT_EQ(szInputFile[0], '\0');
}

TEST_F(MenuFileTest, KeyNames) {
  const struct {
    const char* name;
    unsigned code;
  } cases[] = {{"APP1", 109}, {"APP6", 114}, {"F1", 59},  {"F10", 68},  {"LEFT", 105}, {"RIGHT", 106},
               {"UP", 103},   {"DOWN", 108}, {"RETURN", 28}, {"ESCAPE", 1}, {"a", 'A'}, {"Z", 'Z'},
               {"7", '7'},    {"f1", 0},     {"", 0},      {"+", 0},     {"APP7", 0}};
  for (const auto& c : cases) EXPECT_EQ(InputEvents::findKey(c.name), c.code) << c.name;
  EXPECT_EQ(InputEvents::findKey(nullptr), 0u);
}

TEST_F(MenuFileTest, NameTables) {
  EXPECT_EQ(InputEvents::getText2EventCount(), 74);
  EXPECT_EQ(InputEvents::findEvent("Zoom"), &InputEvents::eventZoom);
  EXPECT_EQ(InputEvents::findEvent("zoom"), nullptr);
  EXPECT_EQ(InputEvents::findGCE("COMMPORT_RESTART"), 0);
  EXPECT_EQ(InputEvents::findGCE("WAYPOINT_DETAILS_SCREEN"), 20);
  EXPECT_EQ(InputEvents::findGCE("COUNT"), -1);
  EXPECT_EQ(InputEvents::findGCE("takeoff"), -1);
}

// Every shipped menu: read without a warning, every event it names has a
// built handler that waits for no least body, no label keeps a language token without a text, and every
// built handler that does something and waits for nothing is on a button of
// DEFAULT_MENU.TXT.
TEST_F(MenuFileTest, ShippedMenus) {
  const char* files[] = {"DEFAULT_MENU.TXT", "MENU_GLIDER.TXT", "MENU_PARAGLIDER.TXT",
                         "MENU_CAR.TXT",     "MENU_GA.TXT",     "MENU_OTHER.TXT"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    InputEvents::ResetForTest();
    const std::string text = zvtest::ReadWholeFile(std::string(ZV_SYSTEM_DATA_DIR) + "/_System/" + file);
    ASSERT_FALSE(text.empty());
    UseMenu(file, text);
    Read();
    EXPECT_EQ(InputEvents::getReadWarnings(), 0);

    std::set<InputEvents::pt2Event> bound;
    for (int id = 1; id <= InputEvents::getEventsCount(); ++id) {
      const auto* e = InputEvents::getEvent(id);
      ASSERT_NE(e->event, nullptr);
      bool ready = false;
      for (int i = 0; i < InputEvents::getText2EventCount(); ++i) {
        const auto* t = InputEvents::getText2Event(i);
        if (t->event == e->event) ready = t->built && !t->waits;
      }
      EXPECT_TRUE(ready) << "event " << id;
    }
    for (int mode = 0; mode < InputEvents::getModeCount(); ++mode) {
      for (int button = 1; button <= InputEvents::MAX_LABEL; ++button) {
        const auto* label = InputEvents::getLabel(mode, button);
        if (!label->label) continue;
        EXPECT_NE(label->label[0], '\0') << InputEvents::getModeName(mode) << " " << button;
        EXPECT_EQ(std::strstr(label->label, "_@M"), nullptr) << label->label;
        for (int id = label->event; id > 0; id = InputEvents::getEvent(id)->next)
          bound.insert(InputEvents::getEvent(id)->event);
      }
    }
    // The glide-computer events that ask the pilot something act in every menu.
    for (const char* gce : {"TASK_CONFIRMSTART", "POPUP_MULTISELECT", "WAYPOINT_DETAILS_SCREEN", "TASK_START"})
      EXPECT_GT(InputEvents::getGCEEvent(0, InputEvents::findGCE(gce)), 0) << gce;
    if (std::strcmp(file, "DEFAULT_MENU.TXT") != 0) continue;
    // Handlers that by design do nothing need no button; Beep is PlaySound
    // under another name; StatusMessage and AutoLogger serve the
    // glide-computer reports; ToggleSetting serves the records of layers
    // whose settings have no event of their own.
    const std::set<std::string> idle = {"Null",       "Run",        "VisualGlide", "ActiveMap",
                                        "ScreenModes", "Wind",      "MinimapKey",  "DLLExecute",
                                        "Beep",        "StatusMessage", "AutoLogger", "ToggleSetting"};
    for (int i = 0; i < InputEvents::getText2EventCount(); ++i) {
      const auto* t = InputEvents::getText2Event(i);
      if (t->built && !t->waits && !idle.count(t->text)) {
        EXPECT_TRUE(bound.count(t->event)) << t->text;
      }
    }
  }
}

// The shipped menus tell the pilot what the glide computer reports, each in
// its own words: reaching final glide is no FLARM, FLARM traffic no filter.
TEST_F(MenuFileTest, ShippedMenusReportsSayWhatHappened) {
  const struct {
    const char* gce;
    const char* text;
  } reports[] = {{"TAKEOFF", "Take-off"},
                 {"FLIGHTMODE_FINALGLIDE_TERRAIN", "Final glide terrain"},
                 {"FLIGHTMODE_FINALGLIDE_ABOVE", "Final glide"},
                 {"ARM_READY", "Advance armed"},
                 {"FLARM_TRAFFIC", "FLARM detected"},
                 {"FLARM_NOTRAFFIC", "No FLARM traffic"}};
  for (const char* file : {"DEFAULT_MENU.TXT", "MENU_GLIDER.TXT", "MENU_PARAGLIDER.TXT", "MENU_CAR.TXT",
                           "MENU_GA.TXT", "MENU_OTHER.TXT"}) {
    InputEvents::ResetForTest();
    UseMenu(file, zvtest::ReadWholeFile(std::string(ZV_SYSTEM_DATA_DIR) + "/_System/" + file));
    Read();
    for (const auto& r : reports) {
      for (int id = InputEvents::getGCEEvent(0, InputEvents::findGCE(r.gce)); id > 0;
           id = InputEvents::getEvent(id)->next) {
        const auto* e = InputEvents::getEvent(id);
        if (e->event != &InputEvents::eventStatusMessage) continue;
        ASSERT_EQ(std::strncmp(e->misc, "ZYX", 3), 0) << file << " " << r.gce;
        EXPECT_STREQ(MsgToken(std::atoi(e->misc + 3)), r.text) << file << " " << r.gce;
      }
    }
  }
}

// A take-off in the simulator, and in flight, is told once: the menus give
// the message, the announcement only its sound.
TEST_F(MenuFileTest, TheTakeOffIsToldOnce) {
  const unsigned char mode = RUN_MODE;
  for (unsigned char run : {RUN_SIM, RUN_FLY}) {
    RUN_MODE = run;
    InputEvents::ResetForTest();
    UseMenu("DEFAULT_MENU.TXT",
            zvtest::ReadWholeFile(std::string(ZV_SYSTEM_DATA_DIR) + "/_System/DEFAULT_MENU.TXT"));
    Read();
    const int before = LogCount(". Message (");
    InputEvents::processGlideComputer(GCE_TAKEOFF);
    InputEvents::DoQueuedEvents();
    EXPECT_EQ(LogCount(". Message ("), before + 1) << int(run);
  }
  RUN_MODE = mode;
}

}  // namespace

namespace {

using MenuKeysTest = zvtest::InputEventsTest;

// F7 and the letter A arrive as one key code: a file that binds both is told.
TEST_F(MenuKeysTest, KeysOfTheSameCodeAreReported) {
  UseMenu("SAME.TXT",
          "mode=default\ntype=key\ndata=F7\nevent=SnailTrail off\n\n"
          "mode=default\ntype=key\ndata=a\nevent=SnailTrail full\n\n");
  Read();
  EXPECT_EQ(LogCount("key is the same code as <F7>"), 1);
  EXPECT_EQ(InputEvents::getReadWarnings(), 1);
}

}  // namespace
