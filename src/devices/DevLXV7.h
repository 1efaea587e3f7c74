// The LX V7 generation: "LXV7" and "LXV7_EXP" (each with its own state:
// settings both ways, sentence rates, QNH, baud-rate requests, the direct
// link to a logger behind the vario; "LXV7_EXP" also sends the current
// target) and "LXV7 easy", which only reads.
#pragma once

#include "comm/DevBase.h"

struct NMEA_INFO;

// The instrument's baud-rate index (0 to 10) as baud; -1 outside the table.
int LXV7BaudrateOfIndex(int index);

class DevLXV7 : public DevBase {
public:
  // The unit's own state at its start; every install begins with it.
  static void ResetState(PDeviceDescriptor_t d);
  static constexpr const char* GetName() { return "LXV7"; }
  static bool ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info);
  static bool LXV7DirectLink(PDeviceDescriptor_t d, bool bLinkEnable);
  static int Baudrate(int index) { return LXV7BaudrateOfIndex(index); }
  // The baud rates the instrument reported for its GPS and PDA ports (0:
  // not yet, -1: out of range).
  static int GPSBaudrate();
  static int PDABaudrate();
};

class DevLXV7_EXP : public DevBase {
public:
  // The unit's own state at its start; every install begins with it.
  static void ResetState(PDeviceDescriptor_t d);
  static constexpr const char* GetName() { return "LXV7_EXP"; }
  static bool ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info);
  static bool LXV7_EXP_DirectLink(PDeviceDescriptor_t d, bool bLinkEnable);
  static int LXV7_EXPBaudrate(int index) { return LXV7BaudrateOfIndex(index); }
  static int GPSBaudrate();
  static int PDABaudrate();
  // The target output: "$PLXVTARG" with the header and the waypoint's name,
  // position and altitude, once per change of target or mode; nothing for a
  // negative index.
  static void PutTarget(PDeviceDescriptor_t d, int index, int mode, const char* header);
};

bool LXV7PutMacCready(PDeviceDescriptor_t d, double MacCready);
bool LXV7PutBallast(PDeviceDescriptor_t d, double Ballast);
bool LXV7PutBugs(PDeviceDescriptor_t d, double Bugs);
bool LXV7_EXPPutMacCready(PDeviceDescriptor_t d, double MacCready);
bool LXV7_EXPPutBallast(PDeviceDescriptor_t d, double Ballast);
bool LXV7_EXPPutBugs(PDeviceDescriptor_t d, double Bugs);

bool LXV7easyParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info);
