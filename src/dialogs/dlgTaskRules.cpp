// The task rules: start limits with their margins and height reference, the
// finish's minimum height, the FAI finish height rule and the FAI triangle
// threshold. A setting is written only when the value shown differs.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/TaskDialogTools.h"
#include "ui/DialogHooks.h"

namespace {

using taskdlg::Field;
using taskdlg::GetInteger;
using taskdlg::GetNumber;
using taskdlg::SetNumber;

WndForm* wf = nullptr;
bool changed = false;

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnCloseClicked),
    EndCallBackEntry(),
};

// Thousandths of the stored unit shown in whole user units.
void ShowThousandths(const char* name, unsigned stored, double modify, const char* unit) {
  SetNumber(wf, name, std::round(stored * modify / 1000.0), unit);
}

void ReadThousandths(const char* name, unsigned& stored, double modify) {
  if (Field(wf, name) == nullptr || modify <= 0) return;
  const double shown = GetNumber(wf, name, 0);
  const unsigned value = static_cast<unsigned>(std::lround(std::max(0.0, shown / modify * 1000.0)));
  // Unchanged when the stored value still shows as the same whole units.
  if (std::round(stored * modify / 1000.0) == shown || value == stored) return;
  stored = value;
  changed = true;
}

void AddEntries(const char* name, std::initializer_list<const char*> texts, int selected) {
  DataField* f = Field(wf, name);
  if (f == nullptr) return;
  for (const char* t : texts) f->addEnumText(ZVGetText(t));
  f->Set(selected);
  taskdlg::Property(wf, name)->RefreshDisplay();
}

std::string ThresholdText(double metres, const char* rule) {
  char text[64];
  snprintf(text, sizeof text, "%.0f%s (%s)", metres * DISTANCEMODIFY, Units::GetDistanceName(), rule);
  return text;
}

}  // namespace

bool dlgTaskRules() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_TASKRULES);
  if (wf == nullptr) return false;
  taskdlg::CoverScreen(wf);
  ShowThousandths("prpStartMaxSpeed", StartMaxSpeed, SPEEDMODIFY, Units::GetHorizontalSpeedName());
  ShowThousandths("prpStartMaxSpeedMargin", StartMaxSpeedMargin, SPEEDMODIFY, Units::GetHorizontalSpeedName());
  ShowThousandths("prpStartMaxHeight", StartMaxHeight, ALTITUDEMODIFY, Units::GetAltitudeName());
  ShowThousandths("prpStartMaxHeightMargin", StartMaxHeightMargin, ALTITUDEMODIFY, Units::GetAltitudeName());
  ShowThousandths("prpFinishMinHeight", FinishMinHeight, ALTITUDEMODIFY, Units::GetAltitudeName());
  AddEntries("prpStartHeightRef", {"AGL", "MSL"}, StartHeightRef);
  // The two thresholds in the pilot's distance unit (270nm where he flies in
  // nautical miles): a number in km beside his own units reads as his.
  const std::string dmst = ThresholdText(500000, "DMSt/OLC"), fai = ThresholdText(750000, "FAI");
  AddEntries("prpFAI28_45Threshold", {dmst.c_str(), fai.c_str()}, FAI28_45Threshold > 500000 ? 1 : 0);
  if (DataField* f = Field(wf, "prpFAIFinishHeight")) {
    f->Set(EnableFAIFinishHeight);
    taskdlg::Property(wf, "prpFAIFinishHeight")->RefreshDisplay();
  }

  changed = false;
  wf->ShowModal();

  if (Field(wf, "prpFAIFinishHeight") != nullptr) {
    const bool fai = taskdlg::GetBoolean(wf, "prpFAIFinishHeight", EnableFAIFinishHeight);
    if (fai != EnableFAIFinishHeight) {
      EnableFAIFinishHeight = fai;
      changed = true;
    }
  }
  if (Field(wf, "prpFAI28_45Threshold") != nullptr) {
    const int entry = GetInteger(wf, "prpFAI28_45Threshold", 0);
    if (entry == 1 && FAI28_45Threshold < 750000) {
      FAI28_45Threshold = 750000;
      changed = true;
    } else if (entry == 0 && FAI28_45Threshold > 500000) {
      FAI28_45Threshold = 500000;
      changed = true;
    }
  }
  if (Field(wf, "prpStartHeightRef") != nullptr) {
    const int ref = GetInteger(wf, "prpStartHeightRef", StartHeightRef);
    if (ref != StartHeightRef) {
      StartHeightRef = ref;
      changed = true;
    }
  }
  ReadThousandths("prpFinishMinHeight", FinishMinHeight, ALTITUDEMODIFY);
  ReadThousandths("prpStartMaxHeight", StartMaxHeight, ALTITUDEMODIFY);
  ReadThousandths("prpStartMaxHeightMargin", StartMaxHeightMargin, ALTITUDEMODIFY);
  ReadThousandths("prpStartMaxSpeed", StartMaxSpeed, SPEEDMODIFY);
  ReadThousandths("prpStartMaxSpeedMargin", StartMaxSpeedMargin, SPEEDMODIFY);

  taskdlg::DestroyForm(wf);
  return changed;
}
