// What the end-to-end tests that run the program's threads in the test
// process share: a main window that shows the map's back buffer, and a wait
// on state with a generous failure guard.
#pragma once

#include <chrono>
#include <thread>

#include "calc/Calculations.h"
#include "core/Globals.h"
#include "draw/MapWindow.h"
#include "platform/window/ZVWindow.h"

namespace zvtest {

struct MainWindowStandIn : WndMainBase {
  bool OnPaint(ZVSurface& surface, const PixelRect&) override {
    MapWindow::CopyBackBufferTo(surface);
    return true;
  }
};

// Until pred holds; false after 40 s.
template <class Pred>
bool WaitFor(Pred pred) {
  for (int i = 0; i < 8000; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

// Stops the calculation and draw threads a test started over main, gives
// back the map's surfaces and the window, and leaves the program not started.
inline void StopProgramThreads(MainWindowStandIn& main) {
  WaitThreadCalculation();
  CloseCalculations();
  MapWindow::CloseDrawingThread();
  MapWindow::ResumeDrawingThread();
  MapWindow::SetDrawTimeout(5000);
  MapWindow::SetMainWindow(nullptr);
  MapWindow::ReleaseSurfaces();
  main.Destroy();
  GlobalRunning = false;
  ProgramStarted = psInitInProgress;
  MapWindow::Initialised = false;
}

}  // namespace zvtest
