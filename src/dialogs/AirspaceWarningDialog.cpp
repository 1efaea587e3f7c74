/*
 * Takes airspace warnings from the manager one at a time and brings them to the pilot.
 * ShowAirspaceWarningsToUser pops a message into msg, copies its airspace and then ignores the
 * event, posts a status line or runs the modal dialog. While the dialog is open, a one-second
 * timer counts down and refreshes the copy, and Fill closes the form once the warning level no
 * longer matches the message. Acknowledging goes back to the manager through the message's
 * originator. That pointer also marks a message as in progress, so a nested call returns at once.
 */
#include "dialogs/AirspaceWarningDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "comm/Sound.h"
#include "dialogs/AirspaceDetails.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "navdb/airspace/AirspaceManager.h"
#include "ui/dlgTools.h"

namespace {

// The message being handled: a set originator means one is.
AirspaceWarningMessage msg{nullptr, aweNone, awNone};
// The texts are made from this copy; OnTimer renews it each second, which is how a changed warning
// level gets noticed.
CAirspaceBase airspace_copy;
// Seconds left until the dialog closes by itself, also shown on the close button.
int timer_counter = 0;
WndForm* wf = nullptr;

// The shortest time-out that still closes the dialog by itself.
constexpr int kMinimumTimeout = 5;

// Keeps the class from appearing twice: type "CTR" with the name "Ctr North" is shown by its name
// alone. Case is ignored, and an empty type name counts as no match.
bool NameBeginsWithClass(const CAirspaceBase& a) {
  const char* type = a.TypeName();
  const size_t n = strlen(type);
  return n > 0 && strncasecmp(a.Name(), type, n) == 0;
}

int ReasonToken(AirspaceWarningEvent event) {
  switch (event) {
    case aweNone: return 479;
    case aweMovingInsideFly: return 1242;
    case awePredictedLeavingFly: return 1243;
    case aweLeavingFly: return 1245;
    case awePredictedEnteringFly: return 1246;
    case aweEnteringFly: return 1247;
    case aweMovingOutsideFly: return 1248;
    case aweNearOutsideFly: return 1244;
    case aweMovingOutsideNonfly: return 1249;
    case awePredictedEnteringNonfly: return 1250;
    case aweEnteringNonfly: return 1252;
    case aweMovingInsideNonfly: return 1253;
    case aweLeavingNonFly: return 1254;
    case aweNearInsideNonfly: return 1251;
    default: return 765;
  }
}

WndProperty* Property(const char* name) { return dynamic_cast<WndProperty*>(wf->FindByName(name)); }

void SetText(const char* name, const char* text) {
  if (WndProperty* p = Property(name)) p->SetText(text);
}

void Fill() {
  if (wf == nullptr) return;
  // Ends the dialog when the airspace has moved to another level than the one announced. The rest
  // of the form is still filled, as this only sets the modal result.
  if (airspace_copy.WarningLevel() != msg.warnlevel) wf->SetModalResult(mrOK);

  if (WndProperty* reason = Property("prpReason")) {
    reason->SetText(MsgToken(ReasonToken(msg.event)));
    if (msg.warnlevel == awYellow) {
      reason->SetBackColor(ZVColor::Grey(237));
      reason->SetForeColor(ZVColor::Grey(0));
    } else if (msg.warnlevel == awRed) {
      reason->SetBackColor(ZVColor::Grey(54));
    }
  }
  char text[128];
  snprintf(text, sizeof text, "%s %s", airspace_copy.Flyzone() ? "FLY" : "NOFLY", airspace_copy.TypeName());
  CropIncompleteUTF8(text);
  SetText("prpType", text);

  bool inside = false;
  int hdistance = 0, bearing = 0, vdistance = 0;
  if (airspace_copy.GetDistanceInfo(inside, hdistance, bearing, vdistance)) {
    char value[10];
    Units::FormatUserDistance(std::abs(hdistance), value, sizeof value);
    // The sign chooses the word and the absolute value gives the number, here and for the vertical
    // distance.
    snprintf(text, sizeof text, "%s %s", value, MsgToken(hdistance >= 0 ? 1258 : 1257));
    CropIncompleteUTF8(text);
    SetText("prpHDist", text);
    char height[40];
    Units::FormatUserAltitude(std::abs(vdistance), height, sizeof height);
    snprintf(text, sizeof text, "%s %s", height, MsgToken(vdistance >= 0 ? 1261 : 1260));
    CropIncompleteUTF8(text);
    SetText("prpVDist", text);
  } else {
    // Without distance information both fields get the same substitute text, so no old values stay
    // on the form.
    SetText("prpHDist", MsgToken(1259));
    SetText("prpVDist", MsgToken(1259));
  }
  char alt[40];
  CAirspaceManager::GetAirspaceAltText(alt, sizeof alt, airspace_copy.Top());
  SetText("prpTopAlt", alt);
  CAirspaceManager::GetAirspaceAltText(alt, sizeof alt, airspace_copy.Base());
  SetText("prpBaseAlt", alt);
  if (auto* close = wf->FindByName("cmdClose")) {
    snprintf(text, sizeof text, "%s (%d)", MsgToken(186), timer_counter);
    close->SetCaption(text);
  }
  wf->Invalidate();
}

void OnTimer(WndForm* sender) {
  // Tests the value before the decrement. Starting from 5, four ticks refresh the form with 4, 3,
  // 2 and 1, and the fifth closes it. A start at 0 or below would miss the 1 and count on
  // downwards.
  if (timer_counter-- == 1) {
    sender->SetModalResult(mrOK);
    return;
  }
  if (msg.originator != nullptr) {
    airspace_copy = CAirspaceManager::Instance().GetAirspaceCopy(msg.originator);
    Fill();
  }
}

void Acknowledge() {
  if (msg.originator == nullptr) return;
  CAirspaceManager& manager = CAirspaceManager::Instance();
  // Acknowledges the level the message announced, not the level of the latest copy, so the pilot
  // confirms just what was shown.
  manager.AirspaceSetAckLevel(*msg.originator, msg.warnlevel);
}

void OnAckForTimeClicked(WndButton*) {
  Acknowledge();
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

int OnKeyDown(WndForm*, unsigned key) {
  if (key == 1) return true;  // Escape never closes a warning
  // Acknowledges without setting a modal result; the form stays until a button, the countdown or a
  // changed level ends it.
  if (key == 28) {
    Acknowledge();
    return true;
  }
  return false;
}

void OnPaintAirspacePicto(WindowControl* sender, ZVSurface& surface) {
  PaintAirspacePicto(sender, surface, [] { return static_cast<const CAirspace*>(msg.originator); });
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnAckForTimeClicked),
                                              ClickNotifyCallbackEntry(OnCloseClicked),
                                              OnPaintCallbackEntry(OnPaintAirspacePicto), EndCallBackEntry()};

// False only when the form could not be loaded; however the pilot closes the dialog, the result is
// true.
bool ShowDialog() {
  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_AIRSPACEWARNING_L : IDR_XML_AIRSPACEWARNING_P);
  if (wf == nullptr) {
    StartupStore("------ ZVAirspaceWarning setup FAILED!%s", "\r\n");
    return false;
  }
  wf->SetKeyDownNotify(OnKeyDown);
  // The keys are the form's: a focused button would take Return as its click
  // and close the warning, where Return only acknowledges.
  for (const char* name : {"cmdAckForTime", "cmdClose"}) {
    if (auto* b = wf->FindByName(name)) b->SetCanFocus(false);
  }
  wf->SetTimerNotify(OnTimer);
  wf->Timer::Schedule(1000);
  // A stored time-out below the minimum would never close the dialog.
  timer_counter = std::max(AirspaceWarningDlgTimeout, kMinimumTimeout);
  char text[128];
  if (auto* ack = wf->FindByName("cmdAckForTime")) {
    // The time is held in seconds and divided as whole numbers: 900 shows 15min, and 90 shows
    // 1min.
    snprintf(text, sizeof text, "%s (%dmin)", MsgToken(46), AcknowledgementTime / 60);
    ack->SetCaption(text);
  }
  // Must come after the countdown is set, because the close button's caption shows it.
  Fill();
  ZVSound("ZV_AIRSPACE.WAV");
  if (NameBeginsWithClass(airspace_copy)) snprintf(text, sizeof text, "%s", airspace_copy.Name());
  else snprintf(text, sizeof text, "%s %s", airspace_copy.TypeName(), airspace_copy.Name());
  CropIncompleteUTF8(text);
  wf->SetCaption(text);
  wf->ShowModal();
  // No tick may arrive once the form is being destroyed, as OnTimer would fill it again.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  wf->Destroy();
  delete wf;
  wf = nullptr;
  return true;
}

}  // namespace

bool ShowAirspaceWarningsToUser() {
  // A call that arrives while a message is being handled, for instance from within the modal loop,
  // must not overwrite msg; the queue is left as it is.
  if (msg.originator != nullptr) return false;
  CAirspaceManager& manager = CAirspaceManager::Instance();
  if (!manager.PopWarningMessage(&msg)) return false;
  airspace_copy = manager.GetAirspaceCopy(msg.originator);

  bool shown = true;
  // Relies on aweNearInsideNonfly having the highest value of the known events; a new event placed
  // after it would end up here.
  if (msg.event > aweNearInsideNonfly) {
    DoStatusMessage("Unknown airspace warning message");
  } else {
    switch (msg.event) {
      // These events are taken from the queue without telling the pilot, and the function still
      // returns true.
      case aweNone:
      case aweMovingInsideFly:
      case awePredictedEnteringFly:
      case aweMovingOutsideNonfly:
        break;
      case aweEnteringFly:
      case aweLeavingNonFly: {
        char text[128];
        const char* token = MsgToken(msg.event == aweEnteringFly ? 1240 : 1241);
        if (NameBeginsWithClass(airspace_copy)) snprintf(text, sizeof text, "%s %s", token, airspace_copy.Name());
        else snprintf(text, sizeof text, "%s %s %s", token, airspace_copy.TypeName(), airspace_copy.Name());
        CropIncompleteUTF8(text);
        DoStatusMessage(text);
        break;
      }
      // The level is compared with the copy made just after the pop. A dropped message leaves
      // shown at true, so false from here means that the form failed to load.
      default:
        // A message outdated by a level change is dropped.
        if (airspace_copy.WarningLevel() == msg.warnlevel) shown = ShowDialog();
        break;
    }
  }
  // Every path after the pop has to reach this reset; a return before it would leave the
  // originator set and block all later warnings.
  msg = AirspaceWarningMessage{nullptr, aweNone, awNone};
  return shown;
}
