// Least bodies of the task edits until the task dialogs' work is merged:
// each changes nothing.
#include "calc/task/TaskEdit.h"

#include "core/RuntimeLog.h"

void InsertWaypoint(int index, unsigned short append) {
  StartupStore(". Task edit not built: InsertWaypoint(%d, %u)\n", index, unsigned(append));
}
bool RemoveTaskPoint(int) { return false; }
void RemoveWaypoint(int index) { StartupStore(". Task edit not built: RemoveWaypoint(%d)\n", index); }
void ReplaceWaypoint(int index) { StartupStore(". Task edit not built: ReplaceWaypoint(%d)\n", index); }
void SwapWaypoint(int) {}
double AdjustAATTargets(double) { return 0; }
