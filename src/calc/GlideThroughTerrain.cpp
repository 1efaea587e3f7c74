#include "calc/GlideThroughTerrain.h"

#include <algorithm>
#include <cmath>

#include "calc/DisplayLink.h"
#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "calc/ValidWayPoint.h"
#include "calc/task/Task.h"
#include "calc/task/TaskChecks.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "lib/shapelib/mapshape.h"
#include "navdb/terrain/RasterTerrain.h"
#include "navdb/waypoints/Waypoint.h"

namespace {

// A pure final glide: the height is not limited by a height above the target.
constexpr double NO_LIMIT = 1000000;
// A ray is tested at this many points; the far obstacle's walk at more where
// the terrain grid is finer, so that no cell between two points is skipped
// (a crest 3 km wide fell between points 567 m apart), up to a bound on the
// work.
constexpr int STEPS = 30;
constexpr int MAX_FAR_STEPS = 1000;

// The far walk's points for a ray spanning these degrees; the caller holds
// the terrain lock.
int FarStepsFor(double dlat, double dlon) {
  const RasterMap* map = RasterTerrain::TerrainMap;
  const double cell = map != nullptr && map->isMapLoaded() ? map->TerrainInfo.StepSize : 0;
  if (!(cell > 0)) return STEPS;
  const double cells = std::ceil(std::max(std::fabs(dlat), std::fabs(dlon)) / cell);
  return static_cast<int>(std::clamp(cells, double(STEPS), double(MAX_FAR_STEPS)));
}

// The terrain height where the glide is tested: no height and heights below
// the sea count as the sea. The caller holds the terrain lock.
double GroundAt(double lat, double lon) {
  const short h = RasterTerrain::GetTerrainHeight(lat, lon);
  return h == TERRAIN_INVALID || h < 0 ? 0 : h;
}

struct Walk {
  double safety;       // clearance kept above the ground, m
  bool clearIsLimit;   // a clear path ends at max_range, not at min(R, max_range)
};

double WalkRay(const Walk& w, double bearing, double start_lat, double start_lon, double start_alt,
               DERIVED_INFO* Calculated, double* retlat, double* retlon, double max_range, bool* out_of_range,
               double* TerrainBase) {
  // Height lost per metre along this bearing in the wind.
  const double i_range =
      GlidePolar::MacCreadyAltitude(MACCREADY, 1.0, bearing, Calculated->WindSpeed, Calculated->WindBearing,
                                    nullptr, nullptr, true, nullptr, NO_LIMIT, 1.0);
  if (retlat != nullptr && retlon != nullptr) {
    *retlat = start_lat;
    *retlon = start_lon;
  }
  if (out_of_range != nullptr) *out_of_range = false;
  if (!(i_range > 0) || !(start_alt > 0)) return 0;

  const double R = start_alt / i_range;  // still-air range down to altitude 0

  // The end of the glide, and the step in degrees. A ray is a straight line
  // in degrees; across the 180th meridian the step in longitude is taken the
  // short way, so the ray does not run round the world.
  double end_lat, end_lon;
  FindLatitudeLongitude(start_lat, start_lon, bearing, R, &end_lat, &end_lon);
  const double dlat = end_lat - start_lat;
  const double dlon = AngleLimit180(end_lon - start_lon);
  const double walked = (max_range > 0 && max_range < R) ? max_range / R : 1.0;

  ScopeLock guard(RasterTerrain::mutex);
  const int steps = w.clearIsLimit ? FarStepsFor(walked * dlat, walked * dlon) : STEPS;
  const double f = walked / steps;
  {
    // Look-ups as fine as the steps are long.
    double north_lat, north_lon;
    FindLatitudeLongitude(start_lat, start_lon, 0, (w.clearIsLimit ? walked * R : R) / steps, &north_lat,
                          &north_lon);
    RasterTerrain::SetTerrainRounding(std::fabs(AngleLimit180(north_lon - start_lon)) / 2,
                                      std::fabs(north_lat - start_lat) / 2);
  }

  double last_dh = start_alt - GroundAt(start_lat, start_lon) - w.safety;
  bool start_under = last_dh < 0;
  double altitude = start_alt;
  double last_lat = start_lat, last_lon = start_lon;
  double lat = start_lat, lon = start_lon;
  double ans_lat = start_lat, ans_lon = start_lon;

  for (int i = 1;; ++i) {
    // The fraction of the ray comes from the step count, never from a sum:
    // thirty additions of 1/30 are not 1.
    const double fi = i * f;
    if (max_range > 0 && fi >= 1) {
      if (out_of_range != nullptr) *out_of_range = true;
      return w.clearIsLimit ? max_range : std::min(R, max_range);
    }
    lat = start_lat + fi * dlat;
    lon = AngleLimit180(start_lon + fi * dlon);
    altitude -= f * start_alt * (start_under ? 2 : 1);
    const double h = GroundAt(lat, lon);
    const double dh = altitude - h - w.safety;
    if (TerrainBase != nullptr && dh > 0 && h > 0) *TerrainBase = std::min(*TerrainBase, h);

    if (start_under) {
      if (dh > last_dh) {
        // The path is pulling away from the ground.
        start_under = dh <= 0;
      } else {
        ans_lat = last_lat;
        ans_lon = last_lon;
        break;
      }
    } else if (dh <= 0) {
      if (last_dh > 0 && dh < last_dh) {
        // Where the clearance fell to 0 between the two points.
        const double q = last_dh / (last_dh - dh);
        if (q >= 1) {
          ans_lat = lat;
          ans_lon = lon;
        } else if (q > 0) {
          ans_lat = last_lat + q * (lat - last_lat);
          ans_lon = AngleLimit180(last_lon + q * AngleLimit180(lon - last_lon));
        } else {
          ans_lat = last_lat;
          ans_lon = last_lon;
        }
      } else {
        ans_lat = last_lat;
        ans_lon = last_lon;
      }
      break;
    }
    if (i >= steps) {
      if (out_of_range != nullptr) *out_of_range = true;
      return R;
    }
    last_dh = dh;
    last_lat = lat;
    last_lon = lon;
  }

  if (retlat != nullptr && retlon != nullptr) {
    *retlat = ans_lat;
    *retlon = ans_lon;
  }
  double d = 0;
  DistanceBearing(start_lat, start_lon, ans_lat, ans_lon, &d, nullptr);
  return d;
}

double TerrainSafety() { return SAFETYALTITUDETERRAIN / 10; }

}  // namespace

double FinalGlideThroughTerrain(double this_bearing, double start_lat, double start_lon, double start_alt,
                                DERIVED_INFO* Calculated, double* retlat, double* retlon, double max_range,
                                bool* out_of_range, double* TerrainBase) {
  const Walk w{SAFETYALTITUDETERRAIN > 0 ? TerrainSafety() : 1.0, false};
  return WalkRay(w, this_bearing, start_lat, start_lon, start_alt, Calculated, retlat, retlon, max_range,
                 out_of_range, TerrainBase);
}

double FarFinalGlideThroughTerrain(double this_bearing, NMEA_INFO* Basic, DERIVED_INFO* Calculated,
                                   double* retlat, double* retlon, double max_range, bool* out_of_range,
                                   double myaltitude, double* TerrainBase) {
  const Walk w{std::max(0.0, TerrainSafety()), true};
  return WalkRay(w, this_bearing, Basic->Latitude, Basic->Longitude, myaltitude, Calculated, retlat, retlon,
                 max_range, out_of_range, TerrainBase);
}

void CheckGlideThroughTerrain(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  {
    CScopeLock guard(LockTaskData, UnlockTaskData);
    const int wp = ValidTaskPoint(ActiveTaskPoint) ? Task[ActiveTaskPoint].Index : -1;
    if (!ValidNotResWayPoint(wp)) {
      Calculated->TerrainWarningLatitude = 0;
      Calculated->TerrainWarningLongitude = 0;
      return;
    }
    if (WayPointCalc[wp].AltArriv[std::clamp<int>(AltArrivMode, 0, 3)] < 0) return;
  }

  const double distance = Calculated->WaypointDistance;
  const double bearing = Calculated->WaypointBearing;
  const double altitude = Calculated->NavAltitude;
  bool out_of_range = false;
  double lat, lon;
  const double d = FinalGlideThroughTerrain(bearing, Basic->Latitude, Basic->Longitude, altitude, Calculated, &lat,
                                            &lon, distance, &out_of_range, nullptr);
  if (out_of_range || d >= distance) {
    Calculated->TerrainWarningLatitude = 0;
    Calculated->TerrainWarningLongitude = 0;
    return;
  }

  Calculated->ObstacleDistance = d;
  Calculated->TerrainWarningLatitude = lat;
  Calculated->TerrainWarningLongitude = lon;
  {
    // The obstacle's own height, at the finest look-up.
    ScopeLock guard(RasterTerrain::mutex);
    RasterTerrain::SetTerrainRounding(0, 0);
    Calculated->ObstacleHeight = GroundAt(lat, lon);
  }
  Calculated->ObstacleAltReqd =
      GlidePolar::MacCreadyAltitude(MACCREADY, d, bearing, Calculated->WindSpeed, Calculated->WindBearing, nullptr,
                                    nullptr, true, nullptr, NO_LIMIT, 1.0);
  Calculated->ObstacleAltArriv =
      altitude - Calculated->ObstacleAltReqd - Calculated->ObstacleHeight - SAFETYALTITUDETERRAIN / 10;

  // The farthest obstacle that more start altitude still meets.
  double a = altitude, far_lat = lat, far_lon = lon, far_d = d;
  if (altitude > 0) {
    while (true) {
      double flat, flon;
      const double d2 = FarFinalGlideThroughTerrain(bearing, Basic, Calculated, &flat, &flon, distance,
                                                    &out_of_range, a, nullptr);
      if (!(d2 < distance)) break;
      far_lat = flat;
      far_lon = flon;
      far_d = d2;
      a += 50;
      if (!(a < 2 * altitude)) break;
    }
  }
  Calculated->FarObstacle_Lat = far_lat;
  Calculated->FarObstacle_Lon = far_lon;
  Calculated->FarObstacle_Dist = far_d;
  Calculated->FarObstacle_AltArriv = altitude - a;
}

void FillGlideFootPrint(double latitude, double longitude, double altitude, DERIVED_INFO* Calculated,
                        double max_range, pointObj* out, int count, double* TerrainBase) {
  if (count <= 0) return;
  for (int k = 0; k < count; ++k) {
    const double bearing = k * 360.0 / count;
    bool out_of_range = false;
    double lat, lon;
    const double d = FinalGlideThroughTerrain(bearing, latitude, longitude, altitude, Calculated, &lat, &lon,
                                              max_range, &out_of_range, TerrainBase);
    if (out_of_range) FindLatitudeLongitude(latitude, longitude, bearing, d, &lat, &lon);
    out[k].x = lon;
    out[k].y = lat;
    out[k].m = 0;
  }
  out[count] = out[0];
}

void TerrainFootprint(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  Calculated->TerrainBase = Calculated->TerrainAlt;
  double range = CalcDisplayScreenRange();
  // A map not laid out yet spans nothing (or no number).
  if (!(range > 20000) || !std::isfinite(range)) range = 20000;

  if (FinalGlideTerrain != 0) {
    // The glider's footprint tells the lowest ground within its reach.
    FillGlideFootPrint(Basic->Latitude, Basic->Longitude, Calculated->NavAltitude, Calculated, range,
                       Calculated->GlideFootPrint, NUMTERRAINSWEEPS, &Calculated->TerrainBase);
    Calculated->GlideFootPrint_valid = true;
  } else {
    Calculated->GlideFootPrint_valid = false;
  }

  CScopeLock guard(LockTaskData, UnlockTaskData);
  Calculated->GlideFootPrint2_valid = false;
  if (FinalGlideTerrain <= 2 || !ValidTaskPoint(ActiveTaskPoint)) return;

  const bool optimized = (AATEnabled && ActiveTaskPoint > 0 && ValidTaskPoint(ActiveTaskPoint + 1)) ||
                         DoOptimizeRoute();
  int target = Task[ActiveTaskPoint].Index;
  if (optimized) {
    DoAlternates(Basic, Calculated, RESWP_OPTIMIZED);
    target = RESWP_OPTIMIZED;
  }
  if (!ValidWayPoint(target) || (target < NUMRESWP && !ValidResWayPoint(target))) return;

  const WAYPOINT& wp = WayPointList[target];
  double arrival = WayPointCalc[target].AltArriv[std::clamp<int>(AltArrivMode, 0, 3)];
  if (CheckSafetyAltitudeApplies(target)) arrival += SAFETYALTITUDEARRIVAL / 10;
  if (!(arrival - SAFETYALTITUDETERRAIN / 10 > 0)) return;

  double pan_lat, pan_lon, pan_distance = 0;
  CalcDisplayPanPosition(&pan_lat, &pan_lon);
  DistanceBearing(wp.Latitude, wp.Longitude, pan_lat, pan_lon, &pan_distance, nullptr);
  if (!std::isfinite(pan_distance)) pan_distance = 0;
  FillGlideFootPrint(wp.Latitude, wp.Longitude, arrival + wp.Altitude, Calculated, range + pan_distance,
                     Calculated->GlideFootPrint2, NUMTERRAINSWEEPS);
  Calculated->GlideFootPrint2_valid = true;
}
