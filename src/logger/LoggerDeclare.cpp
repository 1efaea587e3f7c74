// The task declaration to logger instruments, and the guard of a declared task.
#include <cstdio>
#include <cstring>
#include <vector>

#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "comm/Declaration.h"
#include "comm/Device.h"
#include "comm/DeviceSend.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/RuntimeLog.h"
#include "core/Settings.h"
#include "core/NMEAInfo.h"
#include "lib/UTF8.h"
#include "logger/Logger.h"
#include "navdb/waypoints/Waypoint.h"
#include "core/MessageBox.h"

namespace {

// The declaration with copies of the task's waypoints: the drivers read them
// without the task lock, while the receive threads are stopped.
struct DeclarationCopy {
  Declaration_t decl{};
  std::vector<WAYPOINT> points;
  WAYPOINT home{};
};

void FillDeclaration(DeclarationCopy& d) {
  CopyTruncateString(d.decl.PilotName, PilotName_Config);
  CopyTruncateString(d.decl.AircraftType, AircraftType_Config);
  CopyTruncateString(d.decl.AircraftRego, AircraftRego_Config);
  CopyTruncateString(d.decl.CompetitionClass, CompetitionClass_Config);
  CopyTruncateString(d.decl.CompetitionID, CompetitionID_Config);
  // Flight data ranks before task data; neither may be taken under the comm
  // lock that devDeclare holds, so the drivers get these copies.
  CScopeLock flight(LockFlightData, UnlockFlightData);
  d.decl.time = DeclarationTimeOf(GPS_INFO);
  CScopeLock guard(LockTaskData, UnlockTaskData);
  for (int i = 0; i < MAXDECLWAYPOINTS && ValidTaskPoint(i); i++) {
    const int wp = TaskPointWaypoint(i);
    if (!ValidWayPoint(wp)) break;
    d.points.push_back(WayPointList[wp]);
  }
  d.decl.num_waypoints = static_cast<int>(d.points.size());
  for (size_t i = 0; i < d.points.size(); i++) d.decl.waypoint[i] = &d.points[i];
  if (ValidWayPoint(HomeWaypoint)) {
    d.home = WayPointList[HomeWaypoint];
    d.decl.home = &d.home;
  }
}

}  // namespace

void LoggerDeviceDeclare() {
  DeclarationCopy d;
  FillDeclaration(d);
  DeclaredToDevice = false;
  bool found = false;
  for (int i = 0; i < NUMDEV; i++) {
    PDeviceDescriptor_t dev = &DeviceList[i];
    if (!devIsLogger(dev)) continue;
    found = true;
    ZVDoNotResetComms = true;
    if (MessageBoxX(MsgToken(221), dev->Name, mbYesNo) == IdYes) {
      char errtext[64] = "";
      if (devDeclare(dev, &d.decl, sizeof(errtext), errtext)) {
        MessageBoxX(MsgToken(686), "", mbOk);
        DeclaredToDevice = true;
      } else {
        if (errtext[0] == '\0') CopyTruncateString(errtext, MsgToken(1410));
        StartupStore("Error! Task NOT declared : %s", errtext);
        char message[129];
        snprintf(message, sizeof(message), "%s\n%s", MsgToken(265), errtext);
        MessageBoxX(message, dev->Name, mbOk);
        DeclaredToDevice = false;
      }
    }
    ZVDoNotResetComms = false;
  }
  if (!found) {
    MessageBoxX(MsgToken(474), "", mbOk);
    DeclaredToDevice = true;
  }
}

bool CheckDeclaration() {
  if (!DeclaredToDevice) return true;
  if (MessageBoxX(MsgToken(492), MsgToken(694), mbYesNo) == IdYes) {
    DeclaredToDevice = false;
    return true;
  }
  return false;
}
