// Least form until the core utilities exist: the event is logged.
#include "core/MasterTimeReset.h"

#include "core/RuntimeLog.h"

void MasterTimeReset() { StartupStore("... Master Time Reset"); }
