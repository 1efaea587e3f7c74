/*
 * Connects a window tree to the screen: events come in through OnEvent and painting goes out
 * through Expose. Invalidate only raises a flag, which Refresh takes down and answers with a
 * single Expose. The canvas in screen is owned here and is null until Open succeeds and again
 * after OnDestroy, so painting and resizing test it first. SingleWindow adds dialogs, which
 * receive a close request before the window does.
 */
#include "platform/window/TopWindow.h"

#include <optional>

#include "platform/event/EventLoop.h"
#include "platform/event/EventQueue.h"
#include "platform/os/CpuLock.h"
#include "platform/screen/TopCanvas.h"
#include "platform/screen/TextRecord.h"

TopWindow::~TopWindow() {
  if (IsDefined()) {
    TopWindow::OnDestroy();
    size = {0, 0};
  }
  // Already null if OnDestroy ran above, and deleting null does nothing.
  delete screen;
}

void TopWindow::Create(const char*, PixelSize size_, const TopWindowStyle& style) {
  auto canvas = std::make_unique<TopCanvas>();
  canvas->Create(size_, false, false);
  Open(std::move(canvas), style);
}

void TopWindow::Create(std::unique_ptr<FramebufferDevice> device, const TopWindowStyle& style) {
  auto canvas = std::make_unique<TopCanvas>();
  canvas->Create(std::move(device));
  Open(std::move(canvas), style);
}

void TopWindow::Open(std::unique_ptr<TopCanvas> canvas, const TopWindowStyle& style) {
  // Makes the Refresh at the start of RunEventLoop paint the new window.
  invalidated = true;
  delete screen;
  screen = nullptr;
  if (canvas->fd < 0) return;  // no framebuffer: no window
  // Ownership passes to the raw pointer only for a working canvas; on the return above, the
  // unique_ptr frees it.
  screen = canvas.release();
  Window::Create(nullptr, screen->GetRect(), style);
}

void TopWindow::Invalidate() { invalidated = true; }

void TopWindow::Refresh() {
  // The flag is lowered before painting, so an Invalidate that arrives during Expose is kept for
  // the next Refresh.
  if (invalidated.exchange(false)) Expose();
}

void TopWindow::Expose() {
  if (screen == nullptr) return;
  // Paint at the performance frequency; released however painting ends.
  struct CpuHold {
    CpuHold() { LockCPU(); }
    ~CpuHold() { UnlockCPU(); }
  } hold;
  Canvas canvas = screen->Lock();
  if (canvas.IsDefined()) {
    std::optional<zv::TextPainterScope> painter;
    // Built only while text is being recorded, and outside the if so that it lives across OnPaint.
    if (zv::TextRecording()) painter.emplace(TextRecordWindowName(*this), canvas.GetRect(), canvas);
    OnPaint(canvas);
    screen->Unlock();
  }
  screen->Flip();
}

void TopWindow::CheckResize() {
  if (screen == nullptr || !screen->CheckResize()) return;
  const PixelSize new_size = screen->GetSize();
  if (new_size == size) return;
  // Stored before OnResize is called, so that handlers reading size see the new value.
  size = new_size;
  Invalidate();
  OnResize(size);
}

void TopWindow::OnResize(PixelSize new_size) {
  if (event_queue) event_queue->GetInputQueue().SetScreenSize(unsigned(new_size.cx), unsigned(new_size.cy));
  if (screen) screen->OnResize(new_size);
  ContainerWindow::OnResize(new_size);
}

bool TopWindow::OnClose() {
  Destroy();
  return true;
}

void TopWindow::OnDestroy() {
  if (screen != nullptr) {
    // Needs the live canvas, so it comes before the delete. The null pointer afterwards makes a
    // later Expose return at once.
    screen->ExitSequence();
    delete screen;
    screen = nullptr;
  }
  ContainerWindow::OnDestroy();
}

void TopWindow::PostQuit() {
  if (event_queue) event_queue->Quit();
}

bool TopWindow::OnEvent(const Event& event) {
  switch (event.type) {
  case Event::CLOSE:
    OnClose();
    break;
  case Event::KEY_DOWN:
  case Event::KEY_UP: {
    Window* target = GetFocusedWindow();
    // With no focused window, keys come to the top window itself.
    if (target == nullptr) target = this;
    if (event.type == Event::KEY_DOWN) target->OnKeyDown(event.param);
    else target->OnKeyUp(event.param);
    break;
  }
  case Event::MOUSE_MOTION:
    OnMouseMove(event.point.x, event.point.y, 0);
    break;
  case Event::MOUSE_DOWN:
    // The second press of a double click arrives as OnMouseDouble in place of OnMouseDown, not in
    // addition to it.
    if (double_click.Check(event.point)) OnMouseDouble(event.point.x, event.point.y);
    else OnMouseDown(event.point.x, event.point.y);
    break;
  case Event::MOUSE_UP:
    double_click.Moved(event.point);
    OnMouseUp(event.point.x, event.point.y);
    break;
  case Event::MOUSE_WHEEL:
    OnMouseWheel(event.point.x, event.point.y, int(event.param));
    break;
  default:
    break;
  }
  return false;
}

void TopWindow::RunEventLoop() {
  Refresh();
  if (event_queue == nullptr) return;
  EventLoop loop(*event_queue, *this);
  // IsDefined is tested before each Get, so a handler that destroys the window ends the loop
  // without waiting for another event.
  Event event;
  while (IsDefined() && loop.Get(event)) loop.Dispatch(event);
}

namespace {
// Shared by every SingleWindow; while it is null, CancelDialog does nothing.
void (*dialog_canceller)(WndForm&) = nullptr;
}

void SingleWindow::SetDialogCanceller(void (*cancel)(WndForm&)) { dialog_canceller = cancel; }

SingleWindow::~SingleWindow() {
  if (IsDefined()) {
    SingleWindow::OnDestroy();
    size = {0, 0};
  }
}

// Only motion, press and release are held to the allowed window; keys, the wheel and close
// requests pass.
bool SingleWindow::FilterEvent(const Event& event, const Window* allowed) {
  switch (event.type) {
  case Event::MOUSE_MOTION:
  case Event::MOUSE_DOWN:
  case Event::MOUSE_UP:
    return FilterMouseEvent(event.point, allowed);
  default:
    return true;
  }
}

bool SingleWindow::FilterMouseEvent(RasterPoint point, const Window* allowed) {
  // Uses the same routing as the event itself, capture included. A point over no child, or a
  // capture by this window, gives null and is refused.
  const Window* child = EventChildAt(point.x, point.y);
  return child != nullptr && child == allowed;
}

void SingleWindow::CancelDialog() {
  if (!dialogs.empty() && dialog_canceller != nullptr) dialog_canceller(*dialogs.front());
}

bool SingleWindow::OnClose() {
  // While a dialog is open the window stays, and the request goes to the front dialog instead.
  if (dialogs.empty()) return TopWindow::OnClose();
  CancelDialog();
  return true;
}

void SingleWindow::OnDestroy() {
  TopWindow::OnDestroy();
  // Touches only the event queue, so it still works once the screen is gone.
  PostQuit();
}

void SingleWindow::OnResize(PixelSize size_) { TopWindow::OnResize(size_); }
