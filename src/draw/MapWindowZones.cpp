// The screen zones that taps on the map are judged against.
#include "core/GlobalsState.h"
#include "draw/MapWindow.h"
#include "platform/screen/ScreenScale.h"

void MapWindow::UpdateActiveScreenZone(const PixelRect& rect) {
  // Pixels scaled in 1024ths: a screen_scale_int of 2048 turns 15 into 30.
  const int s15 = (ScreenScale::screen_scale_int * 15) / 1024;
  Y_BottomBar = short(rect.bottom - BottomSize);
  P_Doubleclick_bottomright = {rect.right - BottomSize - s15, rect.bottom - BottomSize - s15};
  P_MenuIcon_DrawBottom = {rect.right - AircraftMenuSize, Y_BottomBar - 14};
  P_MenuIcon_noDrawBottom = {rect.right - AircraftMenuSize, rect.bottom - AircraftMenuSize};
  P_UngestureLeft = {CompassMenuSize, CompassMenuSize};
  P_UngestureRight = {rect.right - CompassMenuSize, CompassMenuSize};
  Y_Up = short(Y_BottomBar / 2);
  // Subtracting the half gives an odd height's spare pixel to the split: 481 makes Y_Up 240 and
  // Y_Down 241.
  Y_Down = short(Y_BottomBar - Y_BottomBar / 2);
  const int centre = (rect.left + rect.right) / 2;
  // Leaves a sixth of the width on each side: 600 pixels from 0 give 100 and 500.
  X_Left = short(centre - rect.GetWidth() / 3);
  X_Right = short(centre + rect.GetWidth() / 3);
}
