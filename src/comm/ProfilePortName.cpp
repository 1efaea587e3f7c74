#include "core/Profile.h"

// The port list is not built yet: no index is inside it.
bool ProfilePortName(unsigned, char*, size_t) { return false; }
