// The multimap pages switched on or off, and what each value place over the
// map shows. Both store every place at closing, changed or not.
#include <cstdio>

#include "core/Language.h"
#include "core/Settings.h"
#include "dialogs/ConfigSubDialogs.h"
#include "dialogs/SubDialogFields.h"
#include "draw/Multimap.h"

using subdlg::Field;
using subdlg::FillChoice;

namespace {

// Runs two modal forms over one form pointer, one callback table and one reset hook. Each opener
// points the hook at its own handler, loads its form, fills the choice fields from the settings,
// waits for the form to close and copies the fields back. While a form is open its fields hold the
// pilot's choices, so a reset has to reach the fields, or the copy at closing would undo it.
WndForm* wf = nullptr;

// Index i ties this table to kMultimapTitles and to the field name: i = 0 is Multimap1, title 1047
// and prpMultimap1. A new page needs both tables and the loops that run to 4 changed.
unsigned short* const kMultimaps[] = {&Multimap1, &Multimap2, &Multimap3, &Multimap4};
// What each multimap page shows: the side view along the track, to the
// target, of the nearest airspace, and the visual glide.
const unsigned kMultimapTitles[] = {1047, 910, 871, 2360};

struct OverlayPlace {
  const char* name;
  short* setting;
  const char* aux;  // the third choice, or null
};

const OverlayPlace kOverlays[] = {
    {"prpTopLeft", &Overlay_TopLeft, nullptr},       {"prpTopMid", &Overlay_TopMid, nullptr},
    {"prpTopRight", &Overlay_TopRight, nullptr},     {"prpTopDown", &Overlay_TopDown, nullptr},
    {"prpRightTop", &Overlay_RightTop, "AUX 1"},     {"prpRightMid", &Overlay_RightMid, "AUX 2"},
    {"prpRightBottom", &Overlay_RightBottom, "AUX 3"}, {"prpLeftTop", &Overlay_LeftTop, "AUX 4"},
    {"prpLeftMid", &Overlay_LeftMid, "AUX 5"},       {"prpLeftBottom", &Overlay_LeftBottom, "AUX 6"},
    {"prpLeftDown", &Overlay_LeftDown, "AUX 7"},
};

void MultimapName(char* name, size_t size, int i) { snprintf(name, size, "prpMultimap%d", i + 1); }

void ShowMultimaps() {
  char name[24];
  for (int i = 0; i < 4; ++i) {
    MultimapName(name, sizeof name, i);
    if (WndProperty* p = subdlg::Prop(wf, name); p != nullptr && p->GetDataField() != nullptr) {
      p->GetDataField()->Set(int(*kMultimaps[i]));
      p->RefreshDisplay();
    }
  }
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// The settings are reset first and the fields reloaded from them, because closing writes whatever
// the fields hold.
void OnMultimapsResetClicked(WndButton*) {
  Reset_Multimap_Mode();
  ShowMultimaps();
}

void OnOverlaysResetClicked(WndButton*) {
  for (const OverlayPlace& o : kOverlays) {
    if (WndProperty* p = subdlg::Prop(wf, o.name); p != nullptr && p->GetDataField() != nullptr) {
      // Changes the field alone; the setting follows when the form closes.
      p->GetDataField()->Set(1);
      p->RefreshDisplay();
    }
  }
}

// Both forms use the same table entry for their reset button, so this pointer decides which
// handler a click reaches.
ClickNotifyCallback_t reset = nullptr;
void OnResetClicked(WndButton* sender) {
  if (reset != nullptr) reset(sender);
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnCloseClicked),
                                              ClickNotifyCallbackEntry(OnResetClicked), EndCallBackEntry()};

}  // namespace

void dlgMultimapsShowModal() {
  reset = OnMultimapsResetClicked;
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_MULTIMAPS);
  if (wf == nullptr) return;
  char name[24];
  for (int i = 0; i < 4; ++i) {
    MultimapName(name, sizeof name, i);
    FillChoice(wf, name, {"_@M239_", "_@M259_"}, *kMultimaps[i]);
    if (WindowControl* c = wf->FindByName(name)) {
      char caption[64];
      snprintf(caption, sizeof caption, "%d %s", i + 1, MsgToken(kMultimapTitles[i]));
      c->SetCaption(caption);
    }
  }
  FitCaptionColumns(wf);
  wf->ShowModal();
  for (int i = 0; i < 4; ++i) {
    MultimapName(name, sizeof name, i);
    if (DataField* f = Field(wf, name)) *kMultimaps[i] = static_cast<unsigned short>(f->GetAsInteger());
  }
  subdlg::Close(wf);
}

void dlgOverlaysShowModal() {
  reset = OnOverlaysResetClicked;
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_OVERLAYS);
  if (wf == nullptr) return;
  for (const OverlayPlace& o : kOverlays) {
    // The four top places get two choices, the seven side places a third: prpRightTop also offers
    // AUX 1.
    if (o.aux != nullptr) FillChoice(wf, o.name, {"_@M491_", "_@M894_", o.aux}, *o.setting);
    else FillChoice(wf, o.name, {"_@M491_", "_@M894_"}, *o.setting);
  }
  wf->ShowModal();
  // A place whose field is not found keeps its setting.
  for (const OverlayPlace& o : kOverlays)
    if (DataField* f = Field(wf, o.name)) *o.setting = static_cast<short>(f->GetAsInteger());
  subdlg::Close(wf);
}
