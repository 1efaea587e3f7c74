// The main window, as far as the core needs it yet.
#pragma once

#include "platform/PixelTypes.h"

// The main window's client size.
PixelSize MainWindowSize();
