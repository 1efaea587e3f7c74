/*
 * Interpolates the separation from the four grid values around a position. Opening and closing
 * only set or clear a pointer to the built-in table, so nothing is allocated.
 */
#include "navdb/Geoid.h"

#include <cmath>

const unsigned char* egm96data = nullptr;

void OpenGeoid() { egm96data = IDR_RASTER_EGM96S; }

void CloseGeoid() { egm96data = nullptr; }

namespace {

double GeoidAt(int row, int col) {
  return static_cast<double>(egm96data[row * EGM96_COLS + col]) - 127.0;
}

}  // namespace

double LookupGeoidSeparation(double lat, double lon) {
  if (!egm96data) return 0;
  if (!std::isfinite(lat) || !std::isfinite(lon) || lat > 90.0 || lat < -90.0) return 0;

  // Any longitude, also 360 and beyond, folds into [0, 360): the column after
  // 179 is column 0 again.
  lon = std::fmod(lon, 360.0);
  if (lon < 0) lon += 360.0;
  // A tiny negative remainder plus 360 can round to exactly 360.
  if (lon >= 360.0) lon = 0;

  // For 47N 9E, x is 4.5 and y is 21.5: rows 21 and 22, columns 4 and 5, each corner weighing
  // 0.25.
  const double x = lon / 2.0;
  const double y = (90.0 - lat) / 2.0;
  const int i = static_cast<int>(x) % EGM96_COLS;
  const int j = static_cast<int>(y);
  if (i < 0 || j < 0 || j > 90) return 0;

  // South of 88S the last row holds.
  if (j >= EGM96_ROWS - 1) return GeoidAt(EGM96_ROWS - 1, i);

  const int i1 = (i + 1) % EGM96_COLS;
  const double fx = x - std::floor(x);
  const double fy = y - j;
  return GeoidAt(j, i) * (1 - fx) * (1 - fy) + GeoidAt(j, i1) * fx * (1 - fy) +
         GeoidAt(j + 1, i) * (1 - fx) * fy + GeoidAt(j + 1, i1) * fx * fy;
}
