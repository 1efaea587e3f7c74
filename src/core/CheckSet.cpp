/*
 * Clamps pilot settings to their ranges before storing them in the shared globals.
 */
#include "core/CheckSet.h"

#include <cmath>

#include "core/GlobalsState.h"
#include "core/Settings.h"

namespace {

double Limit(double v, double low, double high) { return v < low ? low : (v > high ? high : v); }

}  // namespace

void CheckSetMACCREADY(double value) {
  // Both comparisons in Limit are false for NaN, so it would pass through unclamped; the old value
  // stays instead.
  if (std::isnan(value)) return;
  MACCREADY = Limit(value, 0, 12);
}

double CheckSetBallast(double val) {
  if (!std::isnan(val)) BALLAST = Limit(val, 0, 1);
  return BALLAST;
}

double CheckSetBugs(double val) {
  if (!std::isnan(val)) BUGS = Limit(val, 0.5, 1);
  return BUGS;
}

void ChangeWindCalcSpeed(int newspeed) { WindCalcSpeed += newspeed / SPEEDMODIFY; }
