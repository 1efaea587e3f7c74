#include "draw/ScreenProjection.h"

#include <algorithm>
#include <cmath>

#include "draw/MapWindow.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"

ScreenProjection::ScreenProjection()
    : ScreenProjection(MapWindow::PanLatitude, MapWindow::PanLongitude, MapWindow::zoom.DrawScale(),
                       MapWindow::DisplayAngle, MapWindow::Orig_Screen) {}

ScreenProjection::ScreenProjection(double panLat, double panLon, double zoom, double angle,
                                   RasterPoint origin)
    : _PanLat(panLat), _PanLon(panLon), _Zoom(zoom), _Angle(angle), _Origin(origin) {
  const int t = AngleToSineIndex(angle);
  _CosAngle = ISINETABLE[(t + 1024) & (SINETABLE_SIZE - 1)];
  _SinAngle = ISINETABLE[t];
}

void ScreenProjection::Screen2LonLat(const RasterPoint& point, double& longitude, double& latitude) const {
  const int64_t dx = point.x - _Origin.x;
  const int64_t dy = point.y - _Origin.y;
  // Unrounded: the inverse of a pixel is its own point, so a geographic round
  // trip carries only the forward mapping's rounding.
  latitude = _PanLat - double(_SinAngle * dx + _CosAngle * dy) / 1024.0 / _Zoom;
  longitude = _PanLon + double(_CosAngle * dx - _SinAngle * dy) / 1024.0 * invfastcosine(latitude) / _Zoom;
}

void ScreenProjection::Screen2LonLatRow(const RasterPoint& first, int step, unsigned count, double* longitude,
                                        double* latitude) const {
  const int64_t dx = first.x - _Origin.x, dy = first.y - _Origin.y;
  // The integer terms of Screen2LonLat, in doubles: whole numbers far below
  // 2^53, so every sum and product of them is exact, and the divisions that
  // follow are the same. Loops of one kind each, which the compiler widens.
  const double lat0 = double(_SinAngle * dx + _CosAngle * dy), latStep = double(_SinAngle * step);
  const double lon0 = double(_CosAngle * dx - _SinAngle * dy), lonStep = double(_CosAngle * step);
  for (unsigned i = 0; i < count; ++i) latitude[i] = _PanLat - (lat0 + double(i) * latStep) / 1024.0 / _Zoom;
  for (unsigned i = 0; i < count; ++i) longitude[i] = invfastcosine(latitude[i]);
  for (unsigned i = 0; i < count; ++i)
    longitude[i] = _PanLon + (lon0 + double(i) * lonStep) / 1024.0 * longitude[i] / _Zoom;
}

double ScreenProjection::GetPixelSize() const {
  double lon0, lat0, lon1, lat1, lon2, lat2;
  Screen2LonLat(_Origin, lon0, lat0);
  Screen2LonLat({_Origin.x + 1, _Origin.y}, lon1, lat1);
  Screen2LonLat({_Origin.x, _Origin.y + 1}, lon2, lat2);
  double d1 = 0, d2 = 0;
  DistanceBearing(lat0, lon0, lat1, lon1, &d1, nullptr);
  DistanceBearing(lat0, lon0, lat2, lon2, &d2, nullptr);
  return std::min(d1, d2);
}

bool ScreenProjection::BoundRasterBox(double south, double west, double north, double east,
                                      PixelRect& box) const {
  const double dwest = _PanLon - west, deast = _PanLon - east;
  // The negated tests hold NaN out too.
  if (!(south <= north && deast <= dwest && dwest <= 180 && deast >= -180)) return false;
  if (!(std::fabs(south) <= 90 && std::fabs(north) <= 90 && std::isfinite(_Zoom))) return false;
  // Every step below is monotonic in the place, so the corners of each
  // step's range bound it. The table cosine of a latitude between two lies
  // between theirs but for a table step's change (under 0.002), at its
  // largest where the range holds the equator.
  const double cs = fastcosine(south), cn = fastcosine(north);
  const double cmin = std::min(cs, cn) - 0.01, cmax = (south <= 0 && north >= 0 ? 1.0 : std::max(cs, cn)) + 0.01;
  const double ce = deast * _Zoom, cw = dwest * _Zoom;
  const double e0 = ce * cmin, e1 = ce * cmax, w0 = cw * cmin, w1 = cw * cmax;
  const int64_t rx0 = Pixels(std::min(std::min(e0, e1), std::min(w0, w1)));
  const int64_t rx1 = Pixels(std::max(std::max(e0, e1), std::max(w0, w1)));
  const int64_t ya = Pixels((_PanLat - north) * _Zoom), yb = Pixels((_PanLat - south) * _Zoom);
  const int64_t ry0 = std::min(ya, yb), ry1 = std::max(ya, yb);
  // Each rotated coordinate is linear in rx and ry: its least and greatest
  // at the ends the signs of the factors pick.
  const int64_t c = _CosAngle, sn = _SinAngle;
  const int64_t xlo = c * (c < 0 ? rx1 : rx0) - sn * (sn < 0 ? ry0 : ry1);
  const int64_t xhi = c * (c < 0 ? rx0 : rx1) - sn * (sn < 0 ? ry1 : ry0);
  const int64_t ylo = sn * (sn < 0 ? rx1 : rx0) + c * (c < 0 ? ry1 : ry0);
  const int64_t yhi = sn * (sn < 0 ? rx0 : rx1) + c * (c < 0 ? ry0 : ry1);
  // The shifts floor, so they keep the order; two pixels more for safety.
  box.left = _Origin.x - int((xhi + 512) >> 10) - 2;
  box.right = _Origin.x - int((xlo + 512) >> 10) + 2;
  box.top = _Origin.y + int((ylo + 512) >> 10) - 2;
  box.bottom = _Origin.y + int((yhi + 512) >> 10) + 2;
  return true;
}

bool ScreenProjection::operator!=(const ScreenProjection& other) const {
  if (_Zoom != other._Zoom || _Origin != other._Origin) return true;
  if (std::fabs(AngleLimit180(_Angle - other._Angle)) >= 0.5) return true;
  double d = 0;
  DistanceBearing(_PanLat, _PanLon, other._PanLat, other._PanLon, &d, nullptr);
  return d >= GetPixelSize();
}
