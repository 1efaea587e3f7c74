// The draw thread: renders the map into the draw surface under the surface
// lock, copies finished frames into the back buffer and wakes the main thread.
#include <algorithm>

#include <Poco/Runnable.h>
#include <Poco/Thread.h>

#include "core/Globals.h"
#include "draw/Bitmaps.h"
#include "draw/MapWindow.h"
#include "draw/ScreenProjection.h"
#include "lib/math/ScreenMath.h"
#include "platform/event/EventQueue.h"
#include "platform/os/CpuLock.h"
#include "platform/window/TopWindow.h"
#include "platform/screen/ScreenScale.h"
#include "lib/ThreadName.h"

namespace {

// Runs the map's drawing on its own thread. DrawThread sleeps until it is triggered or times out,
// then either reuses the last frame in DrawSurface or renders a new one, and passes the result on
// through the back buffer. Surface_Mutex guards the drawing surfaces for a whole frame,
// BackBuffer_Mutex only the short copies; where both are needed, Surface_Mutex is taken first.
// CreateDrawingThread initialises the state before it starts the thread, and CloseDrawingThread
// wakes the thread and joins it.
std::atomic<TopWindow*> mainWindow{nullptr};

class MapWindowThreadRunnable : public Poco::Runnable {
public:
  void run() override {
    SetCurrentThreadName("draw");
    MapWindow::DrawThread();
  }
};

// Poco keeps a reference to the runnable, so it lives at file scope and outlasts the thread.
MapWindowThreadRunnable MapWindowThreadRun;
Poco::Thread MapWindowThread("MapWindowThread");
// Has no lock of its own, so CreateDrawingThread and CloseDrawingThread belong on one thread.
bool threadStarted = false;
// The longest wait for a trigger; when it runs out a frame is made all the same.
std::atomic<unsigned> drawTimeoutMS{5000};

// A CPU-performance reference for the scope of one frame.
struct ScopeCpu {
  ScopeCpu() { LockCPU(); }
  ~ScopeCpu() { UnlockCPU(); }
  // A copy would release the same reference twice.
  ScopeCpu(const ScopeCpu&) = delete;
  ScopeCpu& operator=(const ScopeCpu&) = delete;
};

// Tells the main thread a new frame is in the back buffer.
void ShowFrame() {
  // Loaded once, so the test and the call use the same pointer even if SetMainWindow changes it in
  // between.
  if (TopWindow* w = mainWindow.load()) w->Invalidate();
  if (event_queue != nullptr) event_queue->Push(Event(Event::NOP));
}

RasterPoint ScreenCentre() { return RasterPoint{ScreenSizeX / 2, ScreenSizeY / 2}; }

// The caller holds both mutexes: this reads one surface and writes the other.
void CopyDrawSurface() { MapWindow::BackBufferSurface.Copy(0, 0, ScreenSizeX, ScreenSizeY, MapWindow::DrawSurface, 0, 0); }

// Fast panning: the last frame shifted by the drag, the uncovered strips white.
void ShiftDrawSurface(const MapWindow::MapScaleTexts& texts) {
  // A drag to the right by 30 gives dx = -30: the strip of 30 pixels at the left edge turns white,
  // and the old frame is copied from r.left to r.left + 30.
  const int dx = startScreen.x - targetScreen.x;
  const int dy = startScreen.y - targetScreen.y;
  const PixelRect& r = MapWindow::MapRect;
  ZVBitmapSurface& back = MapWindow::BackBufferSurface;
  ScopeLock lock(MapWindow::BackBuffer_Mutex);
  // The strips the shift uncovers, then the part of the old frame still seen.
  const PixelRect across = dx >= 0 ? PixelRect{r.right - dx, r.top, r.right, r.bottom}
                                   : PixelRect{r.left, r.top, r.left - dx, r.bottom};
  back.FillRect(&across, &ZV_WHITE_BRUSH);
  const int xl = dx >= 0 ? r.left : r.left - dx;
  const int xr = dx >= 0 ? r.right - dx : r.right;
  // Limited to the columns the first strip left over, so the corner is not filled twice.
  const PixelRect along = dy >= 0 ? PixelRect{xl, r.bottom - dy, xr, r.bottom} : PixelRect{xl, r.top, xr, r.top - dy};
  back.FillRect(&along, &ZV_WHITE_BRUSH);
  const int width = r.right - r.left - (dx >= 0 ? dx : -dx);
  const int height = r.bottom - r.top - (dy >= 0 ? dy : -dy);
  back.Copy(dx >= 0 ? r.left : r.left - dx, dy >= 0 ? r.top : r.top - dy, width, height, MapWindow::DrawSurface,
            dx >= 0 ? r.left + dx : r.left, dy >= 0 ? r.top + dy : r.top);
  // Drawn after the shift and only into the back buffer, so the scale and the cross hairs stay in
  // place and DrawSurface remains a bare source for the next shift.
  MapWindow::DrawMapScale(back, r, texts);
  MapWindow::DrawCrossHairs(back, ScreenCentre(), r);
}

bool PanOnly() {
  return MapWindow::mode.Is(MapWindow::Mode::MODE_PAN) && !MapWindow::mode.Is(MapWindow::Mode::MODE_TARGET_PAN);
}

}  // namespace

void MapWindow::SetMainWindow(TopWindow* window) { mainWindow = window; }

// Counts from the next wait; a wait already running keeps its old length.
void MapWindow::SetDrawTimeout(unsigned ms) { drawTimeoutMS = ms; }

// Takes only the back buffer's lock, so the window can be painted while a long render holds
// Surface_Mutex.
void MapWindow::CopyBackBufferTo(ZVSurface& surface) {
  ScopeLock lock(BackBuffer_Mutex);
  surface.Copy(0, 0, ScreenSizeX, ScreenSizeY, BackBufferSurface, 0, 0);
}

void MapWindow::CreateSurfaces(unsigned width, unsigned height) {
  ScopeLock lock(Surface_Mutex);
  // Comes first because the other surfaces are created from it.
  DrawSurface.Create(DrawSurface, width, height);
  TempSurface.Create(DrawSurface, width, height);
  hdcbuffer.Create(DrawSurface, width, height);
  hdcMask.Create(DrawSurface, width, height);
  ScopeLock back(BackBuffer_Mutex);
  BackBufferSurface.Create(DrawSurface, width, height);
}

// Waits for a running frame to end but does not keep the next one from starting, so the thread
// must be stopped before this.
void MapWindow::ReleaseSurfaces() {
  ScopeLock lock(Surface_Mutex);
  DrawSurface.Release();
  TempSurface.Release();
  hdcbuffer.Release();
  hdcMask.Release();
  ScopeLock back(BackBuffer_Mutex);
  BackBufferSurface.Release();
}

void MapWindow::_OnCreate(Window& window, int width, int height) {
  WindowSurface.Create(window);
  // A window without a size yet still gets surfaces of at least 1 by 1.
  CreateSurfaces(unsigned(std::max(width, 1)), unsigned(std::max(height, 1)));
}

void MapWindow::_OnSize(int width, int height) {
  // An empty size is ignored and the surfaces keep their last one.
  if (width <= 0 || height <= 0) return;
  ScopeLock lock(Surface_Mutex);
  {
    ScopeLock back(BackBuffer_Mutex);
    BackBufferSurface.Resize(unsigned(width), unsigned(height));
  }
  DrawSurface.Resize(unsigned(width), unsigned(height));
  TempSurface.Resize(unsigned(width), unsigned(height));
  hdcbuffer.Resize(unsigned(width), unsigned(height));
  hdcMask.Resize(unsigned(width), unsigned(height));
  // Keeps the pan shortcut in DrawThread from copying the resized surface before it is rendered
  // again.
  MapDirty = true;
}

void MapWindow::_OnDestroy() {
  ReleaseSurfaces();
  WindowSurface.Release();
}

bool MapWindow::ChangeDrawRect(const PixelRect& rc) {
  DrawRect = rc;
  return true;
}

bool MapWindow::IsDisplayRunning() {
  return THREADRUNNING && GlobalRunning && ProgramStarted != psInitInProgress;
}

void MapWindow::Initialize() {
  // Held to the end, so no frame runs while the rectangles, bitmaps and flags change.
  ScopeLock lock(Surface_Mutex);
  ResetLabelDeclutter();
  MapRect = PixelRect{0, 0, ScreenSizeX, ScreenSizeY};
  DrawRect = MapRect;
  UpdateActiveScreenZone(MapRect);
  UpdateTimeStats(true);

  DrawSurface.SetBackgroundTransparent();
  DrawSurface.FillRect(&MapRect, &ZV_BLACK_BRUSH);
  hdcMask.SetBackgroundOpaque();
  {
    ScopeLock back(BackBuffer_Mutex);
    BackBufferSurface.FillRect(&MapRect, &ZV_BLACK_BRUSH);
  }

  UpdateInfo(GPS_INFO, CALCULATED_INFO);
  MapDirty = true;

  FillScaleListForEngineeringUnits();
  zoom.RequestedScale(zoom.Scale());
  zoom.ModifyMapScale();

  // Both sets depend on the screen size, the profile set on the category too.
  ZVUnloadFixedBitmaps();
  // Unloading first matters because this method runs again on each call of CreateDrawingThread.
  ZVUnloadProfileBitmaps();
  ZVLoadFixedBitmaps();
  ZVLoadProfileBitmaps();

  // The next real rotation recomputes its remembered sine and cosine.
  PolygonRotateShift<RasterPoint>(nullptr, 0, 0, 0, DisplayAngle + 1, ScreenScale::screen_scale_int);

  // Together with first_run this closes both shortcuts in DrawThread until one full frame has been
  // rendered.
  ForceRenderMap = true;
  first_run = true;
  // Set after the rest, since DrawThread waits for this flag before its first frame.
  Initialised = true;
  drawTriggerEvent.set();
}

void MapWindow::CreateDrawingThread() {
  Initialize();
  CLOSETHREAD = false;
  THREADEXIT = false;
  // With the thread already running, a call only initialises the state again.
  if (threadStarted) return;
  MapWindowThread.setPriority(Poco::Thread::PRIO_NORMAL);
  MapWindowThread.start(MapWindowThreadRun);
  threadStarted = true;
}

// DrawThread looks at the flag only between frames, so a frame that has passed the test still runs
// to its end.
void MapWindow::SuspendDrawingThread() {
  LockTerrainDataGraphics();
  THREADRUNNING = false;
  UnlockTerrainDataGraphics();
}

void MapWindow::ResumeDrawingThread() {
  LockTerrainDataGraphics();
  THREADRUNNING = true;
  UnlockTerrainDataGraphics();
}

bool MapWindow::IsDrawingThreadSuspended() { return !THREADRUNNING; }

void MapWindow::CloseDrawingThread() {
  // Set before the trigger, so the woken thread finds it; without the trigger it could sleep on
  // for the whole timeout.
  CLOSETHREAD = true;
  drawTriggerEvent.set();
  LockTerrainDataGraphics();
  THREADRUNNING = false;
  UnlockTerrainDataGraphics();
  if (!threadStarted) return;
  MapWindowThread.join();
  while (!THREADEXIT) Poco::Thread::sleep(50);
  threadStarted = false;
}

void MapWindow::DrawThread() {
  // A trigger consumed while suspended (or while start-up goes on) is kept
  // for the first frame after.
  bool pending = false;
  // Waiting for start-up watches the close flag too: an early close never
  // hangs. The end of start-up triggers the thread; the period only
  // catches a state set without it.
  while ((ProgramStarted == psInitInProgress || !Initialised) && !CLOSETHREAD)
    if (drawTriggerEvent.tryWait(50)) pending = true;

  THREADEXIT = false;
  // True after a fast-panning frame. It bars the pan shortcut, so the first frame after a drag is
  // rendered at the new position.
  bool lastdrawwasbitblitted = false;
  static unsigned lasthere = 0;

  while (!CLOSETHREAD) {
    // A kept trigger skips the wait.
    const bool signalled = pending || drawTriggerEvent.tryWait(long(drawTimeoutMS.load()));
    if (CLOSETHREAD) break;
    if (!THREADRUNNING || !GlobalRunning) {
      if (signalled) pending = true;
      // This wait also keeps the loop from spinning, because the one above is skipped while
      // pending is set.
      if (drawTriggerEvent.tryWait(50)) pending = true;
      continue;
    }
    pending = false;
    // Triggers up to here are served by this frame; one that arrives during it stays set and
    // starts another.
    drawTriggerEvent.reset();

    ScopeCpu cpu;
    ScopeLock surfaceLock(Surface_Mutex);

    if (OnFastPanning) {
      MapDirty = false;
      if (!ForceRenderMap && !first_run) {
        MapScaleTexts texts;
        PrepareMapScaleTexts(texts);
        if (PanOnly()) {
          // Only plain panning shifts the picture; otherwise the last frame is shown where it was.
          ShiftDrawSurface(texts);
        } else {
          ScopeLock back(BackBuffer_Mutex);
          CopyDrawSurface();
        }
        ShowFrame();
        lastdrawwasbitblitted = true;
        continue;
      }
    }

    if (mode.Is(Mode::MODE_PAN) && !lastdrawwasbitblitted && !MapDirty && !ForceRenderMap && !first_run) {
      // Lets an unchanged pan view be copied for a while, then renders it afresh: with lasthere at
      // 100, a count of 108 still copies and 109 renders.
      if (ZVHearthBeats - 8 > lasthere) {
        lasthere = ZVHearthBeats;
      } else {
        MapScaleTexts texts;
        PrepareMapScaleTexts(texts);
        {
          ScopeLock back(BackBuffer_Mutex);
          CopyDrawSurface();
          DrawMapScale(BackBufferSurface, MapRect, texts);
          DrawCrossHairs(BackBufferSurface, ScreenCentre(), MapRect);
        }
        ShowFrame();
        lastdrawwasbitblitted = false;
        continue;
      }
    }

    PanRefreshed = true;
    // Cleared before rendering, so a change made during the frame marks the map dirty again for
    // the next.
    MapDirty = false;
    UpdateInfo(GPS_INFO, CALCULATED_INFO);
    RenderMapWindow(DrawSurface, MapRect);

    // Everything that takes a lock is done before the back buffer's.
    const bool panOverlay = PanOnly() && !OnFastPanning;
    MapScaleTexts texts;
    if (panOverlay) PrepareMapScaleTexts(texts);
    {
      ScopeLock back(BackBuffer_Mutex);
      // While either flag is set the new picture is not copied, and the back buffer keeps its old
      // content until the next frame.
      if (!ForceRenderMap && !first_run) CopyDrawSurface();
      if (panOverlay) {
        DrawMapScale(BackBufferSurface, MapRect, texts);
        DrawCompass(BackBufferSurface, MapRect, DisplayAngle);
        DrawCrossHairs(BackBufferSurface, ScreenCentre(), MapRect);
      }
    }
    UpdateTimeStats(false);
    {
      const ScreenProjection projection;
      // Needs first_run as it was for this frame, so the flag is cleared only afterwards.
      UpdateCaches(projection, first_run);
    }
    first_run = false;
    ForceRenderMap = false;
    if (ProgramStarted == psInitDone) ProgramStarted = psFirstDrawDone;
    ShowFrame();
    lastdrawwasbitblitted = false;
  }
  THREADEXIT = true;
}
