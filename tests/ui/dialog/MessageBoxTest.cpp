/*
 * Checks which answer MessageBoxX returns for keys, touches, a close and a quit. The call runs its
 * own modal loop and returns only when the box has ended, so each test puts its events into the
 * queue first. The fixture supplies that queue and a main window for the box to open over; the one
 * test without the fixture covers a call with neither.
 */
#include <gtest/gtest.h>

#include "DialogTestSupport.h"
#include "core/MessageBox.h"
#include "ui/WndForm.h"

namespace {

// Forms open over this 600 x 800 window, and the touch test computes its button positions from
// that size.
struct MessageBox : zvtest::DialogTest {
  SingleWindow main;
  void SetUp() override {
    DialogTest::SetUp();
    main.Create(Screen(600, 800));
    SetFormsMainWindow(&main);
  }
};

}  // namespace

// The first button is not always the first word of the type's name: mbAbortRetryIgnore starts with
// Retry.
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

// With both No and Cancel on offer the answer is No, and a box with only OK still answers IdOk.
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
  // Two steps reach the last of the three buttons; the third Down must neither wrap round nor
  // leave the box.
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
  // Works out as x = 12 + 191 + 95 = 298 and y = 350 + 40 = 390, the middle of the second button.
  const RasterPoint second{left + slot + slot / 2, row + 40};
  queue->Push(Event(Event::MOUSE_DOWN, outside));
  queue->Push(Event(Event::MOUSE_UP, outside));
  queue->Push(Event(Event::MOUSE_DOWN, second));
  queue->Push(Event(Event::MOUSE_UP, second));
  EXPECT_EQ(MessageBoxX("Airspace ahead", "Warning", mbYesNoCancel), IdNo);
  EXPECT_TRUE(main.dialogs.empty());
}

TEST_F(MessageBox, ClosingTheBoxNeverReadsAsYes) {
  struct Case {
    MsgType_t type;
    // MsgType_t(6) matches no type and gives a box without buttons, which must still end and
    // answer IdCancel.
    int answer;
  } cases[] = {{mbYesNo, IdNo}, {mbYesNoCancel, IdNo}, {mbOk, IdOk}, {MsgType_t(6), IdCancel}};
  for (const Case& c : cases) {
    queue->Push(Event(Event::CLOSE));
    const int answer = MessageBoxX("text", "caption", c.type);
    EXPECT_EQ(answer, c.answer) << c.type;
    EXPECT_NE(answer, IdYes);
    EXPECT_TRUE(main.IsDefined()) << "the close went to the box, not the program";
  }
  Keys({dlgkey::Escape});
  EXPECT_EQ(MessageBoxX("no buttons", "caption", MsgType_t(6)), IdCancel)
      << "Escape on a box without buttons";
}

// Unlike a close, which answers No for this type, a quit returns 0, so callers can get a value
// that is none of the buttons.
TEST_F(MessageBox, QuittingEndsWithNoAnswer) {
  queue->Quit();
  EXPECT_EQ(MessageBoxX("text", "caption", mbYesNo), 0);
}

// A plain TEST, so no fixture sets up a queue or window; the call must return at once instead of
// waiting for an event.
TEST(MessageBoxWithoutLoop, NobodyToAskLeavesTheFirstButton) {
  EXPECT_EQ(MessageBoxX("text", "caption", mbOkCancel), IdOk);
  EXPECT_EQ(MessageBoxX("text", "caption", mbAbortRetryIgnore), IdRetry);
}

namespace {
WndButton* outer_button = nullptr;
int nested_answer = 0;
// Runs inside the form's modal loop and opens a second one. The box takes the Escape still waiting
// in the shared queue; setting the modal result afterwards is what ends the outer form.
void AskFromAButton(WndButton* b) {
  nested_answer = MessageBoxX("Sure?", "Nested", mbYesNo);
  b->GetParentWndForm()->SetModalResult(mrOK);
}
}  // namespace

TEST_F(MessageBox, ABoxOverADialogGivesTheFocusBack) {
  WndForm form("frm", "", 0, 0, 600, 800);
  outer_button = new WndButton(&form, "ask", "Ask", 10, 10, 100, 40, AskFromAButton);
  auto* other = new WndButton(&form, "other", "Other", 10, 60, 100, 40, nullptr);
  // Down to the second button, back up, press: the box answers No (Escape)
  // and the dialog then ends.
  Keys({dlgkey::Down, dlgkey::Up, dlgkey::Return, dlgkey::Escape});
  EXPECT_EQ(form.ShowModal(), mrOK);
  EXPECT_EQ(nested_answer, IdNo);
  EXPECT_TRUE(outer_button->HasFocus()) << "the focus came back from the box";
  EXPECT_FALSE(other->HasFocus());
  // Both loops must have been counted out again, the box's and the form's.
  EXPECT_EQ(WndForm::ModalDepth(), 0);
  form.Destroy();
}
