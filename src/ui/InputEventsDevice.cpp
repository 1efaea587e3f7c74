// Handlers that reach the instruments, the ports and the markers.
#include <cstring>

#include "core/DerivedInfo.h"
#include "comm/Device.h"
#include "comm/DeviceSend.h"
#include "core/NMEAInfo.h"
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "draw/MapWindow.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointWriter.h"
#include "ui/InputEvents.h"
#include "draw/MapSpaceMode.h"
#include "draw/Sideview.h"
#include "core/MessageBox.h"

namespace {

// Exact, case-sensitive match; a null argument matches no word.
bool Is(const char* misc, const char* word) { return misc && strcmp(misc, word) == 0; }

// Any answer other than Yes counts as a refusal.
bool Confirm(unsigned text, unsigned caption) {
  return MessageBoxX(MsgToken(text), MsgToken(caption), mbYesNo) == IdYes;
}

// Terrain height at a point, 0 where the terrain has none.
double TerrainHeightAt(double lat, double lon) {
  RasterTerrain::Lock();
  double h = 0;
  // The map pointer is tested and used under the same lock, so it is not read while another holder
  // of the lock changes it.
  if (RasterTerrain::TerrainMap) {
    RasterTerrain::SetTerrainRounding(0, 0);
    const short t = RasterTerrain::GetTerrainHeight(lat, lon);
    if (t != TERRAIN_INVALID) h = t;
  }
  RasterTerrain::Unlock();
  return h;
}

}  // namespace

// Only raises the reset request and clears the message count; the ports are not touched in this
// call.
void InputEvents::eventRestartCommPorts(const char*) {
  if (!Confirm(558, 538)) return;
  ZVForceComPortReset = true;
  PortMonitorMessages = 0;
}

void InputEvents::eventResetQFE(const char*) {
  // The question is asked before the lock is taken, so flight data is not held up while the pilot
  // decides. The altitude is therefore the one at the time of the answer.
  if (!Confirm(557, 559)) return;
  CScopeLock lock(LockFlightData, UnlockFlightData);
  QFEAltitudeOffset = CALCULATED_INFO.NavAltitude * ALTITUDEMODIFY;
}

void InputEvents::eventMarkLocation(const char* misc) {
  if (Is(misc, "reset")) {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // The list may be shorter than the range of marker slots, so both ends are checked;
    // WayPointCalc has its own size and is checked separately. The entries are blanked in place,
    // which keeps the indexes of later waypoints.
    for (int i = RESWP_FIRST_MARKER; i <= RESWP_LAST_MARKER && i < static_cast<int>(WayPointList.size()); ++i) {
      WAYPOINT& w = WayPointList[i];
      w.Latitude = w.Longitude = w.Altitude = RESWP_INVALIDNUMBER;
      w.Visible = w.FarVisible = false;
      if (i < static_cast<int>(WayPointCalc.size())) WayPointCalc[i].WpType = 0;
    }
    return;
  }
  ZVSound("DROPMARKER.WAV");
  // Marks the panned map position instead of the fix, with the terrain height as altitude, since
  // the aircraft's own altitude does not belong to that point.
  if (Is(misc, "pan")) {
    const double lat = MapWindow::PanLatitude, lon = MapWindow::PanLongitude;
    const double h = TerrainHeightAt(lat, lon);
    MarkLocation(lon, lat, h);
    MapWindow::ForceRenderMap = true;
    return;
  }
  // The fix is read under the lock; the marker file is written after it.
  double lat, lon, h;
  {
    CScopeLock lock(LockFlightData, UnlockFlightData);
    lat = GPS_INFO.Latitude;
    lon = GPS_INFO.Longitude;
    h = CALCULATED_INFO.NavAltitude;
  }
  MarkLocation(lon, lat, h);
}

// A null or empty argument sends nothing.
void InputEvents::eventSendNMEAPort1(const char* misc) {
  if (misc && *misc) devWriteNMEAString(&DeviceList[0], misc);
}

void InputEvents::eventSendNMEAPort2(const char* misc) {
  if (misc && *misc) devWriteNMEAString(&DeviceList[1], misc);
}

void InputEvents::eventSendNMEA(const char* misc) {
  if (!misc || !*misc) return;
  bool flarm = false;
  for (const DeviceDescriptor_t& d : DeviceList) flarm = flarm || d.nmeaParser.isFlarm;
  if (!flarm) {
    DoStatusMessage("NO FLARM");
    return;
  }
  devWriteNMEAString(&DeviceList[1], misc);
}

void InputEvents::eventOrientation(const char* misc) {
  struct Name {
    const char* name;
    int value;
  };
  static const Name names[] = {{"trackup", 0},     {"northup", 1},    {"northcircle", 2},
                               {"trackcircle", 3}, {"northtrack", 4}, {"northsmart", 5}};
  // Starts from the present orientation, so an unknown word changes nothing on the map, while
  // "northcircle" gives 2.
  int value = DisplayOrientation;
  for (const Name& n : names)
    if (Is(misc, n.name)) value = n.value;
  // The side-view pages keep their own orientation.
  if (MapSpaceMode != MSM_MAP) {
    // Returns before DisplayOrientation is written, so a choice made on a side-view page leaves
    // the map's orientation as it was.
    SetMMNorthUp(GetSideviewPage(), value);
    return;
  }
  DisplayOrientation = value;
  MapWindow::SetAutoOrientation(true);
}
