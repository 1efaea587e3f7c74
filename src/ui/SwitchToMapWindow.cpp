#include "ui/SwitchToMapWindow.h"

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "ui/WindowControl.h"

// The keys go to the map again, unless a dialog is still up (a profile
// dialog's reload runs under it); the menu closes at the next tick.
void SwitchToMapWindow() {
  SingleWindow* main = FormsMainWindow();
  if (main != nullptr && main->IsDefined() && main->dialogs.empty()) main->SetFocus();
  if (MenuTimeOut < MenuTimeout_Config) MenuTimeOut = MenuTimeout_Config;
}
