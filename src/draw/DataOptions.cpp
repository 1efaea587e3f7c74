#include "draw/DataOptions.h"

// The map display builds the table; until then there are no titles to fill.
void FillDataOptions() {}
