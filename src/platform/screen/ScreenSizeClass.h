// The screen size classes and the terrain shading step, which the screen
// set-up (ui/ScreenSetup.h) decides and the map's layers read.
#pragma once

// Screen size classes (`ScreenSize`). Classes above sslandscape are
// landscape; ssnone is any size the table does not list (automatic layout).
enum ScreenSize_t : short {
  ssnone = 0,
  ss240x320 = 1,
  ss240x400 = 2,  // no size gives it: 240 x 400 takes ss240x320
  ss272x480 = 3,
  ss480x640 = 4,
  ss480x800 = 5,
  ss600x800 = 6,
  sslandscape = 7,
  ss320x240 = 8,
  ss400x240 = 9,
  ss480x234 = 10,
  ss480x272 = 11,
  ss640x480 = 12,
  ss800x480 = 13,
  ss800x600 = 14,
};

// The terrain shading step in pixels: the command line's, else 2 or 4 by
// e-reader model, else twice the screen scale held to 2..4. Any thread.
// Defined by the screen set-up (ui/ScreenSetup.cpp).
int TerrainQuantization();
