// Pixel points, sizes and rectangles of the screen (right and bottom exclusive).
#pragma once

struct RasterPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const RasterPoint&, const RasterPoint&) = default;
};

struct PixelSize {
  int cx = 0;
  int cy = 0;
  friend constexpr bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int GetWidth() const { return right - left; }
  constexpr int GetHeight() const { return bottom - top; }
  constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
  constexpr bool Contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  // True when other lies wholly inside this rectangle.
  constexpr bool Contains(const PixelRect& o) const {
    return left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom;
  }
  friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};
