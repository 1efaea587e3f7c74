/*
 * Estimates the centre of a thermal from recent positions and traces the rising air back to the
 * ground. AddPoint stores fixes in a ring; Update turns the wind into a drift per second, moves
 * each stored point to where its air is now, and averages the points by age and then by lift.
 * EstimateThermalBase uses none of the stored points: it takes a thermal position from its caller
 * and walks upwind from there until the air's path meets the terrain.
 */
#include "calc/ThermalLocator.h"

#include <cmath>

#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/terrain/RasterTerrain.h"

ThermalLocator thermallocator;

namespace {

constexpr double kMetresPerDegree = 111195;
constexpr short kNoTerrain = 32767;

// Rounded to the nearest whole number, halves away from zero, within
// +-limit; 0 for what is not a number.
int64_t RoundWithin(double v, double limit) {
  // Tested first because a NaN passes both limit comparisons and has no defined result from
  // llround; infinities are cut to the limit.
  if (std::isnan(v)) return 0;
  if (v > limit) v = limit;
  if (v < -limit) v = -limit;
  return std::llround(v);
}

// Terrain height, 0 where the grid has none. Under the terrain lock.
double GroundHeight(double latitude, double longitude) {
  const short h = RasterTerrain::GetTerrainHeight(latitude, longitude);
  return h == kNoTerrain ? 0 : h;
}

// Releases the terrain lock on every way out, the early return of EstimateThermalBase included.
struct TerrainLock {
  TerrainLock() { RasterTerrain::Lock(); }
  ~TerrainLock() { RasterTerrain::Unlock(); }
  TerrainLock(const TerrainLock&) = delete;
  TerrainLock& operator=(const TerrainLock&) = delete;
};

}  // namespace

void ThermalLocator_Point::Drift(double t_0, double longitude_0, double latitude_0, double drift_lon,
                                 double drift_lat, double decay, double coslat) {
  // A point stamped after the fix counts as new.
  const double age = t_0 > t ? t_0 - t : 0;
  // With a decay of 1, a new point weighs 1 and one 60 s old exp(-1.5), about 0.22, which makes
  // iweight 22.
  weight = std::exp(-1.5 * decay * age / 60);
  // The point moves by its age times the drift, then becomes an offset from the glider. Scaling by
  // coslat makes a degree east as long as a degree north.
  x = (longitude + age * drift_lon - longitude_0) * coslat;
  y = latitude + age * drift_lat - latitude_0;
  iweight = int(RoundWithin(weight * 100, 100));
  // Far beyond any thermal, still well inside 64 bits once summed.
  constexpr double kLimit = 1e15;
  xiw = RoundWithin(x * kMetresPerDegree * iweight, kLimit);
  yiw = RoundWithin(y * kMetresPerDegree * iweight, kLimit);
}

ThermalLocator::ThermalLocator() {
  for (ThermalLocator_Point& p : points) p.valid = false;
}

void ThermalLocator::Reset() {
  if (!initialised) return;
  for (ThermalLocator_Point& p : points) p.valid = false;
  nindex = 0;
  npoints_ = 0;
  initialised = false;
}

void ThermalLocator::AddPoint(double t, double longitude, double latitude, double w) {
  ThermalLocator_Point& p = points[nindex];
  p.longitude = longitude;
  p.latitude = latitude;
  p.t = t;
  p.w = w;
  // Tenths of m/s, halves away from zero; -1 below -0.1 m/s. A wild climb is
  // held at 1000 m/s.
  p.iw = w < -0.1 ? -1 : int(RoundWithin(w * 10, 10000));
  p.valid = true;
  // Once the ring is full, the oldest point is overwritten.
  nindex = (nindex + 1) % TLOCATOR_NMAX;
  if (npoints_ < TLOCATOR_NMAX - 1) ++npoints_;
  if (!initialised) {
    initialised = true;
    est_latitude = latitude;
    est_longitude = longitude;
  }
}

void ThermalLocator::Update(double t_0, double longitude_0, double latitude_0, double wind_speed,
                            double wind_bearing, double, double* Thermal_Longitude, double* Thermal_Latitude,
                            double* Thermal_W, double* Thermal_R) {
  // At least five points are needed; below that the position outputs are left untouched.
  if (npoints_ <= 4) {
    *Thermal_R = -1;
    *Thermal_W = 0;
    return;
  }
  // Per second the air carries a point from upwind to the glider.
  double upwind_lat, upwind_lon;
  // The wind bearing is where the wind comes from: at 10 m/s from 270 the upwind point lies 10 m
  // west, so the drift is eastward.
  FindLatitudeLongitude(latitude_0, longitude_0, wind_bearing, wind_speed, &upwind_lat, &upwind_lon);
  const double drift_lon = longitude_0 - upwind_lon;
  const double drift_lat = latitude_0 - upwind_lat;
  Update_Internal(t_0, longitude_0, latitude_0, drift_lon, drift_lat, 1.0, Thermal_Longitude, Thermal_Latitude,
                  Thermal_W, Thermal_R);
}

void ThermalLocator::Drift(double t_0, double longitude_0, double latitude_0, double drift_lon, double drift_lat,
                           double decay) {
  for (ThermalLocator_Point& p : points)
    if (p.valid) p.Drift(t_0, longitude_0, latitude_0, drift_lon, drift_lat, decay, coslat_);
}

void ThermalLocator::Update_Internal(double t_0, double longitude_0, double latitude_0, double drift_lon,
                                     double drift_lat, double decay, double* Thermal_Longitude,
                                     double* Thermal_Latitude, double* Thermal_W, double* Thermal_R) {
  // Must be set before Drift, which passes coslat_ on to each point.
  coslat_ = fastcosine(latitude_0);
  Drift(t_0, longitude_0, latitude_0, drift_lon, drift_lat, decay);

  int64_t X = 0, Y = 0, W = 0;
  for (const ThermalLocator_Point& p : points) {
    if (!p.valid) continue;
    X += p.xiw;
    Y += p.yiw;
    W += p.iweight;
  }
  // With a decay of 1, points older than about 212 s round to weight 0; if all do, there is
  // nothing to divide by.
  if (W == 0) return;

  // The mean by age alone, in whole metres, serves as origin for the lift-weighted pass.
  const int64_t a = X / W, b = Y / W;
  int64_t sx = 0, sy = 0, n = 0;
  for (const ThermalLocator_Point& p : points) {
    if (!p.valid) continue;
    // This is iweight times the distance from the mean, times lift. Two points of weight 100 at 0
    // and 100 m have their mean at 50; lifts of 10 and 30 give sx 100000 and n 4000, so the centre
    // moves 25 m to 75.
    sx += p.iw * (p.xiw - a * p.iweight);
    sy += p.iw * (p.yiw - b * p.iweight);
    n += int64_t(p.iw) * p.iweight;
  }

  // Sink counts negative, so n can be 0 or less; a centre needs net lift.
  if (n >= 1) {
    const double east = double(a + sx / n) / kMetresPerDegree;
    const double north = double(b + sy / n) / kMetresPerDegree;
    est_latitude = latitude_0 + north;
    *Thermal_Latitude = est_latitude;
    if (coslat_ != 0) {
      est_longitude = longitude_0 + east / coslat_;
      *Thermal_Longitude = est_longitude;
    }
    *Thermal_W = 1;
    *Thermal_R = 1;
  } else {
    *Thermal_R = -1;
    *Thermal_W = 0;
  }
}

void ThermalLocator::EstimateThermalBase(double Thermal_Longitude, double Thermal_Latitude, double altitude,
                                         double wthermal, double wind_speed, double wind_bearing,
                                         double* ground_longitude, double* ground_latitude, double* ground_alt) {
  // The negated comparison also turns away a NaN climb rate.
  if (Thermal_Longitude == 0 || Thermal_Latitude == 0 || !(wthermal >= 1)) {
    *ground_longitude = 0;
    *ground_latitude = 0;
    *ground_alt = -1;
    return;
  }

  TerrainLock lock;
  double lat = Thermal_Latitude, lon = Thermal_Longitude;
  if (!(altitude > 0)) {
    // At or below sea level it started where it is.
    RasterTerrain::SetTerrainRounding(0, 0);
    *ground_longitude = lon;
    *ground_latitude = lat;
    *ground_alt = GroundHeight(lat, lon);
    return;
  }

  // Rise time, walked in ten steps up the wind.
  const double Tmax = altitude / wthermal;
  // At an altitude of 1000 m and a climb of 2 m/s the rise took 500 s, so a step is 50 s; half its
  // extent sets the terrain rounding.
  double step_lat, step_lon;
  FindLatitudeLongitude(Thermal_Latitude, Thermal_Longitude, wind_bearing, wind_speed * Tmax / 10, &step_lat,
                        &step_lon);
  RasterTerrain::SetTerrainRounding(std::fabs(step_lon - Thermal_Longitude) / 2,
                                    std::fabs(step_lat - Thermal_Latitude) / 2);

  for (int k = 0; k <= 10; ++k) {
    const double t = k * Tmax / 10;
    double la, lo;
    // Each position is computed from the thermal itself, not from the previous step, so errors do
    // not add up.
    FindLatitudeLongitude(Thermal_Latitude, Thermal_Longitude, wind_bearing, wind_speed * t, &la, &lo);
    const double dh = altitude - wthermal * t - GroundHeight(la, lo);
    // With air at 200 m over ground at 300 m, dh is -100; at 2 m/s that moves t back 50 s, from
    // 400 to 350. If no step gets here, the last position, where the air was at sea level, stands.
    if (dh < 0) {
      // Back to where the air met the ground within this step.
      FindLatitudeLongitude(Thermal_Latitude, Thermal_Longitude, wind_bearing, (dh / wthermal + t) * wind_speed,
                            &la, &lo);
      lat = la;
      lon = lo;
      break;
    }
    lat = la;
    lon = lo;
  }
  *ground_longitude = lon;
  *ground_latitude = lat;
  *ground_alt = GroundHeight(lat, lon);
}
