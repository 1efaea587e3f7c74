// The text windows of the menu buttons and the message window: a framed,
// centred, word-wrapped text over a plain background.
#pragma once

#include "platform/window/ZVWindow.h"

// Centred both ways, words wrapped.
constexpr unsigned kLabelTextStyle = 0x1 | 0x4 | 0x10;

// A label: made hidden and disabled, so it neither shows nor takes a tap
// until its text is set.
class WndTextLabel : public WndText<Window> {
public:
  void Create(ContainerWindow* parent, const PixelRect& rc) {
    WindowStyle style;
    style.visible = false;
    style.enabled = false;
    style.text_style = kLabelTextStyle;
    Window::Create(parent, rc, style);
  }
};

// The message window: made hidden but enabled, so a tap on it is its own.
class WndTextEdit : public WndText<Window> {
public:
  void Create(ContainerWindow* parent, const PixelRect& rc) {
    WindowStyle style;
    style.visible = false;
    style.enabled = true;
    style.text_style = kLabelTextStyle;
    Window::Create(parent, rc, style);
  }
};

// Moves and resizes a child window in its parent's coordinates.
inline void MoveWindow(Window& window, const PixelRect& rc) {
  const PixelSize size{rc.GetWidth(), rc.GetHeight()};
  const bool resized = size.cx != window.size.cx || size.cy != window.size.cy;
  if (ContainerWindow* parent = window.GetParent()) parent->Invalidate();
  window.position = {rc.left, rc.top};
  window.size = size;
  if (resized) window.OnResize(size);
  window.Invalidate();
}
