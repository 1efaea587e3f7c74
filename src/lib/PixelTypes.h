// The screen's integer geometry: points, sizes and rectangles in pixels.
#pragma once

struct RasterPoint {
  int x = 0, y = 0;
  bool operator==(const RasterPoint&) const = default;
};

struct PixelSize {
  int cx = 0, cy = 0;
  bool operator==(const PixelSize&) const = default;
};

// right and bottom are exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PixelRect&) const = default;
  int GetWidth() const { return right - left; }
  int GetHeight() const { return bottom - top; }
  bool Contains(RasterPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};
