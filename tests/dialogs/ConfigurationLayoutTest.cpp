// The system configuration's two forms: their layout in both orientations,
// the captions and help of every field, and page turning.
#include "dialogs/ConfigurationDialogSupport.h"

using namespace configdialog;

// ---- forms

TEST_F(ConfigDialog, BothFormsHoldEveryControlInsideItsFrameInBothSizes) {
  struct ScreenCase {
    unsigned w, h;
  } screens[] = {{240, 320}, {600, 800}};
  const std::vector<PageControls> pages = SystemPages();
  for (unsigned id : {668u, 669u}) {
    for (const ScreenCase& s : screens) {
      SCOPED_TRACE(testing::Message() << id << " at " << s.w << "x" << s.h);
      const bool landscape = id == 669;
      main.reset();
      SetUpScreen(landscape ? s.h : s.w, landscape ? s.w : s.h);
      std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, id));
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(zvtest::ShownBoxes().empty());
      EXPECT_STREQ(form->GetWndName(), "frmConfiguration");
      WindowControl* client = form->GetClientArea();
      const PixelRect area{0, 0, client->GetWidth(), client->GetHeight()};
      std::vector<PixelRect> outside;
      for (const char* name : {"cmdNext", "cmdPrev", "cmdClose", "cmdCopy", "cmdPaste"}) {
        SCOPED_TRACE(name);
        auto* b = dynamic_cast<WndButton*>(form->FindByName(name));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(Within(InForm(b, client), area));
        EXPECT_GE(b->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
        for (const PixelRect& other : outside) EXPECT_TRUE(Apart(other, InForm(b, client)));
        outside.push_back(InForm(b, client));
      }
      ASSERT_EQ(pages.size(), 22u);
      for (const PageControls& page : pages) {
        SCOPED_TRACE(page.frame);
        WindowControl* frame = form->FindByName(page.frame);
        ASSERT_NE(frame, nullptr);
        const PixelRect fr = InForm(frame, client);
        EXPECT_TRUE(Within(fr, area));
        for (const PixelRect& b : outside) EXPECT_TRUE(Apart(b, fr)) << "a button over the page";
        std::vector<PixelRect> rows;
        for (const char* entry : page.controls) {
          SCOPED_TRACE(entry + 1);
          WindowControl* c = form->FindByName(entry + 1);
          ASSERT_NE(c, nullptr);
          EXPECT_EQ(c->GetParent(), frame);
          EXPECT_TRUE(KindMatches(entry[0], c));
          if (entry[0] == 'C') {
            EXPECT_GE(c->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
          }
          const PixelRect r = InForm(c, client);
          EXPECT_TRUE(Within(r, fr));
          for (const PixelRect& other : rows) EXPECT_TRUE(Apart(other, r));
          rows.push_back(r);
        }
        EXPECT_EQ(frame->Clients().size(), page.controls.size()) << "no control the tables do not name";
      }
      form.reset();
      SetFormsMainWindow(nullptr);
    }
  }
}

TEST_F(ConfigDialog, TheFormsDifferWhereTheOrientationsDo) {
  struct Difference {
    const char* control;
    const char* portrait;
    const char* landscape;
    std::function<std::string(WndProperty*)> what;
  };
  auto caption = [](WndProperty* p) { return std::string(p->GetCaption()); };
  auto help = [](WndProperty* p) { return std::string(p->GetHelpText() ? p->GetHelpText() : ""); };
  auto max = [](WndProperty* p) {
    p->GetDataField()->SetAsFloat(1e6);
    return std::to_string(std::lround(p->GetDataField()->GetAsFloat()));
  };
  auto keyboard = [](WndProperty* p) { return std::string(p->GetUseKeyboard() ? "keyboard" : "none"); };
  const Difference differences[] = {
      {"prpAutoForceFinalGlide", MsgToken(108), MsgToken(107), caption},
      {"prpSafetyMacCready", "10", "100", max},
      {"prpUTCOffset", "_@H1177_", "_@H177_", help},
      {"prpLocalTime", MsgToken(402), MsgToken(401), caption},
      {"prpAppInverseInfoBox", MsgToken(362), MsgToken(361), caption},
      {"prpGPSAltitudeOffset", "none", "keyboard", keyboard},
  };
  Open();
  for (unsigned id : {668u, 669u}) {
    std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, id));
    ASSERT_NE(form, nullptr);
    for (const Difference& d : differences) {
      auto* p = dynamic_cast<WndProperty*>(form->FindByName(d.control));
      ASSERT_NE(p, nullptr) << d.control;
      EXPECT_EQ(d.what(p), id == 668 ? d.portrait : d.landscape) << d.control << " in " << id;
    }
  }
}

// The token numbers a shipped language file defines: "_@M<n> ..." lines of
// the messages, "@<n>" headers of the help texts.
std::set<unsigned> ShippedTokens(const char* file, const char* prefix) {
  std::set<unsigned> numbers;
  std::ifstream in(std::string(ZV_TEST_DATA_DIR) + "/../../data/system/_Language/" + file);
  const size_t n = std::strlen(prefix);
  for (std::string line; std::getline(in, line);) {
    if (line.compare(0, n, prefix) == 0 && line.size() > n && std::isdigit(static_cast<unsigned char>(line[n])))
      numbers.insert(static_cast<unsigned>(std::stoul(line.substr(n))));
  }
  return numbers;
}

// The number of a token text "_@<kind><n>_", or -1 for any other text.
long TokenNumber(const char* text, char kind) {
  unsigned n = 0;
  int used = 0;
  if (text == nullptr || std::sscanf(text, "_@%*1[MH]%u_%n", &n, &used) != 1 || text[2] != kind ||
      text[used] != '\0' || used == 0)
    return -1;
  return n;
}

void EveryProperty(WindowControl* w, std::vector<WndProperty*>& out) {
  if (auto* p = dynamic_cast<WndProperty*>(w)) out.push_back(p);
  for (WindowControl* client : w->Clients()) EveryProperty(client, out);
}

// A field the pilot cannot read the help of, or whose caption is a token the
// language lacks, shows him a blank or an error text where he needs the
// meaning of a setting. The plain fields take caption, help and choices from
// their key rows; the forms must carry the same.
TEST_F(ConfigDialog, EveryFieldHasACaptionAndHelpTheLanguageFilesHold) {
  const std::set<unsigned> messages = ShippedTokens("ENG_MSG.TXT", "_@M");
  const std::set<unsigned> helps = ShippedTokens("ENG_HELP.TXT", "@");
  ASSERT_GT(messages.size(), 100u);
  ASSERT_GT(helps.size(), 100u);
  Open();
  std::unique_ptr<WndForm> portrait(dlgLoadFromXML(nullptr, 668));
  std::unique_ptr<WndForm> landscape(dlgLoadFromXML(nullptr, 669));
  ASSERT_NE(portrait, nullptr);
  ASSERT_NE(landscape, nullptr);

  size_t count = 0;
  const ProfileKey* keys = ProfileKeyTable(&count);
  size_t fields = 0;
  for (const ProfileKey& key : std::span(keys, count)) {
    const ProfileField& field = key.field;
    if (field.widget == ProfileWidget::None) continue;
    SCOPED_TRACE(key.name);
    ++fields;
    const long caption = TokenNumber(field.caption, 'M');
    EXPECT_TRUE(caption >= 0 && messages.count(caption)) << field.caption;
    const long help = TokenNumber(field.help, 'H');
    EXPECT_TRUE(help >= 0 && helps.count(help)) << field.help;
    if (field.widget == ProfileWidget::Choice) {
      ASSERT_NE(field.choices, nullptr);
      std::stringstream choices(field.choices);
      int positions = 0;
      for (std::string choice; std::getline(choices, choice, '|'); ++positions) {
        if (choice.compare(0, 2, "_@") == 0) {
          const long n = TokenNumber(choice.c_str(), 'M');
          EXPECT_TRUE(n >= 0 && messages.count(n)) << choice;
        }
      }
      EXPECT_GE(positions, 2);
    }
    for (WndForm* form : {portrait.get(), landscape.get()}) {
      auto* p = dynamic_cast<WndProperty*>(form->FindByName(field.name));
      ASSERT_NE(p, nullptr) << field.name;
      EXPECT_STREQ(p->GetHelpText(), field.help);
    }
    auto* p = dynamic_cast<WndProperty*>(portrait->FindByName(field.name));
    EXPECT_STREQ(p->GetCaption(), MsgToken(static_cast<unsigned>(caption)));
  }
  EXPECT_GT(fields, 30u);

  for (WndForm* form : {portrait.get(), landscape.get()}) {
    std::vector<WndProperty*> properties;
    EveryProperty(form, properties);
    EXPECT_GT(properties.size(), 100u);
    for (WndProperty* p : properties) {
      SCOPED_TRACE(p->GetWndName());
      EXPECT_NE(p->GetCaption(), nullptr);
      EXPECT_STRNE(p->GetCaption(), "");
      const std::string name = p->GetWndName();
      // The info boxes explain their mode and value on their own; the local
      // time is a read-only display.
      if (name.starts_with("prpInfoBox") || name == "prpLocalTime") continue;
      const long help = TokenNumber(p->GetHelpText(), 'H');
      EXPECT_TRUE(help >= 0 && helps.count(help)) << (p->GetHelpText() ? p->GetHelpText() : "no help");
    }
  }
}

// ---- pages

TEST_F(ConfigDialog, PagesTurnWithTheKeysAndLeaveTheEngineeringPageOutUnlessItIsOn) {
  Open();
  EngineeringMenu = false;
  GoTo("frmSite");
  Keys({54});
  Then([this] {
    EXPECT_EQ(ShownPage(), "frmSpecials2") << "the engineering page is left out";
    EXPECT_TRUE(Form()->FindByName("cmdPrev")->HasFocus());
  });
  Keys({55});
  Then([this] {
    EXPECT_EQ(ShownPage(), "frmSite");
    EXPECT_TRUE(Form()->FindByName("cmdNext")->HasFocus());
    EXPECT_STREQ(Form()->GetCaption(), MsgToken(10));
  });
  Keys({55, 55});
  Then([this] { EXPECT_EQ(ShownPage(), "frmDisplay"); });
  Run();

  // The page is remembered; with the engineering menu on it is in the cycle.
  EngineeringMenu = true;
  Then([this] { EXPECT_EQ(ShownPage(), "frmDisplay"); });
  GoTo("frmSite");
  Keys({54});
  Then([this] {
    EXPECT_EQ(ShownPage(), "frmEngineering1");
    EXPECT_STREQ(Form()->GetCaption(), "24 Engineering Menu") << "a caption that is no token";
  });
  Run();

  // A remembered engineering page opens on page 0 once the menu is off.
  EngineeringMenu = false;
  Then([this] { EXPECT_EQ(ShownPage(), "frmSite"); });
  Run();
}

TEST_F(ConfigDialog, CopyAndPasteBelongToTheInfoBoxPagesOnly) {
  Open();
  GoTo("frmSite");
  Then([this] {
    auto* next = dynamic_cast<WndButton*>(Form()->FindByName("cmdNext"));
    for (const char* frame : kPageFrames) {
      if (!Shown(frame)) continue;  // the engineering page is off
      const bool infobox = std::strncmp(frame, "frmInfoBox", 10) == 0;
      EXPECT_EQ(Shown("cmdCopy"), infobox) << frame;
      EXPECT_EQ(Shown("cmdPaste"), infobox) << frame;
      next->GetOnClickNotify()(next);
    }
  });
  Run();
}

TEST_F(ConfigDialog, APageWithoutFramesToTurnToStaysPut) {
  // The pilot's form holds one frame: the page stays 0, its frame shown.
  Open();
  Keys({55});
  Then([this] {
    EXPECT_TRUE(Shown("frmPilot"));
    EXPECT_STREQ(Form()->GetCaption(), MsgToken(1785));
    EXPECT_FALSE(Shown("cmdCopy"));
  });
  Keys({54, 54});
  Then([this] { EXPECT_TRUE(Shown("frmPilot")); });
  Run(1);
  for (short mode : {2, 3}) {
    Then([this] { EXPECT_NE(Form(), nullptr); });
    Run(mode);
  }
  EXPECT_TRUE(zvtest::ShownBoxes().empty());
}

// A pilot sees every caption black on white beside its white box and the
// page button Previous framed in solid black as the focused control.
TEST_F(ConfigDialog, ReferenceImagesOfTheAirspaceUnitsAndCruiseInfoBoxPages) {
  Open();
  ASSERT_TRUE(MapWindowBoldFont.IsDefined()) << "the build's font files";
  GoTo("frmAirspace");
  Then([this] { ExpectScreen("config_668_page1.png"); });
  GoTo("frmUnits");
  // The pilot sees the factory units by their own names: kilometres per hour, kilometres, m/s, meters.
  Then([this] { ExpectScreen("config_668_page6.png"); });
  GoTo("frmInfoBoxCruise");
  Then([this] { ExpectScreen("config_668_page13.png"); });
  Run();
}

