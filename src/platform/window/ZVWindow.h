// The adapter between the program's message-style windows (text, font,
// Redraw, a timer, OnLButtonDown(point), OnSize, OnPaint(surface, rect)) and
// the window tree. Instantiated over SingleWindow (the main window), Window
// (child windows) and ContainerWindow (dialog controls).
#pragma once

#include <string>

#include "platform/event/Timer.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/Font.h"
#include "platform/surface/ZVFont.h"
#include "platform/surface/ZVSurface.h"
#include "platform/window/ContainerWindow.h"
#include "platform/window/TopWindow.h"

// Translates the window tree's handlers into the message-style ones that program windows override.
// The base sees a pointer event first, and the point-style handler runs if the base did not take
// it; a resize goes to both. For painting the order is reversed in effect: the window draws
// itself, then the base draws over it. WndPaint, WndMainBase and WndText build on this, the last
// drawing a frame and text from its own fields.
template <class Base>
class ZVWindow : public Base, public Timer {
public:
  std::string _szWndName;

  ZVWindow() = default;
  // The timer stops before the window goes.
  ~ZVWindow() override { Timer::Cancel(); }

  virtual void SetWndText(const char* text) = 0;
  virtual const char* GetWndText() const = 0;

  // The cast holds as long as the font was set through SetFont, which takes a ZVFont; do not
  // assign the font field directly.
  virtual const ZVFont* GetFont() const { return static_cast<const ZVFont*>(this->font); }
  // A font without a face is ignored.
  virtual void SetFont(const ZVFont* f) {
    if (f == nullptr || !f->IsDefined()) return;
    // Just the pointer is kept, so the font must outlive its use here.
    this->font = f;
    this->Invalidate();
  }

  // The rectangle is ignored and the whole window is invalidated.
  virtual void Redraw(const PixelRect&) { this->Invalidate(); }
  virtual void Redraw() { this->Invalidate(); }

  void SetVisible(bool visible) {
    if (visible) this->Show();
    else this->Hide();
  }

  void OnTimer() override {}

  virtual bool OnMouseMove(const RasterPoint&) { return false; }
  virtual bool OnLButtonDown(const RasterPoint&) { return false; }
  virtual bool OnLButtonUp(const RasterPoint&) { return false; }
  virtual bool OnLButtonDblClick(const RasterPoint&) { return false; }
  virtual bool OnSize(int, int) { return false; }
  // Over SingleWindow this overrides the base's OnClose, so a main window that wants that
  // behaviour has to call it by name.
  virtual bool OnClose() { return false; }
  virtual bool OnPaint(ZVSurface&, const PixelRect&) { return false; }

  bool OnTimer(WindowTimer& t) override { return Base::OnTimer(t); }

  bool OnMouseMove(int x, int y, unsigned keys) override {
    return Base::OnMouseMove(x, y, keys) || OnMouseMove(RasterPoint{x, y});
  }
  bool OnMouseDown(int x, int y) override {
    return Base::OnMouseDown(x, y) || OnLButtonDown(RasterPoint{x, y});
  }
  bool OnMouseUp(int x, int y) override {
    return Base::OnMouseUp(x, y) || OnLButtonUp(RasterPoint{x, y});
  }
  bool OnMouseDouble(int x, int y) override {
    // Over Window with double clicks off, the base turns this into OnMouseDown, which reaches
    // OnLButtonDown. If that returns true, OnLButtonDblClick is not called.
    return Base::OnMouseDouble(x, y) || OnLButtonDblClick(RasterPoint{x, y});
  }
  void OnResize(PixelSize size) override {
    Base::OnResize(size);
    OnSize(size.cx, size.cy);
  }
  void OnPaint(Canvas& canvas) override {
    PaintOver(canvas, PixelRect{0, 0, this->GetWidth(), this->GetHeight()});
  }
  void OnPaint(Canvas& canvas, const PixelRect& dirty) override { PaintOver(canvas, dirty); }

private:
  // The window paints itself, then the base paints its children over it.
  void PaintOver(Canvas& canvas, const PixelRect& rc) {
    {
      // The inner block ends the surface's life before the base draws on the same canvas.
      ZVPaintSurface surface(canvas);
      OnPaint(surface, rc);
    }
    // The qualified call matters: a plain OnPaint(canvas) would come back to PaintOver without
    // end. The dirty rectangle is not passed on.
    Base::OnPaint(canvas);
  }
};

template <class Base>
class WndPaint : public ZVWindow<Base> {
public:
  using ZVWindow<Base>::OnPaint;
};

// The main window's base: Redraw from any thread wakes the loop.
class WndMainBase : public WndPaint<SingleWindow> {
public:
  void Redraw() override;
  void Redraw(const PixelRect&) override { Redraw(); }
  void SetWndText(const char*) override {}
  const char* GetWndText() const override { return ""; }
};

// A framed text label.
template <class Base>
class WndText : public WndPaint<Base> {
public:
  ZVColor _TextColor = ZVColor::Grey(0);
  ZVColor _BkColor = ZVColor::Grey(255);
  ZVBrush _BkBrush{ZVColor::Grey(255)};
  std::string _Text;

  void SetWndText(const char* text) override {
    _Text = text ? text : "";
    this->Invalidate();
  }
  const char* GetWndText() const override { return _Text.c_str(); }

  bool OnPaint(ZVSurface& surface, const PixelRect&) override {
    Canvas* canvas = surface.GetCanvas();
    if (canvas == nullptr) return true;
    PixelRect r{0, 0, int(canvas->GetWidth()), int(canvas->GetHeight())};
    canvas->DrawFilledRectangle(r.left, r.top, r.right, r.bottom, _BkColor);
    // Drawn after the fill, which would otherwise paint over the frame.
    canvas->DrawOutlineRectangle(r.left, r.top, r.right, r.bottom, Color(0, Color::OPAQUE));
    if (!_Text.empty()) {
      canvas->SetBackgroundTransparent();
      canvas->SetTextColor(_TextColor);
      canvas->DrawFormattedText(&r, _Text.c_str(), this->text_style);
    }
    return true;
  }
  using WndPaint<Base>::OnPaint;
};

// Files that include this header use the instantiations made in ZVWindow.cpp for these three
// bases.
extern template class ZVWindow<SingleWindow>;
extern template class ZVWindow<Window>;
extern template class ZVWindow<ContainerWindow>;
