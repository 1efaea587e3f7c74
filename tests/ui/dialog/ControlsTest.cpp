/*
 * Builds controls in code on a 240 by 320 form and checks their layout, focus order, clicks,
 * painting, property fields and timers. Key and touch events are passed straight to a control's
 * handlers, so no event loop is needed except in the modal test. Controls are made with a plain
 * new and handed to an owner; the tests delete only the forms. Where time matters a ManualClock is
 * installed, and time passes only when the test advances it. The callbacks count into file-level
 * variables, which have to be zeroed before use.
 */
#include <gtest/gtest.h>

#include <memory>

#include "DialogTestSupport.h"
#include "platform/Tuning.h"
#include "draw/Pens.h"
#include "lib/Clock.h"
#include "ui/DataField.h"
#include "ui/WndForm.h"
#include "ui/WndProperty.h"

namespace {

int clicks = 0;
void OnClick(WndButton*) { ++clicks; }

struct Controls : zvtest::DialogTest {
  std::unique_ptr<WndForm> form;
  void SetUp() override {
    DialogTest::SetUp();
    // The counter outlives a test, so it starts from zero here.
    clicks = 0;
    form = std::make_unique<WndForm>("frm", "", 0, 0, 240, 320);
  }
  void TearDown() override {
    // The reverse of SetUp: the form was built after the base fixture was ready, so it goes before
    // the base is taken down.
    form.reset();
    DialogTest::TearDown();
  }
  // Controls created with the form as owner end up as children of this area, so questions about
  // their focus order are put to it.
  WindowControl* Client() { return form->GetClientArea(); }
};

}  // namespace

TEST_F(Controls, LayoutCodesPlaceAChildAgainstThePreviousOne) {
  new WndFrame(form.get(), "a", 5, 10, 40, 22);
  struct Case {
    int x, y, w, h;
    // Left, top, right, bottom, with the last two exclusive.
    PixelRect want;
  } cases[] = {
      {5, -1, 40, 22, {5, 32, 45, 54}},        // directly below
      {-999, -999, 10, 10, {45, 32, 55, 42}},  // beside, same top
      {-998, -998, 10, 10, {58, 45, 68, 55}},  // 3 pixels right and below
      {2, -2, -1, -5, {2, 65, 239, 315}},      // two heights down; to the edges
      {-991, -991, 10, 10, {240, 316, 250, 326}},
  };
  // Each frame is placed against the one before, so the order of the cases counts. The frame "a"
  // ends at 45,32, so y -1 gives top 32. In the fourth case y -2 gives 45 + 2 * 10 = 65, and the
  // sizes -1 and -5 stop that far from the edges: 240 - 1 = 239 and 320 - 5 = 315. The last lands
  // one pixel past that corner, at 240,316, and is not clipped to the form.
  for (const Case& c : cases) {
    auto* f = new WndFrame(form.get(), "f", c.x, c.y, c.w, c.h);
    EXPECT_EQ(f->GetPositionRect(), c.want) << c.x << "," << c.y;
  }
  // The frame is the first child of its owner, so there is nothing to measure from and negative
  // codes fall back to 0.
  auto* first = new WndFrame(new WndFrame(form.get(), "empty", 0, 0, 50, 50), "first", -5, -7, 10, 10);
  EXPECT_EQ(first->GetPositionRect(), (PixelRect{0, 0, 10, 10})) << "codes without a previous control";
}

TEST_F(Controls, FocusSkipsFramesWithoutFocusableControlsAndReadOnlyOnes) {
  auto* plain = new WndFrame(form.get(), "plain", 0, 0, 100, 20);
  new WndFrame(plain, "inner", 0, 0, 10, 10);
  auto* holder = new WndFrame(form.get(), "holder", 0, 20, 100, 40);
  auto* prop = new WndProperty(holder, "prp", "P", 0, 0, 100, 30, 40);
  auto* ro = new WndButton(form.get(), "ro", "RO", 0, 60, 50, 20, OnClick);
  ro->SetReadOnly(true);
  auto* b = new WndButton(form.get(), "b", "B", 0, 80, 50, 20, OnClick);

  // The answer goes one level down only: the frame names its property, while the client area names
  // the frame.
  EXPECT_EQ(holder->GetCanFocus(), prop);
  EXPECT_EQ(Client()->GetCanFocus(), holder) << "the client area names the frame, not the control";
  EXPECT_EQ(plain->GetCanFocus(), nullptr);
  EXPECT_EQ(ro->GetCanFocus(), nullptr);

  // Going forward stops at the frame that holds the property; going backward, below, enters the
  // frame and returns the property itself.
  EXPECT_EQ(form->FocusNext(nullptr), holder);
  EXPECT_EQ(ActiveControl, holder);
  EXPECT_EQ(Client()->FocusNext(holder), b) << "the read-only button is skipped";
  EXPECT_EQ(Client()->FocusPrev(b), prop) << "the control inside the frame";
  EXPECT_EQ(Client()->FocusNext(b), nullptr) << "nothing after the last";
  // The step past the last control found nothing and left the focus where FocusPrev had put it.
  EXPECT_EQ(ActiveControl, prop);
  // Hiding the frame takes the property inside it out of the order too, which leaves b as the
  // first candidate.
  holder->Hide();
  EXPECT_EQ(Client()->GetCanFocus(), b);
}

TEST_F(Controls, ButtonClicksOnlyWhenReleasedOverIt) {
  auto* b = new WndButton(form.get(), "b", "B", 10, 10, 50, 20, OnClick);
  b->OnLButtonDown({5, 5});
  EXPECT_TRUE(b->IsDown());
  // Points are relative to the button, which is 50 wide, so x 60 is outside although the form has
  // a pixel there.
  b->OnLButtonUp({60, 5});
  EXPECT_FALSE(b->IsDown());
  EXPECT_EQ(clicks, 0) << "slid off before release";
  b->OnLButtonDown({5, 5});
  // The last pixel still inside a 50 by 20 button.
  b->OnLButtonUp({49, 19});
  EXPECT_EQ(clicks, 1);
}

TEST_F(Controls, ReturnOnAButtonClicksOnceOnReleaseAfterTheDebounce) {
  zv::ManualClock clock;
  zvtest::ClockInstalled installed(clock);
  debounceTimeout = 500;
  auto* b = new WndButton(form.get(), "b", "B", 10, 10, 50, 20, OnClick);
  // Moves past the 500 ms first, so that the Debounce() call below is itself accepted and starts a
  // new interval. The first release comes at the same instant and is refused.
  clock.AdvanceMS(1000);
  Debounce();  // a key was just accepted
  EXPECT_TRUE(b->OnKeyDown(dlgkey::Return));
  EXPECT_FALSE(b->OnKeyDown(dlgkey::Return)) << "held: repeats are not taken";
  EXPECT_TRUE(b->OnKeyUp(dlgkey::Return)) << "swallowed by the debounce";
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->IsDown()) << "a swallowed release does not leave the button held";
  // 600 ms is more than the 500 ms timeout, so this press and release go through.
  clock.AdvanceMS(600);
  EXPECT_TRUE(b->OnKeyDown(dlgkey::Space));
  EXPECT_TRUE(b->OnKeyUp(dlgkey::Space));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->OnKeyDown(30));
}

TEST_F(Controls, CaptionHelpAndColours) {
  auto* f = new WndFrame(form.get(), "f", 0, 0, 50, 50);
  f->SetCaption(nullptr);
  EXPECT_STREQ(f->GetCaption(), "");
  f->SetHelpText("help");
  EXPECT_STREQ(f->GetHelpText(), "help");
  // An empty help text is reported as null, and with no help callback either, OnHelp has nothing
  // to show and returns false.
  f->SetHelpText("");
  EXPECT_EQ(f->GetHelpText(), nullptr);
  EXPECT_FALSE(f->OnHelp());
  // The setter returns the former colour, here the white a new frame starts with, and the brush
  // follows at once.
  EXPECT_EQ(f->SetBackColor(ZVColor::Grey(10)).luminosity, 255);
  EXPECT_EQ(f->GetBackBrush().color.luminosity, 10);
  EXPECT_EQ(form->FindByName("f"), f);
  EXPECT_EQ(form->FindByName("F"), nullptr) << "names are case-sensitive";
  EXPECT_EQ(form->FindByName(nullptr), nullptr);
  const int before = WindowControl::InstCount;
  // The leading asterisk in the caption marks a control for advanced users. It sits inside f, so
  // the filter has to reach nested controls as well.
  new WndButton(f, "x", "*Expert", 0, 0, 10, 10, nullptr);
  EXPECT_EQ(WindowControl::InstCount, before + 1);
  form->FilterAdvanced(false);
  EXPECT_FALSE(form->FindByName("x")->IsVisible());
  form->FilterAdvanced(true);
  EXPECT_TRUE(form->FindByName("x")->IsVisible());
}

// The focused control of a dialog is framed in solid black on its own
// white, as a list's selected row, and in white on a dark form (the start
// screen): a grey fill would dither to a checkerboard under its black
// caption. A control that paints no selector (a list's row, painted by the
// list) shows no frame.
TEST_F(Controls, FocusedControlsAreFramedNotGreyed) {
  auto* button = new WndButton(form.get(), "b", "", 0, 0, 40, 30, nullptr);
  auto* frame = new WndFrame(form.get(), "f", 0, 40, 40, 30);
  // A plain frame does not take the focus by itself; without this the HasFocus check below would
  // fail.
  frame->SetCanFocus(true);
  auto* property = new WndProperty(form.get(), "p", "", 0, 80, 60, 30, 20);
  for (WindowControl* c : {static_cast<WindowControl*>(button), static_cast<WindowControl*>(frame),
                           static_cast<WindowControl*>(property)}) {
    for (const uint8_t back : {255, 0}) {
      c->SetBackColor(ZVColor::Grey(back));
      // The frame is the opposite of the background: 0 on 255, and 255 on 0.
      const uint8_t want = 255 - back;
      const int w = c->GetWidth(), h = c->GetHeight();
      // Filled with 7, which is neither black nor white, so a pixel the control leaves unpainted
      // is counted as grey.
      std::vector<uint8_t> px(size_t(w * h), 7);
      Canvas canvas(WritableImageBuffer{px.data(), unsigned(w), unsigned(w), unsigned(h)});
      ZVPaintSurface surface(canvas);
      c->SetFocus();
      ASSERT_TRUE(c->HasFocus()) << c->GetWndName();
      c->Paint(surface);
      const int t = SelectedRowFrame();
      int grey = 0, off_frame = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const uint8_t v = px[size_t(y * w + x)];
          if (v != 0 && v != 255) ++grey;
          // Looks at the outer band of t pixels on all four sides; inside it only the absence of
          // grey is checked.
          if ((x < t || y < t || x >= w - t || y >= h - t) && v != want) ++off_frame;
        }
      EXPECT_EQ(grey, 0) << c->GetWndName() << " on " << int(back);
      EXPECT_EQ(off_frame, 0) << c->GetWndName() << " on " << int(back);
      // Painted over the same buffer, so the background must also replace the old frame. The pixel
      // read is the leftmost of the middle row, which belonged to the frame.
      c->SetDontPaintSelector(true);
      c->Paint(surface);
      EXPECT_EQ(px[size_t(h / 2 * w)], back) << c->GetWndName() << ": no frame";
      c->SetDontPaintSelector(false);
    }
  }
}

TEST_F(Controls, FormTitleAndBorderShapeTheClientArea) {
  // The fixture frees only its own form, so this one is deleted at the end of the test.
  auto* titled = new WndForm("t", "", 0, 0, 100, 100);
  EXPECT_EQ(titled->GetClientRect(), (PixelRect{0, 0, 100, 100}));
  titled->SetBorderKind(30);
  EXPECT_EQ(titled->GetClientRect(), (PixelRect{1, 1, 99, 99}));
  titled->SetCaption("Title");
  // The title's height depends on its font, so only the order of the two edges is checked.
  EXPECT_GT(titled->GetClientRect().top, titled->GetTitleRect().bottom);
  titled->SetCaption("");
  EXPECT_EQ(titled->GetTitleRect().bottom, 0);
  EXPECT_EQ(titled->GetClientRect().top, 1) << "no title: one pixel with a top border";
  EXPECT_EQ(titled->GetClientArea()->GetPositionRect(), titled->GetClientRect());
  delete titled;
}

TEST_F(Controls, PropertyStyleFollowsItsField) {
  auto* p = new WndProperty(form.get(), "p", "Value", 0, 0, 200, 40, 60);
  p->SetDataField(new DataFieldBoolean("", "", false, "on", "off", nullptr));
  EXPECT_TRUE(p->IsDialogStyle());
  EXPECT_EQ(p->GetButtonSize(), 0) << "a choice list needs no arrows";
  EXPECT_STREQ(p->GetText(), "off");

  auto* s = new WndProperty(form.get(), "s", "Text", 0, 50, 200, 40, 60);
  s->SetDataField(new DataFieldString("", "", "abc", nullptr));
  EXPECT_FALSE(s->IsDialogStyle());
  EXPECT_EQ(s->GetButtonSize(), 16);
  s->SetReadOnly(true);
  EXPECT_EQ(s->GetButtonSize(), 0);
  s->SetReadOnly(false);
  EXPECT_EQ(s->GetButtonSize(), 16);

  auto* k = new WndProperty(form.get(), "k", "Keyed", 0, 100, 200, 40, 60);
  // The field is of the same kind as the one that gave s its arrows, so the change of style comes
  // from this flag.
  k->SetUseKeyboard(true);
  k->SetDataField(new DataFieldString("", "", "", nullptr));
  EXPECT_TRUE(k->IsDialogStyle()) << "the keyboard is a pop-up";
}

TEST_F(Controls, PropertyArrowsAreCentredOnTheEditBox) {
  // With width 0 the caption stands above the box, with 60 beside it, which moves the edit box the
  // arrows are centred on.
  for (int caption_width : {0, 60}) {
    SCOPED_TRACE(caption_width);
    auto* p = new WndProperty(form.get(), "p", "V", 0, 0, 200, 40, caption_width);
    p->SetDataField(new DataFieldString("", "", "x", nullptr));
    const PixelRect e = p->GetEditRect();
    for (const PixelRect& a : {p->GetHitRectUp(), p->GetHitRectDown()}) {
      EXPECT_GE(a.top, e.top);
      EXPECT_LE(a.bottom, e.bottom + 1);
      // Dividing by 2.0 keeps the half pixel of an odd sum; one pixel of difference is allowed for
      // rounding.
      EXPECT_NEAR((a.top + a.bottom) / 2.0, (e.top + e.bottom) / 2.0, 1.0);
    }
  }
}

TEST_F(Controls, PropertyArrowsAndKeysStepTheField) {
  auto* p = new WndProperty(form.get(), "p", "V", 0, 0, 200, 40, 60);
  auto* f = new DataFieldInteger("%d", "%d", 0, 10, 5, 1, nullptr);
  // Key presses in quick succession could otherwise step by more than one. Here the value goes 5,
  // 6, 5, 4.
  f->SetDisableSpeedUp(true);
  p->SetDataField(f);
  EXPECT_TRUE(p->OnKeyDown(dlgkey::Right));
  EXPECT_STREQ(p->GetText(), "6");
  EXPECT_TRUE(p->OnKeyDown(dlgkey::Left));
  EXPECT_TRUE(p->OnKeyDown(dlgkey::Left));
  EXPECT_STREQ(p->GetText(), "4");
  p->SetDataField(nullptr);
  // The key still counts as handled, and the text last shown stays.
  EXPECT_TRUE(p->OnKeyDown(dlgkey::Right)) << "without a field nothing happens";
  EXPECT_STREQ(p->GetText(), "4");
}

TEST(KeyTimerTest, LongPressAfterTwoSecondsAndForgottenOnRelease) {
  zv::ManualClock clock;
  zvtest::ClockInstalled installed(clock);
  EXPECT_FALSE(KeyTimer(true, 28));
  // The first call started the timing. 1500 ms is too short, and 600 more make 2100, past the two
  // seconds.
  clock.AdvanceMS(1500);
  EXPECT_FALSE(KeyTimer(true, 28));
  clock.AdvanceMS(600);
  EXPECT_TRUE(KeyTimer(true, 28));
  // The long press was already reported while the key was held, so its release does not report it
  // again.
  EXPECT_FALSE(KeyTimer(false, 28));
  // A short press, released, then a new press: timing starts again.
  EXPECT_FALSE(KeyTimer(true, 28));
  clock.AdvanceMS(100);
  EXPECT_FALSE(KeyTimer(false, 28));
  clock.AdvanceMS(2500);
  EXPECT_FALSE(KeyTimer(true, 28)) << "the key was let go in between";
  // Exactly 2000 ms is enough, and a release can report the long press if no repeat did so before.
  clock.AdvanceMS(2000);
  EXPECT_TRUE(KeyTimer(false, 28)) << "held for two seconds, then released";
}

namespace {
int ticks = 0;
void OnTick(WndForm* form) {
  // The third tick sets the result, which is what lets the modal loop return; no other event in
  // the test would end it.
  if (++ticks == 3) form->SetModalResult(mrOK);
}
}  // namespace

TEST_F(Controls, TheFormsTimerRunsDuringTheModalLoopAndStopsWithTheForm) {
  ticks = 0;
  new WndButton(form.get(), "b", "B", 0, 0, 50, 20, OnClick);
  form->SetTimerNotify(OnTick);
  form->Schedule(5000);
  form->Schedule(5);  // a second schedule replaces the first
  EXPECT_EQ(form->ShowModal(), mrOK);
  // Exactly three: no tick is delivered after the result is set.
  EXPECT_EQ(ticks, 3);
}

namespace {
int helps = 0;
int specials = 0;
void OnPropertyHelp(WindowControl*) { ++helps; }
// The field calls this for other kinds of access too, so only the special one adds to the count.
void CountSpecial(DataField*, DataField::DataAccessKind_t kind) { specials += kind == DataField::daSpecial; }
}  // namespace

TEST_F(Controls, PropertyHelpOnTouchWhenReadOnlyAndOnALongReturn) {
  zv::ManualClock clock;
  zvtest::ClockInstalled installed(clock);
  // SetUp clears only the click counter, so these two are zeroed here.
  helps = specials = 0;
  auto* ro = new WndProperty(form.get(), "ro", "RO", 0, 0, 200, 40, 60);
  ro->SetDataField(new DataFieldBoolean("", "", false, "on", "off", nullptr));
  ro->SetReadOnly(true);
  // The property reports the touch as handled even when it has no help to open.
  EXPECT_TRUE(ro->OnLButtonDown({100, 20}));
  EXPECT_EQ(helps, 0) << "neither help text nor callback: nothing";
  ro->SetOnHelpCallback(OnPropertyHelp);
  ro->OnLButtonDown({100, 20});
  EXPECT_EQ(helps, 1);

  auto* s = new WndProperty(form.get(), "s", "S", 0, 50, 200, 40, 60);
  s->SetDataField(new DataFieldString("", "", "abc", CountSpecial));
  s->SetOnHelpCallback(OnPropertyHelp);
  // A Return going down only starts the timing; whether it means the special action or help is
  // settled by how long it is held.
  EXPECT_FALSE(s->OnKeyDown(dlgkey::Return));
  clock.AdvanceMS(300);
  EXPECT_FALSE(s->OnKeyUp(dlgkey::Return));
  EXPECT_EQ(specials, 1) << "a short Return is the field's special action";
  EXPECT_EQ(helps, 1);
  s->OnKeyDown(dlgkey::Return);
  clock.AdvanceMS(2100);
  EXPECT_TRUE(s->OnKeyDown(dlgkey::Return)) << "held for two seconds: help";
  EXPECT_EQ(helps, 2);
  s->OnKeyUp(dlgkey::Return);
  EXPECT_EQ(helps, 2) << "the release after a long press opens no second help";
}
