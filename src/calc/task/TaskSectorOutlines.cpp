#include "calc/task/TaskSectorOutlines.h"

TaskRendererMgr gTaskSectorRenderer;
TaskRendererMgr gStartSectorRenderer;

SectorOutline& TaskRendererMgr::At(unsigned idx) {
  if (idx >= outlines_.size()) outlines_.resize(idx + 1);
  return outlines_[idx];
}

void TaskRendererMgr::SetCircle(unsigned idx, double lat, double lon, double radius) {
  At(idx) = {SectorOutline::Shape::Circle, lat, lon, radius, 0, 360};
}

void TaskRendererMgr::SetLine(unsigned idx, double lat, double lon, double half_length, double radial) {
  At(idx) = {SectorOutline::Shape::Line, lat, lon, half_length, radial, radial};
}

void TaskRendererMgr::SetSector(unsigned idx, double lat, double lon, double radius, double start, double end) {
  At(idx) = {SectorOutline::Shape::Sector, lat, lon, radius, start, end};
}

void TaskRendererMgr::SetDae(unsigned idx, double lat, double lon, double start, double end) {
  At(idx) = {SectorOutline::Shape::Dae, lat, lon, 10000, start, end};
}

void TaskRendererMgr::SetStartSector(unsigned idx, double lat, double lon, double radius, double start,
                                     double end) {
  At(idx) = {SectorOutline::Shape::StartSector, lat, lon, radius, start, end};
}

const SectorOutline* TaskRendererMgr::GetRenderer(unsigned idx) const {
  if (idx >= outlines_.size() || outlines_[idx].shape == SectorOutline::Shape::None) return nullptr;
  return &outlines_[idx];
}
