// The configuration dialog: one form per settings group, its pages shown one
// at a time. Opening fills every control the form holds from its setting;
// closing writes a setting back only when the pilot changed its control and
// the value, converted back to the stored unit, differs from it, and raises
// the change markers that SettingsLeave acts on.
#include "dialogs/dlgConfiguration.h"

#include <cmath>

#include "calc/TimeGates.h"
#include "calc/task/RefreshTask.h"
#include "comm/ComPortList.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/MessageBox.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/dlgConfigurationParts.h"
#include "draw/DataOptions.h"
#include "draw/MapWindow.h"

namespace config {

constexpr int kModes = 4;
// The system row alone fills all 22 entries. The pilot, aircraft and device rows name one page
// each and C++ zero-fills the rest, so szName and szCpation are null there and must be checked
// before use.
constexpr int kPages = 22;

// szName is the frame looked up in the loaded form, szCpation the text token for the form's
// caption, and CopyPaste tells whether the copy and paste buttons show on that page.
struct ConfigPageNames_t {
  const char* szName;
  const char* szCpation;
  bool CopyPaste;
};

// The order of the rows matters in two places: page2mode counts from frmInfoBoxCruise at index 13,
// and NextPage hides the engineering page by dropping the last one. A page inserted before index
// 13 needs the offset in page2mode changed too.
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

// Set only while the dialog is open. The helpers test it for null, so a call outside that time
// does nothing.
WndForm* wf = nullptr;
short configMode = 0;
// One remembered page for each mode. It outlives the form, so a group opens again at the page
// where it was left, once NextPage(0) has checked that the page can still be shown.
short config_page[kModes] = {0, 0, 0, 0};
WindowControl* wConfig[kPages] = {};
short numPages = 0;
int cpyInfoBox[10];

WndButton* buttonCopy = nullptr;
WndButton* buttonPaste = nullptr;

// The first four markers are cleared at each opening. The fonts and snail markers are cleared at
// closing instead, after they have been passed on to the global flags.
bool taskchanged = false;
bool requirerestart = false;
bool utcchanged = false;
bool waypointneedsave = false;
bool fontschanged = false;
bool snailchanged = false;

// ---- page navigation

int page2mode() { return config_page[configMode] - 13; }

// Moves by Step with wrap-around at both ends, then brings caption, buttons and frames in line
// with the page. A Step of 0 moves nothing but still checks the remembered page, which opening the
// dialog relies on.
void NextPage(int Step) {
  if (wf == nullptr) return;
  short& page = config_page[configMode];
  page = static_cast<short>(page + Step);
  // With one frame or none there is nothing to turn to: the page stays 0,
  // inside both tables.
  const bool skipEngineering = configMode == 0 && !EngineeringMenu && numPages >= 2;
  // With 22 frames and the engineering menu off, last is 20: going forward from 20 reaches 21 and
  // wraps to 0, going back from 0 lands on 20. numPages counts the frames found while page indexes
  // the table, so the found frames must fill the row from its start.
  const int last = skipEngineering ? numPages - 2 : numPages - 1;
  if (last <= 0) page = 0;
  else if (page > last) page = 0;
  else if (page < 0) page = static_cast<short>(last);

  const ConfigPageNames_t& entry = ConfigPageNames[configMode][page];
  const char* caption = entry.szCpation != nullptr ? ZVGetText(entry.szCpation) : "";
  // A token without a translation is shown as it stands, so the caption is empty only for an entry
  // that has no token.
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

// Code 55 turns forward and 54 back. The result is 1 only when the focus could be moved to the
// matching button; without that button the page has still turned, but 0 is returned.
int FormKeyDown(WndForm* sender, unsigned KeyCode) {
  if (KeyCode != 54 && KeyCode != 55) return 0;
  const bool next = KeyCode == 55;
  NextPage(next ? +1 : -1);
  WindowControl* button = sender != nullptr ? sender->FindByName(next ? "cmdNext" : "cmdPrev") : nullptr;
  if (button == nullptr) return 0;
  button->SetFocus();
  return 1;
}

// Sets the modal result and nothing else. The settings are read back in dlgConfigurationShowModal
// after ShowModal returns, while the form still exists.
void OnCloseClicked(WndButton* sender) {
  WndForm* form = sender != nullptr ? sender->GetParentWndForm() : nullptr;
  if (form != nullptr) form->SetModalResult(mrOK);
}

// ---- sub-dialogs

void OnAirspaceWarningParamsClicked(WndButton*) { dlgAirspaceWarningParamsShowModal(); }
// Both airspace buttons open the same dialog with a different argument, and a true result from
// either one leads to the message box shown at closing.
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

// Works from the fields' present values, not from the one that called, so both callbacks can share
// it. Display mode 1 shows the clip altitude, 2 and 3 the warning margin, and the opacity appears
// for fill types 1 and 2.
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

// The setting takes effect at once, not at closing. While it is on, contrast and brightness stay
// visible but cannot be edited.
void OnAutoContrastChange(DataField* sender, DataField::DataAccessKind_t mode) {
  if (!PutOrChange(mode)) return;
  AutoContrast = sender->GetAsBoolean();
  for (const char* name : {"prpTerrainContrast", "prpTerrainBrightness"})
    if (WndProperty* p = Prop(name)) p->SetReadOnly(AutoContrast);
}

// The mode is stored even on a form without the altitude field. Any mode but 0 refills that field
// from the stored altitude in the pilot's unit before showing it; mode 0 hides and locks it.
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
  // The lock covers only the copy of the time, so the formatting and the control's update do not
  // hold up other users of the flight data.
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
    // The field holds hours and the setting seconds: 5.75 becomes 20700. Rounding keeps a product
    // just below a whole number from losing a second, which would look like a change.
    const int offset = static_cast<int>(std::lround(sender->GetAsFloat() * 3600));
    if (offset != UTCOffset) {
      UTCOffset = offset;
      utcchanged = true;
    }
    // Runs for an unchanged offset too, so the shown time is also refreshed when the field is
    // merely put again.
    SetLocalTime();
    break;
  }
  default:
    StartupStore("........... DBG-905\r\n");
    break;
  }
}

// Handed to the form loader; EndCallBackEntry must stay last. The close, copy, paste and key
// handlers are not listed because dlgConfigurationShowModal attaches them itself.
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

}  // namespace config

using namespace config;

void dlgConfigurationShowModal(short mode) {
  // The port list must be fresh before FillPortList copies it into the device page.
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

  // All fill functions run in every mode. Each form holds only its own group's controls, so a
  // function whose controls are absent has to cope with that, as FillDevicePage does by returning
  // early.
  FillSystemPages();
  FillPilotPage();
  FillAircraftPage();
  FillDeviceOptions();
  FillDevicePage();

  // The snapshot must follow the last fill function: Changed measures the pilot's edits against
  // it, and a control filled later would pass for an edited one.
  shownValues.clear();
  RememberShown(wf);

  NextPage(0);
  // Cleared after filling, since the callbacks of the controls may have raised a marker while no
  // pilot had touched anything.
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

  // Stores the slot on show at closing. The slots visited before it were stored when SelectSlot
  // left them.
  UpdateDeviceSetupButton(Slot());

  // Read after the modal loop, so a change here adds or removes the engineering page only at the
  // next opening.
  if (DataField* f = Changed("prpEngineeringMenu")) EngineeringMenu = f->GetAsBoolean();

  UpdateAircraftConfig();
  ReadInfoBoxes();

  if (waypointneedsave && MessageBoxX(MsgToken(581), MsgToken(809), mbYesNo) == IdYes) AskWaypointSave();
  if (taskchanged) RefreshTask();

  // The global flags are raised but not lowered here, so a change still waiting to be handled is
  // not lost when the dialog closes without a new one.
  if (fontschanged) FONTSCHANGED = true;
  if (snailchanged) SNAILCHANGED = true;
  fontschanged = false;
  snailchanged = false;

  InitActiveGate();

  if (requirerestart) MessageBoxX(MsgToken(561), "Configuration", mbOk);

  // The buttons and frames belong to the form, so each pointer to them is cleared along with it.
  // Otherwise a later call would pass the null checks with a dead control.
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

