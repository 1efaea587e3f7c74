// The dialog engine's side of calc/UiHooks.h.
#include "calc/UiHooks.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"

// Translates each calculator event into the GCE number that the input events are keyed by. The
// switch has no default, so a value without a case is dropped silently.
void CalcGlideComputerEvent(CalcEvent event) {
  switch (event) {
    case CalcEvent::Takeoff: InputEvents::processGlideComputer(GCE_TAKEOFF); break;
    case CalcEvent::Landing: InputEvents::processGlideComputer(GCE_LANDING); break;
    case CalcEvent::FlightModeClimb: InputEvents::processGlideComputer(GCE_FLIGHTMODE_CLIMB); break;
    case CalcEvent::FlightModeCruise: InputEvents::processGlideComputer(GCE_FLIGHTMODE_CRUISE); break;
    case CalcEvent::TeamPositionReached: InputEvents::processGlideComputer(GCE_TEAM_POS_REACHED); break;
    case CalcEvent::FinalGlideAbove: InputEvents::processGlideComputer(GCE_FLIGHTMODE_FINALGLIDE_ABOVE); break;
    case CalcEvent::FinalGlideBelow: InputEvents::processGlideComputer(GCE_FLIGHTMODE_FINALGLIDE_BELOW); break;
    case CalcEvent::FinalGlideTerrain: InputEvents::processGlideComputer(GCE_FLIGHTMODE_FINALGLIDE_TERRAIN); break;
  }
}

// Adds the text under its own type, without acknowledging earlier ones as CalcAlarmMessage does.
void CalcGlideComputerMessage(unsigned ms, const char* text) { Message::AddMessage(ms, MSG_GLIDECOMPUTER, text); }

// Acknowledges the alarm type first, then adds the text: in the other order the acknowledgement
// would also cover the new alarm.
void CalcAlarmMessage(unsigned ms, const char* text) {
  Message::Acknowledge(MSG_ALARM);
  Message::AddMessage(ms, MSG_ALARM, text);
}
