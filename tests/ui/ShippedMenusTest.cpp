// The shipped menus as a pilot meets them: every dialog and action reached
// within a few taps of the map, every button doing something, every mode
// reachable, every label inside its button on the screens that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "InputEventsTestSupport.h"
#include "ScreenSetupTestSupport.h"
#include "ShippedMenusRequired.h"
#include "core/Language.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "platform/font/FontSet.h"
#include "platform/text/TextTestSupport.h"
#include "ui/ButtonLabel.h"
#include "ui/CustomKeys.h"
#include "ui/ScreenSetup.h"

namespace {

namespace fs = std::filesystem;

struct MenuFile {
  const char* file;
  short category;  // -1: the fall-back file, read when the category's own is missing
};

const MenuFile kMenuFiles[] = {
    {"MENU_GLIDER.TXT", 0}, {"MENU_PARAGLIDER.TXT", 1}, {"MENU_CAR.TXT", 2},
    {"MENU_GA.TXT", 3},     {"MENU_OTHER.TXT", 4},      {"DEFAULT_MENU.TXT", -1},
};

// Taps from the map: the menu corner, then at most three buttons.
constexpr int kMostTaps = 4;

const char* HandlerName(InputEvents::pt2Event handler) {
  for (int i = 0; i < InputEvents::getText2EventCount(); ++i)
    if (InputEvents::getText2Event(i)->event == handler) return InputEvents::getText2Event(i)->text;
  return nullptr;
}

bool Has(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

bool HasLabel(int mode) {
  for (int b = 1; b <= InputEvents::MAX_LABEL; ++b) {
    const auto* l = InputEvents::getLabel(mode, b);
    if (l && l->label && l->label[0] != '\0') return true;
  }
  return false;
}

// Every code a key record can bind.
std::vector<unsigned> KeyCodes() {
  std::vector<unsigned> codes = {109, 110, 111, 112, 113, 114, 59, 60, 61, 62, 63,
                                 64,  65,  66,  67,  68,  105, 106, 103, 108, 28, 1};
  for (unsigned c = '0'; c <= '9'; ++c) codes.push_back(c);
  for (unsigned c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
  return codes;
}

class ShippedMenus : public zvtest::InputEventsTest {
protected:
  // Reads the file as the program does: the category's file from the system
  // folder, or the fall-back file when the category's own is missing.
  void ReadShipped(const MenuFile& m) {
    InputEvents::ResetForTest();
    szInputFile[0] = '\0';
    if (m.category >= 0) {
      AircraftCategory = m.category;
    } else {
      const fs::path share = user.file("share");
      fs::create_directories(share / "_System");
      fs::copy_file(fs::path(ZV_SYSTEM_DATA_DIR) / "_System" / m.file, share / "_System" / m.file,
                    fs::copy_options::overwrite_existing);
      setenv("ZEVARO_SHARE", (share.string() + "/").c_str(), 1);
      AircraftCategory = 0;
    }
    const std::string loaded = std::string("/_System/") + m.file + ">";
    const int before = LogCount(loaded);
    Read();
    setenv("ZEVARO_SHARE", (std::string(ZV_SYSTEM_DATA_DIR) + "/").c_str(), 1);
    ASSERT_EQ(LogCount(loaded), before + 1) << "not the file read: " << m.file;
    AircraftCategory = 0;
  }
  void TearDown() override {
    AircraftCategory = 0;
    InputEventsTest::TearDown();
  }
};

struct Reached {
  std::map<std::string, int> modes;  // mode name -> taps from the map
  // handler name -> argument -> fewest taps
  std::map<std::string, std::map<std::string, int>> events;
};

// Walks the mode tree from the map's default mode: the menu corner opens
// "Menu", a button or key that selects a mode leads on; events met on the way
// count with the taps that reach them.
Reached Walk() {
  Reached r;
  std::deque<std::pair<std::string, int>> queue = {{"default", 0}};
  auto reach = [&](const std::string& mode, int taps) {
    auto [it, fresh] = r.modes.try_emplace(mode, taps);
    if (fresh || taps < it->second) {
      it->second = taps;
      queue.emplace_back(mode, taps);
    }
  };
  r.modes["default"] = 0;
  auto follow = [&](int id, int taps) {
    for (; id > 0; id = InputEvents::getEvent(id)->next) {
      const auto* e = InputEvents::getEvent(id);
      const char* name = HandlerName(e->event);
      if (!name) continue;
      const std::string misc = e->misc ? e->misc : "";
      auto [it, fresh] = r.events[name].try_emplace(misc, taps);
      if (!fresh) it->second = std::min(it->second, taps);
      if (std::strcmp(name, "Mode") == 0) reach(misc, taps);
      if (std::strcmp(name, "ChangeMultitarget") == 0 && misc == "MENU") reach("MTarget", taps);
      if (std::strcmp(name, "Pan") == 0 && (misc == "on" || misc == "toggle" || misc == "supertoggle"))
        reach("pan", taps);
    }
  };
  while (!queue.empty()) {
    const auto [name, taps] = queue.front();
    queue.pop_front();
    if (taps > r.modes[name]) continue;
    if (name == "default") reach("Menu", taps + 1);
    const int mode = InputEvents::mode2int(name.c_str(), false);
    if (mode < 0) continue;
    for (unsigned key : KeyCodes()) follow(InputEvents::getKeyEvent(mode, key), taps + 1);
    for (int b = 1; b <= InputEvents::MAX_LABEL; ++b) {
      const auto* l = InputEvents::getLabel(mode, b);
      if (l && l->label && l->label[0] != '\0') follow(l->event, taps + 1);
    }
  }
  return r;
}

// What is wrong with one event of a button, "" when nothing.
std::string EventFault(const InputEvents::EventSTRUCT& e) {
  const char* name = HandlerName(e.event);
  if (!name) return "an event without a handler";
  const auto* entry = InputEvents::findText2Event(name);
  if (!entry->built || entry->waits) return std::string(name) + " is not built";
  const std::string misc = e.misc ? e.misc : "";
  const std::string what = std::string(name) + " " + misc;
  if (std::strcmp(name, "Mode") == 0) {
    const int target = InputEvents::mode2int(misc.c_str(), false);
    if (misc != "default" && (target < 0 || !HasLabel(target))) return what + ": a mode without buttons";
  } else if (std::strcmp(name, "TaskLoad") == 0) {
    if (misc != "choose" && (misc.size() < 5 || misc.compare(misc.size() - 4, 4, ".zvt") != 0))
      return what + ": loads only .zvt files or the one chosen";
  } else if (std::strcmp(name, "TaskSave") == 0 || std::strcmp(name, "ProfileSave") == 0) {
    if (misc.empty()) return what + ": saves nothing without a name";
  }
  for (const auto& known : zvtest::KnownArguments())
    if (std::strcmp(known.event, name) == 0 && !Has(known.args, misc)) {
      return what + ": an argument it ignores";
    }
  return "";
}

TEST_F(ShippedMenus, EveryFunctionWithinAFewTapsEveryButtonActsEveryModeReached) {
  for (const MenuFile& m : kMenuFiles) {
    SCOPED_TRACE(m.file);
    ReadShipped(m);
    if (HasFatalFailure()) return;
    EXPECT_EQ(InputEvents::getReadWarnings(), 0) << m.file << ": see the run-time log of the test";
    const Reached r = Walk();

    for (const zvtest::RequiredEvent& want : zvtest::RequiredEvents()) {
      int best = 1000;
      const auto it = r.events.find(want.event);
      if (it != r.events.end())
        for (const auto& [misc, taps] : it->second)
          if (want.args.empty() || Has(want.args, misc)) best = std::min(best, taps);
      std::string args;
      for (const std::string& a : want.args) args += (args.empty() ? "" : "|") + a;
      EXPECT_LE(best, kMostTaps) << m.file << ": " << want.event << " " << args << " (" << want.what << ") "
                                 << (best == 1000 ? "is not reachable" : "needs " + std::to_string(best) + " taps");
    }

    std::set<std::string> opened;
    for (const auto& o : zvtest::ModesTheProgramOpens()) opened.insert(o.mode);
    for (int mode = 0; mode < InputEvents::getModeCount(); ++mode) {
      const std::string name = InputEvents::getModeName(mode);
      if (HasLabel(mode) || name == "default") {
        EXPECT_TRUE(r.modes.count(name) || opened.count(name)) << m.file << ": no button reaches mode " << name;
      }
      for (int b = 1; b <= InputEvents::MAX_LABEL; ++b) {
        const auto* l = InputEvents::getLabel(mode, b);
        if (!l || !l->label || l->label[0] == '\0') continue;
        std::ostringstream where;
        where << m.file << ": mode " << name << " button " << b << " \"" << l->label << "\"";
        EXPECT_GT(l->event, 0) << where.str() << " runs nothing";
        for (int id = l->event; id > 0; id = InputEvents::getEvent(id)->next) {
          EXPECT_EQ(EventFault(*InputEvents::getEvent(id)), "") << where.str();
        }
      }
    }
  }
}

// The walk itself catches what it must: a menu that hides a dialog behind a
// mode no button opens, a button bound to nothing, an argument the handler
// ignores, a mode selected that has no buttons.
TEST_F(ShippedMenus, TheWalkSeesHiddenModesDeadButtonsAndStrayArguments) {
  UseMenu("WALK.TXT",
          "#CLEAR\n"
          "mode=Menu\nlabel=Setup\nlocation=1\nevent=Mode Deep\n\n"
          "mode=Deep\nlabel=One\nlocation=1\nevent=Mode Deeper\n\n"
          "mode=Deeper\nlabel=Two\nlocation=1\nevent=Mode Deepest\n\n"
          "mode=Deepest\nlabel=Three\nlocation=1\nevent=Setup Pilot\n\n"
          "mode=Hidden\nlabel=Wind\nlocation=1\nevent=Setup Wind\n\n"
          "mode=Menu\nlabel=Dead\nlocation=2\n\n"
          "mode=Menu\nlabel=Stray\nlocation=3\nevent=Setup Sytem\n\n"
          "mode=Menu\nlabel=Empty\nlocation=4\nevent=Mode Nowhere\n\n");
  Read();
  Reached r = Walk();
  EXPECT_EQ(r.modes.count("Hidden"), 0u);
  EXPECT_EQ(r.events["Setup"].count("Wind"), 0u);
  EXPECT_EQ(r.events["Setup"]["Pilot"], 5);  // the corner and four buttons: one too many
  const int menu = Mode("Menu");
  EXPECT_EQ(InputEvents::getLabel(menu, 2)->event, 0);
  EXPECT_EQ(EventFault(*InputEvents::getEvent(InputEvents::getLabel(menu, 3)->event)),
            "Setup Sytem: an argument it ignores");
  EXPECT_EQ(EventFault(*InputEvents::getEvent(InputEvents::getLabel(menu, 4)->event)),
            "Mode Nowhere: a mode without buttons");
}

struct ScreenCase {
  int w, h;
};

// The words of a label wrapped as the button draws them (centred, words
// wrapped at spaces, line breaks kept).
std::vector<std::string> Wrapped(const Font& font, const std::string& text, int width) {
  std::vector<std::string> out;
  std::stringstream lines(text);
  std::string line;
  while (std::getline(lines, line, '\n')) {
    std::string current;
    std::stringstream words(line);
    std::string word;
    while (words >> word) {
      const std::string longer = current.empty() ? word : current + " " + word;
      if (!current.empty() && int(font.TextSize(longer.c_str()).cx) > width) {
        out.push_back(current);
        current = word;
      } else {
        current = longer;
      }
    }
    out.push_back(current);
  }
  return out;
}

class ShippedMenuLabels : public ShippedMenus {
protected:
  void SetUp() override {
    ShippedMenus::SetUp();
    zvtest::InitFonts();
    TextCache::Flush();
    InitCustomKeys();
    Reset_CustomMenu();
    RUN_MODE = RUN_SIM;
  }
  void TearDown() override {
    DeInitZVFonts();
    TextCache::Flush();
    RUN_MODE = RUN_FLY;
    ShippedMenus::TearDown();
  }
  zvtest::ScreenValuesKept kept;
};

// Each label, as the program expands and draws it, inside its button: no word
// cut at the edges, no line lost below.
TEST_F(ShippedMenuLabels, EveryLabelFitsItsButton) {
  const ScreenCase screens[] = {{600, 800}, {1072, 1448}, {800, 600}};
  for (const ScreenCase& s : screens) {
    DpiSize = 0;
    ReferenceDpi = 0;
    InitZVScreen(s.w, s.h, 0);
    InitZVFonts();
    const Font& font = MapWindowBoldFont;
    ASSERT_TRUE(font.IsDefined());
    const int lineHeight = int(font.GetHeight());
    for (const MenuFile& m : kMenuFiles) {
      ReadShipped(m);
      if (HasFatalFailure()) return;
      for (int mode = 0; mode < InputEvents::getModeCount(); ++mode) {
        for (int b = 1; b <= InputEvents::MAX_LABEL; ++b) {
          const auto* l = InputEvents::getLabel(mode, b);
          if (!l || !l->label || l->label[0] == '\0') continue;
          char expanded[100];
          ExpandMacros(l->label, expanded, sizeof expanded);
          if (expanded[0] == '\0' || expanded[0] == ' ') continue;  // hidden
          const std::string text = ZVGetText(expanded);
          const PixelRect cell = GetButtonPosition(unsigned(b), PixelRect{0, 0, s.w, s.h});
          const int room = cell.GetWidth() - 4;  // inside the frame
          const std::vector<std::string> lines = Wrapped(font, text, room);
          std::ostringstream where;
          where << m.file << " at " << s.w << "x" << s.h << ": mode " << InputEvents::getModeName(mode)
                << " button " << b << " \"" << text << "\"";
          for (const std::string& line : lines)
            EXPECT_LE(int(font.TextSize(line.c_str()).cx), room) << where.str() << ": \"" << line << "\" is cut";
          EXPECT_LE(int(lines.size()) * lineHeight, cell.GetHeight()) << where.str() << ": lines lost below";
        }
      }
    }
    DeInitZVFonts();
  }
}

}  // namespace
