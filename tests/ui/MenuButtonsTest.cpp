// The menu buttons: their grid, the label macros and the press that must
// begin and end on one button.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "InputEventsTestSupport.h"
#include "ScreenSetupTestSupport.h"
#include "calc/task/Task.h"
#include "draw/LayersTestSupport.h"
#include "core/DerivedInfo.h"
#include "core/Language.h"
#include "core/NMEAInfo.h"
#include "draw/MapSpaceMode.h"
#include "platform/Kobo.h"
#include "platform/font/FontSet.h"
#include "platform/font/FreeType.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/Font.h"
#include "platform/screen/TextCache.h"
#include "platform/surface/ZVSurface.h"
#include "ui/ButtonLabel.h"
#include "ui/CustomKeys.h"
#include "ui/WindowControl.h"

namespace {

// Calculates button rectangles for given screen shapes, paints a MenuButton into a byte buffer and
// counts its pixel values, and runs label strings through ExpandMacros to compare text and greyed
// flag. The last test joins the parts: a menu read from text binds events to two buttons,
// SetLabelText decides whether they show and react, and mouse calls made straight on the
// MenuButton objects are judged by how many log lines they add. Much of the input is global state,
// such as run mode, flight data, task point and screen scale, so it has to be set before the call
// that depends on it.
struct GridCase {
  bool landscape;
  int scale;
  int w, h;
  unsigned button;
  PixelRect want;
};

TEST(MenuButtonGrid, ButtonsSpreadToTheScreenEdgesAtMostEightyByForty) {
  zvtest::ScreenValuesKept kept;
  const GridCase cases[] = {
      {false, 1024, 600, 800, 1, {1, 757, 81, 797}},   // portrait: button 1 bottom left
      {false, 1024, 600, 800, 9, {517, 631, 597, 671}},
      {false, 1024, 600, 800, 10, {1, 1, 81, 41}},
      {true, 1024, 800, 600, 1, {717, 1, 797, 41}},    // landscape: button 1 top right
      {true, 1024, 800, 600, 5, {1, 557, 81, 597}},
      {false, 2560, 600, 800, 16, {1, 349, 149, 449}},  // the cell limits a big scale
      {false, 2560, 600, 800, 4, {451, 697, 599, 797}},
  };
  // GetButtonPosition gets just the button and the screen rectangle, so orientation and scale
  // reach it through these globals and must be set before the call. At scale 1024 a button is 80
  // by 40. At 2560, 2.5 times as much, it would be 200 by 100, but the expected width is 148: the
  // cell cuts the width while the height keeps its full 100.
  for (const GridCase& c : cases) {
    ScreenLandscape = c.landscape;
    ScreenScale::screen_scale_int = c.scale;
    const PixelRect r = GetButtonPosition(c.button, PixelRect{0, 0, c.w, c.h});
    EXPECT_EQ(r.left, c.want.left) << c.button;
    EXPECT_EQ(r.top, c.want.top) << c.button;
    EXPECT_EQ(r.right, c.want.right) << c.button;
    EXPECT_EQ(r.bottom, c.want.bottom) << c.button;
  }
  // 0 and 17 are the nearest numbers outside the buttons 1 to 16. They must give a rectangle of no
  // width instead of a place on the screen.
  for (unsigned outside : {0u, 17u}) {
    const PixelRect r = GetButtonPosition(outside, PixelRect{0, 0, 600, 800});
    EXPECT_EQ(r.GetWidth(), 0) << outside;
  }
}

// A greyed label must still be read on e-paper: its text stays black, as an
// enabled one's, and its frame turns dashed.
TEST(MenuButtonLook, AGreyedLabelKeepsBlackTextInADashedFrame) {
  const zvtest::FontsLoaded fonts({&MapWaypointFont}, {}, 12);
  const unsigned w = 150, h = 100;
  for (const bool greyed : {false, true}) {
    // The fill value 77 is neither black (0) nor white (255), so a pixel that painting leaves
    // alone counts as neither below.
    std::vector<uint8_t> px(size_t(w) * h, 77);
    Canvas canvas(WritableImageBuffer{px.data(), w, w, h});
    ZVSurface surface;
    surface.Attach(&canvas);
    surface.SelectObject(MapWaypointFont);
    MenuButton b;
    b._Text = "Glider\nhere";
    b._EnableMenu = !greyed;
    b._TextColor = ZVColor::Grey(0);  // as SetLabelText gives both
    b.OnPaint(surface, PixelRect{0, 0, int(w), int(h)});
    int black = 0;
    // Three pixels are left out along each side so that the frame's black does not count as text.
    for (unsigned y = 3; y + 3 < h; ++y)
      for (unsigned x = 3; x + 3 < w; ++x) black += px[size_t(y) * w + x] == 0;
    EXPECT_GT(black, 30) << greyed;
    // The frame's top row: solid black when enabled, black and white dashes
    // when greyed.
    int frameBlack = 0, frameWhite = 0;
    for (unsigned x = 0; x < w; ++x) {
      frameBlack += px[x] == 0;
      frameWhite += px[x] == 255;
    }
    // With w = 150 the limit is 30, so at least 31 pixels of the row must be black and 31 white. A
    // solid line of either colour fails one of the two checks.
    if (greyed) {
      EXPECT_GT(frameBlack, int(w) / 5);
      EXPECT_GT(frameWhite, int(w) / 5);
    }
  }
}

// Puts the globals that the macros look at into a known state before each test: map mode, empty
// flight and GPS data, no active task point (-1), a single start point. The base SetUp runs first,
// so these values are the ones that stay.
class LabelMacros : public zvtest::InputEventsTest {
protected:
  void SetUp() override {
    InputEventsTest::SetUp();
    InitCustomKeys();
    MapSpaceMode = MSM_MAP;
    CALCULATED_INFO = DERIVED_INFO{};
    GPS_INFO = NMEA_INFO{};
    ActiveTaskPoint = -1;
    EnableMultipleStartPoints = false;
  }
  // CustomMenu3 is a global that outlives the test, so a value set by the custom menu test must
  // not reach the next one.
  void TearDown() override {
    CustomMenu3 = 0;
    InputEventsTest::TearDown();
  }
  // Returns the expanded text and passes on the greyed flag if the caller wants it. The size may
  // be made smaller than the local buffer but must not exceed its 100 bytes.
  std::string Expand(const char* in, bool* greyed = nullptr, size_t size = 100) {
    char out[100];
    const bool g = ExpandMacros(in, out, size);
    if (greyed) *greyed = g;
    return out;
  }
  // Copies the text into a std::string, so that EXPECT_EQ compares characters and not pointers.
  static std::string Tok(unsigned n) { return MsgToken(n); }
};

TEST_F(LabelMacros, AcceleratorsReplaceTheWholeLabel) {
  RUN_MODE = RUN_FLY;
  struct Case {
    const char* in;
    std::string want;
    bool greyed;
  };
  // A number that can be read but has no label gives INVALID with the number on a second line; one
  // that cannot be read gives INVALID alone. Neither is greyed. The texts for AC37 and AC40 depend
  // on the sonar setting and the wifi state, so they are worked out when the table is built.
  const Case cases[] = {
      {"$(AC03)", Tok(2023), true},
      {"$(AC11)", "", false},                          // simulator only
      {"x $(AC12) y", "x $(AC12) y", false},           // left as written
      {"$(AC16)", Tok(2306) + "\n", true},             // no radio
      {"$(AC37)", Tok(SonarWarning ? 2243 : 2242), false},
      {"$(AC40)", IsKoboWifiOn() ? "Wifi\nOff" : "Wifi\nOn", false},
      {"$(AC41)", "INVALID\n41", false},
      {"$(AC45)", "INVALID\n45", false},
      {"$(AC99)", "INVALID\n99", false},
      // A damaged accelerator: no digits to read, nothing read past the end.
      {"$(AC", "INVALID", false},
      {"$(AC4", "INVALID", false},
      {"$(ACx1)", "INVALID", false},
      {"$(AC-1)", "INVALID", false},
  };
  for (const Case& c : cases) {
    bool greyed = false;
    EXPECT_EQ(Expand(c.in, &greyed), c.want) << c.in;
    EXPECT_EQ(greyed, c.greyed) << c.in;
  }
}

TEST_F(LabelMacros, TaskAcceleratorsFollowTheTaskPoints) {
  bool greyed = false;
  // No task: the next-point accelerator is greyed.
  EXPECT_EQ(Expand("$(AC06)", &greyed), Tok(801));
  EXPECT_TRUE(greyed);
  EnableMultipleStartPoints = true;
  ActiveTaskPoint = 0;
  EXPECT_EQ(Expand("$(AC07)", &greyed), "StartPnt\nCycle");
  EXPECT_TRUE(greyed);  // task point 0 is not valid
}

TEST_F(LabelMacros, NamedMacrosGreyHideAndCount) {
  bool greyed = false;
  CALCULATED_INFO.Flying = false;
  // The macro itself leaves no text behind. "Task" is the same on the ground and in flight, and
  // just the greyed flag tells them apart.
  EXPECT_EQ(Expand("$(CheckFlying)Task", &greyed), "Task");
  EXPECT_TRUE(greyed);
  CALCULATED_INFO.Flying = true;
  EXPECT_EQ(Expand("$(CheckFlying)Task", &greyed), "Task");
  EXPECT_FALSE(greyed);

  RUN_MODE = RUN_FLY;
  EXPECT_EQ(Expand("$(OnlyInSim)", &greyed), "");
  EXPECT_TRUE(greyed);
  RUN_MODE = RUN_SIM;
  EXPECT_EQ(Expand("$(OnlyInSim)", &greyed), "");
  EXPECT_FALSE(greyed);

  // One macro per label unless the second is written with "&(".
  EXPECT_EQ(Expand("$(NOTPC)A$(NOTPC)"), "A");  // a macro goes everywhere it is written
  // The run mode is still RUN_SIM here. The first macro is taken out, but a different one written
  // with "$(" stays in the label as plain text.
  EXPECT_EQ(Expand("$(OnlyInSim)A$(NOTPC)B"), "A$(NOTPC)B");
  EXPECT_EQ(Expand("$(OnlyInSim)A&(NOTPC)B"), "AB");
  // Unlike CheckFlying, this macro drops the text after it too, so "Menu" is gone and the label is
  // greyed.
  EXPECT_EQ(Expand("$(PCONLY)Menu", &greyed), "");
  EXPECT_TRUE(greyed);
  RUN_MODE = RUN_FLY;
}

TEST_F(LabelMacros, CustomMenuMacroShowsTheActionOrHides) {
  bool greyed = false;
  CustomMenu3 = 0;
  EXPECT_EQ(Expand("$(MM3)", &greyed), "");
  EXPECT_TRUE(greyed);
  CustomMenu3 = ckBooster;
  EXPECT_EQ(Expand("$(MM3)", &greyed), Tok(2211));
  EXPECT_FALSE(greyed);
  // With no digit after MM there is no menu item to look up, and the result is the same as for an
  // unset one: empty and greyed.
  EXPECT_EQ(Expand("$(MMx)", &greyed), "");
  EXPECT_TRUE(greyed);
}

TEST_F(LabelMacros, TheResultStaysInTheBuffer) {
  char out[8];
  // The full text would be "INVALID\n45". Eight bytes hold seven characters and the terminator, so
  // the cut falls just before the line break.
  EXPECT_FALSE(ExpandMacros("$(AC45)", out, sizeof(out)));
  EXPECT_STREQ(out, "INVALID");
  char tiny[4];
  // The same limit on the path without macros: four bytes leave three characters, "a l".
  ExpandMacros("a long label without macros", tiny, sizeof(tiny));
  EXPECT_STREQ(tiny, "a l");
}

TEST_F(LabelMacros, APressMustBeginAndEndOnTheSameButton) {
  // Both buttons log the same word, so a run from either one would show in the count.
  UseMenu("T.TXT", "mode=default\nlabel=Three\nlocation=3\nevent=StatusMessage Pressed\n\n"
                   "mode=default\nlabel=Four\nlocation=4\nevent=StatusMessage Pressed\n\n");
  Read();
  SingleWindow main;
  SetFormsMainWindow(&main);
  main.size = {600, 800};
  ButtonLabel::CreateButtonLabels(PixelRect{0, 0, 600, 800});
  ButtonLabel::SetLabelText(3, "Three");
  ButtonLabel::SetLabelText(4, "Four");
  EXPECT_TRUE(ButtonLabel::IsVisible(3));
  EXPECT_TRUE(ButtonLabel::IsEnabled(4));
  MenuButton* b3 = ButtonLabel::Button(3);
  MenuButton* b4 = ButtonLabel::Button(4);
  const int before = LogCount("Pressed");
  b3->OnLButtonDown({1, 1});
  b4->OnLButtonUp({1, 1});  // ends on another button: nothing runs
  b3->OnLButtonUp({1, 1});  // the press that began on 3 is over
  EXPECT_EQ(LogCount("Pressed"), before);
  EXPECT_FALSE(b3->_LButtonDown);
  // The counterpart of the crossed press: a whole press on one button adds exactly one line, which
  // shows that the unchanged count above did not come from a button with nothing bound.
  b4->OnLButtonDown({1, 1});
  b4->OnLButtonUp({1, 1});
  EXPECT_EQ(LogCount("Pressed"), before + 1);

  // Greyed, the button shows but does nothing.
  CALCULATED_INFO.Flying = false;
  ButtonLabel::SetLabelText(3, "$(CheckFlying)Three");
  EXPECT_TRUE(ButtonLabel::IsVisible(3));
  EXPECT_FALSE(ButtonLabel::IsEnabled(3));
  // A label of a single space hides the button, whereas a greyed one stays visible.
  ButtonLabel::SetLabelText(3, " ");
  EXPECT_FALSE(ButtonLabel::IsVisible(3));

  // The windows go, the buttons stay.
  ButtonLabel::Destroy();
  EXPECT_FALSE(ButtonLabel::IsVisible(4));
  EXPECT_FALSE(ButtonLabel::IsEnabled(4));
  EXPECT_EQ(ButtonLabel::Button(4), b4);
  // The main window is a local of this test, so the forms must let go of it before it is
  // destroyed.
  SetFormsMainWindow(nullptr);
}

}  // namespace
