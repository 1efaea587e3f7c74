#include "ui/CustomKeys.h"

// The custom keys are not built yet: nothing to label.
void InitCustomKeys() {}
