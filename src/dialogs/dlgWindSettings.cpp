// The wind settings dialog (form 626): the wind entered by hand, the
// automatic wind mode and the trail drift. A value put into a field shows in
// the flight record at once; OK passes an edited wind to the estimator.
#include <cmath>

#include "calc/WindAnalyser.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "ui/DialogHooks.h"
#include "ui/dlgTools.h"

namespace {

// 200 km/h, about 55.6 m/s. OnWindSpeedData multiplies it by SPEEDMODIFY to get the field's upper
// limit in the displayed unit.
constexpr double MAX_WIND = 200 / 3.6;  // m/s

WndForm* wf = nullptr;
// The wind the fields showed at opening: put writes the record, so OK
// compares with these.
double openSpeed = 0, openBearing = 0;

// Null without a form, and also when the control is missing or is not a WndProperty, so callers
// test the result.
WndProperty* Property(const char* name) {
  return wf != nullptr ? dynamic_cast<WndProperty*>(wf->FindByName(name)) : nullptr;
}

// Copies both values under one lock, so that speed and bearing belong to the same wind.
void Wind(double& speed, double& bearing) {
  ScopeLock lock(CritSec_FlightData);
  speed = CALCULATED_INFO.WindSpeed;
  bearing = CALCULATED_INFO.WindBearing;
}

// The fields' wind (m/s, degrees), false when the form lacks them.
bool FieldWind(double& speed, double& bearing) {
  WndProperty* s = Property("prpSpeed");
  WndProperty* d = Property("prpDirection");
  if (s == nullptr || d == nullptr) return false;
  // The field holds the displayed unit, and the division undoes the factor applied in
  // OnWindSpeedData: with a factor of 3.6, a shown 36 gives 10 m/s.
  speed = s->GetDataField()->GetAsFloat() / SPEEDMODIFY;
  bearing = d->GetDataField()->GetAsFloat();
  return true;
}

// The fields' put callbacks pass false and only write the record. OK passes true, which also hands
// the wind to SetWindEstimate if it was edited.
void UpdateWind(bool set) {
  double speed = 0, bearing = 0;
  if (!FieldWind(speed, bearing)) return;
  // Comparing doubles exactly works here because the opening values came through the same field
  // conversion, so an untouched field gives the identical number.
  if (set && (speed != openSpeed || bearing != openBearing)) SetWindEstimate(speed, bearing, 6);
  ScopeLock lock(CritSec_FlightData);
  if (speed != CALCULATED_INFO.WindSpeed || bearing != CALCULATED_INFO.WindBearing) {
    CALCULATED_INFO.WindSpeed = speed;
    CALCULATED_INFO.WindBearing = bearing;
  }
}

void OnWindSpeedData(DataField* field, DataField::DataAccessKind_t mode) {
  switch (mode) {
    case DataField::daGet: {
      double speed = 0, bearing = 0;
      Wind(speed, bearing);
      field->SetMax(MAX_WIND * SPEEDMODIFY);
      field->SetUnits(Units::GetHorizontalSpeedName());
      field->Set(speed * SPEEDMODIFY);
      break;
    }
    case DataField::daPut:
      UpdateWind(false);
      break;
    default:
      break;
  }
}

void OnWindDirectionData(DataField* field, DataField::DataAccessKind_t mode) {
  switch (mode) {
    case DataField::daGet: {
      double speed = 0, bearing = 0;
      Wind(speed, bearing);
      // A bearing of 359 or more is shown as north: 359.5 becomes 0.
      field->Set(bearing >= 359 ? 0.0 : bearing);
      break;
    }
    case DataField::daPut:
      UpdateWind(false);
      break;
    case DataField::daChange:
      // Stepping beyond 359 wraps round to 0, while 359 itself stays.
      if (field->GetAsFloat() > 359) field->Set(0.0);
      break;
    default:
      break;
  }
}

void OnCloseClicked(WndButton*) {
  UpdateWind(true);
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// Skips UpdateWind(true), so an edited wind is not handed to SetWindEstimate.
void OnCancelClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {
    DataAccessCallbackEntry(OnWindSpeedData), DataAccessCallbackEntry(OnWindDirectionData),
    ClickNotifyCallbackEntry(OnCancelClicked), ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry(),
};

}  // namespace

void dlgWindSettingsShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_WINDSETTINGS);
  if (wf == nullptr) return;
  if (!FieldWind(openSpeed, openBearing)) Wind(openSpeed, openBearing);
  if (WndProperty* p = Property("prpAutoWind")) {
    DataField* f = p->GetDataField();
    // The order of these entries must match the values of AutoWindMode, which is set into the
    // field below and read back from it as an integer after the dialog.
    f->addEnumText(MsgToken(418));
    f->addEnumText(MsgToken(175));
    f->addEnumText(ZVGetText("ZigZag"));
    f->addEnumText(MsgToken(149));
    f->addEnumText(MsgToken(1793));
    f->Set(AutoWindMode);
    p->RefreshDisplay();
  }
  if (WndProperty* p = Property("prpTrailDrift")) {
    p->GetDataField()->Set(MapWindow::EnableTrailDrift);
    p->RefreshDisplay();
  }
  wf->ShowModal();
  // Whichever button closed the form.
  if (WndProperty* p = Property("prpAutoWind"))
    if (p->GetDataField()->GetAsInteger() != AutoWindMode) AutoWindMode = p->GetDataField()->GetAsInteger();
  if (WndProperty* p = Property("prpTrailDrift"))
    if (p->GetDataField()->GetAsBoolean() != MapWindow::EnableTrailDrift)
      MapWindow::EnableTrailDrift = p->GetDataField()->GetAsBoolean();
  // Only after the reads above, since Property finds the controls through wf.
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
