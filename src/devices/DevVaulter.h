// "Vaulter": attitude and airspeed ($PITV3), vario and baro altitude
// ($PITV4), wind and MacCready ($PITV5); MacCready and wing-load factor sent
// back in $PITV1 once the instrument has shown an airspeed.
#pragma once

#include <cstddef>

#include "comm/DevBase.h"

class DevVaulter : public DevBase {
public:
  // The unit's own state at its start; every install runs it first.
  static void Reset(PDeviceDescriptor_t d);
  static constexpr const char* GetName() { return "Vaulter"; }
  static bool ParseNMEA(PDeviceDescriptor_t d, const char* String, NMEA_INFO* pGPS);
  static bool PutMacCready(PDeviceDescriptor_t d, double McReady);
  static bool PutBallast(PDeviceDescriptor_t d, double Ballast);
private:
  static bool PITV3(const char* String, NMEA_INFO* pGPS);
  static bool PITV4(const char* String, NMEA_INFO* pGPS);
  static bool PITV5(const char* String, NMEA_INFO* pGPS);
};

// Appends "*hh\r\n" (the XOR of the characters after the "$") to text of
// size characters and answers the value; -1, text unchanged, when it does
// not begin with "$" or the tail does not fit.
int VaulterNMEAddCheckSumStrg(char* text, size_t size);

