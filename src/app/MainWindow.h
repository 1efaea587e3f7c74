// The main window (WndMain): hosts the map, paints its back buffer, asks
// before closing, and carries the 500 ms timer of the main thread's
// periodic work.
#pragma once

#include "lib/PixelTypes.h"
#include "platform/window/ZVWindow.h"
#include "ui/AppHooks.h"

class WndMain final : public WndMainBase {
public:
  WndMain() = default;
  ~WndMain() override;

  void OnCreate() override;
  void OnDestroy() override;
  bool OnKeyDown(unsigned key_code) override;
  void OnKillFocus() override;
  bool OnClose() override;
  void OnTimer() override;
  bool OnMouseMove(const RasterPoint& pos) override;
  bool OnLButtonDown(const RasterPoint& pos) override;
  bool OnLButtonUp(const RasterPoint& pos) override;
  bool OnLButtonDblClick(const RasterPoint& pos) override;
  bool OnSize(int cx, int cy) override;
  bool OnPaint(ZVSurface& surface, const PixelRect& rect) override;
  using WndMainBase::OnPaint;

  bool IsRunning() const { return _isRunning; }

private:
  bool _MouseButtonDown = false;
  bool _isRunning = false;
};

// The program's one main window, made before main.
extern WndMain MainWindow;

namespace UIGlobals {
SingleWindow& GetMainWindow();
}

// The periodic work, one call per 500 ms tick (the timer's body); exposed for
// the tests, which drive ticks without waiting. A tick the timer owes from a
// stall (behind) is no heart beat: the instruments' data came in all through
// the stall, stamped with the beat count then, and the beats of a burst
// would make a port that never went quiet read as silent.
void MainWindowTick(bool behind = false);
void AfterStartup();
void CommonProcessTimer();
void ProcessTimer();
void SIMProcessTimer();
// Counters of the periodic work back to their start values (tests).
void ResetTimerCounters();
// The font set's handler while the main window exists: the window takes the
// map font and is redrawn.
void TakeMainWindowFont(const ZVFont& font);
