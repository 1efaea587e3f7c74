// The configuration dialog's info-box pages: the value of each box per
// mode, copied and pasted between pages.
#include "dialogs/dlgConfigurationParts.h"

#include <cstdio>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "draw/DataOptions.h"
#include "lib/UTF8.h"
#include "ui/dlgHelp.h"

namespace config {

// ---- info boxes

const char* const kInfoBoxModeNames[] = {"Cruise", "Circling", "FinalGlide", "Aux"};

// name must hold 32 bytes and mode must be 0 to 3, as it indexes the names unchecked. Item 3 in
// mode 1 gives "prpInfoBoxCircling3".
void InfoBoxPropName(char* name, int item, int mode) {
  std::snprintf(name, 32, "prpInfoBox%s%1d", kInfoBoxModeNames[mode], item);
}

// The byte of InfoType that holds a mode's value.
int InfoTypeShift(int mode) {
  // The bytes are not in mode order: Circling has the lowest one and Cruise the second.
  static const int shift[4] = {8, 0, 16, 24};
  return shift[mode];
}

void FillInfoBoxes() {
  for (int mode = 0; mode < 4; ++mode) {
    for (int item = 0; item < 8; ++item) {
      char name[32];
      InfoBoxPropName(name, item, mode);
      WndProperty* p = Prop(name);
      DataField* f = p != nullptr ? p->GetDataField() : nullptr;
      if (f == nullptr) continue;
      for (int i = 0; i < NumDataOptions && i < DATAOPTIONS_SIZE; ++i) {
        // An option without a description still adds an entry, so the entries keep step with the
        // indices of Data_Options.
        const char* text = Data_Options[i].Description != nullptr ? ZVGetText(Data_Options[i].Description) : "";
        f->addEnumText(text != nullptr ? text : "");
      }
      f->Sort(0);
      // With 0x04030201, Cruise shows 0x02 and Aux 0x04. The mask also removes the sign bits that
      // shifting a negative int brings in.
      f->Set((InfoType[item] >> InfoTypeShift(mode)) & 0xFF);
      p->RefreshDisplay();
    }
  }
}

void ReadInfoBoxes() {
  for (int mode = 0; mode < 4; ++mode) {
    for (int item = 0; item < 8; ++item) {
      char name[32];
      InfoBoxPropName(name, item, mode);
      DataField* f = Changed(name);
      if (f == nullptr) continue;
      const unsigned shift = InfoTypeShift(mode);
      const unsigned old = (static_cast<unsigned>(InfoType[item]) >> shift) & 0xFF;
      const unsigned value = static_cast<unsigned>(f->GetAsInteger()) & 0xFF;
      if (value == old) continue;
      // Clears only this mode's byte and leaves the other three. Putting 0x0A into Cruise turns
      // 0x04030201 into 0x04030A01. Unsigned arithmetic keeps a large Aux value from overflowing a
      // signed int.
      const unsigned packed = (static_cast<unsigned>(InfoType[item]) & ~(0xFFu << shift)) | (value << shift);
      InfoType[item] = static_cast<int>(packed);
    }
  }
}

void OnCopy(WndButton*) {
  const int mode = page2mode();
  if (mode < 0 || mode > 3) return;
  for (int item = 0; item < 8; ++item) {
    char name[32];
    InfoBoxPropName(name, item, mode);
    // Copies what the field shows now, including changes not yet stored in InfoType.
    if (DataField* f = Field(name)) cpyInfoBox[item] = f->GetAsInteger();
  }
}

void OnPaste(WndButton*) {
  const int mode = page2mode();
  // A negative first entry means that nothing was copied, so the pilot is not even asked.
  if (mode < 0 || mode > 3 || cpyInfoBox[0] < 0) return;
  if (MessageBoxX(MsgToken(510), MsgToken(354), mbYesNo) != IdYes) return;
  for (int item = 0; item < 8; ++item) {
    char name[32];
    InfoBoxPropName(name, item, mode);
    WndProperty* p = Prop(name);
    if (p == nullptr || p->GetDataField() == nullptr) continue;
    if (cpyInfoBox[item] >= 0 && cpyInfoBox[item] < NumDataOptions) {
      // Only the field changes here; ReadInfoBoxes stores it later, because Changed then sees a
      // difference from the opening.
      p->GetDataField()->Set(cpyInfoBox[item]);
      p->RefreshDisplay();
    }
  }
}

void OnInfoBoxHelp(WindowControl* sender) {
  auto* p = dynamic_cast<WndProperty*>(sender);
  if (p == nullptr || p->GetDataField() == nullptr) return;
  // One token per mode, in the order of kInfoBoxModeNames.
  static const unsigned tokens[4] = {835, 834, 836, 833};
  const int mode = page2mode();
  if (mode < 0 || mode > 3) return;
  char mode_name[20];
  CopyTruncateString(mode_name, sizeof mode_name, MsgToken(tokens[mode]));
  char caption[100];
  std::snprintf(caption, sizeof caption, "InfoBox %s in %s mode", p->GetCaption(), mode_name);
  char key[32];
  // The help key is 800 plus the shown value: 12 gives "_@H812_".
  std::snprintf(key, sizeof key, "_@H%d_", 800 + p->GetDataField()->GetAsInteger());
  dlgHelpShowModal(caption, key);
}

}  // namespace config
