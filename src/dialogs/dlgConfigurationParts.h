// What the files of the configuration dialog share: its state while it is
// open, the controls by name and the pages' fills and reads.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "dialogs/dlgConfiguration.h"
#include "ui/dlgTools.h"

namespace config {

// The open dialog's form.
extern WndForm* wf;
// What closing must act on.
extern bool taskchanged, requirerestart, utcchanged, waypointneedsave, fontschanged, snailchanged;
// The info-box types copied, -1 for none.
extern int cpyInfoBox[10];
// The keyboards the text and number buttons open (tests put their own).
extern ConfigTextEntry_t textEntry;
extern ConfigNumEntry_t numEntry;

// Every field's value as the opening left it. A field found here unchanged
// at closing is not read back: what it shows may be a rounding of its
// setting, or a stand-in for a setting it cannot show, and writing that
// back would change what the pilot never touched.
struct ShownValue {
  const DataField* field;
  int position;
  double number;
  std::string text;
};
extern std::vector<ShownValue> shownValues;

// ---- dlgConfiguration.cpp: pages, navigation, live controls

void OnGearWarningModeChange(DataField* sender, DataField::DataAccessKind_t mode);
bool PutOrChange(DataField::DataAccessKind_t mode);
void SetLocalTime();
void UpdateAirspaceVisibility();
int page2mode();

// ---- dlgConfigurationFields.cpp

// The field when the pilot changed it since the opening, else null.
DataField* Changed(const char* name);
// A real-number setting read back through a factor and its inverse: the
// last bits of the round trip are no change the pilot made.
bool Differs(double value, double setting);
DataField* Field(const char* name);
void FillBool(const char* name, bool value);
// A choice list of token texts ("_@M418_") or plain texts; selects value.
void FillChoice(const char* name, std::initializer_list<const char*> texts, int value);
void FillChoice21(const char* name, int value);
// A picker offers only files that are there: a stored file of a form the
// patterns do not list is offered too, one that is gone (the factory demo
// names on a card without them) is not, and the picker shows the empty
// entry. Closing untouched leaves the setting as it was either way.
void FillFile(const char* name, const char* folder, std::initializer_list<const char*> patterns,
              const char* setting, bool mapSets = false);
void FillKeyFields();
void FillNumber(const char* name, double value, const char* units = nullptr);
void FillPercentChoice(const char* name, int steps, int step, int position);
bool Has(const char* name);
WndProperty* Prop(const char* name);
bool ReadBool(const char* name, bool& setting);
// Choices of two or more positions stored as a flag: any position but 0.
bool ReadChoiceBool(const char* name, bool& setting);
bool ReadFile(const char* name, char* setting);
void ReadKeyFields();
void RememberShown(const WindowControl* w);
void ShowWindowControl(WndForm* form, const char* name, bool show);
long ShownContrast(short stored);
long ShownMillis(double millis);
double ShownRadius(double metres);
long StoredMillis(double shown);
bool Touched(const char* name);
double Value(const char* name);
ShownValue ValueOf(const DataField* f);

// Read-backs: true when the setting took a new value.
template <class T>
bool ReadChoice(const char* name, T& setting) {
  DataField* f = Changed(name);
  if (f == nullptr) return false;
  const T value = static_cast<T>(f->GetAsInteger());
  if (value == setting) return false;
  setting = value;
  return true;
}

// ---- dlgConfigurationInfoBoxes.cpp

void FillInfoBoxes();
void OnCopy(WndButton*);
void OnInfoBoxHelp(WindowControl* sender);
void OnPaste(WndButton*);
void ReadInfoBoxes();

// ---- dlgConfigurationWaypoints.cpp

void AskWaypointSave();
void OnWaypointDeleteClicked(WndButton*);
void OnWaypointEditClicked(WndButton*);
void OnWaypointNewClicked(WndButton*);
void OnWaypointSaveClicked(WndButton*);

// ---- dlgConfigurationPilot.cpp

void FillAircraftPage();
void FillPilotPage();
void FindTextButtons();
void ForgetTextButtons();
// Only the pilot's own choice stores: the loader's read at the field's
// creation sees an empty list and must not overwrite the setting.
void OnLiveTrackerStartConfig(DataField* sender, DataField::DataAccessKind_t mode);
void ReadPilotPage();
void UpdateAircraftConfig();
void UpdateButtons(WndForm* form);

// ---- dlgConfigurationDevices.cpp

void FillDeviceOptions();
void FillDevicePage();
void OnA(WndButton*);
void OnB(WndButton*);
void OnC(WndButton*);
void OnComPort1Data(DataField* sender, DataField::DataAccessKind_t mode);
void OnD(WndButton*);
void OnDeviceAData(DataField*, DataField::DataAccessKind_t mode);
void OnE(WndButton*);
void OnF(WndButton*);
void OnNextDevice(WndButton*);
// The terminal shows the slot as stored: what the pilot changed is
// written back first, so that refilling the fields afterwards loses nothing.
void OnTerminalClicked(WndButton*);
void ReadDeviceOptions();
int Slot();
// Stores each field of the slot that the pilot changed and that differs
// from its setting.
void UpdateDeviceSetupButton(int slot);

// ---- dlgConfigurationSystem.cpp

void FillSystemPages();
void ReadSystemPages(bool& unitschanged);

}  // namespace config
