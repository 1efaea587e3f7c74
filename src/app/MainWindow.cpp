/*
 * Hosts the map in the main window and runs the main thread's periodic work from its timer. Mouse,
 * key, size and paint events go on to MapWindow, while a timer tick goes through MainWindowTick to
 * SIMProcessTimer or ProcessTimer, which share CommonProcessTimer. Start-up ends in FinishStartup,
 * reached both from the first paint of a finished map and from the tick, with ProgramStarted
 * deciding that it acts once. Closing goes through OnClose, where true means that the pilot
 * refused.
 */
#include "app/MainWindow.h"

#include <ctime>

#include "comm/ConnectionWatchdog.h"
#include "core/Globals.h"
#include "app/InstallCheck.h"
#include "core/Language.h"
#include "core/RuntimeLog.h"
#include "app/SettingsChange.h"
#include "app/Shutdown.h"
#include "app/StartupSteps.h"
#include "app/dlgStartup.h"
#include "dialogs/AirspaceWarningDialog.h"
#include "draw/MapWindow.h"
#include "logger/ReplayLogger.h"
#include "logger/Simulator.h"
#include "platform/Battery.h"
#include "platform/event/EventQueue.h"
#include "platform/event/StandInTimer.h"
#include "platform/font/FontSet.h"
#include "platform/os/Rotate.h"
#include "platform/os/SystemInfo.h"
#include "ui/FullScreen.h"
#include "ui/InputEvents.h"
#include "ui/Message.h"
#include "core/MessageBox.h"
#include "core/ProgressDialog.h"

WndMain MainWindow;

SingleWindow& UIGlobals::GetMainWindow() { return MainWindow; }

namespace {

// The menu file's real and simulated start events.
constexpr int kGceStartupReal = 10;
constexpr int kGceStartupSimulator = 11;

// Counts 500 ms ticks: every 2nd shows airspace warnings, every 4th, or 2 s, updates the battery.
// At 120, one minute, it goes back to 0 after the heaps are compacted; 120 divides by 2 and by 4,
// so neither rhythm jumps.
unsigned short cp_twohzcounter = 0;
// Starts at -1 so that the first ProcessTimer raises it to 0, and 0 % 10 == 0 calls
// ConnectionProcessTimer on the very first tick. Whatever that call returns becomes the new count.
int itimeout = -1;
int sim_ticks = 0;

}  // namespace

void ResetTimerCounters() {
  cp_twohzcounter = 0;
  itimeout = -1;
  sim_ticks = 0;
}

void TakeMainWindowFont(const ZVFont& font) {
  if (MainWindow.IsDefined()) MainWindow.SetFont(&font);  // which invalidates it
}

PixelSize MainWindowSize() {
  if (MainWindow.IsDefined()) return PixelSize{MainWindow.GetWidth(), MainWindow.GetHeight()};
  return PixelSize{ScreenSizeX, ScreenSizeY};
}

WndMain::~WndMain() { Timer::Cancel(); }

void WndMain::OnCreate() {
  MapWindow::_OnCreate(*this, GetWidth(), GetHeight());
  WndMainBase::OnCreate();
  Timer::Schedule(zv::MainTimerPeriodMS(500));
  // A rotation turns the panel; the window then takes the new size.
  SetScreenRotatedHandler([] { MainWindow.CheckResize(); });
  _isRunning = true;
  // The font set makes MapWindowFont this window's whenever it loads it.
  SetMainWindowFontHandler(TakeMainWindowFont);
}

void WndMain::OnDestroy() {
  StartupStore(". WndMain::OnDestroy");
  // The handler goes before the teardown, so a font loaded meanwhile is no longer handed to this
  // window.
  SetMainWindowFontHandler(nullptr);
  _isRunning = false;
  SetScreenRotatedHandler(nullptr);
  Timer::Cancel();
  MapWindow::_OnDestroy();
  WndMainBase::OnDestroy();
}

bool WndMain::OnSize(int cx, int cy) {
  MapWindow::_OnSize(cx, cy);
  if (ScreenHasChanged()) ReinitScreen();
  return true;
}

bool WndMain::OnMouseMove(const RasterPoint& pos) {
  if (_MouseButtonDown) {
    SetCapture();
    MapWindow::_OnDragMove(pos);
  }
  return true;
}

bool WndMain::OnLButtonDown(const RasterPoint& pos) {
  _MouseButtonDown = true;
  MapWindow::_OnLButtonDown(pos);
  return true;
}

bool WndMain::OnLButtonUp(const RasterPoint& pos) {
  ReleaseCapture();
  _MouseButtonDown = false;
  MapWindow::_OnLButtonUp(pos);
  return true;
}

bool WndMain::OnLButtonDblClick(const RasterPoint& pos) {
  MapWindow::_OnLButtonDblClick(pos);
  return true;
}

bool WndMain::OnKeyDown(unsigned key_code) {
  MapWindow::_OnKeyDown(key_code);
  return true;
}

void WndMain::OnKillFocus() {
  // The button may come up over another window, and without this reset later moves would still
  // drag the map.
  _MouseButtonDown = false;
  WndMainBase::OnKillFocus();
}

namespace {

// The end of start-up, once the first full map is drawn; the state makes
// it run once.
void FinishStartup() {
  if (ProgramStarted != psFirstDrawDone) return;
  AfterStartup();
  ProgramStarted = psNormalOp;
  LogWithTimeText(". ProgramStarted=NormalOp %s%s");
  StartupLogFreeRamAndStorage();
}

}  // namespace

bool WndMain::OnPaint(ZVSurface& surface, const PixelRect&) {
  // Until start-up is past psInitDone the back buffer is not copied to the screen.
  if (ProgramStarted <= psInitDone) return true;
  MapWindow::CopyBackBufferTo(surface);
  // The first full map is on the screen: start-up ends now, after this
  // paint, rather than at the timer's next beat up to half a second later.
  if (ProgramStarted == psFirstDrawDone && event_queue != nullptr)
    event_queue->Push(Event([](void*) { FinishStartup(); }, nullptr));
  return true;
}

bool WndMain::OnClose() {
  ScopeLockScreen orientation;
  if (!_isRunning) return false;
  if (MessageBoxX(MsgToken(198), "ZEVARO", mbYesNo) == IdNo) return true;
  BeforeShutdown();
  return false;
}

void ExitProgram() {
  const bool handBack = RestartToNickel;
  RestartToNickel = false;
  // Read before the call, because OnClose answers false both for a window that is not running and
  // for a completed shutdown. The flag is put back in the first case and on a refusal.
  const bool running = MainWindow.IsRunning();
  // OnClose answers true when the pilot refused.
  if (!running || MainWindow.OnClose()) RestartToNickel = handBack;
}

void WndMain::OnTimer() { MainWindowTick(Behind()); }

void MainWindowTick(bool behind) {
  if (!behind) ++ZVHearthBeats;
  if (ProgramStarted == psInitInProgress) return;
  if (RUN_MODE == RUN_SIM) SIMProcessTimer();
  else ProcessTimer();
  FinishStartup();
}

void AfterStartup() {
  CloseProgressDialog();
  if (RUN_MODE == RUN_SIM) {
    StartupStore(". GCE_STARTUP_SIMULATOR%s", "");
    InputEvents::processGlideComputer(kGceStartupSimulator);
  } else {
    StartupStore(". GCE_STARTUP_REAL%s", "");
    InputEvents::processGlideComputer(kGceStartupReal);
  }
  MapWindow::zoom.Reset();
  FullScreen();
  MapWindow::RefreshMap();
}

void CommonProcessTimer() {
  ++cp_twohzcounter;
  if (ProgramStarted == psNormalOp) {
    InputEvents::DoQueuedEvents();
    // A queued event may have shut the program down: nothing more this tick.
    if (ProgramStarted == psInitInProgress || !GlobalRunning) return;
    if ((cp_twohzcounter % 2) == 0) ShowAirspaceWarningsToUser();
  }
  InputEvents::MenuTimeoutTick();
  if ((cp_twohzcounter % 4) == 0) {
    UpdateBatteryInfos();
  }
  Message::Render();
  if (cp_twohzcounter >= 120) {
    MyCompactHeaps();
    cp_twohzcounter = 0;
  }
}

void ProcessTimer() {
  ++itimeout;
  CommonProcessTimer();
  if ((itimeout % 10) == 0) itimeout = ConnectionProcessTimer(itimeout);
}

void SIMProcessTimer() {
  ++sim_ticks;
  CommonProcessTimer();
  extGPSCONNECT = true;
  const bool replaying = ReplayLogger::Update();
  // The first tick is odd (sim_ticks 1), then every second one, so the simulator steps and the GPS
  // update fires once a second. A replay takes the place of the simulator's step but not of the
  // update.
  const bool odd = (sim_ticks % 2) != 0;
  if (!replaying && odd) ZVSimulator();
  if (odd) TriggerGPSUpdate();
}

void ResizeMainWindow(unsigned width, unsigned height) {
  if (!MainWindow.IsDefined()) return;
  const PixelRect rc = WindowResize(width, height);
  const PixelSize size{rc.right - rc.left, rc.bottom - rc.top};
  // An unchanged size ends here, which spares the map a needless resize and redraw.
  if (size == MainWindow.GetSize()) return;
  MainWindow.size = size;
  MainWindow.Invalidate();
  MainWindow.SingleWindow::OnResize(size);
  MainWindow.OnSize(size.cx, size.cy);
}
