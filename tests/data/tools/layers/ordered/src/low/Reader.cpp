/*
 * ReadFile asks through the hook LowAsk, so it includes no high header.
 */
#include "low/Reader.h"

#include <cstdio>

int ReadFile(const char* name) { return LowAsk(name) ? 1 : 0; }
