#include "core/MainWindow.h"

#include "core/GlobalsState.h"

// Until the main window exists its size is the one the screen globals hold.
PixelSize MainWindowSize() { return PixelSize{ScreenSizeX, ScreenSizeY}; }
