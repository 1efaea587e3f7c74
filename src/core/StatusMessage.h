// Timed status messages for the pilot. DoStatusMessage and OutOfMemory are
// declared here for every layer and defined by the dialog engine
// (ui/StatusMessage.cpp), which owns the message queue.
#pragma once

// Plays the drip sound first when playsound; translates a token text; adds
// a blank and data when data is not empty; shows the result for 1.5 s.
void DoStatusMessage(const char* text, const char* data = nullptr, bool playsound = true);
// The task start and finish announcements.
void TaskStartMessage();
void TaskFinishMessage();
// Logs where memory ran out and tells the pilot.
void OutOfMemory(const char* where, int line);
// The GPS time jumped back: at most ten times per run, only with a valid fix.
void MasterTimeReset();
