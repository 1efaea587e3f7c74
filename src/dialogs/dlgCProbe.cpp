// The C-Probe's configuration dialog (form 683): zeroing and calibration
// buttons and the probe's values, refreshed once a second.
#include <cstdio>

#include "core/NMEAInfo.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "devices/DevCProbe.h"
#include "core/MessageBox.h"
#include "ui/dlgTools.h"

namespace {

// The click callbacks receive only a button, so the device they act on is kept here while the
// dialog is open.
PDeviceDescriptor_t dialogDevice = nullptr;

// The buttons are wired by name.
const CallBackTableEntry_t CallBackTable[] = {EndCallBackEntry()};

// The form is reached through the button, as this code keeps no global pointer to it.
void OnCloseClicked(WndButton* button) {
  if (button != nullptr && button->GetParentWndForm() != nullptr) button->GetParentWndForm()->SetModalResult(mrOK);
}

// The calibration runs while the message box is open.
void OnCompassCalClicked(WndButton*) {
  PDeviceDescriptor_t d = dialogDevice;
  if (d == nullptr) return;
  // With calibration off, a click starts it, waits in the message box and then stops it. With
  // calibration already on, the box is skipped and the click only stops it.
  if (!CDevCProbe::GetData().compassCalOn) {
    CDevCProbe::SetCompassCalOn(d);
    MessageBoxX(MsgToken(2136), "C-Probe", mbOk);
  }
  CDevCProbe::SetCompassCalOff(d);
}

void OnCalGyroClicked(WndButton*) { CDevCProbe::SetCalGyro(dialogDevice); }
void OnZeroDeltaPressClicked(WndButton*) { CDevCProbe::SetZeroDeltaPressure(dialogDevice); }

void SetText(WndForm* form, const char* name, const char* text) {
  if (auto* p = dynamic_cast<WndProperty*>(form->FindByName(name))) p->SetText(text);
}

// Attitude, acceleration, temperature and humidity come from GPS_INFO, the version and both
// pressures from the probe's own data. Everything is copied first and formatted afterwards, so no
// flight data lock is held while controls are drawn.
void Update(WndForm* form) {
  double heading, pitch, roll, gx, gy, gz, temperature, humidity;
  {
    // Released before the probe's own lock is taken.
    ScopeLock lock(CritSec_FlightData);
    heading = GPS_INFO.MagneticHeading;
    pitch = GPS_INFO.Pitch;
    roll = GPS_INFO.Roll;
    gx = GPS_INFO.AccelX;
    gy = GPS_INFO.AccelY;
    gz = GPS_INFO.AccelZ;
    temperature = GPS_INFO.OutsideAirTemperature;
    humidity = GPS_INFO.RelativeHumidity;
  }
  const CProbeData data = CDevCProbe::GetData();

  char text[100];
  snprintf(text, sizeof text, "C-Probe - Version: %s", data.version);
  form->SetCaption(text);
  const char* degree = MsgToken(2179);
  snprintf(text, sizeof text, "%.2f%s", pitch, degree);
  SetText(form, "prpPitch", text);
  snprintf(text, sizeof text, "%.2f%s", heading, degree);
  SetText(form, "prpHeading", text);
  snprintf(text, sizeof text, "%.2f%s", roll, degree);
  SetText(form, "prpRoll", text);
  snprintf(text, sizeof text, "%.2f", gx);
  SetText(form, "prpGx", text);
  snprintf(text, sizeof text, "%.2f", gy);
  SetText(form, "prpGy", text);
  snprintf(text, sizeof text, "%.2f", gz);
  SetText(form, "prpGz", text);
  snprintf(text, sizeof text, "%.2f %sC", temperature, degree);
  SetText(form, "prpTemp", text);
  snprintf(text, sizeof text, "%.2f %%", humidity);
  SetText(form, "prpRh", text);
  snprintf(text, sizeof text, "%.2f Pa", data.deltaPress);
  SetText(form, "prpDeltaPress", text);
  // The absolute pressure is kept in pascals: 101325 is shown as 1013.25 hPa. The differential
  // pressure above stays in pascals.
  snprintf(text, sizeof text, "%.2f hPa", data.absPress / 100.0);
  SetText(form, "prpAbsPress", text);
}

void OnTimer(WndForm* form) { Update(form); }

// Takes the place of entries in the callback table, which is empty. A name that is absent or not a
// button is skipped.
void Wire(WndForm* form, const char* name, ClickNotifyCallback_t click) {
  if (auto* b = dynamic_cast<WndButton*>(form->FindByName(name))) b->SetOnClickNotify(click);
}

}  // namespace

// Returns true in both cases, after a normal close and when the form cannot be loaded, so the
// result does not tell whether the dialog was shown.
bool CProbeConfigDialog(PDeviceDescriptor_t d) {
  WndForm* form = dlgLoadFromXML(CallBackTable, IDR_XML_DEVCPROBE);
  if (form == nullptr) return true;
  dialogDevice = d;
  Wire(form, "cmdClose", OnCloseClicked);
  Wire(form, "cmdSetCompassCal", OnCompassCalClicked);
  Wire(form, "cmdSetCalGyro", OnCalGyroClicked);
  Wire(form, "cmdZeroDeltaPress", OnZeroDeltaPressClicked);
  // The caption is rebuilt at every update, so a version that arrives after the form has opened
  // still appears.
  CDevCProbe::GetFirmwareVersion(d);
  // The values are there from the start, then follow once a second.
  Update(form);
  form->SetTimerNotify(OnTimer);
  form->Timer::Schedule(1000);
  form->ShowModal();
  // Notification and timer end before the form is deleted, since OnTimer would otherwise use a
  // dead pointer. The device is forgotten last.
  form->SetTimerNotify(nullptr);
  form->Timer::Cancel();
  form->Destroy();
  delete form;
  dialogDevice = nullptr;
  return true;
}
