// A window holding children in z-order; it routes pointer events to the child
// under the point (or the one holding the capture) and keeps the focus path.
#pragma once

#include "platform/window/Window.h"
#include "platform/window/WindowList.h"

class ContainerWindow : public PaintWindow {
public:
  WindowList children;
  Window* active_child = nullptr;
  Window* capture_child = nullptr;

  ContainerWindow() = default;
  ~ContainerWindow() override;

  void AddChild(Window& child);
  void RemoveChild(Window& child);
  void InvalidateChild(const Window& child);
  void SetActiveChild(Window& child);
  void SetChildCapture(Window& child);
  void ReleaseChildCapture(Window& child);
  // The child an event at (x, y) goes to; null when this window holds the capture.
  Window* EventChildAt(int x, int y);
  bool FocusFirstControl();
  bool FocusNextControl();
  bool FocusPreviousControl();

  void SetFocus() override;
  void ClearFocus() override;
  Window* GetFocusedWindow() override;
  void ClearCapture() override;
  void OnDestroy() override;
  void OnCancelMode() override;
  bool OnMouseMove(int x, int y, unsigned keys) override;
  bool OnMouseDown(int x, int y) override;
  bool OnMouseUp(int x, int y) override;
  bool OnMouseDouble(int x, int y) override;
  bool OnMouseWheel(int x, int y, int delta) override;
  void OnPaint(Canvas& canvas) override;
  using Window::OnPaint;
};
