#pragma once

// Create / destroy all global fonts for the current screen (the font set:
// platform/font/FontSet.h).
void InitZVFonts();
void DeInitZVFonts();
