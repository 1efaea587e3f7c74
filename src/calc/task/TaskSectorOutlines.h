// The sector outlines of the task points and of the alternative starts, in
// geographic terms, as the task refresh sets them for the map to draw. The
// map's renderers are above the flight computer: until they exist these
// records stand in for gTaskSectorRenderer and gStartSectorRenderer, and the
// map is to draw from them. Guarded by LockTaskData.
#pragma once

#include <cstddef>
#include <vector>

struct SectorOutline {
  enum class Shape { None, Circle, Line, Sector, Dae, StartSector };
  Shape shape = Shape::None;
  double Latitude = 0;   // centre
  double Longitude = 0;
  double Radius = 0;       // m: circle and sector radius, half length of a line
  double StartRadial = 0;  // degrees: a line's radial; a sector's first edge
  double EndRadial = 0;    // degrees: a sector's last edge (clockwise)
};

class TaskRendererMgr {
public:
  // Each replaces the outline at idx, growing the list as needed.
  void SetCircle(unsigned idx, double lat, double lon, double radius);
  // A line through the centre from radial - 90 to radial + 90, each half long.
  void SetLine(unsigned idx, double lat, double lon, double half_length, double radial);
  void SetSector(unsigned idx, double lat, double lon, double radius, double start, double end);
  // The keyhole: a 10 km sector between the radials joined to a 500 m circle.
  void SetDae(unsigned idx, double lat, double lon, double start, double end);
  // The two edges of a sector, from the start radial through the centre to
  // the end radial.
  void SetStartSector(unsigned idx, double lat, double lon, double radius, double start, double end);

  // The outline at idx, null when none was set.
  const SectorOutline* GetRenderer(unsigned idx) const;
  std::size_t size() const { return outlines_.size(); }
  void Clear() { outlines_.clear(); }

private:
  SectorOutline& At(unsigned idx);
  std::vector<SectorOutline> outlines_;
};

extern TaskRendererMgr gTaskSectorRenderer;
extern TaskRendererMgr gStartSectorRenderer;
