// The vario bar's rules, the outlined texts of the heading display, the
// splash picture, the target view's bearing text and the HSI's value texts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lib/PixelTypes.h"
#include "platform/surface/ZVBitmap.h"
#include "platform/surface/ZVColor.h"

class ZVSurface;

constexpr int VARIO_BRICKS = 16;
extern const double positive_vario_step[VARIO_BRICKS];

// The bar's value and its MacCready mark from the frame's records, by
// ZVVarioVal, the flight mode and the aircraft category.
double VarioBarValue(double& mark);
// Bricks lit from the centre for v: upwards (v > 0) or downwards.
int VarioBricksLit(double v);
// The brick of the MacCready mark, 16 for none.
int VarioMcBrick(double mark);

// The text in black at four one-pixel offsets, then in colour on top.
void drawOutlineText(ZVSurface& surface, int x, int y, const char* text, const ZVColor& colour);

// The splash picture "name_WIDTHxHEIGHT.PNG" of the system bitmaps for the
// screen, or a fall-back size; empty when none is found.
ZVBitmap LoadSplash(const char* name);
// The file names LoadSplash tries, in order (at most 4).
int SplashCandidates(const char* name, char names[][64]);
// Blackens rect and draws the bitmap at its top left, as wide as rect and
// as high as its aspect gives.
void DrawSplash(ZVSurface& surface, const PixelRect& rect, const ZVBitmap& bitmap);
// The height of a bitmap drawn width pixels wide.
int SplashHeight(PixelSize bitmap, int width);

// The target view's text for a bearing difference g, degrees.
void TargetBearingText(double g, char* text, size_t size);

// Waypoints loaded: the list's slots less the reserved ones, never below 0.
unsigned WelcomeWaypointCount(size_t slots);
// The welcome page's last lines: what it waits for (the GPS fix, and why
// none comes), and while the screen is locked where to tap to unlock it.
std::vector<std::string> WelcomeWaitLines();

// The HSI's vertical-path scale (pilot's altitude unit) for a difference in
// that unit, its label ("+500ft", "-150m": sign '+' or '-'), and the vertical
// speed (m/s) in the pilot's unit without its name.
double HSIPathScale(double difference);
void HSIPathScaleText(char* text, size_t size, double scale, char sign);
void HSIVarioText(char* text, size_t size, double vario);
