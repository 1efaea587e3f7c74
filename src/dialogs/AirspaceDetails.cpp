/*
 * Runs the modal airspace details dialog and paints the airspace picture, which the warning dialog
 * uses too. Opening, a one-second timer and the three change buttons all end in SetValues, which
 * copies the current detail airspace under the manager's lock and fills the form from that copy
 * afterwards. Changes go the other way through OnCurrent, which asks the manager for the airspace
 * again under the lock, so no handler keeps a live pointer between events. The pointer wf is set
 * only while the dialog exists, and the handlers test it before they touch the form.
 */
#include "draw/AirspaceRenderer.h"
#include "dialogs/AirspaceDetails.h"

#include <cstdio>
#include <cstdlib>

#include "comm/DeviceSend.h"
#include "comm/Sound.h"
#include "core/Language.h"
#include "core/Radio.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "lib/ExtractFrequency.h"
#include "lib/UTF8.h"
#include "navdb/airspace/AirspaceManager.h"
#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;
// Every text is made from this copy: the live airspace is read only under
// the manager's lock.
CAirspaceBase airspace_copy;

// Airband limits in MHz, both ends included: OnSetFrequency sends a frequency to the radio only
// inside them.
constexpr double kAirbandLow = 118.0, kAirbandHigh = 138.0;

// Needs a loaded form. The cast gives null for a missing control as well as for one of another
// type, so a layout without the field is skipped.
void SetPropertyText(const char* name, const char* text) {
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name))) p->SetText(text);
}

void SetValues() {
  if (wf == nullptr) return;
  CAirspaceManager& manager = CAirspaceManager::Instance();
  bool have = false, inside = false;
  int hdistance = 0, bearing = 0, vdistance = 0;
  {
    // The lock covers only the copy and the distance, which need the live airspace; it is released
    // before the slower text and form work.
    ScopeLock lock(manager.MutexRef());
    if (CAirspace* current = manager.GetAirspacesForDetails()) {
      airspace_copy = manager.GetAirspaceCopy(current);
      inside = manager.AirspaceCalculateDistance(current, &hdistance, &bearing, &vdistance);
      have = true;
    }
  }
  // With no current airspace the form keeps the values of its last refresh.
  if (!have) return;

  char text[250];
  snprintf(text, sizeof text, "%s (%s)", airspace_copy.Name(), MsgToken(airspace_copy.Enabled() ? 1643 : 1600));
  // snprintf cuts by bytes, so a long name can end in the middle of a UTF-8 character; the broken
  // tail is removed before it is drawn.
  CropIncompleteUTF8(text);
  wf->SetCaption(text);

  const char* type = CAirspaceManager::GetAirspaceTypeText(airspace_copy.Type());
  if (airspace_copy.Flyzone()) snprintf(text, sizeof text, "%s %s", type, "FLY");
  else snprintf(text, sizeof text, "%s %s", "NOFLY", type);
  SetPropertyText("prpType", text);

  char alt[80];
  CAirspaceManager::GetAirspaceAltText(alt, sizeof alt, airspace_copy.Top());
  SetPropertyText("prpTop", alt);
  CAirspaceManager::GetAirspaceAltText(alt, sizeof alt, airspace_copy.Base());
  SetPropertyText("prpBase", alt);

  char distance[20];
  Units::FormatUserDistance(std::abs(hdistance), distance, sizeof distance);
  if (auto* range = wf->FindByName("prpRange"); range != nullptr && inside) range->SetCaption(MsgToken(359));
  // The sign of hdistance only picks the word at the end; the number itself was formatted from its
  // absolute value.
  snprintf(text, sizeof text, "%s %d%s %s", distance, bearing, MsgToken(2179), MsgToken(hdistance >= 0 ? 1258 : 1257));
  SetPropertyText("prpRange", text);

  auto* frequency = dynamic_cast<WndButton*>(wf->FindByName("cmdSFrequency"));
  auto* close = wf->FindByName("cmdClose");
  const double f = ExtractFrequency(airspace_copy.Name());
  if (frequency != nullptr) {
    if (RadioEnabled() && f > 0) {
      // Makes room for two buttons side by side: the frequency button runs from 3 to 113 and the
      // close button from 115 to 235, before scaling.
      if (close != nullptr) {
        close->SetLeft(DLGSCALE(115));
        close->SetWidth(DLGSCALE(120));
      }
      frequency->SetLeft(DLGSCALE(3));
      frequency->SetWidth(DLGSCALE(110));
      snprintf(text, sizeof text, "%7.3fMHz", f);
      frequency->SetCaption(text);
      frequency->Show();
    } else {
      frequency->Hide();
    }
  }
  if (auto* b = wf->FindByName("cmdFly")) b->SetCaption(MsgToken(airspace_copy.Flyzone() ? 1271 : 1270));
  if (auto* b = wf->FindByName("cmdSelect")) b->SetCaption(MsgToken(airspace_copy.Selected() ? 1656 : 1654));
  if (auto* b = wf->FindByName("cmdAcknowledge")) b->SetCaption(MsgToken(airspace_copy.Enabled() ? 1283 : 1282));
  wf->Invalidate();
}

void OnTimer(WndForm*) { SetValues(); }

// Runs a manager operation on the current detail airspace under its lock.
template <class F>
void OnCurrent(F change) {
  CAirspaceManager& manager = CAirspaceManager::Instance();
  ScopeLock lock(manager.MutexRef());
  // The operation runs with the lock still held, so the airspace cannot go away under it; without
  // a current airspace nothing is called.
  if (CAirspace* current = manager.GetAirspacesForDetails()) change(manager, *current);
}

void OnAcknowledgeClicked(WndButton*) {
  // Taken from the copy behind the button's caption, so a press does what the caption offered even
  // if the live state has changed since the last refresh.
  const bool enabled = airspace_copy.Enabled();
  OnCurrent([enabled](CAirspaceManager& m, CAirspace& a) {
    if (enabled) m.AirspaceDisable(a);
    else m.AirspaceEnable(a);
  });
  if (wf != nullptr) {
    if (auto* picto = wf->FindByName("frmAirspacePicto")) picto->Redraw();
  }
  SetValues();
  PlayResource("IDR_WAV_CLICK");
}

void OnFlyClicked(WndButton*) {
  OnCurrent([](CAirspaceManager& m, CAirspace& a) { m.AirspaceFlyzoneToggle(a); });
  SetValues();
  PlayResource("IDR_WAV_CLICK");
}

void OnSelectClicked(WndButton*) {
  OnCurrent([](CAirspaceManager& m, CAirspace& a) { m.AirspaceSetSelect(a); });
  SetValues();
  PlayResource("IDR_WAV_CLICK");
}

void OnSetFrequency(WndButton*) {
  // Parsed from the same copied name as the button's caption, so the frequency sent is the one
  // shown. The dialog closes whether or not it was sent.
  const double f = ExtractFrequency(airspace_copy.Name());
  if (RadioEnabled() && f >= kAirbandLow && f <= kAirbandHigh) {
    devPutFreqActive(f, airspace_copy.Name());
    char text[40];
    snprintf(text, sizeof text, "%7.3fMHz", f);
    DoStatusMessage("RADIO:", text);
  }
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnPaintAirspacePicto(WindowControl* sender, ZVSurface& surface) {
  PaintAirspacePicto(sender, surface, [] { return static_cast<const CAirspace*>(CAirspaceManager::Instance().GetAirspacesForDetails()); });
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnAcknowledgeClicked), ClickNotifyCallbackEntry(OnFlyClicked),
    ClickNotifyCallbackEntry(OnSelectClicked),      ClickNotifyCallbackEntry(OnSetFrequency),
    ClickNotifyCallbackEntry(OnCloseClicked),       OnPaintCallbackEntry(OnPaintAirspacePicto),
    EndCallBackEntry()};

}  // namespace

void PaintAirspacePicto(WindowControl* sender, ZVSurface& surface, const CAirspace* (*which)()) {
  if (sender == nullptr) return;
  const PixelRect rc{0, 0, sender->GetWidth(), sender->GetHeight()};
  const ZVBrush background(ZVColor::Grey(204));
  surface.FillRect(&rc, &background);
  CAirspaceManager& manager = CAirspaceManager::Instance();
  // Held until the drawing is done, because DrawPicto reads the live airspace. When which() gives
  // null, the plain grey background remains.
  ScopeLock lock(manager.MutexRef());
  if (const CAirspace* a = which()) AirspaceRenderer::DrawPicto(*a, surface, rc);
}

void dlgAirspaceDetails() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_AIRSPACEDETAILS);
  if (wf == nullptr) return;
  wf->SetTimerNotify(OnTimer);
  wf->Timer::Schedule(1000);
  // Fills the form before it appears; otherwise it would stay empty until the first timer tick.
  SetValues();
  wf->ShowModal();
  // The timer is unhooked and cancelled before the form is destroyed, so no tick can reach
  // SetValues with a dying form.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
