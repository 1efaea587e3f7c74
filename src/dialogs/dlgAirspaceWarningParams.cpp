// The airspace warning settings. Options that do nothing while warnings are
// off turn read-only as soon as warnings are switched off.
#include <cmath>

#include "core/GlobalsState.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/SubDialogFields.h"

using subdlg::Field;
using subdlg::Fill;
using subdlg::Prop;

namespace {

// Set only while the dialog runs; the callbacks and the helpers below reach the form through it.
WndForm* wf = nullptr;

// Reads the state on the form, not the stored setting, which is written only after the dialog
// closes. A field the form lacks counts as off.
bool Current(const char* name) {
  DataField* f = Field(wf, name);
  return f != nullptr && f->GetAsBoolean();
}

void ReadOnly(const char* name, bool value) {
  if (WndProperty* p = Prop(wf, name)) p->SetReadOnly(value);
}

// Warning time and vertical margin stay editable while either warnings or map labels are on; the
// four options in the loop depend on warnings alone.
void SetReadOnlyItems() {
  const bool warnings = Current("prpAirspaceWarnings");
  const bool labels = Current("prpWarningMapLabels");
  ReadOnly("prpWarningTime", !warnings && !labels);
  ReadOnly("prpWarningVerticalMargin", !warnings && !labels);
  for (const char* name :
       {"prpAcknowledgementTime", "prpWarningMessageRepeatTime", "prpAckAllSame", "prpWarningDlgTimeout"})
    ReadOnly(name, !warnings);
}

void OnWarningsClicked(DataField*, DataField::DataAccessKind_t mode) {
  switch (mode) {
    case DataField::daGet: break;
    case DataField::daPut:
    case DataField::daChange: SetReadOnlyItems(); break;
    default: StartupStore("........... DBG-908\r\n"); break;
  }
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {DataAccessCallbackEntry(OnWarningsClicked),
                                              ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry()};

// Normalises to 0 or 1: a stored 2 with the box ticked becomes 1.
void ReadFlag(const char* name, int& setting) {
  DataField* f = Field(wf, name);
  if (f == nullptr) return;
  const int value = f->GetAsBoolean() ? 1 : 0;
  if (value != setting) setting = value;
}

void ReadSeconds(const char* name, int& setting) {
  DataField* f = Field(wf, name);
  if (f == nullptr) return;
  const int value = int(std::lround(f->GetAsFloat()));
  if (value != setting) setting = value;
}

// Shown in whole minutes, stored in seconds: a setting that still shows as
// the same minutes keeps its seconds.
void ReadMinutes(const char* name, int& setting) {
  DataField* f = Field(wf, name);
  if (f == nullptr) return;
  const int minutes = int(std::lround(f->GetAsFloat()));
  // A setting of 90 s shows as 1 minute; left at 1, it matches 90 / 60 and stays 90, while
  // entering 2 stores 120.
  if (minutes != setting / 60) setting = minutes * 60;
}

}  // namespace

void dlgAirspaceWarningParamsShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_AIRSPACEWARNINGPARAMS);
  if (wf == nullptr) return;
  Fill(wf, "prpAirspaceWarnings", AIRSPACEWARNINGS != 0);
  Fill(wf, "prpWarningMapLabels", AirspaceWarningMapLabels != 0);
  Fill(wf, "prpWarningTime", double(WarningTime));
  Fill(wf, "prpAcknowledgementTime", double(AcknowledgementTime / 60));
  Fill(wf, "prpWarningMessageRepeatTime", double(AirspaceWarningRepeatTime / 60));
  Fill(wf, "prpAckAllSame", AirspaceAckAllSame != 0);
  // Done by hand instead of through Fill because the unit text has to be set as well.
  if (WndProperty* p = Prop(wf, "prpWarningVerticalMargin"); p != nullptr && p->GetDataField() != nullptr) {
    p->GetDataField()->SetUnits(Units::GetAltitudeName());
    // The setting is held in tenths, hence the division by 10: with a conversion factor of 1, a
    // stored 1504 shows as 150.
    p->GetDataField()->Set(double(std::lround(AirspaceWarningVerticalMargin * ALTITUDEMODIFY / 10)));
    p->RefreshDisplay();
  }
  Fill(wf, "prpWarningDlgTimeout", double(AirspaceWarningDlgTimeout));
  // Has to follow the filling of the two flags it reads, so that the form opens with the right
  // fields locked.
  SetReadOnlyItems();

  // The result is ignored: however the form is closed, the fields are read back, so there is no
  // way to cancel.
  wf->ShowModal();

  ReadFlag("prpAirspaceWarnings", AIRSPACEWARNINGS);
  ReadFlag("prpWarningMapLabels", AirspaceWarningMapLabels);
  ReadSeconds("prpWarningTime", WarningTime);
  ReadMinutes("prpAcknowledgementTime", AcknowledgementTime);
  ReadMinutes("prpWarningMessageRepeatTime", AirspaceWarningRepeatTime);
  ReadFlag("prpAckAllSame", AirspaceAckAllSame);
  if (DataField* f = Field(wf, "prpWarningVerticalMargin")) {
    // Only a margin the pilot changed: the shown one is rounded to whole units.
    const long shown = std::lround(f->GetAsFloat());
    // The shown value is compared with the same rounding of the setting: 1504 shown as 150 stays
    // 1504 when untouched, where writing it back would make it 1500.
    if (shown != std::lround(AirspaceWarningVerticalMargin * ALTITUDEMODIFY / 10))
      AirspaceWarningVerticalMargin = int(std::lround(shown / ALTITUDEMODIFY * 10));
  }
  ReadSeconds("prpWarningDlgTimeout", AirspaceWarningDlgTimeout);
  // Comes last because all the read-back above goes through wf, which this sets to null.
  subdlg::Close(wf);
}
