// The engine's small dialogs: the choice list, the keyboards, the help
// viewer and the progress screen, run modally with pushed keys and taps,
// and checked against reference images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ReferenceImage.h"
#include "core/GlobalsState.h"
#include "lib/UTF8.h"
#include "platform/font/FontSet.h"
#include "ui/dlgTools.h"
#include "core/NMEAInfo.h"
#include "core/ProgressDialog.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointStore.h"
#include "ui/ButtonLabel.h"
#include "ui/Message.h"
#include "ui/dlgComboPicker.h"
#include "ui/dlgHelp.h"
#include "ui/dlgTextEntry.h"

namespace {

struct SmallDialogs : zvtest::ProgramScreenTest {
  void SetUp() override {
    ProgramScreenTest::SetUp();
    SetMessageBoxAnswerer(zvtest::RecordBox);
  }
  void TearDown() override {
    CloseWayPoints();
    ProgramScreenTest::TearDown();
  }
  // A pushed press and release at a point of the screen.
  void Tap(int x, int y) {
    queue->Push(Event(Event::MOUSE_DOWN, RasterPoint{x, y}));
    queue->Push(Event(Event::MOUSE_UP, RasterPoint{x, y}));
  }
  // The centre of a control of the open form, on the screen.
  RasterPoint Centre(const char* name) {
    WndForm* form = OpenForm();
    WindowControl* c = form != nullptr ? form->FindByName(name) : nullptr;
    if (c == nullptr) return {-1, -1};
    const PixelRect r = c->ToScreen(c->GetClientRect());
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  WndForm* OpenForm() {
    if (main == nullptr || main->dialogs.empty()) return nullptr;
    return main->dialogs.front();
  }
  // Runs fn inside the modal loop that opens next.
  template <class F>
  void Inside(F fn) {
    static F* pending = nullptr;
    pending = new F(fn);
    queue->Push(Event(
        [](void*) {
          (*pending)();
          delete pending;
          pending = nullptr;
        },
        nullptr));
  }
  void Waypoints(std::initializer_list<const char*> names) {
    CloseWayPoints();
    AddReservedWaypoints();
    for (const char* n : names) {
      WAYPOINT wp{};
      CopyTruncateString(wp.Name, sizeof(wp.Name), n);
      WayPointList.push_back(wp);
      WayPointCalc.push_back(WAYPOINT_CALCULATED{});
    }
  }
};

TEST_F(SmallDialogs, WaypointNamesNarrowTheKeysAndShowTheBestMatch) {
  Waypoints({"Lab", "Abba", "Zebra"});
  const WaypointNameSearch ab = SearchWaypointNames("AB");
  EXPECT_EQ(ab.count, 2);
  ASSERT_GE(ab.bestIndex, 0);
  EXPECT_STREQ(WayPointList[size_t(ab.bestIndex)].Name, "Abba");
  // After "AB": the end of Lab (no key) and the B of Abba.
  EXPECT_EQ(ab.next, (std::vector<unsigned>{0, 'B'}));
  // Umlauts compare as characters: a lower-case one matches the upper case.
  Waypoints({"Günzburg", "GÜNTHER"});
  const WaypointNameSearch gue = SearchWaypointNames("GÜN");
  EXPECT_EQ(gue.count, 2);
}

TEST_F(SmallDialogs, TheKeyboardTypesKeepsItsLimitAndADateOnlyWhenKnown) {
  SetUpScreen(600, 800);
  char text[40] = "ab";
  Inside([this] {
    for (const char* key : {"prpC", "prpSpace", "prpDate"}) {
      const RasterPoint p = Centre(key);
      Tap(p.x, p.y);
    }
    queue->PushKeyPress(dlgkey::Escape);
  });
  GPS_INFO.Year = 0;  // no date yet
  dlgTextEntryShowModal(text, 8, false);
  EXPECT_STREQ(text, "ABC ");

  char full[40] = "1234567";
  Inside([this] {
    const RasterPoint p = Centre("prpA");
    Tap(p.x, p.y);
    queue->PushKeyPress(dlgkey::Escape);
  });
  dlgTextEntryShowModal(full, 8, false);
  EXPECT_STREQ(full, "1234567") << "a width of 8 takes 7 characters";

  char dated[40] = "";
  GPS_INFO.Year = 2024;
  GPS_INFO.Month = 3;
  GPS_INFO.Day = 5;
  Inside([this] {
    const RasterPoint p = Centre("prpDate");
    Tap(p.x, p.y);
    queue->PushKeyPress(dlgkey::Escape);
  });
  dlgTextEntryShowModal(dated, 40, false);
  EXPECT_STREQ(dated, "240305");
}

// A pilot sees "ABba" in black in a white, dash-framed (read-only) box, the one key "B" left
// and Delete framed in solid black as the focused button.
TEST_F(SmallDialogs, TheKeyboardMatchesItsReferenceImage) {
  Waypoints({"Lab", "Abba", "Zebra"});
  SetUpScreen(600, 800);
  char text[40] = "AB";
  ShootThenPress(dlgkey::Escape);
  dlgTextEntryShowModal(text, 40, true);
  zvtest::ExpectReferenceImage(shot, "ui/Keyboard_600x800.png");
}

// A pilot sees every key whole, an empty white, dash-framed text box and Delete framed in
// solid black as the focused button.
TEST_F(SmallDialogs, TheLandscapeKeyboardWithoutNameHelpShowsEveryKey) {
  SetUpScreen(800, 600);
  char plain[40] = "";
  ShootThenPress(dlgkey::Escape);
  dlgTextEntryShowModal(plain, 40, false);
  zvtest::ExpectReferenceImage(shot, "ui/Keyboard_800x600.png");
}

// A pilot sees "12.5" in black in a white, dash-framed box over the digit keys and Delete
// framed in solid black as the focused button.
TEST_F(SmallDialogs, TheNumericPadMatchesItsReferenceImage) {
  SetUpScreen(800, 600);
  char text[20] = "12.5";
  Inside([this] {
    const RasterPoint p = Centre("prp7");
    Tap(p.x, p.y);
    main->Invalidate();
    main->Refresh();
    shot = zvtest::NewestUpdate(dir.path());
    queue->PushKeyPress(dlgkey::Escape);
  });
  dlgNumEntryShowModal(text, 20, false);
  EXPECT_STREQ(text, "7");
  zvtest::ExpectReferenceImage(shot, "ui/NumPad_800x600.png");
}

// A pilot sees the help wrapped at words beside the list's left border, which runs its whole height,
// and Close framed in solid black as the focused button.
TEST_F(SmallDialogs, HelpWrapsItsTextAndMatchesItsReferenceImage) {
  SetUpScreen(600, 800);
  ShootThenPress(dlgkey::Escape);
  dlgHelpShowModal("Safety MacCready",
                   "The MacCready value used for the arrival heights of the landables.\nA second line "
                   "after a line feed, and one word far too long: "
                   "Supercalifragilisticexpialidocious_and_more_and_more");
  zvtest::ExpectReferenceImage(shot, "ui/Help_600x800.png");
  dlgHelpShowModal(nullptr, "_@H300_");  // no caption: nothing
}

TEST_F(SmallDialogs, TwoProgressStepsMakeOneFormAndClosingTwiceIsHarmless) {
  SetUpScreen(600, 800);
  CreateProgressDialog("Loading waypoints");
  WndForm* form = ProgressDialogForm();
  ASSERT_NE(form, nullptr);
  CreateProgressDialog("Loading airspaces");
  EXPECT_EQ(ProgressDialogForm(), form);
  EXPECT_STREQ(form->FindByName("frmText")->GetCaption(), "Loading airspaces");
  shot = zvtest::NewestUpdate(dir.path());
  zvtest::ExpectReferenceImage(shot, "ui/Progress_600x800.png");
  CloseProgressDialog();
  EXPECT_EQ(ProgressDialogForm(), nullptr);
  CloseProgressDialog();
}

// A number field cancelled from its list keeps its exact value.
double pickedValue = 12.4;
void OnValue(DataField* sender, DataField::DataAccessKind_t mode) {
  if (mode == DataField::daGet) sender->Set(pickedValue);
  if (mode == DataField::daPut || mode == DataField::daChange) pickedValue = sender->GetAsFloat();
}

const CallBackTableEntry_t picker_table[] = {DataAccessCallbackEntry(OnValue), EndCallBackEntry()};

// A pilot sees the values 12 to 21, 12 framed in solid black, the scroll bar right of the list's left
// border, and Select framed alike as the focused button.
TEST_F(SmallDialogs, ThePickerCancelsExactlyAndMatchesItsReferenceImage) {
  SetUpScreen(600, 800);
  std::unique_ptr<WndForm> form(dlgLoadFromXMLText(
      picker_table,
      R"(<PMML><WndForm Name="frmT" Caption="T" X="0" Y="0" Width="240" Height="320" Popup="1">)"
      R"(<WndProperty Name="prpV" Caption="Safety MC" X="2" Y="2" Width="230" Height="30" CaptionWidth="100">)"
      R"(<DataField DataType="double" DisplayFormat="%.0f" EditFormat="%.0f" Min="0" Max="50" Step="1")"
      R"( OnDataAccess="OnValue"/></WndProperty></WndForm></PMML>)"));
  ASSERT_NE(form, nullptr);
  auto* property = static_cast<WndProperty*>(form->FindByName("prpV"));
  ASSERT_NE(property, nullptr);
  pickedValue = 12.4;
  property->GetDataField()->GetData();
  Inside([this] {
    main->Invalidate();
    main->Refresh();
    shot = zvtest::NewestUpdate(dir.path());
    const RasterPoint p = Centre("cmdCancel");
    Tap(p.x, p.y);
  });
  EXPECT_EQ(dlgComboPicker(property), 1);
  // The current value's row is marked by a black frame, its text black on
  // white like the other rows (no grey checkerboard under it).
  zvtest::ExpectReferenceImage(shot, "ui/Picker_600x800.png");
  EXPECT_DOUBLE_EQ(property->GetDataField()->GetAsFloat(), 12.4);
  form->Destroy();
}

// The menu and the messages over the map, as the main window paints them.
struct MenuImage : SmallDialogs, ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(MenuImage, TheMenuAndTheMessagesMatchTheirReferenceImages) {
  const auto [w, h] = GetParam();
  SetUpScreen(unsigned(w), unsigned(h));
  ButtonLabel::CreateButtonLabels(PixelRect{0, 0, w, h});
  ButtonLabel::SetFont(&MapWindowBoldFont);
  for (int i = 1; i <= 16; ++i) ButtonLabel::SetLabelText(i, ("Button\n" + std::to_string(i)).c_str());
  const bool running = GlobalRunning;
  GlobalRunning = true;
  Message::Clear();
  Message::Initialize(PixelRect{0, 0, w, h});
  Message::AddMessage(1500, MSG_AIRSPACE, "Take-off");
  Message::AddMessage(1500, MSG_ALARM, "Altitude alarm 1: at 6562 ft");
  Message::Render();
  main->Invalidate();
  main->Refresh();
  shot = zvtest::NewestUpdate(dir.path());
  zvtest::ExpectReferenceImage(shot, "ui/MenuAndMessages_" + std::to_string(w) + "x" + std::to_string(h) + ".png");
  Message::Destroy();
  Message::Clear();
  ButtonLabel::Destroy();
  GlobalRunning = running;
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuImage, ::testing::Values(std::pair{600, 800}, std::pair{800, 600}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
