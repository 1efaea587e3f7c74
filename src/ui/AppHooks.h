// What the dialog engine asks of the program above it, which defines these
// (src/app): ui includes nothing of app.
#pragma once

#include "lib/PixelTypes.h"

// The main window's client size (the screen globals' size before it exists);
// app/MainWindow.cpp.
PixelSize MainWindowSize();
