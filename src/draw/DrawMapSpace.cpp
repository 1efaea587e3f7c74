// MapWindow::DrawMapSpace: the page MapSpaceMode names, drawn in the map's
// place.
#include <cstdio>

#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/PageSupport.h"
#include "draw/Sideview.h"
#include "draw/Splash.h"
#include "draw/UiHooks.h"
#include "platform/font/FontSet.h"

namespace {

void WelcomePage(ZVSurface& surface, const PixelRect& rc) {
  static double firsttime = -1;
  const NMEA_INFO& info = MapWindow::DrawInfo;
  if (!info.NAVWarning) {
    if (firsttime < 0) firsttime = info.Time;
    if (info.Time > firsttime + 3) {
      // The page switch is the main thread's: it is posted.
      DrawPostModeType(0, 1);
      ZVevent = 0;
      ZVSound("ZV_BEEP1.WAV");
      MapWindow::RefreshMap();
      return;
    }
  }
  if (GlobalModelType == 15000) {
    DrawPostModeType(0, 1);
    ZVevent = 0;
    return;
  }
  MapWindow::DrawWelcomeZeva(surface, rc);
}

}  // namespace

void MapWindow::ZVDrawMultimap_Test(ZVSurface&, const PixelRect&) {}

void MapWindow::DrawMapSpace(ZVSurface& surface, const PixelRect& rc) {
  ReceivePageEvent();
  surface.SelectObject(ZVXSmallFont);
  surface.SetBackgroundTransparent();
  if (MapSpaceMode != PAGE_WELCOME) {
    const PixelRect area = rc;
    surface.FillRect(&area, Appearance.InverseInfoBox ? &ZV_BLACK_BRUSH : &ZV_WHITE_BRUSH);
  } else {
    ZVBitmap splash = LoadSplash("ZVPROFILE");
    if (splash.IsDefined()) DrawSplash(surface, rc, splash);
  }

  if (MapSpaceMode > PAGE_LAST || MapSpaceMode < 0) {
    char text[40];
    snprintf(text, sizeof(text), "MapSpaceMode=%d", MapSpaceMode);
    surface.SelectObject(ZVXTargetFont);
    TextInBoxMode_t mode;
    mode.AlligneCenter = true;
    mode.NoSetFont = true;
    TextInBox(surface, rc, text, (rc.left + rc.right) / 2, IBLSCALE(50), &mode, false);
    return;
  }

  switch (MapSpaceMode) {
    case PAGE_WELCOME: WelcomePage(surface, rc); break;
    case PAGE_MAP: break;
    case PAGE_NEAREST_LANDABLES:
    case PAGE_NEAREST_AIRPORTS:
    case PAGE_COMMONS:
    case PAGE_RECENT:
    case PAGE_NEAREST_TURNPOINTS:
    case PAGE_TRAFFIC:
    case PAGE_NEAREST_AIRSPACES:
    case PAGE_THERMALS: DrawNearest(surface, rc); break;
    case PAGE_RADAR: ZVDrawMultimap_Radar(surface, rc); break;
    case PAGE_SIDEVIEW_TRACK:
    case PAGE_SIDEVIEW_TARGET:
    case PAGE_SIDEVIEW_AIRSPACE:
    case PAGE_VISUAL_GLIDE:
      SetSideviewPage(MapSpaceMode - PAGE_SIDEVIEW_TRACK);
      ZVDrawMultimap_Asp(surface, rc);
      break;
    case PAGE_TEST: ZVDrawMultimap_Test(surface, rc); break;
    default: DrawInfoPage(surface, rc, false); break;
  }
}
