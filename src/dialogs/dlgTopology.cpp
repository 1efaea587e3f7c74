// The map-scale threshold of each topology layer category, shown in the
// distance unit. Changes go to the loaded layers and to the settings.
#include <cmath>

#include "core/GlobalsState.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/SubDialogFields.h"
#include "draw/TopologyDraw.h"

using subdlg::Field;
using subdlg::Prop;

namespace {

// One form property can drive two categories. The two arrays run in parallel: settings[i] belongs
// to categories[i], and a category of 0 goes with a null pointer.
struct CategoryProperty {
  const char* name;
  int categories[2];  // 0: none
  double* settings[2];
};

const CategoryProperty kProperties[] = {
    {"prpCat10", {5, 10}, {&ZVTopoZoomCat05, &ZVTopoZoomCat10}},
    {"prpCat20", {20, 0}, {&ZVTopoZoomCat20, nullptr}},
    {"prpCat30", {30, 0}, {&ZVTopoZoomCat30, nullptr}},
    {"prpCat40", {40, 0}, {&ZVTopoZoomCat40, nullptr}},
    {"prpCat50", {50, 0}, {&ZVTopoZoomCat50, nullptr}},
    {"prpCat60", {60, 0}, {&ZVTopoZoomCat60, nullptr}},
    {"prpCat70", {70, 0}, {&ZVTopoZoomCat70, nullptr}},
    {"prpCat80", {80, 0}, {&ZVTopoZoomCat80, nullptr}},
    {"prpCat90", {90, 0}, {&ZVTopoZoomCat90, nullptr}},
    {"prpCat100", {100, 0}, {&ZVTopoZoomCat100, nullptr}},
    {"prpCat110", {110, 0}, {&ZVTopoZoomCat110, nullptr}},
};

WndForm* wf = nullptr;

// The shown category: 10 for the property of 5 and 10.
int ShownCategory(const CategoryProperty& p) { return p.categories[1] != 0 ? p.categories[1] : p.categories[0]; }

// Fills the fields from the loaded layers, not from the settings. It runs at opening and again
// after a reset.
void setVariables() {
  for (const CategoryProperty& c : kProperties) {
    WndProperty* p = Prop(wf, c.name);
    if (p == nullptr || p->GetDataField() == nullptr) continue;
    const int category = ShownCategory(c);
    if (HaveZoomTopology(category)) {
      // The threshold is turned into the pilot's unit: with a DISTANCEMODIFY of 0.001, a threshold
      // of 20 shows as 20 * 1000 * 0.001 = 20.
      p->GetDataField()->Set(ReadZoomTopology(category) * 1000 * DISTANCEMODIFY);
      p->SetReadOnly(false);
    } else {
      // A category without layers has no threshold to read, so it shows zero and cannot be edited.
      p->GetDataField()->Set(0.0);
      p->SetReadOnly(true);
    }
    p->RefreshDisplay();
  }
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnResetTopologyClicked(WndButton*) {
  ChangeZoomTopology(1, 1, 4);
  // The fields must follow the reset, because the loop after ShowModal stores what they hold.
  setVariables();
  MessageBoxX(MsgToken(1223), "", mbOk);
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnCloseClicked),
                                              ClickNotifyCallbackEntry(OnResetTopologyClicked), EndCallBackEntry()};

}  // namespace

void dlgTopologyShowModal() {
  // With topology switched off the pilot gets a message and no form is loaded.
  if (ZVTopo < 1) {
    MessageBoxX(MsgToken(502), "", mbOk);
    return;
  }
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_TOPOLOGY);
  if (wf == nullptr) return;
  setVariables();
  wf->ShowModal();
  for (const CategoryProperty& c : kProperties) {
    DataField* f = Field(wf, c.name);
    if (f == nullptr) continue;
    // The exact inverse of the factor in setVariables.
    const double scale = f->GetAsFloat() / (1000 * DISTANCEMODIFY);
    for (int i = 0; i < 2; ++i) {
      // Passes over the unused second place, whose settings pointer is null, and categories
      // without layers, which keep their saved threshold.
      if (c.categories[i] == 0 || !HaveZoomTopology(c.categories[i])) continue;
      // The round trip through the unit factor is no change of the pilot's.
      if (std::fabs(scale - *c.settings[i]) <= 1e-9 * std::fmax(1.0, std::fabs(scale))) continue;
      *c.settings[i] = scale;
      ChangeZoomTopology(c.categories[i], scale, 0);
    }
  }
  // Closing comes last, since the loop still reads the fields of the form.
  subdlg::Close(wf);
}
