// What the dialog engine asks of the program above it, which defines these
// (src/app): ui includes nothing of app.
#pragma once

#include "lib/PixelTypes.h"

// The main window's client size (the screen globals' size before it exists);
// app/MainWindow.cpp.
PixelSize MainWindowSize();

// The pilot's Exit: the device powers off once the program ends, and the
// main window's close runs (it asks first). A refused close, or no running
// window, leaves the hand-back to the e-reader as it was; app/MainWindow.cpp.
void ExitProgram();

// The configuration dialog for one group (0 system, 1 pilot, 2 aircraft,
// 3 device), refused while flying with the settings locked; and the bracket
// of every settings change, which applies the change flags on leaving
// (app/SettingsChange.cpp).
void SystemConfiguration(short mode);
void SettingsEnter();
void SettingsLeave();

// The main window takes the rectangle WindowResize gives for width x height
// and rebuilds its screen objects; nothing when that is its present size;
// app/MainWindow.cpp.
void ResizeMainWindow(unsigned width, unsigned height);
