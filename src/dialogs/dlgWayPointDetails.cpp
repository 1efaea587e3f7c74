/*
 * Shows one waypoint on a ring of four pages and offers commands that put it in the task, make it
 * home or make it the team code reference. At opening the waypoint, its texts and the flight
 * records are copied under their locks, and the form is filled from the copies. The command
 * handlers and the picture work from shown.index instead and go back to the live data. NextPage
 * alone decides which page is visible. The wrapped text is built before the form runs, and the
 * list callbacks then serve it line by line.
 */
#include "dialogs/dlgWayPointDetails.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "calc/GlidePolar.h"
#include "calc/TeamCode.h"
#include "calc/task/RefreshTask.h"
#include "calc/task/Task.h"
#include "calc/task/TaskEdit.h"
#include "calc/ValidWayPoint.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/TimeOfDay.h"
#include "core/Units.h"
#include "draw/MapWindow.h"
#include "lib/TextWrapArray.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/Tuning.h"
#include "ui/dlgTools.h"
#include "ui/WndListFrame.h"

namespace {

WndForm* wf = nullptr;
// 0 is the information page, 1 the details text, 2 the task commands and 3 the special commands.
int page = 0;
WindowControl *wInfo = nullptr, *wCommand = nullptr, *wSpecial = nullptr;
WndListFrame *wDetails = nullptr, *wComment = nullptr;
WndOwnerDrawFrame *wCommentEntry = nullptr, *wDetailsEntry = nullptr;
TextWrapArray aCommentTextLine, aDetailTextLine;
// The list callback stores the row about to be painted here, and the paint callback that follows
// reads it.
int CommentDrawListIndex = 0, DetailDrawListIndex = 0;
// The waypoint's details text exists (page 1 is in the ring).
bool hasDetails = false;

// What the dialog shows, copied under the locks at opening.
struct Shown {
  int index = -1;
  // The text pointers in this copy are nulled at opening; the strings below hold the text.
  WAYPOINT wp{};
  std::string comment, details;
  bool landable = false;
} shown;

// Without a usable font a character counts as 8 pixels, so ten characters measure 80 however many
// bytes they take.
int TextWidth(const ZVFont* font, const char* text) {
  return font != nullptr && font->IsDefined() ? int(font->TextSize(text).cx) : int(LengthUTF8(text)) * 8;
}

void Wrap(TextWrapArray& lines, WindowControl* row, const std::string& text) {
  // Cleared before the early return, so a waypoint without text does not show the lines of the one
  // before.
  lines.clear();
  if (row == nullptr || text.empty()) return;
  const ZVFont* font = row->GetFont();
  // The width leaves out DLGSCALE(2) on both sides, which matches the offset at which PaintLine
  // draws. The font pointer is captured, so the row must exist while the text is wrapped.
  lines.update(TextWrapArray::WidthFunction([font](const char* t) { return TextWidth(font, t); }),
               RowTextWidth(row) - 2 * DLGSCALE(2), text.c_str());
}

void ShowIf(WindowControl* w, bool show) {
  if (w == nullptr) return;
  if (show) w->Show();
  else w->Hide();
}

// Moves by step and shows one page; a step of 0 just shows the current one. Without details page 1
// is skipped in the direction of travel: from 0 a step of +1 ends on 2, and from 2 a step of -1
// ends on 0.
void NextPage(int step) {
  page += step;
  for (int guard = 0; guard < 4; ++guard) {
    // Past either end the ring wraps. A start page out of range is caught here too: 7 becomes 0.
    if (page > 3) page = 0;
    if (page < 0) page = 3;
    if (page != 1 || hasDetails) break;
    // A step of 0 counts as forward, so opening on page 1 without details lands on page 2.
    page += step >= 0 ? 1 : -1;
  }
  ShowIf(wInfo, page == 0);
  ShowIf(wDetails, page == 1);
  ShowIf(wCommand, page == 2);
  ShowIf(wSpecial, page == 3);
  if (page == 1 && wDetails != nullptr) {
    // The list starts from its top each time the details page is shown.
    wDetails->ResetList();
    wDetails->Redraw();
  }
}

void OnNextClicked(WndButton*) { NextPage(+1); }
void OnPrevClicked(WndButton*) { NextPage(-1); }
void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

// Keys 54 and 105 turn back, 55 and 106 turn forward; for the others the handler returns false.
int FormKeyDown(WndForm* sender, unsigned key) {
  const char* button = nullptr;
  int step = 0;
  switch (key) {
    case 54:
    case 105: button = "cmdPrev"; step = -1; break;
    case 55:
    case 106: button = "cmdNext"; step = +1; break;
    default: return false;
  }
  WindowControl* b = sender->FindByName(button);
  // Checked before the page turns, so a form without the matching button ignores the key.
  if (b == nullptr) return false;
  NextPage(step);
  b->SetFocus();
  return true;
}

void PaintLine(WindowControl* sender, ZVSurface& surface, const TextWrapArray& lines, size_t line) {
  // This also stops a negative row: converted to size_t it becomes a huge number, beyond the end
  // of the lines.
  if (sender == nullptr || line >= lines.size()) return;
  if (const ZVFont* font = sender->GetFont(); font != nullptr && font->IsDefined()) surface.SelectObject(font);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(ZVColor::Grey(0));
  surface.DrawText(DLGSCALE(2), DLGSCALE(2), lines[line]);
}

void OnPaintDetailsListItem(WindowControl* sender, ZVSurface& surface) {
  if (wDetails == nullptr) return;
  PaintLine(sender, surface, aDetailTextLine, size_t(wDetails->GetListInfo().ScrollIndex + DetailDrawListIndex));
}
void OnDetailsListInfo(WindowControl*, ListInfo_t* info) {
  // A DrawIndex of -1 asks how many lines there are; other values name the row to be painted next.
  if (info->DrawIndex == -1) info->ItemCount = int(aDetailTextLine.size());
  else DetailDrawListIndex = info->DrawIndex;
}
void OnPaintWpCommentListItem(WindowControl* sender, ZVSurface& surface) {
  if (wComment == nullptr) return;
  PaintLine(sender, surface, aCommentTextLine, size_t(wComment->GetListInfo().ScrollIndex + CommentDrawListIndex));
}
void OnWpCommentListInfo(WindowControl*, ListInfo_t* info) {
  if (info->DrawIndex == -1) info->ItemCount = int(aCommentTextLine.size());
  else CommentDrawListIndex = info->DrawIndex;
}

void OnPaintWaypointPicto(WindowControl* sender, ZVSurface& surface) {
  if (sender == nullptr) return;
  const PixelRect rc{0, 0, sender->GetWidth(), sender->GetHeight()};
  // The drawing calls get a pointer into the live list, so the lock is held until they return. The
  // index is tested again because the list may have changed since the form opened.
  CScopeLock lock(LockTaskData, UnlockTaskData);
  if (!ValidWayPoint(shown.index)) return;
  const WAYPOINT* wp = &WayPointList[size_t(shown.index)];
  if (WayPointCalc[size_t(shown.index)].IsLandable) {
    MapWindow::DrawRunway(surface, wp, rc, nullptr, 1.0, true);
  } else {
    MapWindow::DrawWaypointPictoBg(surface, rc);
    MapWindow::DrawWaypointPicto(surface, rc, wp);
  }
}

// The task edits lock the task themselves and ask their questions with no
// data lock held; so no lock is held around them here.
void OnInsertInTaskClicked(WndButton*) {
  // The two append handlers below differ from this one only in the last argument. In all of them
  // RefreshTask follows the edit, so that it sees the new task.
  InsertWaypoint(shown.index, 0);
  RefreshTask();
  if (wf != nullptr) wf->SetModalResult(mrOK);
}
void OnAppendInTask1Clicked(WndButton*) {
  InsertWaypoint(shown.index, 1);
  RefreshTask();
  if (wf != nullptr) wf->SetModalResult(mrOK);
}
void OnAppendInTask2Clicked(WndButton*) {
  InsertWaypoint(shown.index, 2);
  RefreshTask();
  if (wf != nullptr) wf->SetModalResult(mrOK);
}
void OnRemoveFromTaskClicked(WndButton*) {
  RemoveWaypoint(shown.index);
  RefreshTask();
  if (wf != nullptr) wf->SetModalResult(mrOK);
}
void OnReplaceClicked(WndButton*) {
  ReplaceWaypoint(shown.index);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // Set after the replacement, under a lock of its own, since ReplaceWaypoint does its own
    // locking. While a task point is being panned, the next opening takes the name for the replace
    // button from here.
    RealActiveWaypoint = shown.index;
  }
  RefreshTask();
  MapWindow::RefreshMap();
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnNewHomeClicked(WndButton*) {
  // The flight data lock before the task lock.
  {
    // Both locks are needed, because the position and the waypoint list are used together. A
    // thread that took them in the opposite order could deadlock with this one.
    ScopeLock flight(CritSec_FlightData);
    CScopeLock task(LockTaskData, UnlockTaskData);
    if (ValidWayPoint(shown.index)) {
      const WAYPOINT& wp = WayPointList[size_t(shown.index)];
      HomeWaypoint = shown.index;
      // The position jumps to the new home only in simulation or without a valid fix, so a real
      // position is not overwritten in flight.
      if (RUN_MODE == RUN_SIM || GPS_INFO.NAVWarning) {
        GPS_INFO.Latitude = wp.Latitude;
        GPS_INFO.Longitude = wp.Longitude;
        GPS_INFO.Altitude = wp.Altitude;
        ++GPS_INFO.AltitudeSetCount;
      }
      WpHome_Lat = wp.Latitude;
      WpHome_Lon = wp.Longitude;
      CopyTruncateString(WpHome_Name, sizeof WpHome_Name, wp.Name, 30);
    }
  }
  // Called after both locks have been released by the end of the block.
  RefreshTask();
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnTeamCodeClicked(WndButton*) {
  // Only the index is stored. Team codes worked out at later openings are measured from this
  // waypoint.
  TeamCodeRefWaypoint = shown.index;
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {
    ClickNotifyCallbackEntry(OnNextClicked),          ClickNotifyCallbackEntry(OnPrevClicked),
    OnPaintCallbackEntry(OnPaintDetailsListItem),     OnListCallbackEntry(OnDetailsListInfo),
    OnPaintCallbackEntry(OnPaintWaypointPicto),       OnPaintCallbackEntry(OnPaintWpCommentListItem),
    OnListCallbackEntry(OnWpCommentListInfo),         EndCallBackEntry()};

void SetProperty(const char* name, const char* text) {
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name))) p->SetText(text);
}

WndButton* Button(const char* name) { return dynamic_cast<WndButton*>(wf->FindByName(name)); }

// Builds the title in one of three forms: airfield data, name with team code, or name alone. The
// last two keep the caption loaded with the form as a prefix, so this must run once per form,
// before another caption is set.
void SetCaption(const char* teamref_code, double runway_len) {
  char text[129];
  const WAYPOINT& wp = shown.wp;
  const char* form_caption = wf->GetCaption();
  // An airfield title might read "Field (ABCD) 123.500 RW 90 800m", from code ABCD, direction 90
  // and length 800 with metres as the unit. Parts that are absent are left out.
  if ((wp.Format == LKW_CUP || wp.Format == LKW_OPENAIP) && wp.Style >= 2 && wp.Style <= 5) {
    std::string c = std::string(wp.Name) + " ";
    char part[64];
    // Four characters in four bytes means that each one is plain ASCII; a code with an accented
    // letter fails the second test.
    if (LengthUTF8(wp.Code) == 4 && std::strlen(wp.Code) == 4) {
      snprintf(part, sizeof part, "(%s) ", wp.Code);
      c += part;
    }
    if (wp.Freq[0] != '\0') {
      snprintf(part, sizeof part, "%s ", wp.Freq);
      c += part;
    }
    // Direction 0 is printed; a negative value leaves the part out.
    if (wp.RunwayDir >= 0) {
      snprintf(part, sizeof part, "RW %d ", wp.RunwayDir);
      c += part;
    }
    if (runway_len > 0) {
      snprintf(part, sizeof part, "%.0f%s", runway_len, Units::GetAltitudeName());
      c += part;
    }
    CopyTruncateString(text, sizeof text, c.c_str());
  } else if (teamref_code != nullptr) {
    snprintf(text, sizeof text, "%s: %s  (%s)", form_caption, wp.Name, teamref_code);
    CropIncompleteUTF8(text);
  } else {
    snprintf(text, sizeof text, "%s: %s", form_caption, wp.Name);
    CropIncompleteUTF8(text);
  }
  wf->SetCaption(text);
}

}  // namespace

void dlgWayPointDetailsShowModal(short mypage) {
  // Copies of the waypoint and of the flight records; nothing stays locked.
  char teamcode[10] = "";
  bool have_teamcode = false;
  int replace_index = -1;
  std::string active_name;
  bool active_above_start = false;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // An invalid selection opens nothing, and the scoped lock is released on return.
    if (!ValidWayPoint(SelectedWaypoint)) return;
    shown.index = SelectedWaypoint;
    shown.wp = WayPointList[size_t(SelectedWaypoint)];
    shown.comment = shown.wp.Comment != nullptr ? shown.wp.Comment : "";
    shown.details = shown.wp.Details != nullptr ? shown.wp.Details : "";
    // Follows the pointer, not the text: an empty details string still keeps page 1 in the ring.
    hasDetails = shown.wp.Details != nullptr;
    // These pointers still refer to the strings of the list, which may change once the lock is
    // gone. They are cleared only after the text has been copied.
    shown.wp.Comment = shown.wp.Details = shown.wp.FileLine = nullptr;
    shown.landable = WayPointCalc[size_t(SelectedWaypoint)].IsLandable;
    if (ValidWayPoint(TeamCodeRefWaypoint)) {
      const WAYPOINT& ref = WayPointList[size_t(TeamCodeRefWaypoint)];
      double d = 0, b = 0;
      DistanceBearing(ref.Latitude, ref.Longitude, shown.wp.Latitude, shown.wp.Longitude, &d, &b);
      GetTeamCode(teamcode, b, d);
      have_teamcode = true;
    }
    const bool task = ValidTaskPoint(0);
    // The insert button names the active point only when that point lies beyond the start, index
    // 0; otherwise it gets the plain caption.
    if (task && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint)) {
      active_above_start = true;
      active_name = WayPointList[size_t(Task[ActiveTaskPoint].Index)].Name;
    }
    // While a task point is being panned the waypoint to replace is RealActiveWaypoint, otherwise
    // that of the active task point. With neither, the index stays -1 and the replace button loses
    // its handler.
    if (ValidTaskPoint(PanTaskEdit)) replace_index = RealActiveWaypoint;
    else if (ValidTaskPoint(ActiveTaskPoint)) replace_index = Task[ActiveTaskPoint].Index;
    if (!ValidWayPoint(replace_index)) replace_index = -1;
  }
  std::string replace_name;
  if (replace_index >= 0) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The lock was released in between, so the index is tested again before the name is read.
    if (ValidWayPoint(replace_index)) replace_name = WayPointList[size_t(replace_index)].Name;
    else replace_index = -1;
  }
  NMEA_INFO basic;
  DERIVED_INFO calc;
  {
    // Both records are copied under one lock, so the position and the values derived from it are
    // not changed halfway through the copying.
    ScopeLock lock(CritSec_FlightData);
    basic = GPS_INFO;
    calc = CALCULATED_INFO;
  }

  wf = dlgLoadFromXML(CallBackTable, ScreenLandscape ? IDR_XML_WAYPOINTDETAILS_L : IDR_XML_WAYPOINTDETAILS_P);
  if (wf == nullptr) return;
  wInfo = wf->FindByName("frmInfos");
  wCommand = wf->FindByName("frmCommands");
  wSpecial = wf->FindByName("frmSpecial");
  wDetails = dynamic_cast<WndListFrame*>(wf->FindByName("frmDetails"));
  wComment = dynamic_cast<WndListFrame*>(wf->FindByName("frmWpComment"));
  wCommentEntry = dynamic_cast<WndOwnerDrawFrame*>(wf->FindByName("frmWpCommentEntry"));
  wDetailsEntry = dynamic_cast<WndOwnerDrawFrame*>(wf->FindByName("frmDetailsEntry"));
  for (WindowControl* w : {wInfo, static_cast<WindowControl*>(wDetails), wCommand, wSpecial})
    if (w != nullptr) w->SetBorderKind(16);
  ShowIf(wCommand, false);
  ShowIf(wSpecial, false);

  SetCaption(have_teamcode ? teamcode : nullptr, double(shown.wp.RunwayLen) * ALTITUDEMODIFY);
  Wrap(aCommentTextLine, wCommentEntry, shown.comment);

  char text[100];
  Units::CoordinateToString(shown.wp.Longitude, shown.wp.Latitude, text, sizeof text);
  SetProperty("prpCoordinate", text);
  Units::FormatUserAltitude(shown.wp.Altitude, text, sizeof text);
  SetProperty("prpAltitude", text);
  const double sunset = DoSunEphemeris(shown.wp.Longitude, shown.wp.Latitude);
  // The time comes as decimal hours: 19.75 gives 19 and 0.75 * 60 = 45, shown as 19:45. Seconds
  // are cut, not rounded.
  const int hours = int(sunset), minutes = int((sunset - hours) * 60);
  snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
  SetProperty("prpSunset", text);

  double distance = 0, bearing = 0;
  DistanceBearing(basic.Latitude, basic.Longitude, shown.wp.Latitude, shown.wp.Longitude, &distance, &bearing);
  char value[60];
  Units::FormatUserDistance(distance, value, sizeof value);
  if (ScreenLandscape) {
    const Units_t unit = Units::GetUserDistanceUnit();
    // The wide layout adds a second unit: kilometres for nautical or statute miles, nautical miles
    // for the rest. A distance of 10000 metres gives 10.0km or 5.4nm.
    if (unit == unNauticalMiles || unit == unStatuteMiles) snprintf(text, sizeof text, "%s  (%.1fkm)", value, distance / 1000);
    else snprintf(text, sizeof text, "%s  (%.1fnm)", value, distance * 0.00053996);
  } else {
    snprintf(text, sizeof text, "%s", value);
  }
  SetProperty("prpDistance", text);
  // The modulo comes after the rounding, so 359.6 shows as 0 and not 360. The reciprocal wraps
  // too: 270 + 180 = 450 gives 90.
  const int b = int(std::lround(bearing)) % 360;
  if (ScreenLandscape) snprintf(text, sizeof text, "%d%s  (R:%d%s)", b, MsgToken(2179), (b + 180) % 360, MsgToken(2179));
  else snprintf(text, sizeof text, "%d%s", b, MsgToken(2179));
  CropIncompleteUTF8(text);
  SetProperty("prpBearing", text);

  // The first pass finds the arrival height for a MacCready value of 0, the second for the value
  // now set.
  for (int i = 0; i < 2; ++i) {
    const double mc = i == 0 ? 0.0 : MACCREADY;
    const double h = GlidePolar::MacCreadyAltitude(mc, distance, bearing, calc.WindSpeed, calc.WindBearing, nullptr,
                                                   nullptr, true, nullptr, 1000000, 1);
    // The height left over on arrival: from 1500, with 800 needed for the glide and the waypoint
    // at 400, it is 300. A negative result means the glide falls short.
    double margin = calc.NavAltitude - h - shown.wp.Altitude;
    // The safety height is kept in tenths, so 3000 takes off 300. It applies to landable
    // waypoints, and in mode 1 to the others as well.
    if (SafetyAltitudeMode == 1 || shown.landable) margin -= SAFETYALTITUDEARRIVAL / 10;
    snprintf(text, sizeof text, "%.0f %s", margin * ALTITUDEMODIFY, Units::GetAltitudeName());
    SetProperty(i == 0 ? "prpMc0" : "prpMc2", text);
  }

  wf->SetKeyDownNotify(FormKeyDown);
  if (WndButton* close = Button("cmdClose")) close->SetOnClickNotify(OnCloseClicked);
  ShowIf(wf->FindByName("cmdPrev"), false);
  // Wrapped before NextPage can show the details page, whose list takes its length from these
  // lines.
  Wrap(aDetailTextLine, wDetailsEntry, shown.details);

  if (WndButton* insert = Button("cmdInserInTask")) {
    if (active_above_start) {
      snprintf(text, sizeof text, "%s <%s>", MsgToken(1825), active_name.c_str());
      CropIncompleteUTF8(text);
      insert->SetCaption(text);
    } else {
      insert->SetCaption(MsgToken(1824));
    }
    insert->SetOnClickNotify(OnInsertInTaskClicked);
  }
  if (WndButton* b1 = Button("cmdAppendInTask1")) b1->SetOnClickNotify(OnAppendInTask1Clicked);
  if (WndButton* b2 = Button("cmdAppendInTask2")) b2->SetOnClickNotify(OnAppendInTask2Clicked);
  if (WndButton* r = Button("cmdRemoveFromTask")) r->SetOnClickNotify(OnRemoveFromTaskClicked);
  if (WndButton* replace = Button("cmdReplace")) {
    if (replace_index < 0) {
      snprintf(text, sizeof text, "( %s )", MsgToken(555));
      replace->SetCaption(text);
      // Without a waypoint to replace, the button keeps no handler, so OnReplaceClicked cannot be
      // reached from it.
      replace->SetOnClickNotify(nullptr);
    } else {
      snprintf(text, sizeof text, "%s <%s>", MsgToken(1826), replace_name.c_str());
      CropIncompleteUTF8(text);
      replace->SetCaption(text);
      replace->SetOnClickNotify(OnReplaceClicked);
    }
  }
  if (WndButton* home = Button("cmdNewHome")) home->SetOnClickNotify(OnNewHomeClicked);
  if (WndButton* team = Button("cmdTeamCode")) team->SetOnClickNotify(OnTeamCodeClicked);
  for (const char* name : {"cmdInserInTask", "cmdAppendInTask1", "cmdAppendInTask2", "cmdRemoveFromTask", "cmdReplace",
                           "cmdNewHome", "cmdTeamCode"}) {
    WindowControl* button = wf->FindByName(name);
    // The compared lengths 6 and 7 cover just the prefixes. Names starting with cmdNew or cmdTeam
    // lie on the special page, the rest on the command page.
    WindowControl* frame = std::strncmp(name, "cmdNew", 6) == 0 || std::strncmp(name, "cmdTeam", 7) == 0 ? wSpecial : wCommand;
    // Leaves the same margin on the right as on the left: a frame of 200 with a button at 5 gives
    // a width of 190.
    if (button != nullptr && frame != nullptr) button->SetWidth(frame->GetWidth() - 2 * button->GetLeft());
  }

  page = mypage;
  // Needs hasDetails and the page pointers set above. It wraps a page number out of range and
  // hides all pages but one.
  NextPage(0);
  if (wComment != nullptr) {
    wComment->ResetList();
    wComment->Redraw();
  }
  wf->ShowModal();
  wf->Destroy();
  delete wf;
  wf = nullptr;
  // The child windows are gone with the form. The callbacks and ShowIf test these pointers for
  // null, so none may be left dangling.
  wInfo = wCommand = wSpecial = nullptr;
  wDetails = wComment = nullptr;
  wCommentEntry = wDetailsEntry = nullptr;
  aCommentTextLine.clear();
  // Puts the index back to -1 and frees the copied texts; hasDetails is set anew at the next
  // opening.
  shown = Shown{};
}
