// The icons in the lower right corner (logger, page, battery): their layout,
// worked out once per screen set-up, and the battery icon's choice.
#pragma once

#include "lib/PixelTypes.h"

struct FlightModeLayout {
  RasterPoint loggerPoint, batteryPoint, mmPoint;
  PixelSize loggerNewSize, batteryNewSize, mmNewSize;
  int vsepar = 0;
  short use_rescale = 1;  // 0 unscaled, 1 with the screen, 2 by newscale
  double newscale = 1;
  int rescale(int n) const;
};

// The layout in rc for a bottom bar bottomSize high and the unscaled icon
// sizes of the page (mm), logger and battery icons.
FlightModeLayout LayoutFlightModeIcons(const PixelRect& rc, int bottomSize, PixelSize mm, PixelSize logger,
                                       PixelSize battery);

// The battery icon: 0 none (the blinking low icon's off phase), 1 to 9 the
// icons 12 % to 96 %, 10 full, 11 full and charging.
int FlightModeBatteryIcon(int percent, int status, int flag, bool flip);

// The boxed message of the GPS state, null when the fix is good.
const char* GPSStatusText();
