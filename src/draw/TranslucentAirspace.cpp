// The translucent airspace fill: the filled airspaces drawn on a copy of the
// map (whole, or as a band along their borders through a mask) and blended
// back onto it.
#include "draw/AirspaceRenderer.h"
#include "core/GlobalsState.h"
#include "core/Locks.h"
#include "draw/MapWindow.h"
#include "draw/Pens.h"
#include "navdb/airspace/AirspaceManager.h"
#include "platform/screen/TextRecord.h"

namespace {

// The band along the borders blended in one pass (BlendThroughMask) rather
// than through the scratch copy; the texts a recording follows move with
// the copies, so a recorded frame takes them.
bool BandInOnePass() {
  return MapWindow::AirspaceFillType == MapWindow::asp_fill_ablend_borders && !zv::TextRecording();
}

}  // namespace

void MapWindow::ClearTptAirSpace(ZVSurface& surface, const PixelRect& rc) {
  if (AirspaceFillType != asp_fill_ablend_borders) {
    TempSurface.Copy(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, surface, rc.left, rc.top);
  } else {
    // No copy of the map: the band's blend replaces the whole scratch image
    // (CopyWithMask) or needs none.
    hdcbuffer.SelectObject(ZV_NULL_PEN);
    hdcbuffer.FillRect(&rc, &ZV_WHITE_BRUSH);
    hdcMask.FillRect(&rc, &ZV_BLACK_BRUSH);
    hdcMask.SelectObject(hAirspaceBorderPen);
    hdcMask.SelectObject(ZV_HOLLOW_BRUSH);
  }
}

void MapWindow::DrawTptAirSpace(ZVSurface& surface, const PixelRect& rc) {
  static bool flash = false;
  flash = !flash;
  // The outlines need none of the fill's surfaces.
  DrawAirSpaceBorders(surface, rc);
  if (!TempSurface.IsDefined() || !hdcbuffer.IsDefined() || !hdcMask.IsDefined()) return;

  bool found = false;
  {
    CAirspaceManager& manager = CAirspaceManager::Instance();
    ScopeLock lock(manager.MutexRef());
    const CAirspaceList& list = manager.GetNearAirspacesRef();
    auto prepare = [&]() {
      if (!found) ClearTptAirSpace(surface, rc);
      found = true;
    };
    if (AirspaceFillType == asp_fill_ablend_borders) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const CAirspace* a = *it;
        if (a->DrawStyle() != adsFilled) continue;
        prepare();
        hdcbuffer.SelectObject(AirspaceRenderer::TypeBrush(*a));
        AirspaceRenderer::Draw(*a, hdcbuffer, true);
        AirspaceRenderer::Draw(*a, hdcMask, false);
      }
    } else {
      TempSurface.SelectObject(ZV_NULL_PEN);
      for (const CAirspace* a : list) {
        if (a->DrawStyle() != adsFilled) continue;
        prepare();
        TempSurface.SelectObject(AirspaceRenderer::TypeBrush(*a));
        AirspaceRenderer::Draw(*a, TempSurface, true);
      }
    }
  }
  if (found && BandInOnePass()) {
    surface.BlendThroughMask(rc, hdcbuffer, hdcMask, uint8_t(AirspaceOpacity * 255 / 100));
  } else if (found) {
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (AirspaceFillType == asp_fill_ablend_borders)
      TempSurface.CopyWithMask(rc.left, rc.top, w, h, hdcbuffer, rc.left, rc.top, hdcMask, rc.left, rc.top);
    surface.AlphaBlendNotWhite(rc, TempSurface, rc, uint8_t(AirspaceOpacity * 255 / 100));
  }
  surface.SelectObject(ZV_WHITE_PEN);
}
