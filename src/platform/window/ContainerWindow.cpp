/*
 * Keeps two chains of pointers through the window tree, one for the focus and one for the pointer
 * capture, and routes events along them. SetActiveChild and SetChildCapture write the links upward
 * through the parents, while clearing runs downward from a container into the child it points at.
 * Pointer events descend one level at a time, shifted into each child's own coordinates. Keyboard
 * traversal asks the child lists for neighbouring controls, and WindowReference checks a
 * remembered path against those lists before it hands the window out.
 */
#include "platform/window/ContainerWindow.h"

#include "platform/screen/Canvas.h"

ContainerWindow::~ContainerWindow() {
  // Children hold this window as their parent, whatever its width.
  if (NeedsDestroy() || !children.IsEmpty()) {
    ContainerWindow::OnDestroy();
    size = {0, 0};
  }
}

void ContainerWindow::AddChild(Window& child) {
  children.Add(child);
  InvalidateChild(child);
}

void ContainerWindow::RemoveChild(Window& child) {
  // Done before the removal, while the list that the cover test runs on still holds the child.
  InvalidateChild(child);
  children.Remove(child);
  if (active_child == &child) active_child = nullptr;
  if (capture_child == &child) capture_child = nullptr;
}

void ContainerWindow::InvalidateChild(const Window& child) {
  if (!children.IsCovered(child)) Invalidate();
}

// Climbs towards the root, making each container point at the branch that holds child. ClearFocus
// comes first at each level, so the old branch loses the focus before its link is overwritten.
// With root > A > B and root already pointing at A, activating a new child of B can change B and A
// but leaves root alone.
void ContainerWindow::SetActiveChild(Window& child) {
  if (active_child == &child) return;
  ContainerWindow* container = this;
  Window* c = &child;
  while (true) {
    container->ClearFocus();
    container->active_child = c;
    ContainerWindow* up = container->parent;
    if (up == nullptr || up->active_child == container) break;
    c = container;
    container = up;
  }
}

void ContainerWindow::SetChildCapture(Window& child) {
  ContainerWindow* container = this;
  Window* w = &child;
  // The link is tested before it is written, so the climb ends at the first container that already
  // captures through w. A container capturing through another child drops that capture first.
  while (container->capture_child != w) {
    if (container->capture_child != nullptr) container->ClearCapture();
    container->capture_child = w;
    if (container->parent == nullptr) break;
    w = container;
    container = container->parent;
  }
}

void ContainerWindow::ReleaseChildCapture(Window& child) {
  ContainerWindow* container = this;
  Window* w = &child;
  // Stops at the first ancestor that captures through a different child, so another branch's
  // capture survives.
  while (container != nullptr && container->capture_child == w) {
    container->capture_child = nullptr;
    w = container;
    container = container->parent;
  }
}

void ContainerWindow::ClearCapture() {
  Window::ClearCapture();
  if (capture_child != nullptr) {
    Window* c = capture_child;
    // Forgotten before the call, so a call that comes back to this container finds no child to
    // clear again.
    capture_child = nullptr;
    c->ClearCapture();
  }
}

void ContainerWindow::SetFocus() {
  ClearFocus();
  Window::SetFocus();
}

void ContainerWindow::ClearFocus() {
  if (active_child != nullptr) {
    Window* c = active_child;
    active_child = nullptr;
    c->ClearFocus();
  }
  Window::ClearFocus();
}

Window* ContainerWindow::GetFocusedWindow() {
  // This window's own flag wins over active_child; null means the chain ends without a focused
  // window.
  if (focused) return this;
  return active_child ? active_child->GetFocusedWindow() : nullptr;
}

void ContainerWindow::OnCancelMode() {
  Window::OnCancelMode();
  if (active_child) active_child->OnCancelMode();
  if (capture_child) capture_child->OnCancelMode();
}

Window* ContainerWindow::EventChildAt(int x, int y) {
  // The order matters: this window's own capture beats a child's, and a child's capture beats the
  // position, so a capturing child gets events even from outside its area.
  if (capture) return nullptr;
  if (capture_child) return capture_child;
  return children.FindAt(x, y);
}

bool ContainerWindow::OnMouseMove(int x, int y, unsigned keys) {
  Window* t = EventChildAt(x, y);
  if (t == nullptr) return Window::OnMouseMove(x, y, keys);
  // With a child at (30, 10), the point (50, 40) becomes (20, 30). A capturing child can receive
  // negative coordinates.
  return t->OnMouseMove(x - t->position.x, y - t->position.y, keys);
}

bool ContainerWindow::OnMouseDown(int x, int y) {
  Window* t = EventChildAt(x, y);
  if (t == nullptr) return Window::OnMouseDown(x, y);
  return t->OnMouseDown(x - t->position.x, y - t->position.y);
}

bool ContainerWindow::OnMouseUp(int x, int y) {
  Window* t = EventChildAt(x, y);
  if (t == nullptr) return Window::OnMouseUp(x, y);
  return t->OnMouseUp(x - t->position.x, y - t->position.y);
}

bool ContainerWindow::OnMouseDouble(int x, int y) {
  Window* t = EventChildAt(x, y);
  if (t == nullptr) return Window::OnMouseDouble(x, y);
  return t->OnMouseDouble(x - t->position.x, y - t->position.y);
}

bool ContainerWindow::OnMouseWheel(int x, int y, int delta) {
  Window* t = EventChildAt(x, y);
  if (t == nullptr) return Window::OnMouseWheel(x, y, delta);
  return t->OnMouseWheel(x - t->position.x, y - t->position.y, delta);
}

void ContainerWindow::OnPaint(Canvas& canvas) {
  children.Paint(canvas);
  // Painted before the border, so that children cannot cover it.
  if (has_border)
    canvas.DrawOutlineRectangle(-1, -1, size.cx, size.cy, Color(0, Color::OPAQUE));
}

void ContainerWindow::OnDestroy() {
  // Emptied first, so the base teardown runs with no children left in the list.
  children.Clear();
  Window::OnDestroy();
}

bool ContainerWindow::FocusFirstControl() {
  Window* w = children.FindFirstControl();
  if (w == nullptr) return false;
  w->SetFocus();
  return true;
}

bool ContainerWindow::FocusNextControl() {
  Window* focused_child = active_child;
  Window* w = focused_child ? children.FindNextChildControl(focused_child) : children.FindFirstControl();
  // Past the last control the focus stays where it is and the caller gets false.
  if (w == nullptr) return false;
  w->SetFocus();
  return true;
}

bool ContainerWindow::FocusPreviousControl() {
  Window* focused_child = active_child;
  Window* w = focused_child ? children.FindPreviousChildControl(focused_child) : children.FindLastControl();
  if (w == nullptr) return false;
  w->SetFocus();
  return true;
}

namespace {

// The windows from the one below root down to w's parent, or false when w is
// not below root within the depth.
bool PathTo(const ContainerWindow& root, const Window& w, ContainerWindow** path, unsigned& depth) {
  ContainerWindow* chain[WindowReference::MAX_DEPTH + 1];
  unsigned n = 0;
  // The climb yields the innermost container first, so the copy below reverses it. For root > A >
  // B > w, chain is {B, A}, path is {A, B} and depth is 2; a direct child of root has depth 0.
  for (ContainerWindow* p = w.parent; p != &root; p = p->parent) {
    if (p == nullptr || n == WindowReference::MAX_DEPTH) return false;
    chain[n++] = p;
  }
  depth = n;
  for (unsigned i = 0; i < n; ++i) path[i] = chain[n - 1 - i];
  return true;
}

}  // namespace

WindowReference::WindowReference(ContainerWindow& root, Window& window) {
  // On failure window_ stays null, which leaves the reference undefined.
  if (!PathTo(root, window, path_, depth_)) return;
  root_ = &root;
  window_ = &window;
}

Window* WindowReference::Get() const {
  if (window_ == nullptr) return nullptr;
  const ContainerWindow* parent = root_;
  for (unsigned i = 0; i < depth_; ++i) {
    // Going from the root down, each container is found in its parent's list before its own list
    // is read. Only root_ is followed without such a check, so it must outlive the reference.
    if (!parent->children.Contains(*path_[i])) return nullptr;
    parent = path_[i];
  }
  return parent->children.Contains(*window_) ? window_ : nullptr;
}

Window* ContainerWindow::FindNextControl(Window* reference) {
  ContainerWindow* path[WindowReference::MAX_DEPTH];
  unsigned depth = 0;
  // The path itself is not used: PathTo proves that reference lies below this window, so the climb
  // through the parents is sure to end here.
  if (reference == nullptr || reference == this || !PathTo(*this, *reference, path, depth)) return nullptr;
  // When reference is the last control in its panel, the next round searches after the panel
  // itself, in the panel's parent.
  for (Window* w = reference; w != this; w = w->parent)
    if (Window* found = w->parent->children.FindNextChildControl(w)) return found;
  return nullptr;
}

Window* ContainerWindow::FindPreviousControl(Window* reference) {
  ContainerWindow* path[WindowReference::MAX_DEPTH];
  unsigned depth = 0;
  if (reference == nullptr || reference == this || !PathTo(*this, *reference, path, depth)) return nullptr;
  for (Window* w = reference; w != this; w = w->parent)
    if (Window* found = w->parent->children.FindPreviousChildControl(w)) return found;
  return nullptr;
}

WindowReference ContainerWindow::GetFocusedWindowReference() {
  Window* focused = GetFocusedWindow();
  // A focus on this container itself also gives an undefined reference, as only windows below it
  // can be described by a path.
  if (focused == nullptr || focused == this) return {};
  return WindowReference(*this, *focused);
}
