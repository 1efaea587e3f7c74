/*
 * Shows the details of one traffic slot and lets the pilot rename that traffic or make it the
 * target. dlgZVTrafficDetails fills the form from the display copy ZVTraffic through SetValues and
 * leaves the slot number in SelectedTraffic for the button handlers. The handlers change the live
 * record in GPS_INFO under CritSec_FlightData, and a rename changes the display copy too. Because
 * slots can change hands while the form is open, the handlers check the slot's ID again before
 * they act.
 */
#include "dialogs/dlgZVTrafficDetails.h"

#include <cctype>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "draw/ZVTraffic.h"
#include "lib/UTF8.h"
#include "navdb/flarm/FlarmIdFile.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/SetModeType.h"
#include "ui/dlgTextEntry.h"
#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;
int SelectedTraffic = -1;

// GPS_INFO and the display copy have 50 slots.
bool ValidSlot(int index) { return index >= 0 && index < FLARM_MAX_TRAFFIC; }

// Needs a loaded form. A control that the form lacks is skipped.
void SetText(const char* name, const char* text) {
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name))) p->SetText(text);
}

// Copies the slot and the own altitude under the lock, then does the slower formatting and field
// updates on the copy after the lock has ended.
void SetValues(int index) {
  if (wf == nullptr) return;
  FLARM_TRAFFIC t;
  double navAltitude;
  {
    ScopeLock lock(CritSec_FlightData);
    if (ValidSlot(index)) t = ZVTraffic[index];
    navAltitude = CALCULATED_INFO.NavAltitude;
  }
  // The slot test comes first, so t is examined only if it was really copied.
  if (!ValidSlot(index) || t.ID <= 0 || t.Status == 0) {
    StartupStore("--- ZV setvalues invalid indexid=%d%s", index, "\r\n");
    return;
  }
  char text[80];
  // A name of at most one character counts as no name, and the ID stands in as at least six hex
  // digits: 0xDD12 is shown as 00dd12.
  if (strlen(t.Name) <= 1) {
    snprintf(text, sizeof text, "%06lx", static_cast<unsigned long>(t.ID));
  } else {
    CopyTruncateString(text, t.Name);
    // The cast matters because toupper is undefined for negative values, which bytes above 127
    // would be where char is signed.
    for (char* c = text; *c; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
  }
  SetText("prpRegName", text);
  SetText("prpCn", strcmp(t.Cn, "?") == 0 ? "" : t.Cn);
  snprintf(text, sizeof text, "%.1f %s", t.Distance * DISTANCEMODIFY, Units::GetDistanceName());
  SetText("prpDistance", text);
  snprintf(text, sizeof text, "%.0f %s", t.Altitude * ALTITUDEMODIFY, Units::GetAltitudeName());
  SetText("prpAltitude", text);
  // Positive when the traffic is higher: 1200 against an own 1000 gives +200 with a factor of 1.
  snprintf(text, sizeof text, "%+.0f %s", (t.Altitude - navAltitude) * ALTITUDEMODIFY, Units::GetAltitudeName());
  SetText("prpAltDiff", text);
  snprintf(text, sizeof text, "%.0f %s", t.Speed * SPEEDMODIFY, Units::GetHorizontalSpeedName());
  SetText("prpSpeed", text);
  snprintf(text, sizeof text, "%+.1f %s", t.Average30s * LIFTMODIFY, Units::GetVerticalSpeedName());
  SetText("prpVario", text);
  snprintf(text, sizeof text, " %d%s", int(t.Bearing), MsgToken(2179));
  SetText("prpBearing", text);
  // Without a matching entry in the file, these four fields are left as they are.
  if (const FlarmIdFile* file = GetFlarmIdFile()) {
    if (const FlarmId* id = file->GetFlarmIdItem(t.ID)) {
      SetText("prpName", id->name);
      SetText("prpAirfield", id->airfield);
      SetText("prpType", id->type);
      SetText("prpFreq", id->freq);
    }
  }
}

void OnRenameClicked(WndButton*) {
  const int index = SelectedTraffic;
  if (!ValidSlot(index)) {
    StartupStore("--- Invalid traffic selected to rename, out of range%s", "\r\n");
    DoStatusMessage("ERR-126 invalid traffic");
    return;
  }
  // The ID is remembered before the text entry, because the lock is not held while the pilot types
  // and the slot may pass to other traffic meanwhile.
  long id;
  {
    ScopeLock lock(CritSec_FlightData);
    id = ZVTraffic[index].ID;
  }
  if (id < 1) {
    StartupStore("--- Invalid traffic selected to rename, invalid ID%s", "\r\n");
    DoStatusMessage("ERR-127 invalid traffic");
    return;
  }
  char name[40] = "";
  dlgTextEntryShowModal(name, 8, false);
  // An empty entry changes nothing.
  if (name[0] == '\0') return;
  {
    ScopeLock lock(CritSec_FlightData);
    // Only while the slot still holds the traffic the pilot named.
    if (GPS_INFO.FLARM_Traffic[index].ID == id) {
      char cn[FLARM_CN_SIZE];
      TrafficSignOfName(name, cn, sizeof cn);
      // The display copy is changed as well, so that SetValues below, which reads ZVTraffic, shows
      // the new name at once.
      for (FLARM_TRAFFIC* t : {&GPS_INFO.FLARM_Traffic[index], &ZVTraffic[index]}) {
        CopyTruncateString(t->Name, name);
        CopyTruncateString(t->Cn, cn);
      }
      GPS_INFO.FLARM_Traffic[index].UpdateNameFlag = true;
    }
  }
  // Stored under the remembered ID, so the name is kept even if the slot has changed hands.
  AddFlarmLookupItem(int(id), name, true);
  SetValues(index);
}

// Works as a toggle: a locked traffic is released, any other becomes the target. The outcome is
// kept in two flags, so that messages and the mode change come after the locks are released.
void OnTargetClicked(WndButton*) {
  const int index = SelectedTraffic;
  if (!ValidSlot(index)) {
    StartupStore("--- Invalid traffic selected to Target, out of range%s", "\r\n");
    DoStatusMessage("ERR-126 invalid TARGET traffic");
    return;
  }
  bool untarget = false, gone = false;
  {
    ScopeLock lock(CritSec_FlightData);
    FLARM_TRAFFIC& t = GPS_INFO.FLARM_Traffic[index];
    if (t.ID <= 0) {
      gone = true;
    } else if (t.Locked) {
      t.Locked = false;
      untarget = true;
      // The task lock is taken inside the flight data lock, in this order in both branches. Code
      // that needs both must keep the order, or two threads could deadlock.
      CScopeLock task(LockTaskData, UnlockTaskData);
      if (size_t(RESWP_FLARMTARGET) < WayPointList.size()) {
        WAYPOINT& w = WayPointList[RESWP_FLARMTARGET];
        w.Latitude = w.Longitude = w.Altitude = RESWP_INVALIDNUMBER;
        CopyTruncateString(w.Name, "_@M1319_");
      }
      ZVTargetType = 0;
      ZVTargetIndex = -1;
    } else {
      // The previous target is released first, so that it and the new one are not both locked. The
      // index is -1 when there is none, hence the range test.
      if (ZVTargetIndex >= 0 && ZVTargetIndex < FLARM_MAX_TRAFFIC) GPS_INFO.FLARM_Traffic[ZVTargetIndex].Locked = false;
      t.Locked = true;
      ZVTargetIndex = index;
      ZVTargetType = 1;
      OvertargetMode = 8;
      CScopeLock task(LockTaskData, UnlockTaskData);
      if (size_t(RESWP_FLARMTARGET) < WayPointList.size()) {
        WAYPOINT& w = WayPointList[RESWP_FLARMTARGET];
        w.Latitude = t.Latitude;
        w.Longitude = t.Longitude;
        w.Altitude = t.Altitude;
        // The format has no width, so the ID is not padded here: 0xDD12 becomes dd12.
        if (strlen(t.Name) <= 1) snprintf(w.Name, sizeof w.Name, "%0lx", static_cast<unsigned long>(t.ID));
        else CopyTruncateString(w.Name, t.Name);
      }
    }
  }
  // An empty slot leaves the form open, while a changed target closes it.
  if (gone) {
    DoStatusMessage(MsgToken(879));
    return;
  }
  if (untarget) {
    DoStatusMessage(MsgToken(882));
  } else {
    DoStatusMessage(MsgToken(675));
    SetModeType(4, 2);
  }
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnRenameClicked),
                                              ClickNotifyCallbackEntry(OnCloseClicked),
                                              ClickNotifyCallbackEntry(OnTargetClicked), EndCallBackEntry()};

}  // namespace

// Counts UTF-8 characters, not bytes: D-1234 gives D34, and ABC stays ABC.
void TrafficSignOfName(const char* name, char* cn, size_t size) {
  if (LengthUTF8(name) < 4) {
    CopyTruncateString(cn, size, name);
    return;
  }
  // The first character and the last two, whole characters each.
  const char* first_end = name + std::max(1u, SequenceLengthUTF8(name));
  const char* last = nullptr;
  const char* second_last = nullptr;
  // Walks from the front, remembering the starts of the last two characters. The step is at least
  // one byte, so a reported length of 0 cannot stall the loop.
  for (const char* q = name; *q;) {
    second_last = last;
    last = q;
    q += std::max(1u, SequenceLengthUTF8(q));
  }
  std::string sign(name, first_end);
  // Set for certain, as the name has at least four characters here. Appending from this point to
  // the terminator adds both last characters.
  sign += second_last;
  CopyTruncateString(cn, size, sign.c_str());
}

void dlgZVTrafficDetails(int indexid) {
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_TRAFFICDETAILS);
  if (wf == nullptr) return;
  FLARM_TRAFFIC t;
  double now = 0;
  {
    ScopeLock lock(CritSec_FlightData);
    if (ValidSlot(indexid)) t = ZVTraffic[indexid];
    now = GPS_INFO.Time;
  }
  // A traffic that is already the target gets a different button caption, because the button would
  // then release it.
  if (ValidSlot(indexid) && t.Locked) {
    if (auto* b = wf->FindByName("cmdTarget")) b->SetCaption(MsgToken(754));
  }
  SetValues(indexid);
  const unsigned token = t.Status == 1 ? 394 : t.Status == 2 ? 323 : t.Status == 3 ? 829 : 753;
  char status[60], age[20], caption[120];
  snprintf(status, sizeof status, "%s%s", ValidSlot(indexid) && t.Locked ? "TARGET " : "", MsgToken(token));
  Units::TimeToTextDown(age, int(now - t.Time_Fix));
  snprintf(caption, sizeof caption, "Traffic: %s (%s\" old)", status, age);
  // snprintf cuts by bytes and may split a multi-byte character at the end of the buffer.
  CropIncompleteUTF8(caption);
  wf->SetCaption(caption);
  // Must be set before ShowModal, as the button handlers read it while the form runs.
  SelectedTraffic = indexid;
  wf->ShowModal();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
