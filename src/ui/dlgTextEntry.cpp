#include "ui/dlgTextEntry.h"

#include "ui/DataField.h"
#include "ui/WndProperty.h"

// The keyboard forms are not built yet: entries leave the text unchanged.
bool dlgTextEntryShowModal(char*, size_t, bool) { return false; }
bool dlgNumEntryShowModal(char*, size_t) { return false; }

bool dlgKeyboard(WndProperty* property) {
  if (property == nullptr || property->GetDataField() == nullptr) return false;
  DataField* field = property->GetDataField();
  if (!field->CreateKeyboard()) return false;
  property->RefreshDisplay();
  return true;
}
