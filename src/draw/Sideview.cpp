#include "draw/Sideview.h"

#include "draw/PageSupport.h"
#include "platform/surface/ZVSurface.h"

int MMNorthUp_Runtime[4] = {};
int Sideview_asp_heading_task = 0;
int Current_Multimap_SizeY = 100;
PixelRect Current_Multimap_TopRect{0, 0, 0, 0};

int SetSideviewPage(int page) {
  const int old = Sideview_asp_heading_task;
  Sideview_asp_heading_task = page;
  return old;
}

int GetSideviewPage() { return Sideview_asp_heading_task; }

namespace {

int PageIndex(int page) { return page < 0 ? 0 : page > 3 ? 3 : page; }

}  // namespace

void SetMMNorthUp(int page, int value) { MMNorthUp_Runtime[PageIndex(page)] = value; }

int GetMMNorthUp(int page) { return MMNorthUp_Runtime[PageIndex(page)]; }

void DrawSelectionFrame(ZVSurface& surface, const PixelRect& rc) {
  const int w = 2 * ScreenScale::screen_scale_int >> 10;
  const ZVPen solid(Pen::SOLID, static_cast<unsigned>(w > 0 ? w : 1), Lum(0));
  const int l = rc.left + 1, t = rc.top - 1, r = rc.right - 2, b = rc.bottom - 2;
  surface.SelectObject(solid);
  surface.DrawLine(l, t, r, t);
  surface.DrawLine(r, t, r, b);
  surface.DrawLine(r, b, l, b);
  surface.DrawLine(l, b, l, t);
  const RasterPoint tl{l, t}, tr{r, t}, br{r, b}, bl{l, b};
  // The top edge lies a pixel above rc.
  const PixelRect clip{l - w - 1, t - w - 1, r + w + 1, b + w + 1};
  surface.DrawDashLine(w, tl, tr, Lum(237), clip);
  surface.DrawDashLine(w, tr, br, Lum(237), clip);
  surface.DrawDashLine(w, br, bl, Lum(237), clip);
  surface.DrawDashLine(w, bl, tl, Lum(237), clip);
}
