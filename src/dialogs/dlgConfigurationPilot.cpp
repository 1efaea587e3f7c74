// The configuration dialog's pilot and aircraft pages and their text
// buttons.
#include "dialogs/dlgConfigurationParts.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calc/CategoryPolar.h"
#include "calc/GlidePolar.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "logger/LiveTracker.h"
#include "draw/DataOptions.h"
#include "lib/UTF8.h"
#include "ui/SysOpMode.h"
#include "ui/dlgTextEntry.h"

namespace config {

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

void OnLiveTrackerStartConfig(DataField* sender, DataField::DataAccessKind_t mode) {
  if (sender == nullptr || !PutOrChange(mode)) return;
  const int value = sender->GetAsInteger();
  if (value == LiveTrackerStart_config) return;
  LiveTrackerStart_config = value;
  requirerestart = true;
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

}  // namespace config
