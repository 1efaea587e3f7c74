// The BlueFlyVario's settings dialog (forms 688 and 689): three pages of
// properties, one per setting, each change written to the variometer.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/GlobalsState.h"
#include "devices/DevBlueFlyVario.h"
#include "ui/dlgTools.h"

namespace dlgBlueFlyConfig {

namespace {

WndForm* wfDlg = nullptr;
PDeviceDescriptor_t pDevice = nullptr;
// While true, OnParamData ignores the field events, so filling the form does not write the
// settings straight back to the variometer.
bool Init = true;
const char* const lstPageName[] = {"1", "2", "3"};
std::vector<WindowControl*> lstPageWnd;
size_t CurrentPage = 0;
// Leads from a field to the code of its setting. The keys point into the form, so the map is valid
// only while that form exists.
std::map<DataField*, std::string> AssocFieldParam;

void ShowIf(const char* name, bool show) {
  if (WindowControl* w = wfDlg->FindByName(name)) {
    if (show) w->Show();
    else w->Hide();
  }
}

void NextPage(int step) {
  // The signed type matters: from page 0 a step of -1 must give -1 and be refused, where size_t
  // would wrap to a huge number. Pages do not wrap around, and an empty list refuses every step.
  const long next = static_cast<long>(CurrentPage) + step;
  if (next < 0 || next >= static_cast<long>(lstPageWnd.size())) return;
  lstPageWnd[CurrentPage]->Hide();
  CurrentPage = static_cast<size_t>(next);
  lstPageWnd[CurrentPage]->Show();
  ShowIf("cmdNext", CurrentPage + 1 < lstPageWnd.size());
  ShowIf("cmdPrev", CurrentPage > 0);
  char caption[64];
  snprintf(caption, sizeof caption, "BlueFlyVario %u/%u", static_cast<unsigned>(CurrentPage + 1),
           static_cast<unsigned>(lstPageWnd.size()));
  wfDlg->SetCaption(caption);
}

void OnClose(WndButton*) {
  if (wfDlg != nullptr) wfDlg->SetModalResult(mrOK);
}
void OnNextClicked(WndButton*) { NextPage(+1); }
void OnPrevClicked(WndButton*) { NextPage(-1); }

// Finds the setting by the field that fired and looks it up afresh in the device's parameters.
// Fields not in the map and settings with an empty code are ignored.
void OnParamData(DataField* field, DataField::DataAccessKind_t kind) {
  if (Init || (kind != DataField::daPut && kind != DataField::daChange)) return;
  const auto it = AssocFieldParam.find(field);
  if (it == AssocFieldParam.end()) return;
  const CHardwareParameter setting = BlueFlyParameters(pDevice).GetParameter(it->second);
  if (setting.Code().empty()) return;
  BlueFlyUpdateDevice(pDevice, setting.Code(),
                      setting.DeviceValue(field->GetAsBoolean(), field->GetAsInteger(), field->GetAsFloat()));
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnClose),       ClickNotifyCallbackEntry(OnNextClicked),
    ClickNotifyCallbackEntry(OnPrevClicked), DataAccessCallbackEntry(OnParamData),
    EndCallBackEntry(),
};

// The setting's code doubles as the name of its control; a setting without a control on the form
// is passed over.
void FillProperty(const CHardwareParameter& setting) {
  auto* property = dynamic_cast<WndProperty*>(wfDlg->FindByName(setting.Code().c_str()));
  if (property == nullptr) return;
  DataField* field = property->GetDataField();
  if (field == nullptr) return;
  AssocFieldParam[field] = setting.Code();
  switch (setting.Type()) {
  case TYPE_BOOLEAN:
    field->Set(setting.ValueBool());
    break;
  case TYPE_DOUBLE:
    // The limits go in before the value, so that it is set against the setting's own range.
    field->SetMax(setting.Max());
    field->SetMin(setting.Min());
    field->Set(setting.ValueDouble());
    break;
  case TYPE_INTLIST:
    field->Set(setting.ValueInt());
    break;
  default:
    field->SetMax(setting.Max());
    field->SetMin(setting.Min());
    field->Set(static_cast<double>(setting.ValueInt()));
    break;
  }
  property->RefreshDisplay();
}

}  // namespace

// Returns 1 after a normal close and 2 when the form cannot be loaded or ends with mrNone.
int Show(PDeviceDescriptor_t d) {
  pDevice = d;
  Init = true;
  wfDlg = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_BLUEFLYCONFIG_L : IDR_XML_BLUEFLYCONFIG_P);
  if (wfDlg == nullptr) {
    pDevice = nullptr;
    return 2;
  }

  lstPageWnd.clear();
  for (const char* name : lstPageName) {
    // A page missing from the layout is left out, so the caption counts only those found.
    if (WindowControl* page = wfDlg->FindByName(name)) lstPageWnd.push_back(page);
  }
  if (!lstPageWnd.empty()) {
    CurrentPage = 0;
    // A step of 0 changes no page but sets the caption and the visibility of both buttons.
    NextPage(0);
    for (size_t i = 1; i < lstPageWnd.size(); ++i) lstPageWnd[i]->Hide();
  }

  // The choices must be in the list before FillProperty selects one of them.
  if (auto* mode = dynamic_cast<WndProperty*>(wfDlg->FindByName("BOM"))) {
    if (DataField* field = mode->GetDataField()) {
      for (const char* choice : {"BlueFlyVario", "ZVXEX1", "LX", "FlyNet"}) field->addEnumText(choice);
    }
  }

  AssocFieldParam.clear();
  const CHardwareParameters parameters = BlueFlyParameters(d);
  for (const auto& entry : parameters.Parameters()) FillProperty(entry.second);

  // From here on the pilot's edits reach the device.
  Init = false;
  const int result = wfDlg->ShowModal();
  // The map and page list hold pointers into the form and are emptied before it is destroyed.
  AssocFieldParam.clear();
  lstPageWnd.clear();
  wfDlg->Destroy();
  delete wfDlg;
  wfDlg = nullptr;
  pDevice = nullptr;
  return result == mrNone ? 2 : 1;
}

}  // namespace dlgBlueFlyConfig
