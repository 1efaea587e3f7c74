/*
 * Turns a tap or page key on the map area into a page action or a key code for the caller.
 * ProcessVirtualKey tests its cases in a fixed order and the first match wins: map bounds, page 0,
 * bottom bar, list header, key modes, long multimap press, then the edge and centre zones. Page
 * actions are done here, through shared state such as SelectedPage and SortedMode or by
 * PostSideviewEvent, and return 0; the moving map and pan get codes back instead.
 */
#include "ui/VirtualKeys.h"

#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "core/StatusMessage.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"
#include "draw/Sideview.h"
#include "platform/screen/ScreenScale.h"
#include "ui/CustomKeys.h"
#include "ui/SetModeType.h"

namespace {

long VKtime = 0;

void Click() { PlayResource("IDR_WAV_CLICK"); }
void Redraw() { MapWindow::RefreshMap(); }

// HeaderTap handles exactly these pages, 4 and 5 by paging and the others by sorting, so a page
// added here needs a case there too.
bool ListPage(short page) {
  switch (page) {
    case 2: case 3: case 4: case 5: case 11: case 12: case 16: case 17: return true;
    default: return false;
  }
}

// Guards the SelectedPage and SelectedRaw lookups in KeyMode.
bool ValidPage(short page) { return page >= 0 && page < MSM_TOP; }

// The list's pages for the key modes; the list is recomputed at once.
short ListPages(short page) {
  if (!ListPage(page)) return 0;
  if (page == 2 || page == 3 || page == 11) ZVForceDoNearest = true;
  if (page == 4) ZVForceDoCommon = true;
  if (page == 5) ZVForceDoRecent = true;
  return Numpages;
}

void PageTypeStep(bool forward) {
  // Read before the step, because the sound below depends on the group in which the step was made.
  const short group = ModeIndex;
  if (forward) NextModeType();
  else PreviousModeType();
  Redraw();
  if (group == 0) return;
  // The high click tells the pilot that the step arrived at the group's first page type.
  PlayResource(ModeType[group] == 0 ? "IDR_WAV_HIGHCLICK" : "IDR_WAV_CLICK");
}

int KeyMode(short page, short vkmode) {
  const short numpages = ListPages(page);
  if (ValidPage(page)) SelectedRaw[page] = 0;
  const bool multimapPage = IsMultiMapNoMain() && !MapWindow::mode.AnyPan();
  switch (vkmode) {
    case 1:
      if (multimapPage) {
        PostSideviewEvent(2, startScreen);
      } else if (ValidPage(page)) {
        // A reference, so the step changes the shared page number itself. With 3 pages, stepping
        // back from page 0 gives -1 and wraps to 2.
        short& p = SelectedPage[page];
        --p;
        if (p < 0) {
          // Without pages the list stays on its first.
          p = numpages > 0 ? short(numpages - 1) : 0;
          Click();
        } else if (p == 0) {
          PlayResource("IDR_WAV_HIGHCLICK");
        } else {
          Click();
        }
        PostSideviewEvent(10, startScreen);
      }
      Redraw();
      return 0;
    case 2:
      if (multimapPage) {
        PostSideviewEvent(3, startScreen);
      } else if (ValidPage(page)) {
        short& p = SelectedPage[page];
        ++p;
        // With 3 pages, stepping on from page 2 gives 3 and wraps to 0. A page that is no list has
        // 0 pages and also ends on 0.
        if (p >= numpages) {
          p = 0;
          PlayResource("IDR_WAV_HIGHCLICK");
        } else {
          Click();
        }
        PostSideviewEvent(10, startScreen);
      }
      Redraw();
      return 0;
    case 3:
    case 4: PageTypeStep(vkmode == 4); return 0;
    default: return 0;
  }
}

// A tap on the header row of a list page: turn the page or sort by the
// tapped column. The boxes are known by their right edges: a tap beyond the
// right edge of box i - 1 lies in box i (a tap on "Dist" sorts by distance).
void HeaderTap(short page, int x) {
  // The last edge passed wins, so the edges must ascend: with edges at 100, 200, 300 and 400, a
  // tap at 250 gives column 2.
  int column = 0;
  for (int i = 1; i <= 4; ++i)
    if (x >= SortBoxX[page][i - 1]) column = i;
  // Pages 4 and 5 are not sorted by a tap, and a tap on the column already in use has nothing to
  // sort, so both turn the page.
  if (page == 4 || page == 5 || (page < MAXSORTEDMODE && SortedMode[page] == column)) {
    KeyMode(page, 2);
    return;
  }
  if (page < MAXSORTEDMODE) SortedMode[page] = short(column);
  switch (page) {
    case 2:
    case 3:
    case 11: ZVForceDoNearest = true; break;
    case 12: LastDoTraffic = 0; break;
    case 17: LastDoThermalH = 0; break;
    case 16: break;  // the airspace list sorts itself at its next refresh
    default: DoStatusMessage("ERR-022 UNKNOWN MSM in VK"); break;
  }
  Click();
  // A new order puts other items on the page, so the list returns to its first page and row.
  SelectedPage[page] = 0;
  SelectedRaw[page] = 0;
  Redraw();
}

void BottomBarTap(int x, long keytime, int xleft, int xright) {
  // The custom key handler is asked only for a held press; when it returns true it replaces the
  // normal action.
  const bool held = keytime >= CustomKeyTime;
  if (x > xright) {
    if (!(held && CustomKeyHandler(2))) BottomBarChange(true);
    BottomSounds();
    Redraw();
  } else if (x < xleft) {
    if (!(held && CustomKeyHandler(1))) BottomBarChange(false);
    BottomSounds();
    Redraw();
  } else if (!(held && CustomKeyHandler(0))) {
    NextModeIndex();
    Redraw();
    SoundModeIndex();
  }
}

}  // namespace

bool isListPage() { return ListPage(MapSpaceMode); }

int ProcessSubScreenVirtualKey(int, int, long, short) { return 0; }

int ProcessVirtualKey(int x, int y, long keytime, short vkmode) {
  const PixelRect& rc = MapWindow::MapRect;
  if (!rc.Contains({x, y})) return 0;
  VKtime = keytime;
  // The zones follow the map rectangle: a resize or a rotation moves them.
  const int xleft = (rc.left + rc.right) / 2 - rc.GetWidth() / 6;
  // On a map 600 wide from 0, the middle zone runs from 200 to 400.
  const int xright = (rc.left + rc.right) / 2 + rc.GetWidth() / 6;
  const int bottomY = MapWindow::Y_BottomBar - 2 * (ScreenScale::screen_scale_int / 512);

  // On page 0 a tap or key anywhere on the map is used up here, before any zone or key mode is
  // looked at.
  if (MapSpaceMode == 0) {
    SetModeType(0, 1);
    PostSideviewEvent(0, startScreen);
    NextModeIndex();
    PreviousModeIndex();
    Redraw();
    PlayResource("ZV_BEEP0.WAV");
    return 0;
  }

  const bool pan = MapWindow::mode.AnyPan();
  const short page = MapSpaceMode;
  const bool longPress = keytime > 239;
  const bool otherPage = !pan && page != MSM_MAP;
  double upLimit, downLimit, longUp, longDown;
  const double bar = MapWindow::Y_BottomBar;
  // With TopSize 0 and the bar at 540, a short tap counts as up above 200 and as down below 340.
  // For a long press the limits are about 146 and 394, which leaves a taller middle zone.
  if (DrawBottom) {
    upLimit = TopSize + (bar - TopSize) / 2.7;
    downLimit = bar - bar / 2.7;
    longUp = TopSize + (bar - TopSize) / 3.7;
    longDown = bar - bar / 3.7;
  } else {
    upLimit = longUp = ScreenSizeY / 2.7;
    downLimit = longDown = ScreenSizeY - ScreenSizeY / 2.7;
  }
  if (longPress && DrawBottom) {
    upLimit = longUp;
    downLimit = longDown;
  }

  if (DrawBottom && !pan && vkmode == 0) {
    if (y >= bottomY) {
      BottomBarTap(x, keytime, xleft, xright);
      return 0;
    }
    if (ListPage(page) && y <= SortBoxY[page]) {
      HeaderTap(page, x);
      return 0;
    }
  }

  // From here on there are only taps, no page keys.
  if (vkmode >= 1) return KeyMode(page, vkmode);

  const bool multimap = IsMultiMapNoMain();
  if (!pan && multimap && keytime >= 480) {
    PostSideviewEvent(11, startScreen);
    Redraw();
    return 0;
  }
  if (otherPage) {
    const bool zones = UseUngestures || AircraftCategory != umParaglider;
    // This test uses the long-press limits for short taps too and comes before the up zone, so
    // with the numbers above a tap at height 180 on the side edge steps the page type instead of
    // going up.
    if (y > longUp && y < longDown && zones && (x <= MapWindow::X_Left || x >= MapWindow::X_Right)) {
      PageTypeStep(x >= MapWindow::X_Right);
      return 0;
    }
    if (y < upLimit) {
      Click();
      PostSideviewEvent(4, startScreen);
      Redraw();
      return 0;
    }
    if (y > downLimit) {
      Click();
      PostSideviewEvent(5, startScreen);
      Redraw();
      return 0;
    }
  } else {
    // On the moving map and while panning nothing is carried out here: the caller gets a key code.
    if (y < upLimit) {
      Click();
      return keytime >= 1500 ? 193 : 38;
    }
    if (y > downLimit) {
      Click();
      return keytime >= 1500 ? 194 : 40;
    }
  }
  if (!pan && multimap) {
    PostSideviewEvent(12, startScreen);
    Redraw();
    return 0;
  }
  // A tap of 239 ms or less in the middle of such a page does nothing.
  if (longPress && otherPage) {
    PlayResource("ZV_BEEP1.WAV");
    PostSideviewEvent(1, startScreen);
    Redraw();
    return 0;
  }
  if (RUN_MODE == RUN_SIM && pan && AircraftCategory == umParaglider) return 99;
  return 0;
}
