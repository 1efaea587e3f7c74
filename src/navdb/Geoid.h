// Geoid separation (EGM96 height of the geoid above the WGS84 ellipsoid) on a
// 2-degree grid, for receivers that report ellipsoid altitude in GGA.
#pragma once

constexpr int EGM96_ROWS = 90;   // 90N (row 0) down to 88S (row 89)
constexpr int EGM96_COLS = 180;  // 0E (column 0) eastwards, column 90 at 180

// Byte value - 127 is the separation in metres (generated table).
extern const unsigned char IDR_RASTER_EGM96S[EGM96_ROWS * EGM96_COLS];

// The grid while the lookup is open, null otherwise.
extern const unsigned char* egm96data;

void OpenGeoid();
void CloseGeoid();

// Metres to subtract from an ellipsoid altitude to get altitude above mean sea
// level; 0 when the grid is closed or the position is not a position.
double LookupGeoidSeparation(double lat, double lon);
