// Setters that keep MacCready, ballast and bugs within their ranges.
#pragma once

// MACCREADY = value within 0 to 12 m/s.
void CheckSetMACCREADY(double value);
// BALLAST = val within 0 to 1; a value that is no number leaves it. Returns BALLAST.
double CheckSetBallast(double val);
// BUGS = val within 0.5 to 1; a value that is no number leaves it. Returns BUGS.
double CheckSetBugs(double val);
// Adds newspeed, given in the pilot's speed unit, to WindCalcSpeed.
void ChangeWindCalcSpeed(int newspeed);
