/*
 * Forwards drawing calls to a canvas, which holds the selected pen, brush, font and colours. A
 * surface given its canvas by Attach does not own it, while a ZVBitmapSurface creates and deletes
 * its own. Without a canvas, drawing does nothing and queries give zero, null or false. Copies and
 * blends read the pixels straight from the canvas buffer of the source surface, so that one must
 * be defined too.
 */
#include "platform/surface/ZVSurface.h"

#include "platform/screen/Canvas.h"

// A null or undefined canvas leaves the earlier one attached, and the result is then true if there
// was one: true does not prove that this canvas was taken.
bool ZVSurface::Attach(Canvas* canvas) {
  if (canvas != nullptr && canvas->IsDefined()) {
    _pCanvas = canvas;
    return true;
  }
  return _pCanvas != nullptr;
}

bool ZVSurface::IsDefined() const { return _pCanvas != nullptr && _pCanvas->IsDefined(); }

ZVSurface::OldFont ZVSurface::SelectObject(const ZVFont& font) { return SelectObject(&font); }

// Stores the address of the font and returns the one selected before, for the caller to put back.
// A null or undefined font changes nothing, so putting back a null result keeps the current font.
ZVSurface::OldFont ZVSurface::SelectObject(const ZVFont* font) {
  if (_pCanvas == nullptr) return nullptr;
  // The cast relies on the canvas holding no font other than a ZVFont.
  const ZVFont* old = static_cast<const ZVFont*>(_pCanvas->font);
  if (font != nullptr && font->IsDefined()) _pCanvas->font = font;
  return old;
}

ZVSurface::OldBrush ZVSurface::SelectObject(const ZVBrush& brush) { return SelectObject(&brush); }

ZVSurface::OldBrush ZVSurface::SelectObject(const ZVBrush* brush) {
  if (_pCanvas == nullptr || brush == nullptr) return nullptr;
  // Only the colour is copied, so the brush may change or go away afterwards. The result is the
  // brush passed in, not the earlier one.
  _pCanvas->brush.color = brush->color;
  return brush;
}

ZVSurface::OldPen ZVSurface::SelectObject(const ZVPen& pen) { return SelectObject(&pen); }

ZVSurface::OldPen ZVSurface::SelectObject(const ZVPen* pen) {
  if (_pCanvas == nullptr || pen == nullptr) return nullptr;
  // The pen is copied by value and need not outlive the call; as with brushes, the result is the
  // argument.
  _pCanvas->pen = *pen;
  return pen;
}

// Returns the earlier colour so that the caller can restore it, or transparent black when there is
// no canvas.
ZVColor ZVSurface::SetTextColor(const ZVColor& colour) {
  if (_pCanvas == nullptr) return ZVColor::Grey(0, Color::TRANSPARENT);
  const ZVColor old = _pCanvas->text_color;
  _pCanvas->text_color = colour;
  return old;
}

ZVColor ZVSurface::SetBkColor(const ZVColor& colour) {
  if (_pCanvas == nullptr) return ZVColor::Grey(0, Color::TRANSPARENT);
  const ZVColor old = _pCanvas->background_color;
  _pCanvas->background_color = colour;
  return old;
}

void ZVSurface::SetBackgroundTransparent() {
  if (_pCanvas) _pCanvas->SetBackgroundTransparent();
}

void ZVSurface::SetBackgroundOpaque() {
  if (_pCanvas) _pCanvas->SetBackgroundOpaque();
}

// Every caller passes the whole surface: the arguments are not used.
void ZVSurface::Blackness(int, int, int, int) {
  if (_pCanvas) _pCanvas->Clear(Color(0, Color::OPAQUE));
}

void ZVSurface::Whiteness(int, int, int, int) {
  if (_pCanvas) _pCanvas->Clear(Color(255, Color::OPAQUE));
}

void ZVSurface::FillRect(const PixelRect* rect, const ZVBrush* brush) {
  // The brush given here is used, not the selected one; a hollow brush paints nothing.
  if (_pCanvas == nullptr || rect == nullptr || brush == nullptr || brush->IsHollow()) return;
  _pCanvas->DrawFilledRectangle(rect->left, rect->top, rect->right, rect->bottom, brush->color);
}

void ZVSurface::Rectangle(int left, int top, int right, int bottom) {
  if (_pCanvas == nullptr) return;
  Canvas& c = *_pCanvas;
  const bool filled = !c.brush.IsHollow();
  // The fill goes first so that the outline stays visible on top of it.
  if (filled) c.DrawFilledRectangle(left, top, right, bottom, c.brush.color);
  if (c.pen.width == 0) return;
  // An outline as bright as the fill would not show, so it is left out: black pen on black brush
  // draws only the fill. With a hollow brush the outline is still drawn.
  if (filled && c.brush.color.luminosity == c.pen.color.luminosity) return;
  c.DrawOutlineRectangle(left, top, right, bottom, c.pen);
}

bool ZVSurface::RoundRect(const PixelRect& rect, int width, int height) {
  if (_pCanvas == nullptr) return false;
  _pCanvas->DrawRoundRectangle(rect.left, rect.top, rect.right, rect.bottom, width, height);
  return true;
}

bool ZVSurface::InvertRect(const PixelRect& rect) {
  if (_pCanvas == nullptr) return false;
  _pCanvas->InvertRectangle(rect.left, rect.top, rect.right, rect.bottom);
  return true;
}

void ZVSurface::SetPixel(int x, int y, const ZVColor& colour) {
  // The right and bottom edges are exclusive, so x to x + 1 covers a single pixel.
  if (_pCanvas) _pCanvas->DrawFilledRectangle(x, y, x + 1, y + 1, colour);
}

void ZVSurface::DrawPushButton(const PixelRect& rect, bool pushed) {
  if (_pCanvas) _pCanvas->DrawButton(rect, pushed);
}

void ZVSurface::Polyline(const RasterPoint* points, int count) {
  // The count is tested before the conversion: as unsigned, -1 would become a huge number of
  // points.
  if (_pCanvas && count > 0) _pCanvas->DrawPolyline(points, unsigned(count));
}

void ZVSurface::Polygon(const RasterPoint* points, int count) {
  if (_pCanvas && count > 0) _pCanvas->DrawPolygon(points, unsigned(count));
}

void ZVSurface::DrawLine(int x1, int y1, int x2, int y2) {
  const RasterPoint p[2] = {{x1, y1}, {x2, y2}};
  Polyline(p, 2);
}

void ZVSurface::DrawLine(int x1, int y1, int x2, int y2, int x3, int y3) {
  const RasterPoint p[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  Polyline(p, 3);
}

// A null text is measured as an empty string. On failure *size is left untouched, which is why the
// width and height helpers test the result before reading it.
bool ZVSurface::GetTextSize(const char* text, PixelSize* size) {
  if (_pCanvas == nullptr || size == nullptr) return false;
  *size = _pCanvas->CalcTextSize(text ? text : "");
  return true;
}

int ZVSurface::GetTextWidth(const char* text) {
  PixelSize s;
  return GetTextSize(text, &s) ? s.cx : 0;
}

int ZVSurface::GetTextHeight(const char* text) {
  PixelSize s;
  return GetTextSize(text, &s) ? s.cy : 0;
}

void ZVSurface::DrawText(int x, int y, const char* text, PixelRect* clip) {
  if (_pCanvas == nullptr || text == nullptr) return;
  if (clip == nullptr) {
    _pCanvas->DrawText(x, y, text);
    return;
  }
  // The sub-canvas has its origin at the corner of the clip rectangle, so the position is made
  // relative to it: x = 30 with clip->left = 20 becomes 10.
  SubCanvas sub(*_pCanvas, {clip->left, clip->top}, {clip->GetWidth(), clip->GetHeight()});
  sub.DrawText(x - clip->left, y - clip->top, text);
}

// The result is 0 in every case, so it cannot be used as a text height.
int ZVSurface::DrawText(const char* text, PixelRect* rect, unsigned format) {
  if (_pCanvas == nullptr || text == nullptr || rect == nullptr) return 0;
  constexpr unsigned NOCLIP = 256, CALCRECT = 1024;
  if ((format & (NOCLIP | CALCRECT)) == 0) {
    SubCanvas sub(*_pCanvas, {rect->left, rect->top}, {rect->GetWidth(), rect->GetHeight()});
    // The text is laid out in a local rectangle starting at 0,0, so the caller's rect stays
    // unchanged in this branch.
    PixelRect inner{0, 0, rect->GetWidth(), rect->GetHeight()};
    sub.DrawFormattedText(&inner, text, format);
  } else {
    // Here the caller's own rect is passed, so that a size calculation can be written back to it.
    // NOCLIP is only a choice between the branches and is taken out of the format.
    _pCanvas->DrawFormattedText(rect, text, format & ~NOCLIP);
  }
  return 0;
}

void ZVSurface::DrawTextClip(int x, int y, const char* text, int width) {
  if (_pCanvas == nullptr || text == nullptr || *text == '\0') return;
  // The strip limits the text to width pixels but spans the full canvas height. It starts at y =
  // 0, so y needs no shift, while x becomes 0.
  SubCanvas sub(*_pCanvas, {x, 0}, {width, int(_pCanvas->GetHeight())});
  sub.DrawText(0, y, text);
}

void ZVSurface::DrawBitmapCopy(int x, int y, int cx, int cy, const ZVBitmap& bitmap, int cxSrc,
                               int cySrc) {
  if (_pCanvas == nullptr || !bitmap.IsDefined()) return;
  // Equal sizes take the plain copy; scaling is used only when the source and target sizes differ.
  if (cx == cxSrc && cy == cySrc) _pCanvas->Copy(x, y, cx, cy, bitmap.GetBuffer(), 0, 0);
  else _pCanvas->Stretch(x, y, cx, cy, bitmap.GetBuffer(), 0, 0, cxSrc, cySrc);
}

void ZVSurface::DrawBitmap(int x, int y, int cx, int cy, const ZVBitmap& bitmap, int cxSrc, int cySrc) {
  if (_pCanvas == nullptr || !bitmap.IsDefined()) return;
  // ORs the pixels instead of replacing them: white in the bitmap turns the target white, black
  // leaves it as it was.
  if (cx == cxSrc && cy == cySrc) _pCanvas->CopyOr(x, y, cx, cy, bitmap.GetBuffer(), 0, 0);
  else _pCanvas->StretchOr(x, y, cx, cy, bitmap.GetBuffer(), 0, 0, cxSrc, cySrc);
}

void ZVSurface::DrawBitmapCopy(int x, int y, int cx, int cy, const ZVBitmap& bitmap) {
  // Passing the target size as the source size selects the unscaled copy, so cx and cy also say
  // how much of the bitmap is read.
  DrawBitmapCopy(x, y, cx, cy, bitmap, cx, cy);
}

void ZVSurface::DrawBitmap(int x, int y, int cx, int cy, const ZVBitmap& bitmap) {
  DrawBitmap(x, y, cx, cy, bitmap, cx, cy);
}

bool ZVSurface::Copy(int xDest, int yDest, int width, int height, const ZVSurface& source, int xSrc,
                     int ySrc) {
  if (_pCanvas == nullptr || !source.IsDefined()) return false;
  // Only the source goes through IsDefined, since its buffer is read directly here.
  _pCanvas->Copy(xDest, yDest, width, height, source._pCanvas->buffer, xSrc, ySrc);
  return true;
}

bool ZVSurface::TransparentCopy(int xDest, int yDest, int width, int height, const ZVSurface& source,
                                int xSrc, int ySrc) {
  if (_pCanvas == nullptr || !source.IsDefined()) return false;
  _pCanvas->CopyTransparentWhite(xDest, yDest, width, height, source._pCanvas->buffer, xSrc, ySrc);
  return true;
}

bool ZVSurface::CopyWithMask(int xDest, int yDest, int width, int height, const ZVSurface& source,
                             int xSrc, int ySrc, const ZVBitmapSurface& mask, int xMask, int yMask) {
  // All three surfaces are checked before the first step, so a failed call does not alter the
  // source.
  if (_pCanvas == nullptr || !source.IsDefined() || !mask.IsDefined()) return false;
  // White out the source where the mask is black, at the source rectangle
  // that is copied next (the source surface keeps the change).
  source._pCanvas->CopyNotOr(xSrc, ySrc, width, height, mask.GetCanvas()->buffer, xMask, yMask);
  // This copy is opaque, so the parts whited out above arrive as white and cover what the target
  // had there. The source may be const although its pixels change, because const does not reach
  // through the _pCanvas pointer.
  _pCanvas->Copy(xDest, yDest, width, height, source._pCanvas->buffer, xSrc, ySrc);
  return true;
}

bool ZVSurface::AlphaBlend(const PixelRect& dest, const ZVSurface& source, const PixelRect& src,
                           uint8_t opacity) {
  if (_pCanvas == nullptr || !source.IsDefined()) return false;
  _pCanvas->AlphaBlend(dest.left, dest.top, dest.GetWidth(), dest.GetHeight(), source._pCanvas->buffer,
                       src.left, src.top, src.GetWidth(), src.GetHeight(), opacity);
  return true;
}

bool ZVSurface::AlphaBlendNotWhite(const PixelRect& dest, const ZVSurface& source, const PixelRect& src,
                                   uint8_t opacity) {
  if (_pCanvas == nullptr || !source.IsDefined()) return false;
  const Canvas header = *source._pCanvas;
  _pCanvas->AlphaBlendNotWhite(dest.left, dest.top, dest.GetWidth(), dest.GetHeight(), header.buffer,
                               src.left, src.top, src.GetWidth(), src.GetHeight(), opacity);
  return true;
}

bool ZVSurface::BlendThroughMask(const PixelRect& rc, const ZVSurface& source, const ZVSurface& mask,
                                 uint8_t opacity) {
  if (_pCanvas == nullptr || !source.IsDefined() || !mask.IsDefined()) return false;
  _pCanvas->BlendThroughMask(rc, source._pCanvas->buffer, mask._pCanvas->buffer, opacity);
  return true;
}

void ZVBitmapSurface::Release() {
  // The cast is valid because Create makes a VirtualCanvas; a canvas from elsewhere must not be
  // held here. Deleting null does nothing, so a repeated Release is harmless.
  delete static_cast<VirtualCanvas*>(_pCanvas);
  _pCanvas = nullptr;
}

void ZVBitmapSurface::Create(const ZVSurface& reference, unsigned width, unsigned height) {
  // Frees the old canvas before the new one is made. If reference is this same surface, it has no
  // canvas left at this point and the default one below stands in.
  Release();
  Canvas dummy;
  const Canvas& ref = reference.GetCanvas() ? *reference.GetCanvas() : dummy;
  _pCanvas = new VirtualCanvas(ref, {int(width), int(height)});
}

void ZVBitmapSurface::Resize(unsigned width, unsigned height) {
  if (_pCanvas == nullptr) return;
  // An unchanged size returns early and keeps the pixels.
  if (_pCanvas->GetWidth() == width && _pCanvas->GetHeight() == height) return;
  // The VirtualCanvas object is reused, so pointers to the canvas itself stay valid; pointers into
  // its old pixels should not be kept.
  static_cast<VirtualCanvas*>(_pCanvas)->Create({int(width), int(height)});
}

void ZVBitmapSurface::CopyTo(ZVSurface& destination) const {
  // Both ends need a canvas; otherwise the call does nothing and reports nothing.
  if (!IsDefined() || destination.GetCanvas() == nullptr) return;
  destination.GetCanvas()->Copy(*_pCanvas);
}
