#include "ui/SetModeType.h"

#include <atomic>

#include "draw/MapSpaceMode.h"

short ModeIndex = 0;
short ModeType[5] = {0, 0, 0, 0, 0};

namespace {

void Store(short& v, short value) { std::atomic_ref<short>(v).store(value, std::memory_order_relaxed); }
short Load(short& v) { return std::atomic_ref<short>(v).load(std::memory_order_relaxed); }

}  // namespace

short ScreenModeType() {
  const short group = Load(ModeIndex);
  return group >= 0 && group < 5 ? Load(ModeType[group]) : 0;
}

// The mode state follows every request; only the moving map (group 0,
// type 1) is shown until the pages are built.
void SetModeType(short modeindex, short modetype) {
  if (modeindex < 0 || modeindex >= 5) return;
  Store(ModeIndex, modeindex);
  Store(ModeType[modeindex], modetype);
  if (modeindex == 0 && modetype == 1) MapSpaceMode = MSM_MAP;
}

void InitModeTable() {
  Store(ModeIndex, 0);
  for (short& t : ModeType) Store(t, 0);
  MapSpaceMode = MSM_MAP;
}
