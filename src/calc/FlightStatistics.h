// The flight's statistical series, global flightstats: filled by the per-fix
// pass (and the task engine), reset with the flight statistics, drawn by the
// analysis charts. Every fill and every copy holds CritSec_FlightStats, which
// ranks above the data locks (so a fill may happen under them) and has
// nothing taken inside it.
//
// The same class carries, as static members, the scale of the chart being
// drawn and the drawing primitives and renderers of the analysis charts:
// declared here, defined above (draw/ChartPrimitives.cpp,
// dialogs/AnalysisCharts.cpp). The charts draw a copy of flightstats taken
// under its lock, on the main thread.
#pragma once

#include "core/Locks.h"
#include "lib/PixelTypes.h"
#include "lib/math/LeastSquares.h"

class ZVSurface;
class ZVColor;

constexpr int STATISTICS_LEGS = 50;

class Statistics {
public:
  LeastSquares ThermalAverage;    // x: ordinal of the thermal, y: its climb, m/s
  LeastSquares Wind_x;            // not filled
  LeastSquares Wind_y;            // not filled
  LeastSquares Altitude;          // x: hours since take-off, y: navigation altitude
  LeastSquares Altitude_Base;     // x: hours since take-off, y: altitude at a climb start
  LeastSquares Altitude_Ceiling;  // x: hours since take-off, y: altitude at a cruise start
  LeastSquares Task_Speed;        // x: hours since the task start, y: task speed
  double LegStartTime[STATISTICS_LEGS];  // s; -1 while not reached
  LeastSquares Altitude_Terrain;  // x: hours since take-off, y: terrain height

  Statistics() { Reset(); }
  // Empties every series and unsets every leg start time; the caller holds
  // CritSec_FlightStats.
  void Reset();

  // The chart's scale: pixels per unit and the ranges, set from ResetScale
  // on. The data area starts 15 pixels right of rc.left and ends 19 pixels
  // above rc.bottom.
  static constexpr int LEFT_MARGIN = 15;
  static constexpr int BOTTOM_MARGIN = 19;
  static double xscale, yscale;
  static double x_min, x_max, y_min, y_max;
  static bool unscaled_x, unscaled_y;

  static void ResetScale();
  static void ScaleXFromData(const PixelRect& rc, const LeastSquares& ls);
  static void ScaleYFromData(const PixelRect& rc, const LeastSquares& ls);
  static void ScaleXFromValue(const PixelRect& rc, double value);
  static void ScaleYFromValue(const PixelRect& rc, double value);
  static void ScaleMakeSquare(const PixelRect& rc);
  static int ScaleX(const PixelRect& rc, double x);
  static int ScaleY(const PixelRect& rc, double y);

  // Line styles 0..9; other numbers draw nothing.
  static void StyleLine(ZVSurface& surface, const RasterPoint& l1, const RasterPoint& l2, int style,
                        const PixelRect& rc);
  static void DrawLine(ZVSurface& surface, const PixelRect& rc, double xmin, double ymin, double xmax,
                       double ymax, int style);
  static void DrawTrend(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls, int style);
  static void DrawTrendN(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls, int style);
  static void DrawBarChart(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls);
  static void DrawLineGraph(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls, int style);
  static void DrawFilledLineGraph(ZVSurface& surface, const PixelRect& rc, const LeastSquares& ls,
                                  const ZVColor& colour);
  static void DrawXGrid(ZVSurface& surface, const PixelRect& rc, double tic_step, double zero, int style,
                        double unit_step, bool draw_units);
  static void DrawYGrid(ZVSurface& surface, const PixelRect& rc, double tic_step, double zero, int style,
                        double unit_step, bool draw_units);
  static void DrawYGrid_cor(ZVSurface& surface, const PixelRect& rc, double tic_step, double zero,
                            int style, double unit_step, bool draw_units);
  static void DrawLabel(ZVSurface& surface, const PixelRect& rc, const char* text, double xv, double yv);
  static void DrawNoData(ZVSurface& surface, const PixelRect& rc);
  static void DrawXLabel(ZVSurface& surface, const PixelRect& rc, const char* text);
  static void DrawYLabel(ZVSurface& surface, const PixelRect& rc, const char* text);
  // text holds at least 20 characters.
  static void FormatTicText(char* text, double value, double step);

  // The analysis charts of this record (a copy of flightstats).
  void RenderBarograph(ZVSurface& surface, const PixelRect& rc) const;
  void RenderClimb(ZVSurface& surface, const PixelRect& rc) const;
  void RenderSpeed(ZVSurface& surface, const PixelRect& rc) const;
  void RenderWind(ZVSurface& surface, const PixelRect& rc) const;
  void RenderGlidePolar(ZVSurface& surface, const PixelRect& rc) const;
  void RenderTemperature(ZVSurface& surface, const PixelRect& rc) const;
  void RenderTask(ZVSurface& surface, const PixelRect& rc, bool olcmode) const;
  void RenderContest(ZVSurface& surface, const PixelRect& rc) const;
  void RenderFAIOptimizer(ZVSurface& surface, const PixelRect& rc) const;
};

extern Statistics flightstats;
extern Mutex CritSec_FlightStats;

// flightstats.Reset() under its lock.
void ResetFlightStatistics();
// A copy of flightstats taken under its lock.
void CopyFlightStatistics(Statistics& copy);
