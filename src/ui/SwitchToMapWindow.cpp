#include "ui/SwitchToMapWindow.h"

// No windows yet.
void SwitchToMapWindow() {}
