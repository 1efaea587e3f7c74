// What the recorder asks of the display and the dialog engine above it, which
// define these: logger includes nothing of draw or ui. (Its questions go
// through core/MessageBox.h.)
#pragma once

// Wakes the draw thread (MapWindow::RefreshMap); draw/LoggerHooks.cpp.
void LoggerRefreshMap();
// Runs the input event of that name with its argument, when there is one
// (a replayed event line); ui/LoggerHooks.cpp.
void LoggerRunInputEvent(const char* name, const char* argument);
