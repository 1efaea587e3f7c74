// FLARM traffic on the moving map: up to ten targets as arrows along their
// track (a square for one not heard for a while), shaded by their climb,
// with a label and a warning icon on those raising an alarm.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/DoInit.h"
#include "core/Globals.h"
#include "draw/Bitmaps.h"
#include "draw/FlarmTrafficLayer.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "lib/math/ScreenMath.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"
#include "platform/screen/ScreenSizeClass.h"

FlarmSymbolSizes FlarmTrafficSizes(int screenSize, int scale) {
  switch (screenSize) {
    case ss240x320:
    case ss272x480:
    case ss320x240:
    case ss400x240:
    case ss480x234:
    case ss480x272: return {4, short((13 * scale >> 10) - 2)};
    case ss480x640:
    case ss480x800:
    case ss640x480:
    case ss800x480: return {5, short((7 * scale >> 10) - 2)};
    default: return {4, short(7 * scale >> 10)};
  }
}

void FlarmTrafficLabel(const FLARM_TRAFFIC& traffic, double liftModify, char* label, size_t size) {
  label[0] = '\0';
  if (traffic.Cn[0] != '?') snprintf(label, size, "%s", traffic.Cn);
  if (traffic.Average30s >= 0.1) {
    const size_t used = strlen(label);
    snprintf(label + used, size - used, used > 0 ? ":%.1f" : "%.1f", traffic.Average30s * liftModify);
  }
}

int FlarmClimbShade(double average30s) {
  const int i = int(2 * average30s - 0.5) + 4;
  return i < 0 ? 0 : (i > 8 ? 8 : i);
}

void MapWindow::ZVDrawFLARMTraffic(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                                   const RasterPoint& aircraft) {
  if (EnableFLARMMap == 0 || !DrawInfo.FLARM_Available) return;
  static FlarmSymbolSizes sizes;
  if (DoInit[MDI_DRAWFLARMTRAFFIC]) {
    sizes = FlarmTrafficSizes(ScreenSize, ScreenScale::screen_scale_int);
    DoInit[MDI_DRAWFLARMTRAFFIC] = false;
  }
  static const ZVBrush* const variobrush[9] = {&ZVBrush_Vario_neg4, &ZVBrush_Vario_neg3, &ZVBrush_Vario_neg2,
                                               &ZVBrush_Vario_neg1, &ZVBrush_Vario_0,    &ZVBrush_Vario_pos1,
                                               &ZVBrush_Vario_pos2, &ZVBrush_Vario_pos3, &ZVBrush_Vario_pos4};
  surface.SelectObject(ZVPen_Black_N1);
  if (ZVXMapFont.IsDefined()) surface.SelectObject(ZVXMapFont);
  TextInBoxMode_t mode;
  mode.NoSetFont = true;
  mode.Border = true;

  // The first ten targets on the map, in slot order.
  struct Shown {
    const FLARM_TRAFFIC* traffic;
    RasterPoint p;
  };
  Shown shown[10];
  int count = 0;
  for (const FLARM_TRAFFIC& traffic : DrawInfo.FLARM_Traffic) {
    // A lost target (not heard for long) stays in the table but not on the map.
    if (traffic.ID <= 0 || traffic.Status == FLARM_STATUS_GHOST ||
        !PointVisible(traffic.Longitude, traffic.Latitude))
      continue;
    shown[count++] = Shown{&traffic, projection.ToRasterPoint(traffic.Latitude, traffic.Longitude)};
    if (count == 10) break;
  }

  // Nearest to the aircraft first, each target claims its symbol's square
  // and, where that meets nothing claimed before, its label's box: in a
  // crowd the near ones keep readable labels and the far ones lose theirs.
  // Drawn from the farthest on, so that the nearer ones come on top.
  const int reach = (10 * ScreenScale::screen_scale_int) / 1024 + 1;
  int order[10];
  for (int k = 0; k < count; ++k) order[k] = k;
  const auto away = [&](int k) {
    const long dx = shown[k].p.x - aircraft.x, dy = shown[k].p.y - aircraft.y;
    return dx * dx + dy * dy;
  };
  std::stable_sort(order, order + count, [&](int a, int b) { return away(a) < away(b); });
  const auto meet = [](const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  };
  PixelRect claimed[20];
  int nClaimed = 0;
  char labels[10][24];
  bool labelled[10] = {};
  for (int j = 0; j < count; ++j) {
    const int k = order[j];
    const RasterPoint& p = shown[k].p;
    FlarmTrafficLabel(*shown[k].traffic, LIFTMODIFY, labels[k], sizeof(labels[k]));
    if (labels[k][0] != '\0') {
      PixelSize size{};
      surface.GetTextSize(labels[k], &size);
      const int x = p.x + sizes.tscaler, y = p.y + sizes.tscaler;
      const PixelRect box{x - 3, y, x + size.cx + 3, y + size.cy + 1};
      bool free = true;
      for (int i = 0; i < nClaimed && free; ++i) free = !meet(box, claimed[i]);
      if (free) {
        labelled[k] = true;
        claimed[nClaimed++] = box;
      }
    }
    claimed[nClaimed++] = PixelRect{p.x - reach, p.y - reach, p.x + reach, p.y + reach};
  }
  for (int j = count - 1; j >= 0; --j) {
    const int k = order[j];
    const FLARM_TRAFFIC& traffic = *shown[k].traffic;
    const RasterPoint& p = shown[k].p;
    if (labelled[k]) TextInBox(surface, rc, labels[k], p.x + sizes.tscaler, p.y + sizes.tscaler, &mode, false);
    if (traffic.AlarmLevel >= 1 && traffic.AlarmLevel <= 3) DrawBitmapIn(surface, p, hFLARMTraffic);
    surface.SelectObject(ZVPen_Black_N1);
    surface.SelectObject(*variobrush[FlarmClimbShade(traffic.Average30s)]);
    if (traffic.Status == FLARM_STATUS_ZOMBIE) {
      // Not heard for a while: a square, where it was last heard.
      const int r = sizes.iRectangleSize;
      surface.Rectangle(p.x - r, p.y - r, p.x + r, p.y + r);
    } else {
      RasterPoint arrow[5] = {{-6, 8}, {0, -10}, {6, 8}, {0, 3}, {-6, 8}};
      PolygonRotateShift(arrow, 5, p.x, p.y, traffic.TrackBearing - DisplayAngle, ScreenScale::screen_scale_int);
      surface.Polygon(arrow, 5);
    }
  }
}
