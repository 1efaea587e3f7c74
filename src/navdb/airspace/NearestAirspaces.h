// The nearest-airspace page's records, filled by the page.
#pragma once

#include "navdb/airspace/Airspace.h"

class CAirspace;

struct ZVAirspace_Nearest_Item {
  bool Valid = false;
  char Name[31] = {};
  char Type[7] = {};  // short type text: "GldSec" needs 7 bytes
  double Distance = 0;
  double Bearing = 0;
  bool Enabled = false;
  bool Selected = false;
  bool Flyzone = false;
  AirspaceWarningLevel_t WarningLevel = awNone;
  AirspaceWarningLevel_t WarningAckLevel = awNone;
  CAirspace* Pointer = nullptr;
};

constexpr int MAXNEARAIRSPACES = 51;
extern ZVAirspace_Nearest_Item ZVAirspaces[MAXNEARAIRSPACES];
