#include "platform/ZVFonts.h"

// No font set yet.
void InitZVFonts() {}
void DeInitZVFonts() {}
