#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "ui/MessageBox.h"
#include "ui/WndForm.h"

namespace {

struct MessageBox : zvtest::DialogTest {
  SingleWindow main;
  void SetUp() override {
    DialogTest::SetUp();
    main.Create(Screen(600, 800));
    SetFormsMainWindow(&main);
  }
};

}  // namespace

TEST_F(MessageBox, ReturnAnswersWithTheFirstButton) {
  struct Case {
    MsgType_t type;
    int answer;
  } cases[] = {{mbOk, IdOk},           {mbOkCancel, IdOk},         {mbYesNo, IdYes},
               {mbYesNoCancel, IdYes}, {mbAbortRetryIgnore, IdRetry}, {mbRetryCancel, IdRetry}};
  for (const Case& c : cases) {
    Keys({dlgkey::Return});
    EXPECT_EQ(MessageBoxX("Land out?", "Question", c.type), c.answer) << c.type;
  }
}

TEST_F(MessageBox, EscapeAnswersCancelOrNoNeverYes) {
  struct Case {
    MsgType_t type;
    int answer;
  } cases[] = {{mbOk, IdOk},          {mbOkCancel, IdCancel},        {mbYesNo, IdNo},
               {mbYesNoCancel, IdNo}, {mbAbortRetryIgnore, IdAbort}, {mbRetryCancel, IdCancel}};
  for (const Case& c : cases) {
    for (unsigned key : {dlgkey::Escape, dlgkey::Power}) {
      Keys({key});
      EXPECT_EQ(MessageBoxX("text", "caption", c.type, true), c.answer) << c.type << " key " << key;
    }
  }
}

TEST_F(MessageBox, DownMovesToTheNextButton) {
  Keys({dlgkey::Down, dlgkey::Return});
  EXPECT_EQ(MessageBoxX("text", "caption", mbYesNoCancel), IdNo);
  Keys({dlgkey::Down, dlgkey::Down, dlgkey::Space});
  EXPECT_EQ(MessageBoxX("text", "caption", mbYesNoCancel), IdCancel);
  Keys({dlgkey::Down, dlgkey::Down, dlgkey::Down, dlgkey::Return});
  EXPECT_EQ(MessageBoxX("text", "caption", mbAbortRetryIgnore), IdIgnore) << "the focus stays on the last";
}

TEST_F(MessageBox, TouchingAButtonAnswersAndOutsideTheBoxIsIgnored) {
  // Pop-up on a 600 x 800 portrait screen at scale 2.5: 575 x 300, centred,
  // top at (800 - 400) / 2; three buttons 150 x 80 at the thirds' centres.
  ScreenScale::screen_scale_int = 2560;
  const int left = (600 - 575) / 2, top = 200, row = top + 150;
  const int slot = 575 / 3;
  const RasterPoint outside{5, 5};
  const RasterPoint second{left + slot + slot / 2, row + 40};
  queue->Push(Event(Event::MOUSE_DOWN, outside));
  queue->Push(Event(Event::MOUSE_UP, outside));
  queue->Push(Event(Event::MOUSE_DOWN, second));
  queue->Push(Event(Event::MOUSE_UP, second));
  EXPECT_EQ(MessageBoxX("Airspace ahead", "Warning", mbYesNoCancel), IdNo);
  EXPECT_TRUE(main.dialogs.empty());
}

TEST_F(MessageBox, ClosingTheMainWindowCancelsTheBox) {
  queue->Push(Event(Event::CLOSE));
  EXPECT_EQ(MessageBoxX("text", "caption", mbYesNo), 3);
  EXPECT_TRUE(main.IsDefined()) << "the close went to the box, not the program";
}

TEST_F(MessageBox, QuittingEndsWithNoAnswer) {
  queue->Quit();
  EXPECT_EQ(MessageBoxX("text", "caption", mbYesNo), 0);
}

TEST(MessageBoxWithoutLoop, NobodyToAskLeavesTheFirstButton) {
  EXPECT_EQ(MessageBoxX("text", "caption", mbOkCancel), IdOk);
  EXPECT_EQ(MessageBoxX("text", "caption", mbAbortRetryIgnore), IdRetry);
}
