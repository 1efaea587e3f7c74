// The flight-mode icons in the lower right corner and the boxed GPS status
// messages in the middle of the screen.
#include "draw/FlightMode.h"

#include <algorithm>

#include "comm/Device.h"
#include "core/Globals.h"
#include "core/Language.h"
#include "draw/Bitmaps.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/UiHooks.h"
#include "platform/font/FontSet.h"
#include "platform/screen/ScreenScale.h"

int FlightModeLayout::rescale(int n) const {
  if (use_rescale == 1) return n * ScreenScale::screen_scale_int / 1024;
  if (use_rescale == 2) return int(n * newscale);
  return n;
}

FlightModeLayout LayoutFlightModeIcons(const PixelRect& rc, int B, PixelSize M, PixelSize L, PixelSize P) {
  FlightModeLayout l;
  const int u = ScreenScale::screen_scale_int / 1024;
  l.vsepar = u;
  l.use_rescale = 1;
  int e = l.vsepar;
  if (B < 2 * l.vsepar + l.rescale(M.cy) + l.rescale(P.cy)) {
    l.use_rescale = 0;
    const int m = M.cy + l.vsepar + P.cy + l.vsepar;
    if (m < B) {
      l.use_rescale = 2;
      l.newscale = double(B) / m;
      const int limit = 26 * ScreenScale::screen_scale_int / 1024 + 1;
      while (l.newscale > 1 && l.rescale(P.cx) + l.rescale(L.cx) + 2 * l.vsepar > limit) l.newscale -= 0.1;
      if (l.newscale <= 1) l.use_rescale = 0;
      e = l.vsepar;
    } else {
      l.vsepar = 0;
      l.use_rescale = 2;
      // Icons of under two pixels (none loaded) would divide by nothing
      // when there is no bottom bar either: B / B counts as 1.
      const int sum = M.cy + P.cy;
      l.newscale = sum < 2 ? 1.0 : double(B) / sum;
      e = 0;
    }
  }
  const int d = l.rescale(L.cx), h = l.rescale(P.cx);
  l.loggerNewSize = {d, l.rescale(L.cy)};
  l.batteryNewSize = {h, l.rescale(P.cy)};
  l.mmNewSize = {l.rescale(M.cx), l.rescale(M.cy)};
  l.loggerPoint = {rc.right - d - l.vsepar, rc.bottom + e - B + l.rescale((P.cy - L.cy) / 2)};
  l.batteryPoint = {rc.right - d - l.vsepar - h - l.vsepar, rc.bottom + e - B};
  l.mmPoint = {rc.right - l.mmNewSize.cx - l.vsepar - (l.vsepar + d + h - l.mmNewSize.cx) / 2,
               rc.bottom - l.mmNewSize.cy - e};
  const int left = B - l.mmNewSize.cy - 2 * e - l.batteryNewSize.cy;
  if (left > 4) {
    l.loggerPoint.y += left / 4;
    l.batteryPoint.y += left / 4;
    l.mmPoint.y -= left / 4;
  }
  return l;
}

int FlightModeBatteryIcon(int p, int status, int flag, bool flip) {
  if ((p > 100 || p == 0) && status == 1 && flag != 8) return 11;
  if (p <= 6) return flip ? 1 : 0;
  if (p > 96) return status == 1 ? 11 : 10;
  return (p + 11) / 12;  // 7..12 -> 1, 13..24 -> 2, ... 85..96 -> 8
}

namespace {

const ZVIcon& BatteryIcon(int step) {
  static const ZVIcon* const inverse[] = {&hBattery12, &hBattery12, &hBattery24, &hBattery36,
                                          &hBattery48, &hBattery60, &hBattery72, &hBattery84,
                                          &hBattery96, &hBattery96, &hBatteryFull, &hBatteryFullC};
  static const ZVIcon* const normal[] = {&hKB_Battery12, &hKB_Battery12, &hKB_Battery24, &hKB_Battery36,
                                         &hKB_Battery48, &hKB_Battery60, &hKB_Battery72, &hKB_Battery84,
                                         &hKB_Battery96, &hKB_Battery96, &hKB_BatteryFull, &hKB_BatteryFullC};
  return Appearance.InverseInfoBox ? *inverse[step] : *normal[step];
}

bool IsMultiMapPage() { return MapSpaceMode == MSM_MAP || (MapSpaceMode >= 18 && MapSpaceMode <= 23); }

void DrawIcon(ZVSurface& surface, const ZVIcon& icon, const RasterPoint& at, const PixelSize& size) {
  if (icon && size.cx > 0 && size.cy > 0) icon.Draw(surface, at.x, at.y, size.cx, size.cy);
}

}  // namespace

void MapWindow::DrawFlightMode(ZVSurface& surface, const PixelRect& rc) {
  static FlightModeLayout layout;
  static bool flip = true;
  if (DoInit[MDI_DRAWFLIGHTMODE]) {
    layout = LayoutFlightModeIcons(rc, BottomSize, hMM0.GetSize(), hLogger.GetSize(), hBattery12.GetSize());
    DoInit[MDI_DRAWFLIGHTMODE] = false;
  }
  flip = !flip;

  if (!DisableAutoLogger) {
    if (LoggerActive)
      DrawIcon(surface, hLogger, layout.loggerPoint, layout.loggerNewSize);
    else if (flip)
      DrawIcon(surface, hLoggerDisabled, layout.loggerPoint, layout.loggerNewSize);
  }

  const ZVIcon* page;
  if (mode.Is(Mode::MODE_CIRCLING) && MapSpaceMode == MSM_MAP) {
    page = &hClimb;
  } else {
    static const ZVIcon* const map[] = {&hMM0, &hMM1, &hMM2, &hMM3, &hMM4, &hMM5, &hMM6, &hMM7, &hMM8};
    static const ZVIcon* const other[] = {&hIMM0, &hIMM1, &hIMM2, &hIMM3, &hIMM4,
                                          &hIMM5, &hIMM6, &hIMM7, &hIMM8};
    const short type = DrawMapModeType();
    const int k = (type >= 2 && type <= 9) ? type - 1 : 0;
    page = IsMultiMapPage() ? map[k] : other[k];
  }
  DrawIcon(surface, *page, layout.mmPoint, layout.mmNewSize);

  if (HaveBatteryInfo) {
    const int step = FlightModeBatteryIcon(PDABatteryPercent, PDABatteryStatus, PDABatteryFlag, flip);
    if (step > 0) DrawIcon(surface, BatteryIcon(step), layout.batteryPoint, layout.batteryNewSize);
  }
}

// A fix without a satellite count (-1) is good.
const char* GPSStatusText() {
  if (extGPSCONNECT) {
    if (!MapWindow::DrawInfo.NAVWarning && MapWindow::DrawInfo.SatellitesUsed != 0) return nullptr;
    return MsgToken(970);
  }
  switch (DeviceList[0].Status) {
    case 2: return MsgToken(971);
    case 3: return MsgToken(972);
    case 4: return MsgToken(975);
    default: return MsgToken(974);
  }
}

namespace {

// The centre y nearest to y at which the message's box (as TextInBox draws
// a centred white-bordered one) keeps off the overlay and the scale, within
// the map above the bottom bar; y itself, and free false, when there is none.
int FreeMessageY(ZVSurface& surface, const PixelRect& rc, const char* text, int x, int y, bool* free) {
  PixelSize size{};
  surface.GetTextSize(text, &size);
  const auto boxAt = [&](int cy) {
    const int left = x - size.cx / 2, top = cy - size.cy / 2;
    return PixelRect{left - 2, top + (size.cy + 4) / 8 - 2, left + size.cx + 2, top + size.cy + 1};
  };
  const int lowest = rc.bottom - BottomSize - size.cy;
  const int step = std::max(1, size.cy / 4);
  for (int d = 0; d < rc.bottom - rc.top; d += step) {
    for (int cy : {y + d, y - d}) {
      if (cy - size.cy / 2 < rc.top || cy > lowest) continue;
      if (!MapWindow::InKeptClear(boxAt(cy))) return cy;
    }
  }
  *free = false;
  return y;
}

}  // namespace

void MapWindow::DrawGPSStatus(ZVSurface& surface, const PixelRect& rc) {
  if (MapSpaceMode == 0 || mode.AnyPan()) return;
  TextInBoxMode_t tmode;
  tmode.AlligneCenter = true;
  tmode.WhiteBorder = true;
  tmode.NoSetFont = true;
  const int x = (rc.right - rc.left) / 2;
  const ZVFont* old = surface.SelectObject(ZVXTargetFont);
  // The messages say why the values are wrong or the screen does not
  // answer: they take the free place nearest to theirs, off the overlay's
  // values and the labels; where there is none nothing may refuse them.
  struct Message {
    const char* text;
    const ZVFont* font;
    int y;
  } messages[3];
  int n = 0;
  // A good fix ends only this step: the screen lock texts follow anyway.
  if (const char* text = GPSStatusText()) messages[n++] = {text, &ZVXTargetFont, (rc.bottom - rc.top) / 3};
  if (LockModeStatus) {
    if (AircraftCategory == 1) messages[n++] = {MsgToken(962), &ZVXMediumFont, rc.bottom - (rc.bottom - rc.top) / 3};
    messages[n++] = {MsgToken(1380), &ZVXMapFont, rc.bottom - (rc.bottom - rc.top) / 5};
  }
  bool free = true;
  for (int i = 0; i < n; ++i) {
    surface.SelectObject(*messages[i].font);
    messages[i].y = FreeMessageY(surface, rc, messages[i].text, x, messages[i].y, &free);
  }
  if (!free) ForgetKeptClear();
  for (int i = 0; i < n; ++i) {
    surface.SelectObject(*messages[i].font);
    TextInBox(surface, rc, messages[i].text, x, messages[i].y, &tmode, false);
  }
  surface.SelectObject(old);
}
