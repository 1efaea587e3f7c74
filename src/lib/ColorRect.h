// RGB/HSL conversion to make a colour lighter or darker keeping its hue, and
// the overlap test of two screen rectangles.
#pragma once

#include <cstdint>

// r, g, b in 0..255; H a fraction of a turn in [0, 1); S, L in [0, 1].
void RGBtoHSL(float r, float g, float b, float* H, float* S, float* L);
double HuetoRGB(double m1, double m2, double h);
void HSLtoRGB(float* r, float* g, float* b, float H, float S, float L);
// Multiplies the colour's lightness by light, in place; components stop at 255.
void rgb_lightness(uint8_t& r, uint8_t& g, uint8_t& b, float light);

// True when the rectangles (right and bottom exclusive) share a pixel. Any
// rectangle type with left, top, right and bottom (PixelRect).
template <class Rect>
bool CheckRectOverlap(const Rect* rc1, const Rect* rc2) {
  return rc1->left < rc2->right && rc2->left < rc1->right && rc1->top < rc2->bottom && rc2->top < rc1->bottom;
}
