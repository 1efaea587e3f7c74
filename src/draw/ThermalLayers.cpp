// The thermal band at the left edge of the map and the thermal markers: the
// estimated centre while circling, the drifted sources in cruise, and the
// history thermal chosen as secondary target.
#include <algorithm>
#include <cmath>
#include <vector>

#include "calc/ThermalHistory.h"
#include "calc/task/Task.h"
#include "core/Globals.h"
#include "core/Locks.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "platform/screen/ScreenScale.h"

namespace {

// Multiplies before shifting, so a scale factor of 1024 leaves n unchanged and fractions are
// dropped: with 1536, Scaled(4) is 6144 >> 10 = 6.
int Scaled(int n) { return n * ScreenScale::screen_scale_int >> 10; }

}  // namespace

// Every height here is counted from TerrainBase and turned into a fraction of bottom..top, so
// band, glider and start line share one scale. Each early return leaves ThermalBarDrawn false.
void MapWindow::DrawThermalBand(ZVSurface& surface, const PixelRect& rc) {
  ThermalBarDrawn = false;
  const DERIVED_INFO& d = DerivedDrawInfo;
  const double H = d.MaxThermalHeight;
  if (H <= 1) return;
  const double a = d.NavAltitude - d.TerrainBase;

  bool startLine = false;
  double s = 0;
  if (ActiveTaskPoint == 0 && ValidTaskPoint(0) && StartMaxHeight != 0 && d.TerrainValid) {
    // StartMaxHeight is held in thousandths. With StartHeightRef 0 the limit counts from the
    // ground, so TerrainAlt is added before TerrainBase is taken off, making s comparable with a
    // and H.
    s = StartMaxHeight / 1000.0;
    if (StartHeightRef == 0) s += d.TerrainAlt;
    s -= d.TerrainBase;
    startLine = true;
  }
  const int x0 = rc.left + (ZVVarioBar ? ZVVarioSize + 1 : 0);
  // Bottom is 0 unless the aircraft is below the base: H = 1500 and a = -100 give -100..1500, a
  // range of 1600.
  double top = std::max(H, a), bottom = std::min(a, 0.0);
  if (startLine) {
    top = std::max(top, s);
    bottom = std::min(bottom, s);
  }
  if (bottom > top) return;
  const double range = top - bottom;
  if (range <= 0) return;  // no height at all: nothing to scale

  struct Entry {
    double w, f;
  };
  std::vector<Entry> entries;
  double Wmax = std::max(MACCREADY, 0.5);
  for (int k = 0; k < NUMTHERMALBUCKETS; ++k) {
    // A bucket counts only with more than 5 samples, which also keeps the division below away from
    // zero.
    if (d.ThermalProfileN[k] <= 5) continue;
    const double w = d.ThermalProfileW[k] / d.ThermalProfileN[k];
    if (w <= 0) continue;
    entries.push_back({w, (k * H / NUMTHERMALBUCKETS - bottom) / range});
    // Caps the widest point at 1.5 times w20: with MACCREADY 1 and a best mean of 3, Wmax becomes
    // 2 and the width 20 * 3 / 2 = 30 before screen scaling.
    Wmax = std::max(Wmax, w / 1.5);
  }
  // One bucket encloses no area, but a start line is still worth drawing with the glider mark
  // alone.
  if (entries.size() < 2 && !startLine) return;

  const int hs = (rc.bottom - rc.top) / 2 - Scaled(30);
  // Fraction 1 lies at the top margin and 0 lies hs pixels lower, because screen y grows
  // downwards.
  auto y = [&](double f) { return rc.top + Scaled(4) + int(std::lround((1 - f) * hs)); };
  const double w20 = 20.0 * ScreenScale::screen_scale_int / 1024;

  if (entries.size() >= 2) {
    std::vector<RasterPoint> band;
    band.reserve(entries.size() + 3);
    // The outline leaves the left edge at the lowest bucket, climbs through the entries in height
    // order, returns to the edge at the highest and closes. Skipped buckets are bridged by a
    // straight side.
    band.push_back({x0, y(entries.front().f)});
    for (const Entry& e : entries) band.push_back({x0 + int(std::lround(w20 * e.w / Wmax)), y(e.f)});
    band.push_back({x0, y(entries.back().f)});
    band.push_back(band.front());
    surface.SelectObject(hpThermalBand);
    surface.SelectObject(ZVBrush_Emerald);
    surface.Polygon(band.data(), int(band.size()));
  }

  const int yg = y((a - bottom) / range);
  // The arrow tip marks MACCREADY on the band's width scale. The minimum keeps the line's end from
  // falling left of x0.
  const int X = x0 + std::max(Scaled(4), int(std::lround(w20 * MACCREADY / Wmax)));
  surface.SelectObject(hpThermalBandGlider);
  surface.DrawLine(x0, yg, X - Scaled(4), yg);
  const RasterPoint glider[] = {{X - Scaled(8), yg - Scaled(4)}, {X, yg}, {X - Scaled(8), yg + Scaled(4)},
                                {X - Scaled(8), yg - Scaled(4)}};
  surface.SelectObject(ZV_BLACK_BRUSH);
  surface.SelectObject(ZV_NULL_PEN);
  surface.Polygon(glider, 4);
  if (startLine) {
    const int ys = y((s - bottom) / range);
    surface.SelectObject(hpFinalGlideBelow);
    surface.DrawLine(x0, ys, X - Scaled(4), ys);
  }
  ThermalBarDrawn = true;
}

void MapWindow::DrawThermalEstimate(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection) {
  if (EnableThermalLocator == 0) return;
  const DERIVED_INFO& d = DerivedDrawInfo;
  if (mode.Is(Mode::MODE_CIRCLING)) {
    if (d.ThermalEstimate_R <= 0) return;
    const RasterPoint p = projection.ToRasterPoint(d.ThermalEstimate_Latitude, d.ThermalEstimate_Longitude);
    DrawBitmapIn(surface, p, hBmpThermalSource);
    const int r = int((AircraftCategory == 1 ? 50 : 100) * zoom.ResScaleOverDistanceModify());
    surface.SelectObject(ZV_HOLLOW_BRUSH);
    // The white ring goes first so that the black ones lie on top of it.
    surface.SelectObject(ZVPen_White_N3);
    surface.DrawCircle(p.x, p.y, r, rc, false);
    surface.SelectObject(ZVPen_Black_N1);
    surface.DrawCircle(p.x, p.y, r + Scaled(2), rc, false);
    surface.DrawCircle(p.x, p.y, r, rc, false);
  } else if (zoom.RealScale() <= 4) {
    // These positions are already in screen coordinates, so the projection is not applied here.
    for (const THERMAL_SOURCE_INFO& source : d.ThermalSources)
      if (source.Visible) DrawBitmapIn(surface, source.Screen, hBmpThermalSource);
  }
}

void MapWindow::DrawThermalEstimateMultitarget(ZVSurface& surface, const PixelRect& rc,
                                               const ScreenProjection& projection) {
  if (mode.Is(Mode::MODE_CIRCLING) || zoom.RealScale() > 1) return;
  // The calculation thread writes the history under the flight-data lock.
  double latitude, longitude;
  {
    // Index and coordinates are read under one lock, so they belong together; the copies let the
    // drawing run after its release.
    CScopeLock lock(LockFlightData, UnlockFlightData);
    const int idx = GetThermalMultitarget();
    if (idx < 0 || idx >= MAX_THERMAL_HISTORY) return;
    latitude = ThermalHistory[idx].Latitude;
    longitude = ThermalHistory[idx].Longitude;
  }
  const RasterPoint p = projection.ToRasterPoint(latitude, longitude);
  const int r = int((AircraftCategory == 1 ? 100 : 200) * zoom.ResScaleOverDistanceModify());
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  surface.SelectObject(ZVPen_White_N3);
  surface.DrawCircle(p.x, p.y, r, rc, false);
  surface.SelectObject(ZVPen_White_N2);
  surface.DrawCircle(p.x, p.y, r + Scaled(2), rc, false);
  surface.DrawCircle(p.x, p.y, r, rc, false);
}
