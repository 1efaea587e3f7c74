// A window of the program's one window tree: position and size in its
// parent, visibility, focus and pointer capture, and the handlers the tree
// calls. Handlers return a handled flag. All windows live on the main thread.
#pragma once

#include <string>

#include "lib/PixelTypes.h"
#include "platform/event/Event.h"

class Canvas;
class ContainerWindow;
class Font;
class WindowTimer;

struct WindowStyle {
  bool visible = true;
  bool enabled = true;
  bool tab_stop = false;
  bool control_parent = false;
  bool double_clicks = false;
  bool has_border = false;
  unsigned text_style = 0;

  void Hide() { visible = false; }
  void Disable() { enabled = false; }
  void TabStop() { tab_stop = true; }
  void ControlParent() { control_parent = true; }
  void EnableDoubleClicks() { double_clicks = true; }
  void Border() { has_border = true; }
};

class Window : public EventWindow {
public:
  ContainerWindow* parent = nullptr;
  RasterPoint position;
  PixelSize size;  // the window exists while its width is above 0
  const Font* font = nullptr;
  unsigned text_style = 0;
  bool tab_stop = false;
  bool control_parent = false;
  bool visible = true;
  bool enabled = true;
  bool focused = false;
  bool capture = false;
  bool has_border = false;
  bool double_clicks = false;
  bool custom_painting = false;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window() override;

  void Create(ContainerWindow* parent, const PixelRect& rc, const WindowStyle& style = {});

  bool IsDefined() const { return size.cx > 0; }
  // Whether destroying has anything to undo: a window created 0 px wide
  // never came to exist, yet it joined its parent's list and must leave it.
  bool NeedsDestroy() const { return IsDefined() || parent != nullptr; }
  bool IsVisible() const { return visible; }
  bool IsEnabled() const { return enabled; }
  bool HasFocus() const { return focused; }
  bool HasCapture() const { return capture; }
  int GetWidth() const { return size.cx; }
  int GetHeight() const { return size.cy; }
  PixelSize GetSize() const { return size; }
  RasterPoint GetPosition() const { return position; }
  // The rectangle in the parent's coordinates.
  PixelRect GetPositionRect() const {
    return {position.x, position.y, position.x + size.cx, position.y + size.cy};
  }
  PixelRect GetClientRect() const { return {0, 0, size.cx, size.cy}; }
  ContainerWindow* GetParent() const { return parent; }

  virtual void Destroy();
  virtual void Show();
  void Hide();
  virtual Window* GetFocusedWindow();
  virtual void SetFocus();
  virtual void ClearFocus();
  virtual void ClearCapture();
  virtual void Invalidate();

  void SetEnabled(bool enabled);
  void SetCapture();
  void ReleaseCapture();
  void BringToTop();
  void BringToBottom();
  void Setup(Canvas& canvas) const;
  Window* GetRootOwner();
  PixelRect ToScreen(PixelRect rc) const;
  PixelRect GetParentClientRect() const;
  bool IsMaximised() const;
  void FocusParent();
  // Queues a USER event for this window.
  void SendUser(unsigned id);

  virtual void OnCreate() {}
  virtual void OnDestroy();
  virtual void OnResize(PixelSize) {}
  virtual bool OnMouseMove(int x, int y, unsigned keys);
  virtual bool OnMouseDown(int x, int y);
  virtual bool OnMouseUp(int x, int y);
  virtual bool OnMouseDouble(int x, int y);
  virtual bool OnMouseWheel(int x, int y, int delta);
  virtual bool OnKeyCheck(unsigned) const { return false; }
  virtual bool OnKeyDown(unsigned) { return false; }
  virtual bool OnKeyUp(unsigned) { return false; }
  virtual bool OnCharacter(unsigned) { return false; }
  virtual bool OnCommand(unsigned, unsigned) { return false; }
  virtual void OnCancelMode();
  virtual void OnSetFocus();
  virtual void OnKillFocus();
  virtual bool OnTimer(WindowTimer&) { return false; }
  bool OnUser(unsigned) override { return false; }
  virtual void OnPaint(Canvas&) {}
  virtual void OnPaint(Canvas& canvas, const PixelRect& dirty);
};

// The name a window's texts are recorded under (text recording): its class
// by default; tests may name controls more closely.
extern std::string (*TextRecordWindowName)(const Window& window);

// A window that paints itself.
class PaintWindow : public Window {
public:
  void Invalidate() override;
};
