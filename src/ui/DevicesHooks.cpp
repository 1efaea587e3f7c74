// The dialog engine's answers to the instrument drivers.
#include "core/GlobalsState.h"
#include "devices/UiHooks.h"
#include "ui/Overtarget.h"

int DevicesOvertargetIndex() { return GetOvertargetIndex(); }
int DevicesOvertargetMode() { return OvertargetMode; }
const char* DevicesOvertargetHeader() { return GetOvertargetHeader(); }
