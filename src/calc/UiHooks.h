// What the flight computer asks of the dialog engine above it, which defines
// these (ui/CalcHooks.cpp): calc includes nothing of ui.
#pragma once

enum class CalcEvent {
  Takeoff,
  Landing,
  FlightModeClimb,
  FlightModeCruise,
  TeamPositionReached,
  FinalGlideAbove,
  FinalGlideBelow,
  FinalGlideTerrain,
};

// Queues the glide-computer event for the main thread (dropped when the
// queue is full).
void CalcGlideComputerEvent(CalcEvent event);
// A glide-computer message on the screen for ms milliseconds
// (Message::AddMessage of type MSG_GLIDECOMPUTER).
void CalcGlideComputerMessage(unsigned ms, const char* text);
// Removes the alarm messages shown, then shows text as an alarm message for
// ms milliseconds (Message::Acknowledge and Message::AddMessage of MSG_ALARM).
void CalcAlarmMessage(unsigned ms, const char* text);
