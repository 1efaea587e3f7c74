// The configuration dialog's waypoint page: new, edited and deleted
// waypoints and their saving.
#include "dialogs/dlgConfigurationParts.h"

#include <cstdlib>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/MessageBox.h"
#include "core/Settings.h"
#include "dialogs/ConfigSubDialogs.h"
#include "draw/MapWindow.h"
#include "lib/UTF8.h"
#include "navdb/waypoints/WaypointQueries.h"
#include "navdb/waypoints/WaypointStore.h"
#include "navdb/waypoints/WaypointWriter.h"
#include "ui/Club.h"
#include "ui/Message.h"

namespace config {

// ---- waypoints

void AskWaypointSave() {
  // Only the value 2 asks first. A refusal clears the pending flag without writing, so the changes
  // stay in memory but are no longer marked for saving.
  if (WaypointsOutOfRange == 2 && MessageBoxX(MsgToken(810), MsgToken(811), mbYesNo) != IdYes) {
    waypointneedsave = false;
    return;
  }
  WaypointWriteFiles();
  waypointneedsave = false;
}

void OnWaypointSaveClicked(WndButton*) { AskWaypointSave(); }

int WaypointCount() {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  return static_cast<int>(WayPointList.size());
}

void OnWaypointNewClicked(WndButton*) {
  // A list of NUMRESWP entries or fewer takes no new waypoint. Deleting uses the same constant as
  // its lowest index.
  if (WaypointCount() <= NUMRESWP) {
    MessageBoxX(MsgToken(478), MsgToken(457), mbOk);
    return;
  }
  WAYPOINT edit{};
  // The lock covers only the copying of the fix and is released before the terrain lookup and the
  // modal editor.
  LockFlightData();
  edit.Latitude = GPS_INFO.Latitude;
  edit.Longitude = GPS_INFO.Longitude;
  const double gps_altitude = GPS_INFO.Altitude;
  UnlockFlightData();
  WaypointAltitudeFromTerrain(&edit);
  // Outside the simulator the higher altitude wins: terrain 300 and GPS 450 start the editor at
  // 450, while GPS 250 leaves 300.
  if (gps_altitude > edit.Altitude && RUN_MODE != RUN_SIM) edit.Altitude = gps_altitude;
  edit.FileNum = 0;
  edit.Flags = 0;
  // This function owns the comment buffer until AddWaypoint succeeds, so each later way out
  // without an added waypoint calls FreeWaypointTexts.
  edit.Comment = static_cast<char*>(std::calloc(MAX_COMMENT + 1, 1));
  if (edit.Comment == nullptr) {
    MSG_NotEnoughMemory();
    return;
  }
  edit.Format = 0;
  edit.RunwayLen = 0;
  edit.RunwayDir = -1;
  edit.Number = WaypointCount();
  edit.Style = 1;

  dlgWaypointEditShowModal(&edit);

  if (edit.Flags & AIRPORT) edit.Style = 5;
  else if (edit.Flags & LANDPOINT) edit.Style = 3;
  if (edit.Name[0] == '\0') {
    FreeWaypointTexts(edit);
    return;
  }
  bool added = false;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    added = AddWaypoint(edit);
  }
  if (added) waypointneedsave = true;
  else FreeWaypointTexts(edit);
}

// A waypoint the pilot may edit or delete: -1 when the choice ends here.
int PickWaypoint(int lowest) {
  const int index = dlgWayPointSelect(0, 90, -1, 0);
  // Editing passes 0 and deleting passes NUMRESWP, so the entries below NUMRESWP may be edited but
  // not deleted.
  if (index < lowest) return -1;
  short format = 0;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    // The selection dialog ran without the lock, so the index is checked against the list's
    // present size.
    if (index >= static_cast<int>(WayPointList.size())) return -1;
    format = WayPointList[index].Format;
  }
  if (format == LKW_VIRTUAL) {
    MessageBoxX(MsgToken(716), MsgToken(775), mbOk);
    return -1;
  }
  return index;
}

void OnWaypointEditClicked(WndButton*) {
  if (CheckClubVersion()) {
    ClubForbiddenMsg();
    return;
  }
  const int index = PickWaypoint(0);
  if (index < 0) return;
  // The editor works on a copy with a comment of its own, so the
  // calculation thread never reads a half-typed name or a freed comment.
  WAYPOINT edit;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    edit = WayPointList[index];
  }
  char* comment = static_cast<char*>(std::calloc(MAX_COMMENT + 1, 1));
  if (comment == nullptr) {
    MSG_NotEnoughMemory();
    return;
  }
  if (edit.Comment != nullptr) CopyTruncateString(comment, MAX_COMMENT + 1, edit.Comment);
  edit.Comment = comment;

  dlgWaypointEditShowModal(&edit);

  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    // The list may have shrunk while the editor was open. The edit is then dropped, and its
    // comment is freed below.
    if (index < static_cast<int>(WayPointList.size())) {
      WAYPOINT& entry = WayPointList[index];
      std::free(entry.Comment);
      // These two fields come from the live entry, so whatever the copy holds in them is not
      // stored.
      edit.Details = entry.Details;
      edit.FileLine = entry.FileLine;
      entry = edit;
      // It may have moved.
      WaypointIndexChanged();
      // The list entry owns the buffer from here on, and the null keeps the free below from
      // releasing it.
      comment = nullptr;
    }
  }
  std::free(comment);
  waypointneedsave = true;
}

void OnWaypointDeleteClicked(WndButton*) {
  if (CheckClubVersion()) {
    ClubForbiddenMsg();
    return;
  }
  const int index = PickWaypoint(NUMRESWP);
  if (index < 0) return;
  char name[sizeof(WAYPOINT::Name)];
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    CopyTruncateString(name, sizeof name, WayPointList[index].Name);
  }
  if (MessageBoxX(name, MsgToken(229), mbYesNo) != IdYes) return;
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    // The entry stays in the list and is only marked with FileNum -1, so the indices of the other
    // waypoints do not shift.
    if (index < static_cast<int>(WayPointList.size())) WayPointList[index].FileNum = -1;
  }
  waypointneedsave = true;
  WAYPOINTFILECHANGED = true;
}

}  // namespace config
