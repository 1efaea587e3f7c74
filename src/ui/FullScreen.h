// A fast redraw of the map.
#pragma once

// Asks the map window for a fast redraw.
void FullScreen();
