/*
 * Turns a zone's centre, radius and radials into a list of geographic points. The constructors
 * first store the parameters, because AddPoint and SetBounds read the centre from them, then add
 * points in drawing order and finish with SetBounds. The manager's Set methods build an outline
 * and hand it to Put, which owns it in a slot by index. Two managers keep the task points and the
 * starts apart.
 */
#include "calc/task/TaskSectorOutlines.h"

#include <algorithm>
#include <cmath>

#include "lib/math/Angles.h"
#include "lib/math/Geodesy.h"

TaskRendererMgr gTaskSectorRenderer;
TaskRendererMgr gStartSectorRenderer;

namespace {

// The keyhole's fixed radii.
constexpr double kDaeSectorRadius = 10000;
constexpr double kDaeCircleRadius = 500;

}  // namespace

// Bearings above 360 do arrive here, from sectors that run through north.
void TaskRenderer::AddPoint(double bearing, double distance) {
  GeoPoint p{Latitude, Longitude};
  FindLatitudeLongitude(Latitude, Longitude, bearing, distance, &p.latitude, &p.longitude);
  _GeoPoints.push_back(p);
}

void TaskRenderer::SetBounds() {
  // Starting from the centre gives a valid box before the first point and keeps the centre inside
  // it.
  _bounds = rectObj{Longitude, Latitude, Longitude, Latitude};
  for (const GeoPoint& p : _GeoPoints) {
    _bounds.minx = std::min(_bounds.minx, p.longitude);
    _bounds.maxx = std::max(_bounds.maxx, p.longitude);
    _bounds.miny = std::min(_bounds.miny, p.latitude);
    _bounds.maxy = std::max(_bounds.maxy, p.latitude);
  }
}

TaskRendererCircle::TaskRendererCircle(double lat, double lon, double radius) {
  *static_cast<SectorOutline*>(this) = {Shape::Circle, lat, lon, radius, 0, 360};
  _GeoPoints.reserve(360);
  for (int d = 0; d < 360; ++d) AddPoint(d, radius);
  SetBounds();
}

TaskRendererLine::TaskRendererLine(double lat, double lon, double distance, double radial) {
  *static_cast<SectorOutline*>(this) = {Shape::Line, lat, lon, distance, radial, radial};
  const double r = AngleLimit360(radial);
  // A radial of 30 puts the ends at 300 and 120.
  AddPoint(AngleLimit360(r - 90), distance);
  _GeoPoints.push_back(GeoPoint{lat, lon});
  AddPoint(AngleLimit360(r + 90), distance);
  SetBounds();
}

// The radials come from task files and settings: held to [0, 360) (not a
// number gives 0) so the degree loops stay within two turns.
TaskRendererDae::TaskRendererDae(double lat, double lon, double start, double end) {
  *static_cast<SectorOutline*>(this) = {Shape::Dae, lat, lon, kDaeSectorRadius, start, end};
  const double s = AngleLimit360(start);
  double e = AngleLimit360(end);
  // Keeps the loops counting upwards through north: 350 to 20 becomes 350 to 380. Equal radials
  // give a full turn here, unlike in a plain sector.
  if (e <= s) e += 360;
  AddPoint(s, kDaeCircleRadius);
  AddPoint(s, kDaeSectorRadius);
  for (int d = int(std::ceil(s)); d <= int(std::floor(e)); ++d) AddPoint(d, kDaeSectorRadius);
  AddPoint(e, kDaeSectorRadius);
  AddPoint(e, kDaeCircleRadius);
  // Closes the keyhole round the small circle, from the end radial clockwise to just before the
  // start. With 315 to 45, e is 405: the outer arc runs from 315 to 405, this one from 406 to 674,
  // which is 314.
  for (int d = int(std::floor(e)) + 1; d <= int(std::ceil(s)) + 359; ++d) AddPoint(d, kDaeCircleRadius);
  SetBounds();
}

TaskRendererSector::TaskRendererSector(double lat, double lon, double radius, double start, double end) {
  *static_cast<SectorOutline*>(this) = {Shape::Sector, lat, lon, radius, start, end};
  const double s = AngleLimit360(start);
  double e = AngleLimit360(end);
  if (s != e) {
    if (e < s) e += 360;
    // The arc takes whole degrees; the exact end follows, then the centre, and the exact start
    // last, next to the first arc point when the outline closes.
    for (int d = int(std::ceil(s)); d <= int(std::floor(e)); ++d) AddPoint(d, radius);
    AddPoint(e, radius);
  }
  _GeoPoints.push_back(GeoPoint{lat, lon});
  AddPoint(s, radius);
  SetBounds();
}

TaskRendererStartSector::TaskRendererStartSector(double lat, double lon, double distance, double start,
                                                 double end) {
  *static_cast<SectorOutline*>(this) = {Shape::StartSector, lat, lon, distance, start, end};
  AddPoint(AngleLimit360(start), distance);
  _GeoPoints.push_back(GeoPoint{lat, lon});
  AddPoint(AngleLimit360(end), distance);
  SetBounds();
}

void TaskRendererMgr::Put(int idx, std::unique_ptr<TaskRenderer> renderer) {
  if (idx < 0) return;
  // New slots in between hold null, which GetRenderer passes on to its callers.
  if (size_t(idx) >= _renderer_list.size()) _renderer_list.resize(size_t(idx) + 1);
  // Destroys the outline that was in the slot, so pointers got from GetRenderer for it must no
  // longer be used.
  _renderer_list[size_t(idx)] = std::move(renderer);
}

void TaskRendererMgr::SetCircle(int idx, double lat, double lon, double radius) {
  // Tested before building, so no outline is computed for a refused index.
  if (idx >= 0) Put(idx, std::make_unique<TaskRendererCircle>(lat, lon, radius));
}

void TaskRendererMgr::SetLine(int idx, double lat, double lon, double distance, double radial) {
  if (idx >= 0) Put(idx, std::make_unique<TaskRendererLine>(lat, lon, distance, radial));
}

void TaskRendererMgr::SetSector(int idx, double lat, double lon, double radius, double start, double end) {
  if (idx >= 0) Put(idx, std::make_unique<TaskRendererSector>(lat, lon, radius, start, end));
}

void TaskRendererMgr::SetDae(int idx, double lat, double lon, double start, double end) {
  if (idx >= 0) Put(idx, std::make_unique<TaskRendererDae>(lat, lon, start, end));
}

void TaskRendererMgr::SetStartSector(int idx, double lat, double lon, double distance, double start,
                                     double end) {
  if (idx >= 0) Put(idx, std::make_unique<TaskRendererStartSector>(lat, lon, distance, start, end));
}

const TaskRenderer* TaskRendererMgr::GetRenderer(int idx) const {
  if (idx < 0 || size_t(idx) >= _renderer_list.size()) return nullptr;
  return _renderer_list[size_t(idx)].get();
}

TaskRenderer* TaskRendererMgr::GetRenderer(int idx) {
  if (idx < 0 || size_t(idx) >= _renderer_list.size()) return nullptr;
  return _renderer_list[size_t(idx)].get();
}
