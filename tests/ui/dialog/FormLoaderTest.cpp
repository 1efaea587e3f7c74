/*
 * Loads forms from XML text and checks the window tree that results: places, captions, bound
 * callbacks, data fields, the answers to keys and touches, and the message boxes of refused
 * documents. The loader is given a table that pairs names with functions, and the callbacks in it
 * leave their marks in two shared variables that SetUp resets. Tests of modal forms first queue
 * the events and then call ShowModal, which handles them until a result is set and returns that
 * result. The later tests feed damaged and extreme documents, and check that what was built is
 * also taken down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "lib/XMLNode.h"
#include "ui/dlgTools.h"

namespace {

std::vector<std::string> calls;
int int_gets = 0;

void OnInner(WndButton*) { calls.push_back("inner"); }
// Setting the modal result ends ShowModal, which returns it. OnA and OnB use different numbers, so
// the result alone tells which button was pressed.
void OnA(WndButton* b) {
  calls.push_back("A");
  b->GetParentWndForm()->SetModalResult(7);
}
void OnB(WndButton* b) {
  calls.push_back("B");
  b->GetParentWndForm()->SetModalResult(8);
}
// Counts only daGet, so changes a test makes to the value do not disturb the count.
void OnIntAccess(DataField*, DataField::DataAccessKind_t mode) {
  if (mode == DataField::daGet) ++int_gets;
}
// A DrawIndex of -1 asks for the number of items and not for a row; the answer goes back through
// ItemCount.
void OnList(WindowControl*, ListInfo_t* info) {
  if (info->DrawIndex == -1) info->ItemCount = 3;
}
void OnRowPaint(WindowControl*, ZVSurface&) {}

// The table is passed as a bare pointer without a length, so the end entry must stay last: it is
// what stops a search for a name that is not there.
const CallBackTableEntry_t table[] = {
    ClickNotifyCallbackEntry(OnInner), ClickNotifyCallbackEntry(OnA),
    ClickNotifyCallbackEntry(OnB),     DataAccessCallbackEntry(OnIntAccess),
    OnListCallbackEntry(OnList),       OnPaintCallbackEntry(OnRowPaint),
    EndCallBackEntry(),
};

struct FormLoader : zvtest::DialogTest {
  std::unique_ptr<WndForm> form;
  // The base fixture comes first because it creates the event queue and clears the recorded boxes.
  // From here on, message boxes are recorded and answered with OK instead of waiting for a user.
  void SetUp() override {
    DialogTest::SetUp();
    calls.clear();
    int_gets = 0;
    SetMessageBoxAnswerer(zvtest::RecordBox);
  }
  // May be called again within a test: reset takes over the new form, then destroys the previous
  // one.
  void Load() {
    const std::string xml = zvtest::ReadWholeFile(zvtest::FixturePath("ui/dialog/form.xml"));
    form.reset(dlgLoadFromXMLText(table, xml.c_str()));
    ASSERT_NE(form, nullptr);
  }
  // The form must go first, while the event queue that the base fixture destroys still exists.
  void TearDown() override {
    form.reset();
    DialogTest::TearDown();
  }
  WindowControl* Find(const char* name) { return form->FindByName(name); }
};

PixelRect RectOf(const WindowControl* c) { return c->GetPositionRect(); }

}  // namespace

TEST_F(FormLoader, BuildsTheControlsAtTheirPlacesWithTheirCaptions) {
  Load();
  EXPECT_STREQ(form->GetWndName(), "frmTest");
  EXPECT_STREQ(form->GetCaption(), "Test");
  EXPECT_EQ(RectOf(form.get()), (PixelRect{10, 20, 210, 170})) << "a pop-up keeps its place";
  EXPECT_TRUE(form->IsModal()) << "no Modal attribute: modal";

  struct Case {
    const char* name;
    PixelRect rect;
    const char* caption;
  };
  // Width -1 reaches one pixel short of the owner's edge; Y -1 stacks under
  // the previous sibling; -999 is "beside, at the same top".
  const Case cases[] = {
      {"frmTop", {2, 2, 199, 42}, "Hello"},
      {"cmdInner", {0, 0, 60, 20}, "Inner"},
      {"cmdA", {2, 42, 62, 64}, "A"},
      {"cmdB", {62, 42, 122, 64}, "B"},
      {"prpInt", {2, 64, 199, 94}, "Int"},
      {"frmList", {0, 94, 198, 144}, ""},
      {"frmRow", {0, 0, 165, 10}, ""},
  };
  // Places are relative to the owner: the form lies at 10,20, yet frmTop starts at 2,2. Stacking
  // shows in the tops: cmdA starts at 42, where frmTop ends, and prpInt at 64, where both buttons
  // end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowControl* control = Find(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(RectOf(control), c.rect);
    EXPECT_STREQ(control->GetCaption(), c.caption);
  }
  EXPECT_EQ(Find("frmTop")->GetBorderKind(), 30);
  EXPECT_EQ(Find("skipped"), nullptr) << "unknown elements build nothing";
  // A hidden control is still built and can be found by name; only its visibility differs.
  EXPECT_FALSE(Find("cmdHidden")->IsVisible());
  EXPECT_EQ(Find("cmdB")->GetTag(), 0) << "Tag is not read";
}

TEST_F(FormLoader, BindsCallbacksByNameAndTheFieldOfTheProperty) {
  Load();
  EXPECT_EQ(static_cast<WndButton*>(Find("cmdA"))->GetOnClickNotify(), &OnA);
  EXPECT_EQ(static_cast<WndButton*>(Find("cmdInner"))->GetOnClickNotify(), &OnInner);
  EXPECT_EQ(static_cast<WndButton*>(Find("cmdHidden"))->GetOnClickNotify(), nullptr)
      << "a name missing from the table binds nothing";

  auto* prop = static_cast<WndProperty*>(Find("prpInt"));
  ASSERT_NE(prop->GetDataField(), nullptr);
  // The count comes from Load alone, since SetUp set it to zero.
  EXPECT_EQ(int_gets, 2) << "daGet on creation and again when attached";
  EXPECT_STREQ(prop->GetHelpText(), "Integer help");
  EXPECT_TRUE(prop->IsDialogStyle()) << "number fields edit through the choice list";
  prop->GetDataField()->SetAsInteger(99);
  EXPECT_EQ(prop->GetDataField()->GetAsInteger(), 10) << "Max of the element";

  auto* list = static_cast<WndListFrame*>(Find("frmList"));
  // ResetList makes the list ask its callback for the number of items, and the 3 comes from
  // OnList. Four rows would fit on a page, so the page size does not depend on how many items
  // there are.
  list->ResetList();
  EXPECT_EQ(list->GetListInfo().ItemCount, 3);
  EXPECT_EQ(list->GetListInfo().ItemInPageCount, 4);
}

TEST_F(FormLoader, KeysMoveTheFocusAndPressButtons) {
  Load();
  // The first focus is the frame holding the first focusable control; Down
  // moves on to cmdA and Return presses it.
  Keys({dlgkey::Down, dlgkey::Return});
  // The keys are already queued, so the loop finds them at once and ends when OnA sets 7.
  EXPECT_EQ(form->ShowModal(), 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(FormLoader, UpAndDownWalkTheFocusableControlsInOrder) {
  Load();
  // From the first frame the focus goes to cmdA, cmdB and prpInt, then Up returns it to cmdB.
  // Space presses a button just as Return does.
  Keys({dlgkey::Down, dlgkey::Down, dlgkey::Down, dlgkey::Up, dlgkey::Space});
  EXPECT_EQ(form->ShowModal(), 8) << "down to B, down to the property, back up to B";
  EXPECT_EQ(calls, (std::vector<std::string>{"B"}));
}

TEST_F(FormLoader, EscapeAndThePowerKeyCancel) {
  for (unsigned key : {dlgkey::Escape, dlgkey::Power}) {
    SCOPED_TRACE(key);
    // Each key gets a newly loaded form, as the previous one has already ended with a result.
    Load();
    Keys({key});
    // 3 is the value of mrCancel.
    EXPECT_EQ(form->ShowModal(), 3);
    EXPECT_TRUE(calls.empty());
  }
}

namespace {
// Returning 1 tells the form that the key has been dealt with, so Escape never reaches its own
// cancelling; 0 leaves the key to the form. Key 30 gives the test a way to end the loop.
int KeepOpenOnEscape(WndForm* form, unsigned key) {
  if (key == dlgkey::Escape) return 1;
  if (key == 30) {
    form->SetModalResult(5);
    return 1;
  }
  return 0;
}
}  // namespace

TEST_F(FormLoader, AFormKeyHandlerThatTakesEscapeKeepsTheFormOpen) {
  Load();
  form->SetKeyDownNotify(KeepOpenOnEscape);
  Keys({dlgkey::Escape, 30});
  // A result of 5 shows that the loop went on past Escape to the second key; a cancelled form
  // would have returned 3.
  EXPECT_EQ(form->ShowModal(), 5);
}

TEST_F(FormLoader, AFormWithoutPopupCoversTheWholeScreen) {
  const char* xml = R"(<PMML><WndForm Name="f" X="5" Y="6" Width="10" Height="10"/></PMML>)";
  SingleWindow main;
  main.Create(Screen(120, 160));
  SetFormsMainWindow(&main);
  form.reset(dlgLoadFromXMLText(table, xml));
  ASSERT_NE(form, nullptr);
  // The place and size in the document are ignored without Popup: the form takes the 120 by 160 of
  // the main window.
  EXPECT_EQ(RectOf(form.get()), (PixelRect{0, 0, 120, 160}));
  // The main window is a local variable and dies at the end of this test, before TearDown runs, so
  // the form has to be destroyed here while that window still exists.
  form.reset();
}

TEST_F(FormLoader, ModalOnlyForOneOrNoAttribute) {
  struct Case {
    const char* attr;
    // Only a missing attribute or the number 1 makes a form modal; a word such as "yes" does not.
    bool modal;
  } cases[] = {{"", true}, {R"( Modal="1")", true}, {R"( Modal="0")", false}, {R"( Modal="yes")", false}};
  for (const Case& c : cases) {
    const std::string xml = std::string("<PMML><WndForm Name=\"f\"") + c.attr + "/></PMML>";
    form.reset(dlgLoadFromXMLText(table, xml.c_str()));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->IsModal(), c.modal) << c.attr;
  }
}

TEST_F(FormLoader, BadDocumentsAreRefusedWithTheLoadersError) {
  const std::string tag_missing = std::string(XMLNode::getError(eXMLErrorTagNotFound)) + " 0 0";
  // The parser's message is followed by line and column, counted from 1. The stray '>' is
  // character 23 of the second line, and the column reported is the one after it, 24.
  const std::string bad_token = std::string(XMLNode::getError(eXMLErrorUnexpectedToken)) + " 2 24";
  const std::string refused = "Error in loading XML dialog";
  struct Case {
    const char* xml;
    std::vector<std::string> texts;
  } cases[] = {
      // A syntax error names the parser's error, its line and column.
      {"<PMML>\n  <WndForm Name=\"f\" X=>\n</PMML>", {bad_token, refused}},
      {"<PMML><Dialog/></PMML>", {refused}},
      {"<Other><WndForm/></Other>", {tag_missing, refused}},
      {"", {tag_missing, refused}},
      // An entity the parser cannot decode spoils the document.
      {"<PMML><WndForm Caption=\"a &bogus; b\"/></PMML>", {refused}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    // The recorder keeps adding to one list, so each case must start with it empty.
    zvtest::ShownBoxes().clear();
    EXPECT_EQ(dlgLoadFromXMLText(table, c.xml), nullptr);
    std::vector<std::string> texts;
    for (const auto& box : zvtest::ShownBoxes()) {
      EXPECT_EQ(box.caption, "Dialog error");
      EXPECT_EQ(box.type, mbOk);
      texts.push_back(box.text);
    }
    // Order and number both count: where the parser has an error, its box comes first and the
    // general refusal second. A document that parses but holds no form, such as the one with
    // Dialog, gives the refusal alone.
    EXPECT_EQ(texts, c.texts);
  }
}

TEST_F(FormLoader, AnUnknownResourceIdIsRefused) {
  for (unsigned id : {599u, 604u, 70000u}) {
    zvtest::ShownBoxes().clear();
    EXPECT_EQ(dlgLoadFromXML(table, id), nullptr);
    const auto& boxes = zvtest::ShownBoxes();
    // An assertion that stops the test is needed here because the next lines read entries 0 and 1.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Invalid Resource");
    EXPECT_EQ(boxes[1].text, "Error in loading XML dialog");
  }
}

TEST(FormLoaderValues, IntegersAsInCAndColoursAsGrey) {
  // The prefix chooses the base: 0x10 is 16 and 010 is octal 8. Empty and null text give the
  // default, and a number too large for int is held to the highest int.
  EXPECT_EQ(StringToIntDflt("0x10", 3), 16);
  EXPECT_EQ(StringToIntDflt("010", 3), 8);
  EXPECT_EQ(StringToIntDflt("", 3), 3);
  EXPECT_EQ(StringToIntDflt(nullptr, 3), 3);
  EXPECT_EQ(StringToIntDflt("99999999999", 0), 2147483647);
  EXPECT_EQ(GreyOfRGB(0).luminosity, 0);
  EXPECT_EQ(GreyOfRGB(0xFFFFFF).luminosity, 255);
  // Adding 2500, half the divisor, rounds to the nearest whole: 255 * 3576 is 911880, a
  // fifth-thousandth of which is 182.376, so pure green becomes 182.
  EXPECT_EQ(GreyOfRGB(0x00FF00).luminosity, (255 * 3576 + 2500) / 5000);
  // The table stores callbacks of different signatures under one common pointer type, so the
  // function is cast to that type for the comparison.
  EXPECT_EQ(CallBackLookup(table, "OnA"), reinterpret_cast<CallBackPtr_t>(&OnA));
  EXPECT_EQ(CallBackLookup(table, "ona"), nullptr) << "names are exact";
  EXPECT_EQ(CallBackLookup(table, ""), nullptr);
  EXPECT_EQ(CallBackLookup(nullptr, "OnA"), nullptr);
}

// A damaged step is no step: the field falls back to steps of 1 instead of
// converting a number that is none.
TEST_F(FormLoader, AStepThatIsNoNumberStepsByOne) {
  for (const char* type : {"integer", "double"}) {
    for (const char* step : {"nan", "-nan", "inf", "1e999"}) {
      SCOPED_TRACE(std::string(type) + " " + step);
      const std::string xml = std::string(R"(<PMML><WndForm Name="f" Popup="1"><WndProperty Name="p">)") +
                              R"(<DataField DataType=")" + type + R"(" Min="-5" Max="5" Step=")" + step +
                              R"("/></WndProperty></WndForm></PMML>)";
      form.reset(dlgLoadFromXMLText(table, xml.c_str()));
      ASSERT_NE(form, nullptr);
      DataField* field = static_cast<WndProperty*>(Find("p"))->GetDataField();
      ASSERT_NE(field, nullptr);
      // Starting from 0 in a range of -5 to 5 leaves room for a step, so a result of 1 can only
      // come from a step of 1 and not from a limit.
      field->SetAsInteger(0);
      field->Inc();
      EXPECT_EQ(field->GetAsInteger(), 1);
    }
  }
}

namespace {

// Every control below the form lies at a place that did not wrap around.
void ExpectHeldPlaces(const WindowControl& control) {
  // Checks the clients and, through the call at the end, everything below them, but not the
  // control passed in: a form itself may lie at a negative place.
  for (const WindowControl* c : control.Clients()) {
    const PixelRect rc = c->GetPositionRect();
    EXPECT_GE(rc.left, 0) << c->GetWndName();
    EXPECT_GE(rc.top, 0) << c->GetWndName();
    EXPECT_GE(rc.right, rc.left) << c->GetWndName();
    EXPECT_GE(rc.bottom, rc.top) << c->GetWndName();
    ExpectHeldPlaces(*c);
  }
}

// Wraps frames into each other, each starting one pixel in and ending one pixel short of its
// owner. The first runs from 1 to 239 in a form 240 wide, so 200 levels use up the width long
// before the innermost frame.
std::string Nested(int depth) {
  std::string xml = R"(<PMML><WndForm Popup="1" Width="240" Height="320">)";
  for (int i = 0; i < depth; ++i) xml += R"(<WndFrame X="1" Y="-1" Width="-1" Height="-1">)";
  for (int i = 0; i < depth; ++i) xml += "</WndFrame>";
  return xml + "</WndForm></PMML>";
}

}  // namespace

// Damaged documents of the kind a fuzzer makes: each one either loads or is
// refused, and what it built tears down cleanly (the sanitizers watch).
TEST_F(FormLoader, DamagedDocumentsLoadOrAreRefusedAndTearDown) {
  // The limit on nesting lies between these depths: 200 levels must load and 300 must be refused.
  const std::string too_deep = Nested(300), deep = Nested(200);
  struct Case {
    const char* what;
    std::string xml;
    bool loads;
  } cases[] = {
      // A frame 0 px wide never came to exist as a window, yet it was listed
      // in its owner and must leave on destruction.
      {"a zero-wide frame", R"(<PMML><WndForm Popup=1"> <WndFrame Width=">)", true},
      {"a zero-wide frame with a child",
       R"(<PMML><WndForm Popup="1"><WndFrame Width="0"><WndButton/></WndFrame><WndButton/></WndForm></PMML>)",
       true},
      {"a zero-wide frame on the loader's error path",
       R"(<PMML><WndForm Popup="1"><WndFrame Width="0"/><WndButton Caption="&bogus;"/></WndForm></PMML>)", false},
      {"a zero-wide form", R"(<PMML><WndForm Popup="1" Width="0"><WndButton/><WndFrame/></WndForm></PMML>)",
       true},
      // Layout codes far beyond any screen, against small and huge controls.
      {"a far code after a small control", R"(<PMML><WndForm><WndButton/><WndProperty X=-99999999>)", true},
      {"far codes after a huge control",
       R"(<PMML><WndForm Popup="1"><WndButton Width="99999999" Height="99999999"/>)"
       R"(<WndButton X="-99999999" Y="-2147483648"/><WndButton X="-2147483648" Y="-99999999"/></WndForm></PMML>)",
       true},
      {"the lowest integers everywhere",
       R"(<PMML><WndForm Popup="1" X="-2147483648" Y="-2147483648" Width="-2147483648" Height="-2147483648">)"
       R"(<WndProperty X="-2147483648" Y="-2147483648" Width="-2147483648" Height="-2147483648")"
       R"( CaptionWidth="-2147483648"/><WndListFrame Width="-2147483648" Height="-2147483648">)"
       R"(<WndOwnerDrawFrame X="-2147483648" Y="-2147483648" Width="-2147483648" Height="-2147483648"/>)"
       R"(</WndListFrame></WndForm></PMML>)",
       true},
      {"the highest integers everywhere",
       R"(<PMML><WndForm Popup="1" X="0x7fffffff" Y="2147483647" Width="9999999999999" Height="2147483647">)"
       R"(<WndProperty X="2147483647" Y="0x7fffffff" Width="2147483647" Height="9999999999999")"
       R"( CaptionWidth="2147483647"/><WndFrame X="2147483647" Y="2147483647" Width="2147483647")"
       R"( Height="2147483647"><WndButton Y="-1" Width="-1" Height="-1"/></WndFrame></WndForm></PMML>)",
       true},
      {"unknown elements among and around controls",
       R"(<PMML><WndForm Popup="1"><Foo><WndButton Name="lost"/></Foo><WndFrame><Bar X="-1"/>)"
       R"(<WndButton Y="-1"/></WndFrame><DataField DataType="integer"/></WndForm></PMML>)",
       true},
      {"truncated in an attribute", R"(<PMML><WndForm Popup="1"><WndListFrame Height=")", false},
      {"truncated after a name", R"(<PMML><WndForm Popup="1"><WndProperty><DataField DataType)", false},
      {"nested deep", deep, true},
      {"nested too deep", too_deep, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken while no form exists, so the count must return to this value once the form is gone.
    // For a refused document this also covers the controls built before the error was met.
    const int before = WindowControl::InstCount;
    form.reset(dlgLoadFromXMLText(table, c.xml.c_str()));
    EXPECT_EQ(form != nullptr, c.loads);
    if (form != nullptr) ExpectHeldPlaces(*form);
    form.reset();
    EXPECT_EQ(WindowControl::InstCount, before) << "every control it built is gone";
  }
}

// A form's own position is no layout code: one far off the screen is held
// like a size, so the touches its modal loop turns into form coordinates
// stay within int.
TEST_F(FormLoader, AFormFarOffTheScreenTakesTouches) {
  form.reset(dlgLoadFromXMLText(
      table, R"(<PMML><WndForm Popup="1" X="-2147483648" Y="-2147483648"><WndButton/></WndForm></PMML>)"));
  ASSERT_NE(form, nullptr);
  // Held to int only just: unbounded, 5 minus -2147483648 would be 2147483653, above the highest
  // int of 2147483647. The touches set no result, so the Escape queued after them is what ends the
  // loop.
  queue->Push(Event(Event::MOUSE_DOWN, RasterPoint{5, 5}));
  queue->Push(Event(Event::MOUSE_UP, RasterPoint{5, 5}));
  Keys({dlgkey::Escape});
  EXPECT_EQ(form->ShowModal(), mrCancel);
}
