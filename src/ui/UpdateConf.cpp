#include "ui/UpdateConf.h"

// The screen modes build these tables; until they exist there is nothing to
// rebuild.
void UpdateConfBB() {}
void UpdateConfIP() {}
