// "CAI GPS-NAV": a navigator of the CAI family. Its sentences go to the
// generic parser; the slot's set-up switches it to NMEA output, and a task
// is declared through the CAI prompt dialogue as a waypoint list ("C"), a
// route ("T") and the pilot record ("X").
#pragma once

#include "comm/DevBase.h"

class CDevCAIGpsNav : public DevBase {
public:
  static constexpr const char* GetName() { return "CAI GPS-NAV"; }

  static bool Init(PDeviceDescriptor_t d);
  static bool DeclareTask(PDeviceDescriptor_t d, const Declaration_t* decl, unsigned errBufSize, char errBuf[]);

  // The prompts: false with the text of token 1414 when they do not come.
  static bool CAICommandModeExpect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  static bool CAIUploadModeExpect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  static bool CAIDownloadModeExpect(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);
  // 0x03, "cmd>", "dow 1", "dn>".
  static bool CAIDownloadMode(PDeviceDescriptor_t d, unsigned errBufSize, char errBuf[]);

  // The attribute word of a waypoint's flags.
  static int WaypointAttributes(int flags);
};
