// The ranges font sizes and size settings are held to before they reach
// FreeType: an unsigned wrap or a damaged profile must not ask for gigantic
// glyphs.
#pragma once

#include <algorithm>

// Points at 62 dpi: 300 points are about 290 pixels, more than any screen row.
constexpr unsigned kMaxFontPoints = 300;
// The resize settings step in sixteenths (fonts) or eighths (trail) from 10.
constexpr short kMinResizeSetting = 0;
constexpr short kMaxResizeSetting = 20;

inline unsigned ClampFontPoints(unsigned points) { return std::clamp(points, 1u, kMaxFontPoints); }
inline short ClampResizeSetting(short change) {
  return std::clamp(change, kMinResizeSetting, kMaxResizeSetting);
}
