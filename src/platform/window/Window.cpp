/*
 * Takes a window from creation to destruction and passes its requests up the tree. Create fills in
 * the fields, joins the parent's children and then runs OnCreate and OnResize, so both handlers
 * already find parent and size in place. Repaint, focus and capture requests go through the
 * parent, and a window without one skips that step. Destroy runs OnDestroy and then zeroes the
 * size; with the parent pointer also cleared, a second Destroy does nothing.
 */
#include "platform/window/Window.h"

#include "platform/event/EventQueue.h"
#include "platform/screen/Canvas.h"
#include "platform/screen/Font.h"
#include "platform/window/ContainerWindow.h"

Window::~Window() {
  // Virtual calls no longer reach derived classes here, so this does the base cleanup alone. A
  // class whose own OnDestroy matters must be destroyed before its destructor gets this far.
  if (NeedsDestroy()) {
    Window::OnDestroy();
    size = {0, 0};
  }
}

void Window::Create(ContainerWindow* parent_, const PixelRect& rc, const WindowStyle& style) {
  position = {rc.left, rc.top};
  size = {rc.GetWidth(), rc.GetHeight()};
  visible = style.visible;
  enabled = style.enabled;
  tab_stop = style.tab_stop;
  control_parent = style.control_parent;
  double_clicks = style.double_clicks;
  has_border = style.has_border;
  text_style = style.text_style;
  parent = parent_;
  if (parent != nullptr) parent->AddChild(*this);
  OnCreate();
  OnResize(size);
}

void Window::Destroy() {
  if (!NeedsDestroy()) return;
  OnDestroy();
  size = {0, 0};
}

void Window::Show() {
  if (visible) return;
  visible = true;
  if (parent) parent->Invalidate();
}

void Window::Hide() {
  if (!visible) return;
  visible = false;
  // The window already counts as hidden, so its own Invalidate would do nothing; the parent has to
  // repaint the area.
  if (parent) parent->Invalidate();
}

Window* Window::GetFocusedWindow() { return focused ? this : nullptr; }

void Window::SetFocus() {
  // The main window has no parent to make it the active child of.
  if (parent != nullptr) parent->SetActiveChild(*this);
  if (!focused) OnSetFocus();
}

void Window::ClearFocus() {
  if (focused) OnKillFocus();
}

void Window::ClearCapture() { capture = false; }

void Window::Invalidate() {
  if (visible && parent != nullptr) parent->InvalidateChild(*this);
}

void PaintWindow::Invalidate() {
  if (visible && parent != nullptr) parent->InvalidateChild(*this);
}

void Window::SetEnabled(bool e) {
  if (e == enabled) return;
  // Runs before the flag changes, so a capture still held is given up first.
  if (!e) OnCancelMode();
  enabled = e;
  Invalidate();
}

void Window::SetCapture() {
  if (parent != nullptr) parent->SetChildCapture(*this);
  capture = true;
}

void Window::ReleaseCapture() {
  capture = false;
  if (parent != nullptr) parent->ReleaseChildCapture(*this);
}

void Window::BringToTop() {
  if (parent == nullptr) return;
  parent->children.BringToTop(*this);
  parent->InvalidateChild(*this);
}

void Window::BringToBottom() {
  if (parent == nullptr) return;
  parent->children.BringToBottom(*this);
  parent->Invalidate();
}

void Window::Setup(Canvas& canvas) const {
  if (font != nullptr) canvas.font = font;
}

Window* Window::GetRootOwner() {
  Window* w = this;
  while (w->parent != nullptr) w = w->parent;
  return w;
}

PixelRect Window::ToScreen(PixelRect rc) const {
  // The root's own position is left out. A window at (10, 20) in a parent at (100, 50) under the
  // root turns {0, 0, 5, 5} into {110, 70, 115, 75}.
  for (const Window* w = this; w->parent != nullptr; w = w->parent) {
    rc.left += w->position.x;
    rc.right += w->position.x;
    rc.top += w->position.y;
    rc.bottom += w->position.y;
  }
  return rc;
}

PixelRect Window::GetParentClientRect() const {
  return parent ? PixelRect{0, 0, parent->size.cx, parent->size.cy} : PixelRect{};
}

bool Window::IsMaximised() const {
  return parent != nullptr && size.cx >= parent->size.cx && size.cy >= parent->size.cy;
}

void Window::FocusParent() {
  if (parent) parent->SetFocus();
}

void Window::SendUser(unsigned id) {
  if (event_queue) event_queue->Push(Event(Event::USER, id, static_cast<EventWindow*>(this)));
}

void Window::OnDestroy() {
  visible = false;
  // Must come before the parent pointer is cleared, since ReleaseCapture tells the parent through
  // it.
  if (capture) ReleaseCapture();
  if (parent != nullptr) {
    parent->RemoveChild(*this);
    parent = nullptr;
  }
  // Events queued by SendUser carry a bare pointer to this window, so they must not outlive it.
  if (event_queue) event_queue->Purge(*this);
}

bool Window::OnMouseMove(int, int, unsigned) { return false; }
bool Window::OnMouseDown(int, int) { return false; }
bool Window::OnMouseUp(int, int) { return false; }
// Without double clicks the second press counts as an ordinary one.
bool Window::OnMouseDouble(int x, int y) { return double_clicks ? false : OnMouseDown(x, y); }
bool Window::OnMouseWheel(int, int, int) { return false; }

void Window::OnCancelMode() { ReleaseCapture(); }
void Window::OnSetFocus() { focused = true; }

void Window::OnKillFocus() {
  ReleaseCapture();
  focused = false;
}

void Window::OnPaint(Canvas& canvas, const PixelRect&) { OnPaint(canvas); }
