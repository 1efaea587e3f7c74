// The screen set-up: the handful of screen values every drawing, font, bitmap
// and touch zone is sized from (core/GlobalsState.h, platform/screen/
// ScreenScale.h), derived from the main window's size at start and again after
// every resize; the terrain shading step; the interface layer's start-up step
// and the device-specific hardware hooks.
#pragma once

#include "platform/screen/ScreenSizeClass.h"

// Derives every screen value from the main window's size (the one named by
// SetFormsMainWindow; without one from ScreenSizeX x ScreenSizeY) and the
// e-reader model of its screen device.
void InitZVScreen();
// The same for a given size and e-reader model code (0 unknown, 1 Mini,
// 2 Touch, 3 Glo, 4 Glo HD, 5 Touch 2, 6 Aura). A size with a side of 0 or
// less keeps the values of the last set-up.
void InitZVScreen(int width, int height, int model);

// The size class of a window size (ssnone for a size the table does not list).
ScreenSize_t ScreenSizeClass(int width, int height);
// The aspect class of a window size, from the ratio of the long to the short
// side: 2 (1.166 to 1.5), 3 (to 1.721), 4 (to 1.888), 5 (to 2.112, and below
// 1.166); a ratio of 2.112 or more is halved until it falls below and classed
// again. A side of 0 gives the present `ScreenGeometry`.
short GetScreenGeometry(unsigned width, unsigned height);
// The font size factor of a screen of no size class, from `ScreenSizeY`,
// `ScreenLandscape` and `ScreenGeometry`.
double GetScreen0Ratio();
// TerrainQuantization (platform/screen/ScreenSizeClass.h) is defined here.

// The interface layer's start-up step, after the waypoints are read and before
// home is chosen: the recent go-to list, the mode table, the nearest
// topology items, the custom keys.
void InitZEVARO();
// Device-specific work at start and at shutdown: none on this platform.
void InitCustomHardware();
void DeInitCustomHardware();
