#include "navdb/topology/TopologyOpen.h"

// No topology layers yet.
void OpenTopology() {}
void CloseTopology() {}
