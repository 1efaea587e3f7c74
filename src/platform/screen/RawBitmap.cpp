/*
 * Sets up a zeroed grey buffer and hands it to the canvas as a view, without copying pixels here.
 */
#include "platform/screen/RawBitmap.h"

#include "platform/screen/Canvas.h"

// A width of 5 gives rows of 8 bytes.
RawBitmap::RawBitmap(unsigned w, unsigned h)
    : width(w), height(h), corrected_width((w + 3u) & ~3u),
      buffer(new BGRColor[size_t(corrected_width) * h + 1]()) {}

void RawBitmap::StretchTo(unsigned w, unsigned h, Canvas& canvas, int dest_x, int dest_y,
                          unsigned dest_width, unsigned dest_height) const {
  const ConstImageBuffer source(buffer.get(), corrected_width, width, height);
  canvas.Stretch(dest_x, dest_y, int(dest_width), int(dest_height), source, 0, 0, int(w), int(h));
}
