// The actions of the custom keys and of the custom menu's ten entries. The
// list is added in action-number order, so a stored value is the action's
// number whatever order the language's texts sort in.
#include <cmath>
#include <cstdio>

#include "core/Settings.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/SubDialogFields.h"
#include "ui/CustomKeys.h"

using subdlg::Field;
using subdlg::Prop;

namespace {

// One custom key action per number (0 disabled to 61 the optimizer points):
// a token, or a plain text where the token is 0; one line where flat.
struct ActionText {
  int token;
  const char* text;
  bool flat;
};

// The position in this table is the stored value: "TrueWind" stands at position 11, so a setting
// of 11 means that action. An entry inserted in the middle would change the meaning of each saved
// value after it.
const ActionText kActions[] = {
    {239, nullptr, false},  {435, nullptr, false},  {517, nullptr, false},  {725, nullptr, false},
    {723, nullptr, false},  {385, nullptr, false},  {722, nullptr, false},  {192, nullptr, false},
    {724, nullptr, false},  {738, nullptr, false},  {363, nullptr, false},  {0, "TrueWind", false},
    {726, nullptr, false},  {0, "AutoZoom On/Off", false}, {982, nullptr, false}, {426, nullptr, false},
    {0, "PG/HG Time Gates", false}, {0, "Thermal Booster", false}, {329, nullptr, false}, {519, nullptr, false},
    {448, nullptr, false},  {447, nullptr, false},  {700, nullptr, false},  {767, nullptr, false},
    {130, nullptr, false},  {0, "SIMulation menu", false}, {1652, nullptr, false}, {1653, nullptr, false},
    {1657, nullptr, false}, {1658, nullptr, false}, {1659, nullptr, false}, {1660, nullptr, false},
    {1687, nullptr, false}, {1688, nullptr, false}, {1689, nullptr, false}, {1666, nullptr, false},
    {2063, nullptr, false}, {1693, nullptr, false}, {871, nullptr, false},  {1740, nullptr, false},
    {1774, nullptr, false}, {1754, nullptr, false}, {1787, nullptr, false}, {685, nullptr, false},
    {684, nullptr, false},  {1791, nullptr, false}, {2064, nullptr, true},  {2015, nullptr, true},
    {2082, nullptr, false}, {2227, nullptr, true},  {2228, nullptr, true},  {2143, nullptr, true},
    {2144, nullptr, true},  {2229, nullptr, true},  {2230, nullptr, true},  {2236, nullptr, true},
    {2237, nullptr, true},  {2246, nullptr, true},  {2038, nullptr, true},  {928, nullptr, true},
    {2249, nullptr, true},  {2251, nullptr, true},
};
// Stops the build when the table's length, kCustomKeyActions and ckTOP no longer agree.
static_assert(sizeof kActions / sizeof kActions[0] == kCustomKeyActions && kCustomKeyActions == ckTOP);

// Shared by both dialogs. Each show function sets it before it fills the fields, since the helpers
// and button handlers look the form up here.
WndForm* wf = nullptr;

// Pairs a form property with the setting it edits, so the same table serves for filling the form
// and for reading it back.
struct KeySetting {
  const char* name;
  int* setting;
};

const KeySetting kKeys[] = {
    {"prpCustomKeyModeLeftUpCorner", &CustomKeyModeLeftUpCorner},
    {"prpCustomKeyModeRightUpCorner", &CustomKeyModeRightUpCorner},
    {"prpCustomKeyModeCenter", &CustomKeyModeCenter},
    {"prpCustomKeyModeLeft", &CustomKeyModeLeft},
    {"prpCustomKeyModeRight", &CustomKeyModeRight},
    {"prpCustomKeyModeAircraftIcon", &CustomKeyModeAircraftIcon},
    {"prpCustomKeyModeCenterScreen", &CustomKeyModeCenterScreen},
};

// The order counts: element i belongs to the property whose name MenuName builds for i.
unsigned short* const kMenu[] = {&CustomMenu1, &CustomMenu2, &CustomMenu3, &CustomMenu4, &CustomMenu5,
                                 &CustomMenu6, &CustomMenu7, &CustomMenu8, &CustomMenu9, &CustomMenu10};

// The form counts from 1, so 0 gives prpCustomMenu1 and 9 gives prpCustomMenu10. That longest name
// takes 16 bytes with its terminator, within the callers' 24.
void MenuName(char* name, size_t size, int i) { snprintf(name, size, "prpCustomMenu%d", i + 1); }

// The action list, with the setting's action selected.
void FillActions(const char* name, int action) {
  WndProperty* p = Prop(wf, name);
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  // The list goes in before the selection, so that Set has an entry to select.
  AddCustomKeyList(f);
  f->Set(action);
  p->RefreshDisplay();
}

// Selects the present settings in lists that are already filled. Calling FillActions here instead
// would add all the actions a second time.
void ShowMenu() {
  char name[24];
  for (int i = 0; i < 10; ++i) {
    MenuName(name, sizeof name, i);
    if (WndProperty* p = Prop(wf, name); p != nullptr && p->GetDataField() != nullptr) {
      p->GetDataField()->Set(int(*kMenu[i]));
      p->RefreshDisplay();
    }
  }
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnResetClicked(WndButton*) {
  Reset_CustomMenu();
  // The settings are already reset at this point, but the fields still hold the old choices.
  // Without this reload the read-back after closing would write them over the reset values.
  ShowMenu();
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnCloseClicked),
                                              ClickNotifyCallbackEntry(OnResetClicked), EndCallBackEntry()};

}  // namespace

void AddCustomKeyList(DataField* field) {
  if (field == nullptr) return;
  for (const ActionText& a : kActions) {
    const char* text = a.token != 0 ? MsgToken(a.token) : a.text;
    if (a.flat) field->addEnumTextNoLF(text);
    else field->addEnumText(text);
  }
  field->Sort(0);
}

void dlgCustomKeysShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_CUSTOMKEYS);
  if (wf == nullptr) return;
  subdlg::Fill(wf, "prpCustomKeyTime", double(CustomKeyTime));
  for (const KeySetting& k : kKeys) FillActions(k.name, *k.setting);
  wf->ShowModal();
  if (DataField* f = Field(wf, "prpCustomKeyTime")) {
    // The field delivers a floating point number. Rounding turns 699.9999 into 700, where a plain
    // cast would give 699.
    const int value = int(std::lround(f->GetAsFloat()));
    if (value != CustomKeyTime) CustomKeyTime = value;
  }
  // The result of ShowModal is not looked at, so the choices are stored however the form was
  // closed.
  for (const KeySetting& k : kKeys) subdlg::ReadInt(wf, k.name, *k.setting);
  subdlg::Close(wf);
}

// Fills the ten entries, runs the form and then reads all ten back, again without regard to how it
// was closed. If the form does not load, the settings stay untouched.
void dlgCustomMenuShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_CUSTOMMENU);
  if (wf == nullptr) return;
  char name[24];
  for (int i = 0; i < 10; ++i) {
    MenuName(name, sizeof name, i);
    FillActions(name, *kMenu[i]);
  }
  wf->ShowModal();
  for (int i = 0; i < 10; ++i) {
    MenuName(name, sizeof name, i);
    // An entry whose field is not on the form keeps its setting.
    if (DataField* f = Field(wf, name)) *kMenu[i] = static_cast<unsigned short>(f->GetAsInteger());
  }
  subdlg::Close(wf);
}
