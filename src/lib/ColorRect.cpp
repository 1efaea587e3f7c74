/*
 * Scales a colour's lightness by converting RGB to HSL, multiplying L and converting back, so that
 * hue and saturation carry over.
 */
#include "lib/ColorRect.h"

#include <algorithm>

void RGBtoHSL(float r, float g, float b, float* H, float* S, float* L) {
  r /= 255.0f;
  g /= 255.0f;
  b /= 255.0f;
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  *L = (max + min) / 2;
  // A grey has no hue, and returning here keeps delta, a divisor below, from being 0.
  if (max == min) {
    *S = 0;
    *H = 0;
    return;
  }
  const float delta = max - min;
  *S = *L < 0.5f ? delta / (max + min) : delta / (2 - max - min);
  float h;
  if (max == r) h = ((g - b) / delta) / 6;
  else if (max == g) h = ((b - r) / delta + 2) / 6;
  else h = ((r - g) / delta + 4) / 6;
  // Red-dominant colours with more blue than green come out negative: (255, 0, 128) gives about
  // -0.084, which becomes 0.916.
  if (h < 0) h += 1;
  *H = h;
}

// One channel along the hue circle: it rises from m1 to m2 in the first sixth, holds m2 up to one
// half, falls back by two thirds and stays at m1.
double HuetoRGB(double m1, double m2, double h) {
  if (h < 0) h += 1;
  else if (h > 1) h -= 1;
  if (6 * h < 1) return m1 + (m2 - m1) * 6 * h;
  if (2 * h < 1) return m2;
  if (3 * h < 2) return m1 + (m2 - m1) * (2.0 / 3.0 - h) * 6;
  return m1;
}

void HSLtoRGB(float* r, float* g, float* b, float H, float S, float L) {
  auto limit = [](double v) { return static_cast<float>(std::min(v, 255.0)); };
  if (S == 0) {
    *r = *g = *b = limit(L * 255.0);
    return;
  }
  const double m2 = L <= 0.5 ? L * (1 + S) : L + S - L * S;
  const double m1 = 2.0 * L - m2;
  *r = limit(255 * HuetoRGB(m1, m2, H + 1.0 / 3.0));
  *g = limit(255 * HuetoRGB(m1, m2, H));
  *b = limit(255 * HuetoRGB(m1, m2, H - 1.0 / 3.0));
}

void rgb_lightness(uint8_t& r, uint8_t& g, uint8_t& b, float light) {
  // The way back truncates to whole numbers, so factor 1 skips it and leaves the colour exactly as
  // it was.
  if (light == 1.0f) return;
  float H, S, L;
  RGBtoHSL(r, g, b, &H, &S, &L);
  L *= light;
  float fr, fg, fb;
  HSLtoRGB(&fr, &fg, &fb, H, S, L);
  // A negative factor would give components below 0.
  r = static_cast<uint8_t>(std::max(fr, 0.0f));
  g = static_cast<uint8_t>(std::max(fg, 0.0f));
  b = static_cast<uint8_t>(std::max(fb, 0.0f));
}
