// The observation zones' outlines of the task points and of the alternative
// starts: built in geographic terms by the task refresh whenever the task
// changes, projected and drawn by the map every frame. The projection and the
// drawing are defined by the map (draw/TaskSectorRenderers.cpp); the outline
// keeps the parameters it was built from for the task's own checks. Guarded
// by LockTaskData.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "lib/PixelTypes.h"
#include "lib/shapelib/mapshape.h"
#include "navdb/airspace/Airspace.h"

class ScreenProjection;
class ZVSurface;

// How an outline was built: its shape, centre, radius and radials as given.
struct SectorOutline {
  enum class Shape { None, Circle, Line, Sector, Dae, StartSector };
  Shape shape = Shape::None;
  double Latitude = 0;   // centre
  double Longitude = 0;
  double Radius = 0;       // m: circle and sector radius, half length of a line
  double StartRadial = 0;  // degrees: a line's radial; a sector's first edge
  double EndRadial = 0;    // degrees: a sector's last edge (clockwise)
};

class TaskRenderer : public SectorOutline {
public:
  virtual ~TaskRenderer() = default;
  virtual bool IsPolygon() const = 0;

  // Projects the outline when its box meets screen_box (longitude x,
  // latitude y); points closer than 3 pixels (Manhattan) to the last kept
  // one are dropped, and the first is repeated to close the outline.
  void CalculateScreenPosition(const rectObj& screen_box, const ScreenProjection& projection);
  // The closed outline clipped to rect; with fill, a polygon in the current
  // pen and brush (nothing for an outline that is not one).
  void Draw(ZVSurface& surface, const PixelRect& rect, bool fill) const;

  const std::vector<GeoPoint>& GeoPoints() const { return _GeoPoints; }
  const std::vector<RasterPoint>& ScreenPoints() const { return _ScreenPoints; }
  bool Visible() const { return _Visible; }
  const rectObj& Bounds() const { return _bounds; }

protected:
  // Appends the point at bearing and distance from the centre.
  void AddPoint(double bearing, double distance);
  // The box of the points and the centre.
  void SetBounds();

  std::vector<GeoPoint> _GeoPoints;
  std::vector<RasterPoint> _ScreenPoints;
  bool _Visible = false;
  rectObj _bounds{0, 0, 0, 0};
};

// 360 points, one per degree from north.
class TaskRendererCircle : public TaskRenderer {
public:
  TaskRendererCircle(double lat, double lon, double radius);
  bool IsPolygon() const override { return true; }
};

// radial - 90 at distance, the centre, radial + 90 at distance.
class TaskRendererLine : public TaskRenderer {
public:
  TaskRendererLine(double lat, double lon, double distance, double radial);
  bool IsPolygon() const override { return true; }
};

// The keyhole: a 10 km sector between the radials and a 500 m circle.
class TaskRendererDae : public TaskRenderer {
public:
  TaskRendererDae(double lat, double lon, double start, double end);
  bool IsPolygon() const override { return true; }
};

// A sector clockwise from start to end; start = end leaves only the centre
// and the radial's end, which is no polygon.
class TaskRendererSector : public TaskRenderer {
public:
  TaskRendererSector(double lat, double lon, double radius, double start, double end);
  bool IsPolygon() const override { return _GeoPoints.size() >= 3; }
};

// The two edges of a sector: start radial, centre, end radial.
class TaskRendererStartSector : public TaskRenderer {
public:
  TaskRendererStartSector(double lat, double lon, double distance, double start, double end);
  bool IsPolygon() const override { return true; }
};

class TaskRendererMgr {
public:
  TaskRendererMgr() { _renderer_list.reserve(51); }
  virtual ~TaskRendererMgr() = default;

  // Each builds the outline and puts it at idx, growing the list with empty
  // entries as needed; a negative idx is refused.
  void SetCircle(int idx, double lat, double lon, double radius);
  void SetLine(int idx, double lat, double lon, double distance, double radial);
  void SetSector(int idx, double lat, double lon, double radius, double start, double end);
  void SetDae(int idx, double lat, double lon, double start, double end);
  void SetStartSector(int idx, double lat, double lon, double distance, double start, double end);

  // The outline at idx, null when none was set.
  const TaskRenderer* GetRenderer(int idx) const;
  TaskRenderer* GetRenderer(int idx);
  std::size_t size() const { return _renderer_list.size(); }
  void Clear() { _renderer_list.clear(); }

  // Projects every outline (draw/TaskSectorRenderers.cpp).
  void CalculateScreenPosition(const rectObj& screen_box, const ScreenProjection& projection);

private:
  void Put(int idx, std::unique_ptr<TaskRenderer> renderer);
  std::vector<std::unique_ptr<TaskRenderer>> _renderer_list;
};

extern TaskRendererMgr gTaskSectorRenderer;
extern TaskRendererMgr gStartSectorRenderer;
