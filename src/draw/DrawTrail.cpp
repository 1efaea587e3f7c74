// The aircraft's trails on the map: the recent ring coloured by climb and,
// while circling, drifted with the wind; the thinned trail of the flight.
// The calculation thread writes the rings without a lock: a frame reads only
// the points behind the head it loaded (acquire) at the frame's start.
#include <algorithm>
#include <cstdlib>

#include "calc/SnailTrail.h"
#include "core/Globals.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "lib/math/Geodesy.h"

namespace {

// Static, so a frame allocates nothing.
RasterPoint trailPoints[TRAILSIZE];
RasterPoint longTrailPoints[LONGTRAILSIZE + 2];

bool Circling() { return MapWindow::mode.Is(MapWindow::Mode::MODE_CIRCLING); }

int SnailColour(int colour) { return std::clamp(colour, 0, MapWindow::NUMSNAILCOLORS - 1); }

}  // namespace

void MapWindow::ZVDrawTrail(ZVSurface& surface, const RasterPoint&, const PixelRect& rc,
                            const ScreenProjection& projection) {
  if (TrailActive == 0) return;
  int length = TrailActive == 2 ? 200 : 1000;
  if (Circling()) length /= 5;
  // The head slot is the one written next, and the one after it may be
  // written while the frame runs.
  length = std::min(length, TRAILSIZE - 2);
  const int head = iSnailNext;
  if (head < 0 || head >= TRAILSIZE) return;

  const bool colours = zoom.RealScale() < 2;
  const int newest = (head + TRAILSIZE - 1) % TRAILSIZE;
  int pen = colours ? SnailColour(SnailTrail[newest].Colour) : 15;
  surface.SelectObject(hSnailPens[pen]);

  double driftLat = 0, driftLon = 0;
  const bool drift = Circling() && EnableTrailDrift && DerivedDrawInfo.WindSpeed >= 1;
  if (drift) {
    double lat = 0, lon = 0;
    FindLatitudeLongitude(DrawInfo.Latitude, DrawInfo.Longitude, DerivedDrawInfo.WindBearing,
                          DerivedDrawInfo.WindSpeed, &lat, &lon);
    driftLat = DrawInfo.Latitude - lat;
    driftLon = DrawInfo.Longitude - lon;
  }

  int count = 0;
  for (int k = 1; k <= length; ++k) {
    const int slot = (head + TRAILSIZE - k) % TRAILSIZE;
    const SNAIL_POINT& sp = SnailTrail[slot];
    if (sp.Time == 0) break;
    double lat = sp.Latitude, lon = sp.Longitude;
    if (drift) {
      const double f = std::max(0.0, (DrawInfo.Time - sp.Time) * sp.DriftFactor);
      lat += driftLat * f;
      lon += driftLon * f;
    }
    trailPoints[count++] = projection.ToRasterPoint(lat, lon);
    if (colours && SnailColour(sp.Colour) != pen) {
      if (count > 1) surface.Polyline(trailPoints, count, rc);
      pen = SnailColour(sp.Colour);
      surface.SelectObject(hSnailPens[pen]);
      trailPoints[0] = trailPoints[count - 1];
      count = 1;
    }
  }
  if (count > 1) surface.Polyline(trailPoints, count, rc);
}

void MapWindow::ZVDrawLongTrail(ZVSurface& surface, const RasterPoint&, const PixelRect& rc,
                                const ScreenProjection& projection) {
  if (TrailActive != 3 || Circling()) return;
  const int longHead = std::min(iLongSnailNext, LONGTRAILSIZE);
  if (longHead <= 1) return;
  int count = 0;
  auto append = [&](double lat, double lon) {
    const RasterPoint p = projection.ToRasterPoint(lat, lon);
    if (count > 0) {
      const RasterPoint& last = longTrailPoints[count - 1];
      if (std::abs(p.x - last.x) + std::abs(p.y - last.y) <= 10) return;
    }
    longTrailPoints[count++] = p;
  };
  // The oldest point the ring still holds behind its head joins the two.
  if (iSnailNext >= 0 && iSnailNext < TRAILSIZE) {
    const SNAIL_POINT& oldest = SnailTrail[(iSnailNext + 2) % TRAILSIZE];
    if (oldest.Time > 0) append(oldest.Latitude, oldest.Longitude);
  }
  // Only points behind the head: the slot at it is the provisional end.
  for (int i = longHead - 1; i >= 1; --i) append(LongSnailTrail[i].Latitude, LongSnailTrail[i].Longitude);
  if (count < 2) return;
  surface.SelectObject(hSnailPens[3]);
  surface.Polyline(longTrailPoints, count, rc);
}
