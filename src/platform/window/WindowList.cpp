/*
 * Keeps a container's children in one front-to-back list and draws every answer from that order.
 * Hit tests and the cover test walk from the front, while Paint walks from the back so that nearer
 * windows land on top. The control searches share FindControl, which takes forward or reverse
 * iterators and descends into nested containers. The list holds bare pointers and owns no window.
 */
#include "platform/window/WindowList.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <typeinfo>

#include "platform/screen/Canvas.h"
#include "platform/screen/TextRecord.h"
#include "platform/window/ContainerWindow.h"
#include "platform/window/Window.h"

namespace {

std::string ClassName(const Window& window) {
  int status = 0;
  // The demangled name is allocated with malloc, hence the free below, which is harmless on null.
  // If demangling fails, the raw type name serves.
  char* name = abi::__cxa_demangle(typeid(window).name(), nullptr, nullptr, &status);
  std::string result = status == 0 && name != nullptr ? name : typeid(window).name();
  std::free(name);
  return result;
}

}  // namespace

std::string (*TextRecordWindowName)(const Window& window) = ClassName;

namespace {

bool RectContains(const PixelRect& outer, const PixelRect& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

bool IsControl(const Window& w) { return w.IsVisible() && w.IsEnabled(); }

// The first control in [first, last): a tab stop, or one inside a control parent.
template <class It>
Window* FindControl(It first, It last, bool forward) {
  for (; first != last; ++first) {
    Window* w = *first;
    if (!IsControl(*w)) continue;
    if (w->tab_stop) return w;
    if (w->control_parent) {
      // The cast is unchecked, so control_parent may be set on a ContainerWindow only. A container
      // with no usable control inside does not end the search; it goes on with the next sibling.
      const WindowList& inner = static_cast<ContainerWindow*>(w)->children;
      Window* found = forward ? inner.FindFirstControl() : inner.FindLastControl();
      if (found) return found;
    }
  }
  return nullptr;
}

}  // namespace

bool WindowList::Contains(const Window& w) const {
  return std::find(list_.begin(), list_.end(), &w) != list_.end();
}

void WindowList::BringToTop(Window& w) {
  // Removing first keeps the window from being listed twice.
  list_.remove(&w);
  list_.push_front(&w);
}

void WindowList::BringToBottom(Window& w) {
  list_.remove(&w);
  list_.push_back(&w);
}

Window* WindowList::FindAt(int x, int y) const {
  for (Window* w : list_)
    if (w->IsEnabled() && w->IsVisible() && w->GetPositionRect().Contains({x, y})) return w;
  return nullptr;
}

bool WindowList::IsCovered(const Window& w) const {
  const PixelRect rc = w.GetPositionRect();
  for (const Window* other : list_) {
    // What follows w in the list lies behind it and cannot cover it.
    if (other == &w) return false;
    if (other->IsVisible() && RectContains(other->GetPositionRect(), rc)) return true;
  }
  return false;
}

bool WindowList::IsCoveredByChild(const Window& w) const {
  const PixelRect rc = w.GetClientRect();
  for (const Window* child : list_)
    if (child->IsVisible() && RectContains(child->GetPositionRect(), rc)) return true;
  return false;
}

void WindowList::Clear() {
  while (!list_.empty()) {
    Window* w = list_.front();
    w->Destroy();  // leaves the list itself, even when 0 pixels wide
    // A child whose Destroy did not reach the window (already destroyed by
    // its own reckoning): take it out here, or the loop would never end.
    if (!list_.empty() && list_.front() == w) {
      list_.pop_front();
      w->parent = nullptr;
    }
  }
}

void WindowList::Paint(Canvas& canvas) {
  const int w = int(canvas.GetWidth()), h = int(canvas.GetHeight());
  // list_ runs front to back; painting goes back to front.
  auto start = list_.rbegin();
  // The last match wins, and that is the front-most cover. With A small, B full-size and C behind
  // them, painting starts at B and goes on to A, and C is skipped. Without a cover it starts at
  // the very back.
  for (auto it = list_.rbegin(); it != list_.rend(); ++it) {
    const Window& child = **it;
    const PixelRect rc = child.GetPositionRect();
    if (child.IsVisible() && rc.left <= 0 && rc.top <= 0 && rc.right >= w && rc.bottom >= h)
      start = it;
  }
  for (auto it = start; it != list_.rend(); ++it) {
    Window& child = **it;
    if (!child.IsVisible()) continue;
    SubCanvas sub(canvas, child.GetPosition(), child.GetSize());
    if (sub.GetWidth() == 0 || sub.GetHeight() == 0) continue;
    child.Setup(sub);
    // Lives to the end of this turn of the loop, so it is in force during OnPaint.
    std::optional<zv::TextPainterScope> painter;
    if (zv::TextRecording())
      painter.emplace(TextRecordWindowName(child), PixelRect{0, 0, int(sub.GetWidth()), int(sub.GetHeight())}, sub);
    child.OnPaint(sub);
  }
}

Window* WindowList::FindFirstControl() const { return FindControl(list_.begin(), list_.end(), true); }

Window* WindowList::FindLastControl() const { return FindControl(list_.rbegin(), list_.rend(), false); }

Window* WindowList::FindNextChildControl(const Window* reference) const {
  auto it = std::find(list_.begin(), list_.end(), reference);
  // An unknown reference ends the search; it does not restart from the front.
  if (it == list_.end()) return nullptr;
  return FindControl(std::next(it), list_.end(), true);
}

Window* WindowList::FindPreviousChildControl(const Window* reference) const {
  auto it = std::find(list_.rbegin(), list_.rend(), reference);
  if (it == list_.rend()) return nullptr;
  // In reverse order, next is the sibling just in front of the reference.
  return FindControl(std::next(it), list_.rend(), false);
}
