// A required glide ratio from distance and height, and its three-step rating.
#pragma once

// distance / height; 999 when the height is 0 or less or the ratio lies
// outside 0 to 200; never below 1.
double CalculateGlideRatio(double distance, double height);
// 1 when the ratio is at most 0.7 of the polar's best glide, 2 when at most
// the best glide, 3 beyond; always 3 when the arrival is 100 m or less.
short GetVisualGlideRatio(double arrival, double gr);
