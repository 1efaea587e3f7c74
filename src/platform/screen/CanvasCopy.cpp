// Copies, blends and stretches between pixel buffers; sub-canvases and
// off-screen canvases.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/screen/Canvas.h"
#include "platform/screen/TextRecord.h"

namespace {

// Clips the destination rectangle to the canvas, moving the source origin by
// what is cut at the left and top. False when nothing remains.
bool ClipCopy(const Canvas& c, int& dx, int& dy, int& w, int& h, int& sx, int& sy) {
  if (!c.IsDefined() || w <= 0 || h <= 0) return false;
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = int(std::min<int64_t>(w, int64_t(c.buffer.width) - dx));
  h = int(std::min<int64_t>(h, int64_t(c.buffer.height) - dy));
  return w > 0 && h > 0;
}

// Keeps the source rectangle inside the source image as well, moving the
// destination with it: a picture smaller than its caller expects (a damaged
// or foreign bitmap file) is drawn as far as it goes, never read beyond.
bool ClipSource(const ConstImageBuffer& src, int& dx, int& dy, int& w, int& h, int& sx, int& sy) {
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = int(std::min<int64_t>(w, int64_t(src.width) - sx));
  h = int(std::min<int64_t>(h, int64_t(src.height) - sy));
  return w > 0 && h > 0;
}

// replace: the result does not depend on what was there (the texts under it go).
template <class Op>
void CopyRows(Canvas& c, int dx, int dy, int w, int h, const ConstImageBuffer& src, int sx, int sy,
              Op op, bool replace = false) {
  if (src.data == nullptr || !ClipSource(src, dx, dy, w, h, sx, sy) ||
      !ClipCopy(c, dx, dy, w, h, sx, sy))
    return;
  // An icon or bitmap: the pixels it changes are a picture no text may cover.
  std::optional<zv::PictureScope> picture;
  if (zv::TextRecording()) {
    zv::text_record::Copy(c, dx, dy, w, h, src, sx, sy, replace);
    if (zv::text_record::SmallPicture(c, w, h, src)) picture.emplace(c, PixelRect{dx, dy, dx + w, dy + h});
  }
  for (int y = 0; y < h; ++y) {
    uint8_t* d = c.buffer.At(unsigned(dx), unsigned(dy + y));
    const uint8_t* s = src.At(unsigned(sx), unsigned(sy + y));
    op(d, s, size_t(w));
  }
}

template <class Pixel>
auto PerPixel(Pixel pixel) {
  return [pixel](uint8_t* d, const uint8_t* s, size_t n) {
    for (size_t i = 0; i < n; ++i) d[i] = pixel(d[i], s[i]);
  };
}

}  // namespace

void Canvas::Copy(int dx, int dy, int w, int h, ConstImageBuffer src, int sx, int sy) {
  CopyRows(
      *this, dx, dy, w, h, src, sx, sy, [](uint8_t* d, const uint8_t* s, size_t n) { std::memmove(d, s, n); },
      true);
}

void Canvas::CopyNot(int dx, int dy, int w, int h, ConstImageBuffer src, int sx, int sy) {
  CopyRows(*this, dx, dy, w, h, src, sx, sy, PerPixel([](uint8_t, uint8_t s) { return uint8_t(~s); }), true);
}

void Canvas::CopyOr(int dx, int dy, int w, int h, ConstImageBuffer src, int sx, int sy) {
  CopyRows(*this, dx, dy, w, h, src, sx, sy, PerPixel([](uint8_t d, uint8_t s) { return uint8_t(d | s); }));
}

void Canvas::CopyNotOr(int dx, int dy, int w, int h, ConstImageBuffer src, int sx, int sy) {
  CopyRows(*this, dx, dy, w, h, src, sx, sy,
           PerPixel([](uint8_t d, uint8_t s) { return uint8_t(d | uint8_t(~s)); }));
}

void Canvas::CopyAnd(int dx, int dy, int w, int h, ConstImageBuffer src, int sx, int sy) {
  CopyRows(*this, dx, dy, w, h, src, sx, sy, PerPixel([](uint8_t d, uint8_t s) { return uint8_t(d & s); }));
}

void Canvas::CopyTransparentWhite(int dx, int dy, int w, int h, ConstImageBuffer src, int sx, int sy) {
  CopyRows(*this, dx, dy, w, h, src, sx, sy,
           PerPixel([](uint8_t d, uint8_t s) { return s == 255 ? d : s; }));
}

void Canvas::AlphaBlend(int dx, int dy, int w, int h, ConstImageBuffer src, int sx, int sy, int, int,
                        uint8_t alpha) {
  CopyRows(*this, dx, dy, w, h, src, sx, sy, PerPixel([alpha](uint8_t d, uint8_t s) {
             return uint8_t(d + ((int(alpha) * (int(s) - int(d))) >> 8));
           }));
}

void Canvas::AlphaBlendNotWhite(int dx, int dy, int w, int h, ConstImageBuffer src, int sx, int sy,
                                int, int, uint8_t alpha) {
  CopyRows(*this, dx, dy, w, h, src, sx, sy, PerPixel([alpha](uint8_t d, uint8_t s) {
             return s == 255 ? d : uint8_t(d + ((int(alpha) * (int(s) - int(d))) >> 8));
           }));
}

void Canvas::BlendThroughMask(const PixelRect& rc, ConstImageBuffer src, ConstImageBuffer mask, uint8_t alpha) {
  if (!IsDefined() || src.data == nullptr || mask.data == nullptr) return;
  const int left = std::max(rc.left, 0), top = std::max(rc.top, 0);
  const int right = int(std::min<int64_t>({rc.right, buffer.width, src.width, mask.width}));
  const int bottom = int(std::min<int64_t>({rc.bottom, buffer.height, src.height, mask.height}));
  if (left >= right || top >= bottom) return;
  const size_t n = size_t(right - left);
  const int a = alpha;
  for (int y = top; y < bottom; ++y) {
    uint8_t* d = buffer.At(unsigned(left), unsigned(y));
    const uint8_t* s = src.At(unsigned(left), unsigned(y));
    const uint8_t* m = mask.At(unsigned(left), unsigned(y));
    // Selects only, so that the compiler widens the loop.
    for (size_t i = 0; i < n; ++i) {
      const uint8_t v = uint8_t(s[i] | uint8_t(~m[i]));
      const uint8_t blended = uint8_t(d[i] + ((a * (int(v) - int(d[i]))) >> 8));
      d[i] = v == 255 ? d[i] : blended;
    }
  }
}

namespace {

// replace: the pixel is the source's whatever the target held.
template <class Pixel>
void StretchImpl(Canvas& c, int dx, int dy, int dw, int dh, const ConstImageBuffer& src, int sx,
                 int sy, int sw, int sh, Pixel pixel, bool replace = false) {
  if (!c.IsDefined() || src.data == nullptr || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  if (dw >= 16384 || dh >= 16384) return;
  // A source rectangle beyond the image is not guessed at: nothing is drawn.
  if (sx < 0 || sy < 0 || int64_t(sx) + sw > int64_t(src.width) || int64_t(sy) + sh > int64_t(src.height))
    return;
  // Cut what lies outside the canvas, moving and shortening the source in proportion.
  if (dx < 0) {
    const int cut = -dx;
    sx += int(int64_t(cut) * sw / dw);
    sw -= int(int64_t(cut) * sw / dw);
    dw -= cut;
    dx = 0;
  }
  if (dy < 0) {
    const int cut = -dy;
    sy += int(int64_t(cut) * sh / dh);
    sh -= int(int64_t(cut) * sh / dh);
    dh -= cut;
    dy = 0;
  }
  if (int64_t(dx) + dw > int64_t(c.buffer.width)) {
    const int cut = int(int64_t(dx) + dw - c.buffer.width);
    sw -= int(int64_t(cut) * sw / dw);
    dw -= cut;
  }
  if (int64_t(dy) + dh > int64_t(c.buffer.height)) {
    const int cut = int(int64_t(dy) + dh - c.buffer.height);
    sh -= int(int64_t(cut) * sh / dh);
    dh -= cut;
  }
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // Target column x shows source column x * sw / dw (rounded down), row y
  // source row y * sh / dh; the columns are worked out once.
  std::vector<uint32_t> column(static_cast<size_t>(dw));
  for (int x = 0; x < dw; ++x) column[size_t(x)] = uint32_t(int64_t(x) * sw / dw);
  int previous_row = -1;
  const uint8_t* previous = nullptr;
  for (int y = 0; y < dh; ++y) {
    const int src_row = sy + int(int64_t(y) * sh / dh);
    uint8_t* d = c.buffer.At(unsigned(dx), unsigned(dy + y));
    if (replace && src_row == previous_row) {
      // An enlarged row again: the row above, already made.
      std::memcpy(d, previous, size_t(dw));
    } else if (replace && (dw == 2 * sw || dw == 4 * sw)) {
      // Each source pixel twice or four times (the terrain's steps), in loops
      // the compiler widens.
      const uint8_t* s = src.At(unsigned(sx), unsigned(src_row));
      if (dw == 2 * sw) {
        for (int x = 0; x < sw; ++x) d[2 * x] = d[2 * x + 1] = s[x];
      } else {
        for (int x = 0; x < sw; ++x) d[4 * x] = d[4 * x + 1] = d[4 * x + 2] = d[4 * x + 3] = s[x];
      }
    } else {
      const uint8_t* s = src.At(unsigned(sx), unsigned(src_row));
      for (int x = 0; x < dw; ++x) d[x] = pixel(d[x], s[column[size_t(x)]]);
    }
    previous_row = src_row;
    previous = d;
  }
}

// A small stretched bitmap is a picture of its own (see CopyRows).
void StretchedPicture(std::optional<zv::PictureScope>& picture, const Canvas& c, int dx, int dy, int dw, int dh,
                      const ConstImageBuffer& src) {
  if (zv::TextRecording() && zv::text_record::SmallPicture(c, dw, dh, src))
    picture.emplace(c, PixelRect{dx, dy, dx + dw, dy + dh});
}

}  // namespace

void Canvas::Stretch(int dx, int dy, int dw, int dh, ConstImageBuffer src, int sx, int sy, int sw,
                     int sh) {
  if (dw == sw && dh == sh) {
    Copy(dx, dy, dw, dh, src, sx, sy);
    return;
  }
  std::optional<zv::PictureScope> picture;
  StretchedPicture(picture, *this, dx, dy, dw, dh, src);
  StretchImpl(*this, dx, dy, dw, dh, src, sx, sy, sw, sh, [](uint8_t, uint8_t s) { return s; }, true);
  // A picture stretched over texts replaces them (its own texts are not followed).
  if (zv::TextRecording()) zv::text_record::Fill(*this, dx, dy, dx + dw, dy + dh);
}

void Canvas::StretchOr(int dx, int dy, int dw, int dh, ConstImageBuffer src, int sx, int sy, int sw,
                       int sh) {
  std::optional<zv::PictureScope> picture;
  StretchedPicture(picture, *this, dx, dy, dw, dh, src);
  StretchImpl(*this, dx, dy, dw, dh, src, sx, sy, sw, sh,
              [](uint8_t d, uint8_t s) { return uint8_t(d | s); });
}

void Canvas::StretchAnd(int dx, int dy, int dw, int dh, ConstImageBuffer src, int sx, int sy, int sw,
                        int sh) {
  std::optional<zv::PictureScope> picture;
  StretchedPicture(picture, *this, dx, dy, dw, dh, src);
  StretchImpl(*this, dx, dy, dw, dh, src, sx, sy, sw, sh,
              [](uint8_t d, uint8_t s) { return uint8_t(d & s); });
}

SubCanvas::SubCanvas(const Canvas& parent, RasterPoint offset, PixelSize size) : Canvas(parent) {
  int64_t x = offset.x, y = offset.y, w = size.cx, h = size.cy;
  if (x < 0) { w += x; x = 0; }
  if (y < 0) { h += y; y = 0; }
  w = std::clamp<int64_t>(std::min<int64_t>(w, int64_t(parent.buffer.width) - x), 0, INT32_MAX);
  h = std::clamp<int64_t>(std::min<int64_t>(h, int64_t(parent.buffer.height) - y), 0, INT32_MAX);
  buffer.width = unsigned(w);
  buffer.height = unsigned(h);
  // An empty sub-canvas keeps the parent's first pixel: nothing is written through it.
  if (parent.buffer.data != nullptr && w > 0 && h > 0)
    buffer.data = parent.buffer.At(unsigned(x), unsigned(y));
}

void VirtualCanvas::Create(PixelSize size) {
  Destroy();
  const unsigned w = unsigned(std::max(size.cx, 0)), h = unsigned(std::max(size.cy, 0));
  buffer.data = new uint8_t[size_t(w) * h + 1];
  buffer.pitch = w;
  buffer.width = w;
  buffer.height = h;
  zv::text_record::Register(buffer.data, w, w, h);
  pen = Pen(Pen::SOLID, 0, Color(0, Color::OPAQUE));
  brush = Brush(Color(0, Color::TRANSPARENT));
  font = nullptr;
  background_mode = OPAQUE;
}

void VirtualCanvas::Grow(PixelSize size) {
  if (unsigned(std::max(size.cx, 0)) <= buffer.width && unsigned(std::max(size.cy, 0)) <= buffer.height)
    return;
  Create({std::max(size.cx, int(buffer.width)), std::max(size.cy, int(buffer.height))});
}

void VirtualCanvas::Destroy() {
  if (buffer.data != nullptr) zv::text_record::Unregister(buffer.data);
  delete[] buffer.data;
  buffer = WritableImageBuffer{};
}
