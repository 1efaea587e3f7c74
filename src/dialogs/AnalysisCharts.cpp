// The analysis dialog's nine charts (Statistics::Render...), drawn on the
// main thread from a copy of flightstats. The flight records are copied under
// LockFlightData first; the task charts read the task under LockTaskData,
// which the dialog holds around them.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "calc/FlightStatistics.h"
#include "calc/GlidePolar.h"
#include "calc/Sounding.h"
#include "calc/WindAnalyser.h"
#include "calc/contest/ContestMgr.h"
#include "calc/task/Task.h"
#include "core/DerivedInfo.h"
#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Locks.h"
#include "core/NMEAInfo.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "dialogs/dlgAnalysis.h"
#include "draw/ChartPrimitives.h"
#include "draw/FAISector.h"
#include "draw/Pens.h"
#include "lib/math/Geodesy.h"
#include "lib/math/SineTable.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/surface/ZVSurface.h"

namespace {

// The scale is fixed point with 1024 as one: at 1536, a length of 4 becomes 6. The shift rounds
// down, so on a scale below 1024 a length of 1 becomes 0.
int Scaled(int n) { return (n * ScreenScale::screen_scale_int) >> 10; }

// The flight records a chart reads, copied under their lock.
struct Records {
  NMEA_INFO basic;
  DERIVED_INFO calculated;
};

// The records are allocated before the lock is taken, so the calculation is held up only for the
// two copies. Both are copied under the same lock and so belong to the same moment; the caller
// then draws without holding it.
std::unique_ptr<Records> CopyRecords() {
  auto r = std::make_unique<Records>();
  ScopeLock lock(CritSec_FlightData);
  r->basic = GPS_INFO;
  r->calculated = CALCULATED_INFO;
  return r;
}

// The chart's rectangle with its top lowered by the bottom margin, for the
// horizontal grids that are to lie level with their data.
PixelRect Lowered(const PixelRect& rc) {
  PixelRect r = rc;
  r.top += Statistics::BOTTOM_MARGIN;
  return r;
}

// Written black on white with the chart's other texts (grey 69 dithers to
// noise over the grid and the barograph's sky).
void AxisCaptions(ZVSurface& surface, const PixelRect& rc, const char* x, const char* y) {
  Statistics::DrawXLabel(surface, rc, x);
  Statistics::DrawYLabel(surface, rc, y);
}

// Vertical lines at the times the task points were reached, since t0.
void LegStartLines(ZVSurface& surface, const PixelRect& rc, const Statistics& stats, double t0) {
  // The lock is taken here because the barograph and speed charts are drawn from statistics and
  // need the task only for these lines.
  ScopeLock lock(CritSec_TaskData);
  for (int i = 1; i < STATISTICS_LEGS && i < MAXTASKPOINTS; ++i) {
    // A negative start time marks a leg without a line. Point 0 is left out by the loop, which
    // starts at 1.
    if (!ValidTaskPoint(i) || stats.LegStartTime[i] < 0) continue;
    // Seconds become hours on the time axis: a leg started at 41400 with t0 at 36000 is drawn at
    // 1.5. A leg started before t0 gives a negative x and is dropped.
    const double x = (stats.LegStartTime[i] - t0) / 3600;
    if (x >= 0) Statistics::DrawLine(surface, rc, x, Statistics::y_min, x, Statistics::y_max, 1);
  }
}

// The flat projection of the map-like charts, in degrees around a centre.
struct Flat {
  double lat_c = 0, lon_c = 0;
  // A degree of longitude shrinks with the cosine of the latitude, so east-west and north-south
  // distances get the same measure: at 60 degrees north, 2 degrees of longitude count as 1.
  double X(double lat, double lon) const { return (lon - lon_c) * fastcosine(lat); }
  double Y(double lat) const { return lat - lat_c; }
  RasterPoint Screen(const PixelRect& rc, double lat, double lon) const {
    return {Statistics::ScaleX(rc, X(lat, lon)), Statistics::ScaleY(rc, Y(lat))};
  }
};

// The chart's axes for the FAI areas, in the same flat projection.
FAI_Sector::ChartScale ChartAxes() {
  return {[](const PixelRect& rc, double x) { return Statistics::ScaleX(rc, x); },
          [](const PixelRect& rc, double y) { return Statistics::ScaleY(rc, y); }};
}

// The centre of the raw positions scaled so far.
Flat CentreOfScale() {
  // Reads the limits that ScaleRaw has left in the shared scale, so it must run after the raw pass
  // and before the next ResetScale. Longitudes from 7 to 9 give a centre of 8.
  Flat f;
  f.lat_c = (Statistics::y_max + Statistics::y_min) / 2;
  f.lon_c = (Statistics::x_max + Statistics::x_min) / 2;
  return f;
}

// First of two scaling passes: plain degrees, used only to find the centre. Nothing may be drawn
// on this scale, as Flat::Screen works with offsets from the centre.
void ScaleRaw(const PixelRect& rc, double lat, double lon) {
  Statistics::ScaleXFromValue(rc, lon);
  Statistics::ScaleYFromValue(rc, lat);
}

// Second pass, in offsets from the centre. The factor pushes each point outwards to leave a
// border: with 1.5, a point 0.4 degrees north of the centre stretches the axis to 0.6.
void ScaleFlat(const PixelRect& rc, const Flat& f, double lat, double lon, double factor) {
  Statistics::ScaleXFromValue(rc, f.X(lat, lon) * factor);
  Statistics::ScaleYFromValue(rc, f.Y(lat) * factor);
}

// The ends are converted with the scale as it stands now, so all scaling, ScaleMakeSquare
// included, has to be finished before the first call.
void StyleLineFlat(ZVSurface& surface, const PixelRect& rc, const Flat& f, double lat1, double lon1, double lat2,
                   double lon2, int style) {
  Statistics::StyleLine(surface, f.Screen(rc, lat1, lon1), f.Screen(rc, lat2, lon2), style, rc);
}

// Centres the text on p. The size is measured in the font selected at the time of the call, so the
// caller selects its font first.
void TextAt(ZVSurface& surface, const PixelRect& rc, const RasterPoint& p, const char* text, ChartTextKind kind) {
  PixelSize size;
  surface.GetTextSize(text, &size);
  QueueChartText(surface, rc, text, p.x - size.cx / 2, p.y - size.cy / 2, kind);
}

// The grid lines lie one degree apart, counted from the centre of the projection and not from
// whole degrees of latitude or longitude. The map-like charts call this last, so the grid crosses
// their areas and lines.
void GridsAndGlider(ZVSurface& surface, const PixelRect& rc, const Flat& f, const Records& r, const char* mark) {
  Statistics::DrawXGrid(surface, rc, 1.0, 0, 8, 1.0, false);
  Statistics::DrawYGrid(surface, rc, 1.0, 0, 8, 1.0, false);
  TextAt(surface, rc, f.Screen(rc, r.basic.Latitude, r.basic.Longitude), mark, ChartTextKind::Fixed);
}

}  // namespace

// The scale is shared by the drawing calls, so it is complete before the first line is drawn. From
// there the order is back to front: background, leg lines, terrain, grid, then the altitude trace
// and its trends.
void Statistics::RenderBarograph(ZVSurface& surface, const PixelRect& rc) const {
  const ChartTextPass texts(surface);
  ResetScale();
  if (Altitude.sum_n < 2) {
    DrawNoData(surface, rc);
    return;
  }
  const auto r = CopyRecords();
  ScaleXFromData(rc, Altitude);
  ScaleYFromData(rc, Altitude);
  // Zero is always on the height axis, so the trace shows height above the datum and not just its
  // own variation.
  ScaleYFromValue(rc, 0);
  // The time axis spans the flight, at least a quarter of an hour: a fixed
  // hour and more left a short flight's trace as a sliver at the left.
  const double span = std::max(Altitude.x_max - Altitude.x_min, 0.25);
  ScaleXFromValue(rc, Altitude.x_min + span);
  ScaleXFromValue(rc, Altitude.x_min);

  // White behind the trace: any shade of sky dithers on e-paper to a
  // field of dots that hides the trace and the terrain.
  surface.FillRect(&rc, &ZV_WHITE_BRUSH);
  // CopyRecords has already released the flight data lock, so the task lock taken inside is not
  // nested in it. Counting from take-off matches the hours of the trace.
  LegStartLines(surface, rc, *this, r->calculated.TakeOffTime);

  const ZVColor terrain = ZVColor::Grey(158);
  surface.SelectObject(ZVPen(Pen::SOLID, unsigned(Scaled(1)), terrain));
  surface.SelectObject(ZVBrush(terrain));
  DrawFilledLineGraph(surface, rc, Altitude_Terrain, terrain);

  // Half hours, or tenths of an hour on a flight of under an hour.
  const double tic = span < 1 ? 0.1 : 0.5;
  DrawXGrid(surface, rc, tic, Altitude.x_min, 8, tic, true);
  // The step is chosen in the pilot's unit and divided by ALTITUDEMODIFY to get the spacing in
  // data units: 1000 feet, at about 3.28 feet per metre, puts the lines about 305 m apart, while
  // the labels still count in thousands.
  const double step = Units::GetUserAltitudeUnit() == unMeter ? 500 : 1000;
  DrawYGrid(surface, Lowered(rc), step / ALTITUDEMODIFY, 0, 8, step, true);

  DrawLineGraph(surface, rc, Altitude, 7);
  DrawTrend(surface, rc, Altitude_Base, 0);
  DrawTrend(surface, rc, Altitude_Ceiling, 0);

  char text[40];
  snprintf(text, sizeof text, " h/%s ", Units::GetAltitudeName());
  AxisCaptions(surface, rc, " t/h ", text);
}

void Statistics::RenderClimb(ZVSurface& surface, const PixelRect& rc) const {
  const ChartTextPass texts(surface);
  ResetScale();
  if (ThermalAverage.sum_n < 1) {
    DrawNoData(surface, rc);
    return;
  }
  surface.SelectObject(ZVXPanelUnitFont);
  // The count is limited to the size of the sample store, so the axis does not run on past the
  // climbs that can be held.
  const int n = std::min(ThermalAverage.sum_n, MAX_LEAST_SQUARES);
  ScaleYFromData(rc, ThermalAverage);
  // Keeps the MacCready line inside the chart even when every climb was weaker: a setting of 2
  // takes the axis to at least 3.
  ScaleYFromValue(rc, MACCREADY + 1);
  ScaleYFromValue(rc, 0);
  // Running from -1 to n gives the axis a width even for a single climb, which then spans -1 to 1.
  ScaleXFromValue(rc, -1);
  ScaleXFromValue(rc, n);

  const double step = Units::GetUserAltitudeUnit() == unMeter ? 0.5 : 1;
  DrawYGrid(surface, Lowered(rc), step / LIFTMODIFY, 0, 8, step, true);
  DrawBarChart(surface, rc, ThermalAverage);
  DrawLine(surface, rc, 0, MACCREADY, n, MACCREADY, 1);
  surface.SetTextColor(ZVColor::Grey(0));
  // The label sits one climb before the right end, at 4 for five climbs. For a single climb that
  // would be 0, so 0.5 is the least.
  DrawLabel(surface, rc, "MC", std::max(n - 1.0, 0.5), MACCREADY);
  DrawTrendN(surface, rc, ThermalAverage, 0);

  char text[40];
  snprintf(text, sizeof text, " v/%s ", Units::GetVerticalSpeedName());
  AxisCaptions(surface, rc, "n", text);
}

void Statistics::RenderSpeed(ZVSurface& surface, const PixelRect& rc) const {
  const ChartTextPass texts(surface);
  ResetScale();
  bool active = false;
  {
    // The lock is held only for this test. LegStartLines takes it again for itself further down.
    ScopeLock lock(CritSec_TaskData);
    active = ValidTaskPoint(ActiveTaskPoint);
  }
  if (Task_Speed.sum_n < 2 || !active) {
    DrawNoData(surface, rc);
    return;
  }
  const auto r = CopyRecords();
  ScaleXFromData(rc, Task_Speed);
  ScaleYFromData(rc, Task_Speed);
  ScaleYFromValue(rc, 0);
  // The time axis covers at least one hour from the first sample, so the trace of a task just
  // begun does not fill the full width.
  ScaleXFromValue(rc, Task_Speed.x_min + 1);
  ScaleXFromValue(rc, Task_Speed.x_min);

  // Hours count from the task start here, not from take-off as in the barograph, so a leg time
  // before the start gets no line.
  LegStartLines(surface, rc, *this, r->calculated.TaskStartTime);
  DrawXGrid(surface, rc, 0.5, Task_Speed.x_min, 8, 0.5, true);
  const double step = Units::GetUserHorizontalSpeedUnit() == unStatuteMilesPerHour ? 5 : 10;
  DrawYGrid(surface, rc, step / TASKSPEEDMODIFY, 0, 8, step, true);
  DrawLineGraph(surface, rc, Task_Speed, 7);
  DrawTrend(surface, rc, Task_Speed, 0);

  // The axis holds task speeds, so their unit names it.
  char text[40];
  snprintf(text, sizeof text, " v/%s ", Units::GetTaskSpeedName());
  AxisCaptions(surface, rc, " t/h ", text);
}

void Statistics::RenderWind(ZVSurface& surface, const PixelRect& rc) const {
  const ChartTextPass texts(surface);
  ResetScale();
  // Ceilings that differ by 10 or less give no height band worth sampling, which includes a record
  // where all ceilings are equal.
  if (Altitude_Ceiling.y_max - Altitude_Ceiling.y_min <= 10) {
    DrawNoData(surface, rc);
    return;
  }
  // The band runs from the lowest base to the highest ceiling. Dividing by LEVELS - 1 puts the
  // last sample exactly on the top: from 500 to 1400 the ten levels are 100 apart.
  const double h0 = Altitude_Base.y_min, span = Altitude_Ceiling.y_max - Altitude_Base.y_min;
  constexpr int LEVELS = 10;
  // The store is the calculation thread's: read under the flight data lock.
  Vector winds[LEVELS];
  LeastSquares speeds;
  double time = 0;
  {
    // The time and all ten winds are read under one lock, so the curve shows a single state of the
    // store. The fitting and drawing follow after its release.
    ScopeLock lock(CritSec_FlightData);
    time = GPS_INFO.Time;
    for (int k = 0; k < LEVELS; ++k) {
      bool found = false;
      if (windanalyser != nullptr) winds[k] = windanalyser->windstore.getWind(time, h0 + span * k / (LEVELS - 1), &found);
    }
  }
  double vmax = 0;
  for (int k = 0; k < LEVELS; ++k) {
    const double speed = std::hypot(winds[k].x, winds[k].y);
    // Speed goes in as x and height as y, so the curve climbs the chart with speed along the
    // bottom.
    speeds.least_squares_update(speed, h0 + span * k / (LEVELS - 1), 1);
    vmax = std::max(vmax, speed);
  }
  ScaleXFromData(rc, speeds);
  ScaleXFromValue(rc, 0);
  // The speed axis reaches at least 10, so a light wind is not stretched over the whole width.
  ScaleXFromValue(rc, 10);
  ScaleYFromData(rc, speeds);

  DrawXGrid(surface, rc, 5 / SPEEDMODIFY, 0, 8, 5, true);
  DrawYGrid(surface, rc, 1000 / ALTITUDEMODIFY, 0, 8, 1000, true);
  DrawLineGraph(surface, rc, speeds, 7);

  // The arrows are divided by vmax. Without any wind it would be zero; with 1 the lengths stay
  // zero and such arrows are skipped.
  if (vmax <= 0) vmax = 1;
  // One arrow for about every 25 pixels of height: 400 pixels give n = 16 and arrows at l = 1 to
  // 15, so none falls on the bottom or top edge. A chart less than 50 pixels high gets none.
  const int n = rc.GetHeight() / 25;
  for (int l = 1; l < n; ++l) {
    Vector w{};
    {
      // Taken afresh for each arrow so that no drawing happens under the lock. The wind is asked
      // for at the time saved above, and w starts as zero, so without an analyser there is no
      // arrow.
      ScopeLock lock(CritSec_FlightData);
      bool found = false;
      if (windanalyser != nullptr) w = windanalyser->windstore.getWind(time, h0 + span * l / n, &found);
    }
    // The strongest of the ten sampled levels has length 1. These heights lie between those
    // levels, so an arrow can come out a little longer than that.
    const double x = w.x / vmax, y = w.y / vmax;
    const double length = std::hypot(x, y);
    if (length <= 0) continue;
    // The arrows stand in the middle of the plot, which begins right of the left margin: from 0 to
    // 600 with a margin of 40 the middle is 320. Height l / n is measured up from the bottom
    // margin.
    const RasterPoint origin{(rc.right + rc.left - LEFT_MARGIN) / 2 + LEFT_MARGIN,
                             rc.top + int((rc.GetHeight() - BOTTOM_MARGIN) * (1 - double(l) / n))};
    // The arrow is built lying along x and then turned. Screen y grows downwards, so a wind of (1,
    // 0) gives 90 degrees and an arrow pointing down, and (0, 1) gives 180 degrees and one
    // pointing left.
    const double angle = std::atan2(x, -y);
    const double c = std::cos(angle), s = std::sin(angle);
    auto at = [&](double px, double py) {
      return RasterPoint{origin.x + int(px * c - py * s), origin.y + int(px * s + py * c)};
    };
    // Full strength is 25 pixels, half strength 12.5. The two barbs go back 5 and out 3 pixels
    // whatever the length.
    const double len = 25 * length;
    StyleLine(surface, origin, at(len, 0), 7, rc);
    StyleLine(surface, at(len, 0), at(len - 5, -3), 7, rc);
    StyleLine(surface, at(len, 0), at(len - 5, 3), 7, rc);
  }

  char x[40], y[40];
  snprintf(x, sizeof x, " v/%s ", Units::GetHorizontalSpeedName());
  snprintf(y, sizeof y, " h/%s ", Units::GetAltitudeName());
  AxisCaptions(surface, rc, x, y);
}

void Statistics::RenderGlidePolar(ZVSurface& surface, const PixelRect& rc) const {
  const ChartTextPass texts(surface);
  ResetScale();
  const auto r = CopyRecords();
  // The speed range follows the polar: a minimum sink speed of 22 and a SAFTEYSPEED of 50 give an
  // axis from 13 to 55.
  const double vmin = std::round(GlidePolar::Vminsink() * 0.6);
  double vmax = std::round(SAFTEYSPEED * 1.1);
  ScaleYFromValue(rc, 0);
  ScaleYFromValue(rc, GlidePolar::SinkRate(vmax));
  ScaleXFromValue(rc, vmin);
  ScaleXFromValue(rc, vmax);

  const double xstep = (vmax - vmin) * SPEEDMODIFY >= 150 ? 20 : 10;
  DrawXGrid(surface, rc, xstep / SPEEDMODIFY, 0, 8, xstep, true);
  // Sink rates are negative and fall towards vmax, so this difference is positive. From -0.8 to
  // -4.8 m/s it is 4 in metres per second, which picks a step of 0.5, and about 7.8 in knots,
  // which picks 1.
  const double sinkSpan = (GlidePolar::SinkRate(vmin) - GlidePolar::SinkRate(vmax)) * LIFTMODIFY;
  const double ystep = sinkSpan > 20 ? 5 : sinkSpan > 5 ? 1 : 0.5;
  DrawYGrid_cor(surface, rc, ystep / LIFTMODIFY, 0, 8, ystep, true);

  // Applied after the axis is scaled, so it only ends the curve and the straight lines early and
  // leaves the axis as it is.
  vmax = std::min(vmax, 199.0);
  bool havePrevious = false;
  double vPrevious = 0, wPrevious = 0;
  for (int v = int(vmin); v < int(vmax); ++v) {
    DrawLine(surface, rc, v, GlidePolar::SinkRate(v), v + 1, GlidePolar::SinkRate(v + 1), 5);
    // The speed is also the index into the climb rate arrays. A speed outside them still has its
    // piece of the polar, drawn just above, but no measured value.
    if (v < 0 || v >= AVERAGECLIMBRATESIZE) continue;
    const long count = r->calculated.AverageClimbRateN[v];
    if (count > 0) {
      // The record holds a sum and a count for each speed: a sum of -6 over 4 samples is plotted
      // as -1.5. Speeds without samples are skipped and the line runs straight on to the next one
      // that has some.
      const double w = r->calculated.AverageClimbRate[v] / double(count);
      if (havePrevious) DrawLine(surface, rc, vPrevious, wPrevious, v, w, 6);
      havePrevious = true;
      vPrevious = v;
      wPrevious = w;
    }
  }

  // The line starts at the MacCready value on the axis and passes through the polar at vmc. With a
  // setting of 1 and a sink of -1 at 30, it falls by 2 per 30 and reaches about -2.3 at 50. The
  // floor of 1 avoids a division by zero while vmc is still 0.
  const double vmc = r->calculated.VMacCready;
  DrawLine(surface, rc, 0, MACCREADY, vmax,
           MACCREADY + (GlidePolar::SinkRate(vmc) - MACCREADY) / std::max(vmc, 1.0) * vmax, 1);

  if (DoOptimizeRoute()) {
    double slope = 0;
    {
      // Takes the slope of the first cone in the task and stops at the first invalid point. The
      // lock covers only the search; zero afterwards means that no cone, or one without a slope,
      // was found.
      ScopeLock lock(CritSec_TaskData);
      for (int i = 0; i < MAXTASKPOINTS && ValidTaskPoint(i); ++i) {
        int type = 0;
        GetTaskSectorParameter(i, &type, nullptr);
        if (type == TSK_CONE) {
          slope = Task[i].PGConeSlope;
          break;
        }
      }
    }
    if (slope > 0) {
      const double speed = GlidePolar::FindSpeedForSlope(slope), e = GlidePolar::EquMC(speed);
      // The cone as a glide line: it loses one unit of height speed for every slope units of
      // speed. From e = 1 with a slope of 5 it reaches -9 at a speed of 50.
      DrawLine(surface, rc, 0, e, vmax, e - vmax / slope, 0);
      surface.SelectObject(ZVXInfoSmallFont);
      char labels[3][60], values[3][60];
      snprintf(labels[0], sizeof labels[0], "%s", MsgToken(2175));
      snprintf(labels[1], sizeof labels[1], "  %s", MsgToken(2187));
      snprintf(labels[2], sizeof labels[2], "  %s", MsgToken(2188));
      snprintf(values[0], sizeof values[0], " : %.1f", slope);
      snprintf(values[1], sizeof values[1], " : %.0f %s", speed * SPEEDMODIFY, Units::GetHorizontalSpeedName());
      snprintf(values[2], sizeof values[2], " : %.1f %s", e * LIFTMODIFY, Units::GetVerticalSpeedName());
      // The labels and values form two columns, each as wide as its widest text, with one row
      // height for all. They have to be measured in the font selected above.
      int wl = 0, wv = 0, h = 0;
      for (int i = 0; i < 3; ++i) {
        PixelSize a, b;
        surface.GetTextSize(labels[i], &a);
        surface.GetTextSize(values[i], &b);
        wl = std::max(wl, a.cx);
        wv = std::max(wv, b.cx);
        h = std::max({h, a.cy, b.cy});
      }
      const int right = rc.right - Scaled(4);
      const PixelRect box{right - wl - wv, rc.top, right, rc.top + 3 * h};
      // The box lies over the grid and curves already drawn, so they are wiped out beneath it
      // before the texts are written.
      surface.FillRect(&box, &ZV_WHITE_BRUSH);
      ReserveChartArea(box);
      surface.SetTextColor(ZVColor::Grey(0));
      surface.SetBackgroundTransparent();
      for (int i = 0; i < 3; ++i) {
        surface.DrawText(box.left, box.top + i * h, labels[i]);
        surface.DrawText(box.left + wl, box.top + i * h, values[i]);
      }
    }
  }

  char x[40], y[40];
  snprintf(x, sizeof x, " v/%s ", Units::GetHorizontalSpeedName());
  snprintf(y, sizeof y, " w/%s ", Units::GetVerticalSpeedName());
  AxisCaptions(surface, rc, x, y);

  surface.SelectObject(ZVXInfoNormalFont);
  char text[120];
  const int left = rc.left + Scaled(30);
  // Without a wing area there is no wing loading line. The two lines below keep their places,
  // since each has its own distance from the bottom.
  if (GlidePolar::WingArea > 0.1) {
    snprintf(text, sizeof text, "%s %.1f kg/m2", MsgToken(821), GlidePolar::WingLoading);
    QueueChartText(surface, rc, text, left, rc.bottom - Scaled(90), ChartTextKind::Fixed);
  }
  snprintf(text, sizeof text, "%s: %3.1f  @ %3.0f %s", MsgToken(140), GlidePolar::bestld,
           GlidePolar::Vbestld() * SPEEDMODIFY, Units::GetHorizontalSpeedName());
  QueueChartText(surface, rc, text, left, rc.bottom - Scaled(70), ChartTextKind::Fixed);
  snprintf(text, sizeof text, "%s: %3.2f %s @ %3.0f %s", MsgToken(437), GlidePolar::minsink * LIFTMODIFY,
           Units::GetVerticalSpeedName(), GlidePolar::Vminsink() * SPEEDMODIFY, Units::GetHorizontalSpeedName());
  QueueChartText(surface, rc, text, left, rc.bottom - Scaled(50), ChartTextKind::Fixed);
}

void Statistics::RenderTemperature(ZVSurface& surface, const PixelRect& rc) const {
  const ChartTextPass texts(surface);
  ResetScale();
  // The starting values are the wrong way round on purpose of the test below: no measured level
  // leaves highest below lowest, and a single one makes them equal. Both cases have no line to
  // draw.
  int lowest = CUSONDE_NUMLEVELS, highest = -1;
  double tmin = CuSonde::maxGroundTemperature, tmax = CuSonde::maxGroundTemperature;
  for (int i = 0; i < CUSONDE_NUMLEVELS - 1; ++i) {
    const CuSondeLevel& l = CuSonde::cslevels[i];
    if (l.nmeasurements == 0) continue;
    lowest = std::min(lowest, i);
    highest = std::max(highest, i);
    tmin = std::min({tmin, l.dewpoint, l.airTemp, l.tempDry});
    tmax = std::max({tmax, l.dewpoint, l.airTemp, l.tempDry});
  }
  if (highest <= lowest) {
    DrawNoData(surface, rc);
    return;
  }
  // The vertical axis counts levels, not heights, and the lines below use the level index as y in
  // the same way.
  ScaleYFromValue(rc, lowest);
  ScaleYFromValue(rc, highest);
  ScaleXFromValue(rc, tmin);
  ScaleXFromValue(rc, tmax);

  surface.SetTextColor(ZVColor::Grey(0));
  bool labelledDry = false, labelledAir = false, labelledDew = false;
  int pairs = 0;
  for (int l = 1; l < CUSONDE_NUMLEVELS; ++l) {
    const CuSondeLevel& a = CuSonde::cslevels[l - 1];
    const CuSondeLevel& b = CuSonde::cslevels[l];
    // A line needs measurements at both ends, so a level without any leaves a gap on either side
    // of it.
    if (a.nmeasurements == 0 || b.nmeasurements == 0) continue;
    DrawLine(surface, rc, a.tempDry, l - 1, b.tempDry, l, 1);
    DrawLine(surface, rc, a.airTemp, l - 1, b.airTemp, l, 7);
    DrawLine(surface, rc, a.dewpoint, l - 1, b.dewpoint, l, 0);
    // Labels start at the third drawn pair and only one is placed per pair, so they do not lie on
    // top of each other: DALR at the third, Air at the fourth, Dew at the fifth. With just three
    // pairs only DALR appears.
    if (++pairs < 3) continue;
    if (!labelledDry) {
      DrawLabel(surface, rc, "DALR", b.tempDry, l - 1);
      labelledDry = true;
    } else if (!labelledAir) {
      DrawLabel(surface, rc, "Air", b.airTemp, l - 1);
      labelledAir = true;
    } else if (!labelledDew) {
      DrawLabel(surface, rc, "Dew", b.dewpoint, l - 1);
      labelledDew = true;
    }
  }

  char x[40], y[40];
  snprintf(x, sizeof x, " T/%sC ", MsgToken(2179));
  snprintf(y, sizeof y, " h/%s ", Units::GetAltitudeName());
  AxisCaptions(surface, rc, x, y);
}

// Called with LockTaskData held.
void Statistics::RenderTask(ZVSurface& surface, const PixelRect& rc, bool olcmode) const {
  const ChartTextPass texts(surface);
  ResetScale();
  // A task needs its first two points to be drawn. In olcmode the chart goes on without them and
  // shows what there is.
  if (!olcmode && !(ValidTaskPoint(0) && ValidTaskPoint(1))) {
    DrawNoData(surface, rc);
    return;
  }
  const auto r = CopyRecords();
  CPointGPSArray trace;
  CContestMgr::Instance().Trace(trace);
  // Does not check the index, so it may be called only for a point that ValidTaskPoint has
  // accepted, with the task lock held.
  auto point = [](int i) -> const WAYPOINT& { return WayPointList[size_t(Task[i].Index)]; };

  for (int i = 0; i < MAXTASKPOINTS; ++i)
    if (ValidTaskPoint(i)) ScaleRaw(rc, point(i).Latitude, point(i).Longitude);
  for (const CPointGPS& p : trace) ScaleRaw(rc, p.Latitude(), p.Longitude());
  // Still unscaled means that neither task nor trace gave a position; the glider then becomes the
  // centre.
  if (unscaled_x) ScaleRaw(rc, r->basic.Latitude, r->basic.Longitude);
  const Flat f = CentreOfScale();
  surface.SelectObject(ZVXInfoNormalFont);

  // The raw limits must go before the second pass. Otherwise a longitude of 8 would stay on an
  // axis whose values now lie around 0.
  ResetScale();
  ScaleFlat(rc, f, r->basic.Latitude, r->basic.Longitude, 1.5);
  for (int i = 0; i < MAXTASKPOINTS; ++i)
    if (ValidTaskPoint(i)) ScaleFlat(rc, f, point(i).Latitude, point(i).Longitude, 1.5);
  for (const CPointGPS& p : trace) ScaleFlat(rc, f, p.Latitude(), p.Longitude(), 1.5);

  // Only the areas measured in this call are drawn: the last point has none.
  double areaRadius[MAXTASKPOINTS];
  bool measured[MAXTASKPOINTS] = {};
  if (AATEnabled) {
    for (int i = 0; i + 1 < MAXTASKPOINTS; ++i) {
      if (!ValidTaskPoint(i) || !ValidTaskPoint(i + 1)) continue;
      const double radius = Task[i].AATType == 1 ? Task[i].AATSectorRadius : Task[i].AATCircleRadius;
      // The four outermost points of the area go into the scale, so the whole of it fits. The
      // point due north also gives the radius in degrees of latitude, the unit of the vertical
      // axis: 10 km is about 0.09.
      for (int bearing = 0; bearing < 360; bearing += 90) {
        double lat = 0, lon = 0;
        FindLatitudeLongitude(point(i).Latitude, point(i).Longitude, bearing, radius, &lat, &lon);
        ScaleFlat(rc, f, lat, lon, 1);
        if (bearing == 0) areaRadius[i] = lat - point(i).Latitude;
      }
      measured[i] = true;
    }
  }
  // Gives both axes the same pixels per degree. It comes after the last scaling call and before
  // any drawing, as the circles below take their radius from yscale alone.
  ScaleMakeSquare(rc);

  if (AATEnabled) {
    surface.SelectObject(ZVBrush_Yellow);
    surface.SelectObject(ZV_WHITE_PEN);
    // Drawn from the last point to the first, so where areas overlap the earlier one lies on top.
    // Point 0 gets no area.
    for (int i = MAXTASKPOINTS - 1; i >= 1; --i) {
      if (!ValidTaskPoint(i) || !measured[i]) continue;
      const RasterPoint c = f.Screen(rc, point(i).Latitude, point(i).Longitude);
      const int radius = int(yscale * areaRadius[i]);
      if (Task[i].AATType == 1)
        surface.Segment(c.x, c.y, radius, rc, Task[i].AATStartRadial, Task[i].AATFinishRadial);
      else
        surface.DrawCircle(c.x, c.y, radius, rc, true);
    }
  } else {
    // Two areas per leg and two for the closing leg.
    static FAI_Sector sectors[100];
    // Counts the sector objects handed out in this call. They are static and outlive it, so each
    // call starts again at the first and overwrites what it holds; once all are in use, further
    // legs get only their line.
    size_t used = 0;
    auto legSectors = [&](int a, int b) {
      double distance = 0, bearing = 0;
      DistanceBearing(point(a).Latitude, point(a).Longitude, point(b).Latitude, point(b).Longitude, &distance,
                      &bearing);
      const double grid = FAIChartGridStep(distance, false);
      for (int side = 1; side >= 0 && used < std::size(sectors); --side) {
        FAI_Sector& s = sectors[used++];
        // A leg under 10 km has no area; the object still holds an earlier leg's.
        if (s.CalcSectorCache(point(a).Latitude, point(a).Longitude, point(b).Latitude, point(b).Longitude, grid,
                              side))
          s.AnalysisDrawFAISector(surface, rc, GeoPoint{f.lat_c, f.lon_c}, ZVColor::Grey(side == 1 ? 204 : 153),
                                  ChartAxes());
      }
      // The line follows its own areas so that they do not cover it. Areas of legs handled later
      // still can, which is why the leg lines are drawn once more after this block.
      StyleLineFlat(surface, rc, f, point(a).Latitude, point(a).Longitude, point(b).Latitude, point(b).Longitude, 6);
    };
    const bool fourPoints = ValidTaskPoint(4);
    for (int n = MAXTASKPOINTS - 1; n >= 1; --n) {
      if (!ValidTaskPoint(n - 1) || !ValidTaskPoint(n)) continue;
      // With a fifth point the first leg is treated as the way to the triangle: points 0 to 4 give
      // areas for 3-4, 2-3 and 1-2, and the closing leg from 3 to 1 is added below.
      if (n == 1 && fourPoints) continue;
      legSectors(n - 1, n);
    }
    if (ValidTaskPoint(1) && ValidTaskPoint(3)) legSectors(3, 1);
  }

  for (int b = MAXTASKPOINTS - 1; b >= 1; --b) {
    if (!ValidTaskPoint(b - 1) || !ValidTaskPoint(b)) continue;
    StyleLineFlat(surface, rc, f, point(b - 1).Latitude, point(b - 1).Longitude, point(b).Latitude,
                  point(b).Longitude, 0);
    char number[12];
    snprintf(number, sizeof number, "%0d", b);
    const RasterPoint p0 = f.Screen(rc, point(b - 1).Latitude, point(b - 1).Longitude);
    const RasterPoint p1 = f.Screen(rc, point(b).Latitude, point(b).Longitude);
    TextAt(surface, rc, {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, number, ChartTextKind::Near);
    // The glider's line to the active point is left out for area tasks, which show the line
    // through their targets instead.
    if (b == ActiveTaskPoint && !AATEnabled)
      StyleLineFlat(surface, rc, f, r->basic.Latitude, r->basic.Longitude, point(b).Latitude, point(b).Longitude, 1);
  }

  if (AATEnabled)
    for (int i = 1; i < MAXTASKPOINTS; ++i) {
      if (!ValidTaskPoint(i) || !ValidTaskPoint(i - 1)) continue;
      // The target line starts at the start point itself and from then on joins each target to the
      // one before it.
      const double lat0 = i == 1 ? point(0).Latitude : Task[i - 1].AATTargetLat;
      const double lon0 = i == 1 ? point(0).Longitude : Task[i - 1].AATTargetLon;
      StyleLineFlat(surface, rc, f, lat0, lon0, Task[i].AATTargetLat, Task[i].AATTargetLon, 1);
    }

  GridsAndGlider(surface, rc, f, *r, "+");
}

// Called with LockTaskData held.
void Statistics::RenderContest(ZVSurface& surface, const PixelRect& rc) const {
  const CContestMgr::TType type = contestType;
  // Handed over before a ChartTextPass is made here, since the optimizer chart makes its own.
  if (type == CContestMgr::TYPE_FAI_TRIANGLE || type == CContestMgr::TYPE_FAI_TRIANGLE4) {
    RenderFAIOptimizer(surface, rc);
    return;
  }
  const ChartTextPass texts(surface);
  ResetScale();
  const auto r = CopyRecords();
  const CContestMgr::CResult result = CContestMgr::Instance().Result(type);
  CPointGPSArray trace;
  CContestMgr::Instance().Trace(trace);

  for (const CPointGPS& p : trace) ScaleRaw(rc, p.Latitude(), p.Longitude());
  if (unscaled_x) ScaleRaw(rc, r->basic.Latitude, r->basic.Longitude);
  const Flat f = CentreOfScale();
  ResetScale();
  ScaleFlat(rc, f, r->basic.Latitude, r->basic.Longitude, 1);
  for (const CPointGPS& p : trace) ScaleFlat(rc, f, p.Latitude(), p.Longitude(), 1);
  ScaleMakeSquare(rc);
  surface.SelectObject(ZVXPanelUnitFont);

  for (size_t i = 1; i < trace.size(); ++i)
    StyleLineFlat(surface, rc, f, trace[i - 1].Latitude(), trace[i - 1].Longitude(), trace[i].Latitude(),
                  trace[i].Longitude(), 7);

  const CPointGPSArray& points = result._pointArray;
  // A result of another type or without points leaves just the trace, the grid and the glider.
  if (result._type == type && !points.empty()) {
    const bool faiOlc = type == CContestMgr::TYPE_OLC_FAI || type == CContestMgr::TYPE_OLC_FAI_PREDICTED;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      int style = 1;
      // In the FAI types points 1, 2 and 3 are the triangle. Legs 0 and 3 lead to it and away from
      // it and get their own style; the side from 3 back to 1 is no leg of the list and is drawn
      // after the loop.
      if (faiOlc && (i == 0 || i == 3)) style = 6;
      // A predicted result uses style 0 for what is not yet flown. The predicted FAI type has it
      // on every leg, the others only on the last one: with five points that is i = 3.
      if (result._predicted) {
        if (type == CContestMgr::TYPE_OLC_FAI_PREDICTED)
          style = 0;
        else if (i + 2 == points.size())
          style = 0;
      }
      StyleLineFlat(surface, rc, f, points[i].Latitude(), points[i].Longitude(), points[i + 1].Latitude(),
                    points[i + 1].Longitude(), style);
    }
    if (faiOlc && points.size() > 3)
      StyleLineFlat(surface, rc, f, points[1].Latitude(), points[1].Longitude(), points[3].Latitude(),
                    points[3].Longitude(), result._predicted ? 0 : 1);
  }
  GridsAndGlider(surface, rc, f, *r, "O");
}

// Called with LockTaskData held.
void Statistics::RenderFAIOptimizer(ZVSurface& surface, const PixelRect& rc) const {
  const ChartTextPass texts(surface);
  ResetScale();
  const auto r = CopyRecords();
  CContestMgr& mgr = CContestMgr::Instance();
  const CContestMgr::CResult result = mgr.Result(CContestMgr::TYPE_FAI_TRIANGLE);
  CPointGPSArray trace;
  mgr.Trace(trace);

  for (const CPointGPS& p : trace) ScaleRaw(rc, p.Latitude(), p.Longitude());
  if (unscaled_x) ScaleRaw(rc, r->basic.Latitude, r->basic.Longitude);
  const Flat f = CentreOfScale();
  ResetScale();
  // The border is wider than in the other charts, because the FAI areas reach well beyond the
  // flown trace.
  ScaleFlat(rc, f, r->basic.Latitude, r->basic.Longitude, 2.5);
  for (const CPointGPS& p : trace) ScaleFlat(rc, f, p.Latitude(), p.Longitude(), 2.5);
  ScaleMakeSquare(rc);
  surface.SelectObject(ZVXPanelUnitFont);

  const CPointGPSArray& points = result._pointArray;
  if (result._type == CContestMgr::TYPE_FAI_TRIANGLE && !points.empty()) {
    // At least 1, since the leg shares below are divided by it.
    const double D = std::max(double(result._distance), 1.0);
    const bool fai = mgr.FAI();
    static FAI_Sector sectors[10];
    size_t used = 0;
    bool longLeg = false;
    for (size_t l = 0; l + 1 < points.size(); ++l) {
      const CPointGPS& a = points[l];
      const CPointGPS& b = points[l + 1];
      double distance = 0, bearing = 0;
      DistanceBearing(a.Latitude(), a.Longitude(), b.Latitude(), b.Longitude(), &distance, &bearing);
      const bool last = l + 2 == points.size();
      // Areas are drawn only for legs of more than 5000 m and more than a twentieth of D: for 300
      // km a leg has to exceed 15 km. The limit on l keeps the index within the five fills, and
      // five legs with two sides each just use up the ten sectors.
      if (!last && !longLeg && l <= 4 && distance > 0.05 * D && distance > 5000) {
        static const int fills[5] = {204, 153, 128, 12, 12};
        const double grid = FAIChartGridStep(distance, true);
        for (int side = 1; side >= 0 && used < std::size(sectors); --side) {
          FAI_Sector& s = sectors[used++];
          if (s.CalcSectorCache(a.Latitude(), a.Longitude(), b.Latitude(), b.Longitude(), grid, side))
            s.AnalysisDrawFAISector(surface, rc, GeoPoint{f.lat_c, f.lon_c}, ZVColor::Grey(uint8_t(fills[l])),
                                    ChartAxes());
        }
      }
      // Set after the leg's own areas are drawn, so a leg of more than 45 percent of D still shows
      // its areas and only the legs after it go without.
      if (distance > 0.45 * D) longLeg = true;
    }
    for (size_t i = 1; i < trace.size(); ++i)
      StyleLineFlat(surface, rc, f, trace[i - 1].Latitude(), trace[i - 1].Longitude(), trace[i].Latitude(),
                    trace[i].Longitude(), 7);

    // The two legs below take their shares from this and the closing side gets the rest, so the
    // three add up to 100: with D at 100 km, legs of 30 and 35 km leave 35.0 percent.
    double remaining = 100;
    surface.SetBackgroundTransparent();
    for (size_t l = 1; l <= 2 && l + 1 < points.size(); ++l) {
      const CPointGPS& a = points[l];
      const CPointGPS& b = points[l + 1];
      StyleLineFlat(surface, rc, f, a.Latitude(), a.Longitude(), b.Latitude(), b.Longitude(), 0);
      if (fai && D > 5000) {
        double distance = 0, bearing = 0;
        DistanceBearing(a.Latitude(), a.Longitude(), b.Latitude(), b.Longitude(), &distance, &bearing);
        const double share = 100 * distance / D;
        remaining -= share;
        char text[20];
        snprintf(text, sizeof text, "%3.1f%%", share);
        const RasterPoint p0 = f.Screen(rc, a.Latitude(), a.Longitude()), p1 = f.Screen(rc, b.Latitude(), b.Longitude());
        TextAt(surface, rc, {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, text, ChartTextKind::Near);
      }
    }
    if (points.size() > 3 && fai) {
      if (AircraftCategory == 1) {
        const CPointGPS near = mgr.GetBestNearClosingPoint(), best = mgr.GetBestClosingPoint();
        StyleLineFlat(surface, rc, f, near.Latitude(), near.Longitude(), best.Latitude(), best.Longitude(), 3);
      }
      // Closes the triangle from point 3 back to point 1; the loop above has drawn only the sides
      // 1-2 and 2-3.
      StyleLineFlat(surface, rc, f, points[3].Latitude(), points[3].Longitude(), points[1].Latitude(),
                    points[1].Longitude(), 8);
      char text[20];
      snprintf(text, sizeof text, "%3.1f%%", remaining);
      const RasterPoint p0 = f.Screen(rc, points[3].Latitude(), points[3].Longitude());
      const RasterPoint p1 = f.Screen(rc, points[1].Latitude(), points[1].Longitude());
      // Black like the other shares: grey 54 dithers away over the sectors.
      TextAt(surface, rc, {(p0.x + p1.x) / 2, (p0.y + p1.y) / 2}, text, ChartTextKind::Near);
      const CPointGPS close = mgr.GetClosingPoint();
      // Shows the pilot the way from the present position to the closing point.
      StyleLineFlat(surface, rc, f, r->basic.Latitude, r->basic.Longitude, close.Latitude(), close.Longitude(), 1);
    }
  }
  // Outside the result block, so the grid and the glider appear even while there is no triangle;
  // the trace does not, as it is drawn only with one.
  GridsAndGlider(surface, rc, f, *r, "O");
}
