// The device configuration: the driver list, each slot's settings, and slots
// on real peers (a pseudo-terminal carrying a receiver's recording, a
// loopback listener).
#include "dialogs/ConfigurationPagesSupport.h"

using namespace configpages;

// ---- devices

TEST_F(ConfigPages, TheDriverListKeepsItsFirstThreeAndSortsTheRest) {
  SetUpScreen(240, 320);
  // Steps handed to Then are only queued; they run inside the dialog once Run opens it, so
  // everything the page reads has to be set before that call.
  Then([this] {
    auto* f = dynamic_cast<DataFieldEnum*>(FieldOf("prpComDevice1"));
    ASSERT_NE(f, nullptr);
    // The loop below uses one index for both the field and the driver register, so the two counts
    // must agree before it starts.
    ASSERT_EQ(f->Count(), unsigned(DeviceRegisterCount));
    std::vector<std::string> shown;
    for (unsigned i = 0; i < f->Count(); ++i) {
      f->Set(int(i));  // by registration position
      shown.emplace_back(f->GetAsString());
      // Sorting concerns the order in which the drivers are offered. The index given to Set still
      // means the registration position, so a stored index must not be taken for a place in the
      // shown list.
      EXPECT_STREQ(f->GetAsString(), devRegisterGetName(int(i)));
    }
    EXPECT_EQ(f->Find("DISABLED"), 0);
    EXPECT_EQ(f->Find("Internal"), 1);
    EXPECT_EQ(f->Find("Generic"), 2);
    // The loop leaves the last registered driver selected. Entry 0, found above to be DISABLED, is
    // set again so that closing does not store that driver for slot A.
    f->Set(0);
  });
  Run(3);
}

TEST_F(ConfigPages, SlotsShowTheirOwnSettingsAndAnUntouchedSlotStaysAsItWas) {
  // These are the ports known to the program. Slot B below names /dev/ttyUSB7, which is not among
  // them, and the page is still expected to show it.
  COMMPort.emplace_back("/dev/ttyS0");
  COMMPort.emplace_back("TCPClient");
  COMMPort.emplace_back("UDPServer");
  std::snprintf(dwDeviceName[1], sizeof dwDeviceName[1], "Generic");
  std::snprintf(szPort[1], sizeof szPort[1], "/dev/ttyUSB7");  // gone
  std::snprintf(dwDeviceName[2], sizeof dwDeviceName[2], "Generic");
  std::snprintf(szPort[2], sizeof szPort[2], "UDPServer");
  std::snprintf(dwDeviceName[3], sizeof dwDeviceName[3], "No Such Driver");
  std::snprintf(szPort[3], sizeof szPort[3], "/dev/ttyS0");
  std::snprintf(dwDeviceName[4], sizeof dwDeviceName[4], "Generic");
  std::snprintf(szPort[4], sizeof szPort[4], "TCPClient");
  std::snprintf(szIpAddress[4], sizeof szIpAddress[4], "10.0.0.1");
  // Slots are counted from 0, so 4 is slot E; the page is nevertheless expected to open on slot A.
  SelectedDevice = 4;
  RUN_MODE = RUN_FLY;
  SetUpScreen(240, 320);
  // What a slot should show after its button is pressed. A null port means that the port field is
  // hidden, and speed stands for both the speed and the bit field.
  struct Expect {
    const char* button;
    const char* driver;
    const char* port;
    bool speed, address, ipport;
  };
  const Expect expects[] = {
      {"cmdB", "Generic", "/dev/ttyUSB7", true, false, false},
      {"cmdC", "Generic", "UDPServer", false, false, true},
      {"cmdD", "DISABLED", nullptr, false, false, false},
      {"cmdE", "Generic", "TCPClient", false, true, true},
  };
  Then([this] {
    EXPECT_STREQ(Form()->FindByName("frmCommName")->GetCaption(), "Device A") << "always opens on slot A";
    EXPECT_FALSE(Shown("prpComPort1")) << "slot A is disabled";
    EXPECT_FALSE(Shown("cmdBth"));
  });
  // The loop only queues: for each slot a click, then a step that checks the result. The click
  // pushes mouse events that are handled before the checking step runs.
  for (const Expect& e : expects) {
    Click(e.button);
    Then([this, e] {
      SCOPED_TRACE(e.button);
      // The slot letter is the fourth character of the button's name: "cmdB"[3] is 'B', which
      // gives the caption "Device B".
      EXPECT_STREQ(Form()->FindByName("frmCommName")->GetCaption(), (std::string("Device ") + e.button[3]).c_str());
      EXPECT_STREQ(FieldOf("prpComDevice1")->GetAsString(), e.driver);
      EXPECT_EQ(Shown("prpComPort1"), e.port != nullptr);
      if (e.port != nullptr) {
        EXPECT_STREQ(FieldOf("prpComPort1")->GetAsString(), e.port);
      }
      // The kind of port decides which fields appear: a serial path needs speed and bits,
      // UDPServer only a port number, TCPClient an address and a port number.
      EXPECT_EQ(Shown("prpComSpeed1"), e.speed);
      EXPECT_EQ(Shown("prpComBit1"), e.speed);
      EXPECT_EQ(Shown("prpComIpAddr1"), e.address);
      EXPECT_EQ(Shown("prpComIpPort1"), e.ipport);
      if (e.address) {
        EXPECT_STREQ(FieldOf("prpComIpAddr1")->GetAsString(), "10.0.0.1");
      }
    });
  }
  Then([this] {
    EXPECT_FALSE(Led("cmdA"));
    EXPECT_TRUE(Led("cmdB"));
    EXPECT_FALSE(Led("cmdD")) << "an unknown driver is off";
  });
  Run(3);
  // All five slots have been shown by now, two of them with a port or driver that could not be
  // matched. Showing a slot must not count as a change or replace what is stored.
  EXPECT_FALSE(COMPORTCHANGED) << "nothing was changed";
  EXPECT_STREQ(szPort[1], "/dev/ttyUSB7");
  EXPECT_STREQ(dwDeviceName[3], "No Such Driver") << "kept while untouched";
  EXPECT_EQ(SelectedDevice, 4);
}

TEST_F(ConfigPages, DisabledHidesTheFieldsAtOnceAndIsStoredAtOnce) {
  COMMPort.emplace_back("/dev/ttyS0");
  std::snprintf(dwDeviceName[0], sizeof dwDeviceName[0], "Generic");
  std::snprintf(szPort[0], sizeof szPort[0], "/dev/ttyS0");
  SetUpScreen(240, 320);
  Then([this] {
    EXPECT_TRUE(Shown("prpComPort1"));
    EXPECT_TRUE(Led("cmdA"));
    // The choice takes effect within this step: the checks that follow it run before any further
    // event is handled and before the dialog closes.
    Choose("prpComDevice1", "DISABLED");
    EXPECT_STREQ(dwDeviceName[0], "DISABLED") << "stored before closing";
    for (const char* f : {"prpComPort1", "prpComSpeed1", "prpComBit1", "prpComIpAddr1", "prpComIpPort1",
                          "prpExtSound1", "prpStatus"})
      EXPECT_FALSE(Shown(f)) << f;
    EXPECT_FALSE(Led("cmdA"));
    Choose("prpComDevice1", "Generic");
    EXPECT_TRUE(Shown("prpComPort1"));
    EXPECT_TRUE(Led("cmdA"));
  });
  Run(3);
  EXPECT_STREQ(dwDeviceName[0], "Generic");
  // The driver went from Generic to DISABLED and back to Generic. The change is still reported
  // although the final name equals the first one.
  EXPECT_TRUE(COMPORTCHANGED);
}

TEST_F(ConfigPages, ExternalSoundAloneOrdersNoPortReset) {
  COMMPort.emplace_back("/dev/ttyS0");
  std::snprintf(dwDeviceName[0], sizeof dwDeviceName[0], "Generic");
  std::snprintf(szPort[0], sizeof szPort[0], "/dev/ttyS0");
  // In this same state the two tests with real peers see the port reset ordered, so its absence
  // below comes from the kind of setting changed.
  RUN_MODE = RUN_FLY;
  GlobalRunning = true;
  SetUpScreen(240, 320);
  Then([this] { FieldOf("prpExtSound1")->Set(true); });
  Run(3);
  EXPECT_TRUE(UseExtSound[0]);
  EXPECT_FALSE(COMPORTCHANGED);
  EXPECT_FALSE(ZVForceComPortReset);
}

TEST_F(ConfigPages, AChangedSlotIsWrittenBackWhenAnotherIsChosenAndTheFileHoldsIt) {
  COMMPort.emplace_back("/dev/ttyS0");
  COMMPort.emplace_back("TCPClient");
  SetUpScreen(240, 320);
  Then([this] {
    Choose("prpComDevice1", "Generic");
    Choose("prpComPort1", "TCPClient");
    // The text has 20 characters, and only the first 15, the length of a full dotted address, are
    // expected in the slot.
    FieldOf("prpComIpAddr1")->Set("192.168.001.100extra");
    // 70000 must be limited to 65535. Cut to 16 bits it would wrap to 4464, a valid-looking but
    // wrong port.
    FieldOf("prpComIpPort1")->SetAsInteger(70000);
  });
  // Choosing another slot is what writes slot A back. The fields are shared by all slots, so A's
  // values have to be stored before they are refilled for B.
  Click("cmdB");
  Then([this] {
    EXPECT_STREQ(szPort[0], "TCPClient") << "written when B was chosen";
    EXPECT_STREQ(szIpAddress[0], "192.168.001.100");
    EXPECT_EQ(dwIpPort[0], 65535u) << "no port beyond 65535";
    Choose("prpComDevice1", "Generic");
    // The field holds an index into the list of speeds, not a baud rate.
    FieldOf("prpComSpeed1")->SetAsInteger(7);
    FieldOf("prpComBit1")->SetAsInteger(1);
  });
  Run(3);
  EXPECT_EQ(dwSpeedIndex[1], 7u) << "written at closing";
  EXPECT_EQ(dwBitIndex[1], 1u);
  EXPECT_TRUE(COMPORTCHANGED);

  const std::string file = user.path() + "/d.dev";
  ASSERT_TRUE(ZVDeviceSave(file.c_str()));
  // Every slot is emptied in memory after saving, so the values checked further down can only come
  // from the file.
  for (int i = 0; i < NUMDEV; ++i) {
    WriteDeviceSettings(i, "DISABLED");
    szPort[i][0] = szIpAddress[i][0] = '\0';
    dwSpeedIndex[i] = dwBitIndex[i] = dwIpPort[i] = 0;
  }
  ASSERT_TRUE(ZVProfileLoad(file.c_str()));
  char name[DEVNAMESIZE + 1];
  ReadDeviceSettings(0, name);
  EXPECT_STREQ(name, "Generic");
  ReadDeviceSettings(1, name);
  EXPECT_STREQ(name, "Generic");
  EXPECT_STREQ(szPort[0], "TCPClient");
  EXPECT_STREQ(szIpAddress[0], "192.168.001.100");
  EXPECT_EQ(dwIpPort[0], 65535u);
  EXPECT_EQ(dwSpeedIndex[1], 7u);
  EXPECT_EQ(dwBitIndex[1], 1u);
}

TEST_F(ConfigPages, TheDeviceWideOptionsAndTheModelAreStored) {
  SetUpScreen(240, 320);
  GlobalModelType = Appearance.InfoBoxModel = 10000;
  Then([this] {
    Choose("prpAppInfoBoxModel", "LX MiniMap");
    FieldOf("prpPollingMode")->SetAsInteger(1);
    FieldOf("prpUseGeoidSeparation")->Set(!UseGeoidSeparation);
  });
  // The queued step has not run yet, so this is still the old value; the step inverts it during
  // Run.
  const bool geoid = UseGeoidSeparation;
  Run(3);
  EXPECT_EQ(GlobalModelType, 15000);
  EXPECT_EQ(Appearance.InfoBoxModel, 15000);
  EXPECT_TRUE(PollingMode);
  EXPECT_NE(UseGeoidSeparation, geoid);
  EXPECT_EQ(zvtest::ShownBoxes().size(), 1u) << "the model asks for a restart";
}

// A receiver's recording on one end of a pseudo-terminal reaches the fix
// once the dialog put the Generic driver on the other end.
TEST_F(ConfigPages, ASlotChosenInTheDialogCarriesAReceiversLinesAfterClosing) {
  ZV_REQUIRE_SHARED_DATA(log, "nmea/gpsd/haicom-305N.log");
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  // The slave side can be opened only after grantpt and unlockpt have both succeeded on the
  // master.
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  // ptsname returns a pointer to a static buffer, so the name is copied at once.
  const std::string slave = ptsname(master);
  std::snprintf(szPort[0], sizeof szPort[0], "%s", slave.c_str());  // not in the scanned list: appended
  RUN_MODE = RUN_FLY;
  GlobalRunning = true;
  SetUpScreen(240, 320);
  Then([this, slave] {
    EXPECT_FALSE(Shown("prpComPort1")) << "a disabled slot hides its port";
    Choose("prpComDevice1", "Generic");
    EXPECT_STREQ(FieldOf("prpComPort1")->GetAsString(), slave.c_str());
    FieldOf("prpComSpeed1")->SetAsInteger(3);  // 9600
  });
  // Only the refreshed list is known here; the pty is appended to it.
  Run(3);
  EXPECT_STREQ(dwDeviceName[0], "Generic");
  EXPECT_STREQ(szPort[0], slave.c_str());
  ASSERT_TRUE(ZVForceComPortReset) << "the port reset is ordered";
  // The test carries out the ordered reset itself: it clears the flag and restarts the ports,
  // which opens the slave side with the settings just stored.
  ZVForceComPortReset = false;
  RestartCommPorts();

  // The lines up to the first valid RMC; nmea-simple reads its position.
  std::ifstream in(log);
  std::string line, lines, rmc;
  // Line ends are removed for the tests on each line, blank lines and # comments are skipped, and
  // what remains is sent with the CR LF that NMEA sentences end in.
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines += line + "\r\n";
    // The status A marks a valid fix. Stopping here makes this the last sentence sent, so no later
    // position replaces the expected one.
    if (line.rfind("$GPRMC,", 0) == 0 && line.find(",A,") != std::string::npos) {
      rmc = line;
      break;
    }
  }
  ASSERT_FALSE(rmc.empty());
  double lat = -27.210866666666668, lon = 153.05232833333332;  // nmea-simple's reading, when it is absent
  const std::string modules = NmeaSimpleModules();
  std::string out;
  if (!modules.empty() &&
      RunCommand("NODE_PATH='" + modules + "' node -e \"const p=require('nmea-simple').parseNmeaSentence(process.argv[1]);"
                 "console.log(p.latitude.toFixed(9)+' '+p.longitude.toFixed(9))\" '" + rmc + "'", out) == 0) {
    std::istringstream(out) >> lat >> lon;
  }
  ASSERT_EQ(::write(master, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  bool reached = false;
  double got_lat = 0, got_lon = 0;
  // The lines are read on the program's side at its own pace, so the fix is polled: at most 400
  // times 50 ms, about 20 seconds, ending as soon as both coordinates match.
  for (int i = 0; i < 400 && !reached; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Latitude and longitude are copied under the lock so that they belong to the same state of
    // the fix.
    LockFlightData();
    got_lat = GPS_INFO.Latitude;
    got_lon = GPS_INFO.Longitude;
    UnlockFlightData();
    reached = std::fabs(got_lat - lat) < 1e-6 && std::fabs(got_lon - lon) < 1e-6;
  }
  EXPECT_TRUE(reached) << got_lat << " " << got_lon << " against " << lat << " " << lon;
  // The devices are closed before the master, so the slot does not see its peer vanish while it is
  // still in use.
  devCloseAll();
  ::close(master);
}

TEST_F(ConfigPages, ATcpClientSlotReachesALoopbackListener) {
  int port = 0;
  // The listener exists before the dialog opens, and its port number comes back through the
  // pointer for the step to enter.
  const int listener = zvtest::ListenOnLoopback(1, &port);
  ASSERT_GE(listener, 0);
  COMMPort.emplace_back("TCPClient");
  RUN_MODE = RUN_FLY;
  GlobalRunning = true;
  SetUpScreen(240, 320);
  Then([this, port] {
    Choose("prpComDevice1", "Generic");
    Choose("prpComPort1", "TCPClient");
    EXPECT_TRUE(Shown("prpComIpAddr1"));
    FieldOf("prpComIpAddr1")->Set("127.0.0.1");
    FieldOf("prpComIpPort1")->SetAsInteger(port);
  });
  Run(3);
  ASSERT_TRUE(ZVForceComPortReset);
  ZVForceComPortReset = false;
  RestartCommPorts();
  // A listening socket becomes readable when a connection is waiting, so poll gives the slot up to
  // 20 seconds to connect before accept takes it.
  pollfd p{listener, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 20000), 1) << "the slot connected";
  const int peer = ::accept(listener, nullptr, nullptr);
  EXPECT_GE(peer, 0);
  devCloseAll();
  if (peer >= 0) ::close(peer);
  ::close(listener);
}

TEST_F(ConfigPages, DriversAreMatchedAnewAtEachOpening) {
  std::snprintf(dwDeviceName[3], sizeof dwDeviceName[3], "Generic");
  SetUpScreen(240, 320);
  Click("cmdD");
  Then([this] { EXPECT_STREQ(FieldOf("prpComDevice1")->GetAsString(), "Generic"); });
  Run(3);
  // Another profile was loaded meanwhile.
  std::snprintf(dwDeviceName[3], sizeof dwDeviceName[3], "No Such Driver");
  // This second opening must look the stored name up again. A driver position remembered from the
  // first opening would still show Generic.
  Click("cmdD");
  Then([this] { EXPECT_STREQ(FieldOf("prpComDevice1")->GetAsString(), "DISABLED"); });
  Run(3);
  EXPECT_STREQ(dwDeviceName[3], "No Such Driver");
  EXPECT_FALSE(COMPORTCHANGED);
}

TEST_F(ConfigPages, TheSlotCaptionIsCutInWholeCharacters) {
  std::string text;
  // Each character takes two bytes in UTF-8, so the caption text is 52 bytes long. The expected
  // cut keeps 23 characters, 46 bytes, and then the slot letter; a cut at an odd byte would leave
  // half a character.
  for (int i = 0; i < 26; ++i) text += "\xC3\x84";  // 26 times A with diaeresis
  WriteFile("_Language/GER.LNG", "L=GER\n");
  WriteFile("_Language/GER_MSG.TXT", "_@M232 \"" + text + "\"\r\n");
  // Texts already loaded are dropped before the new language is read; the assertion below confirms
  // that the long text is in effect before the dialog uses it.
  ZVUnloadMessage();
  Reset_Single_DoInits(MDI_READLANGUAGEFILE);
  ZVReadLanguageFile("GER.LNG");
  ASSERT_EQ(std::string(MsgToken(232)), text);
  SetUpScreen(240, 320);
  std::string expected;
  for (int i = 0; i < 23; ++i) expected += "\xC3\x84";
  Click("cmdB");
  Then([this, expected] { EXPECT_EQ(std::string(Form()->FindByName("frmCommName")->GetCaption()), expected + "B"); });
  Run(3);
}

TEST_F(ConfigPages, TheTerminalOpensOnTheSlotAndKeepsWhatWasChanged) {
  std::snprintf(dwDeviceName[1], sizeof dwDeviceName[1], "Generic");
  std::snprintf(szPort[1], sizeof szPort[1], "/dev/ttyS0");
  SetUpScreen(240, 320);
  Click("cmdB");
  // This change is not yet stored by closing or by choosing another slot, so opening the terminal
  // has to write it back.
  Then([this] { Choose("prpComPort1", "UDPServer"); });
  Click("cmdTerminal");
  Then([this] {
    // The terminal lies on top of the configuration, so Form() now returns the terminal and the
    // button is searched there.
    ASSERT_EQ(main->dialogs.size(), 2u) << "the terminal is open";
    auto* close = dynamic_cast<WndButton*>(Form()->FindByName("cmdClose"));
    ASSERT_NE(close, nullptr);
    close->GetOnClickNotify()(close);
  });
  Then([this] {
    ASSERT_EQ(main->dialogs.size(), 1u);
    EXPECT_STREQ(FieldOf("prpComPort1")->GetAsString(), "UDPServer") << "refilled from the slot as written back";
  });
  Run(3);
  // Index 1 is slot B, the slot shown when the terminal was opened.
  EXPECT_EQ(SelectedDevice, 1);
  EXPECT_STREQ(szPort[1], "UDPServer");
}
