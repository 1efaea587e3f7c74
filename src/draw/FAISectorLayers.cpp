// The FAI sectors on the map: over the two longest legs of the contest
// optimiser's FAI triangle, and over one leg of a short task.
#include <algorithm>
#include <vector>

#include "calc/contest/ContestMgr.h"
#include "calc/task/Task.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "core/Settings.h"
#include "draw/FAISector.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "lib/math/Geodesy.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/screen/ScreenScale.h"

// Draws FAI regions on the map for legs from two sources, the contest solver's triangle points and
// the current task. Both paths copy what they need under the task lock, ask CalcSectorCache for
// one side of a leg at a time and draw the sector when it returns true. Static sector arrays keep
// the computed shapes between frames, so the slot a leg is given matters for reuse. The grid step
// functions choose a figure in the user's distance unit and return metres.
double FAISectorGridStep(double realScale) {
  double tic = realScale > 50 ? 100 : (realScale > 20 ? 50 : 25);
  if (DISTANCEMODIFY > 0) tic /= DISTANCEMODIFY;
  return tic;
}

// Chosen in the user's unit, handed to the sectors in metres (a step in the
// user's unit taken as metres drew a line and a label every 25 m).
double FAIChartGridStep(double legMetres, bool optimizer) {
  // The bounds are strict, so a leg of exactly 100 units falls in the third row. With a factor of
  // 0.001 a leg of 120000 m gives 120, row 1, and a step of 50 or 100 units, returned as 50000 or
  // 100000 m.
  const double l = legMetres * DISTANCEMODIFY;
  const int row = l > 500 ? 0 : l > 100 ? 1 : l > 50 ? 2 : l > 5 ? 3 : 4;
  static constexpr double task[5] = {250, 50, 25, 10, 1}, best[5] = {250, 100, 50, 20, 10};
  const double step = (optimizer ? best : task)[row];
  // A factor of zero would divide by zero; l is then 0 too, so row 4 is taken and its step is read
  // as kilometres.
  return DISTANCEMODIFY > 0 ? step / DISTANCEMODIFY : step * 1000;
}

void MapWindow::DrawFAIOptimizer(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                                 const RasterPoint&) {
  static FAI_Sector FAI_SectorCache[6];
  const ZVColor oldText = surface.SetTextColor(ZVColor::Grey(255));
  surface.SelectObject(hpStartFinishThin);
  surface.SelectObject(ZV_HOLLOW_BRUSH);

  // The solver writes the flag and the closing point under the task lock
  // and the result under its results lock inside it: one hold reads all
  // three as one state.
  CContestMgr& contest = CContestMgr::Instance();
  bool bFAI;
  CContestMgr::CResult result;
  CPointGPS close(0, 0, 0, 0);
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    bFAI = contest.FAI();
    result = contest.Result(CContestMgr::TYPE_FAI_TRIANGLE);
    close = contest.GetClosingPoint();
  }
  // Refers to the local copy of the result, so it stays good after the lock is released.
  const CPointGPSArray& points = result._pointArray;
  if ((result._type != CContestMgr::TYPE_FAI_TRIANGLE && result._type != CContestMgr::TYPE_FAI_TRIANGLE4) ||
      points.size() < 3) {
    surface.SetTextColor(oldText);
    return;
  }
  const double fFAIDistance = result._distance;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    struct legtype {
      int LegIdx;
      double LegDist;
    };
    std::vector<legtype> legs;
    // Adding 2 to i avoids the unsigned wrap that size() - 2 would risk. The last pair of points
    // is left out: five points give legs 0, 1 and 2.
    for (size_t i = 0; i + 2 < points.size() && legs.size() < 10; ++i) {
      double d = 0;
      DistanceBearing(points[i].Latitude(), points[i].Longitude(), points[i + 1].Latitude(),
                      points[i + 1].Longitude(), &d, nullptr);
      legs.push_back({int(i), d});
    }
    // A stable sort keeps legs of equal length in path order, so they do not trade cache slots
    // from frame to frame.
    std::stable_sort(legs.begin(), legs.end(), [](const legtype& a, const legtype& b) { return a.LegDist > b.LegDist; });
    const double fTic = FAISectorGridStep(zoom.RealScale());
    for (size_t m = 0; m < std::min<size_t>(legs.size(), 2); ++m) {
      const CPointGPS& p1 = points[size_t(legs[m].LegIdx)];
      const CPointGPS& p2 = points[size_t(legs[m].LegIdx) + 1];
      double d = 0;
      DistanceBearing(p1.Latitude(), p1.Longitude(), p2.Latitude(), p2.Longitude(), &d, nullptr);
      if (d <= 5000) continue;
      for (int side = 0; side < 2; ++side) {
        // The longest leg uses slots 0 and 1, the next one slots 2 and 3. A leg that changes rank
        // meets another leg's shapes and has to be computed again.
        FAI_Sector& sector = FAI_SectorCache[2 * m + size_t(side)];
        if (sector.CalcSectorCache(p1.Latitude(), p1.Longitude(), p2.Latitude(), p2.Longitude(), fTic, side))
          sector.DrawFAISector(surface, rc, projection, ZVColor::Grey(0));
      }
    }
  }

  if (AircraftCategory == 1 && bFAI) {
    surface.SelectObject(ZVPen(Pen::SOLID, unsigned(std::max(1, 2 * ScreenScale::screen_scale_int >> 10)),
                               ZVColor::Grey(34)));
    surface.SelectObject(ZV_HOLLOW_BRUSH);
    const RasterPoint c = projection.ToRasterPoint(close.Latitude(), close.Longitude());
    const double f = zoom.ResScaleOverDistanceModify();
    // The first radius is a fifth of the triangle's distance: 300000 gives 60000, times f for
    // pixels.
    surface.DrawCircle(c.x, c.y, int(fFAIDistance * 0.2 * f), rc, false);
    surface.DrawCircle(c.x, c.y, int(500 * f), rc, false);
  }
  surface.SetTextColor(oldText);
}

bool FAITaskSectorLeg(int n, int A, int& first, int& second) {
  switch (n) {
    case 2: first = 0, second = 1; return true;
    case 3:
      if (A == 2) first = 1, second = 2;
      else first = 0, second = 1;
      return true;
    case 4:
      // The order of the ends counts, because the sides are told apart by looking from the first
      // point to the second. Here the leg runs backwards, from point 2 to point 0.
      if (A == 1) first = 2, second = 0;
      else if (A == 0 || A == 3) first = 1, second = 2;
      else first = 0, second = 1;
      return true;
    case 5:
      if (A == 0 || A == 2 || A == 4) first = 3, second = 1;
      else if (A == 1) first = 2, second = 3;
      else if (A == 3) first = 1, second = 2;
      else first = 0, second = 1;
      return true;
    // first and second stay unset here, so a caller must test the result before using them.
    default: return false;
  }
}

void MapWindow::DrawTaskSectors(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection) {
  static FAI_Sector FAI_TaskSectorCache[2];
  // The leg's ends are copied with the count: the task may change as soon
  // as the lock is released.
  double lat1, lon1, lat2, lon2;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    // A valid point under edit takes precedence over the active one.
    const int A = ValidTaskPoint(PanTaskEdit) ? PanTaskEdit : ActiveTaskPoint;
    // Counting stops at the first invalid point. The legs FAITaskSectorLeg names lie below n, so
    // both indexes read next have passed ValidTaskPoint.
    int n = 0;
    while (n < MAXTASKPOINTS && ValidTaskPoint(n)) ++n;
    int first, second;
    if (!FAITaskSectorLeg(n, A, first, second)) return;
    const WAYPOINT& w1 = WayPointList[size_t(Task[first].Index)];
    const WAYPOINT& w2 = WayPointList[size_t(Task[second].Index)];
    lat1 = w1.Latitude;
    lon1 = w1.Longitude;
    lat2 = w2.Latitude;
    lon2 = w2.Longitude;
  }
  const double fTic = FAISectorGridStep(zoom.RealScale());
  for (int side = 0; side < 2; ++side) {
    FAI_Sector& sector = FAI_TaskSectorCache[side];
    if (sector.CalcSectorCache(lat1, lon1, lat2, lon2, fTic, side))
      sector.DrawFAISector(surface, rc, projection, taskcolor);
  }
}
