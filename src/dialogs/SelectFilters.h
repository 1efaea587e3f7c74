// What the waypoint and airspace select dialogs share: the distance and
// direction filter tables, the packed first characters that order names by
// one comparison, the filter steps, the current heading and the class keys.
#pragma once

#include <cctype>
#include <cmath>

#include "core/DerivedInfo.h"
#include "core/Locks.h"
#include "ui/DataField.h"
#include "ui/WndProperty.h"

namespace selectfilters {

// User distance units; 0 is off.
inline constexpr double kDistance[] = {0, 25, 50, 75, 100, 150, 250, 500, 1000};
inline constexpr unsigned kDistanceCount = 9;
// Degrees; 0 is off, -1 the current heading.
inline constexpr int kDirection[] = {0, -1, 360, 30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330};
inline constexpr unsigned kDirectionCount = 14;
// A bearing this close to the direction is listed.
inline constexpr int kDirectionTolerance = 18;

// The first four characters upper-cased, the first in the high byte.
inline unsigned PackFourChars(const char* name) {
  unsigned packed = 0;
  for (int i = 0; i < 4; ++i) {
    const unsigned char c = name != nullptr && *name ? static_cast<unsigned char>(*name++) : 0;
    packed = (packed << 8) | static_cast<unsigned char>(std::toupper(c));
  }
  return packed;
}

// Up and down through count values, round at both ends.
inline unsigned Step(unsigned value, unsigned count, DataField::DataAccessKind_t mode) {
  if (mode == DataField::daInc) return value + 1 >= count ? 0 : value + 1;
  return value == 0 ? count - 1 : value - 1;
}

// The heading rounded to whole degrees, 360 for north.
inline int CurrentHeading() {
  double heading;
  {
    ScopeLock lock(CritSec_FlightData);
    heading = CALCULATED_INFO.Heading;
  }
  const int h = int(std::lround(heading));
  return h <= 0 ? h + 360 : h;
}

// The type filter the keys 59, 60, 61 choose (all, the second, the third
// entry); -1 for any other key.
inline int KeyTypeFilter(unsigned key) {
  switch (key) {
    case 59: return 0;
    case 60: return 2;
    case 61: return 3;
    default: return -1;
  }
}

// A filter field shows its text.
inline void Show(WndProperty* p, void (*format)(char*, size_t)) {
  if (p == nullptr) return;
  char text[40];
  format(text, sizeof text);
  if (DataField* d = p->GetDataField()) d->Set(text);
  p->RefreshDisplay();
}

}  // namespace selectfilters
