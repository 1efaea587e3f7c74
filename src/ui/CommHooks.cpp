// The dialog engine's side of comm/UiHooks.h.
#include "comm/UiHooks.h"
#include "draw/MapSpaceMode.h"
#include "ui/FullScreen.h"
#include "ui/InputEvents.h"
#include "ui/SetModeType.h"
#include "core/ProgressDialog.h"

// Sends an event for either state, so the appearance and the loss of traffic can each have their
// own reaction.
void CommFlarmTrafficEvent(bool traffic) {
  InputEvents::processGlideComputer(traffic ? GCE_FLARM_TRAFFIC : GCE_FLARM_NOTRAFFIC);
}
void CommPortRestartEvent() { InputEvents::processGlideComputer(GCE_COMMPORT_RESTART); }
void CommFullScreen() { FullScreen(); }
void CommShowProgress(const char* text) { CreateProgressDialog(text); }
void CommCloseProgress() { CloseProgressDialog(); }
// Returns the page as it is at the moment of the call; nothing is cached.
short CommDisplayPage() { return MapSpaceMode; }
short CommScreenModeType() { return ScreenModeType(); }
