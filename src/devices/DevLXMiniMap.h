// "LX MiniMap": a small LX navigation display. Exchanges MacCready, ballast
// (as the glider's load factor), bugs and QNH (as an altitude offset in
// feet), sends the distance and arrival altitude of the next waypoint every
// 2 s, and declares to the logger behind it as "LX Colibri/Nano" does.
#pragma once

#include "devices/DevLXNano.h"

class DevLXMiniMap : public DevLXNano {
public:
  // The unit's own state at its start; every install begins with it.
  static void ResetState(PDeviceDescriptor_t d);
  static constexpr const char* GetName() { return "LX MiniMap"; }
  static bool ParseNMEA(PDeviceDescriptor_t d, const char* sentence, NMEA_INFO* info);

  static bool Open(PDeviceDescriptor_t d);
  static bool Init(PDeviceDescriptor_t d);
  static bool LXMiniMapPutMacCready(PDeviceDescriptor_t d, double MacCready);
  static bool LXMiniMapPutBugs(PDeviceDescriptor_t d, double Bugs);
  static bool LXMiniMapPutBallast(PDeviceDescriptor_t d, double Ballast);
  // Sends the altitude offset of the current QNH (the argument is not used).
  static bool LXMiniMapPutQNH(PDeviceDescriptor_t d, double NewQNH);
  static bool DeclareTaskMinimap(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize,
                                 char* errBuf);

  // On every "$GPGGA": the navigation output every 2 s, and the sentence
  // rates again while no "$LXWP0" came for 20 s.
  static bool LXMiniMapOnSysTicker(PDeviceDescriptor_t d);
  static bool SendPFLX4(PDeviceDescriptor_t d);
  static bool LXWP0(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info);
  static bool LXWP2(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info);
  static bool LXWP3(PDeviceDescriptor_t d, const char* fields, NMEA_INFO* info);

  // The load factor of a ballast fraction, and the fraction of a factor.
  static double CalculateBalastFactor(double Ballast);
  static double CalculateBalast(double Factor);
  // QNH altitude minus pressure altitude, metres, as last agreed.
  static double AltOffset();
};
