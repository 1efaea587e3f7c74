/*
 * Shows where a teammate is, as bearing, range and a turn hint relative to the own track, and lets
 * the pilot enter the teammate's code. Update copies the shared flight and task data under their
 * locks and then fills the fields; it runs once before the form opens, on each timer tick and
 * after a new code. Codes are stored through SetTeammateCode, which also decides whether the
 * teammate's data counts as valid.
 */
#include "dialogs/dlgTeamCode.h"

#include <cstdio>
#include <cstring>

#include "calc/ValidWayPoint.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Units.h"
#include "lib/StringUtil.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/dlgTextEntry.h"
#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;

void SetFloat(const char* name, double value) {
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name))) {
    if (DataField* d = p->GetDataField()) d->SetAsFloat(value);
    p->RefreshDisplay();
  }
}

void SetText(const char* name, const char* text) {
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name))) {
    // A property without a data field takes the text directly as its window text.
    if (DataField* d = p->GetDataField()) {
      d->SetAsString(text);
      p->RefreshDisplay();
    } else {
      p->SetText(text);
    }
  }
}

void Update() {
  if (wf == nullptr) return;
  double track, bearing, range;
  char own[10];
  {
    // The flight data lock is released before the task lock is taken, so the two are never nested
    // here, and the controls are updated with neither held.
    ScopeLock lock(CritSec_FlightData);
    track = GPS_INFO.TrackBearing;
    bearing = CALCULATED_INFO.TeammateBearing;
    range = CALCULATED_INFO.TeammateRange;
    CopyTruncateString(own, sizeof own, CALCULATED_INFO.OwnTeamCode, 5);
  }
  bool reference, valid;
  char mate[10];
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    reference = ValidWayPoint(TeamCodeRefWaypoint);
    valid = TeammateCodeValid;
    CopyTruncateString(mate, TeammateCode);
  }
  char text[40];
  // The turn hint needs both a reference waypoint and a valid code; bearing and range below need
  // only the code and otherwise show 0.
  if (reference && valid) TeamRelativeBearingText(bearing, track, text, sizeof text);
  else snprintf(text, sizeof text, "---");
  SetText("prpRelBearing", text);
  SetFloat("prpBearing", valid ? bearing : 0.0);
  SetFloat("prpRange", valid ? range * DISTANCEMODIFY : 0.0);
  SetText("prpOwnCode", own);
  SetText("prpMateCode", mate);
}

void OnTimerNotify(WndForm*) { Update(); }

void OnCodeClicked(WndButton*) {
  char code[10];
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Edited as a copy, so that no lock is held while the pilot types.
    CopyTruncateString(code, sizeof code, TeammateCode, 7);
  }
  dlgTextEntryShowModal(code, 8, false);
  SetTeammateCode(code);
  Update();
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry()};

}  // namespace

void TeamRelativeBearingText(double mateBearing, double track, char* buffer, size_t size) {
  // A bearing of 10 on a track of 350 gives -340, which wraps to 20: turn right, with the arrow
  // after the number. Within one degree either way only "<>" is shown.
  double rel = mateBearing - track;
  while (rel > 180) rel -= 360;
  while (rel < -180) rel += 360;
  if (rel > 1) snprintf(buffer, size, "%2.0f%s>", rel, MsgToken(2179));
  else if (rel < -1) snprintf(buffer, size, "<%2.0f%s", -rel, MsgToken(2179));
  else snprintf(buffer, size, "<>");
}

void SetTeammateCode(const char* code) {
  char clean[10];
  CopyTruncateString(clean, code != nullptr ? code : "");
  // Stripped before the test below, so a code of blanks alone counts as empty and clears the valid
  // flag. Null is treated as empty too.
  StripRight(clean);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  CopyTruncateString(TeammateCode, clean);
  TeammateCodeValid = clean[0] != '\0';
  if (TeammateCodeValid) OvertargetMode = 7;
}

void dlgTeamCodeShowModal() {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_TEAMCODE);
  if (wf == nullptr) return;
  char caption[60];
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (ValidWayPoint(TeamCodeRefWaypoint)) {
      char name[40];
      CopyTruncateString(name, sizeof name, WayPointList[size_t(TeamCodeRefWaypoint)].Name, 10);
      snprintf(caption, sizeof caption, "%s%s", MsgToken(1230), name);
    } else {
      snprintf(caption, sizeof caption, "%s", MsgToken(1231));
    }
  }
  // Cutting the text to the buffer can split a multi-byte character, so an incomplete one at the
  // end is dropped.
  CropIncompleteUTF8(caption);
  wf->SetCaption(caption);
  if (auto* b = dynamic_cast<WndButton*>(wf->FindByName("cmdSetCode"))) b->SetOnClickNotify(OnCodeClicked);
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName("prpRange"))) {
    if (DataField* d = p->GetDataField()) d->SetUnits(Units::GetDistanceName());
  }
  Update();
  wf->SetTimerNotify(OnTimerNotify);
  wf->Timer::Schedule(1000);
  wf->ShowModal();
  // The timer is detached and cancelled before the form is deleted, so no tick can reach a dead
  // form.
  wf->SetTimerNotify(nullptr);
  wf->Timer::Cancel();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
