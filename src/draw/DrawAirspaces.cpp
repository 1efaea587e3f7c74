// The airspaces on the map: thick and thin class borders (the selected one
// blinking, a disabled one grey), and the warning labels at the border point
// nearest the aircraft and under the aircraft.
#include <algorithm>
#include <cstdio>

#include "draw/AirspaceRenderer.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "draw/ScreenProjection.h"
#include "lib/UTF8.h"
#include "navdb/airspace/AirspaceManager.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"

namespace {

bool asp_selected_flash = false;
short label_sequencing_divider = 0;

int Scaled(int k) { return (k * ScreenScale::screen_scale_int) / 1024; }

const ZVPen& ClassPen(const ZVPen* pens, int type) {
  return pens[std::clamp(type, 0, MapWindow::AIRSPACECLASSCOUNT - 1)];
}

ZVColor LabelColour(AirspaceWarningDrawStyle_t style) {
  switch (style) {
    case awsAmber: return ZVColor::Grey(172);
    case awsRed: return ZVColor::Grey(54);
    default: return ZVColor::Grey(0);
  }
}

// The centre height of a centred label at (x, y) that keeps it off the
// aircraft symbol: the same when the label's box misses the symbol, else
// just below it. The label is measured in the font TextInBox gives it.
int OffTheAircraft(ZVSurface& surface, const TextInBoxMode_t& mode, const char* text, int x, int y,
                   const PixelRect& symbol) {
  surface.SelectObject((mode.Border || mode.WhiteBold) ? MapWaypointBoldFont : MapWaypointFont);
  PixelSize size{};
  surface.GetTextSize(text, &size);
  const int margin = Scaled(3);
  const PixelRect box{x - size.cx / 2 - margin, y - size.cy / 2 - margin, x + size.cx / 2 + margin,
                      y + size.cy / 2 + margin};
  if (box.right <= symbol.left || box.left >= symbol.right || box.bottom <= symbol.top || box.top >= symbol.bottom)
    return y;
  return symbol.bottom + margin + size.cy / 2;
}

}  // namespace

void MapWindow::DrawAirSpace(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection) {
  CalculateScreenPositionsAirspace(rc, projection);
  if (AirspaceFillType == asp_fill_ablend_full || AirspaceFillType == asp_fill_ablend_borders)
    DrawTptAirSpace(surface, rc);
  else
    DrawAirSpaceBorders(surface, rc);
}

void MapWindow::DrawAirSpaceBorders(ZVSurface& surface, const PixelRect&) {
  asp_selected_flash = !asp_selected_flash;
  surface.SelectObject(ZV_HOLLOW_BRUSH);
  CAirspaceManager& manager = CAirspaceManager::Instance();
  ScopeLock guard(manager.MutexRef());
  const CAirspaceList& list = manager.GetNearAirspacesRef();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const CAirspace& a = **it;
    if (a.DrawStyle() == adsHidden) continue;
    if (a.DrawStyle() == adsDisabled)
      surface.SelectObject(ZVPen_Grey_N2);
    else if (asp_selected_flash && a.Selected())
      surface.SelectObject(ZVPen_Black_N2);
    else
      surface.SelectObject(ClassPen(hBigAirspacePens, a.Type()));
    AirspaceRenderer::Draw(a, surface, false);
  }
  for (const CAirspace* p : list) {
    const CAirspace& a = *p;
    if (a.DrawStyle() == adsHidden || a.DrawStyle() == adsDisabled) continue;
    if (asp_selected_flash && a.Selected())
      surface.SelectObject(ZVPen_Black_N1);
    else
      surface.SelectObject(ClassPen(hAirspacePens, a.Type()));
    AirspaceRenderer::Draw(a, surface, false);
  }
}

void MapWindow::ClearAirSpace(bool, const PixelRect& rc) {
  const ZVColor white = ZVColor::Grey(255);
  TempSurface.SetTextColor(white);
  TempSurface.SetBkColor(white);
  TempSurface.SetBackgroundOpaque();
  TempSurface.SelectObject(ZVPen_White_N0);
  TempSurface.SelectObject(ZV_WHITE_BRUSH);
  TempSurface.FillRect(&rc, &ZV_WHITE_BRUSH);
}

void MapWindow::DrawAirspaceLabels(ZVSurface& surface, const PixelRect& rc, const ScreenProjection& projection,
                                   const RasterPoint& aircraft) {
  CAirspaceManager& manager = CAirspaceManager::Instance();
  // One hold from the sort to the last label: the warning machine of the
  // main thread changes the list and the airspaces under this lock.
  ScopeLock guard(manager.MutexRef());
  const CAirspaceList& list = manager.GetAirspacesForWarningLabels();
  if (label_sequencing_divider) --label_sequencing_divider;
  const bool report = label_sequencing_divider == 0;
  const int below = Scaled(15);
  const int half = Scaled(5);
  // The aircraft is drawn over the labels: a label under it would be cut.
  const PixelRect symbol = AircraftSymbolBox(aircraft);
  for (CAirspace* p : list) {
    CAirspace& a = *p;
    if (a.WarningLevel() <= awNone) continue;
    double lon = 0, lat = 0;
    AirspaceWarningDrawStyle_t hstyle = awsHidden, vstyle = awsHidden;
    int vDistance = 0;
    bool printed = false;
    if (a.GetWarningPoint(lon, lat, hstyle, vDistance, vstyle)) {
      char altitude[32];
      Units::FormatUserAltitude(vDistance, altitude, sizeof(altitude));
      char whole[sizeof(altitude) + 64];
      snprintf(whole, sizeof(whole), "%s %s", a.Name(), altitude);
      // At most 46 characters, cut between characters.
      char text[46 * 4 + 1];
      CopyTruncateStringUTF8(text, sizeof(text), whole, 46);
      auto modeFor = [](AirspaceWarningDrawStyle_t style) {
        TextInBoxMode_t mode;
        mode.Color = LabelColour(style);
        mode.SetTextColor = true;
        mode.AlligneCenter = true;
        if (MapBox == 2 || MapBox == 3)
          mode.Border = true;
        else if (mode.Color != ZVColor::Grey(0))
          mode.WhiteBold = true;
        return mode;
      };
      if (hstyle > awsHidden && PointVisible(lon, lat)) {
        const RasterPoint wp = projection.ToRasterPoint(lat, lon);
        if (hAirspaceWarning) hAirspaceWarning.Draw(surface, wp.x - half, wp.y - half, 2 * half, 2 * half);
        const TextInBoxMode_t mode = modeFor(hstyle);
        const int y = OffTheAircraft(surface, mode, text, wp.x, wp.y + below, symbol);
        printed = TextInBox(surface, rc, text, wp.x, y, &mode, true) || printed;
      }
      if (vstyle > awsHidden) {
        const TextInBoxMode_t mode = modeFor(vstyle);
        const int y = OffTheAircraft(surface, mode, text, aircraft.x, aircraft.y + below, symbol);
        printed = TextInBox(surface, rc, text, aircraft.x, y, &mode, true) || printed;
      }
    }
    if (report) manager.AirspaceWarningLabelPrinted(a, printed);
  }
  if (report) label_sequencing_divider = 3;
}
