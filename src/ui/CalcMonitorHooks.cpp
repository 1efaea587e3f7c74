// The dialog engine's side of calc/MonitorLinks.h.
#include "calc/MonitorLinks.h"

#include "ui/InputEvents.h"
#include "ui/Message.h"

// Each case passes on exactly one event and touches no state here; a value outside the four cases
// runs nothing.
void CalcMonitorEvent(MonitorEvent event) {
  switch (event) {
    case MonitorEvent::TeamPositionReached:
      InputEvents::processGlideComputer(GCE_TEAM_POS_REACHED);
      break;
    case MonitorEvent::FinalGlideAbove:
      InputEvents::processGlideComputer(GCE_FLIGHTMODE_FINALGLIDE_ABOVE);
      break;
    case MonitorEvent::FinalGlideBelow:
      InputEvents::processGlideComputer(GCE_FLIGHTMODE_FINALGLIDE_BELOW);
      break;
    case MonitorEvent::FinalGlideTerrain:
      InputEvents::processGlideComputer(GCE_FLIGHTMODE_FINALGLIDE_TERRAIN);
      break;
  }
}

// The acknowledgement covers alarms already queued, so it has to come before the new text is
// added.
void CalcAlarmMessage(unsigned ms, const char* text) {
  Message::Acknowledge(MSG_ALARM);
  Message::AddMessage(ms, MSG_ALARM, text);
}
