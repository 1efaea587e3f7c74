// Angle arithmetic in degrees and the small numeric helpers every
// calculating and drawing part shares.
#pragma once

constexpr double DEG_TO_RAD = 0.017453292519943295;
constexpr double RAD_TO_DEG = 57.29577951308232;

// Into [0, 360). Infinite and not-a-number angles give 0.
double AngleLimit360(double theta);
// Into [-180, 180]; -180 and 180 both stay as they are. Infinite and
// not-a-number angles give 0.
double AngleLimit180(double theta);
// The opposite course, in [0, 360).
double Reciprocal(double InBound);
// angle1 - angle0 in [-180, 180).
double AngleDifference(double angle1, double angle0);
// True when x lies on the clockwise sector from Angle0 to Angle1, ends included.
bool AngleInRange(double Angle0, double Angle1, double x, bool is_signed = true);
// The middle of the clockwise sector from Angle0 to Angle1; not normalised
// (it can reach 540).
double HalfAngle(double Angle0, double Angle1);
// The bisector of the turn from InBound to OutBound.
double BiSector(double InBound, double OutBound);

int roundupdivision(int a, int b);
double LowPassFilter(double y_last, double x_in, double fact);
