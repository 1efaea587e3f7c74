// Program entry: the single-instance lock, the platform, start-up, the event
// loop, shutdown, and the hand-over of the device at the end.
#include "comm/Sound.h"
#include "core/GlobalsState.h"
#include "app/InstanceLock.h"
#include "app/MainWindow.h"
#include "app/Shutdown.h"
#include "app/Startup.h"
#include "app/dlgStartup.h"
#include "core/DataPath.h"
#include "platform/event/ScreenGlobalInit.h"
#include "ui/ScreenOrientation.h"

int main(int argc, char** argv) {
  char commandLine[1024];
  JoinCommandLine(argc, argv, commandLine, sizeof commandLine);

  if (!ZevaroInstanceLock.TryLock()) return -2;

  int status;
  {
    ScreenGlobalInit screen;
    SoundGlobalInit sound;
    {
      // The system's rotation goes back only after shutdown.
      CScreenOrientation orientation(ZVGetLocalPath());

      if (Startup(commandLine)) {
        MainWindow.RunEventLoop();
        // A termination signal ends the loop with every thread still running.
        StopThreadsAfterSignal();
      }
      MainWindow.Destroy();
      Shutdown();
    }

    HandOverDevice();
    status = realexitforced ? 222 : 111;
  }
  return status;
}
