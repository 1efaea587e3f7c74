// The welcome page of the start: version, processor, run mode, waypoints,
// free memory and a warning of a GPS altitude offset.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GlobalsState.h"
#include "core/Language.h"
#include "core/Settings.h"
#include "core/Units.h"
#include "core/Version.h"
#include "draw/FlightMode.h"
#include "draw/Gauges.h"
#include "draw/MapSpaceMode.h"
#include "draw/MapWindow.h"
#include "draw/UiHooks.h"
#include "lib/TextWrapArray.h"
#include "navdb/waypoints/Waypoint.h"
#include "platform/font/FontSet.h"
#include "platform/os/SystemInfo.h"
#include "platform/screen/ScreenScale.h"

unsigned WelcomeWaypointCount(size_t slots) { return slots > NUMRESWP ? unsigned(slots - NUMRESWP) : 0; }

void MapWindow::DrawWelcomeZeva(ZVSurface& surface, const PixelRect& rc) {
  if (ZVevent == 1) DrawSetModeType(0, 1);  // a tap: on to the map
  ZVevent = 0;
  static double freeRam = -1;
  if (freeRam < 0) freeRam = CheckFreeRam() / (1024.0 * 1024.0);

  const int s = ScreenScale::screen_scale_int;
  auto S = [s](int n) { return n * s >> 10; };
  surface.SelectObject(MapWindowBoldFont);
  surface.SetBackgroundTransparent();
  surface.SetTextColor(ZVColor::Grey(254));
  PixelSize size{};
  surface.GetTextSize("Z", &size);
  const int x = rc.left + S(4);
  int y = rc.top + S(2);
  char line[200];
  // A line wider than the page goes on, on the lines below, after its last
  // comma that fits, else at its last blank that fits (a long processor
  // line on a narrow portrait page).
  const int room = rc.right - S(4) - x;
  auto fits = [&](const std::string& t, size_t n) { return surface.GetTextWidth(t.substr(0, n).c_str()) <= room; };
  auto write = [&](const char* text) {
    std::string rest = text;
    while (!rest.empty()) {
      size_t cut = rest.size();
      if (!fits(rest, cut)) {
        size_t blank = rest.rfind(' ', cut - 1), comma = rest.rfind(", ", cut - 1);
        while (comma != std::string::npos && comma > 0 && !fits(rest, comma + 1)) comma = rest.rfind(", ", comma - 1);
        while (blank != std::string::npos && blank > 0 && !fits(rest, blank)) blank = rest.rfind(' ', blank - 1);
        if (comma != std::string::npos && comma > 0)
          cut = comma + 1;
        else if (blank != std::string::npos && blank > 0)
          cut = blank;
      }
      surface.DrawText(x, y, rest.substr(0, cut).c_str());
      y += size.cy;
      const size_t next = rest.find_first_not_of(' ', cut);
      rest = next == std::string::npos ? std::string() : rest.substr(next);
    }
  };
  // The build's own version and day, as the start screen shows them.
  snprintf(line, sizeof(line), "ZEVARO v%s (%s)", BuildVersion(), BuildDate());
  write(line);
  if (HaveSystemInfo) {
    snprintf(line, sizeof(line), "CPUs: #%d running at %d Mhz, %d bogoMips", SystemInfo.ncpus,
             atoi(SystemInfo.mhz.c_str()), atoi(SystemInfo.bogomips.c_str()));
    write(line);
  }
  write(RUN_MODE == RUN_SIM ? "SIMU" : "FLY");
  y += size.cy / 2;
  size_t slots;
  {
    CScopeLock lock(LockTaskData, UnlockTaskData);
    slots = WayPointList.size();
  }
  snprintf(line, sizeof(line), "Waypoints loaded: %u", WelcomeWaypointCount(slots));
  write(line);
  snprintf(line, sizeof(line), "Free RAM: %0.1fM", freeRam);
  write(line);
  if (GPSAltitudeOffset != 0) {
    snprintf(line, sizeof(line), "WARNING: HGPS offset: %+.0f)", GPSAltitudeOffset / 1000 * ALTITUDEMODIFY);
    write(line);
  }
  // What the page waits for, and while the screen is locked where to tap:
  // the lines stand above the bottom bar, the last one lowest.
  // Each line broken at its words to the page's width; while locked they
  // keep above the corner that takes the double tap.
  std::vector<std::string> lines;
  TextWrapArray wrapped;
  for (const std::string& line : WelcomeWaitLines()) {
    wrapped.update(surface, rc.right - rc.left - S(8), line.c_str());
    for (size_t i = 0; i < wrapped.size(); ++i) lines.emplace_back(wrapped[i]);
  }
  int bottom = rc.bottom - BottomSize - S(2);
  if (LockModeStatus) bottom = std::min(bottom, P_Doubleclick_bottomright.y - S(4));
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const int w = surface.GetTextWidth(it->c_str());
    bottom -= size.cy;
    surface.DrawText(rc.left + std::max(0, (rc.right - rc.left - w) / 2), bottom, it->c_str());
  }
  if (LockModeStatus) {
    // The corner that takes the double tap.
    const ZVBrush white(ZVColor::Grey(254));
    const int t = std::max(2, S(2));
    const RasterPoint& c = P_Doubleclick_bottomright;
    const PixelRect sides[] = {{c.x, c.y, rc.right, c.y + t}, {c.x, rc.bottom - t, rc.right, rc.bottom},
                               {c.x, c.y, c.x + t, rc.bottom}, {rc.right - t, c.y, rc.right, rc.bottom}};
    for (const PixelRect& side : sides) surface.FillRect(&side, &white);
  }
  surface.SetTextColor(ZVColor::Grey(0));
}

std::vector<std::string> WelcomeWaitLines() {
  std::vector<std::string> lines;
  if (const char* status = GPSStatusText()) {
    lines.emplace_back(MsgToken(1381));
    // Say why when it is more than the wait itself.
    if (std::string(status) != MsgToken(972)) lines.emplace_back(status);
  } else {
    lines.emplace_back(MsgToken(1382));
  }
  if (LockModeStatus) {
    lines.emplace_back(MsgToken(962));
    lines.emplace_back(MsgToken(1380));
  }
  return lines;
}
