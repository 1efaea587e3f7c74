/*
 * Paces key presses and fast panning, and formats the screen size. Both Debounce forms share one
 * clock, so a press accepted through either restarts the wait for both, while a refused press
 * leaves it running.
 */
#include "platform/Tuning.h"

#include <cstdio>

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "platform/PeriodClock.h"
#include "platform/os/SystemInfo.h"

namespace {

PeriodClock lastAccepted;

}  // namespace

bool Debounce(int ms) {
  if (lastAccepted.IsDefined() && !lastAccepted.Check(ms > 0 ? static_cast<unsigned>(ms) : 0)) {
    return false;
  }
  lastAccepted.Update();
  return true;
}

bool Debounce() { return Debounce(static_cast<int>(debounceTimeout)); }

unsigned FastpanningInterval(bool haveSystemInfo, unsigned bogomips, int cpus) {
  if (!haveSystemInfo) return 700;
  // Multiplied in 64 bits so that large figures cannot wrap. Two CPUs at 1000 BogoMIPS give 2000 /
  // 800 = 2, hence an interval of 350 ms.
  unsigned long long power = static_cast<unsigned long long>(bogomips) *
                             static_cast<unsigned long long>(cpus > 0 ? cpus : 1) / 800;
  if (power < 1) power = 1;
  const unsigned long long interval = 700 / power;
  return interval < 50 ? 50 : static_cast<unsigned>(interval);
}

unsigned TunedParameter_Fastpanning() {
  static const unsigned interval =
      FastpanningInterval(HaveSystemInfo != 0, SystemInfo_Bogomips(), SystemInfo_Cpus());
  return interval;
}

int GetUTCOffset() { return UTCOffset; }

const char* GetSizeSuffix() {
  static char suffix[12];
  std::snprintf(suffix, sizeof suffix, "%03dx%03d", ScreenSizeX, ScreenSizeY);
  return suffix;
}
