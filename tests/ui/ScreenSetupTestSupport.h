// Keeps the screen values a test changes (through the screen set-up or by
// hand) and puts them back when it ends.
#pragma once

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "platform/screen/ScreenScale.h"

namespace zvtest {

// Works by lifetime alone: the constructor copies the globals and the destructor writes them back,
// even when a test stops early at a failed ASSERT. It must exist before the first change, or it
// would keep the changed values.
class ScreenValuesKept {
public:
  // A new value needs a member, an entry here and a line in the destructor. The entries follow the
  // order of the members, which is the order in which C++ initialises them.
  ScreenValuesKept()
      : size_(ScreenSize), x_(ScreenSizeX), y_(ScreenSizeY), geometry_(ScreenGeometry),
        density_(ScreenDensity), landscape_(ScreenLandscape), ratio0_(Screen0Ratio), thin_(ScreenThinSize),
        gesture_(GestureSize), aircraft_(AircraftMenuSize), compass_(CompassMenuSize), vario_(ZVVarioSize),
        dpi_(DpiSize), reference_(ReferenceDpi), quantization_(CommandQuantization),
        scale_(ScreenScale::screen_scale_double), scale_int_(ScreenScale::screen_scale_int),
        hires_(UseHiresBitmap), pixel_ratio_(ScreenPixelRatio), hide_units_(HideUnits) {}
  // The values are assigned directly, without running the set-up again, so derived ones such as
  // scale and pixel ratio must be saved as well.
  ~ScreenValuesKept() {
    ScreenSize = size_;
    ScreenSizeX = x_;
    ScreenSizeY = y_;
    ScreenGeometry = geometry_;
    ScreenDensity = density_;
    ScreenLandscape = landscape_;
    Screen0Ratio = ratio0_;
    ScreenThinSize = thin_;
    GestureSize = gesture_;
    AircraftMenuSize = aircraft_;
    CompassMenuSize = compass_;
    ZVVarioSize = vario_;
    DpiSize = dpi_;
    ReferenceDpi = reference_;
    CommandQuantization = quantization_;
    ScreenScale::screen_scale_double = scale_;
    ScreenScale::screen_scale_int = scale_int_;
    UseHiresBitmap = hires_;
    ScreenPixelRatio = pixel_ratio_;
    HideUnits = hide_units_;
  }
  // A copy would restore the same globals a second time, possibly over changes made after the
  // first restore.
  ScreenValuesKept(const ScreenValuesKept&) = delete;
  ScreenValuesKept& operator=(const ScreenValuesKept&) = delete;

private:
  int size_, x_, y_, geometry_, density_;
  bool landscape_;
  double ratio0_;
  int thin_, gesture_, aircraft_, compass_, vario_, dpi_, reference_;
  unsigned quantization_;
  double scale_;
  int scale_int_;
  bool hires_;
  float pixel_ratio_;
  bool hide_units_;
};

}  // namespace zvtest
