// The basic settings dialog (forms 607 and 608): ballast, wing loading, bugs,
// QNH with the altitude it gives, the forecast ground temperature. Every
// change applies at once; ballast, bugs and QNH go to the instruments.
#include <cmath>

#include "calc/GlidePolar.h"
#include "calc/Polar.h"
#include "calc/Sounding.h"
#include "comm/BaroSource.h"
#include "comm/DeviceSend.h"
#include "core/CheckSet.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "lib/math/Atmosphere.h"
#include "ui/DialogHooks.h"
#include "ui/dlgTools.h"

namespace {

constexpr double HG_FACTOR = 33.86417;  // hPa per inch of mercury

// Null whenever the dialog is closed, and also while dlgLoadFromXML runs, since it is assigned
// only once that returns.
WndForm* wf = nullptr;

// Gives null when no form is open, when the name is absent or when the control is not a
// WndProperty, so callers wrap the result in an if and a layout may leave a field out.
WndProperty* Property(const char* name) {
  return wf != nullptr ? dynamic_cast<WndProperty*>(wf->FindByName(name)) : nullptr;
}

// Altitude and availability flag are copied under one lock, so they belong to the same moment. The
// lock is gone before a caller touches any control.
double BaroAltitude(bool* available = nullptr) {
  ScopeLock lock(CritSec_FlightData);
  if (available != nullptr) *available = GPS_INFO.BaroAltitudeAvailable;
  return GPS_INFO.BaroAltitude;
}

void ShowAltitude() {
  if (WndProperty* p = Property("prpAltitude")) {
    p->GetDataField()->SetUnits(Units::GetAltitudeName());
    p->GetDataField()->Set(Units::ToUserAltitude(BaroAltitude()));
    p->RefreshDisplay();
  }
}

void ShowQNH() {
  if (WndProperty* p = Property("prpQNH")) {
    p->GetDataField()->Set(PressureHg ? QNH / HG_FACTOR : QNH);
    p->RefreshDisplay();
  }
}

// At most one of the two buttons is visible: the dump button while the ballast timer is off, the
// stop button while it runs.
void ShowDumpButtons() {
  if (wf == nullptr) return;
  if (WindowControl* b = wf->FindByName("buttonDumpBallast")) {
    if (BallastTimerActive)
      b->Hide();
    else
      b->Show();
  }
  if (WindowControl* b = wf->FindByName("buttonStopDump")) {
    if (BallastTimerActive)
      b->Show();
    else
      b->Hide();
  }
}

// Refreshes a field when its value moved by more than 0.01 since the last.
void RefreshIfMoved(const char* name, double value, double& last) {
  // The difference is taken from the value last put in the field, not from the previous call, so a
  // slow drift adds up and is shown once it passes 0.01.
  if (std::fabs(value - last) <= 0.01) return;
  last = value;
  if (WndProperty* p = Property(name)) {
    p->GetDataField()->Set(value);
    p->RefreshDisplay();
  }
}

// Serves both an edit, which passes true to inform the instruments, and the periodic refresh,
// which passes false so that the timer does not send the ballast twice a second.
void SetBallast(bool updateDevices) {
  static double lastPercent = -1, lastLitres = -1, lastLoading = -1;
  // Must come first: the litres and wing loading shown below are read from GlidePolar after this
  // recalculation.
  GlidePolar::SetBallast();
  if (updateDevices) devPutBallast(BALLAST);
  RefreshIfMoved("prpBallastPercent", BALLAST * 100, lastPercent);
  RefreshIfMoved("prpBallastLitres", GlidePolar::BallastLitres, lastLitres);
  RefreshIfMoved("prpWingLoading", GlidePolar::WingLoading, lastLoading);
}

// BALLAST is a fraction and the field a percentage, so an entry of 50 is stored as 0.5 once
// CheckSetBallast has passed it.
void OnBallastData(DataField* field, DataField::DataAccessKind_t mode) {
  static double last = -1;
  switch (mode) {
    case DataField::daGet:
      last = BALLAST;
      field->Set(BALLAST * 100);
      break;
    case DataField::daPut:
    case DataField::daChange: {
      const double value = field->GetAsFloat() / 100;
      // Changes below half a percent are dropped: against a last value of 0.45, an entry of 45.3
      // differs by 0.003 and does nothing. A daPut repeating an accepted daChange is therefore not
      // sent twice.
      if (std::fabs(last - value) >= 0.005) {
        BALLAST = CheckSetBallast(value);
        last = BALLAST;
        SetBallast(true);
      }
      break;
    }
    case DataField::daSpecial:
      // The special action toggles dumping only with more than 1 % of ballast; with less, it can
      // only switch the timer off. The form stays open, so the buttons are swapped here.
      BallastTimerActive = BALLAST > 0.01 ? !BallastTimerActive : false;
      ShowDumpButtons();
      break;
    default:
      break;
  }
}

// Works like the ballast field, with a fraction behind a percentage and the same half percent
// threshold. The polar is recalculated before the instruments get the checked value.
void OnBugsData(DataField* field, DataField::DataAccessKind_t mode) {
  static double last = -1;
  switch (mode) {
    case DataField::daGet:
      last = BUGS;
      field->Set(BUGS * 100);
      break;
    case DataField::daPut:
    case DataField::daChange: {
      const double value = field->GetAsFloat() / 100;
      if (std::fabs(last - value) >= 0.005) {
        BUGS = CheckSetBugs(value);
        last = BUGS;
        GlidePolar::SetBallast();
        devPutBugs(BUGS);
      }
      break;
    }
    default:
      break;
  }
}

void OnWingLoadingData(DataField* field, DataField::DataAccessKind_t mode) {
  static double last = -1;
  switch (mode) {
    case DataField::daGet:
      last = GlidePolar::WingLoading;
      field->Set(GlidePolar::WingLoading);
      break;
    case DataField::daPut:
    case DataField::daChange:
      // The exact comparison lets every real edit through, yet skips a daPut that repeats the
      // value a daChange has already handed to WeightOffset.
      if (field->GetAsFloat() != last) {
        last = field->GetAsFloat();
        WeightOffset(last);
      }
      break;
    default:
      break;
  }
}

void OnTempData(DataField* field, DataField::DataAccessKind_t mode) {
  static double last = -1000;
  switch (mode) {
    case DataField::daGet:
      last = CuSonde::maxGroundTemperature;
      field->Set(CuSonde::maxGroundTemperature);
      break;
    case DataField::daPut:
    case DataField::daChange:
      // Only a move of at least one degree since the last accepted value sets a new forecast, so
      // going from 25 to 25.5 is ignored.
      if (std::fabs(field->GetAsFloat() - last) >= 1) {
        last = field->GetAsFloat();
        CuSonde::setForecastTemperature(last);
      }
      break;
    default:
      break;
  }
}

void OnQnhData(DataField* field, DataField::DataAccessKind_t mode) {
  switch (mode) {
    case DataField::daGet:
      field->Set(PressureHg ? QNH / HG_FACTOR : QNH);
      break;
    case DataField::daPut:
    case DataField::daChange: {
      // Entries in inches are brought back to hPa first: 29.92 * 33.86417 is about 1013.2.
      const double qnh = PressureHg ? field->GetAsFloat() * HG_FACTOR : field->GetAsFloat();
      // The instruments get the QNH in force after the update, not the raw entry, and only when
      // UpdateQNH reports success. The altitude is redrawn either way.
      if (UpdateQNH(qnh)) devPutQNH(nullptr, QNH);
      ShowAltitude();
      break;
    }
    default:
      break;
  }
}

// The QNH that makes the barometric altitude read the entered one: it goes
// only through UpdateQNH, which refuses an absurd value; the QNH field then
// shows the QNH in force. Nothing is sent to the instruments from here.
void OnAltitudeData(DataField* field, DataField::DataAccessKind_t mode) {
  switch (mode) {
    case DataField::daGet:
      field->SetUnits(Units::GetAltitudeName());
      field->Set(Units::ToUserAltitude(BaroAltitude()));
      break;
    case DataField::daPut:
    case DataField::daChange:
      // Without this test, a put arriving while the form is still loading would change the QNH.
      if (wf == nullptr) break;
      UpdateQNH(FindQNH(BaroAltitude(), Units::ToSysAltitude(field->GetAsFloat())));
      ShowQNH();
      break;
    default:
      break;
  }
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// Unlike the field's special action, this closes the dialog after toggling the timer, so the
// buttons need no refresh.
void OnBallastDump(WndButton*) {
  BallastTimerActive = !BallastTimerActive;
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// Brings the fields in line with values changed outside the dialog. The starting values of the
// statics lie far outside the normal range, so the first tick fills the fields. Altitude is
// compared before conversion to the user's unit.
void OnTimer(WndForm*) {
  static double lastAltitude = -1e9, lastBugs = -1;
  SetBallast(false);
  const double altitude = BaroAltitude();
  if (std::fabs(altitude - lastAltitude) > 1) {
    lastAltitude = altitude;
    ShowAltitude();
  }
  if (std::fabs(BUGS - lastBugs) >= 0.001) {
    lastBugs = BUGS;
    if (WndProperty* p = Property("prpBugs")) {
      p->GetDataField()->Set(BUGS * 100);
      p->RefreshDisplay();
    }
  }
}

const CallBackTableEntry_t CallBackTable[] = {
    DataAccessCallbackEntry(OnBallastData), DataAccessCallbackEntry(OnWingLoadingData),
    DataAccessCallbackEntry(OnBugsData),    DataAccessCallbackEntry(OnQnhData),
    DataAccessCallbackEntry(OnAltitudeData), DataAccessCallbackEntry(OnTempData),
    ClickNotifyCallbackEntry(OnCloseClicked), ClickNotifyCallbackEntry(OnBallastDump),
    EndCallBackEntry(),
};

}  // namespace

void dlgBasicSettingsShowModal() {
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_BASICSETTINGS_L : IDR_XML_BASICSETTINGS);
  if (wf == nullptr) return;
  wf->SetTimerNotify(OnTimer);
  wf->Timer::Schedule(500);
  ShowDumpButtons();

  bool baroAvailable = false;
  BaroAltitude(&baroAvailable);
  ShowAltitude();
  // The altitude entry works by solving for a QNH from the barometric altitude, so without one the
  // field is only for reading.
  if (WndProperty* p = Property("prpAltitude")) p->SetReadOnly(!baroAvailable);

  const bool ballastAllowed = WEIGHTS[2] > 0;
  if (WndProperty* p = Property("prpBallastPercent")) p->SetReadOnly(!ballastAllowed);
  if (WndProperty* p = Property("prpBallastLitres")) {
    if (ballastAllowed) {
      p->GetDataField()->Set(GlidePolar::BallastLitres);
      p->RefreshDisplay();
    }
    // Litres are a result of the percentage and stay read-only even when ballast is allowed.
    p->SetReadOnly(true);
  }
  if (WndProperty* p = Property("prpWingLoading")) {
    if (GlidePolar::WingLoading <= 0.1) {
      p->Hide();
    } else {
      DataField* f = p->GetDataField();
      f->Set(GlidePolar::WingLoading);
      if (AircraftCategory == 1 || AircraftCategory == 0) {
        f->SetDisplayFormat("%.1f kg/m2");
        f->SetEditFormat("%1.1f");
        // Category 1 gets a lower minimum and a finer step than category 0: from 1.0 by 0.1
        // instead of from 5.0 by 0.5. Other categories keep the form's own format and limits.
        f->SetMin(AircraftCategory == 1 ? 1.0 : 5.0);
        f->SetStep(AircraftCategory == 1 ? 0.1 : 0.5);
      }
      p->RefreshDisplay();
    }
  }
  bool flying = false;
  {
    // The flag is copied out so that the flight data lock is not held during the control calls
    // below.
    ScopeLock lock(CritSec_FlightData);
    flying = CALCULATED_INFO.Flying;
  }
  if (WndProperty* p = Property("prpQNH")) {
    ShowQNH();
    if (flying) {
      p->GetDataField()->SetDisplayFormat("%.0f");
      p->RefreshDisplay();
    }
  }
  wf->ShowModal();
  // The timer is stopped before the form is deleted, or OnTimer could run on a dead form. Clearing
  // wf afterwards makes Property return null again.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
