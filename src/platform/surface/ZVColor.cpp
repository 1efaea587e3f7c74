/*
 * Does greyscale colour arithmetic on luminosity and defines the shared pens and brushes.
 */
#include "platform/surface/ZVColor.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t CapLuminosity(double v) {
  // The negated test also catches NaN, whose conversion to an integer would be undefined.
  if (!(v > 0)) return 0;
  return uint8_t(std::min(std::trunc(v), 255.0));
}

}  // namespace

ZVColor ZVColor::ContrastTextColor() const {
  return luminosity >= 128 ? Grey(0) : Grey(255);
}

ZVColor ZVColor::ChangeBrightness(double factor) const {
  return Grey(CapLuminosity(luminosity * factor), alpha);
}

// factor is the share of this colour: 200 mixed with 100 at 0.25 gives 50 + 75 = 125. The alpha of
// this colour is kept.
ZVColor ZVColor::MixColors(const ZVColor& other, double factor) const {
  return Grey(CapLuminosity(luminosity * factor + other.luminosity * (1 - factor)), alpha);
}

const ZVPen ZV_NULL_PEN(0, 0, ZVColor::Grey(255));
const ZVPen ZV_BLACK_PEN(Pen::SOLID, 1, ZVColor::Grey(0));
const ZVPen ZV_WHITE_PEN(Pen::SOLID, 1, ZVColor::Grey(255));
const ZVBrush ZV_WHITE_BRUSH(ZVColor::Grey(255));
const ZVBrush ZV_BLACK_BRUSH(ZVColor::Grey(0));
const ZVBrush ZV_HOLLOW_BRUSH(ZVColor::Grey(0, Color::TRANSPARENT));
