// What the flight computer asks of the dialog engine above it, which defines
// these (ui/CalcHooks.cpp): calc includes nothing of ui.
#pragma once

enum class CalcEvent {
  Takeoff,
  Landing,
  FlightModeClimb,
  FlightModeCruise,
};

// Queues the glide-computer event for the main thread (dropped when the
// queue is full).
void CalcGlideComputerEvent(CalcEvent event);
// A glide-computer message on the screen for ms milliseconds
// (Message::AddMessage of type MSG_GLIDECOMPUTER).
void CalcGlideComputerMessage(unsigned ms, const char* text);
