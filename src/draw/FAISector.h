// The region in which a third turn point makes one leg part of a valid FAI
// triangle, on one side of the leg: its outline (and a second, separate one
// for a short leg that can still join a large triangle) and labelled
// iso-distance grid lines, computed once per leg, side and grid step.
#pragma once

#include <functional>
#include <vector>

#include "lib/PixelTypes.h"
#include "navdb/airspace/Airspace.h"  // GeoPoint
#include "platform/surface/ZVColor.h"

class ScreenProjection;
class ZVSurface;

struct GPS_Gridline_t {
  GeoPoint GridLine[21] = {};
  char szLable[20] = "";
  double fValue = 0;  // the total distance the line marks, in the user's unit
};

class FAI_Sector {
public:
  std::vector<GeoPoint> m_FAIShape;
  std::vector<GeoPoint> m_FAIShape2;
  std::vector<GPS_Gridline_t> m_FAIGridLines;
  double m_lat1 = 0, m_lat2 = 0, m_lon1 = 0, m_lon2 = 0;
  double m_fGrid = 0;  // m
  int m_Side = 0;

  // True when the lists describe this leg (kept or recomputed); false for a
  // leg under 10 km, which leaves the object as it was. iOpposite > 0 puts
  // the region right of the leg seen from point 1 to point 2.
  bool CalcSectorCache(double lat1, double lon1, double lat2, double lon2, double fGrid, int iOpposite);
  // On the map, black whatever colour is given.
  void DrawFAISector(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                     const ZVColor& colour) const;
  // The chart's axes: x is the longitude offset times the cosine of the
  // centre's latitude, y the latitude offset, both in degrees.
  struct ChartScale {
    std::function<int(const PixelRect&, double)> x, y;
  };
  void AnalysisDrawFAISector(ZVSurface& surface, const PixelRect& rc, const GeoPoint& center,
                             const ZVColor& fillcolor, const ChartScale& scale) const;
  void FreeFAISectorMem();
};

// The grid step of the map's sectors, metres: 100, 50 or 25 in the user's
// distance unit by the real scale.
double FAISectorGridStep(double realScale);
// The grid step of the analysis charts' sectors, metres: by the leg's length
// in the user's distance unit, 250, 50, 25, 10 or 1 of that unit on the task
// chart, 250, 100, 50, 20 or 10 on the optimiser's.
double FAIChartGridStep(double legMetres, bool optimizer);
// The leg (first -> second) whose sectors a task of n points shows while
// point A is active or edited; false for no leg (n outside 2 to 5).
bool FAITaskSectorLeg(int n, int A, int& first, int& second);
