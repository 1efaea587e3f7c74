#include "calc/task/AreaPaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/task/SectorTests.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"

namespace {

using Vec = AreaPaths::Vec;
using Sample = AreaPaths::Sample;

// The quick distances choose the turn points only; every length summed is
// measured on the earth model. Near the best turn point a way changes with
// the square of the point's offset, so the sphere's few parts in a thousand
// move the result by centimetres.
constexpr double kQuickRadius = 6371000.0;
// Samples of a circle, and the largest step along a sector's arc (degrees).
constexpr int kCircleSamples = 64;
constexpr double kArcStep = 360.0 / kCircleSamples;
// Steps along each edge of a sector, from the arc to the centre.
constexpr int kEdgeSteps = 8;
// Golden-section steps between a best sample's neighbours: the bracket of
// two samples shrinks to a fourteenth of one. A turn point that far off the
// best (150 m on a 20 km circle) costs the way well under a metre.
constexpr int kRefineSteps = 7;

Vec Unit(double latitude, double longitude) {
  const double phi = latitude * DEG_TO_RAD, lambda = longitude * DEG_TO_RAD;
  return {std::cos(phi) * std::cos(lambda), std::cos(phi) * std::sin(lambda), std::sin(phi)};
}

// From the chord: the angle is 2 asin(chord / 2), its series good to
// millimetres up to 1000 km (half chords to 0.08).
double Quick(const Vec& a, const Vec& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  const double h = 0.5 * std::sqrt(dx * dx + dy * dy + dz * dz);
  if (h > 0.08) return 2 * kQuickRadius * std::asin(std::min(h, 1.0));
  const double h2 = h * h;
  return 2 * kQuickRadius * h * (1 + h2 * (1.0 / 6 + h2 * (3.0 / 40 + h2 * (5.0 / 112))));
}

Vec Normalised(const Vec& v) {
  const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return n > 0 ? Vec{v.x / n, v.y / n, v.z / n} : v;
}

double Exact(double lat1, double lon1, double lat2, double lon2) {
  double d = 0;
  DistanceBearing(lat1, lon1, lat2, lon2, &d, nullptr);
  return d;
}

// The point at the bearing and distance from the centre on the sphere; the
// earth model's point lies a little off it, by a correction that changes
// smoothly round the outline.
Vec OnSphere(const Vec& centre, const Vec& north, const Vec& east, double bearing, double distance) {
  const double sigma = distance / kQuickRadius, theta = bearing * DEG_TO_RAD;
  const double c = std::cos(sigma), s = std::sin(sigma);
  const double n = std::cos(theta) * s, e = std::sin(theta) * s;
  return {centre.x * c + north.x * n + east.x * e, centre.y * c + north.y * n + east.y * e,
          centre.z * c + north.z * n + east.z * e};
}

Sample Place(const AreaShape& area, double bearing, double distance) {
  Sample s;
  s.bearing = AngleLimit360(bearing);
  s.distance = distance;
  if (distance > 0) {
    FindLatitudeLongitude(area.latitude, area.longitude, s.bearing, distance, &s.latitude, &s.longitude);
  } else {
    s.latitude = area.latitude;
    s.longitude = area.longitude;
  }
  s.unit = Unit(s.latitude, s.longitude);
  return s;
}

// Round the outline: a circle's rim; a sector's arc clockwise, its finish
// edge in to the centre and its start edge out again. Along the outline one
// of bearing and distance stays as it is between neighbours, so a point
// between two samples lies on the outline too.
std::vector<Sample> SampleOutline(const AreaShape& area) {
  std::vector<Sample> samples;
  const double r = std::max(area.radius, 0.0);
  if (!area.sector) {
    for (int i = 0; i < kCircleSamples; ++i) samples.push_back(Place(area, i * kArcStep, r));
    return samples;
  }
  double span = AngleLimit360(area.finishRadial - area.startRadial);
  if (span == 0 && area.finishRadial != area.startRadial) span = 360;
  const int arc = std::max(2, static_cast<int>(std::ceil(span / kArcStep)));
  for (int i = 0; i <= arc; ++i) {
    samples.push_back(Place(area, area.startRadial + span * i / arc, r));
    samples.back().corner = i == 0 || i == arc;
  }
  for (int j = 1; j < kEdgeSteps; ++j) {
    samples.push_back(Place(area, area.startRadial + span, r * (kEdgeSteps - j) / kEdgeSteps));
  }
  samples.push_back(Place(area, area.startRadial + span, 0));
  samples.back().corner = true;
  for (int j = 1; j < kEdgeSteps; ++j) samples.push_back(Place(area, area.startRadial, r * j / kEdgeSteps));
  return samples;
}

// The bearing and distance from the centre f of the way from a to b.
void BetweenOnOutline(const Sample& a, const Sample& b, double f, double* bearing, double* distance) {
  if (a.distance <= 0) {
    *bearing = b.bearing;
  } else if (b.distance <= 0) {
    *bearing = a.bearing;
  } else {
    *bearing = a.bearing + f * AngleLimit180(b.bearing - a.bearing);
  }
  *distance = a.distance + f * (b.distance - a.distance);
}

}  // namespace

void AreaPaths::Build(const AreaCourse& course) {
  course_ = course;
  finish_ = Unit(course.finishLatitude, course.finishLongitude);
  const size_t n = course.areas.size();
  outlines_.assign(n, Outline{});
  for (size_t k = 0; k < n; ++k) {
    Outline& o = outlines_[k];
    const AreaShape& area = course.areas[k];
    const double phi = area.latitude * DEG_TO_RAD, lambda = area.longitude * DEG_TO_RAD;
    o.centre = Unit(area.latitude, area.longitude);
    o.north = {-std::sin(phi) * std::cos(lambda), -std::sin(phi) * std::sin(lambda), std::cos(phi)};
    o.east = {-std::sin(lambda), std::cos(lambda), 0};
    o.samples = SampleOutline(area);
    for (Sample& p : o.samples) {
      const Vec v = OnSphere(o.centre, o.north, o.east, p.bearing, p.distance);
      p.correction = {p.unit.x - v.x, p.unit.y - v.y, p.unit.z - v.z};
    }
  }
  // From the last area back: each sample's way onward runs through the
  // samples of the areas after it.
  for (size_t k = n; k-- > 0;) {
    Outline& o = outlines_[k];
    o.shortest.resize(o.samples.size());
    o.longest.resize(o.samples.size());
    for (size_t s = 0; s < o.samples.size(); ++s) {
      const Sample& p = o.samples[s];
      o.shortest[s] = Onward(p.unit, p.latitude, p.longitude, k + 1, false);
      o.longest[s] = Onward(p.unit, p.latitude, p.longitude, k + 1, true);
    }
  }
}

double AreaPaths::ToFinish(const Vec& from) const {
  return std::max(Quick(from, finish_) - course_.finishRadius, 0.0);
}

bool AreaPaths::Inside(const Vec& unit, double latitude, double longitude, size_t k) const {
  const AreaShape& area = course_.areas[k];
  // Well outside on the sphere is outside on the earth model too (they
  // differ by less than a percent).
  if (Quick(unit, outlines_[k].centre) > 1.01 * area.radius + 100) return false;
  double d = 0, b = 0;
  DistanceBearing(area.latitude, area.longitude, latitude, longitude, &d, &b);
  return d < area.radius && (!area.sector || OnClockwiseArc(area.startRadial, area.finishRadial, b));
}

double AreaPaths::Onward(const Vec& from, double latitude, double longitude, size_t k, bool longest) const {
  const size_t n = outlines_.size();
  // The shortest way from inside an area goes on from where it is.
  if (!longest) {
    while (k < n && Inside(from, latitude, longitude, k)) ++k;
  }
  if (k >= n) return ToFinish(from);
  const Outline& o = outlines_[k];
  const std::vector<double>& onward = longest ? o.longest : o.shortest;
  double best = longest ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  for (size_t s = 0; s < o.samples.size(); ++s) {
    const double v = Quick(from, o.samples[s].unit) + onward[s];
    best = longest ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

double AreaPaths::Shortest(double latitude, double longitude, size_t first) const {
  return Way(latitude, longitude, first, false);
}

double AreaPaths::Longest(double latitude, double longitude, size_t first) const {
  return Way(latitude, longitude, first, true);
}

double AreaPaths::Way(double latitude, double longitude, size_t first, bool longest) const {
  const double sign = longest ? -1 : 1;  // both searched as a least value
  double total = 0;
  Vec here = Unit(latitude, longitude);
  for (size_t k = first; k < outlines_.size(); ++k) {
    if (!longest && Inside(here, latitude, longitude, k)) continue;
    const Outline& o = outlines_[k];
    const std::vector<double>& onward = longest ? o.longest : o.shortest;
    const size_t m = o.samples.size();
    size_t best = 0;
    double bestValue = std::numeric_limits<double>::infinity();
    for (size_t s = 0; s < m; ++s) {
      const double v = sign * (Quick(here, o.samples[s].unit) + onward[s]);
      if (v < bestValue) {
        bestValue = v;
        best = s;
      }
    }
    // Between the best sample's neighbours: u from -1 (the one before) to
    // +1 (the one after), the onward way read between their table values.
    const size_t before = (best + m - 1) % m, after = (best + 1) % m;
    auto ends = [&](double u, size_t* a, size_t* b, double* f) {
      if (u < 0) {
        *a = before;
        *b = best;
        *f = 1 + u;
      } else {
        *a = best;
        *b = after;
        *f = u;
      }
    };
    // The onward way between them: the parabola through the three, or a
    // straight line on each side of a corner, where the way turns sharply.
    const double w0 = onward[best], wBefore = onward[before], wAfter = onward[after];
    const bool corner = o.samples[best].corner;
    auto value = [&](double u) {
      size_t a, b;
      double f;
      ends(u, &a, &b, &f);
      double bearing, distance;
      BetweenOnOutline(o.samples[a], o.samples[b], f, &bearing, &distance);
      const Sample& sa = o.samples[a];
      const Sample& sb = o.samples[b];
      Vec v = OnSphere(o.centre, o.north, o.east, bearing, distance);
      v = Normalised({v.x + sa.correction.x + f * (sb.correction.x - sa.correction.x),
                      v.y + sa.correction.y + f * (sb.correction.y - sa.correction.y),
                      v.z + sa.correction.z + f * (sb.correction.z - sa.correction.z)});
      const double w = corner ? w0 + (u < 0 ? -u * (wBefore - w0) : u * (wAfter - w0))
                              : w0 + u * (wAfter - wBefore) / 2 + u * u * (wAfter - 2 * w0 + wBefore) / 2;
      return sign * (Quick(here, v) + w);
    };
    double bestU = 0;
    auto keep = [&](double u, double v) {
      if (v < bestValue) {
        bestValue = v;
        bestU = u;
      }
      return v;
    };
    constexpr double g = 0.6180339887498949;
    double lo = -1, hi = 1;
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = keep(x1, value(x1)), f2 = keep(x2, value(x2));
    for (int i = 0; i < kRefineSteps; ++i) {
      if (f1 < f2) {
        hi = x2;
        x2 = x1;
        f2 = f1;
        x1 = hi - g * (hi - lo);
        f1 = keep(x1, value(x1));
      } else {
        lo = x1;
        x1 = x2;
        f1 = f2;
        x2 = lo + g * (hi - lo);
        f2 = keep(x2, value(x2));
      }
    }
    size_t a, b;
    double f;
    ends(bestU, &a, &b, &f);
    double bearing, distance;
    BetweenOnOutline(o.samples[a], o.samples[b], f, &bearing, &distance);
    const Sample q = Place(course_.areas[k], bearing, distance);
    total += Exact(latitude, longitude, q.latitude, q.longitude);
    latitude = q.latitude;
    longitude = q.longitude;
    here = q.unit;
  }
  total += std::max(Exact(latitude, longitude, course_.finishLatitude, course_.finishLongitude) - course_.finishRadius,
                    0.0);
  return total;
}
