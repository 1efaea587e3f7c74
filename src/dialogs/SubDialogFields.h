// Small helpers of the configuration's sub-dialogs: controls by name (a
// control the form lacks is skipped) and their fill and read-back.
#pragma once

#include <initializer_list>

#include "core/Language.h"
#include "ui/dlgTools.h"

namespace subdlg {

inline WndProperty* Prop(WndForm* form, const char* name) {
  return form != nullptr ? dynamic_cast<WndProperty*>(form->FindByName(name)) : nullptr;
}

inline DataField* Field(WndForm* form, const char* name) {
  WndProperty* p = Prop(form, name);
  return p != nullptr ? p->GetDataField() : nullptr;
}

template <class T>
inline void Fill(WndForm* form, const char* name, T value) {
  WndProperty* p = Prop(form, name);
  if (p == nullptr || p->GetDataField() == nullptr) return;
  p->GetDataField()->Set(value);
  p->RefreshDisplay();
}

// A choice of token texts ("_@M239_") or plain texts; selects position.
inline void FillChoice(WndForm* form, const char* name, std::initializer_list<const char*> texts, int position) {
  WndProperty* p = Prop(form, name);
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  for (const char* t : texts) f->addEnumText(ZVGetText(t));
  f->Set(position);
  p->RefreshDisplay();
}

// A yes/no read back into a setting; true when it took a new value.
inline bool ReadBool(WndForm* form, const char* name, bool& setting) {
  DataField* f = Field(form, name);
  if (f == nullptr || f->GetAsBoolean() == setting) return false;
  setting = f->GetAsBoolean();
  return true;
}

// A number or choice read back into an integer setting; true when it changed.
template <class T>
inline bool ReadInt(WndForm* form, const char* name, T& setting) {
  DataField* f = Field(form, name);
  if (f == nullptr) return false;
  const T value = static_cast<T>(f->GetAsInteger());
  if (value == setting) return false;
  setting = value;
  return true;
}

inline void Close(WndForm*& form) {
  if (form == nullptr) return;
  form->Destroy();
  delete form;
  form = nullptr;
}

}  // namespace subdlg
