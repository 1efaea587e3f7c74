// The configuration dialog: one form per settings group, its pages shown one
// at a time. Opening fills every control the form holds from its setting;
// closing writes a setting back only when the pilot changed its control and
// the value, converted back to the stored unit, differs from it, and raises
// the change markers that SettingsLeave acts on.
#include "dialogs/dlgConfiguration.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "calc/AltitudeAlarms.h"
#include "calc/CategoryPolar.h"
#include "calc/FlightState.h"
#include "calc/GlidePolar.h"
#include "calc/LDRotary.h"
#include "calc/PassRequests.h"
#include "calc/TimeGates.h"
#include "calc/task/PGTask.h"
#include "calc/task/RefreshTask.h"
#include "comm/ComPortList.h"
#include "comm/Device.h"
#include "comm/Sound.h"
#include "core/CheckSet.h"
#include "core/DataPath.h"
#include "core/DerivedInfo.h"
#include "core/DoInit.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/MessageBox.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "core/Profile.h"
#include "core/ProfileKeys.h"
#include "core/Settings.h"
#include "logger/LiveTracker.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/dlgTerminal.h"
#include "draw/DataOptions.h"
#include "draw/InfoBoxes.h"
#include "draw/MapWindow.h"
#include "lib/FileSystem.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/WaypointIndex.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"
#include "navdb/waypoints/WaypointWriter.h"
#include "platform/surface/ZVSurface.h"
#include "ui/Club.h"
#include "ui/DialogHooks.h"
#include "ui/Message.h"
#include "ui/SysOpMode.h"
#include "ui/dlgHelp.h"
#include "ui/dlgTextEntry.h"
#include "ui/dlgTools.h"

namespace {

constexpr int kModes = 4;
constexpr int kPages = 22;

struct ConfigPageNames_t {
  const char* szName;
  const char* szCpation;
  bool CopyPaste;
};

const ConfigPageNames_t ConfigPageNames[kModes][kPages] = {
    {
        {"frmSite", "_@M10_", false},
        {"frmAirspace", "_@M22_", false},
        {"frmDisplay", "_@M28_", false},
        {"frmTerrain", "_@M32_", false},
        {"frmFinalGlide", "_@M33_", false},
        {"frmSafety", "_@M34_", false},
        {"frmUnits", "_@M38_", false},
        {"frmInterface", "_@M11_", false},
        {"frmAppearance", "_@M12_", false},
        {"frmFonts", "_@M13_", false},
        {"frmVarioAppearance", "_@M14_", false},
        {"frmTask", "_@M15_", false},
        {"frmAlarms", "_@M1646_", false},
        {"frmInfoBoxCruise", "_@M18_", true},
        {"frmInfoBoxCircling", "_@M19_", true},
        {"frmInfoBoxFinalGlide", "_@M20_", true},
        {"frmInfoBoxAuxiliary", "_@M21_", true},
        {"frmLogger", "_@M24_", false},
        {"frmWaypointEdit", "_@M25_", false},
        {"frmSpecials1", "_@M26_", false},
        {"frmSpecials2", "_@M27_", false},
        {"frmEngineering1", "24 Engineering Menu", false},
    },
    {{"frmPilot", "_@M1785_", false}},
    {{"frmPolar", "_@M1786_", false}},
    {{"frmComm", "_@M1820_", false}},
};

// Portrait and landscape form of each mode.
const unsigned kForms[kModes][2] = {{668, 669}, {672, 673}, {670, 671}, {674, 675}};

WndForm* wf = nullptr;
short configMode = 0;
short config_page[kModes] = {0, 0, 0, 0};
WindowControl* wConfig[kPages] = {};
short numPages = 0;
int cpyInfoBox[10];

WndButton* buttonCopy = nullptr;
WndButton* buttonPaste = nullptr;

bool taskchanged = false;
bool requirerestart = false;
bool utcchanged = false;
bool waypointneedsave = false;
bool fontschanged = false;
bool snailchanged = false;

// ---- controls by name (a control the form lacks is skipped)

WndProperty* Prop(const char* name) {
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

// A choice list of token texts ("_@M418_") or plain texts; selects value.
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

void FillNumber(const char* name, double value, const char* units = nullptr) {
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
    if (access(topology, R_OK) == 0) f->addFile(it.getName(), it.getName());
  }
  f->Sort(0);
}

// Whether the stored file is there to be read, in the user data or (as the
// shipped polars are) in the system data. A folder is no file: the map sets
// among folders are listed by their topology file.
bool StoredFileExists(const char* folder, const char* setting) {
  char path[MAX_PATH];
  struct stat st;
  auto readable = [&] { return stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, R_OK) == 0; };
  return (SafeLocalPath(path, folder, setting) && readable()) || (SafeSystemPath(path, folder, setting) && readable());
}

// A picker offers only files that are there: a stored file of a form the
// patterns do not list is offered too, one that is gone (the factory demo
// names on a card without them) is not, and the picker shows the empty
// entry. Closing untouched leaves the setting as it was either way.
void FillFile(const char* name, const char* folder, std::initializer_list<const char*> patterns,
              const char* setting, bool mapSets = false) {
  WndProperty* p = Prop(name);
  auto* f = p != nullptr ? dynamic_cast<DataFieldFileReader*>(p->GetDataField()) : nullptr;
  if (f == nullptr) return;
  for (const char* pattern : patterns) f->ScanDirectoryTop(folder, pattern);
  if (mapSets) AddMapSetFolders(f, folder);
  // Files from subfolders are known by their path inside the folder; a
  // top-level file's path is its name.
  if (!f->Lookup(setting) && setting[0] != '\0' && StoredFileExists(folder, setting)) {
    const char* slash = std::strrchr(setting, '/');
    f->addFile(slash != nullptr && slash[1] != '\0' ? slash + 1 : setting, setting);
    f->Lookup(setting);
  }
  p->RefreshDisplay();
}

// ---- what the pilot touched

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
std::vector<ShownValue> shownValues;

ShownValue ValueOf(const DataField* f) {
  const char* text = nullptr;
  if (const auto* file = dynamic_cast<const DataFieldFileReader*>(f)) text = file->GetPathFile();
  else text = f->GetAsString();
  return {f, f->GetAsInteger(), f->GetAsFloat(), text != nullptr ? text : ""};
}

void RememberShown(const WindowControl* w) {
  if (const auto* p = dynamic_cast<const WndProperty*>(w); p != nullptr && p->GetDataField() != nullptr)
    shownValues.push_back(ValueOf(p->GetDataField()));
  for (const WindowControl* client : w->Clients()) RememberShown(client);
}

// The field when the pilot changed it since the opening, else null.
DataField* Changed(const char* name) {
  DataField* f = Field(name);
  if (f == nullptr) return nullptr;
  const ShownValue now = ValueOf(f);
  for (const ShownValue& was : shownValues) {
    if (was.field != f) continue;
    const bool same = was.position == now.position && was.text == now.text &&
                      (was.number == now.number || (std::isnan(was.number) && std::isnan(now.number)));
    return same ? nullptr : f;
  }
  return f;
}

bool Touched(const char* name) { return Changed(name) != nullptr; }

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

bool ReadBool(const char* name, bool& setting) {
  DataField* f = Changed(name);
  if (f == nullptr) return false;
  const bool value = f->GetAsBoolean();
  if (value == setting) return false;
  setting = value;
  return true;
}

// Choices of two or more positions stored as a flag: any position but 0.
bool ReadChoiceBool(const char* name, bool& setting) {
  DataField* f = Changed(name);
  if (f == nullptr) return false;
  const bool value = f->GetAsInteger() != 0;
  if (value == setting) return false;
  setting = value;
  return true;
}

bool ReadFile(const char* name, char* setting) {
  auto* f = dynamic_cast<DataFieldFileReader*>(Changed(name));
  if (f == nullptr) return false;
  const char* path = f->GetPathFile();
  if (std::strcmp(path, setting) == 0) return false;
  CopyTruncateString(setting, MAX_PATH, path);
  return true;
}

bool Has(const char* name) { return Field(name) != nullptr; }
// A real-number setting read back through a factor and its inverse: the
// last bits of the round trip are no change the pilot made.
bool Differs(double value, double setting) {
  return std::fabs(value - setting) > 1e-9 * std::max(1.0, std::fabs(setting));
}
double Value(const char* name) { return Field(name)->GetAsFloat(); }

// ---- shown / stored conversions

long ShownMillis(double millis) { return std::lround(millis * ALTITUDEMODIFY / 1000); }
long StoredMillis(double shown) { return std::lround(shown / ALTITUDEMODIFY * 1000); }
double ShownRadius(double metres) { return std::round(metres * DISTANCEMODIFY * 20) / 20; }
long ShownContrast(short stored) { return std::lround(stored * 100.0 / 255); }

const char* const kChoices21[] = {"-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1", "0",
                                  "+1",  "+2", "+3", "+4", "+5", "+6", "+7", "+8", "+9", "+10"};

void FillChoice21(const char* name, int value) {
  WndProperty* p = Prop(name);
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  for (const char* t : kChoices21) f->addEnumText(t);
  f->Set(value);
  p->RefreshDisplay();
}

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
  return nullptr;
}

void FillChoiceList(const char* name, const char* choices, int value) {
  WndProperty* p = Prop(name);
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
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
    const double shown = value * UnitFactor(field.unit) / field.perUnit;
    switch (field.widget) {
      case ProfileWidget::Bool: FillBool(field.name, value != 0); break;
      case ProfileWidget::Choice: FillChoiceList(field.name, field.choices, static_cast<int>(value)); break;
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
    const double stored = f->GetAsFloat() / UnitFactor(field.unit) * field.perUnit;
    bool changed = false;
    switch (field.widget) {
      case ProfileWidget::Bool: changed = SetProfileKeyNumber(key, f->GetAsBoolean()); break;
      case ProfileWidget::Choice: changed = SetProfileKeyNumber(key, f->GetAsInteger()); break;
      case ProfileWidget::Number: changed = SetProfileKeyNumber(key, static_cast<double>(std::lround(stored))); break;
      case ProfileWidget::Real:
        changed = Differs(stored, ProfileKeyNumber(key)) && SetProfileKeyNumber(key, stored);
        break;
      case ProfileWidget::None: break;
    }
    if (!changed) continue;
    if (field.twin != nullptr) {
      ProfileKey twin = key;
      twin.setting = field.twin;
      SetProfileKeyNumber(twin, ProfileKeyNumber(key));
    }
    switch (field.change) {
      case ProfileChange::Restart: requirerestart = true; break;
      case ProfileChange::Task: taskchanged = true; break;
      case ProfileChange::None: break;
    }
  }
}

// ---- page navigation

int page2mode() { return config_page[configMode] - 13; }

void NextPage(int Step) {
  if (wf == nullptr) return;
  short& page = config_page[configMode];
  page = static_cast<short>(page + Step);
  // With one frame or none there is nothing to turn to: the page stays 0,
  // inside both tables.
  const bool skipEngineering = configMode == 0 && !EngineeringMenu && numPages >= 2;
  const int last = skipEngineering ? numPages - 2 : numPages - 1;
  if (last <= 0) page = 0;
  else if (page > last) page = 0;
  else if (page < 0) page = static_cast<short>(last);

  const ConfigPageNames_t& entry = ConfigPageNames[configMode][page];
  const char* caption = entry.szCpation != nullptr ? ZVGetText(entry.szCpation) : "";
  if (caption == nullptr || caption[0] == '\0') caption = entry.szCpation != nullptr ? entry.szCpation : "";
  wf->SetCaption(caption);

  if (buttonCopy != nullptr) {
    if (entry.CopyPaste) buttonCopy->Show();
    else buttonCopy->Hide();
  }
  if (buttonPaste != nullptr) {
    if (entry.CopyPaste) buttonPaste->Show();
    else buttonPaste->Hide();
  }
  for (int i = 0; i < kPages; ++i) {
    if (wConfig[i] == nullptr) continue;
    if (i == page) wConfig[i]->Show();
    else wConfig[i]->Hide();
  }
}

void OnNextClicked(WndButton*) { NextPage(+1); }
void OnPrevClicked(WndButton*) { NextPage(-1); }

int FormKeyDown(WndForm* sender, unsigned KeyCode) {
  if (KeyCode != 54 && KeyCode != 55) return 0;
  const bool next = KeyCode == 55;
  NextPage(next ? +1 : -1);
  WindowControl* button = sender != nullptr ? sender->FindByName(next ? "cmdNext" : "cmdPrev") : nullptr;
  if (button == nullptr) return 0;
  button->SetFocus();
  return 1;
}

void OnCloseClicked(WndButton* sender) {
  WndForm* form = sender != nullptr ? sender->GetParentWndForm() : nullptr;
  if (form != nullptr) form->SetModalResult(mrOK);
}

// ---- sub-dialogs

void OnAirspaceWarningParamsClicked(WndButton*) { dlgAirspaceWarningParamsShowModal(); }
void OnAirspaceColoursClicked(WndButton*) {
  if (dlgAirspaceShowModal(true)) requirerestart = true;
}
void OnAirspaceModeClicked(WndButton*) {
  if (dlgAirspaceShowModal(false)) requirerestart = true;
}
void OnSetTopologyClicked(WndButton*) { dlgTopologyShowModal(); }
void OnSetCustomKeysClicked(WndButton*) { dlgCustomKeysShowModal(); }
void OnSetCustomMenuClicked(WndButton*) { dlgCustomMenuShowModal(); }
void OnSetInfoPagesClicked(WndButton*) { dlgInfoPagesShowModal(); }
void OnSetBottomBarClicked(WndButton*) { dlgBottomBarShowModal(); }
void OnMultimapsClicked(WndButton*) { dlgMultimapsShowModal(); }
void OnSetOverlaysClicked(WndButton*) { dlgOverlaysShowModal(); }
void OnTaskRulesClicked(WndButton*) { dlgTaskRules(); }
void OnZVMapOpenClicked(WndButton*) {}

// ---- live controls

bool PutOrChange(DataField::DataAccessKind_t mode) {
  return mode == DataField::daPut || mode == DataField::daChange;
}

void UpdateAirspaceVisibility() {
  if (DataField* f = Field("prpAirspaceDisplay")) {
    const int mode = f->GetAsInteger();
    ShowWindowControl(wf, "prpClipAltitude", mode == 1);
    ShowWindowControl(wf, "prpAltWarningMargin", mode == 2 || mode == 3);
  }
  if (DataField* f = Field("prpAirspaceFillType")) {
    const int fill = f->GetAsInteger();
    ShowWindowControl(wf, "prpAirspaceOpacity", fill == 1 || fill == 2);
  }
}

void OnAirspaceDisplay(DataField*, DataField::DataAccessKind_t mode) {
  if (PutOrChange(mode)) UpdateAirspaceVisibility();
}
void OnAirspaceFillType(DataField*, DataField::DataAccessKind_t mode) {
  if (PutOrChange(mode)) UpdateAirspaceVisibility();
}
void OnAspPermModified(DataField* sender, DataField::DataAccessKind_t mode) {
  if (PutOrChange(mode)) AspPermanentChanged = sender->GetAsInteger();
}

void OnAutoContrastChange(DataField* sender, DataField::DataAccessKind_t mode) {
  if (!PutOrChange(mode)) return;
  AutoContrast = sender->GetAsBoolean();
  for (const char* name : {"prpTerrainContrast", "prpTerrainBrightness"})
    if (WndProperty* p = Prop(name)) p->SetReadOnly(AutoContrast);
}

void OnGearWarningModeChange(DataField* sender, DataField::DataAccessKind_t mode) {
  if (!PutOrChange(mode)) return;
  GearWarningMode = sender->GetAsInteger();
  WndProperty* altitude = Prop("prpAlarmGearAltitude");
  if (altitude == nullptr) return;
  if (GearWarningMode != 0) {
    FillNumber("prpAlarmGearAltitude", ShownMillis(GearWarningAltitude), Units::GetAltitudeName());
    altitude->Show();
    altitude->SetReadOnly(false);
  } else {
    altitude->Hide();
    altitude->SetReadOnly(true);
  }
}

void SetLocalTime() {
  WndProperty* p = Prop("prpLocalTime");
  if (p == nullptr) return;
  LockFlightData();
  const double time = GPS_INFO.Time;
  UnlockFlightData();
  char text[32];
  Units::TimeToText(text, TimeLocal(static_cast<int>(time)));
  p->SetText(text);
}

void OnUTCData(DataField* sender, DataField::DataAccessKind_t mode) {
  switch (mode) {
  case DataField::daGet:
    break;
  case DataField::daPut:
  case DataField::daChange: {
    const int offset = static_cast<int>(std::lround(sender->GetAsFloat() * 3600));
    if (offset != UTCOffset) {
      UTCOffset = offset;
      utcchanged = true;
    }
    SetLocalTime();
    break;
  }
  default:
    StartupStore("........... DBG-905\r\n");
    break;
  }
}

// ---- info boxes

const char* const kInfoBoxModeNames[] = {"Cruise", "Circling", "FinalGlide", "Aux"};

void InfoBoxPropName(char* name, int item, int mode) {
  std::snprintf(name, 32, "prpInfoBox%s%1d", kInfoBoxModeNames[mode], item);
}

// The byte of InfoType that holds a mode's value.
int InfoTypeShift(int mode) {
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
        const char* text = Data_Options[i].Description != nullptr ? ZVGetText(Data_Options[i].Description) : "";
        f->addEnumText(text != nullptr ? text : "");
      }
      f->Sort(0);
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
    if (DataField* f = Field(name)) cpyInfoBox[item] = f->GetAsInteger();
  }
}

void OnPaste(WndButton*) {
  const int mode = page2mode();
  if (mode < 0 || mode > 3 || cpyInfoBox[0] < 0) return;
  if (MessageBoxX(MsgToken(510), MsgToken(354), mbYesNo) != IdYes) return;
  for (int item = 0; item < 8; ++item) {
    char name[32];
    InfoBoxPropName(name, item, mode);
    WndProperty* p = Prop(name);
    if (p == nullptr || p->GetDataField() == nullptr) continue;
    if (cpyInfoBox[item] >= 0 && cpyInfoBox[item] < NumDataOptions) {
      p->GetDataField()->Set(cpyInfoBox[item]);
      p->RefreshDisplay();
    }
  }
}

void OnInfoBoxHelp(WindowControl* sender) {
  auto* p = dynamic_cast<WndProperty*>(sender);
  if (p == nullptr || p->GetDataField() == nullptr) return;
  static const unsigned tokens[4] = {835, 834, 836, 833};
  const int mode = page2mode();
  if (mode < 0 || mode > 3) return;
  char mode_name[20];
  CopyTruncateString(mode_name, sizeof mode_name, MsgToken(tokens[mode]));
  char caption[100];
  std::snprintf(caption, sizeof caption, "InfoBox %s in %s mode", p->GetCaption(), mode_name);
  char key[32];
  std::snprintf(key, sizeof key, "_@H%d_", 800 + p->GetDataField()->GetAsInteger());
  dlgHelpShowModal(caption, key);
}

// ---- waypoints

void AskWaypointSave() {
  if (WaypointsOutOfRange == 2 && MessageBoxX(MsgToken(810), MsgToken(811), mbYesNo) != IdYes) {
    waypointneedsave = false;
    return;
  }
  WaypointWriteFiles();
  waypointneedsave = false;
}

void OnWaypointSaveClicked(WndButton*) { AskWaypointSave(); }

int WaypointCount() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return static_cast<int>(WayPointList.size());
}

void OnWaypointNewClicked(WndButton*) {
  if (WaypointCount() <= NUMRESWP) {
    MessageBoxX(MsgToken(478), MsgToken(457), mbOk);
    return;
  }
  WAYPOINT edit{};
  LockFlightData();
  edit.Latitude = GPS_INFO.Latitude;
  edit.Longitude = GPS_INFO.Longitude;
  const double gps_altitude = GPS_INFO.Altitude;
  UnlockFlightData();
  WaypointAltitudeFromTerrain(&edit);
  if (gps_altitude > edit.Altitude && RUN_MODE != RUN_SIM) edit.Altitude = gps_altitude;
  edit.FileNum = 0;
  edit.Flags = 0;
  edit.Comment = static_cast<char*>(std::calloc(MAX_COMMENT + 1, 1));
  if (edit.Comment == nullptr) {
    MSG_NotEnoughMemory();
    return;
  }
  edit.Format = 0;
  edit.RunwayLen = 0;
  edit.RunwayDir = -1;
  edit.Number = WaypointCount();
  edit.Style = 1;

  dlgWaypointEditShowModal(&edit);

  if (edit.Flags & AIRPORT) edit.Style = 5;
  else if (edit.Flags & LANDPOINT) edit.Style = 3;
  if (edit.Name[0] == '\0') {
    FreeWaypointTexts(edit);
    return;
  }
  bool added = false;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    added = AddWaypoint(edit);
  }
  if (added) waypointneedsave = true;
  else FreeWaypointTexts(edit);
}

// A waypoint the pilot may edit or delete: -1 when the choice ends here.
int PickWaypoint(int lowest) {
  const int index = dlgWayPointSelect(0, 90, -1, 0);
  if (index < lowest) return -1;
  short format = 0;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    if (index >= static_cast<int>(WayPointList.size())) return -1;
    format = WayPointList[index].Format;
  }
  if (format == LKW_VIRTUAL) {
    MessageBoxX(MsgToken(716), MsgToken(775), mbOk);
    return -1;
  }
  return index;
}

void OnWaypointEditClicked(WndButton*) {
  if (CheckClubVersion()) {
    ClubForbiddenMsg();
    return;
  }
  const int index = PickWaypoint(0);
  if (index < 0) return;
  // The editor works on a copy with a comment of its own, so the
  // calculation thread never reads a half-typed name or a freed comment.
  WAYPOINT edit;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    edit = WayPointList[index];
  }
  char* comment = static_cast<char*>(std::calloc(MAX_COMMENT + 1, 1));
  if (comment == nullptr) {
    MSG_NotEnoughMemory();
    return;
  }
  if (edit.Comment != nullptr) CopyTruncateString(comment, MAX_COMMENT + 1, edit.Comment);
  edit.Comment = comment;

  dlgWaypointEditShowModal(&edit);

  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    if (index < static_cast<int>(WayPointList.size())) {
      WAYPOINT& entry = WayPointList[index];
      std::free(entry.Comment);
      edit.Details = entry.Details;
      edit.FileLine = entry.FileLine;
      entry = edit;
      // It may have moved.
      WaypointIndexChanged();
      comment = nullptr;
    }
  }
  std::free(comment);
  waypointneedsave = true;
}

void OnWaypointDeleteClicked(WndButton*) {
  if (CheckClubVersion()) {
    ClubForbiddenMsg();
    return;
  }
  const int index = PickWaypoint(NUMRESWP);
  if (index < 0) return;
  char name[sizeof(WAYPOINT::Name)];
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    CopyTruncateString(name, sizeof name, WayPointList[index].Name);
  }
  if (MessageBoxX(name, MsgToken(229), mbYesNo) != IdYes) return;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    if (index < static_cast<int>(WayPointList.size())) WayPointList[index].FileNum = -1;
  }
  waypointneedsave = true;
  WAYPOINTFILECHANGED = true;
}

// ---- the pilot and aircraft pages' text buttons

ConfigTextEntry_t textEntry = nullptr;
ConfigNumEntry_t numEntry = nullptr;

WndButton* buttonPilotName = nullptr;
WndButton* buttonLiveTrackersrv = nullptr;
WndButton* buttonLiveTrackerport = nullptr;
WndButton* buttonLiveTrackerusr = nullptr;
WndButton* buttonLiveTrackerpwd = nullptr;
WndButton* buttonAircraftType = nullptr;
WndButton* buttonAircraftRego = nullptr;
WndButton* buttonCompetitionClass = nullptr;
WndButton* buttonCompetitionID = nullptr;

// What the keyboard hands back: at most 39 characters, upper case.
constexpr size_t kEntryChars = 39;

// Opens the keyboard on text; false when a test's answerer cancelled it.
bool TextEntry(char* text, size_t size, bool upper) {
  char entry[PROFILE_TEXT_LONG];
  CopyTruncateString(entry, sizeof entry, text);
  // The keyboard keeps what was typed however its form ends.
  if (textEntry != nullptr) {
    if (!textEntry(entry, sizeof entry, false)) return false;
  } else {
    dlgTextEntryShowModal(entry, static_cast<int>(kEntryChars + 1), false);
  }
  CopyTruncateStringUTF8(text, size, entry, kEntryChars);
  if (upper) {
    for (char* p = text; *p; ++p) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  }
  return true;
}

void ButtonCaption(WndButton* button, unsigned token, const char* value) {
  if (button == nullptr) return;
  char caption[120];
  std::snprintf(caption, sizeof caption, "%s: %s", MsgToken(token), *value ? value : MsgToken(7));
  CropIncompleteUTF8(caption);
  button->SetCaption(caption);
}

void UpdateButtons(WndForm* form) {
  ButtonCaption(buttonPilotName, 524, PilotName_Config);
  ButtonCaption(buttonAircraftType, 59, AircraftType_Config);
  ButtonCaption(buttonAircraftRego, 57, AircraftRego_Config);
  ButtonCaption(buttonCompetitionClass, 936, CompetitionClass_Config);
  ButtonCaption(buttonCompetitionID, 938, CompetitionID_Config);
  ShowWindowControl(form, "cmdBth", false);
}

// The maintenance mode's code, typed as the pilot's name.
constexpr const char* kSysopCode = "TAVEN";

void CloseConfiguration() {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnPilotNameClicked(WndButton*) {
  char text[PROFILE_TEXT_LONG];
  CopyTruncateString(text, sizeof text, PilotName_Config);
  if (TextEntry(text, sizeof text, true)) {
    if (!SysOpMode) {
      if (std::strcmp(text, kSysopCode) == 0) {
        Sysop("SYSOP");
        CloseConfiguration();
        return;
      }
      CopyTruncateString(PilotName_Config, text);
    } else if (std::strlen(text) >= 2) {
      // A maintenance command, never a name.
      if (Sysop(text)) {
        CloseConfiguration();
        return;
      }
    }
  }
  UpdateButtons(wf);
}

template <size_t N>
void EditText(char (&setting)[N], bool upper = true) {
  TextEntry(setting, N, upper);
  UpdateButtons(wf);
}

void OnLiveTrackersrvClicked(WndButton*) { EditText(LiveTrackersrv_Config, false); }
void OnLiveTrackerusrClicked(WndButton*) { EditText(LiveTrackerusr_Config, false); }

// The keyboard opens empty: the stored password is never shown. Only a
// non-empty entry replaces it; the profile writer keeps it in the store.
void OnLiveTrackerpwdClicked(WndButton*) {
  char text[PROFILE_TEXT_LONG] = "";
  if (TextEntry(text, sizeof text, false) && text[0] != '\0') CopyTruncateString(LiveTrackerpwd_Config, text);
  UpdateButtons(wf);
}

// A number that is no port leaves the setting; a text without digits is 0.
void OnLiveTrackerportClicked(WndButton*) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", LiveTrackerport_Config);
  bool done = true;
  if (numEntry != nullptr) done = numEntry(text, sizeof text);
  else dlgNumEntryShowModal(text, static_cast<int>(sizeof text), false);
  if (done) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text) LiveTrackerport_Config = 0;
    else if (errno == 0 && value >= 1 && value <= 65535) LiveTrackerport_Config = static_cast<int>(value);
  }
  UpdateButtons(wf);
}

void OnAircraftTypeClicked(WndButton*) { EditText(AircraftType_Config); }
void OnAircraftRegoClicked(WndButton*) { EditText(AircraftRego_Config); }
void OnCompetitionClassClicked(WndButton*) { EditText(CompetitionClass_Config); }
void OnCompetitionIDClicked(WndButton*) { EditText(CompetitionID_Config); }

WndButton* TextButton(const char* name, ClickNotifyCallback_t click) {
  auto* b = wf != nullptr ? dynamic_cast<WndButton*>(wf->FindByName(name)) : nullptr;
  if (b != nullptr) b->SetOnClickNotify(click);
  return b;
}

void FindTextButtons() {
  buttonPilotName = TextButton("cmdPilotName", OnPilotNameClicked);
  buttonLiveTrackersrv = TextButton("cmdLiveTrackersrv", OnLiveTrackersrvClicked);
  buttonLiveTrackerport = TextButton("cmdLiveTrackerport", OnLiveTrackerportClicked);
  buttonLiveTrackerusr = TextButton("cmdLiveTrackerusr", OnLiveTrackerusrClicked);
  buttonLiveTrackerpwd = TextButton("cmdLiveTrackerpwd", OnLiveTrackerpwdClicked);
  buttonAircraftType = TextButton("cmdAircraftType", OnAircraftTypeClicked);
  buttonAircraftRego = TextButton("cmdAircraftRego", OnAircraftRegoClicked);
  buttonCompetitionClass = TextButton("cmdCompetitionClass", OnCompetitionClassClicked);
  buttonCompetitionID = TextButton("cmdCompetitionID", OnCompetitionIDClicked);
}

void ForgetTextButtons() {
  buttonPilotName = buttonLiveTrackersrv = buttonLiveTrackerport = buttonLiveTrackerusr = buttonLiveTrackerpwd =
      nullptr;
  buttonAircraftType = buttonAircraftRego = buttonCompetitionClass = buttonCompetitionID = nullptr;
}

// Only the pilot's own choice stores: the loader's read at the field's
// creation sees an empty list and must not overwrite the setting.
void OnLiveTrackerStartConfig(DataField* sender, DataField::DataAccessKind_t mode) {
  if (sender == nullptr || !PutOrChange(mode)) return;
  const int value = sender->GetAsInteger();
  if (value == LiveTrackerStart_config) return;
  LiveTrackerStart_config = value;
  requirerestart = true;
}

// ---- the device page

const char* const kSpeeds[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};

struct DeviceModel {
  const char* text;
  int code;
};
const DeviceModel kModels[] = {
    {"Generic", 10000},
    {"HP31x", 10201},
    {"MedionP5", 11401},
    {"MIO", 10600},
    {"Nokia500", 12001},
    {"PN6000", 10401},
    {"Navigon", 10700},
    {"Holux FunTrek GM-130 / GM-132", 14001},
    {"Medion S3747 / Royaltek BV-3200", 14101},
    {"LX MiniMap", 15000},
    {"Keyboard A", 10011},
    {"KeyBoard B", 10012},
    {"KeyBoard C", 10013},
    {"KeyBoard 1", 10021},
    {"KeyBoard 2", 10022},
    {"KeyBoard 3", 10023},
};

int GlobalToBoxType(int code) {
  for (int i = 0; i < static_cast<int>(std::size(kModels)); ++i)
    if (kModels[i].code == code) return i;
  return 0;
}

int dwDeviceIndex[NUMDEV];
// While the slot's fields are being filled their callbacks only show:
// a half-filled slot is never written back.
bool deviceFilling = false;

const char* const kSlotButtons[NUMDEV] = {"cmdA", "cmdB", "cmdC", "cmdD", "cmdE", "cmdF"};

int Slot() { return SelectedDevice >= 0 && SelectedDevice < NUMDEV ? SelectedDevice : 0; }

bool IsBluetoothPort(const char* port) {
  return std::strlen(port) > 3 && (std::strncmp(port, "BT:", 3) == 0 || std::strncmp(port, "Bluetooth Server", 3) == 0);
}

bool IsNetworkPort(const char* port) {
  return std::strcmp(port, "TCPClient") == 0 || std::strcmp(port, "TCPServer") == 0 ||
         std::strcmp(port, "UDPServer") == 0;
}

void SetDisabled(int slot, bool disabled) {
  CScopeLock guard(LockComm, UnlockComm);
  DeviceList[slot].Disabled = disabled;
}

void UpdateComPortSetting(WndForm* form, int slot, const char* port) {
  if (form == nullptr || wf == nullptr) return;
  if (WindowControl* frame = form->FindByName("frmCommName")) {
    char caption[100];
    CopyTruncateStringUTF8(caption, sizeof caption, MsgToken(232), 24);
    if (caption[0] != '\0') {
      // The last whole character gives way to the slot letter; a text that
      // ends in a space ("Device ") keeps it and takes the letter after it.
      char* last = caption;
      for (char* p = caption; *p; p += std::max(1u, SequenceLengthUTF8(p))) last = p;
      if (*last == ' ') last += 1;
      if (last < caption + sizeof caption - 1) {
        last[0] = static_cast<char>('A' + slot);
        last[1] = '\0';
      }
    }
    frame->SetCaption(caption);
  }

  const DataField* driver = Field("prpComDevice1");
  const char* name = driver != nullptr && driver->GetAsString() != nullptr ? driver->GetAsString() : "";
  const bool disabled = std::strcmp(name, "DISABLED") == 0;
  const bool hide = disabled || std::strcmp(name, "Internal") == 0;
  if (driver != nullptr) SetDisabled(slot, disabled);
  for (const char* field : {"prpComPort1", "prpComSpeed1", "prpComBit1", "prpComIpAddr1", "prpComIpPort1",
                            "prpExtSound1"})
    if (hide) ShowWindowControl(form, field, false);

  for (int i = 0; i < NUMDEV; ++i) {
    if (auto* b = dynamic_cast<WndButton*>(form->FindByName(kSlotButtons[i]))) {
      b->LedSetOnOff(!DeviceList[i].Disabled);
      b->Redraw();
    }
  }

  if (!hide) {
    const bool serial = !IsBluetoothPort(port) && !IsNetworkPort(port) && DeviceList[slot].iSharedPort < 0;
    const bool client = std::strcmp(port, "TCPClient") == 0;
    ShowWindowControl(form, "prpComPort1", true);
    ShowWindowControl(form, "prpComSpeed1", serial);
    ShowWindowControl(form, "prpComBit1", serial);
    ShowWindowControl(form, "prpComIpAddr1", !serial && client);
    ShowWindowControl(form, "prpComIpPort1", !serial && IsNetworkPort(port));
    ShowWindowControl(form, "prpExtSound1", IsSoundInit());
  }

  if (WndProperty* status = Prop("prpStatus")) {
    char text[64] = "";
    {
      CScopeLock guard(LockComm, UnlockComm);
      const DeviceDescriptor_t& d = DeviceList[slot];
      if (d.nmeaParser.gpsValid) std::strcat(text, "GPSFix ");
      if (d.nmeaParser.isFlarm) std::strcat(text, "Flarm ");
      if (d.nmeaParser.RMZAvailable || d.nmeaParser.TASAvailable) std::strcat(text, "Baro ");
      if (d.iSharedPort >= 0) std::strcat(text, "Shared ");
    }
    status->SetText(text);
    if (DeviceList[slot].Disabled) status->Hide();
    else status->Show();
  }
}

// The slot's fields as UpdateDeviceEntries filled them: one slot is shown
// at a time, and a field the pilot left alone is not stored (a speed or a
// port the lists lack would otherwise come back as another one).
std::vector<ShownValue> slotShown;

DataField* SlotChanged(const char* name) {
  DataField* f = Field(name);
  if (f == nullptr) return nullptr;
  const ShownValue now = ValueOf(f);
  for (auto was = slotShown.begin(); was != slotShown.end(); ++was) {
    if (was->field != f) continue;
    if (was->position == now.position && was->text == now.text) return nullptr;
    // Touched once, the field is stored from now on, also when it returns
    // to its first value: its change was stored at once.
    slotShown.erase(was);
    return f;
  }
  return f;
}

// Stores each field of the slot that the pilot changed and that differs
// from its setting.
void UpdateDeviceSetupButton(int slot) {
  if (wf == nullptr || slot < 0 || slot >= NUMDEV) return;
  if (const DataField* f = SlotChanged("prpComPort1"); f != nullptr && f->GetAsString() != nullptr) {
    if (std::strcmp(f->GetAsString(), szPort[slot]) != 0) {
      CopyTruncateString(szPort[slot], f->GetAsString());
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpExtSound1")) {
    if (f->GetAsBoolean() != UseExtSound[slot]) UseExtSound[slot] = f->GetAsBoolean();
  }
  if (const DataField* f = SlotChanged("prpComSpeed1")) {
    const unsigned v = static_cast<unsigned>(f->GetAsInteger());
    if (v != dwSpeedIndex[slot]) {
      dwSpeedIndex[slot] = v;
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpComBit1")) {
    const unsigned v = static_cast<unsigned>(f->GetAsInteger());
    if (v != dwBitIndex[slot]) {
      dwBitIndex[slot] = v;
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpComIpAddr1"); f != nullptr && f->GetAsString() != nullptr) {
    char address[IPADDRESS_SIZE];
    CopyTruncateString(address, sizeof address, f->GetAsString(), IPADDRESS_SIZE - 1);
    if (std::strcmp(address, szIpAddress[slot]) != 0) {
      CopyTruncateString(szIpAddress[slot], address);
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpComIpPort1")) {
    const unsigned v = static_cast<unsigned>(f->GetAsInteger());
    if (v != dwIpPort[slot]) {
      dwIpPort[slot] = v;
      COMPORTCHANGED = true;
    }
  }
  if (const DataField* f = SlotChanged("prpComDevice1")) {
    const int position = f->GetAsInteger();
    if (position != dwDeviceIndex[slot]) {
      dwDeviceIndex[slot] = position;
      COMPORTCHANGED = true;
      WriteDeviceSettings(slot, devRegisterGetName(position));
    }
  }
  UpdateComPortSetting(wf, slot, szPort[slot]);
}

void FillPortList(int slot) {
  WndProperty* p = Prop("prpComPort1");
  DataField* f = p != nullptr ? p->GetDataField() : nullptr;
  if (f == nullptr) return;
  f->Clear();
  int selected = -1, count = 0;
  for (const COMMPortItem_t& item : COMMPort) {
    f->addEnumText(item._sName.c_str(), item._sLabel.empty() ? nullptr : item._sLabel.c_str());
    if (item.IsSamePort(szPort[slot])) selected = count;
    ++count;
  }
  // A port that is gone is kept, so that an untouched slot stays as it was.
  if (selected < 0) {
    f->addEnumText(szPort[slot]);
    selected = count;
  }
  f->Set(selected);
  p->RefreshDisplay();
}

// Fills the slot's fields from its settings.
void UpdateDeviceEntries(int slot) {
  if (wf == nullptr) return;
  deviceFilling = true;
  FillPortList(slot);
  if (WndProperty* p = Prop("prpComSpeed1"); p != nullptr && p->GetDataField() != nullptr) {
    p->SetReadOnly(false);
    p->GetDataField()->Set(static_cast<int>(dwSpeedIndex[slot]));
    p->RefreshDisplay();
  }
  if (DataField* f = Field("prpComBit1")) {
    f->Set(static_cast<int>(dwBitIndex[slot]));
    Prop("prpComBit1")->RefreshDisplay();
  }
  FillBool("prpExtSound1", UseExtSound[slot]);
  if (WndProperty* p = Prop("prpComIpAddr1"); p != nullptr && p->GetDataField() != nullptr) {
    p->GetDataField()->Set(szIpAddress[slot]);
    p->RefreshDisplay();
  }
  if (WndProperty* p = Prop("prpComIpPort1"); p != nullptr && p->GetDataField() != nullptr) {
    p->GetDataField()->Set(static_cast<int>(dwIpPort[slot]));
    p->RefreshDisplay();
  }
  if (WndProperty* p = Prop("prpComDevice1"); p != nullptr && p->GetDataField() != nullptr) {
    p->GetDataField()->Set(dwDeviceIndex[slot]);
    p->RefreshDisplay();
  }
  deviceFilling = false;
  slotShown.clear();
  for (const char* name : {"prpComPort1", "prpExtSound1", "prpComSpeed1", "prpComBit1", "prpComIpAddr1",
                           "prpComIpPort1", "prpComDevice1"})
    if (DataField* f = Field(name)) slotShown.push_back(ValueOf(f));
  UpdateButtons(wf);
  UpdateComPortSetting(wf, slot, szPort[slot]);
}

void SelectSlot(int slot) {
  UpdateDeviceSetupButton(Slot());
  SelectedDevice = slot;
  UpdateDeviceEntries(slot);
}

void OnA(WndButton*) { SelectSlot(0); }
void OnB(WndButton*) { SelectSlot(1); }
void OnC(WndButton*) { SelectSlot(2); }
void OnD(WndButton*) { SelectSlot(3); }
void OnE(WndButton*) { SelectSlot(4); }
void OnF(WndButton*) { SelectSlot(5); }
void OnNextDevice(WndButton*) { SelectSlot((Slot() + 1) % NUMDEV); }

// The terminal shows the slot as stored: what the pilot changed is
// written back first, so that refilling the fields afterwards loses nothing.
void OnTerminalClicked(WndButton*) {
  UpdateDeviceSetupButton(Slot());
  dlgTerminal(Slot());
  UpdateDeviceEntries(Slot());
}

void OnDeviceAData(DataField*, DataField::DataAccessKind_t mode) {
  if (PutOrChange(mode)) {
    if (!deviceFilling) UpdateDeviceSetupButton(Slot());
  } else if (mode == DataField::daInc || mode == DataField::daDec || mode == DataField::daSpecial) {
    StartupStore("........... DBG-902\r\n");
  }
}

void OnComPort1Data(DataField* sender, DataField::DataAccessKind_t mode) {
  if (sender == nullptr || !PutOrChange(mode) || wf == nullptr) return;
  const char* port = sender->GetAsString();
  UpdateComPortSetting(wf, Slot(), port != nullptr ? port : "");
}

void InitDlgDevice(WndForm* form) {
  const int border = DLGSCALE(2);
  const int width = (form->GetWidth() - 7 * border) / 6;
  for (int k = 0; k < NUMDEV; ++k) {
    auto* b = dynamic_cast<WndButton*>(form->FindByName(kSlotButtons[k]));
    if (b == nullptr) continue;
    b->SetWidth(width);
    b->SetLeft(border + k * (width + border));
    b->LedSetMode(2);
    b->LedSetOnOff(!DeviceList[k].Disabled);
    if (k == 0) OnA(b);
  }
}

void FillDevicePage() {
  if (!Has("prpComDevice1")) return;
  const int slot = Slot();
  deviceFilling = true;
  if (DataField* f = Field("prpComSpeed1")) {
    for (const char* s : kSpeeds) f->addEnumText(s);
  }
  if (DataField* f = Field("prpComBit1")) {
    f->addEnumText("8bit");
    f->addEnumText("7bit");
  }
  deviceFilling = false;

  // Each opening matches the slots' names anew; a name no driver has shows
  // "DISABLED" and is kept while the slot is left alone.
  int disabledPosition = 0;
  for (int i = 0; i < DeviceRegisterCount; ++i)
    if (std::strcmp(devRegisterGetName(i), "DISABLED") == 0) disabledPosition = i;
  for (int& index : dwDeviceIndex) index = disabledPosition;
  DataField* drivers = Field("prpComDevice1");
  for (int i = 0; i < DeviceRegisterCount; ++i) {
    const char* name = devRegisterGetName(i);
    drivers->addEnumText(name);
    for (int s = 0; s < NUMDEV; ++s) {
      char stored[DEVNAMESIZE + 1];
      ReadDeviceSettings(s, stored);
      if (std::strcmp(stored, name) == 0) dwDeviceIndex[s] = i;
    }
  }
  drivers->Sort(3);
  UpdateDeviceEntries(slot);

  UpdateDeviceSetupButton(slot);
  if (!IsSoundInit()) ShowWindowControl(wf, "prpExtSound1", false);
  InitDlgDevice(wf);
}

void FillDeviceOptions() {
  FillBool("prpUseGeoidSeparation", UseGeoidSeparation);
  FillChoice("prpPollingMode", {"_@M480_", "_@M529_"}, PollingMode ? 1 : 0);
  if (WndProperty* p = Prop("prpAppInfoBoxModel"); p != nullptr && p->GetDataField() != nullptr) {
    for (const DeviceModel& m : kModels) p->GetDataField()->addEnumText(m.text);
    p->GetDataField()->Set(GlobalToBoxType(GlobalModelType));
    p->RefreshDisplay();
  }
}

void ReadDeviceOptions() {
  ReadBool("prpUseGeoidSeparation", UseGeoidSeparation);
  ReadChoiceBool("prpPollingMode", PollingMode);
  if (DataField* f = Changed("prpAppInfoBoxModel")) {
    const int position = f->GetAsInteger();
    if (position != GlobalToBoxType(Appearance.InfoBoxModel)) {
      const int code = position >= 0 && position < static_cast<int>(std::size(kModels)) ? kModels[position].code
                                                                                         : kModels[0].code;
      Appearance.InfoBoxModel = code;
      GlobalModelType = code;
      requirerestart = true;
    }
  }
}

// ---- the pilot page

void FillPilotPage() {
  FillNumber("prpLiveTrackerInterval", LiveTrackerInterval, "sec");
  FillBool("prpLiveTrackerRadar_config", LiveTrackerRadar_config);
  FillChoice("prpLiveTrackerStart_config", {"_@M2334_", "_@M2335_"}, LiveTrackerStart_config);
}

void ReadPilotPage() {
  const bool was_on = LiveTrackerInterval > 0 || LiveTrackerRadar_config;
  if (Touched("prpLiveTrackerInterval")) {
    const int v = static_cast<int>(std::lround(Value("prpLiveTrackerInterval")));
    if (v != LiveTrackerInterval) {
      LiveTrackerInterval = v;
      requirerestart = true;
    }
  }
  if (ReadBool("prpLiveTrackerRadar_config", LiveTrackerRadar_config)) requirerestart = true;
  // Switched on for the service's own host without its application secret,
  // the tracker would only note in the log that it did not start.
  const bool now_on = LiveTrackerInterval > 0 || LiveTrackerRadar_config;
  if (!was_on && now_on &&
      LiveTrackerLacksServiceSecret(LiveTrackersrv_Config, LiveTrackerInterval, LiveTrackerRadar_config))
    MessageBoxX(MsgToken(2361), "", mbOk);
}

// ---- the aircraft page

void FillAircraftPage() {
  FillChoice("prpAircraftCategory", {"_@M328_", "_@M520_", "_@M2148_", "_@M313_"}, AircraftCategory);
  FillFile("prpPolarFile", "_Polars", {"*.plr"}, szPolarFile[0] != '\0' ? szPolarFile : "Default.plr");
  if (Has("prpMaxManoeuveringSpeed"))
    FillNumber("prpMaxManoeuveringSpeed", std::lround(SPEEDMODIFY * SAFTEYSPEED), Units::GetHorizontalSpeedName());
  FillNumber("prpHandicap", Handicap);
  FillNumber("prpBallastSecsToEmpty", BallastSecsToEmpty);
  FillChoice("prpGliderSymbol",
             {"_@M227_", "_@M2317_", "_@M2318_", "_@M2319_", "_@M2320_", "_@M2321_", "_@M2325_", "_@M2326_",
              "_@M2331_", "_@M2332_"},
             GliderSymbol);
}

void UpdateAircraftConfig() {
  bool categoryPolar = false;
  if (ReadChoice("prpAircraftCategory", AircraftCategory)) {
    requirerestart = true;
    AIRCRAFTTYPECHANGED = true;
    if (AircraftCategory == umParaglider) AATEnabled = true;
    // The new category's own polar, unless the pilot already flies one of
    // its kind; a polar or speed chosen in this same visit still wins below.
    categoryPolar = ApplyCategoryPolar(AircraftCategory, true);
    if (categoryPolar) {
      POLARFILECHANGED = true;
      GlidePolar::SetBallast();
    }
  }
  if (auto* f = dynamic_cast<DataFieldFileReader*>(Changed("prpPolarFile"))) {
    const char* path = f->GetPathFile();
    if (*path == '\0') path = "Default.plr";
    if (std::strcmp(path, szPolarFile) != 0) {
      CopyTruncateString(szPolarFile, path);
      POLARFILECHANGED = true;
      GlidePolar::SetBallast();
    }
  }
  if (Touched("prpMaxManoeuveringSpeed")) {
    // A real division: the shown whole unit comes back as it was shown.
    const long millis = std::lround(Value("prpMaxManoeuveringSpeed") / SPEEDMODIFY * 1000);
    if (millis != std::lround(SAFTEYSPEED * 1000)) {
      SAFTEYSPEED = millis / 1000.0;
      GlidePolar::SetBallast();
    }
  }
  if (Touched("prpHandicap")) {
    const int v = static_cast<int>(std::lround(Value("prpHandicap")));
    if (v != Handicap) Handicap = v;
  }
  if (Touched("prpBallastSecsToEmpty")) {
    const int v = static_cast<int>(std::lround(Value("prpBallastSecsToEmpty")));
    if (v != BallastSecsToEmpty) BallastSecsToEmpty = v;
  }
  // The symbol is stored too, else the pilot's choice would be lost.
  ReadChoice("prpGliderSymbol", GliderSymbol);
  if (categoryPolar) {
    const std::string text = std::string(MsgToken(2390)) + "\n" + szPolarFile;
    MessageBoxX(text.c_str(), MsgToken(164), mbOk);
  }
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnAirspaceColoursClicked),
    ClickNotifyCallbackEntry(OnAirspaceModeClicked),
    ClickNotifyCallbackEntry(OnAirspaceWarningParamsClicked),
    DataAccessCallbackEntry(OnUTCData),
    ClickNotifyCallbackEntry(OnNextClicked),
    ClickNotifyCallbackEntry(OnPrevClicked),
    OnHelpCallbackEntry(OnInfoBoxHelp),
    ClickNotifyCallbackEntry(OnWaypointNewClicked),
    ClickNotifyCallbackEntry(OnWaypointDeleteClicked),
    ClickNotifyCallbackEntry(OnWaypointEditClicked),
    ClickNotifyCallbackEntry(OnWaypointSaveClicked),
    ClickNotifyCallbackEntry(OnZVMapOpenClicked),
    ClickNotifyCallbackEntry(OnSetTopologyClicked),
    ClickNotifyCallbackEntry(OnSetCustomKeysClicked),
    ClickNotifyCallbackEntry(OnMultimapsClicked),
    ClickNotifyCallbackEntry(OnSetCustomMenuClicked),
    ClickNotifyCallbackEntry(OnSetBottomBarClicked),
    ClickNotifyCallbackEntry(OnSetInfoPagesClicked),
    ClickNotifyCallbackEntry(OnTaskRulesClicked),
    ClickNotifyCallbackEntry(OnSetOverlaysClicked),
    DataAccessCallbackEntry(OnAirspaceFillType),
    DataAccessCallbackEntry(OnAirspaceDisplay),
    DataAccessCallbackEntry(OnAspPermModified),
    DataAccessCallbackEntry(OnGearWarningModeChange),
    DataAccessCallbackEntry(OnAutoContrastChange),
    DataAccessCallbackEntry(OnDeviceAData),
    DataAccessCallbackEntry(OnComPort1Data),
    DataAccessCallbackEntry(OnLiveTrackerStartConfig),
    ClickNotifyCallbackEntry(OnNextDevice),
    ClickNotifyCallbackEntry(OnA),
    ClickNotifyCallbackEntry(OnB),
    ClickNotifyCallbackEntry(OnC),
    ClickNotifyCallbackEntry(OnD),
    ClickNotifyCallbackEntry(OnE),
    ClickNotifyCallbackEntry(OnF),
    ClickNotifyCallbackEntry(OnTerminalClicked),
    EndCallBackEntry(),
};

// ---- opening: the system pages

void FillSystemPages() {
  // The plain keys; what follows are the fields with behaviour of their own.
  FillKeyFields();

  // Page 0: files.
  FillFile("prpMapFile", "_Maps", {"*.zvm", "*.orm"}, szMapFile, true);
  FillFile("prpTerrainFile", "_Maps", {"*.dem"}, szTerrainFile);
  FillFile("prpWaypointFile", "_Waypoints", {"*.dat", "*.orw", "*.cup", "*.wpt", "*.aip"}, szWaypointFile);
  FillFile("prpAdditionalWaypointFile", "_Waypoints", {"*.dat", "*.orw", "*.cup", "*.wpt", "*.aip"},
           szAdditionalWaypointFile);
  FillFile("prpAirspaceFile", "_Airspaces", {"*.txt", "*.aip"}, szAirspaceFile);
  FillFile("prpAdditionalAirspaceFile", "_Airspaces", {"*.txt", "*.aip"}, szAdditionalAirspaceFile);
  FillFile("prpAirfieldFile", "_Waypoints", {"*.txt"}, szAirfieldFile);
  FillChoice("prpWaypointsOutOfRange", {"_@M100_", "_@M350_", "_@M269_"}, WaypointsOutOfRange);
  FillFile("prpLanguageFile", "_Language", {"*.LNG"}, szLanguageFile[0] != '\0' ? szLanguageFile : "ENGLISH.LNG");
  ShowWindowControl(wf, "cmdZVMapOpen", false);

  // Page 1: airspace.
  if (ZVSurface::AlphaBlendSupported())
    FillChoice("prpAirspaceFillType", {"_@M941_", "_@M943_", "_@M946_"}, MapWindow::AirspaceFillType);
  else
    FillChoice("prpAirspaceFillType", {"_@M941_"}, MapWindow::AirspaceFillType);
  FillPercentChoice("prpAirspaceOpacity", 11, 10, MapWindow::AirspaceOpacity / 10);
  FillChoice("prpAspPermDisable", {"_@M968_", "_@M969_"}, AspPermanentChanged);
  UpdateAirspaceVisibility();

  // Page 2: display.
  FillChoice("prpOrientation", {"_@M737_", "_@M483_", "_@M482_", "_@M682_", "_@M484_", "_@M481_"},
             DisplayOrientation_Config);
  FillBool("prpAutoZoom", AutoZoom_Config);
  FillChoice21("prpSnailScale", SnailScale);
  FillBool("prpCirclingZoom", MapWindow::zoom.CircleZoom());

  // Page 3: terrain.
  FillBool("prpAutoContrast", AutoContrast);
  FillNumber("prpTerrainContrast", ShownContrast(TerrainContrast));
  FillNumber("prpTerrainBrightness", ShownContrast(TerrainBrightness));
  for (const char* name : {"prpTerrainContrast", "prpTerrainBrightness"})
    if (WndProperty* p = Prop(name)) p->SetReadOnly(AutoContrast);

  // Page 4: final glide.
  FillNumber("prpWindCalcSpeed", std::lround(SPEEDMODIFY * WindCalcSpeed), Units::GetHorizontalSpeedName());
  FillBool("prpAutoMcStatus", AutoMacCready_Config);
  FillChoice("prpAverEffTime",
             {"_@M1775_", "_@M1776_", "_@M1777_", "_@M17_", "_@M30_", "_@M1778_", "_@M35_", "_@M39_", "_@M23_",
              "_@M29_"},
             AverEffTime);

  // Page 5: safety.
  FillNumber("prpBugs", BUGS_Config * 100);

  // Page 6: units and time.
  // The positions are those Units::NotifyUnitChanged reads (statute,
  // nautical, metric), and a stored value it takes as another shows the
  // unit it gives. A distance unit is no speed.
  auto metric = [](unsigned setting) { return setting <= 1 ? static_cast<int>(setting) : 2; };
  FillChoice("prpUnitsSpeed", {"_@M667_", "_@M455_", "_@M436_"}, metric(SpeedUnit_Config));
  FillChoice("prpUnitsDistance", {"_@M656_", "_@M658_", "_@M659_"}, metric(DistanceUnit_Config));
  FillChoice("prpUnitsLift", {"knots", "m/s", "ft/min"},
             LiftUnit_Config == 0 || LiftUnit_Config == 2 ? static_cast<int>(LiftUnit_Config) : 1);
  FillChoice("prpUnitsAltitude", {"feet", "meters"}, AltitudeUnit_Config == 0 ? 0 : 1);
  FillChoice("prpUnitsTaskSpeed", {"_@M667_", "_@M455_", "_@M436_"}, metric(TaskSpeedUnit_Config));
  FillChoice("prpUnitsLatLon", {"DDMMSS", "DDMMSS.ss", "DDMM.mmm", "DD.dddd", "UTM"},
             static_cast<int>(Units::CoordinateFormat));
  FillNumber("prpUTCOffset", std::lround(UTCOffset / 900.0) * 0.25);
  SetLocalTime();
  FillChoice("prpEarthModel", {"FAI Sphere", "WGS84 Ellipsoid"}, earth_model_wgs84 ? 1 : 0);

  // Page 7: interface.
  FillNumber("prpMenuTimeout", MenuTimeout_Config / 2);

  // Page 8: appearance.
  FillNumber("prpGliderScreenPosition", MapWindow::GliderScreenPosition);
  FillChoice("prpOverColor",
             {"_@M816_", "_@M144_", "_@M218_", "_@M825_", "_@M331_", "_@M505_", "_@M209_", "_@M417_", "_@M332_",
              "_@M215_", "_@M216_", "_@M92_", "_@M391_", "_@M522_"},
             OverColor);
  FillChoice("prpTpFilter", {"_@M473_", "_@M80_", "_@M211_"}, TpFilter);
  FillBool("prpHideUnits", HideUnits);
  if (ZVSurface::AlphaBlendSupported()) {
    FillPercentChoice("prpBarOpacity", 21, 5, BarOpacity / 5);
  } else {
    FillPercentChoice("prpBarOpacity", 21, 5, 20);
    if (WndProperty* p = Prop("prpBarOpacity")) p->SetReadOnly(true);
  }

  // Page 9: fonts.
  FillChoice21("prpOverlayTarget", FontOverlayMedium);
  FillChoice21("prpOverlayValues", FontOverlayBig);
  FillChoice21("prpFontMapWaypoint", FontMapWaypoint);
  FillChoice21("prpFontMapTopology", FontMapTopology);
  FillChoice21("prpFontInfopage1L", FontInfopage1L);
  FillChoice21("prpFontBottomBar", FontBottomBar);
  FillChoice21("prpFontVisualGlide", FontVisualGlide);
  FillBool("prpUseTwoLines", UseTwoLines);
  if (WndProperty* p = Prop("prpUseTwoLines")) p->SetReadOnly(ScreenLandscape);

  // Page 10: instruments.
  if (WndProperty* p = Prop("prpZVVarioBar"); p != nullptr && p->GetDataField() != nullptr) {
    DataField* f = p->GetDataField();
    static const unsigned kinds[4] = {782, 780, 783, 781};
    f->addEnumText(MsgToken(239));
    for (unsigned t : kinds) f->addEnumText(MsgToken(t));
    for (unsigned t : kinds) {
      char text[128];
      std::snprintf(text, sizeof text, "%s %s", MsgToken(953), MsgToken(t));
      f->addEnumText(text);
    }
    f->Set(ZVVarioBar);
    p->RefreshDisplay();
  }

  // Page 11: task defaults.
  FillNumber("prpTaskStartRadius", ShownRadius(StartRadius), Units::GetDistanceName());
  FillNumber("prpTaskSectorRadius", ShownRadius(SectorRadius), Units::GetDistanceName());
  FillNumber("prpTaskFinishRadius", ShownRadius(FinishRadius), Units::GetDistanceName());

  // Page 12: alarms.
  FillNumber("prpAlarmMaxAltitude1", ShownMillis(AlarmMaxAltitude1), Units::GetAltitudeName());
  FillNumber("prpAlarmMaxAltitude2", ShownMillis(AlarmMaxAltitude2), Units::GetAltitudeName());
  FillNumber("prpAlarmMaxAltitude3", ShownMillis(AlarmMaxAltitude3), Units::GetAltitudeName());
  if (DataField* f = Field("prpAlarmGearWarning")) OnGearWarningModeChange(f, DataField::daPut);

  // Pages 13 to 16: info boxes.
  FillInfoBoxes();

  // Page 17: logger.
  FillBool("prpDisableAutoLogger", !DisableAutoLogger);

  // Page 19: specials.
  ShowWindowControl(wf, "prpSetSystemTimeFromGPS", false);
  ShowWindowControl(wf, "prpAutoBacklight", false);
  ShowWindowControl(wf, "prpAutoSoundVolume", false);
  ShowWindowControl(wf, "prpAndroidScreenOrientation", false);
  ShowWindowControl(wf, "prpFontRenderer", false);
  FillBool("prpEngineeringMenu", EngineeringMenu);

  // Page 20: paraglider specials.
  if (WndProperty* p = Prop("prpPGClimbZoom"); p != nullptr && p->GetDataField() != nullptr) {
    for (int i = 0; i <= 5; ++i) {
      char text[32] = "";
      MapWindow::Zoom::GetPgClimbInitMapScaleText(i, text, sizeof text);
      p->GetDataField()->addEnumText(text);
    }
    p->GetDataField()->Set(PGClimbZoom);
    p->RefreshDisplay();
  }
  if (WndProperty* p = Prop("prpPGCruiseZoom"); p != nullptr && p->GetDataField() != nullptr) {
    for (int i = 0; i <= 14; ++i) {
      char text[32] = "";
      if (!MapWindow::Zoom::GetPgCruiseInitMapScaleText(i, text, sizeof text)) std::snprintf(text, sizeof text, "%d", i);
      p->GetDataField()->addEnumText(text);
    }
    p->GetDataField()->Set(PGCruiseZoom);
    p->RefreshDisplay();
  }
  FillBool("prpPGOptimizeRoute", PGOptimizeRoute_Config);

  // Page 21: engineering.
  FillFile("prpInputFile", "_Configuration", {"*.ori"}, szInputFile);
}

// ---- closing: the system pages

void ReadSystemPages(bool& unitschanged) {
  ReadKeyFields();

  // Page 0.
  if (ReadFile("prpMapFile", szMapFile)) MAPFILECHANGED = true;
  if (ReadFile("prpTerrainFile", szTerrainFile)) TERRAINFILECHANGED = true;
  if (ReadFile("prpWaypointFile", szWaypointFile)) WAYPOINTFILECHANGED = true;
  if (ReadFile("prpAdditionalWaypointFile", szAdditionalWaypointFile)) WAYPOINTFILECHANGED = true;
  if (ReadFile("prpAirspaceFile", szAirspaceFile)) AIRSPACEFILECHANGED = true;
  if (ReadFile("prpAdditionalAirspaceFile", szAdditionalAirspaceFile)) AIRSPACEFILECHANGED = true;
  if (ReadFile("prpAirfieldFile", szAirfieldFile)) AIRFIELDFILECHANGED = true;
  if (ReadChoice("prpWaypointsOutOfRange", WaypointsOutOfRange)) WAYPOINTFILECHANGED = true;
  if (ReadFile("prpLanguageFile", szLanguageFile)) requirerestart = true;

  // Page 1.
  ReadChoice("prpAirspaceFillType", MapWindow::AirspaceFillType);
  if (DataField* f = Changed("prpAirspaceOpacity")) {
    const int v = f->GetAsInteger() * 10;
    if (v != MapWindow::AirspaceOpacity) MapWindow::AirspaceOpacity = static_cast<unsigned char>(v);
  }

  // Page 2.
  if (ReadChoice("prpOrientation", DisplayOrientation_Config)) {
    DisplayOrientation = DisplayOrientation_Config;
    MapWindow::SetAutoOrientation(true);
  }
  if (ReadBool("prpAutoZoom", AutoZoom_Config)) {
    MapWindow::zoom.AutoZoom(AutoZoom_Config);
    MapWindow::zoom.SwitchMode();
  }
  if (ReadChoice("prpSnailScale", SnailScale)) snailchanged = true;
  if (DataField* f = Changed("prpCirclingZoom"); f != nullptr && f->GetAsBoolean() != MapWindow::zoom.CircleZoom()) {
    MapWindow::zoom.CircleZoom(f->GetAsBoolean());
    MapWindow::zoom.SwitchMode();
  }

  // Page 3.
  // The comparison truncates where the display rounds.
  if (Touched("prpTerrainContrast")) {
    const long v = std::lround(Value("prpTerrainContrast"));
    if (v != TerrainContrast * 100 / 255) TerrainContrast = static_cast<short>(std::lround(v * 255 / 100.0));
  }
  if (Touched("prpTerrainBrightness")) {
    const long v = std::lround(Value("prpTerrainBrightness"));
    if (v != TerrainBrightness * 100 / 255) TerrainBrightness = static_cast<short>(std::lround(v * 255 / 100.0));
  }

  // Page 4.
  // A real division: a whole-number one would cut 27.778 m/s to 27.
  if (Touched("prpWindCalcSpeed"))
    WindCalcSpeed = std::lround(Value("prpWindCalcSpeed") / SPEEDMODIFY * 1000) / 1000.0;
  if (ReadBool("prpAutoMcStatus", AutoMacCready_Config)) {
    // Through the pass requests: a pass running now would write its copy
    // of the record back over a plain assignment.
    const bool value = AutoMacCready_Config;
    PostDerivedRequest([value](DERIVED_INFO& d) { d.AutoMacCready = value; });
  }
  if (ReadChoice("prpAverEffTime", AverEffTime)) ZVSW_ResetLDRotary = true;

  // Page 5.
  if (Touched("prpBugs")) {
    const double v = Value("prpBugs") / 100;
    if (Differs(v, BUGS_Config)) {
      BUGS_Config = v;
      CheckSetBugs(v);
      requirerestart = true;
    }
  }

  // Page 6: the new factors apply once everything is read back.
  unitschanged |= ReadChoice("prpUnitsSpeed", SpeedUnit_Config);
  unitschanged |= ReadChoice("prpUnitsDistance", DistanceUnit_Config);
  unitschanged |= ReadChoice("prpUnitsLift", LiftUnit_Config);
  unitschanged |= ReadChoice("prpUnitsAltitude", AltitudeUnit_Config);
  unitschanged |= ReadChoice("prpUnitsTaskSpeed", TaskSpeedUnit_Config);
  ReadChoice("prpUnitsLatLon", Units::CoordinateFormat);
  if (Touched("prpUTCOffset")) {
    const int v = static_cast<int>(std::lround(Value("prpUTCOffset") * 3600));
    if (v != UTCOffset || utcchanged) UTCOffset = v;
  }
  if (ReadChoiceBool("prpEarthModel", earth_model_wgs84)) requirerestart = true;

  // Page 7.
  if (Touched("prpMenuTimeout")) {
    const int v = static_cast<int>(std::lround(Value("prpMenuTimeout"))) * 2;
    if (v != MenuTimeout_Config) MenuTimeout_Config = v;
  }

  // Page 8.
  if (Touched("prpGliderScreenPosition")) {
    const int v = static_cast<int>(std::lround(Value("prpGliderScreenPosition")));
    if (v != MapWindow::GliderScreenPosition) {
      MapWindow::GliderScreenPosition = v;
      MapWindow::GliderScreenPositionY = v;
    }
  }
  if (ReadChoice("prpOverColor", OverColor)) SetOverColorRef();
  if (ReadChoice("prpTpFilter", TpFilter)) LastDoRangeWaypointListTime = 0;
  if (ReadBool("prpHideUnits", HideUnits)) {
    Reset_Single_DoInits(MDI_DRAWBOTTOMBAR);
    Reset_Single_DoInits(MDI_DRAWFLIGHTMODE);
  }
  if (DataField* f = Changed("prpBarOpacity")) {
    const short v = static_cast<short>(f->GetAsInteger() * 5);
    if (v != BarOpacity) BarOpacity = v;
  }

  // Page 9.
  for (auto [name, setting] : {std::pair<const char*, short*>{"prpOverlayTarget", &FontOverlayMedium},
                               {"prpOverlayValues", &FontOverlayBig},
                               {"prpFontMapWaypoint", &FontMapWaypoint},
                               {"prpFontMapTopology", &FontMapTopology},
                               {"prpFontInfopage1L", &FontInfopage1L},
                               {"prpFontBottomBar", &FontBottomBar},
                               {"prpFontVisualGlide", &FontVisualGlide}}) {
    if (ReadChoice(name, *setting)) fontschanged = true;
  }
  if (ReadBool("prpUseTwoLines", UseTwoLines)) Reset_Single_DoInits(MDI_DRAWNEAREST);

  // Page 10.
  if (ReadChoice("prpZVVarioBar", ZVVarioBar)) Reset_Single_DoInits(MDI_DRAWVARIO);

  // Page 11.
  for (auto [name, setting] : {std::pair<const char*, double*>{"prpTaskStartRadius", &StartRadius},
                               {"prpTaskSectorRadius", &SectorRadius},
                               {"prpTaskFinishRadius", &FinishRadius}}) {
    if (!Touched(name)) continue;
    const long v = std::lround(Value(name) / DISTANCEMODIFY);
    if (v != static_cast<long>(*setting)) {
      *setting = v;
      taskchanged = true;
    }
  }

  // Page 12.
  unsigned* alarms[3] = {&AlarmMaxAltitude1, &AlarmMaxAltitude2, &AlarmMaxAltitude3};
  for (int i = 0; i < 3; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "prpAlarmMaxAltitude%d", i + 1);
    if (!Touched(name)) continue;
    const long v = StoredMillis(Value(name));
    if (v == static_cast<long>(*alarms[i])) continue;
    *alarms[i] = static_cast<unsigned>(v < 0 ? 0 : v);
    ZValarms[i].triggerscount = 0;
    ZValarms[i].triggervalue = static_cast<int>(*alarms[i] / 1000);
  }

  // Page 17.
  if (DataField* f = Changed("prpDisableAutoLogger"); f != nullptr && f->GetAsBoolean() == DisableAutoLogger)
    DisableAutoLogger = !f->GetAsBoolean();

  // Page 19.

  // Page 20.
  if (ReadChoice("prpPGClimbZoom", PGClimbZoom)) {
    MapWindow::zoom.Reset();
    requirerestart = true;
  }
  if (ReadChoice("prpPGCruiseZoom", PGCruiseZoom)) {
    MapWindow::zoom.Reset();
    requirerestart = true;
  }
  if (ReadBool("prpPGOptimizeRoute", PGOptimizeRoute_Config)) {
    PGOptimizeRoute = PGOptimizeRoute_Config;
    if (AircraftCategory == umParaglider && PGOptimizeRoute) AATEnabled = true;
    ClearOptimizedTargetPos();
  }

  // Page 21.
  if (ReadFile("prpInputFile", szInputFile)) requirerestart = true;
}

}  // namespace

void dlgConfigurationShowModal(short mode) {
  if (mode == 3) RefreshComPortList();
  // Another mode opens nothing; the page tables are never indexed with it.
  if (mode < 0 || mode >= kModes) return;
  configMode = mode;

  wf = dlgLoadFromXML(CallBackTable, kForms[mode][ScreenLandscape ? 1 : 0]);
  if (wf == nullptr) return;

  wf->SetKeyDownNotify(FormKeyDown);
  if (auto* close = dynamic_cast<WndButton*>(wf->FindByName("cmdClose"))) close->SetOnClickNotify(OnCloseClicked);

  numPages = 0;
  for (int i = 0; i < kPages; ++i) {
    const char* name = ConfigPageNames[mode][i].szName;
    wConfig[i] = name != nullptr ? wf->FindByName(name) : nullptr;
    if (wConfig[i] != nullptr) ++numPages;
  }

  for (int& entry : cpyInfoBox) entry = -1;

  wf->FilterAdvanced(true);

  buttonCopy = dynamic_cast<WndButton*>(wf->FindByName("cmdCopy"));
  buttonPaste = dynamic_cast<WndButton*>(wf->FindByName("cmdPaste"));
  if (buttonCopy != nullptr) buttonCopy->SetOnClickNotify(OnCopy);
  if (buttonPaste != nullptr) buttonPaste->SetOnClickNotify(OnPaste);
  FindTextButtons();
  UpdateButtons(wf);

  FillSystemPages();
  FillPilotPage();
  FillAircraftPage();
  FillDeviceOptions();
  FillDevicePage();

  shownValues.clear();
  RememberShown(wf);

  NextPage(0);
  taskchanged = false;
  requirerestart = false;
  utcchanged = false;
  waypointneedsave = false;

  wf->ShowModal();

  bool unitschanged = false;
  ReadSystemPages(unitschanged);
  ReadPilotPage();
  ReadDeviceOptions();
  // Every value above went back with the factors it was shown with.
  if (unitschanged) Units::NotifyUnitChanged();

  UpdateDeviceSetupButton(Slot());

  if (DataField* f = Changed("prpEngineeringMenu")) EngineeringMenu = f->GetAsBoolean();

  UpdateAircraftConfig();
  ReadInfoBoxes();

  if (waypointneedsave && MessageBoxX(MsgToken(581), MsgToken(809), mbYesNo) == IdYes) AskWaypointSave();
  if (taskchanged) RefreshTask();

  if (fontschanged) FONTSCHANGED = true;
  if (snailchanged) SNAILCHANGED = true;
  fontschanged = false;
  snailchanged = false;

  InitActiveGate();

  if (requirerestart) MessageBoxX(MsgToken(561), "Configuration", mbOk);

  wf->Destroy();
  delete wf;
  wf = nullptr;
  buttonCopy = buttonPaste = nullptr;
  ForgetTextButtons();
  for (WindowControl*& w : wConfig) w = nullptr;
  numPages = 0;
  shownValues.clear();
}

void SetConfigKeyboards(ConfigTextEntry_t text, ConfigNumEntry_t number) {
  textEntry = text;
  numEntry = number;
}
