/*
 * Shows a small modal dialog of actions for the selected waypoint and returns a number for the
 * button pressed. dlgWayQuickShowModal copies the waypoint's index, name and frequency into
 * variables of the file under the task lock, then builds the caption and arranges the buttons
 * before it waits. Each button handler goes through End, which stores the status and closes the
 * form; some then carry out their action on the copied index. The shared variables allow one such
 * dialog at a time.
 */
#include "dialogs/dlgWayQuick.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "calc/TeamCode.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/RefreshTask.h"
#include "comm/DeviceSend.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/Radio.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "lib/TextParse.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/Tuning.h"
#include "ui/Goto.h"
#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;
short retStatus = 0;
// Fixed at opening, so the buttons act on the waypoint shown even if SelectedWaypoint changes
// meanwhile.
int shownIndex = -1;
std::string shownName, shownFreq;

// The air band the radios tune.
constexpr double kAirbandLow = 118.0, kAirbandHigh = 138.0;

double Frequency() { return StrToDouble(shownFreq.c_str()); }
bool InAirband(double f) { return f >= kAirbandLow && f <= kAirbandHigh; }

// The modal result is the same for each button; the choice travels in retStatus, which stays 0 if
// the form closes another way.
void End(short status) {
  retStatus = status;
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnGotoClicked(WndButton*) {
  End(2);
  GotoWaypoint(shownIndex);
}

// Writes the caller's alternate under the task lock and copies the name there too, so that
// RefreshTask and the message run after the lock is released.
void SetAlternate(int& alternate, const char* label) {
  bool valid;
  std::string name;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    alternate = shownIndex;
    valid = ValidWayPoint(alternate);
    if (valid) name = WayPointList[size_t(alternate)].Name;
  }
  RefreshTask();
  if (valid) DoStatusMessage(label, name.c_str());
}

void OnSetAlt1Clicked(WndButton*) {
  End(3);
  SetAlternate(Alternate1, "Altern.1=");
}
void OnSetAlt2Clicked(WndButton*) {
  End(4);
  SetAlternate(Alternate2, "Altern.2=");
}
void OnDetailsClicked(WndButton*) { End(1); }
void OnTaskClicked(WndButton*) { End(5); }
void OnCancelClicked(WndButton*) { End(0); }

// Radio and frequency are tested again at the click, so nothing is sent if the radio was disabled
// while the dialog stood open.
void OnRadioFrequencyClicked(WndButton*) {
  End(3);
  const double f = Frequency();
  if (!RadioEnabled() || !InAirband(f)) return;
  devPutFreqActive(f, shownName.c_str());
  DoStatusMessage("", shownName.c_str());
  char text[40];
  // Three decimals: 118.5 is shown as 118.500MHz.
  snprintf(text, sizeof text, " %6.3fMHz ", f);
  DoStatusMessage("RADIO:", text);
}

// The background is drawn before the index is checked, so an invalid waypoint leaves an empty
// square.
void OnPaintWaypointPicto(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr) return;
  const PixelRect rc{0, 0, sender->GetWidth(), sender->GetHeight()};
  MapWindow::DrawWaypointPictoBg(surface, rc);
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(shownIndex)) return;
  const WAYPOINT* wp = &WayPointList[size_t(shownIndex)];
  if (WayPointCalc[size_t(shownIndex)].IsLandable) MapWindow::DrawRunway(surface, wp, rc, nullptr, 1.5, true);
  else MapWindow::DrawWaypointPicto(surface, rc, wp);
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnGotoClicked),    ClickNotifyCallbackEntry(OnSetAlt1Clicked),
    ClickNotifyCallbackEntry(OnSetAlt2Clicked), ClickNotifyCallbackEntry(OnDetailsClicked),
    ClickNotifyCallbackEntry(OnTaskClicked),    ClickNotifyCallbackEntry(OnRadioFrequencyClicked),
    ClickNotifyCallbackEntry(OnCancelClicked),  OnPaintCallbackEntry(OnPaintWaypointPicto),
    EndCallBackEntry()};

void Place(const char* name, int left, int width) {
  if (WindowControl* w = wf->FindByName(name)) {
    w->SetLeft(left);
    w->SetWidth(width);
  }
}

}  // namespace

int dlgWayQuickShowModal() {
  WAYPOINT wp;
  bool have_teamcode = false;
  char teamcode[10] = "";
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (!ValidWayPoint(SelectedWaypoint)) return 0;
    shownIndex = SelectedWaypoint;
    wp = WayPointList[size_t(SelectedWaypoint)];
    if (ValidWayPoint(TeamCodeRefWaypoint)) {
      const WAYPOINT& ref = WayPointList[size_t(TeamCodeRefWaypoint)];
      double d = 0, b = 0;
      // The team code describes this waypoint by its bearing and distance from the reference
      // waypoint, in that direction.
      DistanceBearing(ref.Latitude, ref.Longitude, wp.Latitude, wp.Longitude, &d, &b);
      GetTeamCode(teamcode, b, d);
      have_teamcode = true;
    }
  }
  // The copied record shares these strings with the list's own entry. Clearing the pointers keeps
  // the copy from reaching into list memory now that the lock is gone.
  wp.Comment = wp.Details = wp.FileLine = nullptr;
  shownName = wp.Name;
  shownFreq = wp.Freq;

  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_WAYQUICK_L : IDR_XML_WAYQUICK_P);
  retStatus = 0;
  if (wf == nullptr) return 0;

  char text[129];
  if ((wp.Format == LKW_CUP || wp.Format == LKW_OPENAIP) && wp.Style >= 2 && wp.Style <= 5) {
    char name[64];
    snprintf(name, sizeof name, "%s ", wp.Name);
    // A long name is cut to 9 characters, then a blank.
    if (LengthUTF8(name) > 9) {
      // The blank was counted as well, so a name of nine characters measures 10 and comes here,
      // yet comes out the same. The size is one less to leave a byte for the blank appended next.
      CopyTruncateStringUTF8(name, sizeof name - 1, wp.Name, 9);
      std::strcat(name, " ");
    }
    std::string c = name;
    char part[64];
    if (wp.Freq[0] != '\0') {
      snprintf(part, sizeof part, "%s ", wp.Freq);
      c += part;
    }
    // A negative direction or a length of 0 is left out of the caption.
    if (wp.RunwayDir >= 0) {
      snprintf(part, sizeof part, "RW %d ", wp.RunwayDir);
      c += part;
    }
    if (wp.RunwayLen > 0) {
      snprintf(part, sizeof part, "%.0f%s", double(wp.RunwayLen) * ALTITUDEMODIFY, Units::GetAltitudeName());
      c += part;
    }
    CopyTruncateString(text, sizeof text, c.c_str());
  } else if (have_teamcode) {
    snprintf(text, sizeof text, " %s  (%s)", wp.Name, teamcode);
    CropIncompleteUTF8(text);
  } else {
    snprintf(text, sizeof text, " %s", wp.Name);
    CropIncompleteUTF8(text);
  }
  wf->SetCaption(text);

  // Only a frequency of the air band is offered.
  const bool radio = RadioEnabled() && InAirband(Frequency());
  // Landscape has two columns. With X = 400 and s = 1 the left runs from 3 to 198 and the right
  // from 202 to 395. Without a radio button, cancel spans both, from 3 to 395.
  const int X = wf->GetWidth(), s = DLGSCALE(1);
  WindowControl* cancel = wf->FindByName("cmdCancel");
  WindowControl* freq = wf->FindByName("cmdRadioFreq");
  if (ScreenLandscape) {
    if (WindowControl* go = wf->FindByName("cmdGoto")) go->SetWidth(X - 5 * s - go->GetLeft());
    Place("cmdSetAlt1", 3 * s, X / 2 - 5 * s);
    Place("cmdDetails", 3 * s, X / 2 - 5 * s);
    Place("cmdSetAlt2", X / 2 + 2 * s, X / 2 - 7 * s);
    Place("cmdTask", X / 2 + 2 * s, X / 2 - 7 * s);
    if (radio) {
      Place("cmdCancel", 3 * s, X / 2 - 5 * s);
      Place("cmdRadioFreq", X / 2 + 2 * s, X / 2 - 7 * s);
    } else {
      Place("cmdCancel", 3 * s, X - 8 * s);
      if (freq != nullptr) freq->Hide();
    }
  } else if (!radio && freq != nullptr) {
    // In portrait, cancel moves into the row of the hidden radio button, so no gap is left.
    if (cancel != nullptr) cancel->SetTop(freq->GetTop());
    freq->Hide();
  }

  wf->ShowModal();
  wf->Destroy();
  delete wf;
  wf = nullptr;
  shownIndex = -1;
  return retStatus;
}
