// The children of a container, front (top of the z-order) first.
#pragma once

#include <list>

class Canvas;
class Window;

class WindowList {
public:
  bool IsEmpty() const { return list_.empty(); }
  bool Contains(const Window& w) const;
  void Add(Window& w) { list_.push_back(&w); }
  void Remove(const Window& w) { list_.remove(const_cast<Window*>(&w)); }
  void BringToTop(Window& w);
  void BringToBottom(Window& w);
  // The top enabled and visible child that contains the point.
  Window* FindAt(int x, int y) const;
  // A visible window in front of w whose rectangle holds all of w's.
  bool IsCovered(const Window& w) const;
  bool IsCoveredByChild(const Window& w) const;
  // Destroys every child; each one leaves the list.
  void Clear();
  // Paints from the back up, starting at the front-most child that covers
  // the whole canvas.
  void Paint(Canvas& canvas);

  Window* FindFirstControl() const;
  Window* FindLastControl() const;
  Window* FindNextChildControl(const Window* reference) const;
  Window* FindPreviousChildControl(const Window* reference) const;

  const std::list<Window*>& Items() const { return list_; }

private:
  std::list<Window*> list_;
};
