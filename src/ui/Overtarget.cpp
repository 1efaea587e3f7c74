#include "ui/Overtarget.h"

// Least bodies until the secondary targets are built: no target.
int GetOvertargetIndex() { return -1; }

const char* GetOvertargetHeader() { return ""; }
