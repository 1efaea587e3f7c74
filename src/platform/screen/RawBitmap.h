// A grey image the terrain shading fills row by row and stretches onto the
// map. Rows are padded to a multiple of 4 pixels.
#pragma once

#include <cstdint>
#include <memory>

class Canvas;

using BGRColor = uint8_t;  // one grey byte per pixel

class RawBitmap {
public:
  RawBitmap(unsigned width, unsigned height);
  virtual ~RawBitmap() = default;
  RawBitmap(const RawBitmap&) = delete;
  RawBitmap& operator=(const RawBitmap&) = delete;

  unsigned GetWidth() const { return width; }
  unsigned GetHeight() const { return height; }
  unsigned GetCorrectedWidth() const { return corrected_width; }
  BGRColor* GetBuffer() { return buffer.get(); }
  BGRColor* GetRow(unsigned y) { return buffer.get() + size_t(y) * corrected_width; }

  // Stretches (0, 0, width, height) onto the canvas rectangle.
  void StretchTo(unsigned width, unsigned height, Canvas& canvas, int dest_x, int dest_y,
                 unsigned dest_width, unsigned dest_height) const;

private:
  const unsigned width;
  const unsigned height;
  const unsigned corrected_width;
  std::unique_ptr<BGRColor[]> buffer;
};
