#include "ui/SwitchToMapWindow.h"

#include "core/GlobalsState.h"
#include "core/Settings.h"

// The main window takes the focus by itself (there is one window); the menu
// closes at the next tick.
void SwitchToMapWindow() {
  if (MenuTimeOut < MenuTimeout_Config) MenuTimeOut = MenuTimeout_Config;
}
