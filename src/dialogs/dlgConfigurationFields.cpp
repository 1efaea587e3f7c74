// The configuration dialog's controls by name: filling them from the
// settings, what the pilot touched, and reading the touched ones back.
#include "dialogs/dlgConfigurationParts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/ProfileKeys.h"
#include "draw/DataOptions.h"
#include "lib/FileSystem.h"
#include "lib/UTF8.h"

namespace config {

// ---- controls by name (a control the form lacks is skipped)

WndProperty* Prop(const char* name) {
  // Null covers three cases alike: no open form, no control of that name, and a control that is
  // not a WndProperty. Callers therefore need just one test.
  return wf != nullptr ? dynamic_cast<WndProperty*>(wf->FindByName(name)) : nullptr;
}

DataField* Field(const char* name) {
  WndProperty* p = Prop(name);
  return p != nullptr ? p->GetDataField() : nullptr;
}

void ShowWindowControl(WndForm* form, const char* name, bool show) {
  if (form == nullptr) return;
  if (WindowControl* w = form->FindByName(name)) {
    if (show) w->Show();
    else w->Hide();
  }
}

// The texts are appended in the order given, so the first becomes position 0. value is such a
// position, and ReadChoice later stores the position back, so reordering or inserting texts
// changes what an already stored setting means.
void FillChoice(const char* name, std::initializer_list<const char*> texts, int value) {
  WndProperty* p = Prop(name);
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  for (const char* t : texts) f->addEnumText(ZVGetText(t));
  f->Set(value);
  p->RefreshDisplay();
}

void FillBool(const char* name, bool value) {
  WndProperty* p = Prop(name);
  if (p == nullptr || p->GetDataField() == nullptr) return;
  p->GetDataField()->Set(value);
  p->RefreshDisplay();
}

// value must already be in the shown unit, as nothing is converted here. Null units leave the
// field's own unit text as it is.
void FillNumber(const char* name, double value, const char* units) {
  WndProperty* p = Prop(name);
  if (p == nullptr || p->GetDataField() == nullptr) return;
  if (units != nullptr) p->GetDataField()->SetUnits(units);
  p->GetDataField()->Set(value);
  p->RefreshDisplay();
}

// The map sets of the old form: folders of the maps folder holding a
// topology file.
void AddMapSetFolders(DataFieldFileReader* f, const char* folder) {
  char top[MAX_PATH];
  if (!LocalPath(top, folder)) return;
  char pattern[MAX_PATH + 2];
  std::snprintf(pattern, sizeof pattern, "%s/*", top);
  for (zv::filesystem::directory_iterator it(pattern); it; ++it) {
    if (!it.isDirectory()) continue;
    char topology[MAX_PATH * 2];
    std::snprintf(topology, sizeof topology, "%s/%s/topology.tpl", top, it.getName());
    // The folder's name serves as both label and path, so the setting holds just the name of the
    // map set. A folder whose topology file cannot be read is left out.
    if (access(topology, R_OK) == 0) f->addFile(it.getName(), it.getName());
  }
  // Sorting is done here, before FillFile looks up the stored setting, so the selection is made on
  // the final order.
  f->Sort(0);
}

// Whether the stored file is there to be read, in the user data or (as the
// shipped polars are) in the system data. A folder is no file: the map sets
// among folders are listed by their topology file.
bool StoredFileExists(const char* folder, const char* setting) {
  char path[MAX_PATH];
  struct stat st;
  // path is captured by reference: the same test serves whichever candidate was written into it
  // last. stat comes first because the mode is meaningful only after it succeeded.
  auto readable = [&] { return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, R_OK) == 0; };
  // The system data is tried only when the user data gives no usable path or no readable file, so
  // a pilot's own file takes precedence over a shipped one.
  return (SafeLocalPath(path, folder, setting) && readable()) || (SafeSystemPath(path, folder, setting) && readable());
}

void FillFile(const char* name, const char* folder, std::initializer_list<const char*> patterns,
              const char* setting, bool mapSets) {
  WndProperty* p = Prop(name);
  auto* f = p != nullptr ? dynamic_cast<DataFieldFileReader*>(p->GetDataField()) : nullptr;
  if (f == nullptr) return;
  for (const char* pattern : patterns) f->ScanDirectoryTop(folder, pattern);
  if (mapSets) AddMapSetFolders(f, folder);
  // Files from subfolders are known by their path inside the folder; a
  // top-level file's path is its name.
  if (!f->Lookup(setting) && setting[0] != '\0' && StoredFileExists(folder, setting)) {
    // The label is the last part of the path while the entry keeps the whole path: "club/LS8.plr"
    // is listed as "LS8.plr".
    const char* slash = std::strrchr(setting, '/');
    f->addFile(slash != nullptr && slash[1] != '\0' ? slash + 1 : setting, setting);
    // Adding the entry is followed by a second lookup, which selects it; the first one failed
    // because it was not in the list yet.
    f->Lookup(setting);
  }
  p->RefreshDisplay();
}

// ---- what the pilot touched

std::vector<ShownValue> shownValues;

// File fields are compared by path and not by label, as two files in different subfolders may bear
// the same name. The text is copied into the snapshot, so later changes to the field cannot alter
// it; a null text is kept as empty.
ShownValue ValueOf(const DataField* f) {
  const char* text = nullptr;
  if (const auto* file = dynamic_cast<const DataFieldFileReader*>(f)) text = file->GetPathFile();
  else text = f->GetAsString();
  return {f, f->GetAsInteger(), f->GetAsFloat(), text != nullptr ? text : ""};
}

// Walks the control and its clients recursively and appends one snapshot for each property with a
// data field. It must run after the fills, else the filled values themselves would look like the
// pilot's changes. w must not be null.
void RememberShown(const WindowControl* w) {
  if (const auto* p = dynamic_cast<const WndProperty*>(w); p != nullptr && p->GetDataField() != nullptr)
    shownValues.push_back(ValueOf(p->GetDataField()));
  for (const WindowControl* client : w->Clients()) RememberShown(client);
}

// Compares the field as it is now with its snapshot, found by the field's address. Position,
// number and text must all agree for it to count as untouched. A pilot who changes a value and
// then sets it back has changed nothing.
DataField* Changed(const char* name) {
  DataField* f = Field(name);
  if (f == nullptr) return nullptr;
  const ShownValue now = ValueOf(f);
  for (const ShownValue& was : shownValues) {
    if (was.field != f) continue;
    // NaN is unequal even to itself, so two NaN numbers are matched explicitly; otherwise such a
    // field would count as changed at every closing.
    const bool same = was.position == now.position && was.text == now.text &&
                      (was.number == now.number || (std::isnan(was.number) && std::isnan(now.number)));
    return same ? nullptr : f;
  }
  // A field without a snapshot counts as changed, so its value is read back and not dropped.
  return f;
}

bool Touched(const char* name) { return Changed(name) != nullptr; }

// Two filters apply: the pilot must have changed the field, and the value must differ from the
// setting. True therefore means that the setting was written, and callers hang their restart or
// redraw flags on it.
bool ReadBool(const char* name, bool& setting) {
  DataField* f = Changed(name);
  if (f == nullptr) return false;
  const bool value = f->GetAsBoolean();
  if (value == setting) return false;
  setting = value;
  return true;
}

bool ReadChoiceBool(const char* name, bool& setting) {
  DataField* f = Changed(name);
  if (f == nullptr) return false;
  const bool value = f->GetAsInteger() != 0;
  if (value == setting) return false;
  setting = value;
  return true;
}

// setting must be a buffer of at least MAX_PATH bytes, since its size is not passed in.
bool ReadFile(const char* name, char* setting) {
  auto* f = dynamic_cast<DataFieldFileReader*>(Changed(name));
  if (f == nullptr) return false;
  const char* path = f->GetPathFile();
  if (std::strcmp(path, setting) == 0) return false;
  CopyTruncateString(setting, MAX_PATH, path);
  return true;
}

bool Has(const char* name) { return Field(name) != nullptr; }
// The tolerance is relative above 1 and absolute below: a setting of 5000 allows 0.000005, one of
// 0.3 allows 0.000000001.
bool Differs(double value, double setting) {
  return std::fabs(value - setting) > 1e-9 * std::max(1.0, std::fabs(setting));
}
// The field is used unchecked, so the control must exist. The page reads ask Touched first, which
// is false for a missing control.
double Value(const char* name) { return Field(name)->GetAsFloat(); }

// ---- shown / stored conversions

long ShownMillis(double millis) { return std::lround(millis * ALTITUDEMODIFY / 1000); }
// Inverse of ShownMillis. With a factor of 3.28084, an entry of 1000 is stored as 304800, which is
// shown as 1000 again.
long StoredMillis(double shown) { return std::lround(shown / ALTITUDEMODIFY * 1000); }
double ShownRadius(double metres) { return std::round(metres * DISTANCEMODIFY * 20) / 20; }
// Maps 0 to 255 onto percent: 127 gives 49.8 and is shown as 50.
long ShownContrast(short stored) { return std::lround(stored * 100.0 / 255); }

const char* const kChoices21[] = {"-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0",
                                  "+1",  "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10"};

// value is the position from 0 to 20 and not the signed number shown: 0 selects "-10", 10 selects
// "0" and 13 selects "+3".
void FillChoice21(const char* name, int value) {
  WndProperty* p = Prop(name);
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  for (const char* t : kChoices21) f->addEnumText(t);
  f->Set(value);
  p->RefreshDisplay();
}

// position counts steps and is no percentage, so callers divide by the same step here and multiply
// by it when reading back. With 11 steps of 10 the list runs from "0 %" to "100 %".
void FillPercentChoice(const char* name, int steps, int step, int position) {
  WndProperty* p = Prop(name);
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  for (int i = 0; i < steps; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%d %%", i * step);
    f->addEnumText(text);
  }
  f->Set(position);
  p->RefreshDisplay();
}

// ---- plain keys: filled and read back as their profile key rows say

double UnitFactor(ProfileUnit unit) {
  switch (unit) {
    case ProfileUnit::Altitude: return ALTITUDEMODIFY;
    case ProfileUnit::Distance: return DISTANCEMODIFY;
    case ProfileUnit::Lift: return LIFTMODIFY;
    case ProfileUnit::None: break;
  }
  return 1;
}

const char* UnitName(ProfileUnit unit) {
  switch (unit) {
    case ProfileUnit::Altitude: return Units::GetAltitudeName();
    case ProfileUnit::Distance: return Units::GetDistanceName();
    case ProfileUnit::Lift: return Units::GetVerticalSpeedName();
    case ProfileUnit::None: break;
  }
  // FillNumber takes null as "leave the field's units alone".
  return nullptr;
}

void FillChoiceList(const char* name, const char* choices, int value) {
  WndProperty* p = Prop(name);
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  // Splits at each bar: for "knots|m/s" the first piece is 5 long and t moves on by 6; the second
  // finds no bar, takes the remaining 3 characters and stops at the terminator. An empty string
  // adds no entry, nor does a bar at the very end.
  for (const char* t = choices; *t != '\0';) {
    const char* end = std::strchr(t, '|');
    const size_t n = end != nullptr ? static_cast<size_t>(end - t) : std::strlen(t);
    const std::string text(t, n);
    f->addEnumText(ZVGetText(text.c_str()));
    t += end != nullptr ? n + 1 : n;
  }
  f->Set(value);
  p->RefreshDisplay();
}

void FillKeyFields() {
  size_t count = 0;
  const ProfileKey* keys = ProfileKeyTable(&count);
  for (const ProfileKey& key : std::span(keys, count)) {
    const ProfileField& field = key.field;
    const double value = ProfileKeyNumber(key);
    // perUnit is how many stored steps make one unit, so it must not be 0. A value of 304800 with
    // perUnit 1000 and a factor of 3.28084 is shown as 1000.
    const double shown = value * UnitFactor(field.unit) / field.perUnit;
    switch (field.widget) {
      case ProfileWidget::Bool: FillBool(field.name, value != 0); break;
      case ProfileWidget::Choice: FillChoiceList(field.name, field.choices, static_cast<int>(value)); break;
      // Number shows a rounded value and Real the full one. The rounding is harmless to the
      // setting because ReadKeyFields skips fields that the pilot left alone.
      case ProfileWidget::Number: FillNumber(field.name, std::lround(shown), UnitName(field.unit)); break;
      case ProfileWidget::Real: FillNumber(field.name, shown, UnitName(field.unit)); break;
      case ProfileWidget::None: break;
    }
  }
}

void ReadKeyFields() {
  size_t count = 0;
  const ProfileKey* keys = ProfileKeyTable(&count);
  for (const ProfileKey& key : std::span(keys, count)) {
    const ProfileField& field = key.field;
    if (field.widget == ProfileWidget::None) continue;
    DataField* f = Changed(field.name);
    if (f == nullptr) continue;
    // Undoes the conversion of FillKeyFields, so the unit factors must still be those the fields
    // were filled with. Bool and Choice ignore this number and take the field's value directly.
    const double stored = f->GetAsFloat() / UnitFactor(field.unit) * field.perUnit;
    bool changed = false;
    switch (field.widget) {
      case ProfileWidget::Bool: changed = SetProfileKeyNumber(key, f->GetAsBoolean()); break;
      case ProfileWidget::Choice: changed = SetProfileKeyNumber(key, f->GetAsInteger()); break;
      case ProfileWidget::Number: changed = SetProfileKeyNumber(key, static_cast<double>(std::lround(stored))); break;
      case ProfileWidget::Real:
        // Differs comes first, so that the last bits lost in the round trip do not reach the
        // setter as a change.
        changed = Differs(stored, ProfileKeyNumber(key)) && SetProfileKeyNumber(key, stored);
        break;
      case ProfileWidget::None: break;
    }
    if (!changed) continue;
    if (field.twin != nullptr) {
      // The twin is written through a copy of the key whose setting pointer is redirected, so it
      // goes through the same setter with the same description. Its value is read from the key
      // just stored and not from the field.
      ProfileKey twin = key;
      twin.setting = field.twin;
      SetProfileKeyNumber(twin, ProfileKeyNumber(key));
    }
    // Reached only when the setter reported a change, so touching a field without altering its
    // setting asks for no restart.
    switch (field.change) {
      case ProfileChange::Restart: requirerestart = true; break;
      case ProfileChange::Task: taskchanged = true; break;
      case ProfileChange::None: break;
    }
  }
}

}  // namespace config
