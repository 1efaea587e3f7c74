/*
 * Shortens the way through a task by moving targets to better spots on the rims and lines of their
 * zones, in a flat metre grid around the task. Initialize builds one point per valid task point,
 * so list and Task share their index. Optimize runs from the aircraft through the active point to
 * the end, and UpdateTaskPoint writes the results back into Task in degrees. The two free
 * functions at the end drive this under LockTaskData; the manager's methods take no lock
 * themselves.
 */
#include "calc/task/PGTask.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "calc/GlidePolar.h"
#include "calc/PassSteps.h"
#include "calc/task/Task.h"
#include "calc/task/TaskSectorOutlines.h"
#include "calc/task/TrustRegion1D.h"
#include "core/DerivedInfo.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "lib/UTF8.h"
#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "navdb/waypoints/WaypointQueries.h"

namespace {

constexpr double kPi = std::numbers::pi;
// A final glide with no height above the target to limit it.
constexpr double kNoLimit = 1.0e6;

ProjPt MakeNull() {
  ProjPt p;
  p.m_Null = true;
  return p;
}

double Dot(const ProjPt& a, const ProjPt& b) { return a.m_X * b.m_X + a.m_Y * b.m_Y; }
double Cross(const ProjPt& a, const ProjPt& b) { return a.m_X * b.m_Y - a.m_Y * b.m_X; }

// The ellipsoid of the grid: WGS84 or the sphere of the other earth model.
struct Ellipsoid {
  double a, e2, n;
  double arc;  // a / (1 + n) (1 + n^2/4 + n^4/64): the meridian's rectifying radius
};

// On the sphere e2 and n are 0, so arc is the radius and both meridian series shrink to radius
// times angle.
Ellipsoid GridEllipsoid() {
  Ellipsoid el{};
  if (earth_model_wgs84) {
    const double f = 1 / 298.257223563;
    el.a = 6378137.0;
    el.e2 = f * (2 - f);
    el.n = f / (2 - f);
  } else {
    el.a = 6371000.0;
    el.e2 = 0;
    el.n = 0;
  }
  const double n2 = el.n * el.n;
  el.arc = el.a / (1 + el.n) * (1 + n2 / 4 + n2 * n2 / 64);
  return el;
}

// Length of the meridian from the equator to latitude phi.
double MeridianArc(const Ellipsoid& el, double phi) {
  const double n = el.n, n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
  return el.arc * (phi - (1.5 * n - 9.0 / 16 * n3) * std::sin(2 * phi) + (15.0 / 16 * n2 - 15.0 / 32 * n4) * std::sin(4 * phi) -
                   35.0 / 48 * n3 * std::sin(6 * phi) + 315.0 / 512 * n4 * std::sin(8 * phi));
}

// The latitude whose meridian arc is m.
double FootPointLatitude(const Ellipsoid& el, double m) {
  // The inverse series needs no iteration: s is the latitude on a sphere of radius arc, and the
  // sine terms correct it for flattening.
  const double n = el.n, n2 = n * n, n3 = n2 * n, n4 = n2 * n2;
  const double s = m / el.arc;
  return s + (1.5 * n - 27.0 / 32 * n3) * std::sin(2 * s) + (21.0 / 16 * n2 - 55.0 / 32 * n4) * std::sin(4 * s) +
         151.0 / 96 * n3 * std::sin(6 * s) + 1097.0 / 512 * n4 * std::sin(8 * s);
}

}  // namespace

const ProjPt ProjPt::null = MakeNull();

double ProjPt::Length() const { return std::hypot(m_X, m_Y); }

double Distance(const ProjPt& a, const ProjPt& b) { return std::hypot(a.m_X - b.m_X, a.m_Y - b.m_Y); }

PGTaskMgr gPGTask;

// ---------------------------------------------------------------------------
// The grid.

void PGTaskMgr::LatLon2Grid(double lat, double lon, double& N, double& E) const {
  // Transverse Mercator as a power series in w, the longitude east of the central meridian in
  // radians. It is accurate near that meridian, so the origin belongs in the middle of the task.
  const Ellipsoid el = GridEllipsoid();
  const double k0 = m_Grid.k0;
  const double w = lon - m_Grid.lon0;
  const double s = std::sin(lat), c = std::cos(lat);
  const double t = std::tan(lat), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double q = 1 - el.e2 * s * s;
  const double nu = el.a / std::sqrt(q);
  const double rho = el.a * (1 - el.e2) / (q * std::sqrt(q));
  const double psi = nu / rho, psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi2 * psi2;
  const double w2 = w * w, w4 = w2 * w2, w6 = w4 * w2, w8 = w4 * w4;
  const double c2 = c * c, c3 = c2 * c, c4 = c2 * c2, c5 = c4 * c, c6 = c4 * c2, c7 = c6 * c;

  const double e1 = w2 * c2 / 6 * (psi - t2);
  const double e2 = w4 * c4 / 120 * (4 * psi3 * (1 - 6 * t2) + psi2 * (1 + 8 * t2) - 2 * psi * t2 + t4);
  const double e3 = w6 * c6 / 5040 * (61 - 479 * t2 + 179 * t4 - t6);
  E = m_Grid.false_e + k0 * nu * w * c * (1 + e1 + e2 + e3);

  const double n1 = w2 / 2 * c;
  const double n2 = w4 / 24 * c3 * (4 * psi2 + psi - t2);
  const double n3 = w6 / 720 * c5 *
                    (8 * psi4 * (11 - 24 * t2) - 28 * psi3 * (1 - 6 * t2) + psi2 * (1 - 32 * t2) - 2 * psi * t2 + t4);
  const double n4 = w8 / 40320 * c7 * (1385 - 3111 * t2 + 543 * t4 - t6);
  N = m_Grid.false_n + k0 * (MeridianArc(el, lat) - MeridianArc(el, m_Grid.lat0) + nu * s * (n1 + n2 + n3 + n4));
}

void PGTaskMgr::Grid2LatLon(double N, double E, double& lat, double& lon) const {
  const Ellipsoid el = GridEllipsoid();
  const double k0 = m_Grid.k0;
  const double x0 = E - m_Grid.false_e;
  // The northing alone gives the foot-point latitude phi on the central meridian; the series in x,
  // the scaled easting, lead from there to the real position. Grid and earth model must be those
  // of LatLon2Grid, or points come back displaced.
  const double m = (N - m_Grid.false_n) / k0 + MeridianArc(el, m_Grid.lat0);
  const double phi = FootPointLatitude(el, m);
  const double s = std::sin(phi);
  const double t = std::tan(phi), t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double q = 1 - el.e2 * s * s;
  const double nu = el.a / std::sqrt(q);
  const double rho = el.a * (1 - el.e2) / (q * std::sqrt(q));
  const double psi = nu / rho, psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi2 * psi2;
  const double x = x0 / (k0 * nu), x3 = x * x * x, x5 = x3 * x * x, x7 = x5 * x * x;
  const double f = t / (k0 * rho);

  lat = phi - f * (x0 * x / 2) + f * (x0 * x3 / 24) * (-4 * psi2 + 9 * psi * (1 - t2) + 12 * t2) -
        f * (x0 * x5 / 720) *
            (8 * psi4 * (11 - 24 * t2) - 12 * psi3 * (21 - 71 * t2) + 15 * psi2 * (15 - 98 * t2 + 15 * t4) +
             180 * psi * (5 * t2 - 3 * t4) + 360 * t4) +
        f * (x0 * x7 / 40320) * (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6);
  lon = m_Grid.lon0 + (x - x3 / 6 * (psi + 2 * t2) +
                       x5 / 120 * (-4 * psi3 * (1 - 6 * t2) + psi2 * (9 - 68 * t2) + 72 * psi * t2 + 24 * t4) -
                       x7 / 5040 * (61 + 662 * t2 + 1320 * t4 + 720 * t6)) /
                          std::cos(phi);
}

ProjPt PGTaskMgr::ToGrid(double latDeg, double lonDeg) const {
  double N, E;
  LatLon2Grid(latDeg * DEG_TO_RAD, lonDeg * DEG_TO_RAD, N, E);
  // Easting becomes m_X and northing m_Y, the reverse of the conversion functions' N, E order.
  return {E, N};
}

void PGTaskMgr::SetOrigin(double latDeg, double lonDeg) {
  // Points projected earlier belong to the old origin, so this has to come before the ToGrid calls
  // whose results are kept.
  m_Grid = _GRD{};
  m_Grid.lat0 = latDeg * DEG_TO_RAD;
  m_Grid.lon0 = lonDeg * DEG_TO_RAD;
}

// ---------------------------------------------------------------------------
// The points.

bool PGTaskPt::UpdateTaskPoint(TASK_POINT&) const { return false; }

double OptimizedDistance::operator()(int, double theta) const {
  const ProjPt q = m_cur + ProjPt(std::cos(theta), std::sin(theta)) * m_radius;
  return Distance(m_prev, q) + Distance(q, m_next);
}

// Solves |A + tD| = r for the straight leg from prev to next, relative to the centre. False means
// the leg has no usable crossing and the caller must search the rim.
bool PGCicrcleTaskPt::CrossPoint(const ProjPt& prev, const ProjPt& next, ProjPt& optimized) const {
  const ProjPt A = prev - m_Center;
  const ProjPt B = next == prev ? ProjPt(0, 0) : next - m_Center;
  const double r = m_Radius;
  if (A.Length() <= r && B.Length() <= r) return false;
  const ProjPt D = B - A;
  const double a = Dot(D, D);
  if (a == 0) return false;
  const double b = 2 * Dot(A, D);
  const double c = Dot(A, A) - r * r;
  const double disc = b * b - 4 * a * c;
  if (disc < 0) return false;
  double t;
  if (disc == 0) {
    t = -b / (2 * a);
  } else {
    const double root = std::sqrt(disc);
    const double t1 = (-b - root) / (2 * a), t2 = (-b + root) / (2 * a);
    // t1 is the way in, t2 the way out. With radius 1000, prev 3000 m west and next 3000 m east of
    // the centre, t1 = 1/3 is the west rim and t2 = 2/3 the east rim, taken for an exit zone. From
    // inside, only t2 can lie ahead.
    t = (A.Length() <= r || m_bExit) ? t2 : t1;
  }
  if (!(t > 0 && t < 1)) return false;
  optimized = m_Center + A + D * t;
  return true;
}

void PGCicrcleTaskPt::OptimizeCircle(const ProjPt& prev, const ProjPt& next) {
  // Without a radius m_Optimized stays as it was, so the cone has to set the centre itself.
  if (!(m_Radius > 0)) return;
  if (m_Optimized.IsNull()) m_Optimized = m_Center;
  const ProjPt P = next.IsNull() ? m_Center : next;
  ProjPt cross;
  // A point on the straight leg adds no distance, so no other rim point can beat it.
  if (CrossPoint(prev, P, cross)) {
    m_Optimized = cross;
    return;
  }
  const OptimizedDistance length(prev, m_Center, P, m_Radius);
  const auto f = [&length](double theta) { return length(1, theta); };
  // The angle spanning 1 cm of rim, which keeps the precision on the ground equal for all sizes:
  // 0.01 / 400 = 0.000025 rad at 400 m.
  const double rhoend = 0.01 / m_Radius;
  const TrustRegionResult first = MinimiseTrustRegion1D(f, 0, kPi, rhoend, 5000);
  double theta = first.x;
  if (m_bExit) {
    // The length round the rim can have two minima, and one search may settle in the poorer. An
    // exit zone is searched again from the opposite side and the shorter way wins.
    const TrustRegionResult second = MinimiseTrustRegion1D(f, first.x + kPi, kPi, rhoend, 5000);
    if (second.f < first.f) theta = second.x;
  }
  m_Optimized = m_Center + ProjPt(std::cos(theta), std::sin(theta)) * m_Radius;
}

void PGCicrcleTaskPt::Optimize(const ProjPt& prev, const ProjPt& next, double) { OptimizeCircle(prev, next); }

void PGEssCicrcleTaskPt::Optimize(const ProjPt& prev, const ProjPt&, double) {
  // The shortest way to the end of the speed section, whatever follows.
  OptimizeCircle(prev, ProjPt::null);
}

double PGConeTaskPt::ConeRadius(double Alt, double AltBase, double Slope, double RadiusBase) {
  // Slope is metres of radius per metre of height. With 500 m at a base of 1000 m and slope 2,
  // arriving at 1300 m gives 1100 m; at 700 m the -100 becomes 0.
  return std::max(0.0, RadiusBase + (Alt - AltBase) * Slope);
}

void PGConeTaskPt::Optimize(const ProjPt& prev, const ProjPt&, double Alt) {
  // Alt is the height expected on arrival, so the circle can change with each pass. The next point
  // is ignored; just the way to the cone is shortened.
  const double radius = ConeRadius(Alt, m_AltBase, m_Slope, m_RadiusBase);
  if (radius > 0) {
    m_Radius = radius;
    OptimizeCircle(prev, ProjPt::null);
  } else {
    m_Radius = 0;
    m_Optimized = m_Center;
  }
}

bool PGConeTaskPt::UpdateTaskPoint(TASK_POINT& TskPt) const {
  // Reports true on a changed radius, which makes the manager set the sector's circle anew.
  if (TskPt.AATCircleRadius == m_Radius) return false;
  TskPt.AATCircleRadius = m_Radius;
  return true;
}

PGLineTaskPt::PGLineTaskPt(const ProjPt& center, const ProjPt& direction, double half_length)
    : PGTaskPt(center), m_DirVector(direction) {
  // The direction turned a quarter to the left: for due north (0, 1) and 1000, m_LineBegin lies
  // 1000 m west, m_LineEnd 1000 m east. The direction must have length 1, or 0, which puts both
  // ends on the centre.
  const ProjPt across = ProjPt(-direction.m_Y, direction.m_X) * half_length;
  m_LineBegin = center + across;
  m_LineEnd = center - across;
  m_AB = m_LineEnd - m_LineBegin;
  m_dAB = m_AB.Length();
}

void PGLineTaskPt::Optimize(const ProjPt& prev, const ProjPt& next, double) {
  // A line without length, or a leg returning to where it came from, keeps its present position.
  if (!(m_dAB > 0) || next == prev) return;
  if (prev == m_LineBegin || next == m_LineBegin) {
    m_Optimized = m_LineBegin;
    return;
  }
  if (prev == m_LineEnd || next == m_LineEnd) {
    m_Optimized = m_LineEnd;
    return;
  }
  if (next.IsNull()) {
    OptimizeGoal(prev);
  } else {
    OptimizeRegular(prev, next);
  }
}

void PGLineTaskPt::OptimizeGoal(const ProjPt& prev) {
  // Along the line, how far the foot of the perpendicular from prev lies.
  const double along = Dot(prev - m_LineBegin, m_AB) / m_dAB;
  // The foot is held between the ends: on a 2000 m line, 2300 m along gives m_LineEnd.
  if (along <= 0) {
    m_Optimized = m_LineBegin;
  } else if (along > m_dAB) {
    m_Optimized = m_LineEnd;
  } else {
    m_Optimized = m_LineBegin + m_AB * (along / m_dAB);
  }
}

void PGLineTaskPt::OptimizeRegular(const ProjPt& prev, const ProjPt& next) {
  const ProjPt u = m_AB * (1 / m_dAB);
  const double alongPrev = Dot(prev - m_LineBegin, u), acrossPrev = Cross(u, prev - m_LineBegin);
  const double alongNext = Dot(next - m_LineBegin, u);
  double acrossNext = Cross(u, next - m_LineBegin);
  // Both on one side: the route crosses the line as it would to next's
  // mirror image.
  if (acrossPrev * acrossNext > 0) acrossNext = -acrossNext;
  // Interpolates to where the distance across is 0. With prev 0 along and 300 across, next 400
  // along and 100 across, mirroring gives -100, the denominator is 400 and t = 400 * 300 / 400 =
  // 300.
  const double denominator = acrossPrev - acrossNext;
  // Both on the line: prev is already where the route meets it.
  const double t = denominator == 0 ? alongPrev
                                    : alongPrev + (alongNext - alongPrev) * acrossPrev / denominator;
  // The way only gets longer with distance from the best spot, so if that is off the line, the
  // nearer end is best.
  if (t < 0) {
    m_Optimized = m_LineBegin;
  } else if (t > m_dAB) {
    m_Optimized = m_LineEnd;
  } else {
    m_Optimized = m_LineBegin + u * t;
  }
}

void PGSectorTaskPt::Optimize(const ProjPt&, const ProjPt&, double) { m_Optimized = m_Center; }

// ---------------------------------------------------------------------------
// The manager.

const PGTaskPt* PGTaskMgr::Point(int i) const {
  return i >= 0 && i < static_cast<int>(m_Task.size()) ? m_Task[i].get() : nullptr;
}

void PGTaskMgr::Initialize() {
  // Old points hold coordinates of the old grid. With an empty task the list stays empty and
  // Optimize returns at once.
  m_Task.clear();
  int count = 0;
  while (count < MAXTASKPOINTS && ValidTaskPoint(count)) ++count;
  if (count == 0) return;

  double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
  for (int k = 0; k < count; ++k) {
    const WAYPOINT& wp = WayPointList[Task[k].Index];
    minLat = std::min(minLat, wp.Latitude);
    maxLat = std::max(maxLat, wp.Latitude);
    minLon = std::min(minLon, wp.Longitude);
    maxLon = std::max(maxLon, wp.Longitude);
  }
  SetOrigin((minLat + maxLat) / 2, (minLon + maxLon) / 2);

  std::vector<ProjPt> centres(count);
  for (int k = 0; k < count; ++k) {
    const WAYPOINT& wp = WayPointList[Task[k].Index];
    centres[k] = ToGrid(wp.Latitude, wp.Longitude);
  }

  for (int k = 0; k < count; ++k) {
    const TASK_POINT& point = Task[k];
    const bool start = k == 0, finish = k + 1 == count;
    const double radius = start ? StartRadius : (finish ? FinishRadius : point.AATCircleRadius);
    // An exit zone is preferably crossed at its far side; the start is one unless PGStartOut is
    // set.
    const bool exit = start ? !PGStartOut : point.OutCircle;
    int code;
    GetTaskSectorParameter(k, &code, nullptr);
    switch (code) {
      case TSK_CIRCLE: m_Task.push_back(std::make_unique<PGCicrcleTaskPt>(centres[k], radius, exit)); break;
      case TSK_ESS_CIRCLE: m_Task.push_back(std::make_unique<PGEssCicrcleTaskPt>(centres[k], radius, exit)); break;
      case TSK_CONE: {
        auto cone = std::make_unique<PGConeTaskPt>(centres[k], point.PGConeSlope, point.PGConeBase,
                                                   point.PGConeBaseRadius);
        // Until the first optimisation the cone keeps the radius it has.
        cone->m_Radius = point.AATCircleRadius;
        m_Task.push_back(std::move(cone));
        break;
      }
      case TSK_LINE: {
        // Across the way to the next point elsewhere, else across the way
        // from the last point elsewhere.
        ProjPt direction(0, 0);
        // Points sharing this waypoint or its position give no direction and are passed over. If
        // no other exists, direction stays 0 and the line has no length.
        for (int j = k + 1; j < count && direction.Length() == 0; ++j) {
          const ProjPt v = centres[j] - centres[k];
          if (Task[j].Index != point.Index && v.Length() > 0) direction = v * (1 / v.Length());
        }
        // Subtracted the other way round, so the vector still points along the route and the
        // line's ends keep their sides.
        for (int j = k - 1; j >= 0 && direction.Length() == 0; --j) {
          const ProjPt v = centres[k] - centres[j];
          if (Task[j].Index != point.Index && v.Length() > 0) direction = v * (1 / v.Length());
        }
        m_Task.push_back(std::make_unique<PGLineTaskPt>(centres[k], direction, radius));
        break;
      }
      default:
        // Sectors, and kinds without an optimisation: the centre, so that
        // the list keeps one entry per task point.
        m_Task.push_back(std::make_unique<PGSectorTaskPt>(centres[k]));
        break;
    }
  }
}

void PGTaskMgr::getOptimized(int i, double& lat, double& lon) const {
  const PGTaskPt* point = Point(i);
  if (!point) return;
  const ProjPt& p = point->m_Optimized.IsNull() ? point->m_Center : point->m_Optimized;
  double latRad, lonRad;
  Grid2LatLon(p.m_Y, p.m_X, latRad, lonRad);
  lat = latRad * RAD_TO_DEG;
  lon = lonRad * RAD_TO_DEG;
}

void PGTaskMgr::Optimize(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  const int active = ActiveTaskPoint;
  const int count = static_cast<int>(m_Task.size());
  if (active < 0 || active >= count) return;
  ProjPt prev = ToGrid(Basic->Latitude, Basic->Longitude);
  double prevLat = Basic->Latitude, prevLon = Basic->Longitude;
  double altitude = Basic->Altitude;
  for (int a = active; a < count; ++a) {
    PGTaskPt& point = *m_Task[a];
    double lat = 0, lon = 0;
    // Distance and terrain come from the target of the previous pass, since the new one depends on
    // the altitude worked out here.
    getOptimized(a, lat, lon);
    double distance = 0, bearing = 0;
    DistanceBearing(prevLat, prevLon, lat, lon, &distance, &bearing);
    const double ground = AltitudeFromTerrain(lat, lon);
    // The height left on arrival is carried from leg to leg for the cones: 1500 m less 400 and
    // then 300 gives 1100, then 800. It is not let below the terrain at the target; a height
    // already at or under that passes on unchanged.
    if (altitude > ground) {
      altitude -= GlidePolar::MacCreadyAltitude(MACCREADY, distance, bearing, Calculated->WindSpeed,
                                                Calculated->WindBearing, nullptr, nullptr, true, nullptr, kNoLimit,
                                                1.0);
      altitude = std::max(altitude, ground);
    }
    ProjPt next = ProjPt::null;
    if (a + 1 < count) {
      const PGTaskPt& following = *m_Task[a + 1];
      // This is still the position of the last pass, so repeated passes can tighten the route step
      // by step.
      next = following.m_Optimized.IsNull() ? following.m_Center : following.m_Optimized;
    }
    point.Optimize(prev, next, altitude);
    prev = point.m_Optimized.IsNull() ? point.m_Center : point.m_Optimized;
    getOptimized(a, prevLat, prevLon);
  }
}

void PGTaskMgr::UpdateTaskPoint(int i, TASK_POINT& TskPt) {
  const PGTaskPt* point = Point(i);
  if (!point) return;
  getOptimized(i, TskPt.AATTargetLat, TskPt.AATTargetLon);
  UpdateTargetAltitude(TskPt);
  // The radius may follow a cone's height, but the circle stays centred on the waypoint, not the
  // target.
  if (point->UpdateTaskPoint(TskPt) && TskPt.Index >= 0 && TskPt.Index < static_cast<int>(WayPointList.size())) {
    const WAYPOINT& wp = WayPointList[TskPt.Index];
    gTaskSectorRenderer.SetCircle(i, wp.Latitude, wp.Longitude, TskPt.AATCircleRadius);
  }
}

// ---------------------------------------------------------------------------

void ClearOptimizedTargetPos() {
  // Puts the targets back on their waypoints, unlocks them and rebuilds the grid points, so no
  // earlier optimum survives. Without route optimisation nothing changes.
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!DoOptimizeRoute()) return;
  if (static_cast<int>(WayPointList.size()) > RESWP_OPTIMIZED) {
    WAYPOINT& optimized = WayPointList[RESWP_OPTIMIZED];
    CopyTruncateString(optimized.Name, "OPTIMIZED");
    optimized.Latitude = RESWP_INVALIDNUMBER;
    optimized.Longitude = RESWP_INVALIDNUMBER;
    optimized.Altitude = RESWP_INVALIDNUMBER;
  }
  for (int k = 0; k < MAXTASKPOINTS && ValidTaskPoint(k); ++k) {
    const WAYPOINT& wp = WayPointList[Task[k].Index];
    Task[k].AATTargetLat = wp.Latitude;
    Task[k].AATTargetLon = wp.Longitude;
    Task[k].AATTargetAltitude = wp.Altitude;
    Task[k].AATTargetLocked = false;
  }
  gPGTask.Initialize();
}

void CalculateOptimizedTargetPos(NMEA_INFO* Basic, DERIVED_INFO* Calculated) {
  CScopeLock guard(LockTaskData, UnlockTaskData);
  if (!DoOptimizeRoute()) return;
  // Comparing counts detects a task that grew or shrank. A change that keeps the number needs its
  // own call of Initialize, such as ClearOptimizedTargetPos makes.
  int count = 0;
  while (count < MAXTASKPOINTS && ValidTaskPoint(count)) ++count;
  // The optimiser came on (or the task grew) since the last refresh.
  if (static_cast<int>(gPGTask.Count()) != count) gPGTask.Initialize();

  gPGTask.Optimize(Basic, Calculated);
  // Runs after the whole pass, once the positions are settled. Points before the active one are
  // written too, with the position they last had.
  for (int i = 0; i < count; ++i) gPGTask.UpdateTaskPoint(i, Task[i]);

  const int active = ActiveTaskPoint;
  if (static_cast<int>(WayPointList.size()) > RESWP_OPTIMIZED && ValidTaskPoint(active)) {
    WAYPOINT& optimized = WayPointList[RESWP_OPTIMIZED];
    const TASK_POINT& point = Task[active];
    optimized.Latitude = point.AATTargetLat;
    optimized.Longitude = point.AATTargetLon;
    optimized.Altitude = point.AATTargetAltitude;
    // A point named Hill becomes !Hill; the name is cut to the room left behind the mark.
    char name[sizeof optimized.Name];
    name[0] = '!';
    CopyTruncateString(name + 1, sizeof name - 1, WayPointList[point.Index].Name);
    CopyTruncateStringUTF8(optimized.Name, sizeof optimized.Name, name, 29);
  }
}
