// The top of the window tree: it owns the screen, repaints the whole tree
// into it when invalidated and flips it to the e-paper, and routes the event
// loop's input to the tree.
#pragma once

#include <atomic>
#include <list>
#include <memory>

#include "platform/event/DoubleClick.h"
#include "platform/window/ContainerWindow.h"

class TopCanvas;
class FramebufferDevice;
class WndForm;

using TopWindowStyle = WindowStyle;

class TopWindow : public ContainerWindow {
public:
  TopCanvas* screen = nullptr;
  std::atomic<bool> invalidated{false};
  DoubleClick double_click;

  TopWindow() = default;
  ~TopWindow() override;

  // Opens this run's screen; without one the window stays uncreated.
  void Create(const char* text, PixelSize size, const TopWindowStyle& style = {});
  // The same over a given screen device.
  void Create(std::unique_ptr<FramebufferDevice> device, const TopWindowStyle& style = {});

  // Any thread: the tree is repainted at the next refresh.
  void Invalidate() override;
  void Refresh() override;
  void Expose();
  void CheckResize();
  void CancelMode() { OnCancelMode(); }

  void RunEventLoop();
  void PostQuit();
  bool OnEvent(const Event& event) override;

  virtual bool OnActivate() { return false; }
  virtual bool OnDeactivate() { return false; }
  virtual bool OnClose();

  void OnDestroy() override;
  void OnResize(PixelSize size) override;

private:
  void Open(std::unique_ptr<TopCanvas> canvas, const TopWindowStyle& style);
};

// The program's one top-level window; modal dialogs filter pointer events
// through it.
class SingleWindow : public TopWindow {
public:
  std::list<WndForm*> dialogs;  // most recent first

  ~SingleWindow() override;

  // Whether the event may reach the window allowed (a modal dialog).
  bool FilterEvent(const Event& event, const Window* allowed);
  bool FilterMouseEvent(RasterPoint point, const Window* allowed);

  void AddDialog(WndForm& form) { dialogs.push_front(&form); }
  void RemoveDialog() {
    if (!dialogs.empty()) dialogs.pop_front();
  }
  void CancelDialog();
  // How a dialog is told to end with cancel (3); the dialog engine sets it.
  static void SetDialogCanceller(void (*cancel)(WndForm& form));

  bool OnClose() override;
  void OnDestroy() override;
  void OnResize(PixelSize size) override;
};
