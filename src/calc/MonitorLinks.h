// What the team code, the condition monitors and the altitude alarms ask of
// the dialog engine above the flight computer, which defines these
// (ui/CalcMonitorHooks.cpp): calc includes nothing of ui.
#pragma once

enum class MonitorEvent {
  TeamPositionReached,  // GCE_TEAM_POS_REACHED
  FinalGlideAbove,      // GCE_FLIGHTMODE_FINALGLIDE_ABOVE
  FinalGlideBelow,      // GCE_FLIGHTMODE_FINALGLIDE_BELOW
  FinalGlideTerrain,    // GCE_FLIGHTMODE_FINALGLIDE_TERRAIN
};

// Queues the glide-computer event for the main thread.
void CalcMonitorEvent(MonitorEvent event);
// Removes the alarm messages shown, then shows text as an alarm message for
// ms milliseconds (Message::Acknowledge and Message::AddMessage of MSG_ALARM).
void CalcAlarmMessage(unsigned ms, const char* text);
