// The 8-bit greyscale memory canvas: a view of a pixel buffer with a current
// pen, brush, font and text colours. Every primitive clips to the buffer.
#pragma once

#include <cstdint>

#include "platform/screen/Color.h"
#include "lib/PixelTypes.h"
#include "platform/screen/ImageBuffer.h"

class Font;
class Bitmap;

class Canvas {
public:
  static constexpr int OPAQUE = 0;
  static constexpr int TRANSPARENT = 1;

  WritableImageBuffer buffer;
  Pen pen;
  Brush brush;
  const Font* font = nullptr;
  Color text_color{0, Color::OPAQUE};
  Color background_color{255, Color::OPAQUE};
  int background_mode = OPAQUE;

  Canvas() = default;
  explicit Canvas(const WritableImageBuffer& b) : buffer(b) {}
  Canvas(const Canvas&) = default;
  Canvas& operator=(const Canvas&) = default;
  virtual ~Canvas() = default;

  bool IsDefined() const { return buffer.data != nullptr; }
  unsigned GetWidth() const { return buffer.width; }
  unsigned GetHeight() const { return buffer.height; }
  PixelSize GetSize() const { return {int(buffer.width), int(buffer.height)}; }
  PixelRect GetRect() const { return {0, 0, int(buffer.width), int(buffer.height)}; }
  uint8_t GetPixel(unsigned x, unsigned y) const { return *buffer.At(x, y); }

  void Select(const Pen& p) { pen = p; }
  void Select(const Brush& b) { brush = b; }
  void Select(const Font& f) { font = &f; }
  void SetTextColor(Color c) { text_color = c; }
  void SetBackgroundColor(Color c) { background_color = c; }
  void SetBackgroundOpaque() { background_mode = OPAQUE; }
  void SetBackgroundTransparent() { background_mode = TRANSPARENT; }

  // Rectangles, lines and polygons.
  void DrawFilledRectangle(int left, int top, int right, int bottom, Color color);
  void DrawOutlineRectangle(int left, int top, int right, int bottom, Color color);
  void DrawOutlineRectangle(int left, int top, int right, int bottom, const Pen& p);
  void DrawHLine(int x1, int x2, int y, Color color);
  void DrawLine(int ax, int ay, int bx, int by);
  void DrawPolyline(const RasterPoint* points, unsigned count);
  void DrawPolygon(const RasterPoint* points, unsigned count);
  void DrawRoundRectangle(int left, int top, int right, int bottom, int ellipse_width,
                          int ellipse_height);
  // Arc shapes as polygons (brush fill, pen outline). Angles are sine-table
  // indices, 4096 a turn, clockwise from up; the arc runs clockwise from
  // start to end, and start == end is the whole turn.
  // A pie from the centre, or with horizon the chord segment cut off by the
  // line between the arc's ends.
  void DrawSegment(int x, int y, int radius, int start, int end, bool horizon = false);
  // The ring sector between the two radii.
  void DrawAnnulus(int x, int y, int small_radius, int big_radius, int start, int end);
  // The sector of big_radius joined to the rest of the circle of small_radius.
  void DrawKeyhole(int x, int y, int small_radius, int big_radius, int start, int end);
  void DrawButton(PixelRect rc, bool down);
  void InvertRectangle(int left, int top, int right, int bottom);
  void Clear(Color color) { DrawFilledRectangle(0, 0, int(GetWidth()), int(GetHeight()), color); }

  // Text, measured and rendered through the text cache in the selected font.
  // Formatted-text flags: 0x1 centre, 0x2 right, 0x4 centre vertically,
  // 0x10 word wrap, 0x400 measure only (bottom = top + height), 0x800 underline.
  PixelSize CalcTextSize(const char* text) const;
  PixelSize CalcTextSize(const char* text, size_t length) const;
  void DrawText(int x, int y, const char* text);
  void DrawText(int x, int y, const char* text, size_t length);
  void DrawTransparentText(int x, int y, const char* text);
  void DrawOpaqueText(int x, int y, const PixelRect& rc, const char* text);
  void DrawClippedText(int x, int y, int width, const char* text);
  void DrawFormattedText(PixelRect* rc, const char* text, unsigned format);

  // Copies from an image (rows processed left to right, top to bottom; the
  // destination is clipped, the source is the caller's to keep in range).
  void Copy(int dest_x, int dest_y, int width, int height, ConstImageBuffer src, int src_x, int src_y);
  void CopyNot(int dest_x, int dest_y, int width, int height, ConstImageBuffer src, int src_x, int src_y);
  void CopyOr(int dest_x, int dest_y, int width, int height, ConstImageBuffer src, int src_x, int src_y);
  void CopyNotOr(int dest_x, int dest_y, int width, int height, ConstImageBuffer src, int src_x, int src_y);
  void CopyAnd(int dest_x, int dest_y, int width, int height, ConstImageBuffer src, int src_x, int src_y);
  void CopyTransparentWhite(int dest_x, int dest_y, int width, int height, ConstImageBuffer src,
                            int src_x, int src_y);
  void AlphaBlend(int dest_x, int dest_y, int width, int height, ConstImageBuffer src, int src_x,
                  int src_y, int src_width, int src_height, uint8_t alpha);
  void AlphaBlendNotWhite(int dest_x, int dest_y, int width, int height, ConstImageBuffer src,
                          int src_x, int src_y, int src_width, int src_height, uint8_t alpha);
  // What CopyNotOr of the mask onto the source, the source copied to a
  // scratch image and AlphaBlendNotWhite of that image here leave here, in
  // one pass: each pixel blended with the source's where the mask is set
  // and the source not white. Source and mask are read at the destination's
  // place and left as they are.
  void BlendThroughMask(const PixelRect& rc, ConstImageBuffer src, ConstImageBuffer mask, uint8_t alpha);
  void Copy(const Canvas& src) { Copy(0, 0, int(src.GetWidth()), int(src.GetHeight()), src.buffer, 0, 0); }

  // Nearest-neighbour stretches of the source rectangle onto the destination rectangle.
  void Stretch(int dest_x, int dest_y, int dest_width, int dest_height, ConstImageBuffer src,
               int src_x, int src_y, int src_width, int src_height);
  void StretchOr(int dest_x, int dest_y, int dest_width, int dest_height, ConstImageBuffer src,
                 int src_x, int src_y, int src_width, int src_height);
  void StretchAnd(int dest_x, int dest_y, int dest_width, int dest_height, ConstImageBuffer src,
                  int src_x, int src_y, int src_width, int src_height);

  // The same with a bitmap as the source, and the whole-image forms.
  void Copy(int dest_x, int dest_y, int width, int height, const Bitmap& src, int src_x, int src_y);
  void CopyNot(int dest_x, int dest_y, int width, int height, const Bitmap& src, int src_x, int src_y);
  void CopyOr(int dest_x, int dest_y, int width, int height, const Bitmap& src, int src_x, int src_y);
  void CopyNotOr(int dest_x, int dest_y, int width, int height, const Bitmap& src, int src_x, int src_y);
  void CopyAnd(int dest_x, int dest_y, int width, int height, const Bitmap& src, int src_x, int src_y);
  void Copy(const Bitmap& src);
  void CopyAnd(const Bitmap& src);
  void Copy(const Canvas& src, int src_x, int src_y);
  void Stretch(int dest_x, int dest_y, int dest_width, int dest_height, const Bitmap& src, int src_x,
               int src_y, int src_width, int src_height);
  void Stretch(int dest_x, int dest_y, int dest_width, int dest_height, const Bitmap& src);
  void Stretch(const Canvas& src, int src_x, int src_y, int src_width, int src_height);
  void StretchOr(int dest_x, int dest_y, int dest_width, int dest_height, const Bitmap& src, int src_x,
                 int src_y, int src_width, int src_height);
  void StretchAnd(int dest_x, int dest_y, int dest_width, int dest_height, const Bitmap& src,
                  int src_x, int src_y, int src_width, int src_height);
  void StretchNot(const Bitmap& src);
  // A source pixel 0 gives the foreground, any other the background.
  void StretchMono(int dest_x, int dest_y, int dest_width, int dest_height, const Bitmap& src,
                   int src_x, int src_y, int src_width, int src_height, Color foreground,
                   Color background);

  // The arc points of rounded shapes: sine-table indices clockwise from up.
  static unsigned SegmentPoly(RasterPoint* points, int x, int y, int radius, int start, int end,
                              bool forward);
};

// A canvas over part of its parent's buffer. A part that would lie left of or
// above the parent is cut off, so drawing starts at the visible corner.
class SubCanvas : public Canvas {
public:
  SubCanvas(const Canvas& parent, RasterPoint offset, PixelSize size);
};

// A canvas that owns its buffer (pitch = width); the contents start undefined.
class VirtualCanvas : public Canvas {
public:
  VirtualCanvas() = default;
  explicit VirtualCanvas(PixelSize size) { Create(size); }
  VirtualCanvas(const Canvas& /*reference*/, PixelSize size) { Create(size); }
  ~VirtualCanvas() override { Destroy(); }
  VirtualCanvas(const VirtualCanvas&) = delete;
  VirtualCanvas& operator=(const VirtualCanvas&) = delete;

  void Create(PixelSize size);
  void Create(const Canvas& /*reference*/, PixelSize size) { Create(size); }
  void Grow(PixelSize size);
  void Destroy();
};
