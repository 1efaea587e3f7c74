#include "comm/Sound.h"

// The sound table and the instruments are not connected yet: nothing plays.
void PlayResource(const char*) {}
