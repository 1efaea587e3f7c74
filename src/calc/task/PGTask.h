// The paraglider route optimiser: in a flat Transverse Mercator grid of the
// task area it moves each task point's target to where the shortest route
// touches its cylinder, cone, line or end-of-speed-section cylinder, a
// little better on every fix. Everything here is guarded by LockTaskData.
#pragma once

#include <memory>
#include <vector>

struct NMEA_INFO;
struct DERIVED_INFO;
struct TASK_POINT;

// A point of the grid, metres east and north of the task area's middle. The
// missing point (ProjPt::null) carries its own mark: a real point at the
// grid's origin is not missing.
struct ProjPt {
  double m_X = 0;
  double m_Y = 0;
  bool m_Null = false;

  static const ProjPt null;

  ProjPt() = default;
  ProjPt(double x, double y) : m_X(x), m_Y(y) {}

  bool IsNull() const { return m_Null; }
  bool operator==(const ProjPt& o) const { return m_Null == o.m_Null && m_X == o.m_X && m_Y == o.m_Y; }
  bool operator!=(const ProjPt& o) const { return !(*this == o); }
  ProjPt operator+(const ProjPt& o) const { return {m_X + o.m_X, m_Y + o.m_Y}; }
  ProjPt operator-(const ProjPt& o) const { return {m_X - o.m_X, m_Y - o.m_Y}; }
  ProjPt operator*(double f) const { return {m_X * f, m_Y * f}; }
  double Length() const;
};

double Distance(const ProjPt& a, const ProjPt& b);

class PGTaskPt {
public:
  explicit PGTaskPt(const ProjPt& center) : m_Center(center), m_Optimized(ProjPt::null) {}
  virtual ~PGTaskPt() = default;
  // Moves m_Optimized towards the shortest route from prev to next (next is
  // ProjPt::null for the last point) at the altitude Alt.
  virtual void Optimize(const ProjPt& prev, const ProjPt& next, double Alt) = 0;
  // Copies what the optimiser changed of the point's own data into the task
  // point; true when something changed.
  virtual bool UpdateTaskPoint(TASK_POINT& TskPt) const;

  ProjPt m_Center;
  ProjPt m_Optimized;  // ProjPt::null until set
};

class PGCicrcleTaskPt : public PGTaskPt {
public:
  PGCicrcleTaskPt(const ProjPt& center, double radius, bool exit)
      : PGTaskPt(center), m_Radius(radius), m_bExit(exit) {}
  void Optimize(const ProjPt& prev, const ProjPt& next, double Alt) override;

  double m_Radius;
  bool m_bExit;  // the cylinder is left rather than entered

protected:
  // Where the segment from prev to next crosses the circle, when it does
  // strictly between them; into optimized.
  bool CrossPoint(const ProjPt& prev, const ProjPt& next, ProjPt& optimized) const;
  void OptimizeCircle(const ProjPt& prev, const ProjPt& next);
};

class PGEssCicrcleTaskPt : public PGCicrcleTaskPt {
public:
  using PGCicrcleTaskPt::PGCicrcleTaskPt;
  void Optimize(const ProjPt& prev, const ProjPt& next, double Alt) override;
};

class PGConeTaskPt : public PGCicrcleTaskPt {
public:
  PGConeTaskPt(const ProjPt& center, double slope, double altBase, double radiusBase)
      : PGCicrcleTaskPt(center, 0, false), m_Slope(slope), m_AltBase(altBase), m_RadiusBase(radiusBase) {}
  void Optimize(const ProjPt& prev, const ProjPt& next, double Alt) override;
  bool UpdateTaskPoint(TASK_POINT& TskPt) const override;

  // The radius of a cone at altitude Alt: RadiusBase + (Alt - AltBase) x
  // Slope, never below 0.
  static double ConeRadius(double Alt, double AltBase, double Slope, double RadiusBase);

  double m_Slope;
  double m_AltBase;     // m above mean sea level
  double m_RadiusBase;  // m
};

class PGLineTaskPt : public PGTaskPt {
public:
  // The line through center across direction (a unit vector; zero leaves
  // the line degenerate), half_length each way.
  PGLineTaskPt(const ProjPt& center, const ProjPt& direction, double half_length);
  void Optimize(const ProjPt& prev, const ProjPt& next, double Alt) override;

  ProjPt m_LineBegin;
  ProjPt m_LineEnd;
  ProjPt m_DirVector;  // unit direction of travel
  ProjPt m_AB;         // end minus begin
  double m_dAB = 0;    // length of the line

private:
  void OptimizeGoal(const ProjPt& prev);
  void OptimizeRegular(const ProjPt& prev, const ProjPt& next);
};

class PGSectorTaskPt : public PGTaskPt {
public:
  using PGTaskPt::PGTaskPt;
  void Optimize(const ProjPt& prev, const ProjPt& next, double Alt) override;
};

class PGTaskMgr {
public:
  struct _GRD {
    double lon0 = 0, lat0 = 0;  // radians
    double k0 = 1;
    double false_e = 0, false_n = 0;  // m
  };

  virtual ~PGTaskMgr() = default;

  // Rebuilds the list from the task: one point per valid task point.
  void Initialize();
  // One step of the optimisation from the aircraft's position.
  void Optimize(NMEA_INFO* Basic, DERIVED_INFO* Calculated);
  // Task point i's target on its optimised point.
  void UpdateTaskPoint(int i, TASK_POINT& TskPt);
  // The optimised point (its centre until set) in degrees.
  void getOptimized(int i, double& lat, double& lon) const;
  size_t Count() const { return m_Task.size(); }
  const PGTaskPt* Point(int i) const;

  // The grid (radians in and out), Transverse Mercator by Redfearn's series
  // on WGS84 or on the 6371 km sphere as the earth model setting says.
  void LatLon2Grid(double lat, double lon, double& N, double& E) const;
  void Grid2LatLon(double N, double E, double& lat, double& lon) const;
  ProjPt ToGrid(double latDeg, double lonDeg) const;
  // The grid's origin (degrees), for tests and the reference tables.
  void SetOrigin(double latDeg, double lonDeg);

  _GRD m_Grid;
  std::vector<std::unique_ptr<PGTaskPt>> m_Task;
};

extern PGTaskMgr gPGTask;

// With the route optimiser active: reserved waypoint 4 emptied ("OPTIMIZED",
// 1.23), every task point's target on its waypoint, unlocked, and the list
// of the optimiser rebuilt. Takes LockTaskData.
void ClearOptimizedTargetPos();

// The length of the route prev -> Q -> next with Q on the circle at angle
// theta (from grid east, counter-clockwise).
class OptimizedDistance {
public:
  OptimizedDistance(const ProjPt& prev, const ProjPt& cur, const ProjPt& next, double radius)
      : m_prev(prev), m_cur(cur), m_next(next), m_radius(radius) {}
  double operator()(int n, double theta) const;

private:
  const ProjPt& m_prev;
  const ProjPt& m_cur;
  const ProjPt& m_next;
  double m_radius;
};
