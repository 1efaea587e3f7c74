// The general-aviation heading display: the track in a notched box at the
// top of the map and a compass arc of the 120 degrees ahead under it.
#include <cmath>
#include <cstdio>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/Gauges.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "lib/math/SineTable.h"
#include "platform/font/FontSet.h"

// The outline in the text's contrast colour.
void drawOutlineText(ZVSurface& surface, int x, int y, const char* text, const ZVColor& colour) {
  // The contrast copies go first, since drawn later they would cover the coloured text. The
  // surface is left with colour as its text colour.
  surface.SetTextColor(colour.ContrastTextColor());
  surface.DrawText(x - 1, y - 1, text);
  surface.DrawText(x + 1, y + 1, text);
  surface.DrawText(x - 1, y, text);
  surface.DrawText(x, y + 1, text);
  surface.SetTextColor(colour);
  surface.DrawText(x, y, text);
}

void MapWindow::DrawCompassArc(ZVSurface& surface, int x, int y, int radius, const PixelRect& rc, double bearing) {
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  surface.SelectObject(ZVPen_Black_N5);
  surface.DrawArc(x, y, radius, rc, 300, 60);
  const int H = int(std::lround(bearing));
  // The ticks stand on whole tens of degrees, so a is how far the bearing is past the last one.
  // For bearing 47, a is 7 and the tick k = 7 stands at screen angle 3 with heading 50, 3 degrees
  // right of straight up.
  const int a = ((H % 10) + 10) % 10;
  surface.SelectObject(ZVXMediumFont);
  for (int k = 0; k <= 12; ++k) {
    int screen = 300 - a + 10 * k;
    screen %= 360;
    // Unless a is 0, the tick k = 0 falls left of the arc's start (293 for a = 7) and is dropped,
    // which leaves 12 ticks instead of 13.
    if (screen > 60 && screen < 300) continue;
    // The sum can be negative near north: bearing 47 gives -20 for k = 0, which wraps to 340.
    const int heading = ((H - 60 - a + 10 * k) % 360 + 360) % 360;
    const bool major = heading % 30 == 0;
    const int len = major ? 15 : 10;
    const double sn = fastsine(screen), cs = fastcosine(screen);
    const int x1 = x + int(radius * sn), y1 = y - int(radius * cs);
    const int x2 = x + int((radius - len) * sn), y2 = y - int((radius - len) * cs);
    surface.SelectObject(ZVPen_Black_N5);
    surface.DrawLine(x1, y1, x2, y2);
    surface.SelectObject(ZVPen_White_N2);
    surface.DrawLine(x1, y1, x2, y2);
    if (!major) continue;
    char label[8];
    switch (heading) {
      case 0: snprintf(label, sizeof(label), "N"); break;
      case 90: snprintf(label, sizeof(label), "E"); break;
      case 180: snprintf(label, sizeof(label), "S"); break;
      case 270: snprintf(label, sizeof(label), "W"); break;
      default: snprintf(label, sizeof(label), "%d", heading / 10); break;
    }
    PixelSize size{};
    surface.GetTextSize(label, &size);
    const int r = radius - size.cy / 2 - 2;
    const int cx = x + int(r * sn), cy = y - int(r * cs);
    // Black on a white outline stands out on the dithered map; a heading
    // that would lie on the overlay's texts or a map label is left out
    // (the ticks and the other headings still tell it).
    const PixelRect box{cx - size.cx / 2 - 2, cy - size.cy / 2 - 2, cx + size.cx / 2 + 2, cy + size.cy / 2 + 2};
    // Both calls only test the box. Unlike checkLabelBlock, OverlapsLabels stores nothing, so this
    // does not make labels placed later keep off the heading.
    if (InKeptClear(box) || OverlapsLabels(box)) continue;
    drawOutlineText(surface, cx - size.cx / 2, cy - size.cy / 2, label, ZVColor::Grey(0));
  }
  // Drawn again in white after the ticks, whose black strokes would otherwise cut the line at
  // their outer ends.
  surface.SelectObject(ZVPen_White_N2);
  surface.DrawArc(x, y, radius, rc, 300, 60);
  surface.SetTextColor(ZVColor::Grey(0));
}

// HSIarcLeft and DrawHSIarc both ask this, so the room kept free and the display drawn agree.
bool MapWindow::HSIarcShown() {
  if (AircraftCategory != 3 || mode.AnyPan()) return false;
  if (DisplayOrientation == 1 || DisplayOrientation == 4 || DisplayOrientation == 5) return false;
  return !mode.Is(Mode::MODE_CIRCLING);
}

int MapWindow::HSIarcLeft(ZVSurface& surface, const PixelRect& rc) {
  if (!HSIarcShown()) return rc.right;
  surface.SelectObject(ZVXInfoNormalFont);
  PixelSize size{};
  surface.GetTextSize("000", &size);
  // The same left edge as the marker in DrawHSIarc. Measuring "000" keeps it steady while the
  // digits change: with rc from 0 to 800 and a text 60 wide it is 365.
  return rc.left + rc.right / 2 - size.cx / 2 - 5;
}

void MapWindow::DrawHSIarc(ZVSurface& surface, const RasterPoint& origin, const PixelRect& rc) {
  if (!HSIarcShown()) return;
  char text[8];
  // The remainder is taken after rounding, so 359.6 shows as 000 and not 360.
  snprintf(text, sizeof(text), "%03d", int(std::lround(DrawInfo.TrackBearing)) % 360);
  surface.SelectObject(ZVXInfoNormalFont);
  PixelSize size{};
  surface.GetTextSize(text, &size);
  const int w = size.cx, h = size.cy;
  const int b = rc.left + rc.right / 2;
  drawOutlineText(surface, b - w / 2, 0, text, ZVColor::Grey(0));
  const RasterPoint marker[7] = {{b - w / 2 - 5, h - 5}, {b - w / 2 - 5, h + 2}, {b - w / 10, h + 2}, {b, h + 7},
                                 {b + w / 10, h + 2},    {b + w / 2 + 5, h + 2}, {b + w / 2 + 5, h - 5}};
  surface.SelectObject(ZVPen_Black_N3);
  surface.Polyline(marker, 7);
  surface.SelectObject(ZVPen_White_N2);
  surface.Polyline(marker, 7);
  const int radius = rc.right / 2 - b / 10;
  // The centre lies radius + h + 10 down, which puts the arc's top at h + 10, just under the
  // notch's tip at h + 7.
  DrawCompassArc(surface, origin.x, radius + h + 10, radius, rc, DrawInfo.TrackBearing);
  surface.SetTextColor(ZVColor::Grey(0));
}
