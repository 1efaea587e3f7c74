// "LX16xx": the LX 16xx variometers. Reads their sentences, keeps MacCready,
// ballast and bugs in step with the instrument both ways, asks for its
// sentence rates, passes the QNH and switches the line through to a logger
// behind the vario.
#pragma once

#include "comm/DevBase.h"

struct NMEA_INFO;

class DevLX16xx : public DevBase {
public:
  // The unit's own state at its start; every install begins with it.
  static void ResetState(PDeviceDescriptor_t d);
  static constexpr const char* GetName() { return "LX16xx"; }
  static bool ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info);
  static bool LX16xxDirectLink(PDeviceDescriptor_t d, bool bLinkEnable);
  // "$GPRMB" towards the secondary target from the last fix: its name and
  // position, range (nm), true bearing and closing speed (kn); false with no
  // target, no fix or no port.
  static bool PutGPRMB(PDeviceDescriptor_t d);
};

bool LX16xxPutMacCready(PDeviceDescriptor_t d, double MacCready);
bool LX16xxPutBallast(PDeviceDescriptor_t d, double Ballast);
bool LX16xxPutBugs(PDeviceDescriptor_t d, double Bugs);
