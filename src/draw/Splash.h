// The splash pictures of the welcome page and the start-up dialog.
#pragma once

#include "lib/PixelTypes.h"
#include "platform/surface/ZVBitmap.h"

class ZVSurface;

// The bitmap of the name for this screen size, empty when there is none.
ZVBitmap LoadSplash(const char* name);
// Blackens rc and draws the bitmap at its top left, scaled to its width.
void DrawSplash(ZVSurface& surface, const PixelRect& rc, const ZVBitmap& bitmap);
