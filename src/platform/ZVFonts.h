#pragma once

// Create / destroy all global fonts for the current screen.
void InitZVFonts();
void DeInitZVFonts();
