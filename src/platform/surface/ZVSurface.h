// The drawing interface the program draws through: a thin object over a
// Canvas with rectangles as left, top, right, bottom (right and bottom
// exclusive), bitmaps, text, and shapes clipped to a rectangle.
#pragma once

#include <cstdint>
#include <vector>

#include "lib/PixelTypes.h"
#include "platform/surface/ZVBitmap.h"
#include "platform/surface/ZVColor.h"
#include "platform/surface/ZVFont.h"

class Canvas;
class VirtualCanvas;
class Window;

class ZVSurface {
public:
  using OldFont = const ZVFont*;
  using BrushReference = const Brush*;
  using PenReference = const Pen*;
  using OldBrush = BrushReference;
  using OldPen = PenReference;

  ZVSurface() = default;
  ZVSurface(const ZVSurface&) = delete;
  ZVSurface& operator=(const ZVSurface&) = delete;
  virtual ~ZVSurface() = default;
  virtual void Release() {}

  // A canvas with pixels becomes the attached one; otherwise nothing changes
  // and the result tells whether one was attached already.
  bool Attach(Canvas* canvas);
  Canvas* Detach() { return _pCanvas; }
  operator Canvas&() { return *_pCanvas; }  // NOLINT: surfaces stand for their canvas
  Canvas* GetCanvas() const { return _pCanvas; }
  bool IsDefined() const;

  OldFont SelectObject(const ZVFont& font);
  OldFont SelectObject(const ZVFont* font);
  OldBrush SelectObject(const ZVBrush& brush);
  OldBrush SelectObject(const ZVBrush* brush);
  OldPen SelectObject(const ZVPen& pen);
  OldPen SelectObject(const ZVPen* pen);

  // Both return the colour they replace, for the caller to restore.
  ZVColor SetTextColor(const ZVColor& colour);
  ZVColor SetBkColor(const ZVColor& colour);
  void SetBackgroundTransparent();
  void SetBackgroundOpaque();
  int SaveState() { return 0; }
  void RestoreState(int) {}
  void ExcludeClipRect(const PixelRect&) {}
  static bool AlphaBlendSupported() { return true; }

  // Filling and rectangles.
  void Blackness(int x, int y, int cx, int cy);
  void Whiteness(int x, int y, int cx, int cy);
  void FillRect(const PixelRect* rect, const ZVBrush* brush);
  void Rectangle(int left, int top, int right, int bottom);
  bool RoundRect(const PixelRect& rect, int width, int height);
  bool InvertRect(const PixelRect& rect);
  void SetPixel(int x, int y, const ZVColor& colour);
  void DrawPushButton(const PixelRect& rect, bool pushed);

  // Unclipped lines and shapes in the current pen and brush.
  void Polyline(const RasterPoint* points, int count);
  void Polygon(const RasterPoint* points, int count);
  void DrawLine(int x1, int y1, int x2, int y2);
  void DrawLine(int x1, int y1, int x2, int y2, int x3, int y3);
  void DrawCircle(long x, long y, int radius, bool fill);

  // Shapes clipped to a rectangle (inclusive edges) before drawing.
  void Polyline(const RasterPoint* points, int count, const PixelRect& clip);
  void Polygon(const RasterPoint* points, int count, const PixelRect& clip);
  void DrawSolidLine(const RasterPoint& a, const RasterPoint& b, const PixelRect& clip);
  void DrawDashLine(int width, const RasterPoint& a, const RasterPoint& b, const ZVColor& colour,
                    const PixelRect& clip);
  void DrawDashPoly(int width, const ZVColor& colour, const RasterPoint* points, unsigned count,
                    const PixelRect& clip);
  static void buildCircle(const RasterPoint& centre, int radius, std::vector<RasterPoint>& list);
  void DrawCircle(long x, long y, int radius, const PixelRect& clip, bool fill);
  bool DrawArc(long x, long y, int radius, const PixelRect& clip, double start, double end);
  void Segment(long x, long y, int radius, const PixelRect& clip, double start, double end);

  // Text.
  bool GetTextSize(const char* text, PixelSize* size);
  int GetTextWidth(const char* text);
  int GetTextHeight(const char* text);
  void DrawText(int x, int y, const char* text, PixelRect* clip = nullptr);
  int DrawText(const char* text, PixelRect* rect, unsigned format);
  void DrawTextClip(int x, int y, const char* text, int width);

  // Bitmaps: a copy or, at another size, a stretch; DrawBitmap ORs them.
  void DrawBitmapCopy(int x, int y, int cx, int cy, const ZVBitmap& bitmap, int cxSrc, int cySrc);
  void DrawBitmap(int x, int y, int cx, int cy, const ZVBitmap& bitmap, int cxSrc, int cySrc);
  void DrawBitmapCopy(int x, int y, int cx, int cy, const ZVBitmap& bitmap);
  void DrawBitmap(int x, int y, int cx, int cy, const ZVBitmap& bitmap);

  // Copies between surfaces.
  bool Copy(int xDest, int yDest, int width, int height, const ZVSurface& source, int xSrc, int ySrc);
  bool TransparentCopy(int xDest, int yDest, int width, int height, const ZVSurface& source, int xSrc,
                       int ySrc);
  bool CopyWithMask(int xDest, int yDest, int width, int height, const ZVSurface& source, int xSrc,
                    int ySrc, const class ZVBitmapSurface& mask, int xMask, int yMask);
  bool AlphaBlend(const PixelRect& dest, const ZVSurface& source, const PixelRect& src, uint8_t opacity);
  bool AlphaBlendNotWhite(const PixelRect& dest, const ZVSurface& source, const PixelRect& src,
                          uint8_t opacity);
  // Canvas::BlendThroughMask over rc, source and mask read at rc.
  bool BlendThroughMask(const PixelRect& rc, const ZVSurface& source, const ZVSurface& mask, uint8_t opacity);

protected:
  Canvas* _pCanvas = nullptr;
};

// The canvas a window's paint handler receives; the window system owns it.
class ZVPaintSurface : public ZVSurface {
public:
  ZVPaintSurface() = default;
  explicit ZVPaintSurface(Canvas& canvas) { Attach(&canvas); }
  ~ZVPaintSurface() override = default;
  void Release() override {}
};

// A surface over an off-screen canvas of its own.
class ZVBitmapSurface : public ZVSurface {
public:
  ZVBitmapSurface() = default;
  ZVBitmapSurface(ZVSurface& reference, unsigned width, unsigned height) {
    Create(reference, width, height);
  }
  ~ZVBitmapSurface() override { Release(); }
  void Release() override;
  // A canvas held before is released first.
  virtual void Create(const ZVSurface& reference, unsigned width, unsigned height);
  // The contents are lost at a new size; the same size keeps them.
  virtual void Resize(unsigned width, unsigned height);
  void CopyTo(ZVSurface& destination) const;
};

class ZVMaskBitmapSurface : public ZVBitmapSurface {
public:
  ZVMaskBitmapSurface() = default;
  ZVMaskBitmapSurface(ZVSurface& reference, unsigned width, unsigned height)
      : ZVBitmapSurface(reference, width, height) {}
  void Create(const ZVSurface& reference, unsigned width, unsigned height) override {
    ZVBitmapSurface::Create(reference, width, height);
  }
  void Resize(unsigned width, unsigned height) override { ZVBitmapSurface::Resize(width, height); }
};
