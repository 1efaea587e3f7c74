// A window holding children in z-order; it routes pointer events to the child
// under the point (or the one holding the capture) and keeps the focus path.
#pragma once

#include "platform/window/Window.h"
#include "platform/window/WindowList.h"

class ContainerWindow;

// A window found again later only while it is still where it was: below the
// same root through the same containers (at most 6). The pointers are only
// compared, never followed, until each is found in its parent's list.
class WindowReference {
public:
  static constexpr unsigned MAX_DEPTH = 6;

  WindowReference() = default;
  WindowReference(ContainerWindow& root, Window& window);

  bool IsDefined() const { return window_ != nullptr; }
  // The window while the path to it holds; null once any part left it.
  Window* Get() const;

private:
  ContainerWindow* root_ = nullptr;
  Window* window_ = nullptr;
  ContainerWindow* path_[MAX_DEPTH] = {};  // from below the root down to the window's parent
  unsigned depth_ = 0;
};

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
  // The control after (before) reference in keyboard order, looking into the
  // reference's own containers first and then outwards up to this one; null
  // at the end, or when reference is not below this window.
  Window* FindNextControl(Window* reference);
  Window* FindPreviousControl(Window* reference);
  // The focused window below this one and the containers on the way to it.
  WindowReference GetFocusedWindowReference();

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
