#include "ui/Overtarget.h"

// Least body until the secondary targets' texts are built.
const char* GetOvertargetHeader() { return ""; }
// Least body until the secondary targets are built.
void RotateOvertarget() {}
