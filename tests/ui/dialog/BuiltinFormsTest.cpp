/*
 * Loads form resources by number, and one form from an XML text, and checks the control tree that
 * results: names, bound callbacks, rectangles, fonts and one rendered picture. A main window of
 * the wanted size is set up first, then the form is loaded with a callback table that maps the
 * names used in the form to functions here. Controls are then looked up by name and cast to their
 * expected class. The form is freed before the main window is withdrawn, and the next size starts
 * afresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DialogTestSupport.h"
#include "ReferenceImage.h"
#include "platform/font/FontSet.h"
#include "ui/dlgTools.h"

namespace {

// Does nothing on purpose of a press, since no test presses a button. The tests compare its
// address with the button's click callback, which shows that the name in the form was found in the
// table.
void OnButton(WndButton*) {}
void OnSplashPaint(WindowControl* sender, ZVSurface& surface) {
  // A plain band where the splash picture goes, to see the frame in the image.
  PixelRect rc{10, 10, sender->GetWidth() - 10, 40};
  surface.FillRect(&rc, &ZV_WHITE_BRUSH);
}

// The callback names of the start-up dialog.
const CallBackTableEntry_t startup_table[] = {
    OnPaintCallbackEntry(OnSplashPaint),
    {"OnPILOTClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    {"OnDEVICEClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    {"OnAIRCRAFTClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    {"OnPROFILEClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    {"OnEXITClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    {"OnDUALPROFILEClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    {"OnFLYClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    {"OnSIMClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    {"OnCloseClicked", reinterpret_cast<CallBackPtr_t>(&OnButton)},
    EndCallBackEntry(),
};

// What one form must contain. The buttons are looked up by name, checked for place and height, and
// compared pairwise for overlap.
struct FormSpec {
  unsigned id;
  const char* name;
  std::vector<const char*> buttons;
  // Checked both ways: false demands that the form has no prpProfile at all.
  bool has_profile;
};

// The ids come in pairs, upright form first and landscape form second, with the same names and
// controls in both.
const FormSpec kForms[] = {
    {616, "frmFlySim", {"cmdFLY", "cmdDUALPROFILE", "cmdEXIT", "cmdSIM"}, false},
    {617, "frmFlySim", {"cmdFLY", "cmdDUALPROFILE", "cmdEXIT", "cmdSIM"}, false},
    {613, "frmDual", {"cmdAIRCRAFT", "cmdPROFILE", "cmdDEVICE", "cmdPILOT", "cmdCLOSE"}, false},
    {659, "frmDual", {"cmdAIRCRAFT", "cmdPROFILE", "cmdDEVICE", "cmdPILOT", "cmdCLOSE"}, false},
    {612, "frmStartup", {"cmdClose"}, true},
    {658, "frmStartup", {"cmdClose"}, true},
};

// A landscape form added to kForms must be listed here too, or it is loaded on an upright screen.
bool Landscape(unsigned id) { return id == 617 || id == 658 || id == 659; }

struct BuiltinForms : zvtest::DialogTest {
  void SetUp() override {
    DialogTest::SetUp();
    // Message boxes go to RecordBox, so a complaint while loading shows up in ShownBoxes, which
    // the tests expect to be empty.
    SetMessageBoxAnswerer(zvtest::RecordBox);
  }
};

// Touching edges count as inside, but an empty inner rectangle does not: {0,0,0,10} fails in any
// outer one, so a control collapsed to no width is caught.
bool Within(const PixelRect& inner, const PixelRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom && inner.right > inner.left && inner.bottom > inner.top;
}

}  // namespace

TEST_F(BuiltinForms, EachStartupFormHasItsControlsOnScreenInBothSizes) {
  struct ScreenCase {
    unsigned w, h;
    // In 1/1024 of the 240-pixel layout, by the shorter side: 600 / 240 = 2.5, and 2.5 * 1024 =
    // 2560.
    int scale;
  } screens[] = {{240, 320, 1024}, {600, 800, 2560}};
  for (const FormSpec& spec : kForms) {
    for (const ScreenCase& s : screens) {
      SCOPED_TRACE(testing::Message() << spec.id << " at " << s.w << "x" << s.h);
      // Turning the screen swaps the sides, so form 617 gets 800x600 from the 600x800 case. The
      // scale stays, as the shorter side is the same.
      const unsigned w = Landscape(spec.id) ? s.h : s.w, h = Landscape(spec.id) ? s.w : s.h;
      ScreenScale::screen_scale_int = s.scale;
      SingleWindow main;
      main.Create(Screen(w, h));
      SetFormsMainWindow(&main);
      std::unique_ptr<WndForm> form(dlgLoadFromXML(startup_table, spec.id));
      ASSERT_NE(form, nullptr);
      EXPECT_TRUE(zvtest::ShownBoxes().empty());
      EXPECT_STREQ(form->GetWndName(), spec.name);
      EXPECT_STREQ(form->GetCaption(), "") << "no title bar on the start-up screens";
      EXPECT_EQ(form->GetPositionRect(), (PixelRect{0, 0, int(w), int(h)}));
      EXPECT_EQ(form->GetBackColor().luminosity, 0) << "black background";
      // Starts at 0,0 because a control's position is relative to its owner, not to the screen.
      const PixelRect client{0, 0, form->GetClientArea()->GetWidth(), form->GetClientArea()->GetHeight()};

      auto* splash = dynamic_cast<WndOwnerDrawFrame*>(form->FindByName("frmSplash"));
      ASSERT_NE(splash, nullptr);
      for (const char* name : spec.buttons) {
        SCOPED_TRACE(name);
        auto* b = dynamic_cast<WndButton*>(form->FindByName(name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->GetOnClickNotify(), &OnButton);
        EXPECT_TRUE(Within(b->GetPositionRect(), client));
        EXPECT_GE(b->GetHeight(), DLGSCALE(26)) << "big enough for a finger";
      }
      // No two buttons overlap.
      for (size_t i = 0; i < spec.buttons.size(); ++i)
        for (size_t j = i + 1; j < spec.buttons.size(); ++j) {
          const PixelRect a = form->FindByName(spec.buttons[i])->GetPositionRect();
          const PixelRect b = form->FindByName(spec.buttons[j])->GetPositionRect();
          // Two rectangles are apart if one ends before the other starts in either direction.
          // Right and bottom are exclusive, so a button ending at 120 may have a neighbour
          // starting at 120.
          EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
              << spec.buttons[i] << " and " << spec.buttons[j];
        }
      auto* profile = dynamic_cast<WndProperty*>(form->FindByName("prpProfile"));
      EXPECT_EQ(profile != nullptr, spec.has_profile);
      if (profile != nullptr) {
        // The test attaches no field itself, so this one must have been made while the form was
        // loaded.
        EXPECT_NE(dynamic_cast<DataFieldFileReader*>(profile->GetDataField()), nullptr);
        EXPECT_TRUE(Within(profile->GetPositionRect(), client));
      }
      // The form goes while its main window still exists. The registered pointer is cleared next,
      // because main is local to this pass and the pointer would otherwise outlive it.
      form.reset();
      SetFormsMainWindow(nullptr);
    }
  }
}

namespace {

// The start screen's form on the smallest screen, as the program sets it up.
struct RenderedForm : zvtest::ProgramScreenTest {
  void SetUp() override {
    ProgramScreenTest::SetUp();
    SetUpScreen(240, 320);
  }
};

}  // namespace

// A pilot sees the start screen's buttons white on black, Simulator framed in
// solid white as the focused one (a black frame would vanish on the black).
TEST_F(RenderedForm, StartScreenMatchesItsReferenceImage) {
  // Without the fonts the picture would differ for a reason that has nothing to do with the form.
  ASSERT_TRUE(MapWindowBoldFont.IsDefined()) << "the build's font files";
  std::unique_ptr<WndForm> form(dlgLoadFromXML(startup_table, 616));
  ASSERT_NE(form, nullptr);
  EXPECT_STREQ(form->FindByName("cmdFLY")->GetCaption(), "Fly");
  form->Show();
  // The focus decides which button gets the frame, so it is set before the repaint. The comparison
  // takes the newest update, which therefore has to be the one drawn after this line.
  form->FindByName("cmdSIM")->SetFocus();
  main->Invalidate();
  main->Refresh();
  zvtest::ExpectReferenceImage(zvtest::NewestUpdate(dir.path()), "ui/dialog/frmFlySim_616.png");
  form.reset();
}

TEST_F(RenderedForm, FontsFollowTheElementThenTheForm) {
  // The frame asks for font 0 inside a form with font 2, so the button in it, which names no font,
  // reveals which of the two it takes.
  const char* xml = R"(<PMML><WndForm Name="f" Font="2">
      <WndFrame Name="frame" Font="0" X="0" Y="0" Width="100" Height="100">
        <WndButton Name="inner" X="0" Y="0" Width="10" Height="10"/>
      </WndFrame>
      <WndButton Name="plain" X="0" Y="-1" Width="10" Height="10"/>
      <WndButton Name="odd" Font="7" X="0" Y="-1" Width="10" Height="10"/>
    </WndForm></PMML>)";
  std::unique_ptr<WndForm> form(dlgLoadFromXMLText(startup_table, xml));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->GetTitleFont(), &MapWindowBoldFont);
  EXPECT_EQ(form->FindByName("frame")->GetFont(), &TitleWindowFont);
  EXPECT_EQ(form->FindByName("inner")->GetFont(), &MapWindowBoldFont) << "the form's font, not the frame's";
  EXPECT_EQ(form->FindByName("plain")->GetFont(), &MapWindowBoldFont);
  EXPECT_EQ(form->FindByName("odd")->GetFont(), &MapWindowBoldFont) << "an index past 4 is ignored";
}

namespace {

// A function apart from OnButton, so the address check also tells that bluetooth_table was the one
// used.
void OnBluetoothButton(WndButton*) {}
const CallBackTableEntry_t bluetooth_table[] = {
    {"OnClose", reinterpret_cast<CallBackPtr_t>(&OnBluetoothButton)},
    {"OnScan", reinterpret_cast<CallBackPtr_t>(&OnBluetoothButton)},
    {"OnPair", reinterpret_cast<CallBackPtr_t>(&OnBluetoothButton)},
    {"OnUnpair", reinterpret_cast<CallBackPtr_t>(&OnBluetoothButton)},
    EndCallBackEntry(),
};

}  // namespace

TEST_F(BuiltinForms, BluetoothFormsHaveTheirListAndButtonsInBothOrientations) {
  for (unsigned id : {684u, 685u}) {
    SCOPED_TRACE(id);
    const bool landscape = id == 685;
    const unsigned w = landscape ? 320 : 240, h = landscape ? 240 : 320;
    SingleWindow main;
    main.Create(Screen(w, h));
    SetFormsMainWindow(&main);
    std::unique_ptr<WndForm> form(dlgLoadFromXML(bluetooth_table, id));
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(zvtest::ShownBoxes().empty());
    EXPECT_STREQ(form->GetWndName(), "frmBluetooth");
    EXPECT_STREQ(form->GetCaption(), "Bluetooth");
    const PixelRect client{0, 0, form->GetClientArea()->GetWidth(), form->GetClientArea()->GetHeight()};
    // Collects the button rectangles, to be held against the list once that is found. The buttons
    // are not compared with one another.
    std::vector<PixelRect> taken;
    for (const char* name : {"cmdClose", "cmdScan", "cmdPair", "cmdUnpair"}) {
      SCOPED_TRACE(name);
      auto* b = dynamic_cast<WndButton*>(form->FindByName(name));
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->GetOnClickNotify(), &OnBluetoothButton);
      EXPECT_TRUE(Within(b->GetPositionRect(), client));
      taken.push_back(b->GetPositionRect());
    }
    auto* list = dynamic_cast<WndListFrame*>(form->FindByName("frmBthList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(Within(list->GetPositionRect(), client));
    for (const PixelRect& b : taken) {
      const PixelRect l = list->GetPositionRect();
      EXPECT_TRUE(b.right <= l.left || l.right <= b.left || b.bottom <= l.top || l.bottom <= b.top)
          << "a button over the list";
    }
    EXPECT_NE(dynamic_cast<WndOwnerDrawFrame*>(form->FindByName("frmBthListEntry")), nullptr);
    form.reset();
    SetFormsMainWindow(nullptr);
  }
}
