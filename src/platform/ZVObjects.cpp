#include "platform/ZVObjects.h"

// No global pens and brushes yet.
void ZVObjects_Create() {}
void ZVObjects_Delete() {}
