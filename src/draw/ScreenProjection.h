// One frame's mapping between latitude/longitude and screen pixels: the pan
// centre shown at the origin, pixels per degree of latitude and the map's
// rotation, fixed when the snapshot is taken.
#pragma once

#include <cmath>
#include <cstdint>

#include "lib/math/SineTable.h"
#include "lib/PixelTypes.h"

class ScreenProjection {
public:
  // A snapshot of the map's current state (pan centre, draw scale, display
  // angle, origin).
  ScreenProjection();
  ScreenProjection(double panLat, double panLon, double zoom, double angle, RasterPoint origin);

  // Rounding of the rotation is a floor (arithmetic shift), not a truncation
  // toward zero: a point one step north lands one pixel above the origin, and
  // forward and inverse mapping agree within a pixel at every angle.
  RasterPoint ToRasterPoint(double latitude, double longitude) const {
    const int64_t ry = Pixels((_PanLat - latitude) * _Zoom);
    // Across the date line the shorter way round: 179.9 and -179.9 are neighbours.
    double dlon = _PanLon - longitude;
    if (dlon > 180)
      dlon -= 360;
    else if (dlon < -180)
      dlon += 360;
    const int64_t rx = Pixels(dlon * fastcosine(latitude) * _Zoom);
    return RasterPoint{
        _Origin.x - int((_CosAngle * rx - _SinAngle * ry + 512) >> 10),
        _Origin.y + int((_SinAngle * rx + _CosAngle * ry + 512) >> 10),
    };
  }
  // A box holding every point ToRasterPoint gives for the places between
  // the latitudes south..north and longitudes west..east, a few pixels wider
  // for the roundings; false (box unset) where no such box is cheaply known
  // (the places reach round the date line, a bound is no number).
  bool BoundRasterBox(double south, double west, double north, double east, PixelRect& box) const;
  // Outputs in this order: longitude, then latitude.
  void Screen2LonLat(const RasterPoint& point, double& longitude, double& latitude) const;
  // The same for count points from first, step pixels apart along its row,
  // each exactly as Screen2LonLat gives it.
  void Screen2LonLatRow(const RasterPoint& first, int step, unsigned count, double* longitude,
                        double* latitude) const;
  // Metres one pixel covers at the origin (never 0 on a finite scale).
  double GetPixelSize() const;
  bool operator!=(const ScreenProjection& other) const;
  bool operator==(const ScreenProjection& other) const { return !(*this != other); }

  double PanLat() const { return _PanLat; }
  double PanLon() const { return _PanLon; }
  double Zoom() const { return _Zoom; }
  double Angle() const { return _Angle; }
  RasterPoint Origin() const { return _Origin; }

private:
  // A pixel offset, held within a distance no screen shows so that the
  // rotation cannot overflow; a position that is no number lands there too.
  static int64_t Pixels(double v) {
    constexpr double kFar = 5e8;
    if (!(std::fabs(v) < kFar)) return v < 0 ? int64_t(-kFar) : int64_t(kFar);
    // lround's rounding (halves away from zero) without its call or a jump:
    // adding the largest double below a half, with v's sign, reaches the
    // next whole number from a half or more and never from less (0.5's sum
    // is a tie, which rounds to the even 1).
    return int64_t(v + std::copysign(0.49999999999999994, v));
  }

  double _PanLat;
  double _PanLon;
  double _Zoom;
  double _Angle;
  RasterPoint _Origin;
  int64_t _CosAngle;
  int64_t _SinAngle;
};

// The forward mapping as a functor, for the layers that project lists.
template <typename Point>
struct GeoToScreen {
  explicit GeoToScreen(const ScreenProjection& p) : projection(p) {}
  Point operator()(double latitude, double longitude) const {
    const RasterPoint r = projection.ToRasterPoint(latitude, longitude);
    return Point{r.x, r.y};
  }
  const ScreenProjection& projection;
};
