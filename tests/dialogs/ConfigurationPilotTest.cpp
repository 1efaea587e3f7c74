// The pilot, aircraft and device forms' layout in both sizes, and the
// pilot configuration: its texts, keyboards, port, password, access code,
// start options and tracking.
#include "dialogs/ConfigurationPagesSupport.h"

using namespace configpages;

// ---- forms

TEST_F(ConfigPages, TheSixFormsHoldTheirControlsInsideTheirFramesInBothSizes) {
  // The position of each name matters: the overlap check below refers to entries 3 to 6 by index,
  // so a control inserted before them would shift the pairs that are let off.
  const std::vector<const char*> slot = {"prpComDevice1", "prpComPort1",   "prpExtSound1",  "prpComSpeed1",
                                         "prpComBit1",    "prpComIpAddr1", "prpComIpPort1", "prpStatus"};
  for (const FormCase& c : SmallForms()) {
    for (auto [w, h] : {std::pair<unsigned, unsigned>{240, 320}, {600, 800}}) {
      // Odd ids are the landscape forms, so width and height are swapped for them: a form with id
      // 671 in the 240 by 320 case is laid out on a screen 320 wide and 240 high.
      const bool landscape = c.id % 2 == 1;
      SCOPED_TRACE(testing::Message() << c.id << " at " << w << "x" << h);
      // The main window of the round before goes first, so that each form is loaded against a
      // screen of its own size and not one left from another round.
      main.reset();
      SetUpScreen(landscape ? h : w, landscape ? w : h);
      std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, c.id));
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(zvtest::ShownBoxes().empty());
      WindowControl* client = form->GetClientArea();
      const PixelRect area{0, 0, client->GetWidth(), client->GetHeight()};
      std::vector<const char*> buttons = {"cmdClose"};
      // Forms from id 674 on carry the slot buttons as well. They join the same list, so they get
      // the same size and overlap checks as Close.
      if (c.id >= 674) buttons.insert(buttons.end(), {"cmdA", "cmdB", "cmdC", "cmdD", "cmdE", "cmdF", "cmdTerminal", "cmdBth"});
      std::vector<PixelRect> outside;
      for (const char* name : buttons) {
        SCOPED_TRACE(name);
        auto* b = dynamic_cast<WndButton*>(form->FindByName(name));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(Within(InForm(b, client), area));
        EXPECT_GE(b->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
        // Each button is compared with those placed before it and then added to the list, so every
        // pair is checked once and a button is not compared with itself.
        for (const PixelRect& o : outside) EXPECT_TRUE(Apart(o, InForm(b, client)));
        outside.push_back(InForm(b, client));
      }
      WindowControl* frame = form->FindByName(c.frame);
      ASSERT_NE(frame, nullptr);
      const PixelRect fr = InForm(frame, client);
      EXPECT_TRUE(Within(fr, area));
      for (const PixelRect& b : outside) EXPECT_TRUE(Apart(b, fr)) << "a button over the page";
      std::vector<PixelRect> rows;
      for (const char* name : c.controls) {
        SCOPED_TRACE(name);
        WindowControl* control = form->FindByName(name);
        ASSERT_NE(control, nullptr);
        // The parent has to be the frame itself, not a control nested deeper. Together with the
        // count after this loop, that ties the frame's direct children to the table in both
        // directions.
        EXPECT_EQ(control->GetParent(), frame);
        const PixelRect r = InForm(control, client);
        EXPECT_TRUE(Within(r, fr));
        for (const PixelRect& o : rows) EXPECT_TRUE(Apart(o, r));
        rows.push_back(r);
      }
      // A control added to a form but not to its table fails here; otherwise its position would go
      // unchecked.
      EXPECT_EQ(frame->Clients().size(), c.controls.size()) << "no control the tables do not name";
      if (c.id >= 674) {
        WindowControl* name = form->FindByName("frmCommName");
        const PixelRect nr = InForm(name, client);
        // Network address and port take the rows of speed and character
        // size: they are never shown together.
        for (size_t i = 0; i < slot.size(); ++i) {
          WindowControl* control = form->FindByName(slot[i]);
          ASSERT_NE(control, nullptr) << slot[i];
          EXPECT_EQ(control->GetParent(), name);
          EXPECT_TRUE(Within(InForm(control, client), nr)) << slot[i];
          for (size_t j = 0; j < i; ++j) {
            // Entry 5, prpComIpAddr1, may lie over entry 3, prpComSpeed1, and entry 6,
            // prpComIpPort1, over entry 4, prpComBit1. Any other overlap fails, such as the
            // address over the character size (5 and 4).
            const bool pair = (i == 5 && j == 3) || (i == 6 && j == 4);
            if (!pair) {
              EXPECT_TRUE(Apart(InForm(control, client), InForm(form->FindByName(slot[j]), client)))
                  << slot[i] << " over " << slot[j];
            }
          }
        }
        EXPECT_EQ(name->Clients().size(), slot.size());
      }
      // The form is destroyed while its main window still exists; only then is the pointer to that
      // window taken back, and the next round replaces the window.
      form.reset();
      SetFormsMainWindow(nullptr);
    }
  }
  // The one difference of the orientations.
  main.reset();
  SetUpScreen(240, 320);
  // Form 670 takes its caption from token 246 and form 671 from token 126. Only the caption is
  // read here, so both are loaded on the same upright screen.
  for (auto [id, token] : {std::pair<unsigned, unsigned>{670, 246}, {671, 126}}) {
    std::unique_ptr<WndForm> form(dlgLoadFromXML(nullptr, id));
    auto* p = dynamic_cast<WndProperty*>(form->FindByName("prpBallastSecsToEmpty"));
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->GetCaption(), MsgToken(token)) << id;
  }
}

// A pilot sees every caption black on white beside its white box and the
// focused button (Close, the slot button A) framed in solid black.
TEST_F(ConfigPages, ReferenceImagesOfThePilotAircraftAndDeviceSlotA) {
  SetUpScreen(240, 320);
  std::snprintf(PilotName_Config, sizeof PilotName_Config, "JO BLOGGS");
  std::snprintf(AircraftType_Config, sizeof AircraftType_Config, "ASK 21");
  // The port stands in the list of ports and in slot 0 under the same name, so the picture shows a
  // slot whose port can be found whatever the machine has.
  COMMPort.emplace_back("/dev/ttyS0");
  std::snprintf(dwDeviceName[0], sizeof dwDeviceName[0], "Generic");
  std::snprintf(szPort[0], sizeof szPort[0], "/dev/ttyS0");
  // A step queued with Then runs while the dialog is open, so it has to be queued before the Run
  // that opens it. The same order holds for each picture below.
  Then([this] { ExpectScreen("config_pilot.png"); });
  Run(1);
  // The polar picker shows the stored polar, also when the polars folder lacks it.
  Then([this] { ExpectScreen("config_aircraft.png"); });
  Run(2);
  Then([this] { ExpectScreen("config_device_a.png"); });
  Run(3);
}

// ---- pilot

TEST_F(ConfigPages, PilotTextsComeBackInUpperCaseAndTheirCaptionsFollow) {
  struct Case {
    const char* button;
    const char* typed;
    const char* setting;
    const char* expected;
  };
  // The setting column points at the live buffers, so reading it after a run gives the stored
  // text. The long name has 43 characters, of which the first 39 are kept. Only the pilot name is
  // expected in capitals: the server and user stay as typed.
  const Case cases[] = {
      {"cmdPilotName", "jo bloggs", PilotName_Config, "JO BLOGGS"},
      {"cmdPilotName", "0123456789012345678901234567890123456789xyz", PilotName_Config,
       "012345678901234567890123456789012345678"},
      {"cmdLiveTrackersrv", "www.livetrack24.com", LiveTrackersrv_Config, "www.livetrack24.com"},
      {"cmdLiveTrackerusr", "pilot7", LiveTrackerusr_Config, "pilot7"},
  };
  SetUpScreen(240, 320);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The fixture's keyboard answers with this text when the button opens it, so it is set before
    // the click is queued.
    typed = {c.typed};
    Click(c.button);
    // The caption is read while the dialog is still open, after the click has been handled; the
    // setting itself is checked once the dialog has closed.
    Then([this, c] {
      if (std::strcmp(c.button, "cmdPilotName") == 0) {
        EXPECT_EQ(std::string(Form()->FindByName(c.button)->GetCaption()), std::string(MsgToken(524)) + ": " + c.expected);
      }
    });
    Run(1);
    EXPECT_STREQ(c.setting, c.expected);
  }
  // An empty name shows the empty token.
  typed = {""};
  Click("cmdPilotName");
  Then([this] { EXPECT_EQ(std::string(Form()->FindByName("cmdPilotName")->GetCaption()), std::string(MsgToken(524)) + ": " + MsgToken(7)); });
  Run(1);
}

// The cases build on each other, as a refused entry leaves the number of the case before. 70000 is
// above 65535 and 0 is no port, so 8080 stays; ABC reads as 0 and is stored; 65535 is the highest
// port taken, and -5 leaves it in place.
TEST_F(ConfigPages, ThePortTakesOnlyPortsAndANonNumberAsZero) {
  struct Case {
    const char* typed;
    int expected;
  } cases[] = {{"8080", 8080}, {"70000", 8080}, {"0", 8080}, {"ABC", 0}, {"65535", 65535}, {"-5", 65535}};
  SetUpScreen(240, 320);
  LiveTrackerport_Config = 8080;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Taken before the run, because the pad has to open on the number stored then, not on the one
    // the entry leaves behind.
    const int before = LiveTrackerport_Config;
    typed = {c.typed};
    Click("cmdLiveTrackerport");
    Run(1);
    EXPECT_EQ(LiveTrackerport_Config, c.expected);
    EXPECT_EQ(opened_on.back(), std::to_string(before)) << "the pad opens on the number";
  }
}

TEST_F(ConfigPages, ThePasswordOpensEmptyAndGoesToTheStoreNotTheProfile) {
  SetUpScreen(240, 320);
  // A password is already stored, so an entry field that opened on the stored text would show
  // "old" here instead of nothing.
  std::snprintf(LiveTrackerpwd_Config, sizeof LiveTrackerpwd_Config, "old");
  typed = {"Secret9"};
  Click("cmdLiveTrackerpwd");
  Run(1);
  ASSERT_EQ(opened_on.size(), 1u);
  EXPECT_EQ(opened_on[0], "") << "the stored password is never shown";
  EXPECT_STREQ(LiveTrackerpwd_Config, "Secret9");
  typed = {""};
  Click("cmdLiveTrackerpwd");
  Run(1);
  EXPECT_STREQ(LiveTrackerpwd_Config, "Secret9") << "an empty entry keeps it";

  const std::string file = user.path() + "/pilot.prf";
  ASSERT_TRUE(ZVPilotSave(file.c_str()));
  // The whole file is searched, so the password would be found under any key. It has to come from
  // the password store instead, which is asked with the profile's path.
  EXPECT_EQ(zvtest::ReadWholeFile(file).find("Secret9"), std::string::npos);
  char stored[100] = "";
  ASSERT_TRUE(PasswordStoreGet(file.c_str(), stored, sizeof stored));
  EXPECT_STREQ(stored, "Secret9");
  // Clearing the setting makes the load do the work: without this the last check would pass on the
  // value left from typing.
  LiveTrackerpwd_Config[0] = '\0';
  ASSERT_TRUE(ZVProfileLoad(file.c_str()));
  EXPECT_STREQ(LiveTrackerpwd_Config, "Secret9");
}

TEST_F(ConfigPages, TheAccessCodeSwitchesTheMaintenanceModeOnAndClosesTheDialog) {
  SetUpScreen(240, 320);
  std::snprintf(PilotName_Config, sizeof PilotName_Config, "JO");
  typed = {"taven"};
  Click("cmdPilotName");
  SystemConfiguration(1);  // closed by the code, not by the close button
  EXPECT_TRUE(main->dialogs.empty());
  // No step is left over, so the click was handled before the dialog closed.
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(SysOpMode);
  // The code was typed into the name field but is not stored as a name.
  EXPECT_STREQ(PilotName_Config, "JO");

  // Now a typed text is a command: an unknown one changes nothing and the
  // dialog stays open.
  typed = {"TAVEN"};
  Click("cmdPilotName");
  // If the unknown command closed the dialog as the code did, no form would be open at this step.
  Then([this] { EXPECT_NE(Form(), nullptr); });
  Run(1);
  EXPECT_STREQ(PilotName_Config, "JO");
}

TEST_F(ConfigPages, OnlyAChangedStartOptionOrIntervalAsksForARestart) {
  SetUpScreen(240, 320);
  // Both settings start away from zero, so a field that stored an empty reading while being built
  // would change them and the untouched run would show it.
  LiveTrackerStart_config = 1;
  LiveTrackerInterval = 5;
  Run(1);
  EXPECT_EQ(LiveTrackerStart_config, 1) << "the field's creation does not store its empty reading";
  EXPECT_TRUE(zvtest::ShownBoxes().empty());

  Then([this] { FieldOf("prpLiveTrackerStart_config")->SetAsInteger(0); });
  Run(1);
  EXPECT_EQ(LiveTrackerStart_config, 0);
  ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
  EXPECT_EQ(zvtest::ShownBoxes()[0].text, MsgToken(561));

  Then([this] { FieldOf("prpLiveTrackerInterval")->SetAsFloat(30); });
  Run(1);
  EXPECT_EQ(LiveTrackerInterval, 30);
  // The boxes are not cleared between the runs, so the message for the interval going from 5 to 30
  // is the second one counted.
  EXPECT_EQ(zvtest::ShownBoxes().size(), 2u);
}

// Tracking switched on where it needs the service's secret, which no store
// here holds: the pilot is told at once, not only the log at the next start.
TEST_F(ConfigPages, SwitchingTrackingOnWithoutTheServiceSecretTellsThePilot) {
  // The message is due when the interval is above 0 and the server is LiveTrackerWebHost, or when
  // the radar is on, whatever the server and interval.
  struct Case {
    const char* server;
    double interval;
    bool radar, told;
  } cases[] = {
      {LiveTrackerWebHost, 30, false, true},
      {"tracker.example.org", 30, false, false},  // another server needs no secret
      {"tracker.example.org", 0, true, true},     // the friends radar does
      {LiveTrackerWebHost, 0, false, false},      // still off
  };
  SetUpScreen(240, 320);
  // With an empty text the search below could match a box without words, so the token must exist
  // first.
  ASSERT_STRNE(MsgToken(2361), "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    // Closing stored the values of the case before, so both switches go back to off; otherwise the
    // next case would not be a switching on.
    LiveTrackerInterval = 0;
    LiveTrackerRadar_config = false;
    CopyTruncateString(LiveTrackersrv_Config, c.server);
    zvtest::ShownBoxes().clear();
    Then([&] {
      FieldOf("prpLiveTrackerInterval")->SetAsFloat(c.interval);
      FieldOf("prpLiveTrackerRadar_config")->Set(c.radar);
    });
    Run(1);
    bool told = false;
    // A changed interval also brings the restart message, so the boxes are searched for this text
    // instead of being counted.
    for (const zvtest::ShownBox& b : zvtest::ShownBoxes()) told |= b.text == MsgToken(2361);
    EXPECT_EQ(told, c.told);
  }
}

TEST_F(ConfigPages, TheBuiltKeyboardTypesThePilotName) {
  // Without the fixture's keyboards the button opens the real one, and the letters have to arrive
  // through its keys.
  SetConfigKeyboards(nullptr, nullptr);
  PilotName_Config[0] = '\0';
  SetUpScreen(600, 800);
  Click("cmdPilotName");
  Then([this] {
    ASSERT_EQ(main->dialogs.size(), 2u) << "the keyboard is open";
    for (const char* key : {"prpJ", "prpO"}) {
      WindowControl* k = Form()->FindByName(key);
      ASSERT_NE(k, nullptr) << key;
      const RasterPoint p = Centre(k);
      // Press and release go through the event queue at the middle of the key, so the hit test and
      // the key's own handler take part, as with a finger.
      queue->Push(Event(Event::MOUSE_DOWN, p));
      queue->Push(Event(Event::MOUSE_UP, p));
    }
    // Escape is queued after both letters and closes the keyboard. The name checked after the run
    // shows that the text typed up to then is kept.
    queue->PushKeyPress(dlgkey::Escape);
  });
  Run(1);
  EXPECT_STREQ(PilotName_Config, "JO");
}
