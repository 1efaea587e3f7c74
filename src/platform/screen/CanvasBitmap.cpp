// Copies and stretches with a bitmap or a whole canvas as the source.
#include <vector>

#include "platform/screen/Bitmap.h"
#include "platform/screen/Canvas.h"

// Adapts bitmaps and whole canvases to the pixel-buffer primitives, which do the clipping and
// drawing. Plain copies and stretches hand over the source's buffer, and its type selects the
// buffer overload, so the calls do not recurse. The inverted and two-colour stretches first build
// a mapped copy of the whole bitmap, then stretch that.
void Canvas::Copy(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy) {
  Copy(dx, dy, w, h, src.GetBuffer(), sx, sy);
}
void Canvas::CopyNot(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy) {
  CopyNot(dx, dy, w, h, src.GetBuffer(), sx, sy);
}
void Canvas::CopyOr(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy) {
  CopyOr(dx, dy, w, h, src.GetBuffer(), sx, sy);
}
void Canvas::CopyNotOr(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy) {
  CopyNotOr(dx, dy, w, h, src.GetBuffer(), sx, sy);
}
void Canvas::CopyAnd(int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy) {
  CopyAnd(dx, dy, w, h, src.GetBuffer(), sx, sy);
}

void Canvas::Copy(const Bitmap& src) {
  const PixelSize size = src.GetSize();
  Copy(0, 0, size.cx, size.cy, src.GetBuffer(), 0, 0);
}

// Sized by the canvas, not the bitmap; the buffer overload cuts the area to the smaller of the
// two.
void Canvas::CopyAnd(const Bitmap& src) {
  CopyAnd(0, 0, int(GetWidth()), int(GetHeight()), src.GetBuffer(), 0, 0);
}

// Asks for the full source size even with an offset, and source clipping trims the rest: 100
// columns from sx = 30 leave 70.
void Canvas::Copy(const Canvas& src, int sx, int sy) {
  Copy(0, 0, int(src.GetWidth()), int(src.GetHeight()), src.buffer, sx, sy);
}

void Canvas::Stretch(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw, int sh) {
  Stretch(dx, dy, dw, dh, src.GetBuffer(), sx, sy, sw, sh);
}

void Canvas::Stretch(int dx, int dy, int dw, int dh, const Bitmap& src) {
  const PixelSize size = src.GetSize();
  Stretch(dx, dy, dw, dh, src.GetBuffer(), 0, 0, size.cx, size.cy);
}

// Fills this whole canvas. A source rectangle reaching outside src draws nothing, unless the sizes
// match and it becomes a clipped copy.
void Canvas::Stretch(const Canvas& src, int sx, int sy, int sw, int sh) {
  Stretch(0, 0, int(GetWidth()), int(GetHeight()), src.buffer, sx, sy, sw, sh);
}

void Canvas::StretchOr(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw, int sh) {
  StretchOr(dx, dy, dw, dh, src.GetBuffer(), sx, sy, sw, sh);
}

void Canvas::StretchAnd(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                        int sh) {
  StretchAnd(dx, dy, dw, dh, src.GetBuffer(), sx, sy, sw, sh);
}

namespace {

// The bitmap with every pixel mapped, for the stretches that change pixels.
std::vector<uint8_t> MappedPixels(const Bitmap& src, uint8_t (*map)(uint8_t, const void*), const void* ctx) {
  const ConstImageBuffer b = src.GetBuffer();
  // Rows are packed without padding, so the result's pitch is its width, whatever the bitmap's
  // pitch.
  std::vector<uint8_t> out(size_t(b.width) * b.height);
  for (unsigned y = 0; y < b.height; ++y)
    for (unsigned x = 0; x < b.width; ++x) out[size_t(y) * b.width + x] = map(*b.At(x, y), ctx);
  return out;
}

}  // namespace

void Canvas::StretchNot(const Bitmap& src) {
  if (!src.IsDefined()) return;
  const PixelSize size = src.GetSize();
  // Must outlive the stretch below, which reads the pixels through a bare pointer. The cast keeps
  // the low byte of the promoted int: 200 becomes 55.
  const std::vector<uint8_t> inverted =
      MappedPixels(src, [](uint8_t p, const void*) { return uint8_t(~p); }, nullptr);
  Stretch(0, 0, int(GetWidth()), int(GetHeight()),
          ConstImageBuffer(inverted.data(), unsigned(size.cx), unsigned(size.cx), unsigned(size.cy)), 0, 0,
          size.cx, size.cy);
}

void Canvas::StretchMono(int dx, int dy, int dw, int dh, const Bitmap& src, int sx, int sy, int sw,
                         int sh, Color foreground, Color background) {
  if (!src.IsDefined()) return;
  const PixelSize size = src.GetSize();
  const uint8_t colours[2] = {foreground.luminosity, background.luminosity};
  // The map is a plain function pointer, so the lambda cannot capture and gets the colours through
  // ctx. Mapping the whole bitmap keeps sx and sy valid.
  const std::vector<uint8_t> mono = MappedPixels(
      src, [](uint8_t p, const void* c) { return static_cast<const uint8_t*>(c)[p == 0 ? 0 : 1]; },
      colours);
  Stretch(dx, dy, dw, dh,
          ConstImageBuffer(mono.data(), unsigned(size.cx), unsigned(size.cx), unsigned(size.cy)), sx, sy,
          sw, sh);
}
