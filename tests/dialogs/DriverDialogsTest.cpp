// The two instrument dialogs on the emulated screen, opened through the
// slot's Config as the custom keys open them: the C-Probe's live values and
// buttons, the BlueFlyVario's pages and the settings each change writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "devices/DriverTestSupport.h"
#include "lib/Clock.h"
#include "platform/font/FontSet.h"
#include "platform/text/TextTestSupport.h"
#include "dialogs/DialogScript.h"
#include "ui/dialog/DialogTestSupport.h"
#include "ui/dialog/ReferenceImage.h"
#include "ui/dlgTools.h"

namespace {

using drivertest::ScriptedPort;

// The settings a BlueFlyVario reports: hardware version, codes and values
// (the first value stands before the codes).
std::string BlueFlyReport(int hardware) {
  // The nth value after the leading 0 belongs to the nth code: BQH gets 21325, BFL 20, BOL 5 and
  // so on to BOF with 10. Inserting a code without its value, or the reverse, shifts every later
  // pair and changes what the tests below read.
  return "BFV " + std::to_string(hardware) +
         "\r\nBST BQH BFL BOL BFS BOS BFK BFQ BFI BSQ BSI BVL BRM BAC BAD BTH BOM BOF\r\n"
         "SET 0 21325 20 5 40 10 100 1000 100 500 100 1000 50 1 0 800 1 10\r\n";
}

// Tests queue their steps first and then call the slot's Config, which runs the modal loop that
// works the steps off. A test therefore has to queue a click that closes the dialog, or Config
// does not return.
class DriverDialogs : public zvtest::ScriptedDialogTest {
protected:
  // The drivers must be registered before Install can find one by name, and each slot starts from
  // its initial state so that nothing carries over from an earlier test.
  void SetUp() override {
    ScriptedDialogTest::SetUp();
    ASSERT_TRUE(RegisterAllDevices());
    for (int i = 0; i < NUMDEV; ++i) DeviceList[i].InitStruct(i);
    GPS_INFO = NMEA_INFO{};
    CheckSum = true;
  }
  // Close runs before InitStruct, while the slot still holds its driver's functions and its port.
  // The slot is null in a test that installed no driver.
  void TearDown() override {
    if (slot != nullptr && slot->Close) slot->Close(slot);
    for (int i = 0; i < NUMDEV; ++i) DeviceList[i].InitStruct(i);
    ScriptedDialogTest::TearDown();
  }

  // Slot A with the driver, opened as the slot set-up opens it.
  void Install(const char* driver) {
    // The port is attached before the driver goes in. An unknown name installs nothing and is
    // caught by the name check, which ends only this helper and not the calling test. The final
    // Take throws away what Open wrote, so later checks see just the dialog's own output.
    slot = &DeviceList[0];
    slot->Com = &port;
    slot->Disabled = false;
    for (int r = 0; r < DeviceRegisterCount; ++r)
      if (devNameCompare(*DeviceRegister[r], driver)) devInstall(slot, *DeviceRegister[r]);
    ASSERT_STREQ(slot->Name, driver);
    if (slot->Open) slot->Open(slot);
    port.Take();
  }

  // The fixture owns the port and the slot only points to it, so the slot has to be closed before
  // the fixture goes away.
  ScriptedPort port{0, "scripted"};
  PDeviceDescriptor_t slot = nullptr;
};

// A pilot sees the probe's values black in white, dash-framed boxes and
// Close framed in solid black as the focused button.
TEST_F(DriverDialogs, CProbeShowsItsValuesAndSendsItsCommands) {
  OpenScreen(240, 320);
  Install("C-Probe");
  // The probe answers the firmware request.
  port.peer = [](const std::string& w) {
    // Any other command gets an empty reply. The digits 0103 come out in the caption as version
    // 1.03.
    return w == "$PCPILOT,C,GETFW\r\n" ? std::string("$PCPROBE,FW,0103\r\n") : std::string();
  };
  // The fields are hexadecimal: D7 is 215 and shows as 21.50 degrees, 226 is 550 for 55.00 %, 200
  // is 512 for 51.20 Pa, and 62F34 is 405300, which is 400 times 1013.25 hPa.
  port.Send("$PCPROBE,T,0,0,0,3E8,0,0,3E8,D7,226,50,200,62F34,\r\n");

  Then([this] {
    EXPECT_EQ(port.Take(), "$PCPILOT,C,GETFW\r\n");
    // The firmware answer has to be delivered before the timer runs, because the caption is
    // checked right after that one refresh.
    port.Deliver();
    Form()->Timer::Invoke();  // the dialog's second
    EXPECT_STREQ(Form()->GetCaption(), "C-Probe - Version: 1.03");
    EXPECT_STREQ(Property("prpHeading")->GetText(), "180.00\xC2\xB0");
    EXPECT_STREQ(Property("prpTemp")->GetText(), "21.50 \xC2\xB0"
                                                 "C");
    EXPECT_STREQ(Property("prpRh")->GetText(), "55.00 %");
    EXPECT_STREQ(Property("prpDeltaPress")->GetText(), "51.20 Pa");
    EXPECT_STREQ(Property("prpAbsPress")->GetText(), "1013.25 hPa");
    ExpectScreen("cprobe_683.png");
  });
  Click("cmdZeroDeltaPress");
  // The check is a step of its own because a click only queues its mouse events. They are handled
  // before the next step runs, so the command has been written by then.
  Then([this] { EXPECT_EQ(port.Take(), "$PCPILOT,C,CALZERO\r\n"); });
  Click("cmdSetCalGyro");
  Then([this] { EXPECT_EQ(port.Take(), "$PCPILOT,C,CALGYRO\r\n"); });
  // The compass calibration runs while its message box is open.
  Click("cmdSetCompassCal");
  Then([this] {
    // Both commands are there already because the fixture answers message boxes itself: the box
    // closes without a user, and the calibration is switched on and off within the one click.
    EXPECT_EQ(port.Take(), "$PCPILOT,C,COMPCALON\r\n$PCPILOT,C,COMPCALOFF\r\n");
    ASSERT_EQ(zvtest::ShownBoxes().size(), 1u);
    EXPECT_EQ(zvtest::ShownBoxes()[0].caption, "C-Probe");
    // While the probe reports a calibration, the button only stops it.
    port.Send("$PCPROBE,COMPASSCALIBRATION\r\n");
  });
  Click("cmdSetCompassCal");
  Then([this] {
    EXPECT_EQ(port.Take(), "$PCPILOT,C,COMPCALOFF\r\n");
    // The count is still the one box from the first press, so stopping a running calibration asks
    // nothing.
    EXPECT_EQ(zvtest::ShownBoxes().size(), 1u);
  });
  Click("cmdClose");
  EXPECT_TRUE(slot->Config(slot));
  EXPECT_TRUE(main->dialogs.empty());
}

class BlueFlyDialog : public DriverDialogs {
protected:
  // Call this before Config, which refuses to open the dialog until the settings have arrived.
  void Report(int hardware) {
    Install("BlueFlyVario");
    port.Send(BlueFlyReport(hardware));
  }
  // The name must exist in the front form, since the control found is used directly. The pages
  // themselves are windows named "1", "2" and "3".
  bool Shown(const char* name) { return Form()->FindByName(name)->IsVisible(); }
};

// A pilot sees each setting's caption above its white box and Next framed
// in solid black as the focused button.
TEST_F(BlueFlyDialog, PagesTurnWithNextAndPrev) {
  OpenScreen(240, 320);
  Report(7);
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), "BlueFlyVario 1/3");
    EXPECT_TRUE(Shown("1"));
    EXPECT_FALSE(Shown("2"));
    EXPECT_FALSE(Shown("3"));
    EXPECT_TRUE(Shown("cmdNext"));
    EXPECT_FALSE(Shown("cmdPrev"));
    // The shown values follow from the report: 21325 plus an offset of 80000 is 101325 Pa, 20
    // hundredths are 0.20 m/s, BFS 40 is shown negated as -0.40, and BFK 100 is in thousandths.
    EXPECT_STREQ(Property("BQH")->GetText(), "101325 Pa");
    EXPECT_STREQ(Property("BFL")->GetText(), "0.20 m/s");
    EXPECT_STREQ(Property("BFS")->GetText(), "-0.40 m/s");
    EXPECT_STREQ(Property("BFK")->GetText(), "0.10");
    ExpectScreen("bluefly_689_page1.png");
  });
  Click("cmdNext");
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), "BlueFlyVario 2/3");
    EXPECT_FALSE(Shown("1"));
    EXPECT_TRUE(Shown("2"));
    EXPECT_TRUE(Shown("cmdNext"));
    EXPECT_TRUE(Shown("cmdPrev"));
    EXPECT_STREQ(Property("BFQ")->GetText(), "1000 Hz");
  });
  Click("cmdNext");
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), "BlueFlyVario 3/3");
    EXPECT_TRUE(Shown("3"));
    EXPECT_FALSE(Shown("cmdNext"));
    EXPECT_TRUE(Shown("cmdPrev"));
    EXPECT_STREQ(Property("BOM")->GetText(), "ZVXEX1");
    // The reported 10 counts steps of 20 ms, hence 200 ms.
    EXPECT_STREQ(Property("BOF")->GetText(), "200 ms");
    EXPECT_STREQ(Property("BTH")->GetText(), "800");
    ExpectScreen("bluefly_689_page3.png");
  });
  Click("cmdPrev");
  Then([this] {
    EXPECT_STREQ(Form()->GetCaption(), "BlueFlyVario 2/3");
    EXPECT_TRUE(Shown("2"));
    EXPECT_FALSE(Shown("3"));
    // Nothing has emptied the port since Install, so this covers opening the dialog and filling
    // its fields as well as turning the pages.
    EXPECT_EQ(port.Take(), "") << "turning pages writes nothing";
  });
  Click("cmdClose");
  EXPECT_TRUE(slot->Config(slot));
}

TEST_F(BlueFlyDialog, EachChangedSettingIsWrittenInTheVariosUnits) {
  OpenScreen(240, 320);
  Report(7);
  struct Change {
    const char* code;
    double shown;
    const char* sent;
  } changes[] = {
      {"BFL", 0.35, "$BFL 35*"},     // 0.35 / 0.01 is 34.99...: rounded
      {"BOL", 0.29, "$BOL 29*"},
      {"BQH", 101300, "$BQH 21300*"},  // less the offset
      {"BOF", 300, "$BOF 15*"},        // in steps of 20 ms
      {"BFQ", 1200, "$BFQ 1200*"},
  };
  for (const Change& c : changes) {
    // Each step keeps its own copy of the row, because it runs only later, inside Config, when
    // this loop has long ended.
    Then([this, c] {
      SCOPED_TRACE(c.code);
      // Setting the field writes to the port at once, without closing the dialog, and works for
      // fields on pages not in view, such as BFQ on the second.
      Property(c.code)->GetDataField()->SetAsFloat(c.shown);
      EXPECT_EQ(port.Take(), c.sent);
      // The stored value must match the sent digits. Skipping five characters drops "$BFL ", and a
      // length six shorter than the whole also drops the star: "$BFL 35*" has eight characters,
      // which leaves "35".
      EXPECT_EQ(BlueFlyParameters(slot).GetParameter(c.code).Value(), std::string(c.sent + 5, std::strlen(c.sent) - 6));
    });
  }
  Then([this] {
    Property("BAC")->GetDataField()->SetAsBoolean(false);
    EXPECT_EQ(port.Take(), "$BAC 0*");
    Property("BOM")->GetDataField()->SetAsInteger(3);
    EXPECT_EQ(port.Take(), "$BOM 3*");
  });
  Click("cmdClose");
  EXPECT_TRUE(slot->Config(slot));
}

TEST_F(BlueFlyDialog, HardwareVersionSixHasNoQnhOutputFormatOrInterval) {
  OpenScreen(240, 320);
  Report(6);
  Then([this] {
    Property("BQH")->GetDataField()->SetAsFloat(101300);
    Property("BOF")->GetDataField()->SetAsFloat(300);
    Property("BOM")->GetDataField()->SetAsInteger(3);
    // One Take after three changes proves that none of them was written. The BFL change that
    // follows shows the connection itself still works.
    EXPECT_EQ(port.Take(), "");
    Property("BFL")->GetDataField()->SetAsFloat(0.35);
    EXPECT_EQ(port.Take(), "$BFL 35*");
  });
  Click("cmdClose");
  EXPECT_TRUE(slot->Config(slot));
}

TEST_F(BlueFlyDialog, OpensOnlyOnceTheVarioReportedItsSettings) {
  OpenScreen(240, 320);
  Install("BlueFlyVario");
  // No steps are queued, because Config returns false before any modal loop starts.
  EXPECT_FALSE(slot->Config(slot));
  EXPECT_TRUE(main->dialogs.empty());
}

// Both orientations, on the reference screen and at 2.5 times its size:
// every control lies within its form, the pages side by side with the
// buttons, no button over another.
TEST_F(DriverDialogs, FormsFitTheirScreens) {
  struct Screen {
    unsigned id, w, h;
    // The scale is in 1024ths: 2560 is 2.5, which turns 240 by 320 into 600 by 800.
    int scale;
  } screens[] = {{683, 240, 320, 1024}, {683, 320, 240, 1024}, {683, 600, 800, 2560}, {688, 320, 240, 1024},
                 {689, 240, 320, 1024}, {688, 800, 600, 2560}, {689, 600, 800, 2560}};
  const CallBackTableEntry_t none[] = {EndCallBackEntry()};
  for (const Screen& s : screens) {
    SCOPED_TRACE(testing::Message() << s.id << " at " << s.w << "x" << s.h);
    // The scale has to be set before the form is loaded, and DLGSCALE below must use the same one.
    ScreenScale::screen_scale_int = s.scale;
    OpenScreen(s.w, s.h);
    std::unique_ptr<WndForm> form(dlgLoadFromXML(none, s.id));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(zvtest::ShownBoxes().empty());
    WindowControl* client = form->GetClientArea();
    const PixelRect area{0, 0, client->GetWidth(), client->GetHeight()};
    EXPECT_LE(form->GetPositionRect().right, int(s.w));
    EXPECT_LE(form->GetPositionRect().bottom, int(s.h));
    std::vector<PixelRect> buttons;
    for (WindowControl* c : client->Clients()) {
      SCOPED_TRACE(c->GetWndName());
      const PixelRect r = c->GetPositionRect();
      EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= area.right && r.bottom <= area.bottom);
      if (dynamic_cast<WndButton*>(c) != nullptr) {
        EXPECT_GE(c->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
        // Each button is compared with those before it, so every pair is tested once.
        for (const PixelRect& b : buttons)
          EXPECT_TRUE(r.bottom <= b.top || b.bottom <= r.top || r.right <= b.left || b.right <= r.left);
        buttons.push_back(r);
      }
      for (WindowControl* p : c->Clients()) {
        // Positions are relative to the parent, so a child is measured against its own page and
        // not against the form.
        const PixelRect pr = p->GetPositionRect();
        EXPECT_TRUE(pr.left >= 0 && pr.top >= 0 && pr.right <= c->GetWidth() && pr.bottom <= c->GetHeight())
            << p->GetWndName();
      }
    }
    // The form goes first, while the main window it was opened on still exists, and the dialogs
    // forget that window before it is destroyed.
    form.reset();
    SetFormsMainWindow(nullptr);
    main.reset();
  }
  // The scale is shared by the whole program, so later tests need the plain 1024 back.
  ScreenScale::screen_scale_int = 1024;
}

}  // namespace
