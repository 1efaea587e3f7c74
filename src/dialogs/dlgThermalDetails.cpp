/*
 * Shows one entry of the thermal history in a modal form and lets the pilot make it the
 * multitarget. dlgThermalDetails copies the entry under the flight data lock, then works out its
 * team code under the task lock, so neither lock is held while the form runs. The select handler
 * does not use that copy: it reads the entry again through s_selected, which must be set before
 * ShowModal, and writes it into the waypoint reserved for the last thermal.
 */
#include "dialogs/dlgThermalDetails.h"

#include <cctype>
#include <cstdio>

#include "calc/TeamCode.h"
#include "calc/ThermalHistory.h"
#include "calc/ValidWayPoint.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/StatusMessage.h"
#include "core/Units.h"
#include "lib/UTF8.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "ui/SetModeType.h"
#include "ui/dlgTools.h"

namespace {

WndForm* wf = nullptr;
// Keeps its value after the form closes and is replaced at the next opening; -1 fails ValidIndex.
int s_selected = -1;

bool ValidIndex(int index) { return index >= 0 && index < MAX_THERMAL_HISTORY; }

// The entry copied under the lock its writers hold.
bool Entry(int index, THERMAL_HISTORY& entry) {
  ScopeLock lock(CritSec_FlightData);
  // The copy is made even for an entry that is not valid, so callers must test the result before
  // they use it.
  entry = ThermalHistory[index];
  return entry.Valid;
}

void SetText(const char* name, const char* text) {
  if (auto* p = dynamic_cast<WndProperty*>(wf->FindByName(name))) p->SetText(text);
}

void OnSelectClicked(WndButton*) {
  const int index = s_selected;
  if (!ValidIndex(index)) {
    StartupStore("... Invalid thermal selected to multitarget, out of range:%d %s", index, "\r\n");
    DoStatusMessage("ERR-126 invalid thermal");
    return;
  }
  THERMAL_HISTORY entry;
  // The history can change while the form is open, hence the second read. On failure a message
  // appears and the form stays open.
  if (!Entry(index, entry)) {
    DoStatusMessage("ERR-127 invalid thermal selection");
    return;
  }
  SetThermalMultitarget(index);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // A waypoint list too short to hold the reserved entry is left alone; the multitarget is set
    // all the same.
    if (size_t(RESWP_LASTTHERMAL) < WayPointList.size()) {
      WAYPOINT& w = WayPointList[RESWP_LASTTHERMAL];
      w.Latitude = entry.Latitude;
      w.Longitude = entry.Longitude;
      // The target altitude is the base of the thermal, not its top.
      w.Altitude = entry.HBase;
      CopyTruncateString(w.Name, entry.Name);
    }
  }
  OvertargetMode = 6;
  SetModeType(0, 1);
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

void OnCloseClicked(WndButton*) {
  if (wf != nullptr) wf->SetModalResult(mrOK);
}

const CallBackTableEntry_t CallBackTable[] = {ClickNotifyCallbackEntry(OnSelectClicked),
                                              ClickNotifyCallbackEntry(OnCloseClicked), EndCallBackEntry()};

}  // namespace

void dlgThermalDetails(int indexid) {
  // A bad index opens nothing and reads no entry.
  if (!ValidIndex(indexid)) {
    StartupStore("... ZV thermal setvalues invalid indexid=%d%s", indexid, "\r\n");
    DoStatusMessage("ERR-216 INVALID THERMAL INDEXID");
    return;
  }
  THERMAL_HISTORY entry;
  if (!Entry(indexid, entry)) {
    DoStatusMessage("ERR-217 INVALID THERMAL INDEXID");
    return;
  }
  wf = dlgLoadFromXML(CallBackTable, IDR_XML_THERMALDETAILS);
  if (wf == nullptr) return;
  char text[80];
  CopyTruncateString(text, entry.Name);
  // The cast matters for UTF-8 bytes above 127: as negative char values they would be undefined
  // input for toupper.
  for (char* c = text; *c; ++c) *c = char(std::toupper(static_cast<unsigned char>(*c)));
  SetText("prpName", text);
  snprintf(text, sizeof text, "%.0f %s", entry.HTop * ALTITUDEMODIFY, Units::GetAltitudeName());
  SetText("prpHTop", text);
  snprintf(text, sizeof text, "%.0f %s", entry.HBase * ALTITUDEMODIFY, Units::GetAltitudeName());
  SetText("prpHBase", text);
  // The plus flag prints the sign of a climb too: 1.26 with a factor of 1 shows as +1.3.
  snprintf(text, sizeof text, "%+.1f %s", entry.Lift * LIFTMODIFY, Units::GetVerticalSpeedName());
  SetText("prpLift", text);
  // Starts empty, so the field is blank when no valid reference waypoint is set.
  char code[TEAMCODE_SIZE + 1] = "";
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    if (ValidWayPoint(TeamCodeRefWaypoint)) {
      const WAYPOINT& ref = WayPointList[size_t(TeamCodeRefWaypoint)];
      double distance, bearing;
      DistanceBearing(ref.Latitude, ref.Longitude, entry.Latitude, entry.Longitude, &distance, &bearing);
      GetTeamCode(code, bearing, distance);
    }
  }
  // Limits the field to five characters, whatever GetTeamCode has written.
  code[5] = '\0';
  SetText("prpTeamCode", code);
  s_selected = indexid;
  if (entry.Near[0] != '\0') {
    snprintf(text, sizeof text, "%s %s: %s", MsgToken(905), MsgToken(456), entry.Near);
    // snprintf may cut a long name in the middle of a multi-byte character; this removes the
    // broken rest.
    CropIncompleteUTF8(text);
    wf->SetCaption(text);
  }
  wf->ShowModal();
  wf->Destroy();
  delete wf;
  wf = nullptr;
}
