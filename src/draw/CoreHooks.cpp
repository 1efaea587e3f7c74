// The map display's side of core/DisplayHooks.h.
#include "core/DisplayHooks.h"

#include "draw/DataOptions.h"
#include "draw/MapWindow.h"
#include "draw/Multimap.h"

void CoreDisplayStartValues() {
  MapWindow::EnableTrailDrift = false;
  Reset_Multimap_Flags();
  Reset_Multimap_Mode();
}

void CoreDisplayGlobalsInit() { MapWindow::zoom.SwitchMode(); }

// The value table keeps texts already looked up, so it has to be refilled once a new language is
// loaded.
void CoreLanguageLoaded() { FillDataOptions(); }
