#include "ui/FullScreen.h"

// The map window's fast refresh is not built yet.
void FullScreen() {}
