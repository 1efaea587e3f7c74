#include "draw/InfoBoxes.h"

#include "core/GlobalsState.h"
#include "core/Settings.h"
#include "draw/MapWindow.h"

unsigned char OverColorRef;

namespace {

// The byte of a packed InfoType entry for a fly mode: circling the first,
// cruise the second, final glide the third, any other mode the fourth.
unsigned ItemOfMode(int packed, unsigned flyMode) {
  const unsigned v = static_cast<unsigned>(packed);
  switch (flyMode) {
    case MapWindow::Mode::MODE_FLY_CIRCLING:
      return v & 0xff;
    case MapWindow::Mode::MODE_FLY_CRUISE:
      return (v >> 8) & 0xff;
    case MapWindow::Mode::MODE_FLY_FINAL_GLIDE:
      return (v >> 16) & 0xff;
    default:
      return (v >> 24) & 0xff;
  }
}

unsigned LimitItem(unsigned item) {
  const unsigned last = NumDataOptions > 0 ? static_cast<unsigned>(NumDataOptions - 1) : 0;
  return item > last ? last : item;
}

}  // namespace

unsigned GetInfoboxType(int i) {
  if (i < 1 || i > 16) return 255;
  if (i <= 8) return LimitItem((static_cast<unsigned>(InfoType[i - 1]) >> 24) & 0xff);
  return LimitItem(ItemOfMode(InfoType[i - 9], MapWindow::mode.Fly()));
}

unsigned GetInfoboxIndex(int i, unsigned dmMode) {
  if (i < 1 || i > 8) return 255;
  return LimitItem(ItemOfMode(InfoType[i - 1], dmMode));
}

bool IsThermalBarVisible() {
  const unsigned fly = MapWindow::mode.Fly();
  switch (ThermalBar) {
    case 1:
      return fly == MapWindow::Mode::MODE_FLY_CIRCLING;
    case 2:
      return fly == MapWindow::Mode::MODE_FLY_CIRCLING || fly == MapWindow::Mode::MODE_FLY_CRUISE;
    case 3:
      return true;
    default:
      return false;
  }
}

void ToggleDrawTaskFAI() {
  if (Flags_DrawTask && !Flags_DrawFAI) {
    Flags_DrawTask = false;
    Flags_DrawFAI = true;
  } else if (!Flags_DrawTask && Flags_DrawFAI) {
    Flags_DrawFAI = false;
  } else if (!Flags_DrawTask && !Flags_DrawFAI) {
    Flags_DrawTask = true;
    Flags_DrawFAI = true;
  } else {
    Flags_DrawFAI = false;
  }
}

void SetOverColorRef() {
  // White, black, blue, yellow, green, orange, cyan, magenta, grey, dark grey,
  // dark white, amber, light green, petrol.
  static constexpr unsigned char kGrey[] = {255, 0, 12, 237, 182, 172, 201, 73, 153, 50, 217, 190,
                                            238, 60};
  OverColorRef = OverColor >= 0 && OverColor < static_cast<int>(sizeof kGrey) ? kGrey[OverColor] : 73;
}
